// What the main frame asks of the file pane (the BIG archive browser): it forwards the archive
// commands to it. The file pane implements it and is handed to the main frame once it exists.
#pragma once

#include <string>

namespace tvl {

class IFilePane {
 public:
  virtual ~IFilePane() = default;
  // Loads an archive; an empty path changes nothing.
  virtual bool LoadBigFile(const std::string& path) = 0;
  // Nonzero when the open (true) or extract (false) command can run.
  virtual int CanExtract(bool open) const = 0;
  virtual bool HasFiles() const = 0;
  virtual bool ExtractFiles(bool open, bool all) = 0;
};

}  // namespace tvl
