#include "platform/text.h"

#include <gtest/gtest.h>

using namespace tvl;

TEST(Utf16, RoundTripsEveryKindOfUnitSequence) {
  const std::u16string cases[] = {
      u"",
      u"plain ASCII",
      u"\u00e9t\u00e9",
      u"中文与\u3000全角",
      u"emoji \U0001F600 here",
      std::u16string(1, char16_t(0xD800)),                  // lone high surrogate
      std::u16string{u'a', char16_t(0xDC00), u'b'},         // lone low surrogate
      std::u16string{char16_t(0xDC00), char16_t(0xD800)},   // reversed pair stays two units
      std::u16string{u'x', char16_t(0), u'y'},              // a NUL unit is kept
  };
  for (const auto& s : cases) {
    std::u16string back;
    ASSERT_TRUE(Utf8ToUtf16(Utf16ToUtf8(s), back));
    EXPECT_EQ(back, s);
    EXPECT_TRUE(IsWtf8(Utf16ToUtf8(s)));
  }
}

// A pair's halves each in three bytes (CESU-8) decode, but are not what any units encode to.
TEST(Utf8, PairHalvesAreNotWtf8) {
  const std::string high = "\xED\xA0\xBD", low = "\xED\xB8\x80";
  EXPECT_FALSE(IsWtf8(high + low));
  EXPECT_FALSE(IsWtf8("a" + high + low + "b"));
  EXPECT_TRUE(IsWtf8(low + high));
  EXPECT_TRUE(IsWtf8(high + "x" + low));
  EXPECT_TRUE(IsWtf8(high + "\xF0\x9F\x98\x80"));
}

TEST(Utf16, PairBecomesFourByteUtf8AndLoneSurrogateIsNotValidUtf8) {
  EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  const std::string lone = Utf16ToUtf8(std::u16string(1, char16_t(0xD800)));
  EXPECT_EQ(lone, "\xED\xA0\x80");
  EXPECT_FALSE(IsValidUtf8(lone));
}

TEST(Utf8, RejectsMalformedInput) {
  std::u16string out;
  for (const char* bad : {"\xC0\xAF", "\xE4\xB8", "\xFF", "\x80", "\xF4\x90\x80\x80"}) {
    EXPECT_FALSE(Utf8ToUtf16(bad, out)) << bad;
    EXPECT_FALSE(IsValidUtf8(bad));
    EXPECT_FALSE(IsWtf8(bad));
  }
  EXPECT_TRUE(IsValidUtf8("中文 ok"));
}

TEST(Legacy, Gbk) {
  std::string utf8, back, bad;
  ASSERT_TRUE(LegacyToUtf8("\xC4\xE3\xBA\xC3", utf8, 936));
  EXPECT_EQ(utf8, "你好");
  ASSERT_TRUE(Utf8ToLegacy("你好", back, nullptr, 936));
  EXPECT_EQ(back, "\xC4\xE3\xBA\xC3");
  // A character that GBK cannot hold is refused, never written as '?'.
  EXPECT_FALSE(Utf8ToLegacy("a\U0001F600b", back, &bad, 936));
  EXPECT_EQ(bad, "\U0001F600");
  EXPECT_FALSE(LegacyToUtf8("\x81", utf8, 936));
}

TEST(Legacy, DisplayDecodingPrefersUtf8) {
  EXPECT_EQ(DecodeForDisplay("中文"), "中文");
  EXPECT_EQ(DecodeForDisplay("\xD6\xD0\xCE\xC4"), "中文");
  EXPECT_EQ(DecodeForDisplay("a\x81"), "a\xEF\xBF\xBD");
}

TEST(Case, FoldsAsciiOnlyAndSkipsLegacyTrailBytes) {
  EXPECT_EQ(FoldCase("GUI:Cancel"), "gui:cancel");
  EXPECT_EQ(UpperCase("name_tank"), "NAME_TANK");
  EXPECT_EQ(FoldCase("ÀB"), "Àb");
  // 0x95 0x41 is one GBK character whose trail byte is 'A': it must stay.
  EXPECT_EQ(FoldCase("\x95\x41Z\xFF"), "\x95\x41z\xFF");
  EXPECT_TRUE(EqualNoCase("Gui:OK", "gUI:ok"));
  EXPECT_FALSE(EqualNoCase("a", "ab"));
  EXPECT_LT(CompareNoCase("ABC", "abd"), 0);
}

TEST(Case, FindCharacterSkipsLegacyTrailBytes) {
  EXPECT_EQ(FindCharacter("GUI:x", ':'), 3u);
  EXPECT_EQ(FindCharacter("\x81_\x80_", '_'), 3u);  // 0x81 0x5F is one GBK character
  EXPECT_EQ(FindCharacter("abc", ':'), std::string_view::npos);
}

TEST(Width, CountsNonAsciiAsTwoAndCutsBetweenCharacters) {
  EXPECT_EQ(DisplayWidth("ab中"), 4u);
  EXPECT_EQ(CutToWidth("ab中文", 3), "ab");
  EXPECT_EQ(CutToWidth("ab中文", 4), "ab中");
  EXPECT_EQ(CutToWidth("abc", 10), "abc");
  EXPECT_EQ(TailOfWidth("中文ab", 3), "ab");
  EXPECT_EQ(TailOfWidth("中文ab", 4), "文ab");
  EXPECT_EQ(TailOfWidth("abc", 10), "abc");
}

TEST(Blanks, OnlyAsciiBlanksAreTrimmed) {
  EXPECT_EQ(TrimBlanks(" \t\r\n\v\fa b\f\v\n\r\t "), "a b");
  EXPECT_EQ(TrimBlanksLeft("  a  "), "a  ");
  EXPECT_EQ(TrimBlanksRight("  a  "), "  a");
  EXPECT_EQ(TrimBlanks(" \t "), "");
  EXPECT_EQ(TrimBlanksLeft(" \t "), "");
  EXPECT_EQ(TrimBlanksRight(" \t "), "");
  // The ideographic space is a character of the text.
  EXPECT_EQ(TrimBlanks("\xE3\x80\x80" "a "), "\xE3\x80\x80" "a");
}

TEST(Blanks, TheLineVariantTrimsSpacesAndTabsOnly) {
  EXPECT_EQ(TrimSpaceTab(" \t a b \t "), "a b");
  EXPECT_EQ(TrimSpaceTabLeft(" \ta\t "), "a\t ");
  EXPECT_EQ(TrimSpaceTabRight(" \ta\t "), " \ta");
  EXPECT_EQ(TrimSpaceTab(" \t "), "");
  // A line break, vertical tab or form feed is part of the text here.
  EXPECT_EQ(TrimSpaceTab("\r\n a \f\v"), "\r\n a \f\v");
  EXPECT_EQ(TrimSpaceTab("\xE3\x80\x80" "a\t"), "\xE3\x80\x80" "a");
  EXPECT_TRUE(IsSpaceOrTab(' '));
  EXPECT_TRUE(IsSpaceOrTab('\t'));
  EXPECT_FALSE(IsSpaceOrTab('\r'));
}

TEST(LineBreaks, DisplayAndStoredForms) {
  EXPECT_EQ(ToCrLf("a\nb\r\nc"), "a\r\nb\r\nc");
  EXPECT_EQ(RemoveCr("a\r\nb\rc"), "a\nbc");
}
