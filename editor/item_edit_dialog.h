// The item edit dialog IDD 103 (CItemEditDlg): its widgets, built from the dialog template, over
// the logic of an ItemEditForm that the caller fills before DoModal and reads after IDOK.
#pragma once

#include "editor/item_edit.h"
#include "platform/template_dialog.h"

namespace tvl {

class CItemEditDlg : public TemplateDialog, public IItemEditControls {
  Q_OBJECT
 public:
  explicit CItemEditDlg(ItemEditForm& form, QWidget* parent = nullptr);

  ItemEditForm& Form() { return form_; }
  // Fills the controls from the form, once (showing the dialog does it too).
  void InitDialog();

  // IItemEditControls.
  std::string GetValueText() const override;
  void SetValueText(const std::string& text) override;
  void FocusValue() override;
  std::string GetNameText() const override;
  void SetNameText(const std::string& text) override;
  void FocusNameSelectAll() override;
  void SetExtraText(const std::string& text) override;
  bool GetKeepBlanks() const override;
  void SetKeepBlanks(bool on) override;
  void AddValueEntry(const std::string& text) override;
  void RemoveLastValueEntry() override;
  int GetSelectedValueEntry() const override;
  void SelectValueEntry(int index) override;
  void ShowValueButtons(bool visible, bool several) override;
  void SetCaption(const std::string& caption) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void OnOK() override;
  void OnCommand(int id) override;

 private:
  std::string WidgetValueText() const;

  ItemEditForm& form_;
  bool initialised_ = false;
  // The value text last set, and what the widget gave back for it.
  std::string valueSet_;
  std::string valueEcho_;
  // The same for the name.
  std::string nameSet_;
  std::string nameEcho_;
};

}  // namespace tvl
