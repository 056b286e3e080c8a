/*
 * Checks the pane logic that lists the entries of a BIG archive, reports the archive and the
 * selected entry in the info text, and extracts or opens entries. Each test builds a PaneFixture
 * whose fakes record what the pane does: `view` counts list fills, shows and selection changes,
 * `info` keeps every info text, `boxes` keeps message boxes, `browser` plays scripted folder
 * picks, and `opener` records opened paths. A test first calls LoadBigFile, then drives the pane
 * with OnSelChange or OnDblClkList, and then checks CanExtract, ExtractFiles and
 * LastExtractResult. LastExtractResult reflects only the most recent extraction command.
 */
#include "archive/file_pane.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>

#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "tests/archive/file_pane_fixture.h"
#include "tests/common/comma_locale.h"
#include "tests/common/samples.h"
#include "tests/common/unprivileged.h"

using tvl::ExtractError;
using tvl::FileListItem;
using tvl::FilePane;
using tvltest::BigItem;
using tvltest::PaneFixture;
using tvltest::ReadAll;
using tvltest::ToBytes;
namespace fs = std::filesystem;

namespace {

// The rule line that appears above and below the archive summary in the info text.
const std::string kRule = "══════════════════════";

// Builds the exact info text the pane writes, with CRLF line breaks. It has the archive path,
// entry count and total length between two rules, followed by the selected entry's full name and
// size, so any change to labels or layout makes every load test fail.
std::string InfoText(const std::string& path, unsigned count, const std::string& length,
                     const std::string& name, const std::string& size) {
  return kRule + "\r\nBIG 文件名: " + path + "\r\n内含文件数: " + std::to_string(count) +
         "\r\n文件总容量: " + length + "\r\n" + kRule + "\r\n当前文件名: " + name +
         "\r\n当前文件长: " + size;
}

// "<bytes> 字节<suffix>", as the info text shows a length.
std::string Length(std::uint64_t bytes) {
  // Casting to 32 bits gives the suffix the same input FormatSizeSuffix takes. Below 4 GB the
  // value is unchanged, and the only test above 2 GB writes its expected length literally instead
  // of calling this.
  return std::to_string(bytes) + " 字节" +
         FilePane::FormatSizeSuffix(static_cast<std::uint32_t>(bytes));
}

// Entries are listed in archive order, not sorted. Their sizes are 8, 1024 and 5 bytes, and 1024
// is the largest size that still gets no suffix.
std::vector<BigItem> ThreeEntries() {
  return {{"data\\lang\\english.csf", ToBytes("CSF data")},
          {"art\\textures\\pic.tga", tvl::Bytes(1024, 0x55)},
          {"readme.txt", ToBytes("hello")}};
}

// ---- The size suffix ----------------------------------------------------------------------------

TEST(FilePaneSizeSuffix, FollowsTheUnitSteps) {
  // Each case pairs a byte count with the exact suffix expected, including the leading comma and
  // space.
  const struct {
    std::uint32_t bytes;
    const char* suffix;
  } cases[] = {
      {0, ""},
      {1, ""},
      {1024, ""},
      {1025, ", 1 KB"},
      {1126, ", 1.1 KB"},
      {1536, ", 1.5 KB"},
      {2048, ", 2 KB"},
      {10240, ", 10 KB"},
      {1048576, ", 1024 KB"},
      {1048577, ", 1 MB"},
      {1572864, ", 1.5 MB"},
      {1073741824, ", 1024 MB"},
      {2147483648u, ", 2 GB"},
      {4294967295u, ", 4 GB"},
  };
  // The cases show the steps: up to 1024 bytes there is no suffix, and above that the value is
  // divided by the next unit with one decimal. A trailing ".0" is dropped, so 2048 gives "2 KB".
  // 1126/1024 ≈ 1.0996 rounds to "1.1". 1048576 stays "1024 KB" and 1048577 becomes "1 MB".
  // 4294967295 rounds up to "4 GB".
  for (const auto& c : cases) EXPECT_EQ(FilePane::FormatSizeSuffix(c.bytes), c.suffix) << c.bytes;
}

TEST(FilePaneSizeSuffix, KeepsItsDecimalPointUnderAnyLocale) {
  // setlocale returns a pointer that a later call may overwrite, so the name is copied into a
  // string before the locale is switched.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  // The test is skipped, not failed, on systems where no locale uses a comma as the decimal
  // separator.
  if (!tvltest::UseCommaDecimalLocale(LC_NUMERIC)) GTEST_SKIP() << tvltest::kNoCommaLocale;
  const std::string suffix = FilePane::FormatSizeSuffix(1536);
  // The previous locale is restored before the assertion, so later tests run under it even if the
  // expectation fails.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(suffix, ", 1.5 KB");
}

// ---- Loading and the info text --------------------------------------------------------------

TEST(FilePaneLoad, ListsFileNamesSelectsTheFirstAndShowsThePane) {
  // After one successful load the view has been filled once and shown once, the first entry is
  // selected, and exactly one info text has been written.
  PaneFixture f;
  const std::string path = f.Archive("game.big", ThreeEntries());
  ASSERT_TRUE(f.pane.LoadBigFile(path));

  // The list shows only the part after the last backslash, and each item carries its entry's index
  // in the archive.
  const std::vector<FileListItem> expected = {
      {"english.csf", 0}, {"pic.tga", 1}, {"readme.txt", 2}};
  EXPECT_EQ(f.pane.Items(), expected);
  EXPECT_EQ(f.pane.GetCurSel(), 0);
  EXPECT_EQ(f.view.filled, 1);
  EXPECT_EQ(f.view.shown, 1);
  ASSERT_EQ(f.info.texts.size(), 1u);
  EXPECT_EQ(f.info.Last(),
            InfoText(path, 3, Length(fs::file_size(path)), "data\\lang\\english.csf", "8 字节"));
}

// Selecting index 1 switches the current name to pic.tga, whose 1024 bytes show as a bare number.
TEST(FilePaneLoad, SelectingAnEntryShowsItsFullNameAndSize) {
  PaneFixture f;
  const std::string path = f.Archive("game.big", ThreeEntries());
  ASSERT_TRUE(f.pane.LoadBigFile(path));
  f.pane.OnSelChange(1);
  // 1024 bytes: the number and no suffix.
  EXPECT_EQ(f.info.Last(),
            InfoText(path, 3, Length(fs::file_size(path)), "art\\textures\\pic.tga", "1024 字节"));
  // No selection: an empty name and size 0.
  f.pane.OnSelChange(-1);
  // Index -1 clears the selection, and the info text still gets written, with an empty name and a
  // size of 0 bytes.
  EXPECT_EQ(f.pane.GetCurSel(), -1);
  EXPECT_EQ(f.info.Last(), InfoText(path, 3, Length(fs::file_size(path)), "", "0 字节"));
}

// 1536 bytes is 1.5 × 1024, so the size gets the ", 1.5 KB" suffix.
TEST(FilePaneLoad, ShowsSizeSuffixesForBigLengths) {
  PaneFixture f;
  const std::string path = f.Archive("big.big", {{"a\\big.bin", tvl::Bytes(1536, 1)}});
  ASSERT_TRUE(f.pane.LoadBigFile(path));
  EXPECT_EQ(f.info.Last(),
            InfoText(path, 1, Length(fs::file_size(path)), "a\\big.bin", "1536 字节, 1.5 KB"));
}

// An archive of more than 2 GB, sparse on disk: its length is shown as the unsigned number it is.
TEST(FilePaneLoad, ShowsLengthsAbove2GbUnsigned) {
  // 0x80000100 is 2147483904, which is just above 2^31 and so would turn negative if read as a
  // signed 32-bit length.
  PaneFixture f;
  const std::uint64_t total = 0x80000100u;
  tvl::Bytes head = tvltest::BuildBig({{"a\\huge.bin", {}}});
  // The header size is where the entry's data starts. Giving the entry total − dataOffset bytes
  // makes it run exactly to the end of the file.
  const std::uint32_t dataOffset = static_cast<std::uint32_t>(head.size());
  tvltest::PutBe32(head, 20, static_cast<std::uint32_t>(total - dataOffset));  // the entry's size
  // Writes the whole-file length recorded in the header, little-endian, so it agrees with the
  // length ftruncate gives the file below.
  tvltest::PutLe32(head, 4, static_cast<std::uint32_t>(total));
  const std::string path = (f.dir.path / "huge.big").string();
  // Only the header is written. ftruncate then extends the file with a hole, so no 2 GB of data is
  // actually written to disk.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  // If the filesystem cannot extend the file, the descriptor is closed before the test is skipped.
  if (::ftruncate(fd, static_cast<off_t>(total)) != 0) {
    ::close(fd);
    GTEST_SKIP() << "no room for a sparse file of 2 GB";
  }
  ::close(fd);

  // The archive length appears unsigned with its GB suffix, and the entry's size goes through the
  // same Length helper.
  ASSERT_TRUE(f.pane.LoadBigFile(path));
  EXPECT_EQ(f.info.Last(),
            InfoText(path, 1, "2147483904 字节, 2 GB", "a\\huge.bin", Length(total - dataOffset)));
}

// Loading a different archive refills the list and selects its first entry. Loading the path
// already shown does not refill it, but it does reset the selection, show the pane again and write
// a new info text.
TEST(FilePaneLoad, ASecondArchiveReplacesTheListAndTheSameOneOnlyReselects) {
  PaneFixture f;
  const std::string first = f.Archive("one.big", ThreeEntries());
  const std::string second =
      f.Archive("two.big", {{"x\\a.ini", ToBytes("[a]")}, {"x\\b.wnd", ToBytes("b")}});
  ASSERT_TRUE(f.pane.LoadBigFile(first));
  f.pane.OnSelChange(2);
  // The selection of 2 made in the first archive does not carry over, and the second archive
  // starts at index 0.
  ASSERT_TRUE(f.pane.LoadBigFile(second));
  EXPECT_EQ(f.view.filled, 2);
  EXPECT_EQ(f.pane.GetCount(), 2);
  EXPECT_EQ(f.pane.Items()[0].text, "a.ini");
  EXPECT_EQ(f.pane.GetCurSel(), 0);

  f.pane.OnSelChange(1);
  const std::size_t textsBefore = f.info.texts.size();
  // The second load of the same path is the pane's third show, which is why `shown` becomes 3
  // while `filled` stays at 2.
  ASSERT_TRUE(f.pane.LoadBigFile(second));
  EXPECT_EQ(f.view.filled, 2);  // the list stays as it is
  EXPECT_EQ(f.pane.GetCurSel(), 0);
  EXPECT_EQ(f.view.shown, 3);
  ASSERT_EQ(f.info.texts.size(), textsBefore + 1);
  EXPECT_NE(f.info.Last().find("当前文件名: x\\a.ini"), std::string::npos);
}

// A failed load must leave the list, the selection, the info text and every view counter exactly
// as they were.
TEST(FilePaneLoad, AFailedLoadAndAnEmptyPathChangeNothing) {
  PaneFixture f;
  // Nothing loaded yet: an empty path changes nothing.
  f.pane.LoadBigFile("");
  EXPECT_FALSE(f.pane.HasFiles());
  EXPECT_TRUE(f.info.texts.empty());
  EXPECT_EQ(f.view.shown + f.view.filled + f.view.selChanged, 0);

  const std::string good = f.Archive("good.big", ThreeEntries());
  ASSERT_TRUE(f.pane.LoadBigFile(good));
  f.pane.OnSelChange(1);
  const auto infoCount = f.info.texts.size();
  const int filled = f.view.filled, shown = f.view.shown, sel = f.view.selChanged;

  // Changing the first byte breaks the archive's signature, so this file fails to load even though
  // it is otherwise complete.
  tvl::Bytes bad = tvltest::BuildBig({{"a\\b.txt", ToBytes("x")}});
  bad[0] = 'X';
  const std::string badPath = f.dir.Write("bad.big", bad);
  // The three paths cover a file that is not an archive, a path that does not exist, and the empty
  // path a cancelled open dialog gives.
  for (const std::string& path : {badPath, (f.dir.path / "missing.big").string(), std::string()}) {
    f.boxes.shown.clear();
    EXPECT_FALSE(f.pane.LoadBigFile(path)) << path;
    // A chosen archive that fails says so, and which archive the list still shows.
    if (path.empty()) {
      EXPECT_TRUE(f.boxes.shown.empty());
    } else {
      ASSERT_EQ(f.boxes.shown.size(), 1u);
      EXPECT_EQ(f.boxes.shown[0].caption, "错误");
      EXPECT_EQ(f.boxes.shown[0].icon, tvl::MbIcon::Error);
      EXPECT_NE(f.boxes.shown[0].text.find("“" + path + "”"), std::string::npos);
      EXPECT_NE(f.boxes.shown[0].text.find("文件列表仍是之前的“" + good + "”。"),
                std::string::npos);
    }
    EXPECT_EQ(f.pane.GetCount(), 3);
    EXPECT_EQ(f.pane.GetCurSel(), 1);
    EXPECT_EQ(f.info.texts.size(), infoCount);
    EXPECT_EQ(f.view.filled, filled);
    EXPECT_EQ(f.view.shown, shown);
    EXPECT_EQ(f.view.selChanged, sel);
  }
  // The archive behind the list is still the last one that loaded successfully.
  EXPECT_EQ(f.pane.Archive().GetPath(), good);
}

// An archive that does not load says why, naming it; with nothing loaded before, the message
// says nothing of a list.
TEST(FilePaneLoad, ABadArchiveSaysWhyAndNamesIt) {
  // The good archive is the base from which the bad variants are cut or altered.
  const tvl::Bytes good = tvltest::BuildBig(ThreeEntries());
  // Keeping half of a valid archive makes its length disagree with the length recorded in its
  // header.
  tvl::Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
  tvl::Bytes notBig = good;
  // Changing the fourth byte of the signature makes the file "another kind of file" rather than a
  // truncated one.
  notBig[3] = 'X';
  // A length field that matches the file, over a directory whose entry lies past its end.
  tvl::Bytes damaged = tvltest::BuildBig({{"a\\b.txt", ToBytes("data")}});
  // Sets the entry's size to 1000 bytes, far past the few bytes the file actually holds.
  tvltest::PutBe32(damaged, 20, 1000);
  // Each case gives the file content and the reason text expected after the common prefix of the
  // message.
  const struct Case {
    const char* what;
    std::string name;
    tvl::Bytes bytes;
    const char* why;
  } cases[] = {
      {"cut short", "cut.big", truncated,
       "文件不完整：长度与文件头中记录的不符，文件已截断或损坏。"},
      {"shorter than a header", "tiny.big", tvl::Bytes{'B', 'I', 'G', 'F', 0},
       "文件不完整：长度与文件头中记录的不符，文件已截断或损坏。"},
      {"empty", "empty.big", {}, "文件不完整：长度与文件头中记录的不符，文件已截断或损坏。"},
      {"another kind of file", "other.big", notBig, "这不是 BIG 文件。"},
      {"a damaged directory", "damaged.big", damaged, "文件已损坏：目录超出了文件的范围。"},
      {"missing", "", {}, "文件或文件夹不存在"},
  };
  // Each case gets a fresh fixture, so nothing has been loaded before. That is why the message has
  // no sentence about a previous list.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaneFixture f;
    // The missing case points at a path that is never written.
    const std::string path = c.name.empty() ? (f.dir.path / "gone.big").string()
                                            : f.dir.Write(c.name, c.bytes);
    EXPECT_FALSE(f.pane.LoadBigFile(path));
    ASSERT_EQ(f.boxes.shown.size(), 1u);
    EXPECT_EQ(f.boxes.shown[0],
              (tvl::MessageBoxRequest{"无法打开 BIG 文件“" + path + "”：" + c.why, "错误",
                                      tvl::MbIcon::Error, tvl::MbButtons::Ok}));
    // After a failed first load the pane has no files and no loaded archive, and it was never
    // filled or shown.
    EXPECT_FALSE(f.pane.HasFiles());
    EXPECT_FALSE(f.pane.Archive().IsLoaded());
    EXPECT_EQ(f.view.filled + f.view.shown, 0);
    EXPECT_TRUE(f.info.texts.empty());
  }
}

