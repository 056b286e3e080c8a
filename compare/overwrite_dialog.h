// The overwrite dialog IDD 108 (COverwriteDlg): asks whether an imported record may overwrite a
// label that exists; its answers can also settle every further question of the same import.
// The caller sets m_strText; DoModal returns the answer (OverwriteAnswer), not the dialog result.
#pragma once

#include <string>

#include "platform/template_dialog.h"

namespace tvl {

class COverwriteDlg : public TemplateDialog {
  Q_OBJECT
 public:
  explicit COverwriteDlg(QWidget* parent = nullptr);

  int m_nChoice = 0;      // the answer: 1 yes, 0 no (also Esc), 2 overwrite all, 3 skip all
  std::string m_strText;  // the question

  // Shows m_strText, runs the dialog and returns m_nChoice.
  int DoModal();
  void OnInitDialog();

 protected:
  void OnCommand(int id) override;
};

}  // namespace tvl
