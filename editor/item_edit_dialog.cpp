#include "editor/item_edit_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextDocument>

#include "platform/text.h"
#include "res/command_ids.h"
#include "res/dialogs_items.h"

namespace tvl {

CItemEditDlg::CItemEditDlg(ItemEditForm& form, QWidget* parent)
    : TemplateDialog(*FindItemDialogTemplate(IDD_ITEM_EDIT), parent), form_(form) {
  setObjectName(QStringLiteral("itemEditDialog"));
  if (auto* edit = ControlAs<QPlainTextEdit>(IDC_EDIT_VALUE)) edit->setTabChangesFocus(true);
  if (auto* list = ControlAs<QComboBox>(IDC_EDIT_VALUE_LIST)) {
    // Only the user's choice reaches the form; the form's own selections are made silently.
    connect(list, &QComboBox::currentIndexChanged, this, [this] {
      if (initialised_) form_.OnSelChangeValue();
    });
  }
}

void CItemEditDlg::InitDialog() {
  if (initialised_) return;
  form_.OnInitDialog(*this);
  initialised_ = true;
}

void CItemEditDlg::showEvent(QShowEvent* event) {
  InitDialog();
  TemplateDialog::showEvent(event);
}

void CItemEditDlg::OnOK() {
  InitDialog();
  if (form_.OnOK()) EndDialog(IDOK);
}

void CItemEditDlg::OnCommand(int id) {
  InitDialog();
  switch (id) {
    case IDC_EDIT_ADD_VALUE:
      form_.OnAddValue();
      break;
    case IDC_EDIT_DELETE_VALUE:
      form_.OnDeleteValue();
      break;
    case IDC_EDIT_MOVE_DOWN:
      form_.OnMoveDown();
      break;
    case IDC_EDIT_MOVE_UP:
      form_.OnMoveUp();
      break;
    default:
      break;
  }
}

std::string CItemEditDlg::WidgetValueText() const {
  const auto* edit = ControlAs<QPlainTextEdit>(IDC_EDIT_VALUE);
  if (!edit) return {};
  // The raw text: no character is turned into another (plain text would make a no-break space
  // a blank). Blocks are lines; the form reads lines as the edit control gives them, CR LF.
  QString text = edit->document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return ToCrLf(text.toStdString());
}

std::string CItemEditDlg::GetValueText() const {
  // Text the user has not touched is handed back exactly as it was set, whatever the widget
  // could not hold of it.
  const std::string shown = WidgetValueText();
  return shown == valueEcho_ ? valueSet_ : shown;
}

void CItemEditDlg::SetValueText(const std::string& text) {
  valueSet_ = EditBoxForm(text);
  SetControlText(IDC_EDIT_VALUE, valueSet_);
  valueEcho_ = WidgetValueText();
}

void CItemEditDlg::FocusValue() {
  if (QWidget* edit = Control(IDC_EDIT_VALUE)) edit->setFocus();
}

std::string CItemEditDlg::GetNameText() const {
  // As for the value: a name the user has not touched is handed back as it was set (a line edit
  // drops line breaks, say).
  const std::string shown = ControlText(IDC_EDIT_NAME);
  return shown == nameEcho_ ? nameSet_ : shown;
}

void CItemEditDlg::SetNameText(const std::string& text) {
  nameSet_ = text;
  SetControlText(IDC_EDIT_NAME, text);
  nameEcho_ = ControlText(IDC_EDIT_NAME);
}

void CItemEditDlg::FocusNameSelectAll() {
  if (auto* edit = ControlAs<QLineEdit>(IDC_EDIT_NAME)) {
    edit->setFocus();
    edit->selectAll();
  }
}

void CItemEditDlg::SetExtraText(const std::string& text) { SetControlText(IDC_EDIT_EXTRA, text); }

bool CItemEditDlg::GetKeepBlanks() const {
  const auto* box = ControlAs<QCheckBox>(IDC_EDIT_KEEP_BLANKS);
  return box && box->isChecked();
}

void CItemEditDlg::SetKeepBlanks(bool on) {
  if (auto* box = ControlAs<QCheckBox>(IDC_EDIT_KEEP_BLANKS)) box->setChecked(on);
}

void CItemEditDlg::AddValueEntry(const std::string& text) {
  if (auto* list = ControlAs<QComboBox>(IDC_EDIT_VALUE_LIST)) {
    const QSignalBlocker block(list);
    list->addItem(QString::fromStdString(text));
  }
}

void CItemEditDlg::RemoveLastValueEntry() {
  if (auto* list = ControlAs<QComboBox>(IDC_EDIT_VALUE_LIST)) {
    const QSignalBlocker block(list);
    if (list->count() > 0) list->removeItem(list->count() - 1);
  }
}

int CItemEditDlg::GetSelectedValueEntry() const {
  const auto* list = ControlAs<QComboBox>(IDC_EDIT_VALUE_LIST);
  return list ? list->currentIndex() : -1;
}

void CItemEditDlg::SelectValueEntry(int index) {
  if (auto* list = ControlAs<QComboBox>(IDC_EDIT_VALUE_LIST)) {
    const QSignalBlocker block(list);
    list->setCurrentIndex(index);
  }
}

void CItemEditDlg::ShowValueButtons(bool visible, bool several) {
  for (int id : {IDC_EDIT_ADD_VALUE, IDC_EDIT_DELETE_VALUE, IDC_EDIT_MOVE_DOWN, IDC_EDIT_MOVE_UP}) {
    if (QWidget* button = Control(id)) {
      button->setVisible(visible);
      button->setEnabled(id == IDC_EDIT_ADD_VALUE || several);
    }
  }
}

void CItemEditDlg::SetCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

}  // namespace tvl
