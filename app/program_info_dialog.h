// The program-information dialog (Help > 程序信息): a banner, the title line and one text box that
// shows the program statement or the supported games; the second button (and Esc) switches
// between them, only OK ends the dialog.
#pragma once

#include "app/program_info.h"
#include "platform/template_dialog.h"

namespace tvl {

class CProgramInfoDlg : public TemplateDialog {
  Q_OBJECT
 public:
  explicit CProgramInfoDlg(QWidget* parent);

  const ProgramInfo& State() const { return m_info; }
  // The IDCANCEL command: the other view.
  void OnToggleView();

 protected:
  void OnCancel() override { OnToggleView(); }
  // Where the window manager still offers a close button, closing the window ends the dialog as
  // OK does.
  void OnWindowClose() override { OnOK(); }

 private:
  ProgramInfo m_info;
};

}  // namespace tvl
