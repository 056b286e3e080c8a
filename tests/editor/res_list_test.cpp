/*
 * Tests ResList, which shows the items of one type from a CTVLResEditorDoc as rows, keeps a key
 * per row of zero-padded position plus label, and tracks a selection and a focus row. Each fixture
 * fills a document and attaches it with SetDocument, and each test calls FillList or FillListAt
 * before it reads rows, keys or the selection. The list reports to a RecordingHost and to an
 * optional IResListObserver. The later tests cover labels that differ only by case or appear
 * twice, where rows must stay bound to their own item positions through Refill.
 */
#include "editor/res_list.h"

#include <gtest/gtest.h>

#include "editor_fixtures.h"
#include "platform/text.h"

namespace tvl {
namespace {

using tvltest::AppendItems;
using tvltest::Item;
using tvltest::RecordingHost;

std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct RowFormCase {
  std::string value;
  std::string expected;
};

class RowFormTest : public ::testing::TestWithParam<RowFormCase> {};

TEST_P(RowFormTest, CutsByDisplayWidthBetweenCharacters) {
  EXPECT_EQ(RowForm(GetParam().value), GetParam().expected);
}

// The limit is 72 columns, with a wide character counting two. A longer value keeps at most 70
// columns plus "...": 73 ASCII bytes keep 70, and 37 wide characters (74 columns) keep 35.
INSTANTIATE_TEST_SUITE_P(
    Values, RowFormTest,
    ::testing::Values(RowFormCase{"", ""},
                      RowFormCase{Repeat("a", 72), Repeat("a", 72)},
                      RowFormCase{Repeat("a", 73), Repeat("a", 70) + "..."},
                      // 36 wide characters are 72 columns: whole.
                      RowFormCase{Repeat("语", 36), Repeat("语", 36)},
                      RowFormCase{Repeat("语", 37), Repeat("语", 35) + "..."},
                      // The 70th column would split a wide character: 69 columns.
                      RowFormCase{"a" + Repeat("语", 36), "a" + Repeat("语", 34) + "..."},
                      // Line breaks count as characters and stay.
                      RowFormCase{"a\nb", "a\nb"}));

TEST(KeyDigits, CountsTheDigitsOfTheItemCount) {
  // An empty document still gets a one-digit key.
  EXPECT_EQ(KeyDigits(0), 1);
  EXPECT_EQ(KeyDigits(9), 1);
  EXPECT_EQ(KeyDigits(10), 2);
  EXPECT_EQ(KeyDigits(99), 2);
  EXPECT_EQ(KeyDigits(1234), 4);
}

class ResListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.OnNewDocument();
    // Eight items at positions 0 to 7. GUI:A has two values and two extras, so a current index
    // other than 0 can be tested; the other labels fall just inside or outside the GUI: type by
    // case, separator or prefix.
    AppendItems(doc, {Item("GUI:A", {"first", "second\nline"}, {"ex0", "ex1"}),
                      Item("gui:b", {"b"}),
                      Item("GUIX:C", {"c"}),
                      Item("GUI_D", {"d"}),
                      Item("Plain", {"p"}),
                      Item("Other:x", {"o"}),
                      Item("A_B:C", {"ab"}),
                      Item("GUI:E", {"e"})});
    list.SetDocument(&doc);
  }

  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (const auto& r : list.Rows()) out.push_back(r.label);
    return out;
  }

  CTVLResEditorDoc doc;
  RecordingHost host;
  // Initialised in class from host, which is declared above it and so is constructed first.
  ResList list{host};
};

TEST_F(ResListTest, ShowsExactlyTheItemsOfTheFullType) {
  struct Case {
    std::string type;
    std::vector<std::string> labels;
  };
  // The type is a label's prefix through its separator, or "" when it has none. Each fill shows
  // exactly the items whose type equals the requested one.
  const Case cases[] = {
      {"GUI:", {"GUI:A", "gui:b", "GUI:E"}},  // prefix compared without case; GUIX: and GUI_ apart
      {"gui:", {"GUI:A", "gui:b", "GUI:E"}},
      {"GUI_", {"GUI_D"}},
      {"", {"Plain"}},               // labels with neither separator
      {"Other:", {"Other:x"}},       // a literal prefix is its own type
      {"A_B:", {"A_B:C"}},           // a ':' wins over an earlier '_'
      {"NONE:", {}},
  };
  for (const auto& c : cases) {
    list.FillList(c.type);
    EXPECT_EQ(Labels(), c.labels) << c.type;
    ASSERT_TRUE(list.ShownType());
    EXPECT_EQ(*list.ShownType(), c.type);
  }
}