// An archive with no entries still loads successfully. It empties the list but neither shows the
// pane nor writes an info text, so the old summary stays visible.
TEST(FilePaneLoad, AnArchiveWithoutEntriesEmptiesTheListOnly) {
  PaneFixture f;
  const std::string full = f.Archive("full.big", ThreeEntries());
  const std::string empty = f.Archive("empty.big", {});
  ASSERT_TRUE(f.pane.LoadBigFile(full));
  const auto infoCount = f.info.texts.size();
  const int shown = f.view.shown;

  ASSERT_TRUE(f.pane.LoadBigFile(empty));
  EXPECT_FALSE(f.pane.HasFiles());
  EXPECT_EQ(f.pane.GetCurSel(), -1);
  // The count goes from 1 to 2 because the empty archive still refills the list.
  EXPECT_EQ(f.view.filled, 2);
  EXPECT_EQ(f.view.shown, shown);
  EXPECT_EQ(f.info.texts.size(), infoCount);
  // With no entries there is no selection, so neither command kind is enabled.
  EXPECT_EQ(f.pane.CanExtract(false), 0);
  EXPECT_EQ(f.pane.CanExtract(true), 0);
}

TEST(FilePaneLoad, WithoutAnInfoPaneOrViewStillLoads) {
  tvltest::TempDir dir;
  // The pane is built with no view, info pane or opener attached, and loading must work without
  // them.
  FilePane pane;
  ASSERT_TRUE(pane.LoadBigFile(dir.Write("a.big", tvltest::BuildBig(ThreeEntries()))));
  EXPECT_EQ(pane.GetCurSel(), 0);
  EXPECT_EQ(pane.CanExtract(true), 0);  // no application to open anything
  // Extracting needs only a selected entry, which is why it is enabled here while opening is not.
  EXPECT_EQ(pane.CanExtract(false), 1);
}

