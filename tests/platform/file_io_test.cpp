#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/standard_ids.h"
#include "platform/whole_copy.h"
#include "tests/common/access_list.h"
#include "tests/common/failing_disk.h"
#include "tests/common/temp_dir.h"
#include "tests/common/unprivileged.h"

using namespace tvl;
namespace fs = std::filesystem;

using tvltest::TempDir;

namespace {

// A save's failure text: the reason, then that nothing changed.
std::string Unchanged(const std::string& reason) {
  return reason + "\n" + LoadResString(IDS_SAVE_UNCHANGED);
}

}  // namespace

TEST(FileIo, AtomicWriteReplacesAndKeepsPermissionBits) {
  TempDir dir;
  const std::string target = (dir.path / "a.csf").string();
  ASSERT_TRUE(WriteFileAtomic(target, AsBytes("old")));
  ::chmod(target.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomic(target, AsBytes("new bytes")));
  Bytes read;
  ASSERT_TRUE(ReadWholeFile(target, read));
  EXPECT_EQ(std::string(read.begin(), read.end()), "new bytes");
  struct stat st {};
  ::stat(target.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(FileIo, UncommittedSaveLeavesTargetAndNoTemporary) {
  TempDir dir;
  const std::string target = (dir.path / "t.txt").string();
  ASSERT_TRUE(WriteFileAtomic(target, AsBytes("keep")));
  {
    AtomicFile f(target);
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.Write(AsBytes("half")));
  }
  Bytes read;
  ASSERT_TRUE(ReadWholeFile(target, read));
  EXPECT_EQ(std::string(read.begin(), read.end()), "keep");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(FileIo, FailuresSayWhyInChineseWithoutThePath) {
  // The caller's message names the file; the reason alone comes from here.
  std::string error;
  Bytes read;
  EXPECT_FALSE(ReadWholeFile("/nonexistent/x.csf", read, &error));
  EXPECT_EQ(error, "文件或文件夹不存在");
  EXPECT_FALSE(WriteFileAtomic("/nonexistent/dir/x.csf", AsBytes("x"), &error));
  EXPECT_EQ(error, Unchanged("文件或文件夹不存在"));
  TempDir dir;
  EXPECT_FALSE(ReadWholeFile(dir.path.string(), read, &error));
  EXPECT_EQ(error, "这是一个文件夹，不是文件");
  EXPECT_FALSE(WriteFileAtomic(dir.path.string(), AsBytes("x"), &error));
  EXPECT_EQ(error, Unchanged("这是一个文件夹，不是文件"));
  EXPECT_FALSE(WriteFileAtomic(dir.File(std::string(300, 'n')), AsBytes("x"), &error));
  EXPECT_EQ(error, Unchanged("文件名太长"));
  // A named pipe is refused at once instead of waiting for a writer.
  const std::string fifo = (dir.path / "pipe.csf").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ReadWholeFile(fifo, read, &error));
  EXPECT_EQ(error, "不是普通文件");
}

TEST(FileIo, SystemErrorTexts) {
  const struct {
    int err;
    const char* text;
  } cases[] = {
      {ENOENT, "文件或文件夹不存在"},   {EACCES, "没有访问权限"},
      {EPERM, "没有访问权限"},          {ENOSPC, "磁盘空间不足"},
      {EDQUOT, "磁盘空间不足"},         {EROFS, "文件系统是只读的"},
      {EISDIR, "这是一个文件夹，不是文件"}, {ENAMETOOLONG, "文件名太长"},
      {EIO, "系统错误（错误号 5）"},    {0, "系统错误（错误号 0）"},
  };
  for (const auto& c : cases) EXPECT_EQ(SystemErrorText(c.err), c.text) << c.err;
}

TEST(FileIo, AReadOnlyFileIsNotReplacedNotEvenThroughALink) {
  TempDir dir;
  ::chmod(dir.path.c_str(), 0777);
  const std::string target = dir.File("ro.csf");
  ASSERT_TRUE(WriteFileAtomic(target, AsBytes("keep")));
  ASSERT_EQ(::chown(target.c_str(), tvltest::OrdinaryUid(), tvltest::OrdinaryGid()), 0);
  ::chmod(target.c_str(), 0444);
  fs::create_symlink(target, dir.path / "link.csf");
  const auto outcome = tvltest::AsOrdinaryUser([&] {
    std::string out;
    for (const std::string& path : {target, dir.File("link.csf")}) {
      std::string error;
      out += WriteFileAtomic(path, AsBytes("new"), &error) ? "saved;" : error + ";";
      AtomicFile file(path);
      out += file.Open(&error) ? "opened;" : error + ";";
    }
    return out;
  });
  if (!outcome) GTEST_SKIP() << "cannot run as an ordinary user here";
  const std::string refused = Unchanged("没有修改该文件的权限") + ";";
  EXPECT_EQ(*outcome, refused + refused + refused + refused);
  EXPECT_EQ(tvltest::ReadText(target), "keep");
  EXPECT_TRUE(fs::is_symlink(dir.path / "link.csf"));
  EXPECT_EQ(dir.Count(), 2);
}

TEST(FileIo, ATargetThatBecameReadOnlyBeforeTheCommitIsKept) {
  TempDir dir;
  ::chmod(dir.path.c_str(), 0777);
  const std::string target = dir.File("late.txt");
  ASSERT_TRUE(WriteFileAtomic(target, AsBytes("keep")));
  ASSERT_EQ(::chown(target.c_str(), tvltest::OrdinaryUid(), tvltest::OrdinaryGid()), 0);
  const auto outcome = tvltest::AsOrdinaryUser([&] {
    AtomicFile file(target);
    std::string error;
    if (!file.Open(&error) || !file.Write(AsBytes("new"), &error)) return "open: " + error;
    ::chmod(target.c_str(), 0444);
    return file.Commit(&error) ? std::string("committed") : error;
  });
  if (!outcome) GTEST_SKIP() << "cannot run as an ordinary user here";
  EXPECT_EQ(*outcome, Unchanged("没有修改该文件的权限"));
  EXPECT_EQ(tvltest::ReadText(target), "keep");
  EXPECT_EQ(dir.Count(), 1);
}

TEST(FileIo, SameFileFollowsLinks) {
  TempDir dir;
  const auto a = dir.path / "a";
  ASSERT_TRUE(WriteFileAtomic(a.string(), AsBytes("x")));
  fs::create_symlink(a, dir.path / "b");
  EXPECT_TRUE(SameFile(a.string(), (dir.path / "b").string()));
  EXPECT_TRUE(SameFile(a.string(), (dir.path / "." / "a").string()));
  EXPECT_FALSE(SameFile(a.string(), (dir.path / "missing").string()));
}

TEST(FileIo, SaveThroughALinkReplacesTheLinkedFile) {
  TempDir dir;
  const auto real = dir.path / "real.csf";
  ASSERT_TRUE(WriteFileAtomic(real.string(), AsBytes("old")));
  fs::create_symlink(real, dir.path / "link.csf");
  ASSERT_TRUE(WriteFileAtomic((dir.path / "link.csf").string(), AsBytes("new")));
  EXPECT_TRUE(fs::is_symlink(dir.path / "link.csf"));
  Bytes read;
  ASSERT_TRUE(ReadWholeFile(real.string(), read));
  EXPECT_EQ(std::string(read.begin(), read.end()), "new");
}

TEST(FileIo, SaveThroughADanglingLinkChainCreatesTheFileAtItsEnd) {
  TempDir dir;
  fs::create_directory(dir.path / "sub");
  fs::create_symlink("sub/next.csf", dir.path / "t.csf");
  fs::create_symlink("../made.csf", dir.path / "sub" / "next.csf");
  ASSERT_TRUE(WriteFileAtomic(dir.File("t.csf"), AsBytes("new")));
  EXPECT_EQ(fs::read_symlink(dir.path / "t.csf"), "sub/next.csf");
  EXPECT_EQ(fs::read_symlink(dir.path / "sub" / "next.csf"), "../made.csf");
  EXPECT_EQ(tvltest::ReadText(dir.File("made.csf")), "new");
  // A loop of links is no file: refused, nothing made.
  fs::create_symlink("b.csf", dir.path / "a.csf");
  fs::create_symlink("a.csf", dir.path / "b.csf");
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(dir.File("a.csf"), AsBytes("x"), &error));
  EXPECT_EQ(error, Unchanged(SystemErrorText(ELOOP)));
  EXPECT_EQ(dir.Count(), 5);
}

