/*
 * Puts the item-name form behind a Qt dialog built from a template. The constructor wires the type
 * combo, the first show fills the widgets from the layout that InitDialog returns, and OK hands
 * both edit texts to ItemNameForm::OnOK, closing only when it accepts them. DialogItemNamePrompt
 * copies the caller's form into a fresh dialog and runs it modally. It copies the form back only
 * on IDOK, so a cancelled run leaves the caller's form as it was.
 */
#include "editor/item_name_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QShowEvent>

#include "platform/text.h"
#include "res/command_ids.h"
#include "res/dialogs_editor.h"

namespace tvl {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

CFindItemDlg::CFindItemDlg(QWidget* parent)
    : TemplateDialog(*FindEditorDialogTemplate(IDD_FIND_ITEM), parent) {
  setObjectName(QStringLiteral("findItemDialog"));
  if (auto* combo = ControlAs<QComboBox>(IDC_TYPE_COMBO)) {
    connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
      // OnInitDialog's clear() and setCurrentIndex fire this signal while the combo is filled;
      // until initialised_ is set at its end, those changes do not reach the form.
      if (initialised_) OnSelChangeType(index);
    });
  }
}

void CFindItemDlg::OnInitDialog() {
  const Layout l = InitDialog();
  if (!l.caption.empty()) setWindowTitle(Q(l.caption));
  if (!l.okText.empty()) SetControlText(IDOK, l.okText);
  if (!l.nameLabel.empty()) SetControlText(IDC_NAME_LABEL, l.nameLabel);
  if (auto* combo = ControlAs<QComboBox>(IDC_TYPE_COMBO)) {
    combo->clear();
    for (const auto& e : l.entries) combo->addItem(Q(DecodeForDisplay(e)));
    combo->setCurrentIndex(l.selected);
    combo->setVisible(l.comboVisible);
    combo->setEnabled(l.comboEnabled);
  }
  if (QWidget* edit = Control(IDC_TYPE_NAME)) edit->setVisible(l.typeEditVisible);
  if (l.typeEditVisible) SetControlText(IDC_TYPE_NAME, l.typeText);
  SetControlText(IDC_ITEM_NAME, m_strItemName);
  // Kept for showEvent, which sets the focus only after the base class has shown the dialog.
  newTypeFocus_ = l.focusTypeText;
  initialised_ = true;
}

void CFindItemDlg::showEvent(QShowEvent* event) {
  // Only the first show fills the widgets; later shows skip it because initialised_ stays set.
  if (!initialised_) OnInitDialog();
  TemplateDialog::showEvent(event);
  // In the new-type mode the preset type is selected whole, so typing replaces it.
  if (newTypeFocus_) {
    if (auto* edit = ControlAs<QLineEdit>(IDC_TYPE_NAME)) {
      edit->setFocus();
      edit->selectAll();
    }
  }
}

void CFindItemDlg::OnOK() {
  if (ItemNameForm::OnOK(ControlText(IDC_ITEM_NAME), ControlText(IDC_TYPE_NAME))) {
    EndDialog(IDOK);
    return;
  }
  // A refusal that is not about the name leaves the focus where it is.
  if (!nameRefused) return;
  if (auto* edit = ControlAs<QLineEdit>(IDC_ITEM_NAME)) {
    edit->setFocus();
    edit->selectAll();
  }
}

bool DialogItemNamePrompt::Run(ItemNameForm& form) {
  CFindItemDlg dlg(parent_);
  // Only the ItemNameForm part of the dialog is assigned; its widget state is untouched.
  static_cast<ItemNameForm&>(dlg) = form;
  const bool ok = dlg.DoModal() == IDOK;
  if (ok) form = static_cast<ItemNameForm&>(dlg);
  return ok;
}

}  // namespace tvl
