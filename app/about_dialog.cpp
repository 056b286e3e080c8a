#include "app/about_dialog.h"

#include <QUrl>

#include "platform/app_paths.h"
#include "res/resource_data.h"

namespace tvl {

CAboutDlg::CAboutDlg(QWidget* parent) : TemplateDialog(*FindDialogTemplate(IDD_ABOUTBOX), parent) {
  // The link opens the program's folder.
  const QString folder = QString::fromStdString(CurrentProgramLocation().folder);
  SetLinkTarget(IDC_ABOUT_LINK, QUrl::fromLocalFile(folder).toString());
}

}  // namespace tvl