// ---- Enabling ---------------------------------------------------------------------------------

TEST(FilePaneEnabling, NothingRunsBeforeAnArchiveIsLoaded) {
  // Before any load every command is disabled, and ExtractFiles returns false in all three modes
  // without ever running the folder picker.
  PaneFixture f;
  EXPECT_EQ(f.pane.CanExtract(false), 0);
  EXPECT_EQ(f.pane.CanExtract(true), 0);
  EXPECT_FALSE(f.pane.HasFiles());
  EXPECT_FALSE(f.pane.ExtractFiles(false, false));
  EXPECT_FALSE(f.pane.ExtractFiles(false, true));
  EXPECT_FALSE(f.pane.ExtractFiles(true, false));
  EXPECT_TRUE(f.browser.runs.empty());
}

TEST(FilePaneEnabling, OpenFollowsTheFileKindOfTheSelectedEntry) {
  PaneFixture f;
  // The expected kind of each entry name for CanExtract(true). The mixed-case names show the
  // extension is matched without regard to case, and an entry that is itself an archive gets 0.
  const struct {
    const char* name;
    int kind;
  } cases[] = {
      {"data\\lang\\english.csf", 1}, {"data\\GAME.CSF", 1},
      {"x\\Language.ini", 2},         {"x\\HeaderTemplate.INI", 2},
      {"x\\options.ini", 3},          {"x\\notes.txt", 3},
      {"window\\menu.Wnd", 4},        {"art\\pic.tga", 0},
      {"x\\noextension", 0},          {"x\\inner.big", 0},
  };
  // The entries are added in the order of the cases, so list index i corresponds to cases[i].
  std::vector<BigItem> items;
  for (const auto& c : cases) items.push_back({c.name, ToBytes("x")});
  ASSERT_TRUE(f.pane.LoadBigFile(f.Archive("kinds.big", items)));
  for (int i = 0; i < f.pane.GetCount(); ++i) {
    f.pane.OnSelChange(i);
    EXPECT_EQ(f.pane.CanExtract(true), cases[i].kind) << cases[i].name;
    // Plain extraction is enabled for every selected entry, whatever its kind.
    EXPECT_EQ(f.pane.CanExtract(false), 1) << cases[i].name;
  }
  // Without a selection both commands are disabled, even though the archive still has files.
  f.pane.OnSelChange(-1);
  EXPECT_EQ(f.pane.CanExtract(true), 0);
  EXPECT_EQ(f.pane.CanExtract(false), 0);
  EXPECT_TRUE(f.pane.HasFiles());
}

