/*
 * Drives GnrlViewLogic, the list-view logic over a CTVLResGNRLDoc, using a fake host, a fake
 * toolbar and recorded message boxes. It also checks GnrlDescriptions, which reads item
 * descriptions from one section of the program's INI text. The fixture opens a document from a
 * temporary file, then attaches host, toolbar and document, registers the view as observer, loads
 * descriptions and fills the list, in that order. Tests then select rows, apply cell text, use
 * toolbar commands and in-place editors. They check the rows, the document's items, undo state,
 * host timers and the message boxes shown. No timer runs by itself: a test fires one by calling
 * OnTimer with its id.
 */
#include "inidoc/gnrl_view_logic.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/message_box.h"
#include "platform/resources.h"
#include "tests/common/code_page.h"
#include "tests/common/samples.h"
#include "tests/inidoc/gnrl_items.h"
#include "tests/common/temp_dir.h"
#include "tests/inidoc/view_fakes.h"

using namespace tvl;
using tvltest::FakeHost;
using tvltest::FakeToolbar;
using tvltest::Item;
using tvltest::TempDir;

namespace {

// Column indices come from the document class, so these tests follow its column order.
constexpr int kKey = CTVLResGNRLDoc::kColKey;
constexpr int kFont = CTVLResGNRLDoc::kColFont;
constexpr int kPoint = CTVLResGNRLDoc::kColPoint;
constexpr int kStyle = CTVLResGNRLDoc::kColStyle;
constexpr int kValue = CTVLResGNRLDoc::kColValue;
constexpr int kDesc = CTVLResGNRLDoc::kColDescription;

// Three blocks: Title, with a blank before its comment; Button, bold; and NoBold, with an unquoted
// font and no Bold line, so its style shows as N/A.
const std::string kHeaderTemplate =
    "; fonts of the game\r\n"
    "HeaderTemplate Title ;big titles\r\n"
    "  Font = \"Placard MT Condensed\"\r\n"
    "  Point = 18\r\n"
    "  Bold = No\r\n"
    "End\r\n"
    "HeaderTemplate Button\r\n"
    "  Font = \"Arial\"\r\n"
    "  Point = 8\r\n"
    "  Bold = Yes\r\n"
    "End\r\n"
    "HeaderTemplate NoBold\r\n"
    "  Font = Arial\r\n"
    "  Point = 9\r\n"
    "End\r\n";

// One item of each Language form: font only, font with size and style, a plain value, and a quoted
// font with blanks.
const std::string kLanguage =
    "Language\r\n"
    "  UnicodeFontName = \"Arial Unicode MS\"\r\n"
    "  CopyrightFont = Courier 12 Yes   ; copyright\r\n"
    "  MilitaryCaptionSpeed = 1\r\n"
    "  MessageFont = \"Courier New\" 10 No\r\n"
    "End\r\n";

// The program's INI file with both description sections, and lines that must not count.
const std::string kProfile =
    "[TVLSETING]\r\n"
    "Title =not this one\r\n"
    "\r\n"
    "[HeaderTemplate]\r\n"
    "Title =Large titles\r\n"
    "Title=no blank before the equals sign\r\n"
    "  button=   Buttons   \r\n"
    "; a comment\r\n"
    "NoBold\r\n"
    "[LANGUAGE]\r\n"
    "copyrightfont=Copyright text\r\n"
    "MilitaryCaptionSpeed =the blank before = makes it another key\r\n"
    "MessageFont=Messages at the top\r\n"
    "[HEADERTEMPLATE]\r\n"
    "NoBold=a second copy of the section is not read\r\n";

// Members are built in order and destroyed in reverse. So the message-box scope ends before boxes
// goes, and the temporary directory outlives the document. The destructor body detaches the view
// while doc and view are both still alive.
struct ViewFixture {
  TempDir dir;
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope{&boxes};
  CTVLResGNRLDoc doc;
  FakeHost host;
  FakeToolbar toolbar;
  GnrlViewLogic view;

  // By default it opens kHeaderTemplate as HeaderTemplate.ini, whose name picks the
  // header-template kind. A failing open or fill is reported, but the fixture is still built.
  explicit ViewFixture(const std::string& name = "HeaderTemplate.ini",
                       const std::string& bytes = kHeaderTemplate,
                       const std::string& profile = kProfile) {
    EXPECT_TRUE(doc.OnOpenDocument(dir.Write(name, bytes)));
    view.SetHost(&host);
    view.SetToolbar(&toolbar);
    view.SetDocument(&doc);
    doc.AddObserver(&view);  // as the view forwards what its document tells it
    // Descriptions load before FillList, since only a fill puts them into the description column,
    // as DescriptionsFromTheProfileFile shows.
    view.LoadDescriptionsText(profile);
    EXPECT_TRUE(view.FillList());
  }
  ~ViewFixture() { doc.RemoveObserver(&view); }

