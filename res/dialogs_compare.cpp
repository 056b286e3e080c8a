// Dialog templates of the compare and of the import of selected items.
#include "res/dialogs_compare.h"

#include <vector>

#include "res/command_ids.h"

namespace tvl {
namespace {

std::vector<DialogTemplate> BuildDialogs() {
  using C = ControlClass;
  std::vector<DialogTemplate> d;

  // The compare dialog: a caption bar without a close box. The progress bar and its text show
  // only while a comparison runs; the import file's edit is enabled by its check box.
  d.push_back({IDD_COMPARE, "文件比较", 303, 113, "MS Sans Serif", 9, Dlg::None,
               {{IDC_STANDARD_LABEL, C::Static, "标准文件：", 4, 6, 40, 10, Ctl::None},
                {IDC_STANDARD_FILE, C::ComboBox, "", 45, 4, 202, 92,
                 Ctl::VScroll | Ctl::TabStop},
                {IDC_BROWSE_STANDARD, C::Button, "浏览...", 252, 4, 47, 14, Ctl::TabStop},
                {IDC_TARGET_LABEL, C::Static, "目标文件：", 4, 23, 40, 10, Ctl::None},
                {IDC_TARGET_FILE, C::ComboBox, "", 45, 21, 202, 90,
                 Ctl::VScroll | Ctl::TabStop},
                {IDC_BROWSE_TARGET, C::Button, "浏览...", 252, 21, 47, 14, Ctl::TabStop},
                {IDC_REPORT_LABEL, C::Static, "报告文件：", 4, 42, 40, 10, Ctl::None},
                {IDC_REPORT_FILE, C::Edit, "", 45, 39, 254, 12,
                 Ctl::AutoHScroll | Ctl::TabStop},
                {IDC_IMPORT_LABEL, C::Static, "导入文件：", 4, 60, 40, 10, Ctl::None},
                {IDC_IMPORT_FILE, C::Edit, "", 45, 56, 254, 12,
                 Ctl::AutoHScroll | Ctl::Disabled | Ctl::TabStop},
                {IDC_WRITE_REPORT, C::CheckBox, "比较结果写入报告(&W)", 45, 74, 88, 10,
                 Ctl::TabStop},
                {IDC_WRITE_IMPORT_FILE, C::CheckBox, "比较结果生成导入文件(&I)", 164, 74, 107,
                 10, Ctl::TabStop},
                {-1, C::GroupBox, "", 4, 88, 295, 1, Ctl::None},
                {IDC_COMPARE_PROGRESS_TEXT, C::Static, "已完成 1%:", 4, 96, 40, 10, Ctl::Hidden},
                {IDC_COMPARE_PROGRESS, C::Progress, "", 45, 95, 149, 10, Ctl::Hidden},
                {IDC_COMPARE_RUN, C::Button, "比较(&M)", 200, 95, 47, 14,
                 Ctl::Default | Ctl::TabStop},
                {IDCANCEL, C::Button, "取消", 252, 95, 47, 14, Ctl::TabStop}}});

  // The item-selection dialog: every record of the file, several rows selectable.
  d.push_back({IDD_IMPORT_ITEMS, "导入字符表项目", 296, 149, "MS Sans Serif", 9, Dlg::None,
               {{IDC_IMPORT_LIST, C::ListView, "", 4, 4, 288, 122,
                 Ctl::MultiSelect | Ctl::TabStop},
                {IDOK, C::Button, "确定", 185, 131, 53, 14, Ctl::Default | Ctl::TabStop},
                {IDCANCEL, C::Button, "取消", 239, 131, 53, 14, Ctl::TabStop}}});

  // The overwrite dialog: the question and four answers; Esc answers no.
  d.push_back({IDD_OVERWRITE, "警告", 251, 75, "宋体", 9, Dlg::None,
               {{IDC_OVERWRITE_ICON, C::Picture, "#144", 7, 7, 21, 21, Ctl::None},
                {IDC_OVERWRITE_TEXT, C::Static, "Static", 42, 13, 196, 33, Ctl::None},
                {IDC_OVERWRITE_YES, C::Button, "是(&Y)", 28, 53, 45, 15,
                 Ctl::Default | Ctl::TabStop},
                {IDC_OVERWRITE_NO, C::Button, "否(&N)", 78, 53, 45, 15, Ctl::TabStop},
                {IDC_OVERWRITE_ALL, C::Button, "全部覆盖", 128, 53, 45, 15, Ctl::TabStop},
                {IDC_SKIP_ALL, C::Button, "全部跳过", 178, 53, 45, 15, Ctl::TabStop}}});
  return d;
}

}  // namespace

const DialogTemplate* FindCompareDialogTemplate(unsigned id) {
  static const std::vector<DialogTemplate> dialogs = BuildDialogs();
  for (const auto& t : dialogs)
    if (t.id == id) return &t;
  return nullptr;
}

}  // namespace tvl
