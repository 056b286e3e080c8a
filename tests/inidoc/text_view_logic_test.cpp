/*
 * Tests the view-independent logic behind find and replace in the text view. It covers searching
 * forward or backward from a selection, replacing every match, telling whether the selection
 * already equals the search text, choosing the find dialog's starting text, and the message shown
 * when nothing is found. Positions are UTF-16 unit offsets, and a TextRange is half-open, start to
 * end.
 */
#include "inidoc/text_view_logic.h"

#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/text.h"

using namespace tvl;

namespace {

struct FindCase {
  const char* name;
  std::u16string text;
  TextRange selection;
  std::u16string find;
  bool forward;
  bool matchCase;
  std::optional<TextRange> found;
};

TEST(TextViewLogicTest, FindInEditText) {
  const std::u16string t = u"abc ABC abc";
  // Forward, a match must start at or after the selection's start, or after it when the selection
  // itself is a match. Backward, a match must start before the selection's start. Neither
  // direction wraps. Empty find text, or a selection past the text, finds nothing. Ignoring case
  // does not fold "Ä" into "ä", so the search finds offset 5, not 3.
  const FindCase cases[] = {
      {"from the caret", t, {0, 0}, u"abc", true, false, TextRange{0, 3}},
      {"other capitals", t, {1, 1}, u"abc", true, false, TextRange{4, 7}},
      {"case counts", t, {1, 1}, u"abc", true, true, TextRange{8, 11}},
      {"steps past a selected match", t, {0, 3}, u"ABC", true, false, TextRange{4, 7}},
      {"inside a selection that differs", t, {2, 6}, u"c", true, false, TextRange{2, 3}},
      {"no wrap-around at the end", t, {8, 11}, u"abc", true, false, std::nullopt},
      {"caret at the end", t, {11, 11}, u"c", true, false, std::nullopt},
      {"backward from a match", t, {8, 11}, u"abc", false, false, TextRange{4, 7}},
      {"backward from the end", t, {11, 11}, u"abc", false, false, TextRange{8, 11}},
      {"backward at the start", t, {0, 3}, u"abc", false, false, std::nullopt},
      {"backward case counts", t, {8, 11}, u"abc", false, true, TextRange{0, 3}},
      {"longer than the text", u"ab", {0, 0}, u"abc", true, false, std::nullopt},
      {"empty find text", t, {0, 0}, u"", true, false, std::nullopt},
      {"selection beyond the text", t, {5, 40}, u"abc", true, false, std::nullopt},
      {"non-ASCII letters are compared exactly", u"字体 Ä ä", {0, 0}, u"ä", true, false,
       TextRange{5, 6}},
      {"across a line end", u"one\ntwo", {0, 0}, u"e\nt", true, false, TextRange{2, 5}},
  };
  for (const FindCase& c : cases)
    EXPECT_EQ(FindInEditText(c.text, c.selection, c.find, c.forward, c.matchCase), c.found)
        << c.name;
}

TEST(TextViewLogicTest, RepeatedSearchesVisitEveryMatchOnce) {
  // Starting from a selected match, the next search begins one unit after its start rather than
  // after its end. So "aa" in "aaaa" is found at 0, 1 and 2 both ways, and the loop stops when the
  // search returns nothing.
  const std::u16string text = u"aaaa";
  TextRange sel{0, 0};
  std::vector<int> starts;
  while (auto hit = FindInEditText(text, sel, u"aa", true, false)) {
    starts.push_back(hit->start);
    sel = *hit;
  }
  EXPECT_EQ(starts, (std::vector<int>{0, 1, 2}));
  starts.clear();
  sel = {4, 4};
  while (auto hit = FindInEditText(text, sel, u"aa", false, false)) {
    starts.push_back(hit->start);
    sel = *hit;
  }
  EXPECT_EQ(starts, (std::vector<int>{2, 1, 0}));
}

TEST(TextViewLogicTest, ReplaceAll) {
  struct Case {
    const char* name;
    std::u16string text, find, replace;
    bool matchCase;
    std::u16string after;  // nothing to replace: empty
    int count;
  };
  // Matches are taken left to right without overlap and never inside replacement text, so "aXa"
  // gives two matches and "aaaa" with "aa" gives two. No match gives an empty result instead of a
  // count of 0.
  const Case cases[] = {
      {"every match, case ignored", u"Arial 10, arial 12", u"ARIAL", u"Courier", false,
       u"Courier 10, Courier 12", 2},
      {"case counts", u"Arial 10, arial 12", u"arial", u"Courier", true,
       u"Arial 10, Courier 12", 1},
      {"replacement holding the text is not searched again", u"aXa", u"a", u"aa", false,
       u"aaXaa", 2},
      {"matches do not overlap", u"aaaa", u"aa", u"b", false, u"bb", 2},
      {"shorter replacement", u"x = 1\nx = 2", u"x = ", u"", false, u"1\n2", 2},
      {"no match", u"abc", u"d", u"e", false, u"", 0},
  };
  for (const Case& c : cases) {
    const auto r = ReplaceAllInEditText(c.text, c.find, c.replace, c.matchCase);
    if (c.count == 0) {
      EXPECT_FALSE(r) << c.name;
      continue;
    }
    ASSERT_TRUE(r) << c.name;
    // Each match alone is replaced, from the last to the first.
    std::u16string after = c.text;
    // Replacing from the last match to the first keeps the offsets of earlier matches valid.
    for (auto m = r->matches.rbegin(); m != r->matches.rend(); ++m) {
      EXPECT_EQ(m->end - m->start, static_cast<int>(c.find.size())) << c.name;
      after.replace(static_cast<std::size_t>(m->start), c.find.size(), c.replace);
    }
    EXPECT_EQ(after, c.after) << c.name;
    EXPECT_EQ(static_cast<int>(r->matches.size()), c.count) << c.name;
  }
  // Only the matches change, never the text between them; the caret follows the last one.
  const auto r = ReplaceAllInEditText(u"hed X mid x tl", u"x", u"bb", false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->matches, (std::vector<TextRange>{{4, 5}, {10, 11}}));
  // Replacing x at 4 with "bb" moves the second match from 10 to 11, and its two units end at 13.
  // In "aXa" with an empty replacement, the second "a" shifts from 2 to 1 and vanishes, leaving
  // the caret at 1.
  EXPECT_EQ(r->caret, 13);
  EXPECT_EQ(ReplaceAllInEditText(u"aXa", u"a", u"", false)->caret, 1);
}

TEST(TextViewLogicTest, SameAsSelected) {
  // Case is ignored only when matchCase is false, and a selection that runs past the text, like
  // 3..9 in a five-letter word, never matches.
  EXPECT_TRUE(SameAsSelected(u"Hello", {0, 5}, u"hello", false));
  EXPECT_FALSE(SameAsSelected(u"Hello", {0, 5}, u"hello", true));
  EXPECT_FALSE(SameAsSelected(u"Hello", {0, 4}, u"hello", false));
  EXPECT_FALSE(SameAsSelected(u"Hello", {3, 9}, u"lo", false));
}

TEST(TextViewLogicTest, InitialFindText) {
  TextFindState state;
  state.find = u"last";
  // The selection is used up to its first line end: 0..7 gives "one". A selection that starts on
  // the line end (3..7) or is empty falls back to the last find text.
  EXPECT_EQ(InitialFindText(u"one two", {4, 7}, state), u"two");
  EXPECT_EQ(InitialFindText(u"one\ntwo", {0, 7}, state), u"one");
  EXPECT_EQ(InitialFindText(u"one\ntwo", {3, 7}, state), u"last");
  EXPECT_EQ(InitialFindText(u"one", {1, 1}, state), u"last");
}

TEST(TextViewLogicTest, NotFoundMessage) {
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope(&boxes);
  // The searched text is put into the message as it stands, so its "%" is not read as a format
  // sign.
  ShowTextNotFound("Font 100%");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], (MessageBoxRequest{"查找结束，未找到 [ Font 100% ]。", "信息",
                                              MbIcon::Information, MbButtons::Ok}));
}

}  // namespace