  // Selects a row and lets the toolbar follow, as the timer does.
  void Select(int row) {
    // The three calls stand for a click. Select the row, let the list's change notice start
    // kTimerSync, then fire that timer, which copies the row into the toolbar.
    view.SetSelectedRow(row);
    view.OnItemChanged();
    view.OnTimer(GnrlViewLogic::kTimerSync);
  }
  std::vector<std::string> Cells(int row) const {
    // Copies the row's cells so they compare as a whole with a Cells list.
    const auto& r = view.Rows().at(static_cast<std::size_t>(row));
    return {r.begin(), r.end()};
  }
};

using Cells = std::vector<std::string>;

// ---- Descriptions ------------------------------------------------------------------------------

TEST(GnrlDescriptionsTest, TakesOnlyTheFirstCopyOfTheSection) {
  GnrlDescriptions d;
  // Only the first section with this name counts, matched without regard to case. Lines are
  // trimmed and keys keep the blanks before '=', so "Title " and "Title" are different keys. Key
  // lookup ignores case, and a line with no '=' is listed but gives no description.
  d.Load(kProfile, "HEADERTEMPLATE");
  EXPECT_EQ(d.Lines(), (std::vector<std::string>{"Title =Large titles",
                                                 "Title=no blank before the equals sign",
                                                 "button=   Buttons", "; a comment", "NoBold"}));
  EXPECT_EQ(d.Get("Title "), "Large titles");
  EXPECT_EQ(d.Get("Title"), "no blank before the equals sign");
  EXPECT_EQ(d.Get("BUTTON"), "Buttons");
  EXPECT_EQ(d.Get("NoBold"), "");
  EXPECT_EQ(d.Get("MessageFont"), "");
}

TEST(GnrlDescriptionsTest, SectionAndKeyCases) {
  struct Case {
    const char* name;
    std::string text;
    std::string section;
    std::string key;
    std::string expected;
  };
  // Each case loads its own text into a fresh GnrlDescriptions. The first copy of a key wins even
  // with an empty value, and a header with blanks inside its brackets names another section.
  const Case cases[] = {
      {"section found case-blind", "[language]\nA=1\n", "LANGUAGE", "a", "1"},
      {"first key wins", "[LANGUAGE]\nA=1\na=2\n", "LANGUAGE", "A", "1"},
      {"section ends at the next header", "[LANGUAGE]\n[X]\nA=1\n", "LANGUAGE", "A", ""},
      {"lines before the section are ignored", "A=0\n[LANGUAGE]\nB=1\n", "LANGUAGE", "A", ""},
      {"header with blanks inside is another section", "[ LANGUAGE ]\nA=1\n", "LANGUAGE", "A", ""},
      {"empty lines and blanks around lines", "[LANGUAGE]\n\n   \t A =  x y \t\r\n", "LANGUAGE",
       "A ", "x y"},
      {"value may hold '='", "[LANGUAGE]\nA=b=c\n", "LANGUAGE", "A", "b=c"},
      {"empty value", "[LANGUAGE]\nA=\nA=later\n", "LANGUAGE", "A", ""},
      {"last line without line end", "[LANGUAGE]\nA=1", "LANGUAGE", "A", "1"},
      {"no such section", "[HEADERTEMPLATE]\nA=1\n", "LANGUAGE", "A", ""},
      {"empty key part", "[LANGUAGE]\n=orphan\n", "LANGUAGE", "", "orphan"},
  };
  for (const Case& c : cases) {
    GnrlDescriptions d;
    d.Load(c.text, c.section);
    EXPECT_EQ(d.Get(c.key), c.expected) << c.name;
  }
}

// Get returns text decoded from the legacy code page, not the raw bytes read.
TEST(GnrlDescriptionsTest, LegacyTextIsDecodedForDisplay) {
  GnrlDescriptions d;
  d.Load("[LANGUAGE]\r\nMessageFont=\xCF\xFB\xCF\xA2\r\n", "LANGUAGE");  // 消息 in GBK
  EXPECT_EQ(d.Get("messagefont"), "消息");
}

// LoadFile replaces what an earlier Load gave. A missing file leaves no lines and no descriptions,
// and a file that exists is then read in full.
TEST(GnrlDescriptionsTest, MissingFileGivesNoDescriptions) {
  TempDir dir;
  GnrlDescriptions d;
  d.Load("[LANGUAGE]\nA=1\n", "LANGUAGE");
  d.LoadFile(dir.File("none.INI"), "LANGUAGE");
  EXPECT_TRUE(d.Lines().empty());
  EXPECT_EQ(d.Get("A"), "");

  d.LoadFile(dir.Write("TVLResEditor.INI", "[LANGUAGE]\nA=from the file\n"), "LANGUAGE");
  EXPECT_EQ(d.Get("A"), "from the file");
}

// ---- Columns -----------------------------------------------------------------------------------

TEST(GnrlViewLogicTest, ColumnsFromTheStringTable) {
  // At width 1000 the five fixed columns take 200+150+60+60+100 = 570, leaving 1000-570 = 430 for
  // the description column; LastColumnWidth gives the same. At 300 the rest would be negative, so
  // the minimum width is used.
  const auto columns = GnrlViewLogic::Columns(1000);
  ASSERT_EQ(columns.size(), 6u);
  const char* headings[] = {"文字设置项目", "字体", "大小(磅)", "样式", "值", "项目用途"};
  const int widths[] = {200, 150, 60, 60, 100, 430};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(columns[i].heading, headings[i]);
    EXPECT_EQ(columns[i].width, widths[i]) << i;
  }
  EXPECT_EQ(GnrlViewLogic::LastColumnWidth(1000), 430);
  // A view narrower than the fixed columns keeps a last column that can be scrolled to.
  EXPECT_EQ(GnrlViewLogic::Columns(300).back().width, GnrlViewLogic::kMinLastColumnWidth);
  EXPECT_EQ(GnrlViewLogic::LastColumnWidth(300), GnrlViewLogic::kMinLastColumnWidth);
}