// A file with a second name is written in place, after a copy of its old content is on disk
// (flushed, its name too); when the write fails halfway, that content is put back.
TEST(FileIo, AHardLinkedFileIsWrittenInPlaceAndRestoredWhenThatFails) {
  using Call = tvltest::FailingDisk::Call;
  TempDir dir;
  const std::string path = dir.Write("t.csf", "the old content");
  fs::create_hard_link(path, dir.path / "other.csf");

  tvltest::FailingDisk failing(Call::Write, "/t.csf", 1);
  std::string error;
  {
    ScopedDiskCalls scope(&failing);
    EXPECT_FALSE(WriteFileAtomic(path, AsBytes("a new and longer content"), &error));
  }
  EXPECT_TRUE(failing.hit);
  EXPECT_EQ(error, Unchanged(SystemErrorText(ENOSPC)));
  EXPECT_EQ(tvltest::ReadText(path), "the old content");
  EXPECT_EQ(tvltest::ReadText(dir.File("other.csf")), "the old content");
  EXPECT_EQ(dir.Count(), 2) << "the copy is gone once the file is whole";

  // The order of the calls on the way: the copy and its folder flushed before the write.
  class Recording : public IDiskCalls {
   public:
    std::vector<std::string> calls;
    ssize_t Write(int fd, const void* d, std::size_t n) override {
      calls.push_back("write " + Name(fd));
      return IDiskCalls::Write(fd, d, n);
    }
    int Fsync(int fd) override {
      calls.push_back("fsync " + Name(fd));
      return IDiskCalls::Fsync(fd);
    }
    static std::string Name(int fd) {
      const fs::path p = fs::read_symlink("/proc/self/fd/" + std::to_string(fd));
      const std::string name = p.filename().string();
      // The copy is made without a name where the file system allows it.
      const bool copy = name.starts_with(".t.csf.") ||
                        (name.starts_with("#") && name.ends_with("(deleted)"));
      return copy ? "copy" : name == "t.csf" ? "file" : "folder";
    }
  } recording;
  {
    ScopedDiskCalls scope(&recording);
    ASSERT_TRUE(WriteFileAtomic(path, AsBytes("new"), &error));
  }
  EXPECT_EQ(recording.calls, (std::vector<std::string>{"write copy", "fsync copy", "fsync folder",
                                                       "write file", "fsync file"}));
  EXPECT_EQ(tvltest::ReadText(dir.File("other.csf")), "new");
  EXPECT_EQ(dir.Count(), 2);
}