// ---- Extract and extract all ----------------------------------------------------------------

TEST(FilePaneExtract, WritesTheSelectedEntryBelowTheChosenFolder) {
  // Backslashes in the entry name become folders below the chosen folder, and only the selected
  // entry is written.
  PaneFixture f;
  const fs::path out = f.MakeFolder("out");
  ASSERT_TRUE(f.pane.LoadBigFile(f.Archive("game.big", ThreeEntries())));
  f.pane.OnSelChange(1);
  f.browser.Choose(out.string());
  EXPECT_TRUE(f.pane.ExtractFiles(false, false));

  EXPECT_EQ(tvltest::ListTree(out),
            (std::vector<std::string>{"art", "art/textures", "art/textures/pic.tga"}));
  EXPECT_EQ(ReadAll(out / "art/textures/pic.tga"), tvl::Bytes(1024, 0x55));
  // Plain extraction never opens the written file.
  EXPECT_TRUE(f.opener.opened.empty());
  EXPECT_EQ(f.pane.LastExtractResult().written, 1u);

  // The picker: the program folder first, the title of the pane, the status line.
  ASSERT_EQ(f.browser.runs.size(), 1u);
  // The picker starts at the program folder. Its first selection event shows that folder, and each
  // selection adds its shortened path to the status line, which gives two status texts: the start
  // and the chosen folder.
  const auto& run = f.browser.runs[0];
  EXPECT_EQ(run.title, tvl::LoadResString(tvl::IDS_PICK_EXTRACT_FOLDER));
  EXPECT_EQ(run.title, "选择文件存放目录");
  EXPECT_EQ(run.flags, tvl::CFolderDialog::BIF_STATUSTEXT);
  EXPECT_EQ(run.initialFolder, f.program.string());
  ASSERT_FALSE(run.selections.empty());
  EXPECT_EQ(run.selections[0], f.program.string());
  ASSERT_EQ(run.statusTexts.size(), 2u);
  EXPECT_EQ(run.statusTexts[0], tvl::CFolderDialog::ShortenPath(f.program.string()));
  EXPECT_EQ(run.statusTexts[1], tvl::CFolderDialog::ShortenPath(out.string()));
}