// ---- Filling the list --------------------------------------------------------------------------

TEST(GnrlViewLogicTest, HeaderTemplateRowsWithDescriptionsByBlockName) {
  // Header-template rows carry the whole header text as key, and the description is found by the
  // block name after HeaderTemplate. Bold 0 and 1 show the two style texts, and an empty value
  // shows N/A.
  ViewFixture f;
  ASSERT_EQ(f.view.RowCount(), 3);
  // The blank that stood before the header's ';' stays in the key and in the description key.
  EXPECT_EQ(f.Cells(0),
            (Cells{"HeaderTemplate Title ", "Placard MT Condensed", "18", "标准", "N/A",
                   "Large titles"}));
  EXPECT_EQ(f.Cells(1), (Cells{"HeaderTemplate Button", "Arial", "8", "加粗", "N/A", "Buttons"}));
  EXPECT_EQ(f.Cells(2), (Cells{"HeaderTemplate NoBold", "Arial", "9", "N/A", "N/A", ""}));
}

TEST(GnrlViewLogicTest, LanguageRowsWithDescriptionsByWholeKey) {
  ViewFixture f("LanguageEnglish.ini", kLanguage);
  ASSERT_EQ(f.view.RowCount(), 4);
  EXPECT_EQ(f.Cells(0), (Cells{"UnicodeFontName", "Arial Unicode MS", "N/A", "N/A", "N/A", ""}));
  EXPECT_EQ(f.Cells(1), (Cells{"CopyrightFont", "Courier", "12", "加粗", "N/A", "Copyright text"}));
  EXPECT_EQ(f.Cells(2), (Cells{"MilitaryCaptionSpeed", "N/A", "N/A", "N/A", "1", ""}));
  EXPECT_EQ(f.Cells(3),
            (Cells{"MessageFont", "Courier New", "10", "标准", "N/A", "Messages at the top"}));
}

// Without a document FillList fails. A new document takes the LANGUAGE section's three lines and
// fills no rows, and with no row selected no cell can be edited.
TEST(GnrlViewLogicTest, NewDocumentReadsLanguageSectionAndShowsNoRows) {
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope(&boxes);
  CTVLResGNRLDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  GnrlViewLogic view;
  EXPECT_FALSE(view.FillList());  // no document yet
  view.SetDocument(&doc);
  view.LoadDescriptionsText(kProfile);
  EXPECT_EQ(view.Descriptions().Lines().size(), 3u);  // [LANGUAGE]
  EXPECT_TRUE(view.FillList());
  EXPECT_EQ(view.RowCount(), 0);
  EXPECT_FALSE(view.IsCellEditable(kFont));
}

// A later FillList shows descriptions read from the file. A missing file then clears them instead
// of keeping the old ones.
TEST(GnrlViewLogicTest, DescriptionsFromTheProfileFile) {
  ViewFixture f;
  f.view.LoadDescriptions(f.dir.Write("TVLResEditor.INI", kProfile));
  ASSERT_TRUE(f.view.FillList());
  EXPECT_EQ(f.view.Cell(1, kDesc), "Buttons");
  f.view.LoadDescriptions(f.dir.File("missing.INI"));
  ASSERT_TRUE(f.view.FillList());
  EXPECT_EQ(f.view.Cell(1, kDesc), "");
}

TEST(GnrlViewLogicTest, EditableCells) {
  // Editable cells follow the selected row's item. A value item allows only the value; a font-only
  // item allows the font but not the value. A selection past the last row counts as none, so
  // GetSelectedRow fails.
  ViewFixture f("Language.ini", kLanguage);
  EXPECT_FALSE(f.view.IsCellEditable(kFont));  // nothing selected
  f.view.SetSelectedRow(2);                    // MilitaryCaptionSpeed
  EXPECT_FALSE(f.view.IsCellEditable(kFont));
  EXPECT_FALSE(f.view.IsCellEditable(kPoint));
  EXPECT_FALSE(f.view.IsCellEditable(kStyle));
  EXPECT_TRUE(f.view.IsCellEditable(kValue));
  f.view.SetSelectedRow(0);  // UnicodeFontName
  EXPECT_TRUE(f.view.IsCellEditable(kFont));
  EXPECT_FALSE(f.view.IsCellEditable(kValue));
  f.view.SetSelectedRow(99);
  int row = 0;
  EXPECT_FALSE(f.view.GetSelectedRow(row));
}

