#include "compare/overwrite_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

#include "compare/item_import.h"
#include "res/dialogs_compare.h"

namespace tvl {

COverwriteDlg::COverwriteDlg(QWidget* parent)
    : TemplateDialog(*FindCompareDialogTemplate(IDD_OVERWRITE), parent) {
  // The system's warning icon in the place of icon 144.
  if (auto* icon = ControlAs<QLabel>(IDC_OVERWRITE_ICON)) {
    const QSize size = icon->size();
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size));
  }
  // A label name is shown as it is, never as markup.
  ControlAs<QLabel>(IDC_OVERWRITE_TEXT)->setTextFormat(Qt::PlainText);
}

void COverwriteDlg::OnInitDialog() { SetControlText(IDC_OVERWRITE_TEXT, m_strText); }

int COverwriteDlg::DoModal() {
  OnInitDialog();
  exec();
  return m_nChoice;
}

void COverwriteDlg::OnCommand(int id) {
  switch (id) {
    case IDC_OVERWRITE_YES: m_nChoice = OVERWRITE_YES; break;
    case IDC_OVERWRITE_NO: m_nChoice = OVERWRITE_NO; break;
    case IDC_OVERWRITE_ALL: m_nChoice = OVERWRITE_ALL; break;
    case IDC_SKIP_ALL: m_nChoice = SKIP_ALL; break;
    default: return;
  }
  EndDialog(1);
}

}  // namespace tvl