TEST(FilePaneExtract, ExtractAllWritesEveryEntryEvenWithoutASelection) {
  PaneFixture f;
  const fs::path out = f.MakeFolder("all");
  ASSERT_TRUE(f.pane.LoadBigFile(f.Archive("game.big", ThreeEntries())));
  // Extract-all ignores the selection, so it runs even when nothing is selected.
  f.pane.OnSelChange(-1);
  f.browser.Choose(out.string() + "/");  // a trailing separator is the same folder
  EXPECT_TRUE(f.pane.ExtractFiles(false, true));
  EXPECT_EQ(tvltest::ListTree(out),
            (std::vector<std::string>{"art", "art/textures", "art/textures/pic.tga", "data",
                                      "data/lang", "data/lang/english.csf", "readme.txt"}));
  EXPECT_EQ(ReadAll(out / "data/lang/english.csf"), ToBytes("CSF data"));
  EXPECT_EQ(ReadAll(out / "readme.txt"), ToBytes("hello"));
  EXPECT_EQ(f.pane.LastExtractResult().written, 3u);
  EXPECT_TRUE(f.opener.opened.empty());
}

TEST(FilePaneExtract, ACancelledPickerExtractsNothing) {
  PaneFixture f;
  const fs::path out = f.MakeFolder("out");
  ASSERT_TRUE(f.pane.LoadBigFile(f.Archive("game.big", ThreeEntries())));
  for (const bool all : {false, true}) {
    // This scripted run selects the folder and then returns false, as a cancel does.
    f.browser.script.push_back({{out.string()}, false});  // selects a folder, then cancels
    EXPECT_FALSE(f.pane.ExtractFiles(false, all));
  }
  EXPECT_EQ(f.browser.runs.size(), 2u);
  // A cancelled picker writes nothing, neither into the selected folder nor into the program
  // folder where the picker started.
  EXPECT_TRUE(tvltest::ListTree(out).empty());
  EXPECT_TRUE(tvltest::ListTree(f.program).empty());
}

TEST(FilePaneExtract, SkipsEntriesThatCannotBeWrittenAndGoesOn) {
  PaneFixture f;
  const fs::path out = f.MakeFolder("out");
  // The middle entry would climb out of the target folder through "..". It is refused with
  // BadName, and the entries on either side of it are still written.
  ASSERT_TRUE(f.pane.LoadBigFile(f.Archive("mixed.big", {{"a\\first.txt", ToBytes("1")},
                                                         {"..\\escape.txt", ToBytes("bad")},
                                                         {"b\\last.txt", ToBytes("3")}})));
  f.browser.Choose(out.string());
  // ExtractFiles returns false as soon as any entry fails, even though the others were written.
  EXPECT_FALSE(f.pane.ExtractFiles(false, true));
  EXPECT_EQ(tvltest::ListTree(out),
            (std::vector<std::string>{"a", "a/first.txt", "b", "b/last.txt"}));
  // Nothing lands in the parent of the target folder.
  EXPECT_FALSE(fs::exists(f.dir.path / "escape.txt"));
  const auto& result = f.pane.LastExtractResult();
  EXPECT_EQ(result.written, 2u);
  ASSERT_EQ(result.failed.size(), 1u);
  // The failure records the entry's archive index (1) and the reason.
  EXPECT_EQ(result.failed[0], (tvl::ExtractFailure{1, ExtractError::BadName}));
  // One message at the end names the entry that was not written, and why.
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0],
            (tvl::MessageBoxRequest{"以下 1 个文件未能提取到“" + out.string() +
                                        "”：\n..\\escape.txt：名称不能用在目标文件夹内（绝对路径、"
                                        "盘符、“..”或没有文件名）",
                                    "错误", tvl::MbIcon::Error, tvl::MbButtons::Ok}));
}

// Entries that cannot be written where they go: each one is named with why, in one message at the
// end of the command, the rest extracted; extracting only the selected entry says so too.
TEST(FilePaneExtract, NamesEveryEntryThatWasNotWritten) {
  PaneFixture f;
  const fs::path out = f.MakeFolder("out");
  // A file where the entries' folder should be.
  tvltest::WriteText((out / "blocked").string(), "a file");
  std::vector<BigItem> items;
  // 23 failing entries is more than the message lists. It names the first 20 and sums up the other
  // 3 in one final line.
  for (int i = 0; i < 23; ++i)
    items.push_back({"blocked\\entry" + std::to_string(i) + ".txt", ToBytes("x")});
  // One entry outside the blocked folder shows that failures do not stop the rest.
  items.push_back({"free\\ok.txt", ToBytes("ok")});
  ASSERT_TRUE(f.pane.LoadBigFile(f.Archive("many.big", items)));

  f.browser.Choose(out.string());
  EXPECT_FALSE(f.pane.ExtractFiles(false, true));
  EXPECT_TRUE(fs::exists(out / "free/ok.txt"));
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  std::string expected = "以下 23 个文件未能提取到“" + out.string() + "”：";
  for (int i = 0; i < 20; ++i)
    expected += "\nblocked\\entry" + std::to_string(i) + ".txt：无法创建所需的文件夹";
  expected += "\n……另有 3 个文件未能提取。";
  EXPECT_EQ(f.boxes.shown[0].text, expected);
  EXPECT_EQ(f.boxes.shown[0].caption, "错误");

  // The selected entry alone.
  f.boxes.shown.clear();
  // Index 4 is blocked\\entry4.txt, so extracting the selection alone gives a one-entry message in
  // the same format.
  f.pane.OnSelChange(4);
  f.browser.Choose(out.string());
  EXPECT_FALSE(f.pane.ExtractFiles(false, false));
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0].text, "以下 1 个文件未能提取到“" + out.string() +
                                       "”：\nblocked\\entry4.txt：无法创建所需的文件夹");

  // Everything written: no message.
  f.boxes.shown.clear();
  // Index 23 is free\\ok.txt, written again on top of its earlier copy. Success returns true and
  // shows no message.
  f.pane.OnSelChange(23);
  f.browser.Choose(out.string());
  EXPECT_TRUE(f.pane.ExtractFiles(false, false));
  EXPECT_TRUE(f.boxes.shown.empty());
}