// ---- Changing cells ----------------------------------------------------------------------------

TEST(GnrlViewLogicTest, ApplyCellTextChangesTheItemAndTheCell) {
  // The edit goes through the document and adds an undo step. The toolbar shows the selected row's
  // new font at once, and the host is told row 1 changed.
  ViewFixture f;
  f.Select(1);
  f.view.SetEditCell(1, kFont);
  EXPECT_TRUE(f.view.ApplyCellText("Times New Roman"));
  EXPECT_EQ(f.view.Cell(1, kFont), "Times New Roman");
  EXPECT_EQ(f.doc.GetItems()[1], Item("HeaderTemplate Button", "Times New Roman", 8, 1));
  EXPECT_TRUE(f.view.CanUndo());
  // The toolbar shows the new font.
  EXPECT_EQ(f.toolbar.fonts.SelectedText(), "Times New Roman");
  EXPECT_EQ(f.host.changedRows.back(), 1);
}

TEST(GnrlViewLogicTest, ApplyCellTextIgnoresChangesOfCaseAndBlanksInTheCell) {
  // Text equal to the cell's, ignoring case, is not a change: no edit, no undo step, and the cell
  // keeps its own text.
  ViewFixture f;
  f.view.SetEditCell(1, kFont);
  EXPECT_FALSE(f.view.ApplyCellText("ARIAL"));
  EXPECT_EQ(f.view.Cell(1, kFont), "Arial");
  EXPECT_FALSE(f.view.CanUndo());
  f.view.SetEditCell(1, kPoint);
  EXPECT_FALSE(f.view.ApplyCellText("8"));
  EXPECT_FALSE(f.view.CanUndo());
}

TEST(GnrlViewLogicTest, CellShowsTheTextAsEnteredWhileTheItemTakesTheNumber) {
  // The point cell shows "12pt" as typed while the item takes LeadingInt's 12. Only rewriting the
  // row makes the cell match the item.
  ViewFixture f;
  f.view.SetEditCell(0, kPoint);
  EXPECT_TRUE(f.view.ApplyCellText("12pt"));
  EXPECT_EQ(f.view.Cell(0, kPoint), "12pt");
  EXPECT_EQ(f.doc.GetItems()[0].m_nPoint, 12);
  // Rewriting the row shows the item's number.
  f.view.RefreshRow(0);
  EXPECT_EQ(f.view.Cell(0, kPoint), "12");
}

TEST(GnrlViewLogicTest, RefusedChangeKeepsTheCell) {
  ViewFixture f;  // a file in the legacy code page: it cannot hold every character
  f.view.SetEditCell(1, kFont);
  // The document refuses text its code page cannot hold. It shows one warning box, and neither
  // cell, item nor undo changes.
  EXPECT_FALSE(f.view.ApplyCellText("Font \xF0\x9F\x98\x80"));
  EXPECT_EQ(f.view.Cell(1, kFont), "Arial");
  EXPECT_EQ(f.doc.GetItems()[1].m_strFont, "Arial");
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0].icon, MbIcon::Warning);
  EXPECT_FALSE(f.view.CanUndo());
}

TEST(GnrlViewLogicTest, RepeatedKeysChangeTheRowThatWasEdited) {
  // Both blocks have the same key. The change must land on row 1, the row edited, not on the first
  // row with that key, and undo must restore that same row.
  const std::string twice =
      "HeaderTemplate Same\r\n  Font = \"Arial\"\r\nEnd\r\n"
      "HeaderTemplate Same\r\n  Font = \"Arial\"\r\nEnd\r\n";
  ViewFixture f("HeaderTemplate.ini", twice);
  f.view.SetEditCell(1, kFont);
  ASSERT_TRUE(f.view.ApplyCellText("Courier New"));
  EXPECT_EQ(f.doc.GetItems()[0].m_strFont, "Arial");
  EXPECT_EQ(f.doc.GetItems()[1].m_strFont, "Courier New");
  f.view.OnUndo();
  EXPECT_EQ(f.view.Cell(0, kFont), "Arial");
  EXPECT_EQ(f.view.Cell(1, kFont), "Arial");
  EXPECT_EQ(f.host.changedRows.back(), 1);
}

// ---- The font toolbar --------------------------------------------------------------------------

TEST(GnrlViewLogicTest, ToolbarFollowsTheSelectionOncePerBurst) {
  // Three change notices start the sync timer once, with the pair kTimerSync, 100. The toolbar is
  // filled only when that timer fires, from the row selected at that moment, here row 1.
  ViewFixture f;
  f.view.SetSelectedRow(0);
  f.view.OnItemChanged();
  f.view.OnItemChanged();
  f.view.OnItemChanged();
  ASSERT_EQ(f.host.timers, (std::vector<std::pair<int, int>>{{GnrlViewLogic::kTimerSync, 100}}));
  EXPECT_TRUE(f.toolbar.fonts.selectCalls.empty());  // nothing until the timer fires
  f.view.SetSelectedRow(1);
  f.view.OnTimer(GnrlViewLogic::kTimerSync);
  EXPECT_EQ(f.toolbar.fonts.SelectedText(), "Arial");
  EXPECT_EQ(f.toolbar.sizes.SelectedText(), "8");
  EXPECT_TRUE(f.view.IsBold());
  EXPECT_EQ(f.toolbar.value.text, "");  // "N/A" shows as an empty box
  // The next change starts the timer again.
  f.view.OnItemChanged();
  EXPECT_EQ(f.host.timers.size(), 2u);
}

