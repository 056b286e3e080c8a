// The display-free half of the user-interface layer: command routing and update rules, prompts,
// document strings, file filters, document paths, edit-control text, the file-dialog seam and the
// status-bar progress, the arrangement of document windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/command.h"
#include "platform/doc_strings.h"
#include "platform/edit_text.h"
#include "platform/file_dialogs.h"
#include "platform/mdi_arrange.h"
#include "platform/resource_types.h"
#include "platform/status_progress.h"
#include "res/command_ids.h"
#include "tests/common/temp_dir.h"

using namespace tvl;

namespace {

// A target that records what reached it.
struct Recorder : CommandMap {
  std::vector<unsigned> ran;
  void Handle(unsigned id) {
    On(id, [this, id] { ran.push_back(id); });
  }
};

}  // namespace

TEST(CommandRouting, FirstTargetWithAHandlerRunsIt) {
  Recorder view, frame, app;
  view.Handle(ID_EDIT_COPY);
  frame.Handle(ID_EDIT_COPY);
  frame.Handle(ID_OUTPUT_BAR);
  app.Handle(ID_APP_ABOUT);
  const CommandChain chain{&view, nullptr, &frame, &app};

  EXPECT_TRUE(RouteCommand(chain, ID_EDIT_COPY));
  EXPECT_TRUE(RouteCommand(chain, ID_OUTPUT_BAR));
  EXPECT_TRUE(RouteCommand(chain, ID_APP_ABOUT));
  EXPECT_FALSE(RouteCommand(chain, ID_SAVE_ALL));
  EXPECT_EQ(view.ran, std::vector<unsigned>{ID_EDIT_COPY});
  EXPECT_EQ(frame.ran, std::vector<unsigned>{ID_OUTPUT_BAR});
  EXPECT_EQ(app.ran, std::vector<unsigned>{ID_APP_ABOUT});
}

TEST(CommandRouting, TargetListedTwiceIsAskedOnce) {
  int runs = 0;
  CommandMap owner;
  owner.On(ID_COPY_ALL, [&runs] { ++runs; });
  EXPECT_TRUE(RouteCommand({&owner, &owner}, ID_COPY_ALL));
  EXPECT_EQ(runs, 1);
}

TEST(CommandRouting, NotificationCodesAreSeparateHandlers) {
  std::vector<int> seen;
  CommandMap view;
  view.OnNotify(IDC_FONT_NAME_BOX, kCodeSelEndOk, [&] { seen.push_back(kCodeSelEndOk); });
  EXPECT_FALSE(RouteCommand({&view}, IDC_FONT_NAME_BOX));  // no plain command handler
  EXPECT_TRUE(RouteCommand({&view}, IDC_FONT_NAME_BOX, kCodeSelEndOk));
  EXPECT_EQ(seen, std::vector<int>{kCodeSelEndOk});
}

TEST(CommandUpdate, RulesAndDefaults) {
  CommandMap view, frame;
  bool selection = false;
  view.On(ID_EDIT_COPY, [] {}, [&](CommandUi& ui) { ui.enabled = selection; });
  frame.On(ID_FIND_BY_NAME, [] {}, [](CommandUi& ui) { ui.checked = true; });
  frame.On(ID_OUTPUT_BAR, [] {});
  view.OnUpdate(ID_FIND_NEXT, [](CommandUi& ui) { ui.enabled = false; });
  const CommandChain chain{&view, &frame};

  // The first update rule decides.
  EXPECT_FALSE(QueryCommand(chain, ID_EDIT_COPY).enabled);
  selection = true;
  EXPECT_TRUE(QueryCommand(chain, ID_EDIT_COPY).enabled);
  // A rule that only checks leaves the command enabled.
  const CommandUi check = QueryCommand(chain, ID_FIND_BY_NAME);
  EXPECT_TRUE(check.enabled);
  EXPECT_TRUE(check.checked);
  // Handled without a rule: enabled, unchecked.
  EXPECT_TRUE(QueryCommand(chain, ID_OUTPUT_BAR).enabled);
  EXPECT_FALSE(QueryCommand(chain, ID_OUTPUT_BAR).checked);
  // Nobody handles it: disabled (a command whose part is not there yet).
  EXPECT_FALSE(QueryCommand(chain, ID_SAVE_ALL).enabled);
  // A rule without a handler anywhere still decides.
  EXPECT_FALSE(QueryCommand(chain, ID_FIND_NEXT).enabled);
}

