// The About box: the program's icon, its version, the author line with a link, and OK.
#pragma once

#include "platform/template_dialog.h"

namespace tvl {

class CAboutDlg : public TemplateDialog {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace tvl
