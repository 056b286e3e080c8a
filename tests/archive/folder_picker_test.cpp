/*
 * Tests CFolderDialog's path shortening, the browse info its constructor fills, and its DoModal
 * run against a ScriptedFolderBrowser installed by ScopedFolderBrowser for the test's scope. Each
 * script entry lists the selections the browser reports and whether it then confirms. The browser
 * records every run: its title, initial folder, the selections the picker sets and the status
 * texts it shows. With no browser installed, DoModal cancels.
 */
#include "archive/folder_picker.h"

#include <gtest/gtest.h>

using tvl::CFolderDialog;
using tvl::ScriptedFolderBrowser;

namespace {

// Paths are measured in display columns, CJK characters being two wide. For "/x/" plus cjk17 plus
// "/y" (3 + 34 + 2 = 39 columns), keeping 35 would split a character, so one more is dropped: 16
// characters (32 columns) plus "/y" make 34. Hence substr(3), three bytes being one character.
TEST(FolderPickerShortenPath, ShowsTheLast35ColumnsCutBetweenCharacters) {
  const std::string a35(35, 'a');
  const std::string cjk17 = [] {
    std::string s;
    for (int i = 0; i < 17; ++i) s += "目";
    return s;
  }();
  const struct {
    std::string path;
    std::string shown;
  } cases[] = {
      {"", ""},
      {"/home/user", "/home/user"},
      {a35, a35},
      {"b" + a35, "..." + a35},
      {"/home/somebody/games" + a35, "..." + a35},
      {"a" + cjk17, "a" + cjk17},        // 1 + 34 columns: whole
      {"录" + cjk17, "..." + cjk17},     // 36 columns: the first character goes whole
      {"录" + cjk17 + "a", "..." + cjk17 + "a"},
      {"/x/" + cjk17 + "/y", "..." + cjk17.substr(3) + "/y"},
      // Names that are not UTF-8 show decoded, as everywhere: GBK "中文", and a byte that no
      // decode takes as one mark (U+DCFF, two columns).
      {"/\xD6\xD0\xCE\xC4/x\xFF", "/中文/x\xED\xB3\xBF"},
      {"/home/user/" + a35 + "/\xD6\xD0\xCE\xC4", "..." + a35.substr(5) + "/中文"},
  };
  for (const auto& c : cases) EXPECT_EQ(CFolderDialog::ShortenPath(c.path), c.shown) << c.path;
}

TEST(FolderPicker, ConstructorFillsTheBrowseInfo) {
  CFolderDialog plain("/start", 0);
  // A default title is filled in even when none is given.
  EXPECT_EQ(plain.m_bi.title, "Current Selection");
  EXPECT_EQ(plain.m_bi.flags, CFolderDialog::BIF_STATUSTEXT);
  EXPECT_EQ(plain.GetInitialFolder(), "/start");
  // Flags passed in are kept, and BIF_STATUSTEXT is added to them.
  CFolderDialog more("", 0x40);
  EXPECT_EQ(more.m_bi.flags, 0x40u | CFolderDialog::BIF_STATUSTEXT);
}

TEST(FolderPicker, OpensOnTheInitialFolderAndFollowsTheSelection) {
  ScriptedFolderBrowser browser;
  tvl::ScopedFolderBrowser scoped(&browser);
  const std::string longPath = "/media/games/Command and Conquer Generals/Data/English";
  // The browser reports "/tmp" and then longPath before confirming.
  browser.script.push_back({{"/tmp", longPath}, true});

  CFolderDialog dlg("/srv/program", CFolderDialog::BIF_STATUSTEXT);
  dlg.m_bi.title = "选择文件存放目录";
  EXPECT_EQ(dlg.DoModal(), CFolderDialog::IDOK);
  EXPECT_EQ(dlg.GetFolderPath(), longPath);

  ASSERT_EQ(browser.runs.size(), 1u);
  const auto& run = browser.runs[0];
  EXPECT_EQ(run.title, "选择文件存放目录");
  EXPECT_EQ(run.initialFolder, "/srv/program");
  // The only selection the picker sets itself is the initial folder, when the browser starts.
  EXPECT_EQ(run.selections, std::vector<std::string>{"/srv/program"});
  // The initial folder shows first, then each reported selection; longPath, being over 35 columns,
  // keeps only its last 35 bytes after "...".
  EXPECT_EQ(run.statusTexts,
            (std::vector<std::string>{"/srv/program", "/tmp", "..." + longPath.substr(longPath.size() - 35)}));
}

TEST(FolderPicker, ConfirmingTheInitialSelectionGivesTheInitialFolder) {
  ScriptedFolderBrowser browser;
  tvl::ScopedFolderBrowser scoped(&browser);
  // No selections are reported, so the confirmed folder is the initial one.
  browser.script.push_back({{}, true});
  CFolderDialog dlg("/srv/program", 0);
  EXPECT_EQ(dlg.DoModal(), CFolderDialog::IDOK);
  EXPECT_EQ(dlg.GetFolderPath(), "/srv/program");
}

TEST(FolderPicker, CancelOrNoFolderGivesCancel) {
  ScriptedFolderBrowser browser;
  tvl::ScopedFolderBrowser scoped(&browser);
  browser.Cancel();
  browser.script.push_back({{"/a", "/b"}, false});
  // Confirming an empty path still counts as a cancel.
  browser.script.push_back({{""}, true});  // confirms an item that is no folder
  for (int i = 0; i < 3; ++i) {
    CFolderDialog dlg("/start", 0);
    EXPECT_EQ(dlg.DoModal(), CFolderDialog::IDCANCEL) << i;
  }
  // An empty script cancels too.
  CFolderDialog dlg("/start", 0);
  EXPECT_EQ(dlg.DoModal(), CFolderDialog::IDCANCEL);
  // A run is recorded even when the script is empty.
  EXPECT_EQ(browser.runs.size(), 4u);
}

TEST(FolderPicker, WithoutAnInstalledBrowserEveryRunIsCancelled) {
  CFolderDialog dlg("/start", 0);
  EXPECT_EQ(dlg.DoModal(), CFolderDialog::IDCANCEL);
  // Messages to a browser that is not shown go nowhere.
  dlg.SetSelection("/x");
  dlg.SetStatusText("x");
}

// A picker whose notifications are overridden still gets them in order.
TEST(FolderPicker, NotificationsReachTheVirtualHandlers) {
  // Each override calls the base handler, so the picker's own handling still runs.
  struct Tracing : CFolderDialog {
    using CFolderDialog::CFolderDialog;
    void OnInitialized() override {
      trace.push_back("init");
      CFolderDialog::OnInitialized();
    }
    void OnSelChanged(const std::string& path) override {
      trace.push_back("sel " + path);
      CFolderDialog::OnSelChanged(path);
    }
    std::vector<std::string> trace;
  };
  ScriptedFolderBrowser browser;
  tvl::ScopedFolderBrowser scoped(&browser);
  browser.script.push_back({{"/a", "/b"}, true});
  Tracing dlg("/start", 0);
  EXPECT_EQ(dlg.DoModal(), CFolderDialog::IDOK);
  EXPECT_EQ(dlg.trace, (std::vector<std::string>{"init", "sel /a", "sel /b"}));
  // Other notifications are ignored.
  dlg.OnBrowseCallback(nullptr, 3, "/c");
  EXPECT_EQ(dlg.trace.size(), 3u);
}

}  // namespace