TEST_F(ResListTest, RowsCarryTheCurrentValueExtraAndIndexAndKeys) {
  CResItem a = doc.GetItems()[0];
  a.m_nCur = 1;
  a.m_nOp = ITEM_MODIFY;
  // Moving the current value to index 1 in the document, before the fill, makes the row carry
  // value 1, extra 1 and index 1.
  ASSERT_EQ(doc.ApplyItemOp(a), 0);
  list.FillList("GUI:");
  ASSERT_EQ(list.Rows().size(), 3u);
  const ResRow& row = list.Rows()[0];
  EXPECT_EQ(row.label, "GUI:A");
  EXPECT_EQ(row.value, "second\nline");
  EXPECT_EQ(row.extra, "ex1");
  EXPECT_EQ(row.index, 1);
  EXPECT_EQ(row.pos, 0);
  // 8 items: one digit.
  EXPECT_EQ(list.GetKeyDigits(), 1);
  ASSERT_EQ(list.Keys().size(), 3u);
  // A key's text is its position padded to GetKeyDigits, followed by the label. Keys follow the
  // rows, so GUI:E at position 7 is the third key.
  EXPECT_EQ(list.KeyText(list.Keys()[0]), "0GUI:A");
  EXPECT_EQ(list.KeyText(list.Keys()[1]), "1gui:b");
  EXPECT_EQ(list.KeyText(list.Keys()[2]), "7GUI:E");
}

TEST_F(ResListTest, KeyWidthFollowsTheItemCountAtTheFill) {
  // Ten items need two digits, so GUI:F at position 8 becomes "08GUI:F".
  AppendItems(doc, {Item("GUI:F"), Item("GUI:G")});  // 10 items
  list.FillList("GUI:");
  EXPECT_EQ(list.GetKeyDigits(), 2);
  EXPECT_EQ(list.KeyText(list.Keys()[0]), "00GUI:A");
  EXPECT_EQ(list.KeyText(list.Keys()[3]), "08GUI:F");
}

TEST_F(ResListTest, FindPositionThroughKeysIsExactThroughTheDocumentIgnoresCase) {
  list.FillList("GUI:");
  // With true the lookup goes through the keys, matching case exactly and finding only shown rows.
  // With false it searches the whole document and ignores case.
  EXPECT_EQ(list.FindPosition("gui:b", true), 1);
  EXPECT_EQ(list.FindPosition("GUI:B", true), -1);
  EXPECT_EQ(list.FindPosition("Plain", true), -1);  // not shown, no key
  EXPECT_EQ(list.FindPosition("GUI:B", false), 1);
  EXPECT_EQ(list.FindPosition("plain", false), 4);
  EXPECT_EQ(list.FindPosition("missing", false), -1);
}

TEST_F(ResListTest, UpdateKeyListRemovesAndAppends) {
  list.FillList("GUI:");
  // Removes gui:b's key, then adds one for a new name at position 1; an added key goes to the end
  // of Keys.
  list.UpdateKeyList("gui:b", 0, true);
  EXPECT_EQ(list.FindPosition("gui:b", true), -1);
  list.UpdateKeyList("GUI:Renamed", 1, false);
  EXPECT_EQ(list.FindPosition("GUI:Renamed", true), 1);
  EXPECT_EQ(list.KeyText(list.Keys().back()), "1GUI:Renamed");
}