TEST(CommandUpdate, RangesServeEveryIdInThem) {
  std::vector<unsigned> opened;
  CommandMap app;
  app.OnRange(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, [&](unsigned id) { opened.push_back(id); },
              [](unsigned id, CommandUi& ui) { ui.enabled = id < ID_FILE_MRU_FIRST + 2; });
  EXPECT_TRUE(RouteCommand({&app}, ID_FILE_MRU_FIRST + 1));
  EXPECT_FALSE(RouteCommand({&app}, ID_FILE_MRU_LAST + 1));
  EXPECT_EQ(opened, std::vector<unsigned>{ID_FILE_MRU_FIRST + 1});
  EXPECT_TRUE(QueryCommand({&app}, ID_FILE_MRU_FIRST + 1).enabled);
  EXPECT_FALSE(QueryCommand({&app}, ID_FILE_MRU_FIRST + 2).enabled);
}

TEST(CommandPrompts, PromptAndTooltipFromTheStringTable) {
  EXPECT_EQ(SplitPrompt("a\nb").prompt, "a");
  EXPECT_EQ(SplitPrompt("a\nb").tooltip, "b");
  EXPECT_EQ(SplitPrompt("only").tooltip, "");
  const CommandPrompt output = LoadCommandPrompt(ID_OUTPUT_BAR);
  EXPECT_EQ(output.prompt, "显示或隐藏输出栏");
  EXPECT_EQ(output.tooltip, "显隐输出栏");
  EXPECT_EQ(LoadCommandPrompt(ID_PROGRAM_INFO).prompt, "有关本程序的简要信息");
  EXPECT_EQ(LoadCommandPrompt(ID_FIND_NEXT).tooltip, "找下一个");
}

TEST(CommandPrompts, PlainMenuText) {
  EXPECT_EQ(PlainMenuText("打开(&O)...\tCtrl+O"), "打开(O)...");
  EXPECT_EQ(PlainMenuText("A && B"), "A & B");
  EXPECT_EQ(PlainMenuText("找下一个(T)"), "找下一个(T)");
}

TEST(DocStrings, SevenFieldsOfATemplate) {
  const DocStrings s =
      ParseDocStrings("\nC&CCSF\nC&CCSF\nC&C 语言文件 (*.CSF)\n.csf\nTVLResCSF.Document\nC&C 语言文件");
  EXPECT_EQ(s.windowTitle, "");
  EXPECT_EQ(s.docName, "C&CCSF");
  EXPECT_EQ(s.fileNewName, "C&CCSF");
  EXPECT_EQ(s.filterName, "C&C 语言文件 (*.CSF)");
  EXPECT_EQ(s.filterExt, ".csf");
  EXPECT_EQ(s.regFileTypeId, "TVLResCSF.Document");
  EXPECT_EQ(s.regFileTypeName, "C&C 语言文件");
  const DocStrings partial = ParseDocStrings("\nDoc");
  EXPECT_EQ(partial.docName, "Doc");
  EXPECT_EQ(partial.filterExt, "");
}

