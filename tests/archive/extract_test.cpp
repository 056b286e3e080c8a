/*
 * Tests writing entries of a loaded CBigArchive to disk. The cases cover making folders from names
 * split on backslashes or slashes, copying stored data, unpacking RefPack data from the test
 * encoder, refusing names that would leave the target folder, not following symbolic links, and
 * reporting each failure as an ExtractError. The Loaded fixture builds an archive with BuildBig,
 * opens it, and extracts into an empty out folder beside it; each extraction also checks that the
 * boolean result agrees with the error. Failures must leave existing files and the folder tree
 * unchanged, which NoTemporaryLeft and ListTree comparisons show. SplitEntryName is also tested on
 * its own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "archive/big_archive.h"
#include "archive/extract_file.h"
#include "tests/archive/big_builder.h"
#include "tests/archive/refpack_encoder.h"

using tvl::Bytes;
using tvl::CBigArchive;
using tvl::ExtractError;
using tvltest::BigItem;
using tvltest::BuildBig;
using tvltest::ToBytes;
namespace fs = std::filesystem;

namespace {

// The byte at i is i*7 + i/251 truncated to 8 bits. The i/251 term shifts the sequence after each
// 251 bytes, so bytes 256 apart differ and the data does not repeat every 256 bytes.
Bytes Pattern(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  return b;
}

// An archive on disk, loaded, with an empty target folder beside it.
struct Loaded {
  // Members are destroyed in reverse order, so the archive goes before the temporary folder that
  // holds its file.
  tvltest::TempDir dir;
  std::string archivePath;
  fs::path target;
  CBigArchive archive;

  // The target starts empty, so ListTree on it shows only what extraction wrote.
  Loaded() {
    target = dir.path / "out";
    fs::create_directory(target);
  }
  explicit Loaded(const std::vector<BigItem>& items) : Loaded() { Load(items); }

  void Load(const std::vector<BigItem>& items) {
    archivePath = dir.Write("test.big", BuildBig(items));
    EXPECT_TRUE(archive.Open(archivePath));
  }

  ExtractError Extract(std::uint32_t index, std::string* targetPath = nullptr) {
    std::string path;
    ExtractError error = ExtractError::None;
    const bool ok = archive.ExtractEntry(index, target.string(), path, &error);
    // Success must come exactly with ExtractError::None, so every extraction in these tests also
    // checks the boolean.
    EXPECT_EQ(ok, error == ExtractError::None);
    if (targetPath) *targetPath = path;
    return error;
  }
};

// The save's own files (".<name>.tvlnew" and the like) are hidden; the fixtures' entries are not.
bool NoTemporaryLeft(const fs::path& root) {
  // ListTree gives relative paths; only the last component of each is checked for a leading dot.
  for (const auto& p : tvltest::ListTree(root))
    if (fs::path(p).filename().string().starts_with('.')) return false;
  return true;
}

}  // namespace

TEST(BigExtract, WritesEntriesIntoTheirFolders) {
  Loaded t({{"a\\b\\c.ext", ToBytes("deep")},
            {"top.txt", ToBytes("top")},
            {"x/y/z.ini", ToBytes("slashes")},
            {"a\\\\double.txt", ToBytes("double")}});
  std::string path;
  ASSERT_EQ(t.Extract(0, &path), ExtractError::None);
  EXPECT_EQ(path, (t.target / "a" / "b" / "c.ext").string());
  EXPECT_EQ(tvltest::ReadAll(path), ToBytes("deep"));
  // The fourth entry's doubled backslash makes an empty component that is skipped, so it lands in
  // a/ beside the first entry's folder.
  ASSERT_EQ(t.Extract(1, &path), ExtractError::None);  // no folder part: straight into the folder
  EXPECT_EQ(path, (t.target / "top.txt").string());
  ASSERT_EQ(t.Extract(2, &path), ExtractError::None);
  EXPECT_EQ(tvltest::ReadAll(t.target / "x" / "y" / "z.ini"), ToBytes("slashes"));
  ASSERT_EQ(t.Extract(3, &path), ExtractError::None);
  EXPECT_EQ(tvltest::ReadAll(t.target / "a" / "double.txt"), ToBytes("double"));

  // A folder given with a trailing separator gives the same file.
  std::string again;
  ASSERT_TRUE(t.archive.ExtractEntry(0, t.target.string() + "/", again));
  EXPECT_EQ(again, (t.target / "a" / "b" / "c.ext").string());
  // The sorted listing includes the folders that were made, so no stray folder or file can hide.
  EXPECT_EQ(tvltest::ListTree(t.target),
            (std::vector<std::string>{"a", "a/b", "a/b/c.ext", "a/double.txt", "top.txt", "x",
                                      "x/y", "x/y/z.ini"}));
}

// A missing target folder is not created: the single extraction fails with FolderFailed and leaves
// the output path alone, and ExtractAll records one failure per entry in index order.
TEST(BigExtract, MissingTargetFolderWritesNothing) {
  Loaded t({{"a\\b.txt", ToBytes("x")}, {"c.txt", ToBytes("y")}});
  const auto before = tvltest::ListTree(t.dir.path);
  std::string path = "unchanged";
  ExtractError error{};
  EXPECT_FALSE(t.archive.ExtractEntry(0, (t.dir.path / "nowhere").string(), path, &error));
  EXPECT_EQ(error, ExtractError::FolderFailed);
  EXPECT_EQ(path, "unchanged");
  const tvl::ExtractResult all = t.archive.ExtractAll((t.dir.path / "nowhere").string());
  EXPECT_EQ(all.written, 0u);
  EXPECT_EQ(all.failed, (std::vector<tvl::ExtractFailure>{{0, ExtractError::FolderFailed},
                                                          {1, ExtractError::FolderFailed}}));
  EXPECT_EQ(tvltest::ListTree(t.dir.path), before);
}

TEST(BigExtract, StoredEntriesAreCopiedAsTheyAre) {
  struct Case {
    const char* what;
    Bytes data;
  };
  // Each name says which boundary of the reader the data sits at; every case must come out byte
  // for byte as stored.
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {0x10}},
      {"too short for its RefPack header", {0x10, 0xFB, 0x00, 0x00}},
      {"too short for a packed-size header", {0x91, 0xFB, 0, 0, 0, 9, 0, 0, 0}},
      {"512 bytes", Pattern(512)},
      {"513 bytes", Pattern(513)},
      {"larger than the copy buffer", Pattern(700001)},
  };
  std::vector<BigItem> items;
  // The case description becomes the file name under "stored\".
  for (const Case& c : cases) items.push_back({std::string("stored\\") + c.what, c.data});
  Loaded t(items);
  for (std::uint32_t i = 0; i < std::size(cases); ++i) {
    std::string path;
    ASSERT_EQ(t.Extract(i, &path), ExtractError::None) << cases[i].what;
    EXPECT_EQ(tvltest::ReadAll(path), cases[i].data) << cases[i].what;
  }
}

TEST(BigExtract, PackedEntriesAreUnpacked) {
  Bytes text;
  // About 200000 bytes of lines that repeat every 97 values, so the encoder has matches to pack.
  for (int i = 0; text.size() < 200000; ++i) {
    const std::string line = "CONTROLBAR:Unit" + std::to_string(i % 97) + " \"Ranger\"\r\n";
    text.insert(text.end(), line.begin(), line.end());
  }
  // Each flag word is passed to the test encoder as given; every form must unpack to the same
  // text.
  const std::uint16_t flagForms[] = {0x10FB, 0x90FB, 0x11FB, 0x91FB, 0x50FB};
  std::vector<BigItem> items;
  for (const std::uint16_t flags : flagForms)
    items.push_back({"packed\\" + std::to_string(flags) + ".csf", tvltest::EncodeRefPack(text, flags)});
  items.push_back({"packed\\empty.txt", tvltest::EncodeRefPack({}, 0x10FB)});
  // Edge cases: an empty stream and 1 << 20 = 1048576 zero bytes.
  items.push_back({"packed\\zeros.bin", tvltest::EncodeRefPack(Bytes(1 << 20, 0), 0x10FB)});
  Loaded t(items);
  for (std::uint32_t i = 0; i < std::size(flagForms); ++i) {
    std::string path;
    ASSERT_EQ(t.Extract(i, &path), ExtractError::None) << flagForms[i];
    EXPECT_EQ(tvltest::ReadAll(path), text) << flagForms[i];
  }
  std::string path;
  ASSERT_EQ(t.Extract(std::size(flagForms), &path), ExtractError::None);
  EXPECT_TRUE(tvltest::ReadAll(path).empty());
  ASSERT_EQ(t.Extract(std::size(flagForms) + 1, &path), ExtractError::None);
  EXPECT_EQ(tvltest::ReadAll(path), Bytes(1 << 20, 0));
}

TEST(BigExtract, BrokenPackedEntriesFailAndLeaveTheTargetAlone) {
  Bytes good = tvltest::EncodeRefPack(Pattern(5000), 0x10FB);
  // A valid stream with its last 20 bytes removed.
  Bytes cut(good.begin(), good.end() - 20);
  Bytes farBack = {0x10, 0xFB, 0x00, 0x00, 0x08, 0xE0, 1, 2, 3, 4, 0x00, 0x10, 0xFC};
  // Claims 4 GiB from a stream of 3 bytes.
  Bytes impossible = {0x90, 0xFB, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'};
  Bytes tooShortOutput = {0x10, 0xFB, 0x00, 0x00, 0x09, 0xE0, 1, 2, 3, 4, 0xFC};
  Loaded t({{"bad\\cut.csf", cut},
            {"bad\\far.csf", farBack},
            {"bad\\impossible.csf", impossible},
            {"bad\\short.csf", tooShortOutput},
            {"bad\\existing.csf", cut}});
  // The first four entries all fail with BadData, and none of them leaves an output file behind.
  for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(t.Extract(i), ExtractError::BadData) << i;
  EXPECT_FALSE(fs::exists(t.target / "bad" / "cut.csf"));
  EXPECT_FALSE(fs::exists(t.target / "bad" / "short.csf"));

  // A file already at the target path must survive a failed extraction unchanged, with no hidden
  // temporary left beside it.
  fs::create_directories(t.target / "bad");
  const std::string existing = (t.target / "bad" / "existing.csf").string();
  tvl::WriteFileAtomic(existing, ToBytes("the user's own file"));
  EXPECT_EQ(t.Extract(4), ExtractError::BadData);
  EXPECT_EQ(tvltest::ReadAll(existing), ToBytes("the user's own file"));
  EXPECT_TRUE(NoTemporaryLeft(t.target));
}

TEST(BigExtract, ExtractingAgainReplacesTheFileAndKeepsItsMode) {
  Loaded t({{"dir\\f.ini", ToBytes("fresh content")}});
  std::string path;
  ASSERT_EQ(t.Extract(0, &path), ExtractError::None);
  // The user's version is longer and has its own mode. Extracting again must replace the whole
  // content with the shorter entry and keep mode 0640.
  tvl::WriteFileAtomic(path, ToBytes("edited by the user, longer than the entry"));
  ::chmod(path.c_str(), 0640);
  ASSERT_EQ(t.Extract(0, &path), ExtractError::None);
  EXPECT_EQ(tvltest::ReadAll(path), ToBytes("fresh content"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // 07777 keeps the permission bits together with the setuid, setgid and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_TRUE(NoTemporaryLeft(t.target));
}

TEST(BigExtract, NamesThatWouldLeaveTheFolderAreRefused) {
  Loaded t;
  // An absolute name that points into the test's own folder, so that an escape would show.
  const std::string absolute = (t.dir.path / "evil.txt").string();
  // Every name here must fail with BadName, in this order; after them, only the two entries added
  // below are written.
  const std::string escaping[] = {
      "..\\evil.txt", "a\\..\\..\\evil.txt", "..", ".", absolute, "\\evil.txt",
      "\\\\server\\share\\evil.txt", "C:\\evil.txt", "c:evil.txt", "a\\.\\b.txt", "a/../b.txt",
      "dir\\", "dir/", "", "a\\..",
  };
  std::vector<BigItem> items;
  for (const std::string& name : escaping) items.push_back({name, ToBytes("escaped")});
  items.push_back({"safe\\kept.txt", ToBytes("safe")});
  // Dots inside a component are accepted; only components that are exactly "." or ".." are
  // refused.
  items.push_back({"..name..\\...txt", ToBytes("dots inside names are fine")});
  t.Load(items);
  // Extract into a folder two levels down, so that an escape of one or two levels would show.
  const fs::path inner = t.target / "one" / "two";
  fs::create_directories(inner);
  const auto outsideBefore = tvltest::ListTree(t.dir.path);

  const tvl::ExtractResult result = t.archive.ExtractAll(inner.string());
  EXPECT_EQ(result.written, 2u);
  ASSERT_EQ(result.failed.size(), std::size(escaping));
  for (std::size_t i = 0; i < std::size(escaping); ++i) {
    // Failures are reported in index order, so each one matches its position in escaping.
    EXPECT_EQ(result.failed[i].index, i) << escaping[i];
    EXPECT_EQ(result.failed[i].error, ExtractError::BadName) << escaping[i];
  }
  EXPECT_EQ(tvltest::ListTree(inner),
            (std::vector<std::string>{"..name..", "..name../...txt", "safe", "safe/kept.txt"}));
  auto outsideAfter = tvltest::ListTree(t.dir.path);
  // The paths written inside inner are dropped, so the rest of the tree must be exactly as before.
  std::erase_if(outsideAfter, [](const std::string& p) { return p.starts_with("out/one/two/"); });
  EXPECT_EQ(outsideAfter, outsideBefore);
}

// A linked folder on the way fails with FolderFailed and writes nothing through it. A link where
// the file goes is replaced by a regular file, and the file it pointed to keeps its content. A
// plain file where a folder is needed gives FolderFailed, and a folder where the file goes gives
// WriteFailed.
TEST(BigExtract, SymbolicLinksOnTheWayAreNotFollowed) {
  Loaded t({{"link\\payload.txt", ToBytes("through a link")},
            {"victim.txt", ToBytes("replaces the link itself")},
            {"file\\inside.txt", ToBytes("under a file")},
            {"folder", ToBytes("over a folder")}});
  const fs::path elsewhere = t.dir.path / "elsewhere";
  fs::create_directory(elsewhere);
  const std::string outsideFile = (elsewhere / "victim.txt").string();
  tvl::WriteFileAtomic(outsideFile, ToBytes("outside"));
  fs::create_directory_symlink(elsewhere, t.target / "link");
  fs::create_symlink(outsideFile, t.target / "victim.txt");
  tvl::WriteFileAtomic((t.target / "file").string(), ToBytes("a plain file"));
  fs::create_directory(t.target / "folder");

  EXPECT_EQ(t.Extract(0), ExtractError::FolderFailed);
  EXPECT_FALSE(fs::exists(elsewhere / "payload.txt"));
  EXPECT_EQ(t.Extract(1), ExtractError::None);
  EXPECT_FALSE(fs::is_symlink(t.target / "victim.txt"));
  EXPECT_EQ(tvltest::ReadAll(t.target / "victim.txt"), ToBytes("replaces the link itself"));
  EXPECT_EQ(tvltest::ReadAll(outsideFile), ToBytes("outside"));
  EXPECT_EQ(t.Extract(2), ExtractError::FolderFailed);
  EXPECT_EQ(t.Extract(3), ExtractError::WriteFailed);
  EXPECT_TRUE(fs::is_directory(t.target / "folder"));
  EXPECT_TRUE(NoTemporaryLeft(t.target));
}

TEST(BigExtract, LegacyNamesAreSplitAfterDecoding) {
  // GBK 数据\乗表.txt: the trail byte of 乗 is '\'.
  Loaded t({{"\xCA\xFD\xBE\xDD\\\x81\\\xB1\xED.txt", ToBytes("gbk")}});
  std::string path;
  ASSERT_EQ(t.Extract(0, &path), ExtractError::None);
  // Each folder and file name on disk is the decoded UTF-8 component.
  EXPECT_EQ(path, (t.target / "数据" / "乗表.txt").string());
  EXPECT_EQ(tvltest::ReadAll(path), ToBytes("gbk"));
}

TEST(BigExtract, CountsEveryOutcome) {
  Loaded t({{"a.txt", ToBytes("a")}, {"..\\b.txt", ToBytes("b")}, {"c\\c.txt", ToBytes("c")}});
  // ExtractEntries takes indices in the given order: 7 and 0xFFFFFFFF are out of range and give
  // BadIndex, 1 is an escaping name, and 2 and 0 are written.
  const std::uint32_t chosen[] = {2, 7, 1, 0, 0xFFFFFFFF};
  const tvl::ExtractResult r = t.archive.ExtractEntries(chosen, t.target.string());
  EXPECT_EQ(r.written, 2u);
  EXPECT_EQ(r.failed, (std::vector<tvl::ExtractFailure>{{7, ExtractError::BadIndex},
                                                        {1, ExtractError::BadName},
                                                        {0xFFFFFFFF, ExtractError::BadIndex}}));
  std::string path = "unchanged";
  // Index 3 is one past the last entry, so the call fails and the output path stays unchanged.
  EXPECT_FALSE(t.archive.ExtractEntry(3, t.target.string(), path));
  EXPECT_EQ(path, "unchanged");
  CBigArchive empty;
  // An archive that was never opened writes nothing.
  EXPECT_EQ(empty.ExtractAll(t.target.string()).written, 0u);
}

TEST(BigExtract, ArchiveThatChangedOrVanishedIsNotRead) {
  Loaded t({{"a.txt", Pattern(100)}, {"b.txt", Pattern(200)}});
  // Cut short behind the reader's back: nothing is read past the new end.
  Bytes bytes = tvltest::ReadAll(t.archivePath);
  // The data is laid out as header, directory, then a (100 bytes) and b (200 bytes). Cutting 150
  // bytes truncates b, which now runs past the end.
  bytes.resize(bytes.size() - 150);
  tvl::WriteFileAtomic(t.archivePath, bytes);
  EXPECT_EQ(t.Extract(1), ExtractError::ArchiveChanged);
  EXPECT_FALSE(fs::exists(t.target / "b.txt"));

  fs::remove(t.archivePath);
  // With the file gone, every entry fails with ArchiveUnreadable and nothing is written.
  const tvl::ExtractResult r = t.archive.ExtractAll(t.target.string());
  EXPECT_EQ(r.written, 0u);
  EXPECT_EQ(r.failed, (std::vector<tvl::ExtractFailure>{{0, ExtractError::ArchiveUnreadable},
                                                        {1, ExtractError::ArchiveUnreadable}}));
  EXPECT_TRUE(tvltest::ListTree(t.target).empty());
}

TEST(EntryNames, SplitIntoFoldersAndFileName) {
  struct Case {
    const char* name;
    // A drive-style colon is refused only after a letter at the very start; after a digit or in a
    // later component it is kept.
    std::vector<std::string_view> parts;  // empty: refused
  };
  const Case cases[] = {
      {"a\\b\\c.csf", {"a", "b", "c.csf"}},
      {"a/b\\c", {"a", "b", "c"}},
      {"file.ini", {"file.ini"}},
      {"a\\\\b", {"a", "b"}},
      {"...", {"..."}},
      {"1:x", {"1:x"}},
      {"a\\c:x", {"a", "c:x"}},
      {"..", {}},
      {"x\\..\\y", {}},
      {"./y", {}},
      {"\\y", {}},
      {"/y", {}},
      {"Z:y", {}},
      {"y\\", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string_view> parts;
    // The return value must be true exactly when parts are expected, and a refused name is not
    // checked further.
    EXPECT_EQ(tvl::SplitEntryName(c.name, parts), !c.parts.empty()) << c.name;
    if (!c.parts.empty()) {
      EXPECT_EQ(parts, c.parts) << c.name;
    }
  }
}