TEST_F(ResListTest, SelectsTheNamedRowOrTheFirst) {
  // Keeps the last focus row and scroll flag, with -2 meaning no selection reset has been seen.
  struct Observer : IResListObserver {
    void OnRowsReset() override { ++resets; }
    void OnSelectionReset(int focus, bool s) override { focusRow = focus, scroll = s; }
    int resets = 0;
    int focusRow = -2;
    bool scroll = false;
  } observer;
  list.SetObserver(&observer);

  // A found name selects and focuses its row and asks for scrolling. A name that is not shown
  // falls back to row 0 without scrolling, and a fill with no rows focuses -1 and selects nothing.
  // Each fill resets the rows once.
  list.FillList("GUI:", std::string_view("gui:E"));  // case ignored
  EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{2});
  EXPECT_EQ(observer.focusRow, 2);
  EXPECT_TRUE(observer.scroll);

  list.FillList("GUI:", std::string_view("GUI:Missing"));
  EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{0});
  EXPECT_EQ(observer.focusRow, 0);
  EXPECT_FALSE(observer.scroll);

  list.FillList("NONE:");
  EXPECT_TRUE(list.GetSelectedRows().empty());
  EXPECT_FALSE(list.HasSelection());
  EXPECT_EQ(observer.focusRow, -1);
  EXPECT_EQ(observer.resets, 3);
}

TEST_F(ResListTest, OpensTheEditorOnlyOnARow) {
  std::vector<int> opened;
  list.onEditItem = [&](int row) { opened.push_back(row); };
  // The third argument asks for the editor, which opens through onEditItem with the row number
  // only when a row is selected after the fill.
  list.FillList("NONE:", std::nullopt, true);
  EXPECT_TRUE(opened.empty());
  list.FillList("GUI:", std::string_view("gui:b"), true);
  EXPECT_EQ(opened, std::vector<int>{1});
  list.FillList("GUI:", std::nullopt, false);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ResListTest, TheLastSelectedRowGivesTheItemInDisplayForm) {
  list.FillList("GUI:");
  CResItem a = doc.GetItems()[0];
  a.SetValue("x\ny\r\nz", 0);  // a stored CR LF keeps its one CR
  a.m_nOp = ITEM_MODIFY;
  ASSERT_EQ(doc.ApplyItemOp(a), 0);

  // Rows 2 and 0 are selected with the focus on 2, and the item returned is row 2's GUI:E. Values
  // are read from the document, which changed after the fill.
  list.SetSelection({2, 0}, 2);
  CResItem out;
  ASSERT_TRUE(list.GetSelectedItem(out));
  EXPECT_EQ(out.m_strName, "GUI:E");
  list.SetSelection({0}, 0);
  ASSERT_TRUE(list.GetSelectedItem(out));
  EXPECT_EQ(out.m_strName, "GUI:A");
  // Display form adds a CR only before a lone LF, and only in the current value; the host's output
  // gets the same text.
  EXPECT_EQ(out.GetValue(-1), "x\r\ny\r\nz");
  EXPECT_EQ(out.GetValue(1), "second\nline");  // only the current value
  EXPECT_EQ(host.output.back(), "x\r\ny\r\nz");
  // The document keeps its stored form.
  EXPECT_EQ(doc.GetItems()[0].GetValue(0), "x\ny\r\nz");
}

TEST_F(ResListTest, ARowThatNoLongerMatchesItsItemResolvesToNothing) {
  list.FillList("GUI:");
  list.SetSelection({1}, 1);
  // The document changes under the rows without a refill: gui:b's position now holds GUIX:C.
  CResItem b = doc.GetItems()[1];
  b.m_nOp = ITEM_DELETE;
  // A row resolves only while the item at its stored position still has its label, so row 1 now
  // gives -1 and GetSelectedItem fails.
  ASSERT_EQ(doc.ApplyItemOp(b), 0);
  CResItem out;
  EXPECT_FALSE(list.GetSelectedItem(out));
  EXPECT_EQ(list.ResolveRow(1), -1);
  // After the refill the rows point at their items again.
  list.Refill();
  EXPECT_EQ(list.Rows().size(), 2u);
  // Refill rebuilds two rows, and GUI:E now sits at position 6.
  EXPECT_EQ(list.ResolveRow(1), 6);
}

TEST_F(ResListTest, RowsOfTheSameLabelResolveToTheirOwnItems) {
  AppendItems(doc, {Item("GUI:A", {"second copy"})});
  list.FillList("GUI:");
  ASSERT_EQ(list.Rows().size(), 4u);
  list.SetSelection({3}, 3);
  CResItem out;
  ASSERT_TRUE(list.GetSelectedItem(out));
  // Row 3 is bound to the appended copy at position 8, not to the first GUI:A at 0.
  EXPECT_EQ(out.m_nPos, 8);
  EXPECT_EQ(out.GetValue(-1), "second copy");
}

