// The item-name dialog IDD 104 (CFindItemDlg): its widgets, built from the dialog template, with
// the logic of ItemNameForm. The caller sets the form's members of its mode, runs DoModal and
// reads the results after IDOK.
#pragma once

#include "editor/item_name.h"
#include "editor/type_list.h"
#include "platform/template_dialog.h"

namespace tvl {

class CFindItemDlg : public TemplateDialog, public ItemNameForm {
  Q_OBJECT
 public:
  explicit CFindItemDlg(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  void OnOK() override;

 private:
  void OnInitDialog();
  bool initialised_ = false;
  bool newTypeFocus_ = false;
};

// Runs the dialog for the type pane's new type.
class DialogItemNamePrompt : public IItemNamePrompt {
 public:
  explicit DialogItemNamePrompt(QWidget* parent) : parent_(parent) {}
  bool Run(ItemNameForm& form) override;

 private:
  QWidget* parent_;
};

}  // namespace tvl
