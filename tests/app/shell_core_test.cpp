// The display-free logic of the application shell: file kinds, the find box's recent texts, the
// item clipboard and options, the program-information views, the window placement.
#include <gtest/gtest.h>

#include "app/file_kind.h"
#include "app/main_frame_services.h"
#include "app/program_info.h"
#include "app/window_layout.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "res/resource.h"

using namespace tvl;

TEST(FileKind, ByExtensionAndName) {
  struct Case {
    const char* path;
    int kind;
  } cases[] = {
      {"/games/ra2/ra2md.csf", kFileCsf},
      {"/games/ra2/RA2MD.CSF", kFileCsf},
      {"/g/Language.ini", kFileLanguageIni},
      {"/g/languagechinese.INI", kFileLanguageIni},
      {"/g/HeaderTemplate.ini", kFileLanguageIni},
      {"/g/headertemplate_x.Ini", kFileLanguageIni},
      {"/g/Options.ini", kFileTextIni},
      {"/g/Language/Game.ini", kFileTextIni},  // only the file name counts
      {"C:\\g\\Language\\Game.ini", kFileTextIni},
      {"C:\\g\\Language.ini", kFileLanguageIni},
      {"/g/readme.TXT", kFileTextIni},
      {"/g/menu.Wnd", kFileWnd},
      {"/g/ini.big", kFileOther},
      {"/g/csf", kFileOther},
      {"csf", kFileOther},
      {"", kFileOther},
      {"/g/x.csf.bak", kFileOther},
      {"Language.ini", kFileLanguageIni},  // a bare name
      // One pair of quotes around the path is removed first.
      {"\"/g/table.csf\"", kFileCsf},
      {"\"/g/Language.ini\"", kFileLanguageIni},
      {"\"/g/table.csf", kFileCsf},
      {"/g/Lang.ini", kFileTextIni},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFileKind(c.path), c.kind) << c.path;
}

TEST(FindText, TrimmedOfWhiteSpace) {
  EXPECT_EQ(TrimBlanks("  GUI:OK \t\r\n"), "GUI:OK");
  EXPECT_EQ(TrimBlanks("\v\f"), "");
  EXPECT_EQ(TrimBlanks("a b"), "a b");
}

TEST(FindText, RecentTextsLatestFirst) {
  using L = std::vector<std::string>;
  L list;
  for (const char* t : {"a", "b", "c"}) list = UpdateFindList(list, t);
  EXPECT_EQ(list, (L{"c", "b", "a"}));
  list = UpdateFindList(list, "b");
  EXPECT_EQ(list, (L{"b", "c", "a"}));
  // Entered again in another case, the text replaces the older entry.
  EXPECT_EQ(UpdateFindList(L{"A", "b"}, "a"), (L{"a", "b"}));
  // With one entry nothing is reordered.
  EXPECT_EQ(UpdateFindList(L{"A"}, "a"), (L{"A"}));
  EXPECT_EQ(UpdateFindList(L{}, ""), (L{""}));
  // Eleven different texts: the latest ten stay.
  L many;
  for (int i = 0; i < 11; ++i) many = UpdateFindList(many, std::to_string(i));
  ASSERT_EQ(many.size(), 10u);
  EXPECT_EQ(many.front(), "10");
  EXPECT_EQ(many.back(), "1");
}

TEST(PaneText, BlanksAreNoText) {
  EXPECT_FALSE(HasVisibleText(" \r\n\t "));
  EXPECT_FALSE(HasVisibleText(""));
  EXPECT_TRUE(HasVisibleText("\r\nx"));
}

TEST(FontSizes, FifteenSizes) {
  const std::vector<int> sizes(std::begin(kFontSizes), std::end(kFontSizes));
  EXPECT_EQ(sizes, (std::vector<int>{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48}));
}

TEST(ItemClipboard, HoldsOneItemByValue) {
  MainFrameServices s;
  CResItem out;
  out.m_strName = "unchanged";
  EXPECT_FALSE(s.IsClipFull());
  EXPECT_FALSE(s.GetClipItem(&out));
  EXPECT_EQ(out.m_strName, "unchanged");

  CResItem first;
  first.m_strName = "Foo";
  first.AppendValue("one", "x", 1);
  first.m_nOp = ITEM_COPY;
  first.m_nPos = 4;
  s.SetClipItem(first);
  CResItem second = first;
  second.m_strName = "Bar";
  second.m_nOp = ITEM_DELETE;
  s.SetClipItem(second);
  first.m_strName = "changed later";  // the clipboard holds a copy
  EXPECT_TRUE(s.IsClipFull());
  ASSERT_TRUE(s.GetClipItem(&out));
  EXPECT_EQ(out, second);
  EXPECT_TRUE(s.GetClipItem(&out));  // the item stays
  s.ClearClipItem();
  EXPECT_FALSE(s.IsClipFull());
  EXPECT_FALSE(s.GetClipItem(&out));
}