TEST(FilePaneExtract, AMissingTargetFolderWritesNothing) {
  PaneFixture f;
  ASSERT_TRUE(f.pane.LoadBigFile(f.Archive("game.big", ThreeEntries())));
  // The chosen folder does not exist and the pane does not create it, so all three entries fail.
  const fs::path gone = f.dir.path / "gone";
  f.browser.Choose(gone.string());
  EXPECT_FALSE(f.pane.ExtractFiles(false, true));
  EXPECT_FALSE(fs::exists(gone));
  EXPECT_EQ(f.pane.LastExtractResult().failed.size(), 3u);
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  // rfind with position 0 checks that the message starts with this heading.
  EXPECT_EQ(f.boxes.shown[0].text.rfind("以下 3 个文件未能提取到“" + gone.string() + "”：", 0), 0u);
}

// A second extraction of the same entry name replaces the file's content, even with a shorter one.
TEST(FilePaneExtract, ExtractingAgainReplacesTheFile) {
  PaneFixture f;
  const fs::path out = f.MakeFolder("out");
  const std::string first = f.Archive("one.big", {{"t\\a.txt", ToBytes("old content")}});
  const std::string second = f.Archive("two.big", {{"t\\a.txt", ToBytes("new")}});
  ASSERT_TRUE(f.pane.LoadBigFile(first));
  f.browser.Choose(out.string());
  ASSERT_TRUE(f.pane.ExtractFiles(false, false));
  ASSERT_TRUE(f.pane.LoadBigFile(second));
  f.browser.Choose(out.string());
  ASSERT_TRUE(f.pane.ExtractFiles(false, false));
  EXPECT_EQ(ReadAll(out / "t/a.txt"), ToBytes("new"));
}

// ---- Open -------------------------------------------------------------------------------------

TEST(FilePaneOpen, ExtractsBelowEditedFilesAndOpensTheFile) {
  // Opening writes the entry below the TVLEditedFiles folder of the program, keeping the entry's
  // folders, then passes that path to the opener without ever asking for a folder.
  PaneFixture f;
  fs::create_directory(f.EditedFiles());
  ASSERT_TRUE(f.pane.LoadBigFile(f.Archive("game.big", ThreeEntries())));
  EXPECT_TRUE(f.pane.ExtractFiles(true, false));

  const fs::path target = f.EditedFiles() / "data/lang/english.csf";
  EXPECT_EQ(ReadAll(target), ToBytes("CSF data"));
  EXPECT_EQ(f.opener.opened, std::vector<std::string>{target.string()});
  EXPECT_EQ(tvltest::ListTree(f.EditedFiles()),
            (std::vector<std::string>{"data", "data/lang", "data/lang/english.csf"}));
  EXPECT_TRUE(f.browser.runs.empty());  // no folder is asked for
}

// If TVLEditedFiles does not exist, opening neither creates it nor writes anything anywhere in the
// program folder.
TEST(FilePaneOpen, WithoutEditedFilesNothingIsExtractedOrOpened) {
  PaneFixture f;
  ASSERT_TRUE(f.pane.LoadBigFile(f.Archive("game.big", ThreeEntries())));
  EXPECT_FALSE(f.pane.ExtractFiles(true, false));
  EXPECT_FALSE(fs::exists(f.EditedFiles()));
  EXPECT_TRUE(f.opener.opened.empty());
  EXPECT_TRUE(tvltest::ListTree(f.program).empty());
}

// An entry whose kind is 0 is refused by both the open command and a double click.
TEST(FilePaneOpen, AnEntryOfAnotherKindIsNeitherExtractedNorOpened) {
  PaneFixture f;
  fs::create_directory(f.EditedFiles());
  ASSERT_TRUE(f.pane.LoadBigFile(f.Archive("game.big", ThreeEntries())));
  f.pane.OnSelChange(1);  // pic.tga
  EXPECT_FALSE(f.pane.ExtractFiles(true, false));
  f.pane.OnDblClkList(1);
  EXPECT_TRUE(tvltest::ListTree(f.EditedFiles()).empty());
  EXPECT_TRUE(f.opener.opened.empty());
}

// A double click selects the row first, so the info text follows, and then opens the entry.
TEST(FilePaneOpen, ADoubleClickSelectsTheEntryAndOpensIt) {
  PaneFixture f;
  fs::create_directory(f.EditedFiles());
  ASSERT_TRUE(f.pane.LoadBigFile(f.Archive("game.big", ThreeEntries())));
  f.pane.OnDblClkList(2);
  EXPECT_EQ(f.pane.GetCurSel(), 2);
  EXPECT_NE(f.info.Last().find("当前文件名: readme.txt"), std::string::npos);
  EXPECT_EQ(f.opener.opened, std::vector<std::string>{(f.EditedFiles() / "readme.txt").string()});

  // An index past the end of the list is ignored and opens nothing.
  f.pane.OnDblClkList(7);  // no such item
  EXPECT_EQ(f.opener.opened.size(), 1u);
}