TEST(GnrlViewLogicTest, ToolbarKeepsItsSelectionForTextsItDoesNotList) {
  ViewFixture f;
  f.Select(1);
  f.Select(0);  // "Placard MT Condensed" is listed, 18 is
  EXPECT_EQ(f.toolbar.fonts.SelectedText(), "Placard MT Condensed");
  EXPECT_EQ(f.toolbar.sizes.SelectedText(), "18");
  EXPECT_FALSE(f.view.IsBold());
  f.Select(2);  // size 9 is listed; "N/A" style counts as bold
  EXPECT_EQ(f.toolbar.sizes.SelectedText(), "9");
  EXPECT_TRUE(f.view.IsBold());
  // A font the system does not have shows as written, with no entry selected, so that nothing
  // but the user's choice replaces it.
  f.toolbar.fonts.entries = {"Courier New"};
  f.toolbar.fonts.selected = 0;
  f.Select(1);
  EXPECT_EQ(f.toolbar.fonts.SelectedText(), "");
  EXPECT_EQ(f.toolbar.fonts.shown, "Arial");
  // Firing the timer again must not write the box's empty selection into the item, so the font
  // stays Arial and no undo step appears.
  f.view.OnTimer(GnrlViewLogic::kTimerSync);
  EXPECT_EQ(f.doc.GetItems()[1].m_strFont, "Arial");
  EXPECT_FALSE(f.view.CanUndo());
}

TEST(GnrlViewLogicTest, ValueBoxShowsTheValue) {
  // The value box shows a value item's value, and is empty for a font item, whose value is N/A.
  ViewFixture f("Language.ini", kLanguage);
  f.Select(2);
  EXPECT_EQ(f.toolbar.value.text, "1");
  f.Select(1);
  EXPECT_EQ(f.toolbar.value.text, "");
}

TEST(GnrlViewLogicTest, MissingToolbarIsSkipped) {
  // With the toolbar reported absent, its commands do nothing. IsBold comes from the selected
  // item, also when the view has no toolbar at all.
  ViewFixture f;
  f.toolbar.present = false;
  f.Select(1);
  f.view.OnFontBoxSelEndOk();
  f.view.OnSizeBoxSelEndOk();
  f.view.OnSizeBoxCommand();
  EXPECT_FALSE(f.view.CanUndo());
  EXPECT_TRUE(f.view.IsBold());  // the bold state does not need the toolbar
  f.view.SetToolbar(nullptr);
  f.Select(0);
  EXPECT_FALSE(f.view.IsBold());
}

TEST(GnrlViewLogicTest, ChangesFromTheToolbarBoxes) {
  // Ending a selection in the font or size box writes that entry into the selected row's item.
  ViewFixture f;
  f.Select(1);
  f.toolbar.fonts.selected = 3;  // Times New Roman
  f.view.OnFontBoxSelEndOk();
  EXPECT_EQ(f.doc.GetItems()[1].m_strFont, "Times New Roman");
  f.toolbar.sizes.selected = 7;  // 18
  f.view.OnSizeBoxSelEndOk();
  EXPECT_EQ(f.doc.GetItems()[1].m_nPoint, 18);
  // The size box's own text, taken without a range check.
  f.toolbar.sizes.windowText = "100";
  // The in-place editor refuses sizes above 72 (see PointSizesFromTheInPlaceEdit), yet the box's
  // own text is taken here at 100 and shown in the cell.
  f.view.OnSizeBoxCommand();
  EXPECT_EQ(f.doc.GetItems()[1].m_nPoint, 100);
  EXPECT_EQ(f.view.Cell(1, kPoint), "100");
  // An empty box text changes nothing and shows no message.
  f.toolbar.sizes.windowText = "";
  f.view.OnSizeBoxCommand();
  EXPECT_EQ(f.doc.GetItems()[1].m_nPoint, 100);
  EXPECT_TRUE(f.boxes.shown.empty());
}

TEST(GnrlViewLogicTest, ToolbarChangesNeedASelectedRow) {
  // With no row selected, none of these handlers changes an item or opens an editor.
  ViewFixture f;
  f.toolbar.fonts.selected = 3;
  f.view.OnFontBoxSelEndOk();
  f.view.OnBold();
  f.view.OnValue();
  f.view.OnFontName();
  EXPECT_FALSE(f.view.CanUndo());
  EXPECT_TRUE(f.host.opened.empty());
}

