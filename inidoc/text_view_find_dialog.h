// The find and replace dialogs of the text view: modeless, one at a time, working on the view
// that opened them with the find state that every text view shares. "Find next" stays until the
// dialog is closed; a search that finds nothing shows message 61276.
#pragma once

#include <QPointer>

#include "platform/template_dialog.h"

namespace tvl {

class CTVLResTextView;

class CTextFindDialog : public TemplateDialog {
  Q_OBJECT
 public:
  // Opens the find (replace false) or replace dialog for `view`, or brings forward the one that
  // is open when it is of that kind and for that view. The dialog deletes itself when closed.
  static CTextFindDialog* Open(CTVLResTextView* view, bool replace);
  // The open dialog, or nullptr.
  static CTextFindDialog* Current();
  // Closes the open dialog when it works on `view` (the view is going).
  static void CloseFor(const CTVLResTextView* view);

  bool IsReplace() const { return replace_; }
  CTVLResTextView* View() const { return view_; }

 protected:
  void OnOK() override;  // find next
  void OnCommand(int id) override;

 private:
  CTextFindDialog(CTVLResTextView* view, bool replace);
  // The controls into the shared find state; false when there is nothing to search for.
  bool TakeState();
  void UpdateButtons();

  QPointer<CTVLResTextView> view_;
  bool replace_;
};

}  // namespace tvl
