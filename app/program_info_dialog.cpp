/*
 * Builds the information dialog from its template. Each toggle flips ProgramInfo, then copies the
 * new view's caption, button text and body into the window.
 */
#include "app/program_info_dialog.h"

#include "res/resource_data.h"

namespace tvl {

CProgramInfoDlg::CProgramInfoDlg(QWidget* parent)
    : TemplateDialog(*FindDialogTemplate(IDD_PROGRAM_INFO), parent),
      m_info(Template().caption) {
  // The dialog opens on the statement.
  OnToggleView();
}

void CProgramInfoDlg::OnToggleView() {
  m_info.Toggle();
  setWindowTitle(QString::fromStdString(m_info.Caption()));
  SetControlText(IDCANCEL, m_info.ButtonText());
  SetControlText(IDC_PROGRAM_TEXT, m_info.Text());
}

}  // namespace tvl