TEST(GnrlViewLogicTest, BoldCommandTogglesTheStyle) {
  // OnBold flips the selected item between 1 and 0, and the style cell and IsBold follow.
  ViewFixture f;
  f.Select(1);  // bold
  ASSERT_TRUE(f.view.IsBold());
  f.view.OnBold();
  EXPECT_FALSE(f.view.IsBold());
  EXPECT_EQ(f.view.Cell(1, kStyle), "标准");
  EXPECT_EQ(f.doc.GetItems()[1].m_nBold, 0);
  f.view.OnBold();
  EXPECT_EQ(f.view.Cell(1, kStyle), "加粗");
  EXPECT_EQ(f.doc.GetItems()[1].m_nBold, 1);
}

TEST(GnrlViewLogicTest, ValueCommandTakesTheFocusedValueBoxElseOpensTheEditor) {
  // OnValue takes the value box's text only when the box is both focused and visible. Focused but
  // hidden, it does nothing at all. Unfocused, it opens the in-place editor on the value cell with
  // the item's value.
  ViewFixture f("Language.ini", kLanguage);
  f.Select(2);
  f.toolbar.value.focus = true;
  f.toolbar.value.text = "3";
  f.view.OnValue();
  EXPECT_EQ(f.doc.GetItems()[2].m_strValue, "3");
  EXPECT_EQ(f.view.Cell(2, kValue), "3");
  EXPECT_TRUE(f.host.opened.empty());

  f.toolbar.value.visible = false;
  f.toolbar.value.text = "4";
  f.view.OnValue();
  EXPECT_EQ(f.doc.GetItems()[2].m_strValue, "3");
  EXPECT_TRUE(f.host.opened.empty());

  f.toolbar.value.focus = false;
  f.view.OnValue();
  ASSERT_EQ(f.host.opened.size(), 1u);
  EXPECT_EQ(f.host.opened[0], (std::pair<std::string, bool>{"3", false}));
  EXPECT_EQ(f.view.EditRow(), 2);
  EXPECT_EQ(f.view.EditCol(), kValue);
}

// ---- Undo and redo -----------------------------------------------------------------------------

TEST(GnrlViewLogicTest, UndoAndRedoRewriteTheRowButNotTheToolbar) {
  // Undo and redo restore the item and rewrite the row, but leave the toolbar alone. No new select
  // calls are made, and the size box still shows 12 after undo.
  ViewFixture f;
  f.Select(0);
  f.view.SetEditCell(0, kPoint);
  ASSERT_TRUE(f.view.ApplyCellText("12"));
  const auto selects = f.toolbar.sizes.selectCalls.size();
  EXPECT_TRUE(f.view.CanUndo());
  EXPECT_FALSE(f.view.CanRedo());
  f.view.OnUndo();
  EXPECT_EQ(f.view.Cell(0, kPoint), "18");
  EXPECT_EQ(f.doc.GetItems()[0].m_nPoint, 18);
  EXPECT_TRUE(f.view.CanRedo());
  EXPECT_EQ(f.toolbar.sizes.selectCalls.size(), selects);
  EXPECT_EQ(f.toolbar.sizes.SelectedText(), "12");
  f.view.OnRedo();
  EXPECT_EQ(f.view.Cell(0, kPoint), "12");
  EXPECT_FALSE(f.view.CanRedo());
  // Nothing left to redo: nothing changes.
  f.host.changedRows.clear();
  f.view.OnRedo();
  EXPECT_TRUE(f.host.changedRows.empty());
}

TEST(GnrlViewLogicTest, UndoRestoresAStyleOfNoneAsNA) {
  // Row 2 has bold 10. Setting the style for 0 and then undoing must bring back N/A, not the text
  // for 0.
  ViewFixture f;
  f.Select(2);
  f.view.SetEditCell(2, kStyle);
  ASSERT_TRUE(f.view.ApplyCellText("标准"));
  f.view.OnUndo();
  EXPECT_EQ(f.view.Cell(2, kStyle), "N/A");
}

TEST(GnrlViewLogicTest, TwoViewsOfOneDocumentStayTogether) {
  // The second view observes the same document, so a change made through one view shows in both.
  // Undo through the other view also restores both.
  ViewFixture f;
  FakeHost otherHost;
  GnrlViewLogic other;
  other.SetHost(&otherHost);
  other.SetDocument(&f.doc);
  f.doc.AddObserver(&other);
  other.LoadDescriptionsText(kProfile);
  ASSERT_TRUE(other.FillList());
  f.view.SetEditCell(1, kFont);
  ASSERT_TRUE(f.view.ApplyCellText("Courier New"));
  EXPECT_EQ(other.Cell(1, kFont), "Courier New");
  EXPECT_EQ(otherHost.changedRows.back(), 1);
  other.OnUndo();
  EXPECT_EQ(f.view.Cell(1, kFont), "Arial");
  EXPECT_EQ(other.Cell(1, kFont), "Arial");
  f.doc.RemoveObserver(&other);
}

