// The logic of the compare dialog (CCompareDlg): the file choices from the open string tables,
// the default report and import file names, the two check boxes with their edits, the browse
// buttons and the input checks before the comparison runs (RunCompare). The Qt dialog shows what
// this computes and hands it what the user does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compare/compare_run.h"

namespace tvl {

class CompareForm {
 public:
  // What the dialog shows when it opens.
  struct Layout {
    std::vector<std::string> entries;  // the list of both combo boxes, decoded for display
    int standardSel = -1;              // combo box 1018
    int targetSel = -1;                // combo box 1019
    std::string reportPath;            // edit 1020
    std::string importPath;            // edit 1022
  };

  // The texts of the dialog's fields when Compare is pressed.
  struct Fields {
    std::string standard;  // combo box 1018
    std::string target;    // combo box 1019
    std::string report;    // edit 1020
    std::string importFile;  // edit 1022
  };

  int m_bReport = 1;      // check box 1021: write the report
  int m_bImportFile = 0;  // check box 1029: write the import file

  // OnInitDialog with the paths of the open string tables, the active frame's first (empty for
  // a table never saved). A table listed twice, or under two paths of one file, is listed once.
  // With two or more entries the standard is entry 1; the target is entry 0.
  Layout InitDialog(const std::vector<std::string>& openTables);
  const std::vector<std::string>& Entries() const { return entries_; }

  // The check boxes; the result is the new state, which also enables the box's edit.
  bool OnReportCheck() { return (m_bReport = !m_bReport); }
  bool OnImportCheck() { return (m_bImportFile = !m_bImportFile); }

  // A browse button: the open-file dialog (filter 61235, title 61234). Nothing when cancelled.
  struct Browsed {
    int select = -1;   // the entry to select in the button's combo box, or -1
    std::string text;  // else the text to put into it (the chosen path, decoded for display)
  };
  std::optional<Browsed> Browse();

  // The Compare button. Checks the fields (61236, 61237, 61238 and our own notice for an empty
  // import-file name, each a notice that keeps the dialog open), then runs the comparison through
  // `open` while `view` shows its progress. True when the dialog is to close (compared and the
  // summary shown).
  bool OnCompare(const Fields& fields, const DocumentOpener& open, ICompareView* view);

  // The request of the last OnCompare that passed the checks (tests).
  const CompareRequest& LastRequest() const { return request_; }

 private:
  // The path a field's text stands for: an entry's own path when the text is that entry as
  // shown, else the file the text names as shown (PathFromDisplay).
  std::string PathOf(const std::string& text) const;

  std::vector<std::string> entries_;  // the open tables' paths, as the file system has them
  std::vector<std::string> browsed_;  // paths chosen with the browse buttons
  std::vector<std::string> defaults_; // the default report and import file paths
  CompareRequest request_;
};

// The default path of a report or import file `name`: in the program folder, or in the program's
// data folder when the program folder cannot be written.
std::string DefaultOutputPath(const char* name);

// True when two paths name one file: the same existing file, or the same absolute path once "."
// and ".." are resolved. Letter case counts, as it does for the file system.
bool SameTablePath(const std::string& a, const std::string& b);

}  // namespace tvl