TEST_F(ResListTest, RefillKeepsTheSelectedItemsAsPositionsMove) {
  list.FillList("GUI:");
  list.SetSelection({1, 2}, 2);
  // An item inserted before them shifts every position.
  CResItem n = Item("GUI_New", {"n"});
  n.m_nOp = ITEM_INSERT;
  // Refill must find the selected items again at their shifted positions, keeping both of them
  // selected and the focus on GUI:E.
  ASSERT_GE(doc.ApplyItemOp(n), 0);
  list.Refill();
  std::vector<std::string> selected;
  for (int r : list.GetSelectedRows()) selected.push_back(list.Rows()[r].label);
  EXPECT_EQ(selected, (std::vector<std::string>{"gui:b", "GUI:E"}));
  EXPECT_EQ(list.Rows()[list.GetFocusRow()].label, "GUI:E");
  for (int r = 0; r < static_cast<int>(list.Rows().size()); ++r)
    EXPECT_EQ(doc.GetItems()[list.ResolveRow(r)].m_strName, list.Rows()[r].label);
}

TEST_F(ResListTest, RefillAfterARenameKeepsThePlace) {
  list.FillList("GUI:");
  list.SetSelection({1}, 1);
  CResItem b = doc.GetItems()[1];
  b.m_strName = "GUI:Bee";
  b.m_nOp = ITEM_RENAME;
  // After a rename the selection follows the item, not the old label.
  ASSERT_EQ(doc.ApplyItemOp(b), 0);
  list.Refill();
  ASSERT_EQ(list.GetSelectedRows(), std::vector<int>{1});
  EXPECT_EQ(list.Rows()[1].label, "GUI:Bee");
}

TEST_F(ResListTest, CountsTextDropsFiveOfTheSixLeadingBlanks) {
  list.SetTypeCount(12);
  list.FillList("GUI:");
  // One leading blank, then the set type count, the shown rows and the document's total items: 12,
  // 3 and 8. CountsText returns the same string the host got.
  EXPECT_EQ(host.counts.back(), " 类型数:12  当前项目数:3  总计:8");
  EXPECT_EQ(list.CountsText(), host.counts.back());
}

TEST(ResListEmpty, AnEmptyDocumentShowsAnEmptyListAndZeroCounts) {
  CTVLResEditorDoc doc;
  doc.OnNewDocument();
  RecordingHost host;
  ResList list(host);
  list.SetDocument(&doc);
  // With no items the fill still reports counts, all zero, and no row can be selected for the
  // editor.
  list.FillList("", std::nullopt, true);
  EXPECT_TRUE(list.Rows().empty());
  EXPECT_FALSE(list.HasSelection());
  ASSERT_FALSE(host.counts.empty());
  EXPECT_EQ(host.counts.back(), " 类型数:0  当前项目数:0  总计:0");
  CResItem out;
  EXPECT_FALSE(list.GetSelectedItem(out));
}

TEST_F(ResListTest, FocusShowsTheValueAndFollowsTheTableForNewType) {
  list.FillList("GUI_");
  host.output.clear();
  // Focus sends the focused row's value, GUI_D's "d", and the new-type flag; closing the frame
  // clears the host once.
  list.OnSetFocus();
  EXPECT_EQ(host.output, std::vector<std::string>{"d"});
  ASSERT_TRUE(host.newType);
  EXPECT_FALSE(*host.newType);  // a table that was never read offers no new type
  list.OnFrameClose();
  EXPECT_EQ(host.clears, 1);
}


// ---- labels that differ only in letter case, and labels that appear twice ----

// Counts what the list tells the view; a header sort may show the rows in reverse.
struct CountingObserver : IResListObserver {
  void OnRowsReset() override { ++resets; }
  void OnSelectionReset(int focus, bool s) override { focusRow = focus, scroll = s; }
  void OnRowChanged(int row) override { changed.push_back(row); }
  // Row r shows at screen row rows-1-r when reversed, so rows must hold the row count for the
  // mapping to be right.
  int ScreenRowOf(int row) const override { return reversed ? rows - 1 - row : row; }
  int resets = 0;
  int focusRow = -2;
  bool scroll = false;
  std::vector<int> changed;
  bool reversed = false;
  int rows = 0;
};

