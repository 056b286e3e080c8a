// The resources as data: every command that a menu or toolbar offers has its prompt, every toolbar
// button its image, the accelerator table is the program's, the dialog templates are whole.
#include <gtest/gtest.h>

#include <set>

#include "platform/command.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "res/resource_data.h"

using namespace tvl;

namespace {

// Gathers the ids of Command items from a menu tree into a set, recursing into popups; separators
// add nothing, and an id offered in several places is kept once.
void Collect(const std::vector<MenuItem>& items, std::set<unsigned>& ids) {
  for (const MenuItem& i : items) {
    if (i.kind == MenuItem::Kind::Command) ids.insert(i.id);
    if (i.kind == MenuItem::Kind::Popup) Collect(i.items, ids);
  }
}

// Returns the captions of one menu level only, with "-" for each separator, so a whole level
// compares as one vector; a popup contributes its own caption, not its children's.
std::vector<std::string> Texts(const std::vector<MenuItem>& items) {
  std::vector<std::string> out;
  for (const MenuItem& i : items)
    out.push_back(i.kind == MenuItem::Kind::Separator ? "-" : i.text);
  return out;
}

}  // namespace

TEST(MenuResources, EveryMenuExists) {
  // The nine menu ids the program uses; 131 lies among them and must have no resource, so a lookup
  // of an unknown id yields nullptr.
  for (unsigned id : {128u, 129u, 130u, 134u, 135u, 136u, 138u, 162u, 163u})
    EXPECT_NE(FindMenuResource(id), nullptr) << id;
  EXPECT_EQ(FindMenuResource(131), nullptr);
}

TEST(MenuResources, MainMenu128) {
  const MenuResource& m = *FindMenuResource(IDR_MAINFRAME);
  // ASSERT rather than EXPECT because the checks below index items[0], items[1] and items[2]
  // directly.
  ASSERT_EQ(Texts(m.items), (std::vector<std::string>{"文件(&F)", "查看(&V)", "帮助(&H)"}));
  EXPECT_EQ(Texts(m.items[0].items),
            (std::vector<std::string>{"打开(&O)...\tCtrl+O", "-", "打开 BIG 文件(&B)",
                                      "比较 CSF 文件(&M)", "-", "最近的文件", "-", "退出(&X)"}));
  // Indexes count separators too: in the File popup they sit at 1, 4 and 6, so the commands are at
  // 0, 2, 3, 5 and 7.
  EXPECT_EQ(m.items[0].items[0].id, ID_FILE_OPEN);
  EXPECT_EQ(m.items[0].items[2].id, ID_OPEN_BIG);
  EXPECT_EQ(m.items[0].items[3].id, ID_COMPARE);
  EXPECT_EQ(m.items[0].items[5].id, ID_FILE_MRU_FIRST);
  EXPECT_EQ(m.items[0].items[7].id, ID_APP_EXIT);
  const auto& view = m.items[1].items;
  ASSERT_EQ(view.size(), 2u);
  EXPECT_EQ(view[0].text, "工具栏(&T)");
  ASSERT_EQ(view[0].items.size(), 1u);
  EXPECT_EQ(view[0].items[0].id, ID_VIEW_TOOLBARS);
  EXPECT_EQ(view[1].id, ID_VIEW_STATUS_BAR);
  EXPECT_EQ(view[1].text, "状态栏(&S)");
  EXPECT_EQ(Texts(m.items[2].items),
            (std::vector<std::string>{"程序信息(&E)", "-", "关于 TVLResEditor(&A)..."}));
}

