#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/common/temp_dir.h"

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

TEST(FileIo, FailuresSayWhy) {
  std::string error;
  Bytes read;
  EXPECT_FALSE(ReadWholeFile("/nonexistent/x.csf", read, &error));
  EXPECT_NE(error.find("/nonexistent/x.csf"), std::string::npos);
  EXPECT_FALSE(WriteFileAtomic("/nonexistent/dir/x.csf", AsBytes("x"), &error));
  EXPECT_FALSE(error.empty());
  TempDir dir;
  EXPECT_FALSE(ReadWholeFile(dir.path.string(), read, &error));
  // A named pipe is refused at once instead of waiting for a writer.
  const std::string fifo = (dir.path / "pipe.csf").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ReadWholeFile(fifo, read, &error));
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
