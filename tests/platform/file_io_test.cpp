#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "tests/common/temp_dir.h"
#include "tests/common/unprivileged.h"

using namespace tvl;
namespace fs = std::filesystem;

using tvltest::TempDir;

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
  EXPECT_EQ(error, "文件或文件夹不存在");
  TempDir dir;
  EXPECT_FALSE(ReadWholeFile(dir.path.string(), read, &error));
  EXPECT_EQ(error, "这是一个文件夹，不是文件");
  EXPECT_FALSE(WriteFileAtomic(dir.path.string(), AsBytes("x"), &error));
  EXPECT_EQ(error, "这是一个文件夹，不是文件");
  EXPECT_FALSE(WriteFileAtomic(dir.File(std::string(300, 'n')), AsBytes("x"), &error));
  EXPECT_EQ(error, "文件名太长");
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
  EXPECT_EQ(*outcome, "没有修改该文件的权限;没有修改该文件的权限;"
                      "没有修改该文件的权限;没有修改该文件的权限;");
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
  EXPECT_EQ(*outcome, "没有修改该文件的权限");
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
