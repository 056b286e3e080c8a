/*
 * Tests CBigArchive against archives that BuildBig makes in memory and writes to a temporary
 * folder, and against any sample archives found on disk. Each test opens an archive and then
 * checks the directory it read (signature, length, names, offsets, sizes) or the bytes it
 * extracts. Extracted data is compared with the entry's raw span in the file, or with
 * DecodeRefPack's output when IsRefPack says the span is packed. Snapshot and Take capture what a
 * loaded archive exposes, so a failed Open can be shown to leave the earlier archive as it was.
 * The malformed cases patch single header or record fields at the offsets BuildBig lays out.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "archive/big_archive.h"
#include "tests/archive/big_builder.h"
#include "tests/common/samples.h"

using tvl::Bytes;
using tvl::CBigArchive;
using tvltest::BigItem;
using tvltest::BuildBig;
using tvltest::ToBytes;
namespace fs = std::filesystem;

namespace {

// The list is a function-local static, so it is built on first use and shared by every test. The
// first entry's 11 data bytes and the second's 6 are the sizes ReadsDirectoryAndInformation
// checks.
const std::vector<BigItem>& TwoEntries() {
  static const std::vector<BigItem> items = {
      {"data\\english\\generals.csf", ToBytes("first entry")},
      {"readme.txt", ToBytes("second")},
  };
  return items;
}

// What identifies a loaded archive, to show that a failed open changed nothing.
struct Snapshot {
  std::string path;
  std::uint32_t length = 0;
  std::uint32_t signature = 0;
  // Names, offsets and sizes are parallel vectors in directory order, so the comparison also
  // catches a reordered or resized directory.
  std::vector<std::string> names;
  std::vector<std::uint32_t> offsets, sizes;
  // The defaulted comparison compares every member in declaration order.
  bool operator==(const Snapshot&) const = default;
};

// Copies the fields out by value, so a later Open on the same archive cannot change the snapshot
// it is compared with.
Snapshot Take(const CBigArchive& a) {
  Snapshot s{a.GetPath(), a.GetLength(), a.GetSignature(), {}, {}, {}};
  for (const auto& e : a.GetEntries()) {
    s.names.push_back(e.strName);
    s.offsets.push_back(e.dwOffset);
    s.sizes.push_back(e.dwSize);
  }
  return s;
}

}  // namespace

// Each sample is opened, its length is checked against the file size, and every entry is extracted
// one at a time and then all together into a folder named after the sample's stem.
TEST(BigArchive, SampleArchivesListAndExtractEveryEntry) {
  const auto files = tvltest::SampleFiles("big", ".big");
  // With no sample .big files present the test is skipped rather than failed.
  if (files.empty()) GTEST_SKIP() << "no sample archives in " << tvltest::SamplesDir();
  tvltest::TempDir dir;
  // A known-good archive, used only for the refused sample, so that there is a loaded state for
  // the failed Open to keep.
  const std::string fallback = dir.Write("loaded.big", BuildBig(TwoEntries()));
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    CBigArchive archive;
    const Bytes bytes = tvltest::ReadAll(file);
    if (file.filename() == "bigf_size_field_zero.big") {
      // Its length field is 0: the archive is refused and the one loaded stays.
      ASSERT_TRUE(archive.Open(fallback));
      const Snapshot before = Take(archive);
      EXPECT_FALSE(archive.Open(file.string()));
      EXPECT_EQ(Take(archive), before);
      continue;
    }
    ASSERT_TRUE(archive.Open(file.string()));
    // The length equals the whole file size, because files whose length field disagrees with their
    // size are refused (see the malformed cases).
    EXPECT_EQ(archive.GetLength(), bytes.size());
    EXPECT_EQ(archive.GetDisplayNames().size(), archive.GetEntryCount());

    const fs::path out = dir.path / file.stem();
    fs::create_directories(out);
    for (std::uint32_t i = 0; i < archive.GetEntryCount(); ++i) {
      const tvl::BigEntry& e = archive.GetEntries()[i];
      std::string target;
      tvl::ExtractError error{};
      ASSERT_TRUE(archive.ExtractEntry(i, out.string(), target, &error))
          << e.strName << " error " << static_cast<int>(error);
      // The expected bytes are the entry's raw span in the file: offset 40 with size 11 selects
      // bytes 40 through 50.
      Bytes expected(bytes.begin() + e.dwOffset, bytes.begin() + e.dwOffset + e.dwSize);
      std::uint32_t unpacked = 0, offset = 0;
      // IsRefPack gives the unpacked size and the offset of the packed stream within the entry;
      // the output buffer is sized to exactly that before DecodeRefPack fills it.
      if (CBigArchive::IsRefPack(expected, unpacked, offset)) {
        Bytes decoded(unpacked);
        ASSERT_TRUE(CBigArchive::DecodeRefPack(tvl::ByteSpan(expected).subspan(offset), decoded));
        expected = decoded;
      }
      EXPECT_EQ(tvltest::ReadAll(target), expected) << e.strName;
    }
    // ExtractAll writes into the same folder the single extractions just filled, so existing files
    // must be overwritten rather than reported as failures.
    const tvl::ExtractResult all = archive.ExtractAll(out.string());
    EXPECT_EQ(all.written, archive.GetEntryCount());
    EXPECT_TRUE(all.failed.empty());
  }
}

// Each sample that is present is checked for its display names, which are only the last path
// component, and for the full name of entry 0. Missing samples are skipped one by one; the whole
// test is skipped only when none exist.
TEST(BigArchive, KnownSamplesShowTheirNames) {
  const fs::path big = tvltest::SamplesDir() / "big";
  struct Case {
    const char* file;
    std::vector<std::string> names;
    const char* firstFullName;
  };
  const Case cases[] = {
      {"bigf_two_entries.big", {"a.txt", "c.txt"}, "a.txt"},
      {"big4_forward_slashes.big", {"image.txt", "test.ini"}, "art/image.txt"},
      {"big4_empty_entry.big", {"read_me_for_test.txt"}, "read_me_for_test.txt"},
  };
  int seen = 0;
  for (const Case& c : cases) {
    if (!fs::exists(big / c.file)) continue;
    ++seen;
    CBigArchive archive;
    ASSERT_TRUE(archive.Open((big / c.file).string())) << c.file;
    EXPECT_EQ(archive.GetDisplayNames(), c.names) << c.file;
    std::string name;
    std::uint32_t size = 7;
    archive.GetEntryInfo(0, name, size);
    EXPECT_EQ(name, c.firstFullName);
  }
  // The skip comes after the loop, so the present samples have already been checked.
  if (seen == 0) GTEST_SKIP() << "no sample archives in " << big;
}

TEST(BigArchive, ReadsDirectoryAndInformation) {
  tvltest::TempDir dir;
  const Bytes bytes = BuildBig(TwoEntries());
  const std::string path = dir.Write("two.big", bytes);
  CBigArchive archive;
  // A newly built archive reports nothing loaded until Open succeeds.
  EXPECT_FALSE(archive.IsLoaded());
  ASSERT_TRUE(archive.Open(path));
  EXPECT_EQ(archive.GetSignature(), CBigArchive::kSignatureBigF);
  ASSERT_EQ(archive.GetEntryCount(), 2u);
  EXPECT_EQ(archive.GetEntries()[0].strName, "data\\english\\generals.csf");
  EXPECT_EQ(archive.GetEntries()[0].dwSize, 11u);
  // BuildBig puts entry data back to back in item order, so the second offset is the first offset
  // plus 11.
  EXPECT_EQ(archive.GetEntries()[1].dwOffset, archive.GetEntries()[0].dwOffset + 11);
  EXPECT_EQ(archive.GetDisplayNames(), (std::vector<std::string>{"generals.csf", "readme.txt"}));

  std::string infoPath;
  std::uint32_t length = 0;
  archive.GetArchiveInfo(infoPath, length);
  EXPECT_EQ(infoPath, path);
  EXPECT_EQ(length, bytes.size());

  std::string name = "kept";
  std::uint32_t size = 99;
  // Index 2 is one past the last of two entries, so GetEntryInfo leaves both outputs as they were.
  archive.GetEntryInfo(2, name, size);
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(size, 99u);
  archive.GetEntryInfo(0xFFFFFFFF, name, size);  // a negative index from a caller
  EXPECT_EQ(name, "kept");
  archive.GetEntryInfo(1, name, size);
  EXPECT_EQ(name, "readme.txt");
  // Six is the length of "second".
  EXPECT_EQ(size, 6u);
}

// Every form must open and give the expected entry count.
TEST(BigArchive, AcceptedHeaderAndDirectoryForms) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::size_t entries;
  };
  // 259 bytes is the longest name accepted; the malformed cases refuse 260.
  const std::string name259(259, 'n');
  // The long name is the last record, but its NUL is followed by the three data bytes of
  // first.txt, unlike nameAtEnd below.
  Bytes longLast = BuildBig({{"first.txt", ToBytes("abc")}, {name259, {}}});
  // The last record's empty entry sits at the very end of the file; its name ends the file too.
  Bytes nameAtEnd = BuildBig({{"x.txt", {}}, {name259, {}}});
  // A big-endian length field and the BIG4 signature are accepted along with the little-endian
  // BIGF form.
  const Case cases[] = {
      {"little-endian length", BuildBig(TwoEntries()), 2},
      {"big-endian length", BuildBig(TwoEntries(), "BIGF", true), 2},
      {"BIG4", BuildBig(TwoEntries(), "BIG4"), 2},
      {"no entries", BuildBig({}), 0},
      {"259-byte name, record after it", BuildBig({{name259, ToBytes("x")}, {"b", ToBytes("y")}}), 2},
      {"259-byte name last", longLast, 2},
      {"empty entries at the end of the file", nameAtEnd, 2},
      {"empty name", BuildBig({{"", ToBytes("z")}}), 1},
  };
  tvltest::TempDir dir;
  int n = 0;
  for (const Case& c : cases) {
    CBigArchive archive;
    const std::string path = dir.Write("ok" + std::to_string(n++) + ".big", c.bytes);
    ASSERT_TRUE(archive.Open(path)) << c.what;
    EXPECT_EQ(archive.GetEntryCount(), c.entries) << c.what;
  }
  CBigArchive archive;
  // Reopened on its own to show that the 259-byte name is stored whole and that the record after
  // it is read from the right place, with its one-byte size.
  ASSERT_TRUE(archive.Open(dir.Write("long.big", BuildBig({{name259, ToBytes("x")}, {"b", ToBytes("y")}}))));
  EXPECT_EQ(archive.GetEntries()[0].strName, name259);
  EXPECT_EQ(archive.GetEntries()[1].strName, "b");
  EXPECT_EQ(archive.GetEntries()[1].dwSize, 1u);
}

// Each case is the good archive with one field patched or bytes cut off. It must fail both on an
// archive that holds another file and on a fresh one.
TEST(BigArchive, MalformedArchivesFailAndKeepTheLoadedOne) {
  const Bytes good = BuildBig(TwoEntries());
  // Applies the change to a copy, so every case starts from the same valid bytes.
  auto with = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  using tvltest::PutBe32;
  using tvltest::PutLe32;
  // The first directory record starts right after the 16-byte header: its big-endian offset is at
  // 16 and its size is at 20, as BuildBig writes them.
  const std::size_t firstRecord = 16;
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const Case cases[] = {
      {"empty file", {}},
      {"shorter than the header", Bytes(good.begin(), good.begin() + 15)},
      {"header only, entries promised",
       [&] {
         // Keeps only the header with its count of 2, and sets the length to 16 so that it matches
         // the file; only the promised records are missing.
         Bytes b(good.begin(), good.begin() + 16);
         PutLe32(b, 4, 16);
         return b;
       }()},
      {"wrong signature", with([](Bytes& b) { b[3] = 'X'; })},
      {"lower-case signature", with([](Bytes& b) { b[0] = 'b'; })},
      {"length field one too big", with([&](Bytes& b) { PutLe32(b, 4, static_cast<std::uint32_t>(b.size() + 1)); })},
      {"length field zero", with([](Bytes& b) { PutLe32(b, 4, 0); })},
      {"file longer than its length field", with([](Bytes& b) { b.push_back(0); })},
      {"entry count that cannot fit", with([](Bytes& b) { PutBe32(b, 8, 0xFFFFFFFF); })},
      {"entry count past the directory",
       [] {
         Bytes b = BuildBig({{"only.txt", {}}});
         // The count says 2 records, but the directory holds only one.
         PutBe32(b, 8, 2);
         return b;
       }()},
      {"data past the end", with([&](Bytes& b) { PutBe32(b, firstRecord + 4, static_cast<std::uint32_t>(b.size())); })},
      {"offset past the end", with([&](Bytes& b) { PutBe32(b, firstRecord, static_cast<std::uint32_t>(b.size() + 1)); })},
      {"offset and size wrap around",
       with([&](Bytes& b) {
         // 0xFFFFFFF0 + 0x20 is 0x100000010, which wraps to 0x10 in 32 bits; the sum must not be
         // taken as inside the file.
         PutBe32(b, firstRecord, 0xFFFFFFF0);
         PutBe32(b, firstRecord + 4, 0x20);
       })},
      {"empty entry beyond the end",
       [] {
         // An empty entry may sit exactly at the end of the file (see nameAtEnd), but an offset
         // one byte further is refused.
         Bytes b = BuildBig({{"e.txt", {}}});
         PutBe32(b, 16, static_cast<std::uint32_t>(b.size() + 1));
         return b;
       }()},
      {"name without its NUL in the file",
       [] {
         // The entry is empty, so the last byte is the name's NUL. The offset is set to 0 and the
         // length to the new size, so only the missing terminator is wrong.
         Bytes b = BuildBig({{"cut.txt", {}}});
         b.pop_back();
         PutBe32(b, 16, 0);
         PutLe32(b, 4, static_cast<std::uint32_t>(b.size()));
         return b;
       }()},
      {"name of 260 bytes", BuildBig({{std::string(260, 'n'), ToBytes("x")}})},
  };
  tvltest::TempDir dir;
  // The loaded archive differs from every case, so a failed Open that replaced any of its state
  // would show in Take.
  const std::string loadedPath = dir.Write("loaded.big", BuildBig({{"keep\\me.ini", ToBytes("kept")}}));
  CBigArchive archive;
  ASSERT_TRUE(archive.Open(loadedPath));
  const Snapshot before = Take(archive);
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = dir.Write("bad" + std::to_string(n++) + ".big", c.bytes);
    EXPECT_FALSE(archive.Open(path)) << c.what;
    EXPECT_EQ(Take(archive), before) << c.what;
    // A failed Open on a never-loaded archive must leave it unloaded.
    CBigArchive fresh;
    EXPECT_FALSE(fresh.Open(path)) << c.what;
    EXPECT_FALSE(fresh.IsLoaded()) << c.what;
  }
  // A missing file and a folder also fail without touching the loaded archive.
  EXPECT_FALSE(archive.Open((dir.path / "missing.big").string()));
  EXPECT_FALSE(archive.Open(dir.path.string()));  // a folder
  EXPECT_EQ(Take(archive), before);
  // What stays loaded still extracts.
  std::string target;
  ASSERT_TRUE(archive.ExtractEntry(0, dir.path.string(), target));
  EXPECT_EQ(tvltest::ReadAll(target), ToBytes("kept"));
}

TEST(BigArchive, ReopeningTheLoadedFileRereadsOnlyWhenItChanged) {
  tvltest::TempDir dir;
  const std::string path = dir.Write("a.big", BuildBig({{"one.txt", ToBytes("AAAA")}}));
  CBigArchive archive;
  ASSERT_TRUE(archive.Open(path));

  // Same size, same modification time: the directory is not read again.
  struct stat st {};
  // The original times are saved before the file is rewritten, so they can be put back afterwards.
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The new archive has the same size (a 7-byte name and 4 data bytes), so with the times restored
  // nothing visible has changed.
  dir.Write("a.big", BuildBig({{"two.txt", ToBytes("BBBB")}}));
  const timespec times[2] = {st.st_atim, st.st_mtim};
  // utimensat sets the access and modification times back to the saved values.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_TRUE(archive.Open(path));
  EXPECT_EQ(archive.GetEntries()[0].strName, "one.txt");
  // The same file under another spelling of its path counts as the same.
  EXPECT_TRUE(archive.Open((dir.path / "." / "a.big").string()));
  EXPECT_EQ(archive.GetEntries()[0].strName, "one.txt");
  EXPECT_EQ(archive.GetPath(), path);

  // A new modification time makes it read again.
  timespec later[2] = {st.st_atim, st.st_mtim};
  // Moves the modification time 10 seconds ahead while the size stays the same.
  later[1].tv_sec += 10;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
  EXPECT_TRUE(archive.Open(path));
  EXPECT_EQ(archive.GetEntries()[0].strName, "two.txt");

  // So does a new size.
  dir.Write("a.big", BuildBig({{"three.txt", ToBytes("CCCCCC")}}));
  EXPECT_TRUE(archive.Open(path));
  EXPECT_EQ(archive.GetEntries()[0].strName, "three.txt");

  // A changed file that no longer loads leaves the last good directory.
  dir.Write("a.big", ToBytes("BIGF broken"));
  // The rewrite changed the size, so Open reads the file again, fails, and keeps the three.txt
  // directory.
  EXPECT_FALSE(archive.Open(path));
  EXPECT_EQ(archive.GetEntries()[0].strName, "three.txt");

  // Letter case counts: another spelling in case is another file.
  const std::string upper = (dir.path / "A.big").string();
  dir.Write("A.big", BuildBig({{"upper.txt", {}}}));
  EXPECT_TRUE(archive.Open(upper));
  EXPECT_EQ(archive.GetEntries()[0].strName, "upper.txt");
  EXPECT_EQ(archive.GetPath(), upper);
}

TEST(BigArchive, EmptyPathChangesNothing) {
  CBigArchive empty;
  // On an archive with nothing loaded, an empty path returns true and loads nothing.
  EXPECT_TRUE(empty.Open(""));
  EXPECT_FALSE(empty.IsLoaded());

  tvltest::TempDir dir;
  CBigArchive archive;
  ASSERT_TRUE(archive.Open(dir.Write("a.big", BuildBig(TwoEntries()))));
  const Snapshot before = Take(archive);
  // On a loaded archive the same call returns false and keeps everything.
  EXPECT_FALSE(archive.Open(""));
  EXPECT_EQ(Take(archive), before);
}

TEST(BigArchive, NamesAreDecodedBeforeTheyAreSplit) {
  // GBK: 数据\乗表.txt; the second byte of 乗 (81 5C) is a backslash.
  const std::string gbk = "\xCA\xFD\xBE\xDD\\\x81\\\xB1\xED.txt";
  tvltest::TempDir dir;
  CBigArchive archive;
  ASSERT_TRUE(archive.Open(dir.Write("gbk.big", BuildBig({{gbk, ToBytes("x")},
                                                          {"utf8\\中文.ini", ToBytes("y")},
                                                          {"mixed/sep\\name.wnd", ToBytes("z")}}))));
  // Display names are taken after decoding, so a trail byte equal to a backslash does not split a
  // character.
  EXPECT_EQ(archive.GetDisplayNames(),
            (std::vector<std::string>{"乗表.txt", "中文.ini", "name.wnd"}));
  std::string name;
  std::uint32_t size = 0;
  archive.GetEntryInfo(0, name, size);
  // GetEntryInfo gives the decoded full name, while strName keeps the raw bytes.
  EXPECT_EQ(name, "数据\\乗表.txt");
  EXPECT_EQ(archive.GetEntries()[0].strName, gbk);  // the stored bytes stay as they were
}
