// One run of the compare command after the dialog has checked its input: open both tables as
// documents, compare them, write the report and the import file, and tell the user. The dialog
// drives it and shows its progress; everything said to the user here goes through the
// message-box service.
#pragma once

#include <functional>
#include <string>

#include "platform/document.h"

namespace tvl {

struct CompareRequest {
  std::string standardPath;  // both given and different (the dialog checks)
  std::string targetPath;
  bool writeReport = true;
  std::string reportPath;    // given when writeReport
  bool writeImportFile = false;
  std::string importPath;    // given when writeImportFile
};

// What the dialog shows while the comparison runs.
class ICompareView {
 public:
  virtual ~ICompareView() = default;
  // The comparison starts: disable the dialog, show the progress bar and its text at once.
  virtual void BeginCompare() = 0;
  // The percentage grew: the bar's position and the text beside it.
  virtual void SetCompareProgress(int percent, const std::string& text) = 0;
  // The comparison ended, with or without success: enable the dialog again.
  virtual void EndCompare() = 0;
};

// Opens a file as a document, or activates the one already open under that path; null when it
// cannot be opened (the application's OpenDocumentFile, which shows its own messages).
using DocumentOpener = std::function<Document*(const std::string& path)>;

enum class CompareOutcome {
  Done,           // compared, outputs written, summary shown: the dialog closes
  OutputClash,    // an output would overwrite a compared table or the other output
  CannotCreate,   // an output file cannot be created ("Exception Error No. 007")
  OpenFailed,     // a path does not open as a string table (61239)
  EmptyStandard,  // the standard table has no items (61285, M0001)
  WriteFailed,    // writing an output failed ("Exception Error No. 007"); earlier files kept
};

// Runs the comparison. Both outputs are committed together (CommitTogether): any failure leaves
// both earlier files as they were, so a report never stands beside an import file of another
// run. On any outcome but Done the dialog stays open for another try.
CompareOutcome RunCompare(const CompareRequest& request, const DocumentOpener& open,
                          ICompareView* view = nullptr);

}  // namespace tvl
