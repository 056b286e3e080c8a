/*
 * Unit tests of CResItem on its own: how an index argument picks a value, how Assign,
 * SetFromImport, MoveValueFrom, MoveValue and RemoveValue keep the values, extras and wide-form
 * arrays the same length, when an item counts as an empty label, and how a label maps to its type,
 * display name and case-blind type key. Items are built with the local Item helper, so every value
 * carries an extra and a wide flag derived from it, which lets a test see whether all three moved
 * together.
 */
#include "csf/res_item.h"

#include <gtest/gtest.h>

namespace tvl {
namespace {

// Each value v gets extra "x"+v and wide flag v.size() % 2, so "a" gets "xa" and 1, and "bb" would
// get 0.
CResItem Item(std::string name, std::vector<std::string> values, int op = ITEM_STATE_READ) {
  CResItem item;
  item.m_strName = std::move(name);
  for (auto& v : values) item.AppendValue(v, "x" + v, static_cast<unsigned>(v.size() % 2));
  item.m_nOp = op;
  return item;
}

// An index past the end reads the last value (5 of two gives "b"), and -1 reads m_nCur. The
// setters follow the same rule: with m_nCur at 1, SetValue at 9 and SetExtra at -1 both land on
// index 1, and SetWide stores 7 as flag 1.
TEST(ResItem, IndexRuleSelectsCurrentAndClampsToLast) {
  CResItem item = Item("A:a", {"a", "b"});
  EXPECT_EQ(item.GetValue(5), "b");
  EXPECT_EQ(item.GetExtra(5), "xb");
  EXPECT_EQ(item.GetValue(0), "a");
  item.m_nCur = 1;
  EXPECT_EQ(item.GetValue(-1), "b");
  item.SetValue("c", 9);
  item.SetExtra("e", -1);
  item.SetWide(1, 7);
  EXPECT_EQ(item.m_aValues, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(item.m_aExtras, (std::vector<std::string>{"xa", "e"}));
  EXPECT_EQ(item.GetWide(1), 1u);
}

// With no values, reads give empty text or zero and SetValue adds nothing, even though m_nCur
// points at 3.
TEST(ResItem, AccessorsOnAnItemWithoutValuesAreHarmless) {
  CResItem item;
  item.m_nCur = 3;
  EXPECT_EQ(item.GetValue(-1), "");
  EXPECT_EQ(item.GetWide(0), 0u);
  EXPECT_FALSE(item.GetWForm(0));
  item.SetValue("x", 0);
  EXPECT_EQ(item.GetValueCount(), 0);
}

// A source whose op is ITEM_REINDEX hands over only m_nPos; the target's name, values and op stay.
TEST(ResItem, AssignFromReindexCopiesThePositionOnly) {
  CResItem target = Item("A:a", {"a"});
  const CResItem before = target;
  CResItem src = Item("B:b", {"x", "y"});
  src.m_nOp = ITEM_REINDEX;
  src.m_nPos = 42;
  target.Assign(src);
  CResItem expected = before;
  expected.m_nPos = 42;
  EXPECT_EQ(target, expected);
}

// Targets with fewer, as many and more values than the source's three all end equal to it, so
// Assign has to resize the arrays rather than overwrite index by index.
TEST(ResItem, AssignCopiesEveryValueWhateverTheTargetHeld) {
  CResItem src = Item("B:b", {"x", "y", "z"}, ITEM_INSERT);
  src.m_aWForm[1] = 1;
  src.m_nCur = 2;
  src.m_nPos = 7;
  for (int n : {1, 3, 5}) {
    CResItem target = Item("A:a", std::vector<std::string>(n, "q"));
    target.Assign(src);
    EXPECT_EQ(target, src) << n << " values before";
  }
}

// IsEmptyLabel depends on the value count and the op only, not on the value's text.
// WritesWithoutStrings also needs the one value and its extra to be empty.
TEST(ResItem, EmptyLabelNeedsOneValueAndOpZero) {
  EXPECT_TRUE(Item("a", {""}, ITEM_STATE_NO_STRINGS).IsEmptyLabel());
  EXPECT_FALSE(Item("a", {""}, ITEM_STATE_READ).IsEmptyLabel());
  EXPECT_FALSE(Item("a", {"", ""}, ITEM_STATE_NO_STRINGS).IsEmptyLabel());

  CResItem placeholder;
  placeholder.AppendValue("");
  EXPECT_TRUE(placeholder.WritesWithoutStrings());
  placeholder.SetValue("typed", 0);
  EXPECT_TRUE(placeholder.IsEmptyLabel());
  EXPECT_FALSE(placeholder.WritesWithoutStrings());
  placeholder.SetValue("", 0);
  placeholder.SetExtra("extra", 0);
  EXPECT_FALSE(placeholder.WritesWithoutStrings());
}

// Name and op come from the call. An index in range replaces that value, extra and wide flag; any
// other index, negative or past the end, appends and makes the new value current. A non-zero wide
// flag is stored as 1.
TEST(ResItem, SetFromImportReplacesOrAppends) {
  struct Case {
    int index;
    unsigned wide;
    std::vector<std::string> values;
    int cur;
    unsigned wideAt;
  };
  const Case cases[] = {
      {0, 1, {"new"}, 0, 1},         // replaces the one value
      {1, 0, {"old", "new"}, 1, 0},  // appends and makes it current
      {9, 0, {"old", "new"}, 1, 0},  // past the end appends
      {-1, 0, {"old", "new"}, 1, 0}, // a negative index appends too
      {-5, 7, {"old", "new"}, 1, 1}, // any wide flag but 0 is 1
  };
  for (const auto& c : cases) {
    CResItem item = Item("A:old", {"old"});
    item.m_aWForm[0] = 1;
    item.SetFromImport({"A:label", "new", "ex", c.index, c.wide}, ITEM_MODIFY);
    SCOPED_TRACE(c.index);
    EXPECT_EQ(item.m_strName, "A:label");
    EXPECT_EQ(item.m_nOp, ITEM_MODIFY);
    EXPECT_EQ(item.m_aValues, c.values);
    EXPECT_EQ(item.m_nCur, c.cur);
    EXPECT_EQ(item.GetExtra(c.cur), "ex");
    EXPECT_EQ(item.GetWide(c.cur), c.wideAt);
    EXPECT_EQ(item.m_aExtras.size(), item.m_aValues.size());
    EXPECT_EQ(item.m_aWForm.size(), item.m_aValues.size());
    EXPECT_TRUE(item.GetWForm(0));  // the record's shape stays with the value
  }
}

// With index -1 the source's current value ("two" at m_nCur 1) is copied with its extra and wide
// flag, appended and made current, the source's op is taken, and the new index is returned.
// Copying from the item itself at index 0 appends "mine" at 2.
TEST(ResItem, MoveValueFromAppendsTheSourcesValueAndLeavesTheSource) {
  CResItem src = Item("A:s", {"one", "two"}, ITEM_PASTE_CONTENT);
  src.m_nCur = 1;
  const CResItem srcBefore = src;
  CResItem item = Item("A:t", {"mine"});
  EXPECT_EQ(item.MoveValueFrom(src, -1), 1);
  EXPECT_EQ(item.m_aValues, (std::vector<std::string>{"mine", "two"}));
  EXPECT_EQ(item.GetExtra(1), "xtwo");
  EXPECT_EQ(item.GetWide(1), src.GetWide(1));
  EXPECT_EQ(item.m_nCur, 1);
  EXPECT_EQ(item.m_nOp, ITEM_PASTE_CONTENT);
  EXPECT_EQ(src, srcBefore);
  EXPECT_EQ(item.MoveValueFrom(item, 0), 2);  // from itself
  EXPECT_EQ(item.GetValue(2), "mine");
}

// MoveValue(2, 0) rotates "c" to the front together with its extra and wide-form flag, and
// RemoveValue drops one entry from each array.
TEST(ResItem, ValueEditsKeepTheArraysParallel) {
  CResItem item = Item("A:a", {"a", "b", "c"});
  item.m_aWForm[2] = 1;
  item.MoveValue(2, 0);
  EXPECT_EQ(item.m_aValues, (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(item.m_aExtras, (std::vector<std::string>{"xc", "xa", "xb"}));
  EXPECT_TRUE(item.GetWForm(0));
  item.RemoveValue(0);
  EXPECT_EQ(item.m_aValues, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(item.m_aWForm, (std::vector<std::uint8_t>{0, 0}));
  item.RemoveValue(5);  // out of range: nothing
  EXPECT_EQ(item.GetValueCount(), 2);
}

// A ':' ends the type even after an earlier '_'; otherwise the first '_' read as a character does.
// With neither, the type is empty and shown as "Other", while a literal "Other:" stays a type of
// its own with a different key.
TEST(ResItem, TypeRule) {
  struct Case {
    std::string name, type, display;
  };
  const Case cases[] = {
      {"GUI:Cancel", "GUI:", "GUI"},
      {"NAME_Tank", "NAME_", "NAME"},
      {"A_B:C", "A_B:", "A_B"},  // a ':' wins over an earlier '_'
      {"X:", "X:", "X"},
      {":abc", ":", ""},
      {"ABC", "", "Other"},      // no separator: a type of its own
      {"Other:ABC", "Other:", "Other"},
      {"\xB0\x5FX", "", "Other"},  // 0x5F is the trail byte of a legacy character, not '_'
      {"\xB0\x5F:y", "\xB0\x5F:", "\xB0\x5F"},
      {"中_文", "中_", "中"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ItemType(c.name), c.type) << c.name;
    EXPECT_EQ(TypeDisplayName(ItemType(c.name)), c.display) << c.name;
  }
  EXPECT_EQ(TypeKey("gui:"), TypeKey("GUI:"));
  EXPECT_NE(TypeKey(ItemType("ABC")), TypeKey(ItemType("Other:x")));
}

// The flag selects a case-blind comparison: "GUI:Ok" and "gui:OK" match only when it is true.
TEST(ResItem, SameNameByteForByteOrIgnoringCase) {
  const CResItem a = Item("GUI:Ok", {"x"});
  const CResItem b = Item("gui:OK", {"y"});
  EXPECT_TRUE(a.IsSameName(b, true));
  EXPECT_FALSE(a.IsSameName(b, false));
  EXPECT_TRUE(a.IsSameName(a, false));
}

}  // namespace
}  // namespace tvl
