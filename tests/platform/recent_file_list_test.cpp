/*
 * Tests RecentFileList, a list of at most five paths with the newest first, changed with Add and
 * Remove. WriteList stores it in a profile's "Recent File List" section as File1 upward, and
 * ReadList loads it back.
 */
#include "platform/recent_file_list.h"

#include <gtest/gtest.h>

#include "tests/common/temp_dir.h"

using namespace tvl;
using tvltest::ReadText;
using tvltest::TempDir;
using tvltest::WriteText;

namespace {

using Paths = std::vector<std::string>;

TEST(RecentFileList, KeepsFiveLatestFirstWithoutRepeats) {
  RecentFileList list;
  // Six adds into five places drop the oldest, /a.csf.
  for (const char* p : {"/a.csf", "/b.csf", "/c.ini", "/d.txt", "/e.wnd", "/f.csf"}) list.Add(p);
  EXPECT_EQ(list.Entries(), (Paths{"/f.csf", "/e.wnd", "/d.txt", "/c.ini", "/b.csf"}));
  // A repeated path moves to the front instead of being listed twice.
  list.Add("/c.ini");
  EXPECT_EQ(list.Entries(), (Paths{"/c.ini", "/f.csf", "/e.wnd", "/d.txt", "/b.csf"}));
  list.Add("/C.ini");  // another file on this platform
  EXPECT_EQ(list.Entries().front(), "/C.ini");
  EXPECT_EQ(list.Entries().size(), 5u);
  // An empty path is ignored.
  list.Add("");
  EXPECT_EQ(list.Entries().front(), "/C.ini");
  list.Remove(0);
  // Index 7 is past the end and changes nothing.
  list.Remove(7);
  EXPECT_EQ(list.Entries(), (Paths{"/c.ini", "/f.csf", "/e.wnd", "/d.txt"}));
}

TEST(RecentFileList, WrittenAsFileOneToFiveAndReadBack) {
  TempDir dir;
  Profile profile(dir.File("TVLResEditor.INI"));
  WriteText(profile.GetPath(), "[TVLSETING]\r\nFlags=0\r\n");
  RecentFileList list;
  list.Add("/games/ra2.csf");
  list.Add("/home/u/语言 文件/Language.ini");
  ASSERT_TRUE(list.WriteList(profile));
  // The new section follows a blank line in the file's CR LF line ends. File1 is the newest, and
  // the UTF-8 path with a space is written as it is.
  EXPECT_EQ(ReadText(profile.GetPath()),
            "[TVLSETING]\r\nFlags=0\r\n\r\n[Recent File List]\r\n"
            "File1=/home/u/语言 文件/Language.ini\r\nFile2=/games/ra2.csf\r\n");

  RecentFileList again;
  again.ReadList(profile);
  EXPECT_EQ(again.Entries(), list.Entries());
}

TEST(RecentFileList, ShorterListRemovesTheStaleKeys) {
  TempDir dir;
  Profile profile(dir.File("p.INI"));
  WriteText(profile.GetPath(),
            "[Recent File List]\nFile1=/a\nFile2=/b\nFile3=/c\n[Other]\nx=1\n");
  RecentFileList list;
  list.ReadList(profile);
  list.Remove(1);
  ASSERT_TRUE(list.WriteList(profile));
  // /b is gone, /c moves up to File2, File3's line is removed, and [Other] is untouched.
  EXPECT_EQ(ReadText(profile.GetPath()), "[Recent File List]\nFile1=/a\nFile2=/c\n[Other]\nx=1\n");
}

TEST(RecentFileList, ReadSkipsEmptyAndRepeatedEntries) {
  TempDir dir;
  Profile profile(dir.File("p.INI"));
  WriteText(profile.GetPath(),
            "[recent file list]\nfile1=\nFile2=/a\nFile3=/a\nFile5=/e\nFile6=/f\n");
  RecentFileList list;
  list.ReadList(profile);
  // Names match in any case. The empty File1 and the repeated /a are skipped, the missing File4
  // does not stop the reading, and File6 is past five.
  EXPECT_EQ(list.Entries(), (Paths{"/a", "/e"}));
}

// A path that an INI line cannot hold is left out instead of breaking the file.
TEST(RecentFileList, PathWithALineBreakIsLeftOut) {
  TempDir dir;
  Profile profile(dir.File("p.INI"));
  RecentFileList list;
  list.Add("/ok.csf");
  list.Add("/bad\n[TVLSETING]\nFlags=9.csf");
  ASSERT_TRUE(list.WriteList(profile));
  // /ok.csf was added first but becomes File1, because numbering counts only the entries written.
  EXPECT_EQ(ReadText(profile.GetPath()), "[Recent File List]\nFile1=/ok.csf\n");
}

TEST(RecentFileList, EmptyListWithoutAFileCreatesNone) {
  TempDir dir;
  Profile profile(dir.File("p.INI"));
  // With no entries and no file, writing succeeds and makes no file.
  ASSERT_TRUE(RecentFileList().WriteList(profile));
  EXPECT_EQ(dir.Count(), 0);
}

}  // namespace