TEST(ItemClipboard, KeepsWhereItsItemCameFromUntilTheItemGoes) {
  MainFrameServices s;
  const ItemPlace place{7, 3, 2};
  s.SetClipPlace(place);
  EXPECT_EQ(s.GetClipPlace(), std::nullopt) << "no item, no place";
  CResItem item;
  item.m_strName = "GUI:Foo";
  s.SetClipItem(item);
  EXPECT_EQ(s.GetClipPlace(), std::nullopt) << "an item set without a place has none";
  s.SetClipPlace(place);
  EXPECT_EQ(s.GetClipPlace(), place);
  s.SetClipItem(item);
  EXPECT_EQ(s.GetClipPlace(), std::nullopt) << "the next item drops it";
  s.SetClipPlace(place);
  s.ClearClipItem();
  EXPECT_EQ(s.GetClipPlace(), std::nullopt);
}

TEST(Options, OnAtStartAndToggled) {
  MainFrameServices s;
  EXPECT_TRUE(s.IsFindByName());
  EXPECT_TRUE(s.IsAutoTraditional());
  EXPECT_FALSE(s.IsNewTypeEnabled());
  s.ToggleAutoTraditional();
  EXPECT_FALSE(s.IsAutoTraditional());
  EXPECT_TRUE(s.IsFindByName());
  s.ToggleFindByName();
  s.ToggleFindByName();
  EXPECT_TRUE(s.IsFindByName());
}

TEST(ProgramInformation, TwoViews) {
  ProgramInfo info("程序信息");
  info.Toggle();  // as the dialog opens
  EXPECT_TRUE(info.ShowsStatement());
  EXPECT_EQ(info.Caption(), "程序信息");
  EXPECT_EQ(info.ButtonText(), "游戏支持信息");
  EXPECT_EQ(info.Text(), LoadResString(IDS_PROGRAM_STATEMENT));
  info.Toggle();
  EXPECT_EQ(info.Caption(), "游戏支持信息");
  EXPECT_EQ(info.ButtonText(), "程序信息");
  EXPECT_EQ(info.Text(), LoadResString(IDS_SUPPORTED_GAMES));
  info.Toggle();
  EXPECT_EQ(info.Caption(), "程序信息");
}

TEST(WindowPlacement, KeptOnAScreenMovedOtherwise) {
  const ScreenRect primary{0, 0, 1920, 1040};
  const ScreenRect right{1920, 0, 3200, 1024};
  const std::vector<ScreenRect> screens{primary, right};
  const ScreenRect on{100, 100, 900, 700};
  EXPECT_EQ(FitOnScreens(on, screens, primary), on);
  const ScreenRect onSecond{2000, 50, 2800, 650};
  EXPECT_EQ(FitOnScreens(onSecond, screens, primary), onSecond);
  // Off every screen (a monitor that is gone): centred on the primary screen.
  const ScreenRect gone{4000, 100, 4800, 700};
  EXPECT_EQ(FitOnScreens(gone, screens, primary), (ScreenRect{560, 220, 1360, 820}));
  // Only the bottom edge shows: the title bar cannot be reached.
  const ScreenRect above{100, -690, 900, 10};
  EXPECT_EQ(FitOnScreens(above, screens, primary).top, 170);
  // Larger than the primary screen: shrunk to it.
  const ScreenRect huge{-5000, -5000, -1000, -1000};
  const ScreenRect fitted = FitOnScreens(huge, {primary}, primary);
  EXPECT_EQ(fitted, (ScreenRect{0, 0, 1920, 1040}));
}

TEST(WindowPlacement, ClippedToTheScreenItLandsOn) {
  const ScreenRect primary{0, 0, 1920, 1040};
  const ScreenRect right{1920, 0, 3200, 1024};
  const std::vector<ScreenRect> screens{primary, right};
  const struct {
    ScreenRect saved;
    ScreenRect shown;
  } cases[] = {
      // Saved on a 4K monitor: the whole available area of the primary screen.
      {{0, 0, 3840, 2160}, {0, 0, 1920, 1040}},
      // Too wide for the second screen it lands on: its width, kept on it.
      {{2000, 100, 4000, 600}, {1920, 100, 3200, 600}},
      // Its bottom below the screen: moved up, its size kept.
      {{100, 800, 900, 1400}, {100, 440, 900, 1040}},
      // Past the right edge of the second screen: moved back onto it.
      {{3000, 10, 3600, 410}, {2600, 10, 3200, 410}},
      // Inside: unchanged.
      {{100, 100, 900, 700}, {100, 100, 900, 700}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved.left);
    EXPECT_EQ(FitOnScreens(c.saved, screens, primary), c.shown);
    EXPECT_EQ(RestoredRect(c.saved, screens, primary), c.shown);
  }
}

