/*
 * Tests of the settings workspace in profile mode, each writing through one CTVLPWorkspace into an
 * INI file in a fresh temporary folder and checking the file text. SetStorePath picks the section,
 * which is the key path up to its first backslash. The Store calls then read and write names in
 * that section, while the Profile calls take a path each time. Reads treat a missing, empty or
 * malformed value as not found.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include "tests/common/temp_dir.h"

using namespace tvl;
using tvltest::ReadText;
using tvltest::TempDir;
using tvltest::WriteText;

namespace {

// Member order matters: dir exists before profile names a file inside it, and store is built last
// over profile.
class SettingsStore : public testing::Test {
 protected:
  std::string Text() const { return ReadText(profile.GetPath()); }

  TempDir dir;
  Profile profile{dir.File("TVLResEditor.INI")};
  CTVLPWorkspace store{profile};
};

TEST(SettingsStoreStatic, SectionOfPath) {
  struct Case {
    const char* path;
    const char* section;
  };
  // The section is the text before the first backslash, so a leading backslash gives an empty
  // section ("\\x" -> "").
  for (const Case& c : {Case{"TVLSETING\\WindowPlacement\\", "TVLSETING"},
                        Case{"TVLSETING\\A\\B", "TVLSETING"}, Case{"TVLSETING", "TVLSETING"},
                        Case{"Alpha", "Alpha"}, Case{"Control Panel\\Desktop", "Control Panel"},
                        Case{"\\x", ""}, Case{"", ""}}) {
    EXPECT_EQ(CTVLPWorkspace::SectionOfPath(c.path), c.section) << c.path;
  }
}

// Current follows the latest workspace built, and after that one is destroyed it becomes null
// rather than reverting to the outer store.
TEST_F(SettingsStore, IsTheProcesssOneWorkspaceInProfileMode) {
  EXPECT_EQ(CTVLPWorkspace::Current(), &store);
  EXPECT_FALSE(store.IsRegistryMode());
  EXPECT_TRUE(store.IsProfileMode());
  EXPECT_TRUE(store.GetStorePath().empty());
  {
    CTVLPWorkspace other(profile);
    EXPECT_EQ(CTVLPWorkspace::Current(), &other);
  }
  EXPECT_EQ(CTVLPWorkspace::Current(), nullptr);
}

TEST_F(SettingsStore, StorePathLosesOneTrailingBackslash) {
  store.SetStorePath("TVLSETING\\WindowPlacement\\");
  EXPECT_EQ(store.GetStorePath(), "TVLSETING\\WindowPlacement");
  // "A\\\\" is A and two backslashes, and only one is removed, which leaves A and a single
  // backslash.
  store.SetStorePath("A\\\\");
  EXPECT_EQ(store.GetStorePath(), "A\\");
  store.SetStorePath("Alpha");
  ASSERT_TRUE(store.StoreWriteInt("k", 1, 0, 0));
  EXPECT_EQ(Text(), "[Alpha]\nk=1\n");
}

TEST_F(SettingsStore, IntegersReadWithMinusOneAsNotFound) {
  store.SetStorePath("TVLSETING\\X\\");
  ASSERT_TRUE(store.StoreWriteInt("Minus", -1, 0, 0));
  // Kind 1 writes the unsigned value, and 0xFFFFFFFE lands in the file as its signed form -2.
  ASSERT_TRUE(store.StoreWriteInt("Big", 7, 0xFFFFFFFEu, 1));  // kind 1: the unsigned value
  ASSERT_TRUE(store.StoreWriteInt("Small", 5, 9, 0));
  EXPECT_EQ(Text(), "[TVLSETING]\nMinus=-1\nBig=-2\nSmall=5\n");

  int i = 42;
  std::uint32_t d = 42;
  // A stored -1 reads as not found, like a missing name, and both outputs keep their 42.
  EXPECT_FALSE(store.StoreReadInt("Minus", &i, &d, true));
  EXPECT_FALSE(store.StoreReadInt("Missing", &i, &d, true));
  EXPECT_EQ(i, 42);
  EXPECT_EQ(d, 42u);
  // With false as the last argument only the unsigned output is filled, and the int stays 42.
  EXPECT_TRUE(store.StoreReadInt("Big", &i, &d, false));
  EXPECT_EQ(d, 0xFFFFFFFEu);
  EXPECT_EQ(i, 42);
  EXPECT_TRUE(store.StoreReadInt("Small", &i, &d, true));
  EXPECT_EQ(i, 5);

  // Trailing letters make the whole value unreadable, so "12px" is not read as 12 and i keeps 5.
  WriteText(profile.GetPath(), "[TVLSETING]\nBad=12px\n");
  EXPECT_FALSE(store.StoreReadInt("Bad", &i, &d, true));
  EXPECT_EQ(i, 5);
}

TEST_F(SettingsStore, EmptyTextIsNotFound) {
  store.SetStorePath("TVLSETING\\X");
  ASSERT_TRUE(store.StoreWriteString("Name", ""));
  std::string out = "old";
  // Not found, yet the output is still cleared to empty.
  EXPECT_FALSE(store.StoreReadString("Name", out));
  EXPECT_EQ(out, "");
  ASSERT_TRUE(store.StoreWriteString("Name", " spaced "));
  EXPECT_TRUE(store.StoreReadString("Name", out));
  EXPECT_EQ(out, " spaced ");
}

// The rest of the key path is dropped: one name under two paths is one entry.
TEST_F(SettingsStore, OneNameUnderTwoPathsIsOneEntry) {
  store.SetStorePath("TVLSETING\\A\\");
  ASSERT_TRUE(store.StoreWriteInt("IsVisible", 1, 0, 0));
  store.SetStorePath("TVLSETING\\B\\");
  ASSERT_TRUE(store.StoreWriteInt("IsVisible", 0, 0, 0));
  EXPECT_EQ(Text(), "[TVLSETING]\nIsVisible=0\n");
  int v = 5;
  store.SetStorePath("TVLSETING\\A\\");
  // A null unsigned output is accepted when only the int is wanted.
  EXPECT_TRUE(store.StoreReadInt("IsVisible", &v, nullptr, true));
  EXPECT_EQ(v, 0);
}

TEST_F(SettingsStore, BinaryIsACountAndLetters) {
  store.SetStorePath("TVLSETING\\Bar\\");
  const std::uint8_t state[] = {0x12, 0xAB, 0x00};
  ASSERT_TRUE(store.StoreWriteBinary("State", state));
  // The count goes under name plus "Len". Each byte becomes two letters 'A' plus a nibble, low
  // nibble first: 0x12 -> "CB", 0xAB -> "LK", 0x00 -> "AA".
  EXPECT_EQ(Text(), "[TVLSETING]\nStateLen=3\nState=CBLKAA\n");
  Bytes out;
  ASSERT_TRUE(store.StoreReadBinary("State", out));
  EXPECT_EQ(out, Bytes(std::begin(state), std::end(state)));

  // A zero count makes the read fail and leaves the output empty.
  ASSERT_TRUE(store.StoreWriteInt("StateLen", 0, 0, 0));
  EXPECT_FALSE(store.StoreReadBinary("State", out));
  EXPECT_TRUE(out.empty());
}

TEST_F(SettingsStore, MalformedBinaryIsNotFound) {
  store.SetStorePath("TVLSETING");
  Bytes out;
  // Lowercase letters and a negative or non-numeric count are rejected, as is any letter past 'P'.
  for (const char* text : {"[TVLSETING]\nState=CBLK\n",                 // no count
                           "[TVLSETING]\nStateLen=2\n",                 // no letters
                           "[TVLSETING]\nStateLen=2\nState=\n",         // empty letters
                           "[TVLSETING]\nStateLen=2\nState=CBLQ\n",     // a letter past 'P'
                           "[TVLSETING]\nStateLen=2\nState=cblk\n",
                           "[TVLSETING]\nStateLen=-2\nState=CBLK\n",
                           "[TVLSETING]\nStateLen=x\nState=CBLK\n",
                           "[TVLSETING]\nStateLen=1\nState=C\n"}) {    // no whole byte
    WriteText(profile.GetPath(), text);
    EXPECT_FALSE(store.StoreReadBinary("State", out)) << text;
    EXPECT_TRUE(out.empty());
  }
  // Five letters for a count of 2 are accepted, and the surplus letter is ignored.
  WriteText(profile.GetPath(), "[TVLSETING]\nStateLen=2\nState=CBLKA\n");
  ASSERT_TRUE(store.StoreReadBinary("State", out));
  EXPECT_EQ(out, (Bytes{0x12, 0xAB}));
}

// Long texts and binaries come back whole.
TEST_F(SettingsStore, LongValuesRoundTrip) {
  store.SetStorePath("TVLSETING\\Big");
  const std::string text(10000, 'T');
  ASSERT_TRUE(store.StoreWriteString("Text", text));
  std::string back;
  ASSERT_TRUE(store.StoreReadString("Text", back));
  EXPECT_EQ(back, text);
  Bytes bytes(6000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
  ASSERT_TRUE(store.StoreWriteBinary("Blob", bytes));
  Bytes out;
  ASSERT_TRUE(store.StoreReadBinary("Blob", out));
  EXPECT_EQ(out, bytes);
}

TEST_F(SettingsStore, ProfileAccessWithAnExplicitPath) {
  ASSERT_TRUE(store.ProfileWriteString("Alpha\\x", "Name", "v"));
  ASSERT_TRUE(store.ProfileWriteInt("Beta", "Count", 3));
  std::string s;
  int n = 0;
  // Sections and names match regardless of case, and "BETA\\y\\" reduces to section BETA.
  EXPECT_TRUE(store.ProfileReadString("alpha", "name", s));
  EXPECT_EQ(s, "v");
  EXPECT_TRUE(store.ProfileReadInt("BETA\\y\\", "count", n));
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(store.ProfileReadInt("Beta", "none", n));
  // A failed ProfileReadInt sets the output to -1.
  EXPECT_EQ(n, -1);
  // The file keeps the written case, with a blank line between sections.
  EXPECT_EQ(Text(), "[Alpha]\nName=v\n\n[Beta]\nCount=3\n");
}

TEST_F(SettingsStore, TypeBarWithoutAValueReadsAsItsNameAlone) {
  // Both a missing file and an empty value give the key name and colon alone.
  EXPECT_EQ(store.ReadTypeBarString(), "TypeBar:");
  WriteText(profile.GetPath(), "[TVLSETING]\ntypebar=\n");
  EXPECT_EQ(store.ReadTypeBarString(), "TypeBar:");
}

TEST_F(SettingsStore, KeyValueStringSplitsAtTheFirstColon) {
  store.SetStorePath("TVLSETING\\WindowPlacement\\");
  // Text with no colon or with an empty key is refused before any file is created.
  EXPECT_FALSE(store.WriteKeyValueString("abc"));
  EXPECT_FALSE(store.WriteKeyValueString(":abc"));
  EXPECT_EQ(dir.Count(), 0);
  // Only the first colon splits, so the value keeps "abc:def".
  ASSERT_TRUE(store.WriteKeyValueString("TypeBar:abc:def"));
  EXPECT_EQ(Text(), "[TVLSETING]\nTypeBar=abc:def\n");
  EXPECT_EQ(store.ReadTypeBarString(), "TypeBar:abc:def");
}

// The type pane's value stays in [TVLSETING] whatever key path was opened last.
TEST_F(SettingsStore, TypeBarAlwaysInTvlseting) {
  const std::string layout(96, '7');
  store.SetStorePath("Control Panel\\Desktop");
  ASSERT_TRUE(store.WriteKeyValueString("TypeBar:" + layout));
  store.SetStorePath("Alpha");
  EXPECT_EQ(store.ReadTypeBarString(), "TypeBar:" + layout);
  EXPECT_EQ(Text(), "[TVLSETING]\nTypeBar=" + layout + "\n");
}

TEST_F(SettingsStore, DiscardStoreChangesNothing) {
  // DiscardStore leaves the file byte for byte, CRLF line ends included.
  WriteText(profile.GetPath(), "[TVLSETING]\r\nFlags=2\r\n");
  store.DiscardStore();
  EXPECT_EQ(Text(), "[TVLSETING]\r\nFlags=2\r\n");
}

// A write the file cannot take is reported, and the file is left as it was.
TEST_F(SettingsStore, RefusedWriteIsReported) {
  WriteText(profile.GetPath(), "[TVLSETING]\nFlags=2\n");
  store.SetStorePath("TVLSETING\\");
  // A value holding a newline or a name holding '=' could inject entries, so both writes are
  // refused.
  EXPECT_FALSE(store.StoreWriteString("Name", "a\nFlags=3"));
  EXPECT_FALSE(store.StoreWriteBinary("Bad=Name", Bytes{1}));
  EXPECT_EQ(Text(), "[TVLSETING]\nFlags=2\n");
}

}  // namespace
