// The import-items command (32795) of a string table: the user picks an import file (.CSD), ticks
// records in the item-selection dialog, and every ticked record goes into the document as one
// edit request, so each can be undone. A label of a type the table lacks is appended under a new
// type, a new label of a known type is inserted after the last item of its type, and a value of
// an existing label is replaced (or added) once the user agreed in the overwrite dialog.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "compare/import_item.h"

namespace tvl {

class CTVLResEditorDoc;

// The answers of the overwrite dialog (COverwriteDlg::DoModal).
enum OverwriteAnswer : int {
  OVERWRITE_NO = 0,    // "否(&N)", and Esc
  OVERWRITE_YES = 1,   // "是(&Y)"
  OVERWRITE_ALL = 2,   // "全部覆盖": this one and all further ones
  SKIP_ALL = 3,        // "全部跳过": this one and all further ones
};

// The overwrite dialog, asked once per question.
class IOverwritePrompt {
 public:
  virtual ~IOverwritePrompt() = default;
  virtual OverwriteAnswer AskOverwrite(const std::string& question) = 0;
};

// The two dialogs of the command. The Qt side shows CImportItemDlg and COverwriteDlg; tests
// script them.
class IImportDialogs : public IOverwritePrompt {
 public:
  // The item-selection dialog on an import file. True when it ended with OK; `items` then holds
  // the file's records in file order with the user's selection in bSelected. A file that cannot
  // be read is reported by the dialog, which then ends without OK.
  virtual bool SelectItems(const std::string& path, std::vector<ImportItem>& items) = 0;
};

// The question for an existing label: the first line of the paste question (61233) with the
// label.
std::string OverwriteQuestion(std::string_view label);

// Where the open dialog of the command starts: the folder that the compare writes its import
// file to by default.
std::string ImportStartFolder();

struct ImportSummary {
  int count = 0;      // records applied (a request the document refused counts too)
  std::string label;  // the label to show afterwards; empty when none
  int pos = -1;       // the position of that label's item (-1 when it has none)
};

// Applies the selected records of `records` (in their order) to the document, asking before a
// value of a label that existed before the import is overwritten. The label overwritten is the one
// bearing the record's name exactly, else the first in other letter case. A label that this
// import added takes its further values without a question.
ImportSummary ApplyImportRecords(CTVLResEditorDoc& doc, const std::vector<ImportItem>& records,
                                 IOverwritePrompt& prompt);

// The whole command: the open dialog (through the installed file-dialog service), the selection
// dialog, the records applied, the summary box (61249). Returns what was applied and the label
// (with its item's position) to show afterwards, empty when the command was cancelled or gives
// none. The document's views are told when anything was applied.
ImportSummary ImportItems(CTVLResEditorDoc& doc, IImportDialogs& dialogs);

}  // namespace tvl