TEST(FilePaneOpen, AFailedExtractionOpensNothingAndAFailedOpenIsReported) {
  PaneFixture f;
  fs::create_directory(f.EditedFiles());
  // The first entry, selected after the load, has an absolute Windows path, so extracting it fails
  // and nothing is opened.
  ASSERT_TRUE(f.pane.LoadBigFile(f.Archive(
      "game.big", {{"C:\\abs\\evil.csf", ToBytes("x")}, {"ok\\good.csf", ToBytes("y")}})));
  EXPECT_FALSE(f.pane.ExtractFiles(true, false));
  EXPECT_TRUE(f.opener.opened.empty());
  EXPECT_TRUE(tvltest::ListTree(f.EditedFiles()).empty());

  // The second entry is extracted, but the opener reports failure. The open is still recorded
  // once, and the command returns false.
  f.pane.OnSelChange(1);
  f.opener.succeed = false;
  EXPECT_FALSE(f.pane.ExtractFiles(true, false));
  EXPECT_EQ(f.opener.opened.size(), 1u);
  EXPECT_TRUE(fs::exists(f.EditedFiles() / "ok/good.csf"));
}

// A copy of the entry is already in TVLEditedFiles, or a document is open on it: the user's
// copy is never replaced without asking, and never under an open document.
TEST(FilePaneOpen, AnExistingCopyIsTheUsers) {
  // Which message box, if any, opening should show.
  enum class Box { None, Notice, Question };
  const struct Case {
    const char* what;
    const char* copy;  // what is on disk before, or nullptr for no file
    bool held;         // a document is open on the copy
    tvl::MbAnswer answer;
    Box box;
    const char* after;  // what is on disk after, or nullptr for no file
    bool opened;
  } cases[] = {
      {"no copy yet", nullptr, false, tvl::MbAnswer::Yes, Box::None, "CSF data", true},
      {"the same copy", "CSF data", false, tvl::MbAnswer::Yes, Box::None, "CSF data", true},
      {"an edited copy, replaced", "edited", false, tvl::MbAnswer::Yes, Box::Question, "CSF data",
       true},
      {"an edited copy, kept", "edited", false, tvl::MbAnswer::No, Box::Question, "edited", true},
      {"an edited copy, cancelled", "edited", false, tvl::MbAnswer::Cancel, Box::Question,
       "edited", false},
      {"an open document on the same copy", "CSF data", true, tvl::MbAnswer::Yes, Box::Notice,
       "CSF data", true},
      {"an open document on an edited copy", "edited", true, tvl::MbAnswer::Yes, Box::Notice,
       "edited", true},
      {"an open document whose file is gone", nullptr, true, tvl::MbAnswer::Yes, Box::Notice,
       nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaneFixture f;
    // A local recording service takes over message boxes for this case, so the scripted answer and
    // the shown boxes live here.
    tvl::RecordingMessageBoxes boxes;
    tvl::ScopedMessageBoxService scope(&boxes);
    boxes.script.push_back(c.answer);
    const fs::path target = f.EditedFiles() / "data/lang/english.csf";
    fs::create_directories(target.parent_path());
    if (c.copy) tvltest::WriteText(target.string(), c.copy);
    // The inode is read before the command, to check afterwards that an equal copy was not
    // replaced by a new file.
    struct stat before {};
    ::stat(target.c_str(), &before);
    // Marks the copy as held by an open document in the fake opener.
    if (c.held) f.opener.held.push_back(target.string());
    ASSERT_TRUE(f.pane.LoadBigFile(f.Archive("game.big", ThreeEntries())));

    // The return value is true exactly when the opener was called and succeeded.
    EXPECT_EQ(f.pane.ExtractFiles(true, false), c.opened);
    EXPECT_EQ(fs::exists(target), c.after != nullptr);
    if (c.after) {
      EXPECT_EQ(tvltest::ReadText(target.string()), c.after);
    }
    if (c.copy && c.after && std::string(c.copy) == c.after) {
      struct stat after {};
      ::stat(target.c_str(), &after);
      EXPECT_EQ(after.st_ino, before.st_ino) << "the copy is not written again";
    }
    EXPECT_EQ(f.opener.opened, c.opened ? std::vector<std::string>{target.string()}
                                        : std::vector<std::string>{});
    switch (c.box) {
      case Box::None:
        EXPECT_TRUE(boxes.shown.empty());
        break;
      case Box::Notice:
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0],
                  (tvl::MessageBoxRequest{
                      "“data\\lang\\english.csf”已经打开，窗口中是之前提取的副本。", "信息",
                      tvl::MbIcon::Information, tvl::MbButtons::Ok}));
        break;
      case Box::Question:
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
                  "TVLEditedFiles 中已有“data\\lang\\english.csf”的副本，与压缩包中的不同。"
                  "是否用压缩包中的项目替换它？");
        EXPECT_EQ(boxes.shown[0].buttons, tvl::MbButtons::YesNoCancel);
        EXPECT_EQ(boxes.shown[0].icon, tvl::MbIcon::Question);
        // Enter keeps the user's copy.
        EXPECT_EQ(boxes.shown[0].defaultButton, tvl::MbAnswer::No);
        break;
    }
    // Keeping the user's copy, or cancelling, counts as a choice, not as a failed extraction.
    EXPECT_TRUE(f.pane.LastExtractResult().failed.empty());
  }
}

