// Menus and the accelerator table.
#include <algorithm>
#include <vector>

#include "res/resource_data.h"

namespace tvl {
namespace {

using M = MenuItem;

// Pieces shared by the main frame's menu and the three document menus.
M Recent() { return MenuCommand(ID_FILE_MRU_FIRST, "最近的文件"); }
// Recent, Exit and OpenBig return a fresh item on each call, so the same entry can be placed into
// several menus. Exit closes every File menu, and OpenBig also heads IDR_EXTRACT_MENU.
M Exit() { return MenuCommand(ID_APP_EXIT, "退出(&X)"); }
M OpenBig() { return MenuCommand(ID_OPEN_BIG, "打开 BIG 文件(&B)"); }

// Builds the View popup of the three document menus. The toolbar submenu and the status bar entry
// always come first, followed by `extra` in its given order. The string-table menu passes the type
// bar entry; the text and INI menus pass nothing, which leaves just the two fixed entries.
M ViewMenu(std::vector<M> extra) {
  std::vector<M> items = {MenuPopup("工具栏(&T)", {MenuCommand(ID_VIEW_TOOLBARS, "工具栏")}),
                          MenuCommand(ID_VIEW_STATUS_BAR, "状态栏(&S)")};
  // Appends copies of `extra` at the end; an empty vector inserts nothing.
  items.insert(items.end(), extra.begin(), extra.end());
  // items is moved into the popup and is not used afterwards.
  return MenuPopup("查看(&V)", std::move(items));
}

// Gives each document menu the same five window commands; the main frame's menu has no Window
// popup.
M WindowMenu() {
  return MenuPopup("窗口(&W)", {MenuCommand(ID_WINDOW_NEW, "新建窗口(&N)"),
                               MenuCommand(ID_WINDOW_CASCADE, "层叠(&C)"),
                               MenuCommand(ID_WINDOW_TILE_HORZ, "水平平铺(&H)"),
                               MenuCommand(ID_WINDOW_TILE_VERT, "垂直平铺(&V)"),
                               MenuCommand(ID_WINDOW_LIST, "窗口列表(&W)...")});
}

// The Help popup that closes all four menu bars: the main frame's and the three document menus.
M HelpMenu() {
  // A separator keeps the program-information entry apart from About.
  return MenuPopup("帮助(&H)", {MenuCommand(ID_PROGRAM_INFO, "程序信息(&E)"), MenuSeparator(),
                               MenuCommand(ID_APP_ABOUT, "关于 TVLResEditor(&A)...")});
}

// The File menu of a document template; `middle` are the document's own entries.
M DocFileMenu(std::vector<M> middle, const char* compareText) {
  // Every document File menu opens with these five commands and a separator. Their Ctrl+N, Ctrl+O
  // and Ctrl+S texts match entries of MainAccelerators.
  std::vector<M> items = {MenuCommand(ID_FILE_NEW, "新建(&N)\tCtrl+N"),
                          MenuCommand(ID_FILE_OPEN, "打开(&O)...\tCtrl+O"),
                          MenuCommand(ID_FILE_CLOSE, "关闭(&C)"),
                          MenuCommand(ID_FILE_SAVE, "保存(&S)\tCtrl+S"),
                          MenuCommand(ID_FILE_SAVE_AS, "另存为(&A)..."),
                          MenuSeparator()};
  // Only a non-empty `middle` gets its own block and closing separator, so two separators never
  // follow each other. The string-table menu passes import and export text, giving: the head, a
  // separator, those two entries, a separator, then Open BIG. The text and INI menus pass {} and
  // go from the head's separator straight to Open BIG.
  if (!middle.empty()) {
    items.insert(items.end(), middle.begin(), middle.end());
    items.push_back(MenuSeparator());
  }
  // From here the tail matches the main frame's File menu after its Open entry: Open BIG, Compare,
  // separator, recent files, separator, Exit.
  items.push_back(OpenBig());
  // Only the label of the compare entry differs between templates; the command is always
  // ID_COMPARE.
  items.push_back(MenuCommand(ID_COMPARE, compareText));
  items.push_back(MenuSeparator());
  items.push_back(Recent());
  items.push_back(MenuSeparator());
  // Exit is always the last entry.
  items.push_back(Exit());
  return MenuPopup("文件(&F)", std::move(items));
}

// Builds nine menus. The first four are menu bars whose entries are popups: the main frame's
// (IDR_MAINFRAME) and one per document template (IDR_CSF_TYPE, IDR_TEXT_TYPE, IDR_INI_TYPE), the
// same ids the document icons in images.cpp use. The last five hold commands directly, with no
// popup level.
std::vector<MenuResource> BuildMenus() {
  std::vector<MenuResource> menus;

  // 128: the main frame's own menu, while no document is active.
  menus.push_back({IDR_MAINFRAME,
                   {MenuPopup("文件(&F)", {MenuCommand(ID_FILE_OPEN, "打开(&O)...\tCtrl+O"),
                                           MenuSeparator(), OpenBig(),
                                           MenuCommand(ID_COMPARE, "比较 CSF 文件(&M)"),
                                           MenuSeparator(), Recent(), MenuSeparator(), Exit()}),
                    MenuPopup("查看(&V)",
                              {MenuPopup("工具栏(&T)", {MenuCommand(ID_VIEW_TOOLBARS, "工具栏")}),
                               MenuCommand(ID_VIEW_STATUS_BAR, "状态栏(&S)")}),
                    HelpMenu()}});

  // 129: string tables.
  menus.push_back(
      {IDR_CSF_TYPE,
       {DocFileMenu({MenuCommand(ID_IMPORT_TEXT, "导入文本(&I)"),
                     MenuCommand(ID_EXPORT_TEXT, "导出文本(&T)")},
                    "比较文件(&M)"),
        MenuPopup("编辑(&E)",
                  {MenuCommand(ID_EDIT_UNDO, "撤消(&U)\tCtrl+Z"),
                   MenuCommand(ID_EDIT_REDO, "重做(&R)\tCtrl+Y"), MenuSeparator(),
                   MenuCommand(ID_EDIT_CUT, "剪切(&T)\tCtrl+X"),
                   MenuCommand(ID_EDIT_COPY, "复制(&C)\tCtrl+C"),
                   MenuCommand(ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"),
                   MenuCommand(ID_PASTE_CONTENT, "粘贴内容(&E)"), MenuSeparator(),
                   MenuCommand(ID_ITEM_NEW, "新建项目(&N)"),
                   MenuCommand(ID_ITEM_MODIFY, "修改字串(&M)"),
                   MenuCommand(ID_ITEM_DELETE, "删除项目(&D)"),
                   MenuCommand(ID_TYPE_NEW, "新建类型(&I)"), MenuSeparator(),
                   MenuCommand(ID_EDIT_FIND, "查找(&F)\tCtrl+F"),
                   MenuCommand(ID_FIND_NEXT, "找下一个(T)"),
                   MenuCommand(ID_FIND_PREV, "找上一个(P)"), MenuSeparator(),
                   MenuCommand(ID_IMPORT_ITEMS, "导入项目(&I)"), MenuSeparator(),
                   MenuCommand(ID_SORT, "数据排序"),
                   MenuCommand(ID_AUTO_TRADITIONAL, "自动繁体(&V)"),
                   MenuCommand(ID_FIND_BY_NAME, "按名称查找(&T)")}),
        ViewMenu({MenuCommand(ID_TYPE_BAR, "类型栏(&B)")}), WindowMenu(), HelpMenu()}});

  // 136: plain text.
  menus.push_back(
      {IDR_TEXT_TYPE,
       {DocFileMenu({}, "比较 CSF 文件(&M)"),
        MenuPopup("编辑(&E)",
                  {MenuCommand(ID_EDIT_UNDO, "撤消(&U)\tCtrl+Z"), MenuSeparator(),
                   MenuCommand(ID_EDIT_CUT, "剪切(&T)\tCtrl+X"),
                   MenuCommand(ID_EDIT_COPY, "复制(&C)\tCtrl+C"),
                   MenuCommand(ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"),
                   MenuCommand(ID_EDIT_SELECT_ALL, "全选(&L)\tCtrl+A"), MenuSeparator(),
                   MenuCommand(ID_EDIT_FIND, "查找(&F)\tCtrl+F"),
                   MenuCommand(ID_FIND_NEXT, "找下一个(&N)"),
                   MenuCommand(ID_FIND_PREV, "找上一个(&V)"),
                   MenuCommand(ID_EDIT_REPLACE, "替换(&E)\tCtrl+H"), MenuSeparator(),
                   MenuCommand(ID_EDIT_CLEAR, "删除(&D)"),
                   MenuCommand(ID_EDIT_CLEAR_ALL, "全部删除(&A)")}),
        ViewMenu({}), WindowMenu(), HelpMenu()}});

  // 163: language INI files.
  menus.push_back(
      {IDR_INI_TYPE,
       {DocFileMenu({}, "比较 CSF 文件(&M)"),
        MenuPopup("编辑(&E)",
                  {MenuCommand(ID_EDIT_UNDO, "撤消(&U)\tCtrl+Z"),
                   MenuCommand(ID_EDIT_REDO, "重做(&R)\tCtrl+Y"), MenuSeparator(),
                   MenuCommand(ID_EDIT_COPY, "复制(&C)\tCtrl+C"),
                   MenuCommand(ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"), MenuSeparator(),
                   MenuCommand(ID_FONT_NAME, "字体(&F)"), MenuCommand(ID_FONT_SIZE, "字号(&P)"),
                   MenuCommand(ID_FONT_BOLD, "加粗(&S)"),
                   MenuCommand(ID_FONT_VALUE, "项目值(&I)")}),
        ViewMenu({}), WindowMenu(), HelpMenu()}});

  // 130: item editing (string-table list).
  menus.push_back({IDR_ITEM_MENU,
                   {MenuCommand(ID_ITEM_MODIFY, "修改字串(&M)"),
                    MenuCommand(ID_ITEM_NEW, "新建项目(&N)"),
                    MenuCommand(ID_ITEM_DELETE, "删除项目(&D)"),
                    MenuCommand(ID_TYPE_NEW, "新建类型(&I)"), MenuSeparator(),
                    MenuCommand(ID_EDIT_CUT, "剪切(&T)\tCtrl+X"),
                    MenuCommand(ID_EDIT_COPY, "复制(&C)\tCtrl+C"),
                    MenuCommand(ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"),
                    MenuCommand(ID_PASTE_CONTENT, "粘贴内容(&E)"), MenuSeparator(),
                    MenuCommand(ID_EDIT_UNDO, "撤消(&U)\tCtrl+Z"),
                    MenuCommand(ID_EDIT_REDO, "重做(&R)\tCtrl+Y"), MenuSeparator(),
                    MenuCommand(ID_FIND_NEXT, "找下一个(&X)"),
                    MenuCommand(ID_FIND_PREV, "找上一个(&V)"),
                    MenuCommand(ID_IMPORT_ITEMS, "导入项目(&I)"), MenuSeparator(),
                    MenuCommand(ID_TYPE_BAR, "类型栏(&B)")}});

  // 134: content copy (output and info panes).
  menus.push_back({IDR_COPY_MENU,
                   {MenuCommand(ID_COPY_SELECTION, "选择复制(&C)"),
                    MenuCommand(ID_COPY_ALL, "全部复制(&A)"), MenuSeparator(),
                    MenuCommand(ID_OUTPUT_BAR, "输出栏(&O)")}});

  // 135: file extraction (file pane).
  menus.push_back({IDR_EXTRACT_MENU,
                   {OpenBig(), MenuSeparator(), MenuCommand(ID_BIG_OPEN_FILE, "打开文件(&O)"),
                    MenuCommand(ID_BIG_EXTRACT, "提取文件(&E)..."),
                    MenuCommand(ID_BIG_EXTRACT_TO_GAME, "提取到游戏(&G)"),
                    MenuCommand(ID_BIG_EXTRACT_ALL, "全部提取(&A)"), MenuSeparator(),
                    MenuCommand(ID_FILE_BAR, "文件栏(&F)")}});

  // 138: font editing (INI view).
  menus.push_back({IDR_FONT_MENU,
                   {MenuCommand(ID_EDIT_UNDO, "撤消(&U)\tCtrl+Z"),
                    MenuCommand(ID_EDIT_REDO, "重做(&R)\tCtrl+Y"), MenuSeparator(),
                    MenuCommand(ID_EDIT_COPY, "复制(&C)\tCtrl+C"),
                    MenuCommand(ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"), MenuSeparator(),
                    MenuCommand(ID_FONT_NAME, "字体(&F)"), MenuCommand(ID_FONT_SIZE, "字号(&P)"),
                    MenuCommand(ID_FONT_BOLD, "加粗(&S)"),
                    MenuCommand(ID_FONT_VALUE, "项目值(&I)"), MenuSeparator(),
                    MenuCommand(ID_FILE_CLOSE, "关闭(&L)"),
                    MenuCommand(ID_FILE_SAVE, "保存(&S)\tCtrl+S")}});

  // 162: text editing (text view).
  menus.push_back({IDR_TEXT_MENU,
                   {MenuCommand(ID_EDIT_UNDO, "撤消(&U)\tCtrl+Z"), MenuSeparator(),
                    MenuCommand(ID_EDIT_CUT, "剪切(&T)\tCtrl+X"),
                    MenuCommand(ID_EDIT_COPY, "复制(&C)\tCtrl+C"),
                    MenuCommand(ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"),
                    MenuCommand(ID_EDIT_SELECT_ALL, "全选(&L)\tCtrl+A"), MenuSeparator(),
                    MenuCommand(ID_EDIT_FIND, "查找(&F)\tCtrl+F"),
                    MenuCommand(ID_FIND_NEXT, "找下一个(&N)"),
                    MenuCommand(ID_FIND_PREV, "找上一个(&V)"),
                    MenuCommand(ID_EDIT_REPLACE, "替换(&E)\tCtrl+H"), MenuSeparator(),
                    MenuCommand(ID_EDIT_CLEAR, "删除(&D)"),
                    MenuCommand(ID_EDIT_CLEAR_ALL, "全部删除(&A)"), MenuSeparator(),
                    MenuCommand(ID_FILE_CLOSE, "关闭(&L)"),
                    MenuCommand(ID_FILE_SAVE, "保存(&S)\tCtrl+S")}});
  // Returned by value into the static of FindMenuResource.
  return menus;
}

}  // namespace

// Returns one of the nine menus by id, or nullptr for any other id.
const MenuResource* FindMenuResource(unsigned id) {
  // Built on the first call only. The vector stays unchanged afterwards, so returned pointers
  // remain valid for the rest of the run.
  static const std::vector<MenuResource> menus = BuildMenus();
  // Returns the first match in build order.
  const auto it = std::find_if(menus.begin(), menus.end(),
                               [id](const MenuResource& m) { return m.id == id; });
  return it == menus.end() ? nullptr : &*it;
}

// Every key that a menu shows beside a command works: Redo (Ctrl+Y), Find (Ctrl+F) and Replace
// (Ctrl+H) join the table. Select All (Ctrl+A) stays with the widgets themselves: the text view's
// edit selects its text, and the string table's list keeps selecting all its rows.
const AcceleratorTable& MainAccelerators() {
  // Built once and tied to IDR_MAINFRAME. Several keys can lead to one command: undo has Ctrl+Z
  // and Alt+Backspace, cut has Ctrl+X and Shift+Del, copy has Ctrl+C and Ctrl+Ins, and paste has
  // Ctrl+V and Shift+Ins. F6 and Shift+F6 reach ID_NEXT_PANE and ID_PREV_PANE, which no menu here
  // lists.
  static const AcceleratorTable table = {IDR_MAINFRAME,
                                         {{"Ctrl+N", ID_FILE_NEW},
                                          {"Ctrl+O", ID_FILE_OPEN},
                                          {"Ctrl+S", ID_FILE_SAVE},
                                          {"Ctrl+Z", ID_EDIT_UNDO},
                                          {"Alt+Backspace", ID_EDIT_UNDO},
                                          {"Ctrl+Y", ID_EDIT_REDO},
                                          {"Ctrl+X", ID_EDIT_CUT},
                                          {"Shift+Del", ID_EDIT_CUT},
                                          {"Ctrl+C", ID_EDIT_COPY},
                                          {"Ctrl+Ins", ID_EDIT_COPY},
                                          {"Ctrl+V", ID_EDIT_PASTE},
                                          {"Shift+Ins", ID_EDIT_PASTE},
                                          {"Ctrl+F", ID_EDIT_FIND},
                                          {"Ctrl+H", ID_EDIT_REPLACE},
                                          {"F6", ID_NEXT_PANE},
                                          {"Shift+F6", ID_PREV_PANE}}};
  // A reference to the function-local static, valid for the whole run.
  return table;
}

// Looks up one of four toolbars by id and returns nullptr otherwise. Each toolbar lists its
// commands in button order, with 0 entries between groups. Every nonzero command has a drawing in
// kImages of images.cpp.
const ToolbarResource* FindToolbarResource(unsigned id) {
  // A function-local static like the menus, so pointers into it stay valid until the program ends.
  // ID_FILE_NEW has an image but no button here: the main toolbar starts with ID_FILE_OPEN.
  static const std::vector<ToolbarResource> bars = {
      {IDR_MAINFRAME, 17, 16,
       {ID_FILE_OPEN, ID_FILE_SAVE, ID_SAVE_ALL, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0,
        ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_OUTPUT_BAR, 0, ID_WINDOW_NEW, ID_WINDOW_TILE_HORZ,
        ID_WINDOW_TILE_VERT, ID_WINDOW_LIST, 0, ID_APP_ABOUT}},
      {IDR_EDIT_TOOLBAR, 17, 16,
       {ID_ITEM_NEW, ID_ITEM_MODIFY, ID_ITEM_DELETE, 0, ID_AUTO_TRADITIONAL, ID_FIND_BY_NAME}},
      {IDR_FIND_TOOLBAR, 17, 16, {ID_EDIT_FIND, ID_FIND_NEXT, ID_FIND_PREV}},
      {IDR_FONT_TOOLBAR, 17, 16, {ID_FONT_NAME, ID_FONT_SIZE, ID_FONT_BOLD, ID_FONT_VALUE}},
  };
  // Returns the first toolbar in list order whose id matches.
  const auto it = std::find_if(bars.begin(), bars.end(),
                               [id](const ToolbarResource& b) { return b.id == id; });
  return it == bars.end() ? nullptr : &*it;
}

}  // namespace tvl
