#include "inidoc/text_view_logic.h"

#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/text.h"
#include "tests/common/code_page.h"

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
  EXPECT_EQ(r->caret, 13);
  EXPECT_EQ(ReplaceAllInEditText(u"aXa", u"a", u"", false)->caret, 1);
}

TEST(TextViewLogicTest, SameAsSelected) {
  EXPECT_TRUE(SameAsSelected(u"Hello", {0, 5}, u"hello", false));
  EXPECT_FALSE(SameAsSelected(u"Hello", {0, 5}, u"hello", true));
  EXPECT_FALSE(SameAsSelected(u"Hello", {0, 4}, u"hello", false));
  EXPECT_FALSE(SameAsSelected(u"Hello", {3, 9}, u"lo", false));
}

TEST(TextViewLogicTest, InitialFindText) {
  TextFindState state;
  state.find = u"last";
  EXPECT_EQ(InitialFindText(u"one two", {4, 7}, state), u"two");
  EXPECT_EQ(InitialFindText(u"one\ntwo", {0, 7}, state), u"one");
  EXPECT_EQ(InitialFindText(u"one\ntwo", {3, 7}, state), u"last");
  EXPECT_EQ(InitialFindText(u"one", {1, 1}, state), u"last");
}

TEST(TextViewLogicTest, NotFoundMessage) {
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope(&boxes);
  ShowTextNotFound("Font 100%");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], (MessageBoxRequest{"查找结束，未找到 [ Font 100% ]。", "信息",
                                              MbIcon::Information, MbButtons::Ok}));
}

std::string MapBack(const EditTextMap& map, const std::vector<EditPiece>& pieces) {
  return Utf16ToUtf8(map.Map(pieces));
}

std::u16string Shown(const std::vector<EditPiece>& pieces) {
  std::u16string shown;
  for (const EditPiece& p : pieces) shown += p.shown;
  return shown;
}

// What the edit control would turn into line breaks or cannot show stands in as a visible
// character that carries the document's units; what the user did not touch comes back unit for
// unit, and the same visible character in the file or typed by the user is just that character.
TEST(TextViewLogicTest, StandInsCarryWhatTheEditControlWouldChange) {
  struct Case {
    const char* name;
    std::string doc;
    std::u16string shown;  // the control's text, all pieces together
  };
  const Case cases[] = {
      {"plain", "a\nb中😀", u"a\nb中😀"},
      {"lone CRs", "a\rb\r\n", u"a\x240D" u"b\x240D\n"},
      {"the CR symbol itself", "a\xE2\x90\x8D" "b\rc", u"a\x240D" u"b\x240D" u"c"},
      {"paragraph separator", "a\xE2\x80\xA9" "b", u"a\xB6" u"b"},
      {"noncharacters", "\xEF\xB7\x90\xEF\xB7\x91\xEF\xBF\xBE", u"\xFFFD\xFFFD\xFFFE"},
      {"carried bytes", "a\xED\xB2\x80\xED\xB3\xBF", u"a\xFFFD\xFFFD"},
      {"lone high surrogate", "\xED\xA0\x80z", u"\xFFFD" u"z"},
      {"empty", "", u""},
  };
  for (const Case& c : cases) {
    const auto pieces = ToEditPieces(c.doc, false);
    EXPECT_EQ(Shown(pieces), c.shown) << c.name;
    // Given back as it was shown, or with every format lost, it is the file's text.
    const EditTextMap map(c.doc, false);
    EXPECT_EQ(MapBack(map, pieces), c.doc) << c.name;
    EXPECT_EQ(MapBack(map, {{c.shown, 0, {}}}), c.doc) << c.name;
  }
}