// The notice speaks of a window in front: when the open document cannot be activated, none.
TEST(FilePaneOpen, NoNoticeWhenTheOpenDocumentDoesNotComeToTheFront) {
  // The copy is held and the opener fails, so the open document cannot come to the front. The
  // notice would then be wrong and is not shown.
  PaneFixture f;
  const fs::path target = f.EditedFiles() / "data/lang/english.csf";
  fs::create_directories(target.parent_path());
  tvltest::WriteText(target.string(), "CSF data");
  f.opener.held.push_back(target.string());
  f.opener.succeed = false;
  ASSERT_TRUE(f.pane.LoadBigFile(f.Archive("game.big", ThreeEntries())));
  EXPECT_FALSE(f.pane.ExtractFiles(true, false));
  EXPECT_EQ(f.opener.opened.size(), 1u);
  EXPECT_TRUE(f.boxes.shown.empty());
}

// A read-only copy owned by an unprivileged user. The test runs as that user because a privileged
// user is not bound by the 0444 mode.
TEST(FilePaneOpen, AReadOnlyCopyThatMayNotBeReplacedCountsAsFailed) {
  PaneFixture f;
  tvl::RecordingMessageBoxes boxes;
  tvl::ScopedMessageBoxService scope(&boxes);
  ::chmod(f.dir.path.c_str(), 0755);
  fs::create_directories(f.EditedFiles());
  ::chmod(f.program.c_str(), 0777);
  ::chmod(f.EditedFiles().c_str(), 0777);
  const fs::path target = f.EditedFiles() / "readme.txt";
  tvltest::WriteText(target.string(), "kept");
  ASSERT_EQ(::chown(target.c_str(), tvltest::OrdinaryUid(), tvltest::OrdinaryGid()), 0);
  ::chmod(target.c_str(), 0444);
  const std::string archive = f.Archive("game.big", ThreeEntries());
  ::chmod(archive.c_str(), 0644);
  boxes.script = {tvl::MbAnswer::Yes};
  // Everything that must run as the ordinary user goes into one string, so all the assertions are
  // made afterwards from the summary.
  const auto outcome = tvltest::AsOrdinaryUser([&] {
    if (!f.pane.LoadBigFile(archive)) return std::string("not loaded");
    f.pane.OnSelChange(2);  // readme.txt
    // The Yes answer asks to replace the copy. Writing fails, so the entry counts as failed and
    // the opener is never called.
    const bool opened = f.pane.ExtractFiles(true, false);  // Yes: replace it
    std::string out = std::string(opened ? "opened" : "not opened") + " failed " +
                      std::to_string(f.pane.LastExtractResult().failed.size()) + " opens " +
                      std::to_string(f.opener.opened.size()) + " boxes " +
                      std::to_string(boxes.shown.size());
    // The extract command into the same folder: that entry fails, and the message says so.
    f.browser.Choose(f.EditedFiles().string());
    const bool extracted = f.pane.ExtractFiles(false, false);
    return out + "; " + (extracted ? "extracted" : "not extracted") + " failed " +
           std::to_string(f.pane.LastExtractResult().failed.size()) + " boxes " +
           std::to_string(boxes.shown.size()) + ": " + boxes.shown.back().text;
  });
  // If the lambda cannot run as an unprivileged user, no result comes back and the test is
  // skipped.
  if (!outcome) GTEST_SKIP() << "cannot run as an ordinary user here";
  // The question only for open; the extraction's message names the entry.
  EXPECT_EQ(*outcome, "not opened failed 1 opens 0 boxes 1; not extracted failed 1 boxes 2: "
                      "以下 1 个文件未能提取到“" + f.EditedFiles().string() +
                      "”：\nreadme.txt：无法写入文件");
  // Both attempts leave the read-only copy unchanged.
  EXPECT_EQ(tvltest::ReadText(target.string()), "kept");
}

// ---- Real archives ----------------------------------------------------------------------------

TEST(FilePaneSamples, ListsExtractsAndOpensARealArchive) {
  // A sample archive whose entry names use forward slashes. It is copied into the temporary folder
  // so the test never writes next to the samples.
  const fs::path sample = tvltest::SamplesDir() / "big" / "big4_forward_slashes.big";
  if (!fs::exists(sample)) GTEST_SKIP() << "samples not available";
  PaneFixture f;
  const std::string path = f.dir.Write("sample.big", ReadAll(sample));
  ASSERT_TRUE(f.pane.LoadBigFile(path));
  ASSERT_EQ(f.pane.GetCount(), 2);
  EXPECT_EQ(f.pane.Items()[0].text, "image.txt");
  EXPECT_EQ(f.pane.Items()[1].text, "test.ini");
  EXPECT_NE(f.info.Last().find("内含文件数: 2\r\n"), std::string::npos);
  // The list shows only the base name, while the info text shows the full name with its forward
  // slash.
  EXPECT_NE(f.info.Last().find("当前文件名: art/image.txt\r\n"), std::string::npos);

  const fs::path out = f.MakeFolder("out");
  f.browser.Choose(out.string());
  ASSERT_TRUE(f.pane.ExtractFiles(false, true));
  // A separately opened archive gives each entry's offset and size. Each extracted file is
  // compared with that slice of the raw archive bytes.
  tvl::CBigArchive archive;
  ASSERT_TRUE(archive.Open(path));
  const tvl::Bytes bytes = ReadAll(path);
  for (const auto& entry : archive.GetEntries()) {
    const tvl::Bytes stored(bytes.begin() + entry.dwOffset,
                            bytes.begin() + entry.dwOffset + entry.dwSize);
    EXPECT_EQ(ReadAll(out / entry.strName), stored) << entry.strName;
  }

  fs::create_directory(f.EditedFiles());
  // Index 1 is test.ini, and its copy goes to TVLEditedFiles under the same folders as its full
  // name, with forward slashes too.
  f.pane.OnSelChange(1);
  ASSERT_TRUE(f.pane.ExtractFiles(true, false));
  EXPECT_EQ(f.opener.opened,
            std::vector<std::string>{(f.EditedFiles() / "data/test.ini").string()});
}

}  // namespace
