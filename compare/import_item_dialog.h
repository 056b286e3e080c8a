// The item-selection dialog IDD 107 (CImportItemDlg): the records of an import file in a list
// whose rows the user selects, with the logic of ImportSelectForm. The caller sets m_strPath,
// runs DoModal and, after IDOK, takes the records whose bSelected is 1 from m_items. Also the
// dialogs of the import-items command as its seam (DialogImportPrompts).
#pragma once

#include "compare/import_select.h"
#include "compare/item_import.h"
#include "platform/template_dialog.h"

class QTreeWidget;

namespace tvl {

class CImportItemDlg : public TemplateDialog, public ImportSelectForm {
  Q_OBJECT
 public:
  explicit CImportItemDlg(QWidget* parent = nullptr);

  // Reads m_strPath and fills the list: what the dialog does before it shows. False when the file
  // could not be read; the reason was shown.
  bool OnInitDialog();
  // IDOK or IDCANCEL; a file that cannot be read ends the dialog with IDCANCEL before it shows.
  int DoModal();

  QTreeWidget* List() const;

 protected:
  void OnOK() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitValueColumn();
  bool m_initialised = false;
};

// Runs the item-selection dialog and the overwrite dialog for the import-items command.
class DialogImportPrompts : public IImportDialogs {
 public:
  explicit DialogImportPrompts(QWidget* parent) : parent_(parent) {}
  bool SelectItems(const std::string& path, std::vector<ImportItem>& items) override;
  OverwriteAnswer AskOverwrite(const std::string& question) override;

 private:
  QWidget* parent_;
};

}  // namespace tvl