TEST(GnrlViewLogicTest, ViewWhoseDocumentIsGoneChangesNothing) {
  ViewFixture f;
  CTVLResGNRLDoc* bound = &f.doc;
  // Once this source gives null, each action below finds no document.
  f.view.SetDocumentSource([&bound] { return bound; });
  f.Select(0);
  f.view.OnFontSize();
  bound = nullptr;  // the frame cut the link: the document is about to go
  // Below the size range, "3" would normally bring a box and the reopen timer. With no document
  // nothing is shown and no timer starts.
  f.view.OnEndInPlaceEdit("3");
  f.view.SetEditCell(0, kFont);
  EXPECT_FALSE(f.view.ApplyCellText("Courier New"));
  f.view.OnBold();
  f.view.OnUndo();
  EXPECT_FALSE(f.view.CanUndo());
  EXPECT_FALSE(f.view.FillList());
  EXPECT_TRUE(f.boxes.shown.empty());
  EXPECT_EQ(f.host.timers.size(), 1u);  // the selection's only
  EXPECT_EQ(f.doc.GetItems()[0], Item("HeaderTemplate Title ", "Placard MT Condensed", 18, 0));
}

// ---- In-place editors --------------------------------------------------------------------------

TEST(GnrlViewLogicTest, DoubleClickOpensEditorsOnlyOnChangeableCells) {
  // Double-clicks on no column, the key, an N/A value or the description open nothing. The style
  // cell opens an editor with its text and a true flag, and that cell becomes the edit cell.
  ViewFixture f("Language.ini", kLanguage);
  f.Select(1);  // CopyrightFont: Courier 12 bold, no value
  for (int col : {-1, kKey, kValue, kDesc}) f.view.OnListDblClk(col);
  EXPECT_TRUE(f.host.opened.empty());
  f.view.OnListDblClk(kStyle);
  ASSERT_EQ(f.host.opened.size(), 1u);
  EXPECT_EQ(f.host.opened[0], (std::pair<std::string, bool>{"加粗", true}));
  EXPECT_EQ(f.view.EditRow(), 1);
  EXPECT_EQ(f.view.EditCol(), kStyle);
}

TEST(GnrlViewLogicTest, FontAndSizeCommandsOpenTheEditorOverTheWholeCell) {
  ViewFixture f;
  f.Select(0);
  // The font and size commands open editors over the selected row's font and point cells, each
  // with a false flag. The last one leaves the point cell as the edit cell.
  f.view.OnFontName();
  f.view.OnFontSize();
  ASSERT_EQ(f.host.opened.size(), 2u);
  EXPECT_EQ(f.host.opened[0], (std::pair<std::string, bool>{"Placard MT Condensed", false}));
  EXPECT_EQ(f.host.opened[1], (std::pair<std::string, bool>{"18", false}));
  EXPECT_EQ(f.view.EditCol(), kPoint);
}

