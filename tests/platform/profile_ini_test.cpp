#include "platform/profile_ini.h"

#include <gtest/gtest.h>

#include <optional>

using tvl::ProfileIni;

namespace {

struct LookupCase {
  const char* text;
  const char* section;
  const char* key;
  std::optional<std::string> expected;
};

class ProfileIniLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(ProfileIniLookup, FindsAsThePrivateProfileFunctionsDo) {
  const LookupCase& c = GetParam();
  EXPECT_EQ(ProfileIni(c.text).Get(c.section, c.key), c.expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileIniLookup,
    testing::Values(
        LookupCase{"[TVLSETING]\nFlags=2\n", "tvlseting", "FLAGS", "2"},
        LookupCase{"[A]\nk=1\nK=2\n", "A", "k", "1"},                  // first key wins
        LookupCase{"[A]\nk=1\n[a]\nk=2\nj=3\n", "A", "k", "1"},        // first section wins
        LookupCase{"[A]\nk=1\n[a]\nj=3\n", "A", "j", std::nullopt},    // ...and only it
        LookupCase{"  [ A ]  \n  k  =  v w  \n", "A", "k", "v w"},     // blanks trimmed
        LookupCase{"[A]\r\nk=v\r\n", "A", "k", "v"},                   // CR LF line ends
        LookupCase{"[A]\nk=\"  x \"\n", "A", "k", "  x "},             // quotes dropped
        LookupCase{"[A]\nk='y'\n", "A", "k", "y"},
        LookupCase{"[A]\nk=\"y'\n", "A", "k", "\"y'"},                 // unmatched quotes kept
        LookupCase{"[A]\nk=a=b\n", "A", "k", "a=b"},                   // first '=' splits
        LookupCase{"[A]\nk\n", "A", "k", ""},                          // key without '='
        LookupCase{"[A]\n;k=1\n", "A", ";k", std::nullopt},           // comment, not a key
        LookupCase{"k=1\n[A]\n", "A", "k", std::nullopt},             // before any section
        LookupCase{"[A]\nk=1\n[B]\n", "B", "k", std::nullopt},
        LookupCase{"\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "1"},           // UTF-8 byte-order mark
        LookupCase{"[A]\nk=1", "A", "k", "1"},                         // no final line end
        LookupCase{"[]\nk=1\n", "", "k", "1"},                         // the empty section name
        LookupCase{"[A\nk=1\n", "A", "k", std::nullopt}));             // not a header

TEST(ProfileIni, TextIsTheBytesItWasGiven) {
  for (const char* text : {"", "\n", "[A]", "x\ry\r\n\r\n[B]\nk=1", "\xD6\xD0\xCE\xC4\n;c\n"}) {
    EXPECT_EQ(ProfileIni(text).Text(), text);
  }
}

// Changing one value keeps every other byte: comments, spacing, line ends, other sections, a
// section written in GBK, and the key's own spelling.
TEST(ProfileIni, ReplacingAValueKeepsEveryOtherByte) {
  const std::string before =
      "; settings\r\n"
      "[HEADERTEMPLATE]\r\n"
      "\xD7\xD6\xCC\xE5=\xCB\xCE\xCC\xE5 ; GBK\r\n"
      "\r\n"
      "[TvlSeting]\r\n"
      "  flags = 1   \r\n"
      "ShowCmd=1\r\n"
      "; end\r\n";
  ProfileIni ini(before);
  ASSERT_TRUE(ini.Set("TVLSETING", "Flags", "2"));
  std::string expected = before;
  expected.replace(expected.find("  flags = 1   "), 14, "  flags =2");
  EXPECT_EQ(ini.Text(), expected);
}

TEST(ProfileIni, NewKeyGoesAfterTheLastEntryOfItsSection) {
  ProfileIni ini("[A]\nx=1\n\n; about B\n[B]\ny=2\n");
  ASSERT_TRUE(ini.Set("a", "z", "3"));
  EXPECT_EQ(ini.Text(), "[A]\nx=1\nz=3\n\n; about B\n[B]\ny=2\n");

  ProfileIni empty("[A]\r\n[B]\r\n");
  ASSERT_TRUE(empty.Set("A", "k", "v"));
  EXPECT_EQ(empty.Text(), "[A]\r\nk=v\r\n[B]\r\n");

  ProfileIni last("[A]\nx=1");
  ASSERT_TRUE(last.Set("A", "y", "2"));
  EXPECT_EQ(last.Text(), "[A]\nx=1\ny=2\n");
}

TEST(ProfileIni, NewSectionGoesToTheEndInTheFilesLineEnds) {
  ProfileIni ini("[A]\r\nx=1");
  ASSERT_TRUE(ini.Set("TVLSETING", "Flags", "0"));
  EXPECT_EQ(ini.Text(), "[A]\r\nx=1\r\n\r\n[TVLSETING]\r\nFlags=0\r\n");

  ProfileIni blank("[A]\nx=1\n\n");
  ASSERT_TRUE(blank.Set("B", "k", "v"));
  EXPECT_EQ(blank.Text(), "[A]\nx=1\n\n[B]\nk=v\n");

  ProfileIni none;
  ASSERT_TRUE(none.Set("S", "k", "v"));
  EXPECT_EQ(none.Text(), "[S]\nk=v\n");
}

// A file whose last line ends in a lone CR: that CR belongs to the key's value, and whatever is
// appended after it (a section, or a key of the same section) leaves it there.
TEST(ProfileIni, AppendingNeverChangesWhatAnExistingKeyReads) {
  const struct {
    const char* what;
    const char* text;
    const char* section;  // where the new key goes
  } cases[] = {
      {"new section, LF file", "[A]\nx=1\nlast=v\r", "B"},
      {"new section, CR LF file", "[A]\r\nx=1\r\nlast=v\r", "B"},
      {"new key of that section", "[A]\nx=1\nlast=v\r", "A"},
      {"several CRs", "[A]\nlast=v\r\r", "B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProfileIni ini(c.text);
    const auto before = ini.Get("A", "last");
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(ini.Set(c.section, "k", "new"));
    EXPECT_EQ(ini.Get("A", "last"), before);
    EXPECT_EQ(ini.Get("A", "x"), ProfileIni(c.text).Get("A", "x"));
    const ProfileIni reread(ini.Text());
    EXPECT_EQ(reread.Get("A", "last"), before);
    EXPECT_EQ(reread.Get(c.section, "k"), "new");
    // The file's bytes up to the appended text are the bytes it had.
    EXPECT_TRUE(ini.Text().starts_with(c.text)) << ini.Text();
  }
}

TEST(ProfileIni, KeyWithoutValueGetsOne) {
  ProfileIni ini("[A]\n  k  \n");
  ASSERT_TRUE(ini.Set("A", "K", "1"));
  EXPECT_EQ(ini.Text(), "[A]\n  k=1\n");
}

// Whatever value is set, Get returns it exactly: values the reader would trim or unquote are
// written in quotes.
TEST(ProfileIni, EveryValueReadsBackExactly) {
  for (const char* value : {"", " lead", "trail\t", "\"q\"", "'q'", "\"", "a \"b\" c", "x=y",
                            ";not a comment", "[not a header]", "\xB2\xE2\xCA\xD4"}) {
    ProfileIni ini("[A]\nk=old\n");
    ASSERT_TRUE(ini.Set("A", "k", value)) << value;
    EXPECT_EQ(ini.Get("A", "k"), value);
    EXPECT_EQ(ProfileIni(ini.Text()).Get("A", "k"), value);
  }
}

// Names and values that would make other lines (or other keys) are refused, changing nothing.
TEST(ProfileIni, RefusesWhatAnIniLineCannotHold) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  for (const Case& c : {Case{"A", "k", "x\n[TVLSETING]\nFlags=9"}, Case{"A", "k", "x\ry"},
                        Case{"A\n", "k", "v"}, Case{"A]", "k", "v"}, Case{" A", "k", "v"},
                        Case{"A", "", "v"}, Case{"A", "k=1", "v"}, Case{"A", ";k", "v"},
                        Case{"A", "[k", "v"}, Case{"A", " k", "v"}, Case{"A", "k\n", "v"}}) {
    ProfileIni ini("[A]\nk=1\n");
    EXPECT_FALSE(ini.Set(c.section, c.key, c.value)) << c.section << "|" << c.key;
    EXPECT_EQ(ini.Text(), "[A]\nk=1\n");
  }
}

TEST(ProfileIni, RemoveTakesTheFirstMatchingLineOnly) {
  ProfileIni ini("[A]\nk=1\n;c\nK=2\n[B]\nk=3\n");
  EXPECT_TRUE(ini.Remove("a", "K"));
  EXPECT_EQ(ini.Text(), "[A]\n;c\nK=2\n[B]\nk=3\n");
  EXPECT_FALSE(ini.Remove("C", "k"));
  EXPECT_FALSE(ini.Remove("B", "j"));
  EXPECT_TRUE(ini.HasSection("b"));
  EXPECT_FALSE(ini.HasSection("C"));
}

}  // namespace
