// Dialog templates of the text view.
#include "res/dialogs_inidoc.h"

#include <vector>

#include "res/command_ids.h"

namespace tvl {
namespace {

// Builds the two templates in find-then-replace order; lookup goes by id, so that order does not
// affect the result. Static labels carry -1 because nothing addresses them by id. Both templates
// give the text edit, the whole-word box and the case box the same ids (IDC_FIND_WHAT,
// IDC_WHOLE_WORD, IDC_MATCH_CASE).
std::vector<DialogTemplate> BuildDialogs() {
  using C = ControlClass;
  std::vector<DialogTemplate> d;

  // Find: the text, the case switch and the direction; "find next" stays until the dialog
  // is closed.
  d.push_back({IDD_TEXT_FIND, "查找", 236, 62, "MS Shell Dlg", 9, Dlg::SystemMenu,
               {{-1, C::Static, "查找内容(&N):", 4, 8, 48, 8, Ctl::None},
                {IDC_FIND_WHAT, C::Edit, "", 53, 7, 122, 12,
                 Ctl::AutoHScroll | Ctl::Group | Ctl::TabStop},
                {IDC_WHOLE_WORD, C::CheckBox, "全字匹配(&W)", 4, 26, 100, 12,
                 Ctl::Group | Ctl::TabStop | Ctl::Hidden},
                {IDC_MATCH_CASE, C::CheckBox, "区分大小写(&C)", 4, 42, 100, 12, Ctl::TabStop},
                {IDC_DIRECTION, C::GroupBox, "方向", 107, 26, 68, 28, Ctl::Group},
                {IDC_SEARCH_UP, C::RadioButton, "向上(&U)", 111, 38, 30, 12,
                 Ctl::Group | Ctl::TabStop},
                {IDC_SEARCH_DOWN, C::RadioButton, "向下(&D)", 141, 38, 32, 12, Ctl::None},
                {IDOK, C::Button, "查找下一个(&F)", 182, 5, 50, 14,
                 Ctl::Default | Ctl::Group | Ctl::TabStop},
                {IDCANCEL, C::Button, "取消", 182, 23, 50, 14, Ctl::TabStop}}});

  // Replace: the text, its replacement and the case switch; it always searches forward.
  d.push_back({IDD_TEXT_REPLACE, "替换", 230, 78, "MS Shell Dlg", 9, Dlg::SystemMenu,
               {{-1, C::Static, "查找内容(&N):", 4, 9, 48, 8, Ctl::None},
                {IDC_FIND_WHAT, C::Edit, "", 54, 7, 114, 12,
                 Ctl::AutoHScroll | Ctl::Group | Ctl::TabStop},
                {-1, C::Static, "替换为(&P):", 4, 26, 48, 8, Ctl::None},
                {IDC_REPLACE_WITH, C::Edit, "", 54, 24, 114, 12,
                 Ctl::AutoHScroll | Ctl::Group | Ctl::TabStop},
                {IDC_WHOLE_WORD, C::CheckBox, "全字匹配(&W)", 5, 46, 104, 12,
                 Ctl::Group | Ctl::TabStop | Ctl::Hidden},
                {IDC_MATCH_CASE, C::CheckBox, "区分大小写(&C)", 5, 62, 100, 12, Ctl::TabStop},
                {IDOK, C::Button, "查找下一个(&F)", 174, 4, 50, 14,
                 Ctl::Default | Ctl::Group | Ctl::TabStop},
                {IDC_REPLACE, C::Button, "替换(&R)", 174, 21, 50, 14, Ctl::TabStop},
                {IDC_REPLACE_ALL, C::Button, "全部替换(&A)", 174, 38, 50, 14, Ctl::TabStop},
                {IDCANCEL, C::Button, "取消", 174, 55, 50, 14, Ctl::TabStop}}});
  return d;
}

}  // namespace

// Returns the template of IDD_TEXT_FIND or IDD_TEXT_REPLACE. Any other id yields nullptr,
// including the ids served by the other dialog files.
const DialogTemplate* FindInidocDialogTemplate(unsigned id) {
  // A function-local static, so the vector is built on the first call only, and the language makes
  // that initialisation safe across threads. The vector is never changed afterwards, so a returned
  // pointer stays valid for the rest of the run.
  static const std::vector<DialogTemplate> dialogs = BuildDialogs();
  // A linear scan over the two entries; the first template whose id matches is returned.
  for (const auto& t : dialogs)
    if (t.id == id) return &t;
  // Reached only when neither template has the id.
  return nullptr;
}

}  // namespace tvl