TEST(GnrlViewLogicTest, PointSizesFromTheInPlaceEdit) {
  struct Case {
    std::string text;
    bool taken;
    std::string cell;  // the cell afterwards
  };
  const Case cases[] = {
      {"4", true, "4"},        {"72", true, "72"},     {"3", false, "18"},
      {"73", false, "18"},     {"", false, "18"},      {"abc", false, "18"},
      {" 12 ", true, "12"},    {"12pt", true, "12pt"}, {"-5", false, "18"},
      {"99999999999", false, "18"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh fixture, so boxes, timers and undo start empty.
    ViewFixture f;
    f.Select(0);
    f.view.OnFontSize();
    f.view.OnEndInPlaceEdit(c.text);
    EXPECT_EQ(f.view.Cell(0, kPoint), c.cell) << c.text;
    if (c.taken) {
      EXPECT_TRUE(f.boxes.shown.empty()) << c.text;
      EXPECT_EQ(f.host.timers.size(), 1u) << c.text;  // the selection's timer only
    } else {
      ASSERT_EQ(f.boxes.shown.size(), 1u) << c.text;
      EXPECT_EQ(f.boxes.shown[0],
                (MessageBoxRequest{"输入的字符无效或超出许可范围，请重新输入！", "TVLResEditor",
                                   MbIcon::None, MbButtons::Ok}));
      ASSERT_EQ(f.host.timers.size(), 2u) << c.text;
      EXPECT_EQ(f.host.timers[1], (std::pair<int, int>{GnrlViewLogic::kTimerReopen, 10}));
      EXPECT_FALSE(f.view.CanUndo());
      f.view.OnTimer(GnrlViewLogic::kTimerReopen);
      EXPECT_EQ(f.host.reopened, 1);
    }
  }
}

// A value with a character that would break the line, or that code page 936 cannot hold, is
// refused with the document's message; the edit comes back with it, and the cell keeps its text.
TEST(GnrlViewLogicTest, RefusedValuesBringTheEditBack) {
  tvltest::ScopedCodePage codePage(936);
  const struct {
    std::string text;
    bool taken;
  } cases[] = {{"1;2", false}, {"\"2\"", false}, {"1\n2", false}, {"1\r2", false},
               {"\xED\x95\x9C", false},  // a Hangul syllable
               {"2=3", true},         {"2", true}};
  for (const auto& c : cases) {
    ViewFixture f("Language.ini", kLanguage);
    f.Select(2);  // MilitaryCaptionSpeed
    f.view.OnListDblClk(kValue);
    f.view.OnEndInPlaceEdit(c.text);
    if (c.taken) {
      EXPECT_EQ(f.view.Cell(2, kValue), c.text);
      EXPECT_TRUE(f.boxes.shown.empty()) << c.text;
      EXPECT_EQ(f.host.timers.size(), 1u) << c.text;  // the selection's timer only
      continue;
    }
    // A refused value leaves both the cell and the item at "1".
    EXPECT_EQ(f.view.Cell(2, kValue), "1") << c.text;
    EXPECT_EQ(f.doc.GetItems()[2].m_strValue, "1") << c.text;
    ASSERT_EQ(f.boxes.shown.size(), 1u) << c.text;
    EXPECT_EQ(f.boxes.shown[0].icon, MbIcon::Warning) << c.text;
    ASSERT_EQ(f.host.timers.size(), 2u) << c.text;
    EXPECT_EQ(f.host.timers[1], (std::pair<int, int>{GnrlViewLogic::kTimerReopen, 10}));
    f.view.OnTimer(GnrlViewLogic::kTimerReopen);
    EXPECT_EQ(f.host.reopened, 1) << c.text;
    EXPECT_FALSE(f.view.CanUndo());
  }
}

TEST(GnrlViewLogicTest, ComboAndValueEditsFromTheInPlaceEditors) {
  ViewFixture f("Language.ini", kLanguage);
  f.Select(3);  // MessageFont
  // Choosing the bold style text from the style combo sets bold 1.
  f.view.OnListDblClk(kStyle);
  f.view.OnEndInPlaceEdit("加粗");
  EXPECT_EQ(f.doc.GetItems()[3].m_nBold, 1);
  f.view.OnListDblClk(kFont);
  f.view.OnEndInPlaceEdit(" Arial ");  // a combo entry is taken as it is
  EXPECT_EQ(f.doc.GetItems()[3].m_strFont, " Arial ");
  f.Select(2);
  f.view.OnListDblClk(kValue);
  f.view.OnEndInPlaceEdit("  25  ");  // the edit's text is trimmed
  EXPECT_EQ(f.doc.GetItems()[2].m_strValue, "25");
  EXPECT_EQ(f.view.Cell(2, kValue), "25");
  // Esc puts the cell's own text back: nothing changes.
  f.view.OnListDblClk(kValue);
  f.view.OnEndInPlaceEdit("25");
  EXPECT_EQ(f.host.changedRows.size(), 4u);  // fill, then three changes
}

TEST(GnrlViewLogicTest, TimersKeepTheirOwnActions) {
  // A reopen pending from a refused size and a sync started by a new selection each run their own
  // action when fired. So the editor reopens once, and the size box shows row 1's 8.
  ViewFixture f;
  f.Select(0);
  f.view.OnFontSize();
  f.view.OnEndInPlaceEdit("1");  // refused: the editor comes back
  f.view.SetSelectedRow(1);
  f.view.OnItemChanged();  // a list change while the editor is about to come back
  f.view.OnTimer(GnrlViewLogic::kTimerReopen);
  f.view.OnTimer(GnrlViewLogic::kTimerSync);
  EXPECT_EQ(f.host.reopened, 1);
  EXPECT_EQ(f.toolbar.sizes.SelectedText(), "8");
}

// ---- Real files --------------------------------------------------------------------------------

TEST(GnrlViewLogicTest, SampleFilesFillOneRowPerItem) {
  // Runs over the sample INI files if there are any, and is skipped otherwise. Each file must give
  // one row per item, with N/A shown exactly for an empty font, a point of 0, a bold of 10 and an
  // empty value.
  const auto files = tvltest::SampleFiles("ini", ".ini");
  if (files.empty()) GTEST_SKIP() << "no sample INI files";
  for (const auto& path : files) {
    // Each file gets its own message-box recorder and scope, so boxes from one file never count
    // for another.
    RecordingMessageBoxes boxes;
    ScopedMessageBoxService scope(&boxes);
    CTVLResGNRLDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.string()));
    GnrlViewLogic view;
    view.SetDocument(&doc);
    ASSERT_TRUE(view.FillList());
    ASSERT_EQ(view.RowCount(), static_cast<int>(doc.GetItems().size())) << path;
    EXPECT_GT(view.RowCount(), 0) << path;
    for (int row = 0; row < view.RowCount(); ++row) {
      const GNRLItem& item = doc.GetItems()[static_cast<std::size_t>(row)];
      EXPECT_EQ(view.IsNotAvailable(row, kFont), item.m_strFont.empty()) << path << row;
      EXPECT_EQ(view.IsNotAvailable(row, kPoint), item.m_nPoint == 0) << path << row;
      EXPECT_EQ(view.IsNotAvailable(row, kStyle), item.m_nBold == 10) << path << row;
      EXPECT_EQ(view.IsNotAvailable(row, kValue), item.m_strValue.empty()) << path << row;
    }
  }
}

}  // namespace
