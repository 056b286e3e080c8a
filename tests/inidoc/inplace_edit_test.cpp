/*
 * Checks the pure helpers behind editing a table cell in place: which editor each of six columns
 * gets, when a combo box must be refilled, what each combo list holds, and how an entry is looked
 * up. It also covers how reported font families are cut down to plain names, which point sizes are
 * accepted, and what text Escape restores. The last test checks that the find and replace dialog
 * templates carry their controls. Each test compares fixed inputs against a table of expected
 * results and streams the column or input into any failure message.
 */
#include "inidoc/inplace_edit.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "res/command_ids.h"
#include "res/dialogs_inidoc.h"

using namespace tvl;

namespace {

TEST(InPlaceEditTest, EditorOfEachColumn) {
  // Columns 1 and 3 get a combo box, columns 2 and 4 an edit box, and columns 0 and 5 none.
  // Indexes outside 0..5 also give None.
  const InPlaceEditorKind kinds[] = {InPlaceEditorKind::None,  InPlaceEditorKind::Combo,
                                     InPlaceEditorKind::Edit,  InPlaceEditorKind::Combo,
                                     InPlaceEditorKind::Edit,  InPlaceEditorKind::None};
  for (int col = 0; col < 6; ++col) EXPECT_EQ(EditorOfColumn(col), kinds[col]) << col;
  EXPECT_EQ(EditorOfColumn(-1), InPlaceEditorKind::None);
  EXPECT_EQ(EditorOfColumn(6), InPlaceEditorKind::None);
}

TEST(InPlaceEditTest, ComboIsRefilledOnlyWhenTheColumnNeedsTheOtherList) {
  struct Case {
    int col;
    int count;
    std::optional<ComboList> refill;
  };
  // The count is the number of entries the combo holds now. Column 1 needs the font list and is
  // refilled at 0 or 2 entries but not at 3 or 200. Column 3 needs the style list and keeps a
  // combo of 1 or 2 entries but refills one of 0, 3 or 200. Edit columns 2 and 4 give no refill.
  const Case cases[] = {
      {1, 0, ComboList::Fonts},  {1, 2, ComboList::Fonts},   {1, 3, std::nullopt},
      {1, 200, std::nullopt},    {3, 0, ComboList::Styles},  {3, 1, std::nullopt},
      {3, 2, std::nullopt},      {3, 3, ComboList::Styles},  {3, 200, ComboList::Styles},
      {2, 0, std::nullopt},      {4, 0, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ComboRefill(c.col, c.count), c.refill) << c.col << " " << c.count;
}

TEST(InPlaceEditTest, ComboEntriesAndTheirLookup) {
  const std::vector<std::string> fonts = {"Arial", "Courier New", "宋体"};
  // The style list is fixed and ignores the fonts passed in; the font list is the vector as given.
  EXPECT_EQ(ComboEntries(ComboList::Fonts, fonts), fonts);
  EXPECT_EQ(ComboEntries(ComboList::Styles, fonts), (std::vector<std::string>{"标准", "加粗"}));
  // The lookup ignores case but needs the whole entry: "Courier" is only a prefix and finds
  // nothing, and an empty list gives -1.
  EXPECT_EQ(FindComboEntry(fonts, "courier NEW"), 1);
  EXPECT_EQ(FindComboEntry(fonts, "宋体"), 2);
  EXPECT_EQ(FindComboEntry(fonts, "Courier"), -1);
  EXPECT_EQ(FindComboEntry(fonts, "N/A"), -1);
  EXPECT_EQ(FindComboEntry({}, ""), -1);
}

// What the font lists hold of the families the system reports: a name a game's INI file can use.
TEST(InPlaceEditTest, FontListsHoldPlainFamilyNamesOnceEachSorted) {
  const std::vector<std::string> reported = {
      "Nimbus Sans [urw]", "DejaVu Sans", "C059 [UKWN]", "Nimbus Sans [UKWN]", "Sans Serif",
      "serif", "Monospace", "Sans", "Mono", "文泉驿正黑", "dejavu sans", "C059 [urw]",
      "  ", "Noto Sans CJK SC", "Bitstream [Vera] Sans", "Arial"};
  // In the expected list, a trailing bracketed tag is dropped, so both "Nimbus Sans" entries
  // become one; a bracket in the middle stays. Names equal but for case keep the first spelling
  // seen. Sans Serif, serif, Monospace, Sans, Mono and the blank name are left out, and the rest
  // are sorted.
  EXPECT_EQ(PlainFontFamilies(reported),
            (std::vector<std::string>{"Arial", "Bitstream [Vera] Sans", "C059", "DejaVu Sans",
                                      "Nimbus Sans", "Noto Sans CJK SC", "文泉驿正黑"}));
  EXPECT_TRUE(PlainFontFamilies({}).empty());
}

TEST(InPlaceEditTest, PointSizeRange) {
  struct Case {
    const char* text;
    bool allowed;
  };
  // The accepted range is 4 to 72 inclusive. Leading spaces and a plus sign are allowed, and text
  // after the digits is ignored ("12pt" passes). An empty string, a minus sign or a leading letter
  // is refused.
  const Case cases[] = {{"4", true},   {"72", true},  {"3", false},  {"73", false},
                        {"0", false},  {"", false},   {"x12", false}, {"12pt", true},
                        {"+8", true},  {"-8", false}, {"  9", true}};
  for (const Case& c : cases) EXPECT_EQ(IsPointSizeAllowed(c.text), c.allowed) << c.text;
}

TEST(InPlaceEditTest, EscapeTextIsTakenEachTimeTheEditIsShown) {
  // Saved starts empty, and each OnShown overwrites it, so Escape restores the latest text shown
  // rather than the first.
  InPlaceEditText saved;
  EXPECT_EQ(saved.Saved(), "");
  saved.OnShown("18");
  EXPECT_EQ(saved.Saved(), "18");
  saved.OnShown("100");  // shown again after a refused size
  EXPECT_EQ(saved.Saved(), "100");
}

TEST(TextDialogTemplatesTest, FindAndReplaceDialogsHaveTheirControls) {
  const DialogTemplate* find = FindInidocDialogTemplate(IDD_TEXT_FIND);
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->caption, "查找");
  // Both templates must have the find-what box, match case and the two buttons; only Find also has
  // the search direction buttons.
  for (int id : std::initializer_list<int>{IDC_FIND_WHAT, IDC_MATCH_CASE, IDC_SEARCH_UP, IDC_SEARCH_DOWN, int(IDOK),
                 int(IDCANCEL)})
    EXPECT_NE(find->Find(id), nullptr) << id;
  const DialogTemplate* replace = FindInidocDialogTemplate(IDD_TEXT_REPLACE);
  ASSERT_NE(replace, nullptr);
  EXPECT_EQ(replace->caption, "替换");
  for (int id : std::initializer_list<int>{IDC_FIND_WHAT, IDC_REPLACE_WITH, IDC_MATCH_CASE, IDC_REPLACE, IDC_REPLACE_ALL,
                 int(IDOK), int(IDCANCEL)})
    EXPECT_NE(replace->Find(id), nullptr) << id;
  EXPECT_EQ(replace->Find(IDC_SEARCH_UP), nullptr);
  // An id that names no template gives null rather than a fallback.
  EXPECT_EQ(FindInidocDialogTemplate(1), nullptr);
}

}  // namespace