TEST(MenuResources, ContextMenusAsGiven) {
  EXPECT_EQ(Texts(FindMenuResource(IDR_COPY_MENU)->items),
            (std::vector<std::string>{"选择复制(&C)", "全部复制(&A)", "-", "输出栏(&O)"}));
  std::set<unsigned> ids;
  Collect(FindMenuResource(IDR_EXTRACT_MENU)->items, ids);
  EXPECT_EQ(ids, (std::set<unsigned>{ID_OPEN_BIG, ID_BIG_OPEN_FILE, ID_BIG_EXTRACT,
                                     ID_BIG_EXTRACT_TO_GAME, ID_BIG_EXTRACT_ALL, ID_FILE_BAR}));
  EXPECT_EQ(Texts(FindMenuResource(IDR_FONT_MENU)->items),
            (std::vector<std::string>{"撤消(&U)\tCtrl+Z", "重做(&R)\tCtrl+Y", "-",
                                      "复制(&C)\tCtrl+C", "粘贴(&P)\tCtrl+V", "-", "字体(&F)",
                                      "字号(&P)", "加粗(&S)", "项目值(&I)", "-", "关闭(&L)",
                                      "保存(&S)\tCtrl+S"}));
  // Only the count is fixed for this menu, separators included, not its texts.
  EXPECT_EQ(Texts(FindMenuResource(IDR_TEXT_MENU)->items).size(), 17u);
}

// Ids from every menu and toolbar are merged into one set first, so a command offered in several
// places is checked once.
TEST(MenuResources, EveryOfferedCommandHasAPrompt) {
  std::set<unsigned> ids;
  for (unsigned id : {128u, 129u, 130u, 134u, 135u, 136u, 138u, 162u, 163u})
    Collect(FindMenuResource(id)->items, ids);
  for (unsigned id : {128u, 165u, 167u, 169u})
    for (unsigned b : FindToolbarResource(id)->buttons)
      if (b) ids.insert(b);
  for (unsigned id : ids) EXPECT_FALSE(LoadResString(id).empty()) << "no prompt for " << id;
}

TEST(ToolbarResources, ButtonsInOrder) {
  // Each 0 is a separator; the list fixes both which buttons exist and their left-to-right order.
  EXPECT_EQ(FindToolbarResource(IDR_MAINFRAME)->buttons,
            (std::vector<unsigned>{57601, 57603, 32860, 0, 57635, 57634, 57637, 0, 57643, 57644,
                                   0, 32804, 0, 57648, 57651, 57652, 32823, 0, 57664}));
  EXPECT_EQ(FindToolbarResource(IDR_EDIT_TOOLBAR)->buttons,
            (std::vector<unsigned>{32776, 32775, 32777, 0, 32800, 32801}));
  EXPECT_EQ(FindToolbarResource(IDR_FIND_TOOLBAR)->buttons,
            (std::vector<unsigned>{57636, 32803, 32802}));
  EXPECT_EQ(FindToolbarResource(IDR_FONT_TOOLBAR)->buttons,
            (std::vector<unsigned>{32861, 32862, 32863, 32864}));
  for (unsigned id : {128u, 165u, 167u, 169u}) {
    // All four toolbars share one button size, 17 wide and 16 high.
    EXPECT_EQ(FindToolbarResource(id)->buttonWidth, 17);
    EXPECT_EQ(FindToolbarResource(id)->buttonHeight, 16);
    for (unsigned b : FindToolbarResource(id)->buttons) {
      if (b == 0) continue;
      EXPECT_NE(FindImageResource(b), nullptr) << "no image for " << b;
    }
  }
}

TEST(AcceleratorResources, Table128Only) {
  const AcceleratorTable& t = MainAccelerators();
  EXPECT_EQ(t.id, 128u);
  std::vector<std::pair<std::string, unsigned>> got;
  // The pairs keep table order, so the comparison fixes order as well as content; one command may
  // have two keys, as 57643 has Ctrl+Z and Alt+Backspace.
  for (const auto& a : t.entries) got.emplace_back(a.keys, a.command);
  const std::vector<std::pair<std::string, unsigned>> expected = {
      {"Ctrl+N", 57600},    {"Ctrl+O", 57601},    {"Ctrl+S", 57603},       {"Ctrl+Z", 57643},
      {"Alt+Backspace", 57643}, {"Ctrl+Y", 57644}, {"Ctrl+X", 57635},    {"Shift+Del", 57635},
      {"Ctrl+C", 57634},    {"Ctrl+Ins", 57634},  {"Ctrl+V", 57637},       {"Shift+Ins", 57637},
      {"Ctrl+F", 57636},    {"Ctrl+H", 57641},    {"F6", 57680},           {"Shift+F6", 57681}};
  EXPECT_EQ(got, expected);
}

