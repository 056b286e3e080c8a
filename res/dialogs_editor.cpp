// Dialog templates of the string-table editor.
#include "res/dialogs_editor.h"

#include <vector>

#include "res/command_ids.h"

namespace tvl {
namespace {

std::vector<DialogTemplate> BuildDialogs() {
  using C = ControlClass;
  std::vector<DialogTemplate> d;

  // The item-name dialog: a caption and a modal frame, no close box. The type edit lies hidden
  // in the combo box's place; the new-type mode swaps them.
  d.push_back({IDD_FIND_ITEM, "输入查找的项目名称", 227, 39, "MS Sans Serif", 9, Dlg::None,
               {{IDC_ITEM_NAME, C::Edit, "", 45, 22, 124, 13, Ctl::AutoHScroll | Ctl::TabStop},
                {IDOK, C::Button, "查找", 173, 4, 50, 14, Ctl::Default | Ctl::TabStop},
                {IDCANCEL, C::Button, "取消", 173, 20, 50, 14, Ctl::TabStop},
                {IDC_TYPE_COMBO, C::ComboBox, "", 45, 4, 124, 151,
                 Ctl::DropDownList | Ctl::Sort | Ctl::VScroll | Ctl::TabStop},
                {IDC_TYPE_LABEL, C::Static, "项目类型：", 4, 7, 41, 10, Ctl::None},
                {IDC_NAME_LABEL, C::Static, "项目名称：", 4, 25, 41, 10, Ctl::None},
                {IDC_TYPE_NAME, C::Edit, "", 45, 4, 124, 13,
                 Ctl::AutoHScroll | Ctl::TabStop | Ctl::Hidden}}});
  return d;
}

}  // namespace

const DialogTemplate* FindEditorDialogTemplate(unsigned id) {
  static const std::vector<DialogTemplate> dialogs = BuildDialogs();
  for (const auto& t : dialogs)
    if (t.id == id) return &t;
  return nullptr;
}

}  // namespace tvl
