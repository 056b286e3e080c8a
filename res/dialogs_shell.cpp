// Dialog templates of the application shell.
#include <algorithm>
#include <vector>

#include "res/resource_data.h"

namespace tvl {
namespace {

std::vector<DialogTemplate> BuildDialogs() {
  using C = ControlClass;
  std::vector<DialogTemplate> d;

  // The program-information dialog. No close box: only OK ends it, and the second button
  // switches between the statement and the list of supported games.
  d.push_back({IDD_PROGRAM_INFO, "程序信息", 223, 203, "MS Sans Serif", 9, Dlg::None,
               {{-1, C::Picture, "#146", 5, 5, 213, 60, Ctl::None},
                {IDC_PROGRAM_TITLE, C::Static, "Tavrel语言编辑器 For Win9x/Win2000/WinXP", 5, 69,
                 213, 10, Ctl::Center | Ctl::Group},
                {IDC_PROGRAM_TEXT, C::Edit, "", 5, 84, 213, 96,
                 Ctl::Multiline | Ctl::AutoVScroll | Ctl::ReadOnly | Ctl::WantReturn | Ctl::NoBorder},
                {IDOK, C::Button, "确定", 160, 183, 58, 15, Ctl::Default | Ctl::TabStop},
                {IDCANCEL, C::Button, "游戏支持信息", 101, 183, 58, 15, Ctl::TabStop}}});

  // The About box: icon, version, the second line with the link button, OK.
  d.push_back({IDD_ABOUTBOX, "关于 TVLResEditor", 235, 62, "MS Sans Serif", 9, Dlg::SystemMenu,
               {{-1, C::Picture, "#128", 11, 14, 21, 20, Ctl::None},
                {IDC_ABOUT_VERSION, C::Static, "TVLResEditor 版本 3.00 Alpha", 40, 10, 130, 8,
                 Ctl::None},
                {IDC_ABOUT_AUTHOR, C::Static, "Tavrel", 40, 26, 40, 8, Ctl::None},
                {IDC_ABOUT_LINK, C::Link, "程序目录", 84, 26, 86, 8, Ctl::TabStop},
                {IDOK, C::Button, "确定", 178, 7, 50, 14, Ctl::Default | Ctl::TabStop | Ctl::Group}}});

  // File New with several document templates: choose the kind of document.
  d.push_back({IDD_NEW_TYPE, "新建", 185, 82, "MS Sans Serif", 9, Dlg::SystemMenu,
               {{-1, C::Static, "新建(&N)", 7, 7, 111, 8, Ctl::None},
                {IDC_NEW_TYPE_LIST, C::ListBox, "", 7, 17, 111, 58,
                 Ctl::VScroll | Ctl::TabStop},
                {IDOK, C::Button, "确定", 128, 7, 50, 14, Ctl::Default | Ctl::TabStop},
                {IDCANCEL, C::Button, "取消", 128, 24, 50, 14, Ctl::TabStop}}});

  // The window manager of the docking kit, in the program's language; its caption is the kit's.
  d.push_back({IDD_WINDOW_LIST, "Windows", 250, 130, "MS Sans Serif", 9, Dlg::SystemMenu,
               {{-1, C::Static, "选择窗口(&W)：", 7, 7, 170, 8, Ctl::None},
                {IDC_WINDOW_LIST, C::ListBox, "", 7, 17, 170, 106,
                 Ctl::VScroll | Ctl::HScroll | Ctl::MultiSelect | Ctl::TabStop},
                {IDC_WINDOW_ACTIVATE, C::Button, "激活(&A)", 186, 17, 57, 14,
                 Ctl::Default | Ctl::TabStop},
                {IDOK, C::Button, "确定", 186, 34, 57, 14, Ctl::TabStop},
                {IDC_WINDOW_SAVE, C::Button, "保存(&S)", 186, 51, 57, 14, Ctl::TabStop},
                {IDC_WINDOW_CLOSE, C::Button, "关闭窗口(&C)", 186, 68, 57, 14, Ctl::TabStop}}});
  return d;
}

}  // namespace

const DialogTemplate* FindDialogTemplate(unsigned id) {
  static const std::vector<DialogTemplate> dialogs = BuildDialogs();
  const auto it = std::find_if(dialogs.begin(), dialogs.end(),
                               [id](const DialogTemplate& t) { return t.id == id; });
  return it == dialogs.end() ? nullptr : &*it;
}

}  // namespace tvl