TEST(FileFilters, ParseAndMatchWithoutCase) {
  const auto f = ParseFilterString("资源 BIG 文件 (*.BIG)|*.BIG||");
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].description, "资源 BIG 文件 (*.BIG)");
  EXPECT_EQ(f[0].patterns, std::vector<std::string>{"*.BIG"});
  const auto two = ParseFilterString("A (*.csf)|*.csf|All|*.*;*.x||");
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].patterns, (std::vector<std::string>{"*.*", "*.x"}));

  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"ra2.big", "*.BIG", true},     {"RA2.Big", "*.big", true},   {"ra2.bigx", "*.BIG", false},
      {"noext", "*.*", true},         {"a.csf", "?.csf", true},     {"ab.csf", "?.csf", false},
      {"Language.ini", "lang*.INI", true}, {"x.txt", "*.csf", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesPatternNoCase(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST(DocPaths, FileNameExtensionQuotes) {
  EXPECT_EQ(FileNameOf("/a/b/Language.ini"), "Language.ini");
  EXPECT_EQ(FileNameOf("C:\\lang\\Game.ini"), "Game.ini");
  EXPECT_EQ(FileNameOf("plain"), "plain");
  EXPECT_EQ(ExtensionOf("/a.b/file"), "");
  EXPECT_EQ(ExtensionOf("/a/file.CSF"), ".CSF");
  EXPECT_EQ(StripQuotes("\"/a/b.csf\""), "/a/b.csf");
  EXPECT_EQ(StripQuotes("\"/a/b.csf"), "\"/a/b.csf");
  EXPECT_EQ(StripQuotes("\""), "\"");
}

TEST(DocPaths, CanonicalPathsCompareOneFileAlike) {
  tvltest::TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir.path / "sub");
  tvltest::WriteText(dir.File("sub/Table.csf"), "x");
  fs::create_symlink(dir.path / "sub", dir.path / "link");
  const std::string real = fs::canonical(dir.path / "sub/Table.csf").string();

  EXPECT_EQ(CanonicalDocumentPath(dir.File("sub/../sub/./Table.csf")), real);
  EXPECT_EQ(CanonicalDocumentPath(dir.File("link/Table.csf")), real);
  EXPECT_EQ(CanonicalDocumentPath("\"" + dir.File("sub/Table.csf") + "\""), real);
  // Backslashes are separators when the path names no file as written.
  std::string back = dir.File("sub\\Table.csf");
  EXPECT_EQ(CanonicalDocumentPath(back), real);
  // Letter case counts.
  EXPECT_NE(CanonicalDocumentPath(dir.File("sub/table.csf")), real);
  // A relative path is taken against the current folder.
  const fs::path cwd = fs::current_path();
  fs::current_path(dir.path);
  EXPECT_EQ(CanonicalDocumentPath("sub/Table.csf"), real);
  fs::current_path(cwd);
  EXPECT_EQ(CanonicalDocumentPath(""), "");
}

TEST(DocPaths, AbbreviatedForTheRecentFileList) {
  EXPECT_EQ(AbbreviatePath("/a/b.csf", 30), "/a/b.csf");
  const std::string longPath = "/home/user/games/red alert 2/language/ra2md.csf";
  const std::string shortened = AbbreviatePath(longPath, 30);
  EXPECT_EQ(shortened, "/home/.../ra2md.csf");
  EXPECT_EQ(AbbreviatePath("/目录一/目录二/目录三/目录四/文件.csf", 15), "/目录一/.../文件.csf");
  EXPECT_EQ(AbbreviatePath("/目录一/目录二/目录三/目录四/文件.csf", 12), ".../文件.csf");
}

TEST(EditControlText, CrLfLinesAndLoneBreaks) {
  EXPECT_EQ(ToEditControlText("a\r\nb"), "a\nb");
  EXPECT_EQ(ToEditControlText("a\r\n\nb"), "a\nb");  // a lone LF is no line break
  EXPECT_EQ(ToEditControlText("a\rb"), "ab");
  EXPECT_EQ(ToEditControlText(""), "");
  EXPECT_EQ(ToEditControlText("\r\n\r\n"), "\n\n");
}

TEST(FileDialogSeam, ScriptedAnswersAndRequests) {
  ScriptedFileDialogs dialogs;
  ScopedFileDialogs scope(&dialogs);
  dialogs.answers.push_back("/x/a.big");
  FileDialogRequest req;
  req.title = "打开文件";
  req.filter = "资源 BIG 文件 (*.BIG)|*.BIG||";
  EXPECT_EQ(FileDialogs().Run(req), std::optional<std::string>("/x/a.big"));
  EXPECT_EQ(FileDialogs().Run(req), std::nullopt);  // an empty script cancels
  ASSERT_EQ(dialogs.requests.size(), 2u);
  EXPECT_EQ(dialogs.requests[0], req);
}

TEST(FileDialogSeam, DefaultCancels) {
  EXPECT_EQ(FileDialogs().Run({}), std::nullopt);
}

TEST(StatusProgress, RangeAndClamping) {
  ProgressState p;
  EXPECT_FALSE(p.Set(5));  // no bar: nothing to set
  p.Enable(100);
  EXPECT_TRUE(p.shown);
  EXPECT_EQ(p.pos, 0);
  EXPECT_TRUE(p.Set(40));
  EXPECT_FALSE(p.Set(40));  // unchanged: no redraw
  EXPECT_TRUE(p.Set(250));
  EXPECT_EQ(p.pos, 100);
  EXPECT_TRUE(p.Set(-3));
  EXPECT_EQ(p.pos, 0);
  p.Enable(-1);
  EXPECT_FALSE(p.shown);
  p.Enable(0);
  EXPECT_FALSE(p.shown);
}

TEST(DialogUnits, QuartersAndEighthsOfTheFont) {
  const DialogBaseUnits u{6, 12};
  EXPECT_EQ(u.X(4), 6);
  EXPECT_EQ(u.Y(8), 12);
  EXPECT_EQ(u.X(223), 335);  // 223 * 6 / 4 = 334.5, rounded
  EXPECT_EQ(u.Y(203), 305);  // 203 * 12 / 8 = 304.5, rounded
  EXPECT_EQ(u.X(0), 0);
}

TEST(ArrangeWindows, CascadeStepsLargeWindowsAndStartsAgainWhenTheStepsRunOut) {
  const ArrangeSize area{1600, 766};
  // Three windows: the area less the others' steps, one step apart.
  EXPECT_EQ(CascadeRects(area, std::vector<ArrangeSize>(3, ArrangeSize{200, 150}), 28),
            (std::vector<ArrangeRect>{{0, 0, 1544, 710}, {28, 28, 1544, 710}, {56, 56, 1544, 710}}));
  // Twenty windows: the width less nineteen steps, two thirds of the height; ten steps fit down
  // the area, the eleventh window starts again at the top.
  const auto many = CascadeRects(area, std::vector<ArrangeSize>(20, ArrangeSize{200, 150}), 28);
  ASSERT_EQ(many.size(), 20u);
  for (const ArrangeRect& r : many) {
    EXPECT_EQ(r.width, 1068);
    EXPECT_EQ(r.height, 510);
    EXPECT_LE(r.y + r.height, area.height);
  }
  EXPECT_EQ(many[9].y, 9 * 28);
  EXPECT_EQ(many[10].y, 0);
  // A window whose minimum is larger keeps it, moved back inside the area.
  const auto big = CascadeRects(area, {{200, 150}, {200, 150}, {1580, 760}}, 28);
  EXPECT_EQ(big[2], (ArrangeRect{20, 6, 1580, 760}));
  // A minimum beyond the area: at the top left, as large as it needs.
  EXPECT_EQ(CascadeRects({300, 200}, {{400, 300}}, 28)[0], (ArrangeRect{0, 0, 400, 300}));
  EXPECT_TRUE(CascadeRects(area, {}, 28).empty());
}

TEST(ArrangeWindows, TilesShareTheAreaAndTakeMoreLinesForTheirMinimums) {
  const ArrangeSize area{1600, 766};
  const ArrangeSize small{200, 150};
  struct Case {
    const char* what;
    std::vector<ArrangeSize> minimums;
    bool horizontal;
    std::vector<ArrangeRect> expected;
  };
  const Case cases[] = {
      {"one above another", {small, small, small}, true,
       {{0, 0, 1600, 256}, {0, 256, 1600, 255}, {0, 511, 1600, 255}}},
      {"side by side", {small, small, small}, false,
       {{0, 0, 534, 766}, {534, 0, 533, 766}, {1067, 0, 533, 766}}},
      // 228 pixels high at least: four in a column would get 191, so two columns of two.
      {"two columns", {small, {234, 228}, small, small}, true,
       {{0, 0, 800, 383}, {0, 383, 800, 383}, {800, 0, 800, 383}, {800, 383, 800, 383}}},
      // Five in three columns of two: the last column's one window takes its whole height.
      {"last column", std::vector<ArrangeSize>(5, ArrangeSize{200, 300}), true,
       {{0, 0, 534, 383}, {0, 383, 534, 383}, {534, 0, 533, 383}, {534, 383, 533, 383},
        {1067, 0, 533, 766}}},
      // 600 pixels wide at least: two rows of two side by side.
      {"two rows", std::vector<ArrangeSize>(4, ArrangeSize{600, 150}), false,
       {{0, 0, 800, 383}, {800, 0, 800, 383}, {0, 383, 800, 383}, {800, 383, 800, 383}}},
      {"one", {small}, true, {{0, 0, 1600, 766}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TileRects(area, c.minimums, c.horizontal, 28), c.expected) << c.what;

  // Windows larger than the area each way: at its top left, as large as they need.
  const auto crowded =
      TileRects({300, 200}, std::vector<ArrangeSize>(2, ArrangeSize{250, 250}), true, 28);
  EXPECT_EQ(crowded, (std::vector<ArrangeRect>{{0, 0, 300, 250}, {0, 0, 300, 250}}));
  EXPECT_TRUE(TileRects(area, {}, true, 28).empty());
}

// The first-run window's document area holds a grid of two by two such windows, but cells one
// step larger than a window only as two columns: each column stacks four, cascading inside it,
// the later in front one step lower and to the right, every one the column less three steps.
TEST(ArrangeWindows, WindowsBeyondTheGridCascadeInsideTheirCells) {
  const auto rects = TileRects({1095, 430}, std::vector<ArrangeSize>(8, ArrangeSize{400, 200}),
                               true, 28);
  EXPECT_EQ(rects, (std::vector<ArrangeRect>{{0, 0, 464, 346},
                                             {548, 0, 463, 346},
                                             {28, 28, 464, 346},
                                             {576, 28, 463, 346},
                                             {56, 56, 464, 346},
                                             {604, 56, 463, 346},
                                             {84, 84, 464, 346},
                                             {632, 84, 463, 346}}));
}

// Whatever the count and the area, every window whose minimum the area holds lies inside the
// area at its minimum size or more; where the area holds a cascade of them all, no window covers
// the title bar of one behind it (raised in the order given) and no two start at one spot.
TEST(ArrangeWindows, TilesNeverLeaveTheAreaAndShowEveryTitleBar) {
  const int step = 28;
  const ArrangeSize areas[] = {{1095, 430}, {640, 300}, {300, 700}, {200, 120}, {1600, 766},
                               {868, 468}, {1118, 468}};
  const ArrangeSize minimums[] = {{100, 60}, {224, 152}, {420, 180}, {190, 110}, {450, 170}};
  for (const ArrangeSize area : areas)
    for (const ArrangeSize minimum : minimums) {
      if (minimum.width > area.width || minimum.height > area.height) continue;
      for (int n = 1; n <= 8; ++n)
        for (const bool horizontal : {true, false}) {
          SCOPED_TRACE(testing::Message() << area.width << "x" << area.height << " min "
                                          << minimum.width << "x" << minimum.height << " n " << n
                                          << (horizontal ? " horizontal" : " vertical"));
          const auto rects =
              TileRects(area, std::vector<ArrangeSize>(n, minimum), horizontal, step);
          ASSERT_EQ(rects.size(), static_cast<std::size_t>(n));
          const bool cascadeFits = minimum.width + (n - 1) * step <= area.width &&
                                   minimum.height + (n - 1) * step <= area.height;
          // Windows that fit side by side at their minimum do not overlap.
          const bool sideBySide =
              n <= (area.width / minimum.width) * (area.height / minimum.height);
          for (std::size_t i = 0; i < rects.size(); ++i) {
            const ArrangeRect& r = rects[i];
            EXPECT_GE(r.width, minimum.width);
            EXPECT_GE(r.height, minimum.height);
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, area.width) << i;
            EXPECT_LE(r.y + r.height, area.height) << i;
            for (std::size_t j = 0; j < i && sideBySide; ++j) {
              const ArrangeRect& o = rects[j];
              const bool apart = r.x >= o.x + o.width || o.x >= r.x + r.width ||
                                 r.y >= o.y + o.height || o.y >= r.y + r.height;
              EXPECT_TRUE(apart) << i << " overlaps " << j;
            }
            if (!cascadeFits) continue;
            for (std::size_t j = 0; j < rects.size(); ++j) {
              const ArrangeRect& o = rects[j];
              if (j != i) {
                EXPECT_FALSE(o.x == r.x && o.y == r.y) << i << " on the spot of " << j;
              }
              if (j <= i) continue;
              // The title bar of window i, and window j in front of it.
              const bool clear = r.x >= o.x + o.width || o.x >= r.x + r.width ||
                                 r.y >= o.y + o.height || o.y >= r.y + step;
              EXPECT_TRUE(clear) << j << " covers the title bar of " << i;
            }
          }
        }
    }
}
