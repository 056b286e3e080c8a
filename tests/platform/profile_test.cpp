/*
 * Tests Profile, which reads and writes keys of an INI file on disk, and the free helpers that
 * turn integers and byte arrays into profile text and back. Each file test works in a fresh
 * TempDir, writes through a Profile, then checks the file's exact bytes with ReadText or changes
 * the file behind the Profile's back with WriteText. The failure tests check that a refused or
 * failed write sets LastError and leaves both the file's bytes and the folder's count of files as
 * they were.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include "tests/common/temp_dir.h"

using namespace tvl;
using tvltest::ReadText;
using tvltest::TempDir;
using tvltest::WriteText;

namespace {

TEST(Profile, WritesAndReadsThroughTheFile) {
  TempDir dir;
  Profile profile(dir.File("TVLResEditor.INI"));
  EXPECT_EQ(profile.GetProfileString("TVLSETING", "TypeBar", "none"), "none");
  EXPECT_EQ(profile.GetProfileInt("TVLSETING", "Flags", -1), -1);
  ASSERT_TRUE(profile.WriteProfileString("TVLSETING", "TypeBar", "abc"));
  ASSERT_TRUE(profile.WriteProfileInt("TVLSETING", "Flags", -7));
  // Section and key names match without regard to case, so this replaces the Flags=-7 line instead
  // of adding one, and the file keeps the spelling written first.
  ASSERT_TRUE(profile.WriteProfileInt("tvlseting", "flags", 2));
  EXPECT_EQ(ReadText(profile.GetPath()), "[TVLSETING]\nTypeBar=abc\nFlags=2\n");
  // Nothing is cached: a change made to the file by someone else is seen at once.
  WriteText(profile.GetPath(), "[TVLSETING]\nTypeBar=\nFlags=x\n");
  // An empty value and a value that is not a number both give back the default passed in.
  EXPECT_EQ(profile.GetProfileString("TVLSETING", "TypeBar", "d"), "d");
  EXPECT_EQ(profile.GetProfileInt("TVLSETING", "Flags", 5), 5);
}

TEST(Profile, IntegersInDecimalText) {
  struct Case {
    const char* text;
    bool valid;
    int value;
  };
  // Text up to 4294967295 is taken as unsigned and stored as the same 32 bits, so it reads as -1.
  // One past either end is refused, and so are leading blanks, hex and fractions.
  for (const Case& c : {Case{"0", true, 0}, Case{"-1", true, -1}, Case{"+5", true, 5},
                        Case{"2147483647", true, 2147483647},
                        Case{"-2147483648", true, -2147483647 - 1},
                        Case{"4294967295", true, -1},  // an unsigned value: the same bits
                        Case{"4294967296", false, 0}, Case{"-2147483649", false, 0},
                        Case{"", false, 0}, Case{"-", false, 0}, Case{"12abc", false, 0},
                        Case{" 5", false, 0}, Case{"0x10", false, 0}, Case{"1.0", false, 0}}) {
    int value = 99;
    EXPECT_EQ(ParseProfileInt(c.text, value), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  // The extremes of int survive formatting and parsing again, the most negative one included.
  for (int v : {0, -1, 42, 2147483647, -2147483647 - 1}) {
    int back;
    ASSERT_TRUE(ParseProfileInt(FormatProfileInt(v), back));
    EXPECT_EQ(back, v);
  }
  EXPECT_EQ(FormatProfileInt(-2147483647 - 1), "-2147483648");
}

TEST(Profile, BinaryAsLetters) {
  // Two letters per byte: 0x12 gives CB and 0xAB gives LK. That is 'A' plus the low half-byte,
  // then 'A' plus the high half-byte, which is why Q and lower case fail below.
  const std::uint8_t two[] = {0x12, 0xAB};
  EXPECT_EQ(EncodeProfileBinary(two), "CBLK");
  Bytes out;
  ASSERT_TRUE(DecodeProfileBinary("CBLK", out));
  EXPECT_EQ(out, Bytes(std::begin(two), std::end(two)));
  ASSERT_TRUE(DecodeProfileBinary("CBLKP", out));  // a trailing odd letter is ignored
  EXPECT_EQ(out.size(), 2u);
  // Every refused input returns false and leaves out empty, not partly filled.
  for (const char* bad : {"CBLQ", "cblk", "CB K", "C@"}) {
    EXPECT_FALSE(DecodeProfileBinary(bad, out)) << bad;
    EXPECT_TRUE(out.empty());
  }
  // All 256 byte values survive the round trip.
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
  ASSERT_TRUE(DecodeProfileBinary(EncodeProfileBinary(all), out));
  EXPECT_EQ(out, all);
}

// Long values come back whole: the reader has no length limit.
TEST(Profile, LongValuesAreNotCut) {
  TempDir dir;
  Profile profile(dir.File("p.INI"));
  const std::string text(20000, 'x');
  ASSERT_TRUE(profile.WriteProfileString("S", "Text", text));
  EXPECT_EQ(profile.GetProfileString("S", "Text"), text);
  // 9000 bytes are 18000 letters in the file. The i * 7 pattern, cut to a byte, varies the values.
  Bytes bytes(9000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
  ASSERT_TRUE(profile.WriteProfileBinary("S", "Bin", bytes));
  Bytes back;
  ASSERT_TRUE(profile.GetProfileBinary("S", "Bin", back));
  EXPECT_EQ(back, bytes);
}

TEST(Profile, RefusedValueLeavesTheFileAlone) {
  TempDir dir;
  Profile profile(dir.File("p.INI"));
  WriteText(profile.GetPath(), "[TVLSETING]\nFlags=0\n");
  // The line break would make a second Flags line, so the whole write is refused.
  EXPECT_FALSE(profile.WriteProfileString("TVLSETING", "TypeBar", "x\nFlags=9"));
  EXPECT_FALSE(profile.LastError().empty());
  EXPECT_EQ(ReadText(profile.GetPath()), "[TVLSETING]\nFlags=0\n");
}

TEST(Profile, UnchangedContentIsNotRewritten) {
  TempDir dir;
  Profile profile(dir.File("p.INI"));
  ASSERT_TRUE(profile.WriteProfileInt("S", "k", 1));
  struct stat before {}, after {};
  ::stat(profile.GetPath().c_str(), &before);
  // Rewriting an equal value and removing a key that is not there both succeed. The equal inode
  // numbers show the file was not replaced by a new one.
  ASSERT_TRUE(profile.WriteProfileInt("S", "k", 1));
  ASSERT_TRUE(profile.DeleteProfileKey("S", "missing"));
  ::stat(profile.GetPath().c_str(), &after);
  EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST(Profile, DeleteKeyRemovesItsLine) {
  TempDir dir;
  Profile profile(dir.File("p.INI"));
  WriteText(profile.GetPath(), "[S]\na=1\nb=2\n");
  ASSERT_TRUE(profile.DeleteProfileKey("s", "A"));
  EXPECT_EQ(ReadText(profile.GetPath()), "[S]\nb=2\n");
}

TEST(Profile, CreatesTheMissingFolderOfItsFile) {
  TempDir dir;
  // Both missing folders on the way to the file are made by the first write.
  Profile profile(dir.File("config/TVLResEditor/TVLResEditor.INI"));
  ASSERT_TRUE(profile.WriteProfileInt("S", "k", 1)) << profile.LastError();
  EXPECT_EQ(ReadText(profile.GetPath()), "[S]\nk=1\n");
}

TEST(Profile, NoPathReadsDefaultsAndRefusesWrites) {
  // A default Profile has no path: reads fall back to their defaults, and writes fail with a
  // reason.
  Profile profile;
  EXPECT_EQ(profile.GetProfileString("S", "k", "d"), "d");
  EXPECT_FALSE(profile.WriteProfileString("S", "k", "v"));
  EXPECT_FALSE(profile.LastError().empty());
}

// A file that exists but cannot be read is never replaced by one made from nothing.
TEST(Profile, UnreadableFileIsNotReplaced) {
  TempDir dir;
  const std::string path = dir.File("p.INI");
  // A folder stands where the file should be. The write fails, the folder stays, and the count of
  // 1 shows nothing was left beside it.
  std::filesystem::create_directory(path);
  Profile profile(path);
  EXPECT_FALSE(profile.WriteProfileInt("S", "k", 1));
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(dir.Count(), 1);
}

// A save that fails half-way (the file-size limit is hit while writing) leaves the old file as
// it was and no temporary file behind.
TEST(Profile, FailedSaveLeavesTheOldFileAndNoPartialFile) {
  TempDir dir;
  Profile profile(dir.File("p.INI"));
  WriteText(profile.GetPath(), "[S]\nk=old\n");

  // The file-size limit is lowered to 4096 bytes so that the 100000-byte value cannot fit. SIGXFSZ
  // is ignored so the oversized write fails with an error instead of killing the test. Both are
  // restored before any check runs.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = profile.WriteProfileString("S", "k", std::string(100000, 'v'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_FALSE(profile.LastError().empty());
  EXPECT_EQ(ReadText(profile.GetPath()), "[S]\nk=old\n");
  EXPECT_EQ(dir.Count(), 1);
}

TEST(Profile, AppProfileStartsWithoutAFile) {
  // One shared object is returned on every call, and it has no path until one is given.
  EXPECT_TRUE(AppProfile().GetPath().empty());
  EXPECT_EQ(&AppProfile(), &AppProfile());
}

}  // namespace