// Typed, pasted or moved: a character keeps the units it stood for where the user left it; a
// character the user brought in is itself, or what its stand-in format says.
TEST(TextViewLogicTest, EditedTextKeepsWhatTheUserLeft) {
  const std::u16string cr = u"\x240D";
  const std::u16string ff = u"\xFFFD";
  const EditPiece crIn{cr, cr[0], u"\r"};
  struct Case {
    const char* name;
    std::string file;
    std::vector<EditPiece> edit;
    std::string doc;
  };
  const Case cases[] = {
      {"typed after a stand-in whose format it took", "a\r",
       {{u"a", 0, {}}, {cr + u"x", cr[0], u"\r"}, {cr, 0, {}}}, "a\rx\xE2\x90\x8D"},
      {"typed before a stand-in that lost its format", "a\rb",
       {{u"Xa" + cr + u"b", 0, {}}}, "Xa\rb"},
      {"replaced around a stand-in", "foo\rfoo\nfoo",
       {{u"baz" + cr + u"baz\nbaz", 0, {}}}, "baz\rbaz\nbaz"},
      {"carried bytes told apart by their formats", "\xED\xB2\x80\xED\xB3\xBF",
       {{ff, ff[0], u"\xDCFF"}}, "\xED\xB3\xBF"},
      {"carried bytes without formats: the first one stays", "\xED\xB2\x80x\xED\xB3\xBF",
       {{ff + u"x", 0, {}}}, "\xED\xB2\x80x"},
      {"a line moved with its stand-in", "a\rb\nc\nd",
       {{u"c\nd\na", 0, {}}, crIn, {u"b", 0, {}}}, "c\nd\na\rb"},
      {"a line back from another program, elsewhere", "a\rb\nc\nd",
       {{u"c\nd\na" + cr + u"b", 0, {}}}, "c\nd\na\xE2\x90\x8D" "b"},
      {"a stand-in pasted into another line", "a\rb\nc",
       {{u"a", 0, {}}, crIn, {u"b\nc", 0, {}}, crIn}, "a\rb\nc\r"},
      {"the symbol pasted from elsewhere", "a\rb\nc", {{u"a" + cr + u"b\nc" + cr, 0, {}}},
       "a\rb\nc\xE2\x90\x8D"},
      {"lines inserted before", "x\ry\n\xED\xB2\x80",
       {{u"new\nx" + cr + u"y\n" + ff, 0, {}}}, "new\nx\ry\n\xED\xB2\x80"},
      {"all deleted", "a\rb", {}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapBack(EditTextMap(c.file, false), c.edit), c.doc) << c.name;
  }
  // A range of the control's text gives the document's units it stands for.
  const EditTextMap map("\xE2\x95\x90\ra\nb\xED\xB2\x80", false);
  const std::vector<EditPiece> shown = {{u"\x2550" + cr + u"a\nb" + ff + u"!", 0, {}}};
  EXPECT_EQ(map.MapRange(shown, 1, 6), u"\ra\nb\xDC80");
  EXPECT_EQ(map.MapRange(shown, 0, 7), u"\x2550\ra\nb\xDC80!");
  EXPECT_EQ(map.MapRange(shown, 0, 8), u"");  // beyond the text
  EXPECT_EQ(map.MapRange(shown, 7, 7), u"");
}

// Code page 950 reads F9F9 as U+2550, which encodes back as A2A4: the pair travels as carried
// bytes and shows as the character it is.
TEST(TextViewLogicTest, CodePageDuplicatesShowAsTheirCharacter) {
  tvltest::ScopedCodePage codePage(950);
  const std::string doc = "\xE2\x95\x90\xED\xB3\xB9\xED\xB3\xB9\xED\xB3\xBF";  // ═, F9F9, FF
  const auto pieces = ToEditPieces(doc, true);
  EXPECT_EQ(Shown(pieces), u"\x2550\x2550\xFFFD");
  const EditTextMap map(doc, true);
  EXPECT_EQ(MapBack(map, pieces), doc);
  // One of the two deleted: the one the user left keeps its bytes, with or without its format.
  EXPECT_EQ(MapBack(map, {pieces[0], pieces[2]}), "\xE2\x95\x90\xED\xB3\xBF");
  EXPECT_EQ(MapBack(map, {pieces[1], pieces[2]}), "\xED\xB3\xB9\xED\xB3\xB9\xED\xB3\xBF");
  EXPECT_EQ(map.MapRange(pieces, 1, 2), u"\xDCF9\xDCF9");
  // Outside a code-page file the same carriers are bytes of no character.
  EXPECT_EQ(Shown(ToEditPieces(doc, false)), u"\x2550\xFFFD\xFFFD\xFFFD");
}

}  // namespace