TEST(DialogResources, ProgramInformationTemplate) {
  const DialogTemplate* t = FindDialogTemplate(IDD_PROGRAM_INFO);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->caption, "程序信息");
  EXPECT_EQ(t->cx, 223);
  EXPECT_EQ(t->cy, 203);
  // The template must lack the system-menu bit; the widget test checks the matching absence of a
  // close button.
  EXPECT_EQ(t->style & Dlg::SystemMenu, 0u);
  const DialogControl* title = t->Find(IDC_PROGRAM_TITLE);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "Tavrel语言编辑器 For Win9x/Win2000/WinXP");
  EXPECT_EQ(title->x, 5);
  EXPECT_EQ(title->y, 69);
  const DialogControl* text = t->Find(IDC_PROGRAM_TEXT);
  ASSERT_NE(text, nullptr);
  // The long text box is read-only and left out of the tab order.
  EXPECT_TRUE(text->style & Ctl::ReadOnly);
  EXPECT_FALSE(text->style & Ctl::TabStop);
  EXPECT_EQ(t->Find(IDOK)->text, "确定");
  EXPECT_TRUE(t->Find(IDOK)->style & Ctl::Default);
  EXPECT_EQ(t->Find(IDCANCEL)->text, "游戏支持信息");
  EXPECT_EQ(t->Find(IDCANCEL)->x, 101);
  for (unsigned id : {IDD_ABOUTBOX, IDD_NEW_TYPE, IDD_WINDOW_LIST})
    EXPECT_NE(FindDialogTemplate(id), nullptr) << id;
  EXPECT_EQ(FindDialogTemplate(IDD_ABOUTBOX)->caption, "关于 TVLResEditor");
  EXPECT_EQ(FindDialogTemplate(IDD_ABOUTBOX)->Find(IDC_ABOUT_VERSION)->text,
            "TVLResEditor 版本 3.00 Alpha");
}

TEST(StringResources, ShellTexts) {
  // These filter strings separate description and pattern with "|" and end with an extra "|".
  EXPECT_EQ(LoadResString(IDS_FILE_KIND_EXTENSIONS), "*.csf|*.ini|*.txt|*.wnd|");
  EXPECT_EQ(LoadResString(IDS_BIG_FILTER), "资源 BIG 文件 (*.BIG)|*.BIG||");
  EXPECT_EQ(LoadResString(IDS_GAMES_CAPTION), "游戏支持信息");
  EXPECT_EQ(LoadResString(IDS_COUNTS_FORMAT), "      类型数:%d  当前项目数:%d  总计:%d");
  const std::string& games = LoadResString(IDS_SUPPORTED_GAMES);
  // rfind(prefix, 0) == 0 can only match at position 0, so it tests that the text starts with the
  // prefix.
  EXPECT_EQ(games.rfind("目前只支持编辑语言CSF文件的游戏：\r\n    NOX\r\n", 0), 0u);
  // The mixed "\r\n\n" break after this heading must be kept exactly as stored.
  EXPECT_NE(games.find("支持编辑语言CSF文件和主要语言INI文件的游戏：\r\n\n    Command & Conquer : Generals\r\n"),
            std::string::npos);
  // The last 35 bytes are four spaces plus the 31 of "Command & Conquer 3 Kanes Wrath", so the
  // list must end with that line and no trailing break.
  EXPECT_EQ(games.substr(games.size() - 35), "    Command & Conquer 3 Kanes Wrath");
  const std::string& statement = LoadResString(IDS_PROGRAM_STATEMENT);
  EXPECT_EQ(statement.rfind("程序声明：\r\n    一、", 0), 0u);
  EXPECT_NE(statement.find("\r\n    二、"), std::string::npos);
  EXPECT_NE(statement.find("\r\n    三、"), std::string::npos);
  // A blank line followed by a 26-space indent must appear somewhere in the statement.
  EXPECT_NE(statement.find("\r\n\r\n" + std::string(26, ' ')), std::string::npos);
}