class SameLabelList : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.OnNewDocument();
    // Positions: 0 A:first, then the type TXT_ at 1 to 4.
    AppendItems(doc, {Item("A:first", {"a"}), Item("txt_defense_tab", {"lower"}),
                      Item("TXT_DEFENSE_TAB", {"upper"}), Item("TXT_Dup", {"first copy"}),
                      Item("TXT_Dup", {"second copy", "other value"})});
    list.SetDocument(&doc);
    list.SetObserver(&observer);
  }
  // The positions of the selected rows' items.
  std::vector<int> SelectedPositions() const {
    std::vector<int> out;
    for (int r : list.GetSelectedRows()) out.push_back(list.Rows()[r].pos);
    return out;
  }
  // Applies an operation to a copy of the item at pos. A modify first sets value 0 to "changed",
  // and a negative result fails the test.
  void Apply(int pos, int op) {
    CResItem r = doc.GetItems()[static_cast<std::size_t>(pos)];
    r.m_nOp = op;
    if (op == ITEM_MODIFY) r.SetValue("changed", 0);
    ASSERT_GE(doc.ApplyItemOp(r), 0);
  }

  CTVLResEditorDoc doc;
  RecordingHost host;
  ResList list{host};
  CountingObserver observer;
};

TEST_F(SameLabelList, ANameSelectsTheExactLabelBeforeOneInOtherCase) {
  const struct {
    const char* name;
    int pos;
    const char* output;
  } cases[] = {{"TXT_DEFENSE_TAB", 2, "upper"},
               {"txt_defense_tab", 1, "lower"},
               {"Txt_Defense_Tab", 1, "lower"},  // no exact one: the first in other case
               {"TXT_Dup", 3, "first copy"},      // of equals, the first
               {"txt_dup", 3, "first copy"}};
  // Each fill selects one row by name: the exact label first, otherwise the first label equal when
  // case is ignored, and the first of equal labels. FindPosition, ignoring case, agrees.
  for (const auto& c : cases) {
    list.FillList("TXT_", std::string_view(c.name));
    EXPECT_EQ(SelectedPositions(), std::vector<int>{c.pos}) << c.name;
    EXPECT_EQ(host.output.back(), c.output) << c.name;
    EXPECT_EQ(list.FindPosition(c.name, false), c.pos) << c.name;
  }
}

TEST_F(SameLabelList, APositionSelectsThatItemsOwnRow) {
  const struct {
    int pos;
    int row;  // the row selected and focused
    bool scroll;
  } cases[] = {{4, 3, true}, {3, 2, true}, {2, 1, true},
               {0, 0, false},    // not in the type: row 0
               {99, 0, false}};  // not in the table
  // Rows hold positions 1 to 4 in order, so position p is row p-1 and gets scrolled to. A position
  // outside the type or outside the table falls back to row 0 without scrolling.
  for (const auto& c : cases) {
    list.FillListAt("TXT_", c.pos);
    EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{c.row}) << c.pos;
    EXPECT_EQ(observer.focusRow, c.row) << c.pos;
    EXPECT_EQ(observer.scroll, c.scroll) << c.pos;
  }
  std::vector<int> opened;
  list.onEditItem = [&](int row) { opened.push_back(row); };
  // Opening the editor at position 4 passes row 3, and the item selected is the second TXT_Dup.
  list.FillListAt("TXT_", 4, true);
  EXPECT_EQ(opened, std::vector<int>{3});
  CResItem out;
  ASSERT_TRUE(list.GetSelectedItem(out));
  EXPECT_EQ(out.GetValue(-1), "second copy");
}

