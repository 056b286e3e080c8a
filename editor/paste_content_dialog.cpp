/*
 * Implements the paste-content form's controls on the Qt list and edit widgets of a template
 * dialog, and forwards button commands and list selection changes to the form. InitDialog fills
 * the widgets from the form once; showEvent, OnOK and OnCommand each call it first, so the form's
 * ctl_ is set before any handler runs. Each add, insert, remove and select made for the form
 * happens with the list's signals blocked. The currentRowChanged handlers also wait for
 * initialised_, so only the user's own clicks reach OnSelChangeSource and OnSelChangeTarget, which
 * the form calls itself after its own changes.
 */
#include "editor/paste_content_dialog.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "editor/item_edit.h"
#include "res/command_ids.h"
#include "res/dialogs_items.h"

namespace tvl {
namespace {

// A list row is one line: its line breaks show as a mark.
QString RowText(const std::string& value) {
  QString text = QString::fromStdString(value);
  // Carriage returns are dropped before line feeds become the mark, so a CR LF pair shows as one
  // mark.
  text.remove(QLatin1Char('\r'));
  text.replace(QLatin1Char('\n'), QChar(0x21B5));
  return text;
}

void SelectRow(QListWidget* list, int row) {
  if (!list) return;
  // The form sets the selection and then updates itself, so the change must not come back to it as
  // a signal.
  const QSignalBlocker block(list);
  list->setCurrentRow(row);
}

}  // namespace

CPasteContentDlg::CPasteContentDlg(PasteContentForm& form, QWidget* parent)
    : TemplateDialog(*FindItemDialogTemplate(IDD_PASTE_CONTENT), parent), form_(form) {
  setObjectName(QStringLiteral("pasteContentDialog"));
  if (QListWidget* list = SourceList()) {
    connect(list, &QListWidget::currentRowChanged, this, [this] {
      // Changes made while the form is first filling the lists are ignored.
      if (initialised_) form_.OnSelChangeSource();
    });
  }
  if (QListWidget* list = TargetList()) {
    connect(list, &QListWidget::currentRowChanged, this, [this] {
      if (initialised_) form_.OnSelChangeTarget();
    });
  }
}

QListWidget* CPasteContentDlg::SourceList() const {
  return ControlAs<QListWidget>(IDC_PASTE_SOURCE_LIST);
}
QListWidget* CPasteContentDlg::TargetList() const {
  return ControlAs<QListWidget>(IDC_PASTE_TARGET_LIST);
}

void CPasteContentDlg::InitDialog() {
  // A second call would add every row again.
  if (initialised_) return;
  form_.OnInitDialog(*this);
  initialised_ = true;
}

void CPasteContentDlg::showEvent(QShowEvent* event) {
  InitDialog();
  TemplateDialog::showEvent(event);
}

void CPasteContentDlg::OnOK() {
  InitDialog();
  form_.OnOK();
  // The dialog closes with IDOK whether or not the plan changed anything; the caller reads
  // m_bChanged for that.
  EndDialog(IDOK);
}

void CPasteContentDlg::OnCommand(int id) {
  InitDialog();
  switch (id) {
    case IDC_PASTE_ADD:
      form_.OnAddContent();
      break;
    case IDC_PASTE_INSERT:
      form_.OnInsertContent();
      break;
    case IDC_PASTE_OVERWRITE:
      form_.OnOverwriteContent();
      break;
    case IDC_PASTE_DELETE:
      form_.OnDeleteContent();
      break;
    // Any other id is ignored.
    default:
      break;
  }
}

void CPasteContentDlg::AddSourceRow(const std::string& text) {
  if (QListWidget* list = SourceList()) {
    const QSignalBlocker block(list);
    list->addItem(RowText(text));
  }
}

int CPasteContentDlg::GetSourceSel() const {
  const QListWidget* list = SourceList();
  // No list reads as no selection, which HasNoSelection rejects.
  return list ? list->currentRow() : -1;
}

void CPasteContentDlg::SetSourceSel(int row) { SelectRow(SourceList(), row); }

void CPasteContentDlg::AddTargetRow(const std::string& text) {
  if (QListWidget* list = TargetList()) {
    const QSignalBlocker block(list);
    list->addItem(RowText(text));
  }
}

void CPasteContentDlg::InsertTargetRow(int row, const std::string& text) {
  if (QListWidget* list = TargetList()) {
    const QSignalBlocker block(list);
    list->insertItem(row, RowText(text));
  }
}

void CPasteContentDlg::SetTargetRowText(int row, const std::string& text) {
  if (QListWidget* list = TargetList())
    if (QListWidgetItem* item = list->item(row)) item->setText(RowText(text));
}

void CPasteContentDlg::RemoveTargetRow(int row) {
  if (QListWidget* list = TargetList()) {
    const QSignalBlocker block(list);
    // takeItem only detaches the row; deleting it frees it.
    delete list->takeItem(row);
  }
}

int CPasteContentDlg::GetTargetSel() const {
  const QListWidget* list = TargetList();
  return list ? list->currentRow() : -1;
}

void CPasteContentDlg::SetTargetSel(int row) { SelectRow(TargetList(), row); }

void CPasteContentDlg::SetSourceText(const std::string& text) {
  // The edit boxes show the value in the form EditBoxForm makes of it, not the one-line row form.
  SetControlText(IDC_PASTE_SOURCE_TEXT, EditBoxForm(text));
}

void CPasteContentDlg::SetTargetText(const std::string& text) {
  SetControlText(IDC_PASTE_TARGET_TEXT, EditBoxForm(text));
}

void CPasteContentDlg::EnableDelete(bool on) {
  if (QWidget* button = Control(IDC_PASTE_DELETE)) button->setEnabled(on);
}

}  // namespace tvl
