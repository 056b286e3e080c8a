/*
 * Runs the modeless find and replace dialogs. Open keeps at most one dialog alive through a static
 * guarded pointer, and replaces it when the kind or the view differs; CloseFor drops it when its
 * view goes. The constructor fills the controls from the shared find state and the view's
 * selection. Each button first copies the controls back into that shared state through TakeState,
 * then hands the action to the view's OnFindNext, OnReplaceSel or OnReplaceAll, which read that
 * state. The action buttons stay disabled while the find box is empty.
 */
#include "inidoc/text_view_find_dialog.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "inidoc/text_view.h"
#include "platform/text.h"
#include "res/command_ids.h"
#include "res/dialogs_inidoc.h"

namespace tvl {
namespace {

// The pointer is a function-local static, built on first use. QPointer turns null by itself once
// the dialog deletes itself on close, so a destroyed dialog is never returned.
QPointer<CTextFindDialog>& OpenDialog() {
  static QPointer<CTextFindDialog> dialog;
  return dialog;
}

// Copies the UTF-16 units into the QString as they are, with no conversion between encodings;
// Units does the reverse.
QString ToQString(const std::u16string& units) {
  return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

std::u16string Units(const QString& s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

}  // namespace

CTextFindDialog* CTextFindDialog::Open(CTVLResTextView* view, bool replace) {
  if (!view) return nullptr;
  QPointer<CTextFindDialog>& open = OpenDialog();
  // replace_ and view_ are fixed at construction, so a dialog of the other kind or for another
  // view is closed rather than reused.
  if (open && (open->replace_ != replace || open->view_ != view)) {
    open->close();
    open = nullptr;
  }
  if (!open) open = new CTextFindDialog(view, replace);
  open->show();
  open->raise();
  open->activateWindow();
  return open;
}

CTextFindDialog* CTextFindDialog::Current() { return OpenDialog(); }

void CTextFindDialog::CloseFor(const CTVLResTextView* view) {
  QPointer<CTextFindDialog>& open = OpenDialog();
  if (open && open->view_ == view) {
    open->close();
    open = nullptr;
  }
}

CTextFindDialog::CTextFindDialog(CTVLResTextView* view, bool replace)
    : TemplateDialog(*FindInidocDialogTemplate(replace ? IDD_TEXT_REPLACE : IDD_TEXT_FIND),
                     view->window()),
      view_(view),
      replace_(replace) {
  // With WA_DeleteOnClose, closing deletes the dialog and clears the pointer in OpenDialog. Being
  // modeless, the dialog lets the user keep editing the view while it is open.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  // The find box opens with the selection up to its first line break, else the last searched text.
  // The replace box and the options come only from the shared state.
  const TextFindState& state = SharedTextFindState();
  if (auto* what = ControlAs<QLineEdit>(IDC_FIND_WHAT)) {
    what->setText(ToQString(InitialFindText(view->EditText(), view->Selection(), state)));
    what->selectAll();
    // Re-enables or disables the action buttons on each change of the find text.
    connect(what, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  }
  if (auto* edit = ControlAs<QLineEdit>(IDC_REPLACE_WITH)) edit->setText(ToQString(state.replace));
  if (auto* check = ControlAs<QAbstractButton>(IDC_MATCH_CASE)) check->setChecked(state.matchCase);
  // Each control is set only when the template has it, so one constructor serves both the find and
  // the replace template.
  if (auto* up = ControlAs<QAbstractButton>(IDC_SEARCH_UP)) up->setChecked(!state.forward);
  if (auto* down = ControlAs<QAbstractButton>(IDC_SEARCH_DOWN)) down->setChecked(state.forward);
  UpdateButtons();
}

void CTextFindDialog::UpdateButtons() {
  const auto* what = ControlAs<QLineEdit>(IDC_FIND_WHAT);
  // An empty or absent find box disables find next, replace and replace all, matching TakeState's
  // refusal to act on an empty search.
  const bool any = what && !what->text().isEmpty();
  for (int id : {int(IDOK), int(IDC_REPLACE), int(IDC_REPLACE_ALL)})
    if (QWidget* button = Control(id)) button->setEnabled(any);
}

bool CTextFindDialog::TakeState() {
  TextFindState& state = SharedTextFindState();
  if (const auto* what = ControlAs<QLineEdit>(IDC_FIND_WHAT)) state.find = Units(what->text());
  if (const auto* with = ControlAs<QLineEdit>(IDC_REPLACE_WITH)) state.replace = Units(with->text());
  if (const auto* check = ControlAs<QAbstractButton>(IDC_MATCH_CASE))
    state.matchCase = check->isChecked();
  // Every control is stored before any action, so the next dialog and every other view start from
  // these values even when the search fails.
  const auto* up = ControlAs<QAbstractButton>(IDC_SEARCH_UP);
  // The replace dialog always searches forward.
  state.forward = replace_ || !up || !up->isChecked();
  // Fails when the find text is empty or the view is gone; view_ is a QPointer and reads null
  // after the view is deleted.
  return !state.find.empty() && view_;
}

void CTextFindDialog::OnOK() {
  // Find next leaves the dialog open and only runs the view's search from the stored state.
  if (TakeState()) view_->OnFindNext();
}

void CTextFindDialog::OnCommand(int id) {
  if (!TakeState()) return;
  // Any other command id still stores the state but triggers nothing.
  if (id == IDC_REPLACE) {
    view_->OnReplaceSel();
  } else if (id == IDC_REPLACE_ALL) {
    view_->OnReplaceAll();
  }
}

}  // namespace tvl
