// The two views of the program-information dialog: the program statement and the list of
// supported games. Each IDCANCEL (the second button, or Esc) switches to the other view.
#pragma once

#include <string>

namespace tvl {

class ProgramInfo {
 public:
  // `caption` is the dialog's own caption as its template gives it.
  explicit ProgramInfo(std::string caption) : m_strCaption(std::move(caption)) {}

  // Switches the view; the dialog opens by switching once, into the statement.
  void Toggle() { m_bShowStatement = !m_bShowStatement; }

  bool ShowsStatement() const { return m_bShowStatement; }
  // The dialog's caption, the second button's text and the text box's text of the current view.
  std::string Caption() const;
  std::string ButtonText() const;
  std::string Text() const;

 private:
  bool m_bShowStatement = false;
  std::string m_strCaption;
};

}  // namespace tvl