// A file without an access list gets none from its folder's default list, which would add a
// user's rights; a new file takes the folder's default as any program's would.
TEST(FileIo, AReplacedFileGainsNoAccessListFromItsFolder) {
  TempDir dir;
  // Default list of the folder: owner rw, user 65535 rw, group r, mask rw, others nothing.
  using E = tvltest::AccessEntry;
  const std::string list = tvltest::AccessListBytes(
      {{E::kOwner, 7}, {E::kUser, 6, 65535}, {E::kOwningGroup, 4}, {E::kMask, 6}, {E::kOther, 0}});
  const std::string plain = dir.Write("plain.txt", "old");  // made before the default
  ::chmod(plain.c_str(), 0640);
  if (::setxattr(dir.path.c_str(), "system.posix_acl_default", list.data(), list.size(), 0) != 0)
    GTEST_SKIP() << "this file system keeps no access lists";
  ASSERT_TRUE(WriteFileAtomic(plain, AsBytes("new")));
  EXPECT_LT(::getxattr(plain.c_str(), "system.posix_acl_access", nullptr, 0), 0);
  struct stat st {};
  ASSERT_EQ(::stat(plain.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ASSERT_TRUE(WriteFileAtomic(dir.File("new.txt"), AsBytes("new")));
  EXPECT_GT(::getxattr(dir.File("new.txt").c_str(), "system.posix_acl_access", nullptr, 0), 0);
}

// Two names are one save target when the save would write one file through them.
TEST(FileIo, SameSaveTargetResolvesNamesAsTheSaveDoes) {
  TempDir dir;
  dir.Write("file.txt", "x");
  fs::create_hard_link(dir.path / "file.txt", dir.path / "second.txt");
  fs::create_symlink("rep.txt", dir.path / "dangling.csd");
  fs::create_symlink("dangling.csd", dir.path / "chain.csd");
  fs::create_directory(dir.path / "q");
  fs::create_symlink("..", dir.path / "q" / "up");
  fs::create_symlink("q/up/rep.txt", dir.path / "through.csd");
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"rep.txt", "dangling.csd", true},     // a link to a file not there yet
      {"rep.txt", "chain.csd", true},        // a link to that link
      {"rep.txt", "q/up/rep.txt", true},     // a linked folder
      {"rep.txt", "q/../rep.txt", true},     // ".."
      {"rep.txt", "through.csd", true},      // a link through a linked folder
      {"file.txt", "second.txt", true},      // two names of one file
      {"file.txt", "./file.txt", true},
      {"rep.txt", "other.txt", false},
      {"file.txt", "q/file.txt", false},
      {"dangling.csd", "q/up/other.csd", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameSaveTarget(dir.File(c.a), dir.File(c.b)), c.same) << c.a << " " << c.b;
    EXPECT_EQ(SameSaveTarget(dir.File(c.b), dir.File(c.a)), c.same) << c.b << " " << c.a;
  }
}