TEST_F(SameLabelList, RefillKeepsTheSelectedCopyAloneAsItemsComeAndGo) {
  list.FillListAt("TXT_", 4);  // the second TXT_Dup
  // After a change to the selected copy, Refill must not also select the other TXT_Dup that shares
  // its label.
  Apply(4, ITEM_MODIFY);
  list.Refill();
  EXPECT_EQ(SelectedPositions(), std::vector<int>{4}) << "the other copy is not selected";

  // An item inserted before it, then the other copy deleted: still this one, and only it.
  CResItem n = Item("A:second", {"n"});
  n.m_nOp = ITEM_INSERT;
  // The insert returns position 1, which moves the selected copy from 4 to 5. Deleting the other
  // copy at 4 then brings it back to 4.
  ASSERT_EQ(doc.ApplyItemOp(n), 1);
  list.Refill();
  EXPECT_EQ(SelectedPositions(), std::vector<int>{5});
  Apply(4, ITEM_DELETE);
  list.Refill();
  EXPECT_EQ(SelectedPositions(), std::vector<int>{4});
  CResItem out;
  ASSERT_TRUE(list.GetSelectedItem(out));
  EXPECT_EQ(out.GetValue(0), "changed");

  // Two selected rows of the same label stay two, and the focus stays on its item.
  list.FillList("TXT_");
  // The rows are now positions 2, 3 and 4. Rows 0 and 1 are the two case variants of the defense
  // label, and a change at position 2 must keep both selected and the focus on it.
  list.SetSelection({0, 1}, 0);
  Apply(2, ITEM_MODIFY);
  list.Refill();
  EXPECT_EQ(SelectedPositions(), (std::vector<int>{2, 3}));
  EXPECT_EQ(list.Rows()[list.GetFocusRow()].pos, 2);
}

TEST_F(SameLabelList, SelectingAShownPositionMovesTheSelectionWithoutAFill) {
  list.FillList("TXT_");
  const int resets = observer.resets;
  // The current value moved, as a search by content moves it.
  doc.SetCurrentValue(4, 1);
  // Updates row 3 in place and reports it through OnRowChanged instead of resetting the rows,
  // taking in the new value and index.
  ASSERT_TRUE(list.SelectPosition(4));
  EXPECT_EQ(observer.resets, resets) << "no fill";
  EXPECT_EQ(observer.changed, std::vector<int>{3});
  EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{3});
  EXPECT_TRUE(observer.scroll);
  EXPECT_EQ(list.Rows()[3].value, "other value");
  EXPECT_EQ(list.Rows()[3].index, 1);
  EXPECT_EQ(host.output.back(), "other value");

  // A position the rows do not show, or a row made before its item changed: nothing moves.
  EXPECT_FALSE(list.SelectPosition(0));
  Apply(1, ITEM_DELETE);  // every row after it now stands for another item
  // After position 1 is deleted, row 1 still records position 2, whose item now has another label,
  // so the selection stays as it was.
  EXPECT_FALSE(list.SelectPosition(2));
  EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{3});
}

TEST_F(SameLabelList, TheLastSelectedRowIsTheLowestOnScreen) {
  list.FillList("TXT_");
  observer.rows = static_cast<int>(list.Rows().size());
  list.SetSelection({1, 2}, 2);
  CResItem out;
  ASSERT_TRUE(list.GetSelectedItem(out));
  EXPECT_EQ(out.m_nPos, 3);
  // Sorted in reverse on screen: row 1 stands below row 2.
  observer.reversed = true;
  // Reversed, row 1 shows at screen row 2 and row 2 at screen row 1. Row 1 is then the lowest and
  // gives position 2.
  EXPECT_EQ(list.LastSelectedRow(), 1);
  ASSERT_TRUE(list.GetSelectedItem(out));
  EXPECT_EQ(out.m_nPos, 2);
  EXPECT_EQ(out.GetValue(-1), "upper");
}

TEST_F(SameLabelList, RemovingAKeyTakesTheOneOfThatPosition) {
  list.FillList("TXT_");
  // Two keys share TXT_Dup, and removal takes the one at position 4, leaving position 3's key as
  // the third.
  list.UpdateKeyList("TXT_Dup", 4, true);
  EXPECT_EQ(list.FindPosition("TXT_Dup", true), 3);
  ASSERT_EQ(list.Keys().size(), 3u);
  EXPECT_EQ(list.Keys()[2].pos, 3);
  // No key of that position: the first of the label goes.
  list.UpdateKeyList("TXT_Dup", 9, true);
  EXPECT_EQ(list.FindPosition("TXT_Dup", true), -1);
}

}  // namespace
}  // namespace tvl