// Once the window manager has framed the window, the frame, title bar included, lies inside the
// available area; the borders keep their widths.
TEST(WindowPlacement, TheFrameIsKeptInsideTheAvailableArea) {
  const ScreenRect screen{0, 0, 1600, 1000};
  const struct {
    const char* what;
    ScreenRect area, client, frame, shown;
  } cases[] = {
      // A stored rectangle as large as the screen: the frame was at (-1,-20), 1602 x 1025.
      {"as large as the screen", screen, {0, 0, 1600, 1000}, {-1, -20, 1601, 1005},
       {1, 20, 1599, 995}},
      // Its title bar above the screen's top: moved down, its size kept.
      {"above the top", screen, {100, 10, 900, 610}, {99, -10, 901, 615}, {100, 20, 900, 620}},
      // Inside already: unchanged.
      {"inside", screen, {100, 100, 900, 700}, {99, 80, 901, 705}, {100, 100, 900, 700}},
      // A panel takes the screen's top 30 pixels: below it.
      {"below a panel", {0, 30, 1600, 1000}, {0, 0, 800, 600}, {-1, -20, 801, 605},
       {1, 50, 801, 650}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenRect fitted = ClientInsideArea(c.client, c.frame, c.area);
    EXPECT_EQ(fitted, c.shown);
    // The frame around the result lies inside the area.
    EXPECT_GE(fitted.left - (c.client.left - c.frame.left), c.area.left);
    EXPECT_GE(fitted.top - (c.client.top - c.frame.top), c.area.top);
    EXPECT_LE(fitted.right + (c.frame.right - c.client.right), c.area.right);
    EXPECT_LE(fitted.bottom + (c.frame.bottom - c.client.bottom), c.area.bottom);
  }
}

TEST(WindowPlacement, DamagedValuesAreNotRestored) {
  const ScreenRect primary{0, 0, 1920, 1040};
  for (const ScreenRect& damaged : {ScreenRect{0, 0, 999999, 500}, ScreenRect{0, 0, 500, 999999},
                                    ScreenRect{-999999, 0, 500, 500}, ScreenRect{500, 0, 100, 500},
                                    ScreenRect{0, 500, 500, 500}}) {
    SCOPED_TRACE(damaged.right);
    EXPECT_EQ(RestoredRect(damaged, {primary}, primary), std::nullopt);
  }
}

TEST(WindowPlacement, FirstRunIsWideEnoughForTheToolbarRow) {
  const struct {
    ScreenRect available;
    int row;
    ScreenRect shown;
  } cases[] = {
      // Two thirds of the screen are too narrow for the row: as wide as the row.
      {{0, 0, 1600, 960}, 1100, {250, 160, 1350, 800}},
      // Two thirds are enough.
      {{0, 0, 1920, 1080}, 1100, {320, 180, 1600, 900}},
      // The screen is narrower than the row: the screen's width.
      {{0, 30, 1024, 768}, 1100, {0, 153, 1024, 645}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.available.Width());
    EXPECT_EQ(DefaultPlacement(c.available, c.row), c.shown);
  }
}

// Device pixels to the window system's logical ones and back, at the screen's scale factor.
TEST(WindowPlacement, DevicePixelsFollowTheScaleFactor) {
  struct Case {
    ScreenRect logical;
    double ratio;
    ScreenRect device;
  } const cases[] = {
      {{10, 20, 710, 420}, 1.0, {10, 20, 710, 420}},
      {{10, 20, 710, 420}, 2.0, {20, 40, 1420, 840}},
      {{-100, 0, 540, 360}, 2.0, {-200, 0, 1080, 720}},
      {{100, 50, 740, 410}, 1.5, {150, 75, 1110, 615}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToDevicePixels(c.logical, c.ratio), c.device) << c.ratio;
    EXPECT_EQ(ToLogicalPixels(c.device, c.ratio), c.logical) << c.ratio;
  }
  // A ratio the screen cannot have changes nothing.
  EXPECT_EQ(ToDevicePixels({1, 2, 3, 4}, 0.0), (ScreenRect{1, 2, 3, 4}));
}
