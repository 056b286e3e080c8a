// The paste-content dialog IDD 171 (CPasteContentDlg): its widgets, built from the dialog
// template, over the logic of a PasteContentForm that the caller fills before DoModal and reads
// after IDOK.
#pragma once

#include "editor/paste_content.h"
#include "platform/template_dialog.h"

class QListWidget;

namespace tvl {

class CPasteContentDlg : public TemplateDialog, public IPasteContentControls {
  Q_OBJECT
 public:
  explicit CPasteContentDlg(PasteContentForm& form, QWidget* parent = nullptr);

  PasteContentForm& Form() { return form_; }
  // Fills the controls from the form, once (showing the dialog does it too).
  void InitDialog();

  // IPasteContentControls.
  void AddSourceRow(const std::string& text) override;
  int GetSourceSel() const override;
  void SetSourceSel(int row) override;
  void AddTargetRow(const std::string& text) override;
  void InsertTargetRow(int row, const std::string& text) override;
  void SetTargetRowText(int row, const std::string& text) override;
  void RemoveTargetRow(int row) override;
  int GetTargetSel() const override;
  void SetTargetSel(int row) override;
  void SetSourceText(const std::string& text) override;
  void SetTargetText(const std::string& text) override;
  void EnableDelete(bool on) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void OnOK() override;
  void OnCommand(int id) override;

 private:
  QListWidget* SourceList() const;
  QListWidget* TargetList() const;

  PasteContentForm& form_;
  bool initialised_ = false;
};

}  // namespace tvl
