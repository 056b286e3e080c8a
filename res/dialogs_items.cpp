// Dialog templates of the item commands.
#include "res/dialogs_items.h"

#include <vector>

#include "res/command_ids.h"

namespace tvl {
namespace {

// Builds the item edit and paste-content templates. Their control ids overlap: 1053, 1054, 1055,
// 1056 and 1058 each name one control in each dialog. For example, 1056 is IDC_EDIT_MOVE_DOWN in
// one and IDC_PASTE_OVERWRITE in the other. Inside its own template each id appears once, so an id
// only means something together with the dialog it is looked up in.
std::vector<DialogTemplate> BuildDialogs() {
  using C = ControlClass;
  std::vector<DialogTemplate> d;

  // The item edit dialog. The value buttons show only for tables of version 2.
  d.push_back({IDD_ITEM_EDIT, "项目内容修改", 272, 149, "MS Sans Serif", 9, Dlg::None,
               {{IDC_EDIT_VALUE, C::Edit, "", 4, 4, 264, 85,
                 Ctl::Multiline | Ctl::WantReturn | Ctl::AutoVScroll | Ctl::VScroll | Ctl::TabStop},
                {IDC_EDIT_NAME_LABEL, C::Static, "项目名称：", 4, 95, 40, 8, Ctl::None},
                {IDC_EDIT_NAME, C::Edit, "", 46, 92, 171, 13, Ctl::AutoHScroll | Ctl::TabStop},
                {IDC_EDIT_VALUE_LIST, C::ComboBox, "", 220, 92, 48, 154,
                 Ctl::DropDownList | Ctl::VScroll | Ctl::TabStop},
                {IDC_EDIT_EXTRA_LABEL, C::Static, "附加数据：", 4, 110, 40, 9, Ctl::None},
                {IDC_EDIT_EXTRA, C::Edit, "", 46, 108, 129, 13,
                 Ctl::ReadOnly | Ctl::AutoHScroll | Ctl::TabStop},
                {IDC_EDIT_KEEP_BLANKS, C::CheckBox, "保留字串首空格(&S)", 181, 110, 84, 9,
                 Ctl::TabStop},
                {-1, C::GroupBox, "", 4, 125, 264, 1, Ctl::None},
                {IDC_EDIT_ADD_VALUE, C::Button, "添加内容", 4, 131, 49, 14, Ctl::TabStop},
                {IDC_EDIT_DELETE_VALUE, C::Button, "删除内容", 55, 131, 49, 14, Ctl::TabStop},
                {IDC_EDIT_MOVE_UP, C::Button, "位置↑", 106, 131, 29, 14, Ctl::TabStop},
                {IDC_EDIT_MOVE_DOWN, C::Button, "位置↓", 137, 131, 29, 14, Ctl::TabStop},
                {IDOK, C::Button, "确定", 168, 131, 49, 14, Ctl::Default | Ctl::TabStop},
                {IDCANCEL, C::Button, "取消", 219, 131, 49, 14, Ctl::TabStop}}});

  // The paste-content dialog: the target's planned values above, the source's values below.
  d.push_back({IDD_PASTE_CONTENT, "粘贴内容", 353, 189, "MS Sans Serif", 9, Dlg::None,
               {{-1, C::Static, "目标项目内容：", 4, 4, 64, 10, Ctl::None},
                {IDC_PASTE_TARGET_LIST, C::ListBox, "", 4, 14, 210, 70,
                 Ctl::VScroll | Ctl::TabStop},
                {IDC_PASTE_TARGET_TEXT, C::Edit, "", 216, 14, 133, 70,
                 Ctl::Multiline | Ctl::AutoVScroll | Ctl::VScroll | Ctl::TabStop},
                {-1, C::Static, "源项目内容：", 4, 88, 64, 8, Ctl::None},
                {IDC_PASTE_SOURCE_LIST, C::ListBox, "", 4, 97, 210, 70,
                 Ctl::VScroll | Ctl::TabStop},
                {IDC_PASTE_SOURCE_TEXT, C::Edit, "", 216, 97, 133, 70,
                 Ctl::Multiline | Ctl::AutoVScroll | Ctl::VScroll | Ctl::TabStop},
                {IDC_PASTE_ADD, C::Button, "添加内容", 4, 171, 55, 14, Ctl::TabStop},
                {IDC_PASTE_INSERT, C::Button, "插入内容", 62, 171, 55, 14, Ctl::TabStop},
                {IDC_PASTE_OVERWRITE, C::Button, "覆盖内容", 120, 171, 55, 14, Ctl::TabStop},
                {IDC_PASTE_DELETE, C::Button, "删除内容", 178, 171, 55, 14, Ctl::TabStop},
                {IDOK, C::Button, "确定", 236, 171, 55, 14, Ctl::Default | Ctl::TabStop},
                {IDCANCEL, C::Button, "取消", 294, 171, 55, 14, Ctl::TabStop}}});
  // Returned by value; callers only ever see the copy held in the static of
  // FindItemDialogTemplate.
  return d;
}

}  // namespace

// Returns the template of IDD_ITEM_EDIT or IDD_PASTE_CONTENT. Any other id, such as a compare or
// editor dialog's id, yields nullptr.
const DialogTemplate* FindItemDialogTemplate(unsigned id) {
  // Built once, on the first call. Because the vector is const and static, a returned pointer
  // stays valid until the program ends.
  static const std::vector<DialogTemplate> dialogs = BuildDialogs();
  // A linear scan in insertion order; the first template whose id matches wins.
  for (const auto& t : dialogs)
    if (t.id == id) return &t;
  // Reached when no template carries the id.
  return nullptr;
}

}  // namespace tvl