// A save replaces no named pipe or device: refused, the pipe stays.
TEST(FileIo, ANonRegularTargetIsRefused) {
  TempDir dir;
  const std::string fifo = dir.File("pipe.csf");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(fifo, AsBytes("x"), &error));
  EXPECT_EQ(error, Unchanged("不是普通文件"));
  EXPECT_FALSE(WriteFileAtomic("/dev/null", AsBytes("x"), &error));
  EXPECT_EQ(error, Unchanged("不是普通文件"));
  struct stat st {};
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(dir.Count(), 1);
}

// Where files without a name cannot be made, the new file and the copy are made under names with
// a random part: a save replaced and one in place go through and leave nothing beside the file.
TEST(FileIo, WithoutUnnamedFilesTheSaveUsesRandomNames) {
  class NoUnnamed : public IDiskCalls {
   public:
    int OpenUnnamed(int, mode_t) override {
      errno = EOPNOTSUPP;
      return -1;
    }
    std::vector<std::string> created;
    int LinkAt(int fromDir, const char* from, int toDir, const char* to, int flags) override {
      created.push_back(to);
      return IDiskCalls::LinkAt(fromDir, from, toDir, to, flags);
    }
  } disk;
  TempDir dir;
  const std::string path = dir.Write("t.csf", "old");
  {
    ScopedDiskCalls scope(&disk);
    ASSERT_TRUE(WriteFileAtomic(path, AsBytes("replaced")));
    fs::create_hard_link(path, dir.path / "second-name");
    ASSERT_TRUE(WriteFileAtomic(path, AsBytes("in place")));
  }
  EXPECT_EQ(tvltest::ReadText(dir.File("second-name")), "in place");
  EXPECT_EQ(dir.Count(), 2);
  ASSERT_EQ(disk.created.size(), 1u) << "the copy, linked to its name once whole";
  EXPECT_TRUE(IsSaveFileName(disk.created[0], "t.csf", SaveFileKind::Copy)) << disk.created[0];
}
