// How the file pane opens an extracted entry: through the application, its file kinds and its
// OpenDocumentFile. The main frame hands it to the pane it creates.
#pragma once

#include <string>

#include "archive/file_pane.h"

namespace tvl {

class ApplicationEntryOpener : public IEntryOpener {
 public:
  int GetFileKind(const std::string& path) const override;
  bool OpenDocumentFile(const std::string& path) override;
  bool IsDocumentOpen(const std::string& path) const override;
};

}  // namespace tvl
