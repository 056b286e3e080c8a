// Who may write a file, answered for another user by the save layer's one function, agrees with
// the kernel's answer for the running user; the rules a save keeps besides: links in a
// world-writable sticky folder judged at every step, a program's capabilities, and the texts
// of its failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/file_rights.h"
#include "platform/format.h"
#include "platform/resources.h"
#include "platform/standard_ids.h"
#include "platform/whole_copy.h"
#include "tests/common/failing_disk.h"
#include "tests/common/temp_dir.h"
#include "tests/common/unprivileged.h"
#include "tests/platform/writers.h"

namespace tvl {
namespace {

namespace fs = std::filesystem;
using tvltest::ReadText;

constexpr uid_t kMe = 2101, kOther = 2102, kNamed = 2103;
constexpr gid_t kMine = 3101, kTeam = 3102, kStrangers = 3103;

std::string Unchanged(const std::string& reason) {
  return reason + "\n" + LoadResString(IDS_SAVE_UNCHANGED);
}

// An access list: owner rw, the named user `user` and the named group `group` with `named`, the
// owning group with `owningGroup`, the mask, others `other`.
std::string List(uid_t user, gid_t group, std::uint16_t named, std::uint16_t owningGroup,
                 std::uint16_t mask, std::uint16_t other) {
  using E = tvltest::AccessEntry;
  return tvltest::AccessListBytes({{E::kOwner, 6}, {E::kUser, named, user},
                                   {E::kOwningGroup, owningGroup}, {E::kGroup, named, group},
                                   {E::kMask, mask}, {E::kOther, other}});
}

// For files of every standing, the one function and the kernel give the running user (an
// ordinary one, in the groups the user database is told of) the same answer.
TEST(SaveRights, TheOneFunctionAgreesWithTheKernelForTheRunningUser) {
  if (!tvltest::RunningAsRoot()) GTEST_SKIP() << "users and groups of their own need root";
  tvltest::TempDir dir;
  ::chmod(dir.path.c_str(), 0755);
  struct Plain {
    uid_t uid;
    gid_t gid;
    mode_t mode;
  };
  std::vector<Plain> plain;
  for (const mode_t mode : {0600, 0606, 0660, 0640, 0604, 0666, 0460, 0066, 0006, 0020, 0000})
    for (const uid_t uid : {kMe, kOther})
      for (const gid_t gid : {kMine, kTeam, kStrangers}) plain.push_back({uid, gid, mode});
  std::vector<std::string> names;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const std::string path = dir.Write("f" + std::to_string(i), "x");
    ::chown(path.c_str(), plain[i].uid, plain[i].gid);
    ::chmod(path.c_str(), plain[i].mode);
    names.push_back(path);
  }
  // With access lists: the named user or group, under masks that leave more or less.
  bool lists = true;
  for (const auto& [user, group, named, owning, mask, other] :
       std::vector<std::tuple<uid_t, gid_t, int, int, int, int>>{
           {kMe, kStrangers, 6, 0, 6, 0}, {kMe, kStrangers, 6, 0, 4, 6},
           {kNamed, kTeam, 6, 0, 6, 6},  {kNamed, kTeam, 0, 6, 6, 6},
           {kNamed, kTeam, 4, 0, 6, 6},  {kNamed, kStrangers, 6, 6, 2, 6}}) {
    const std::string path = dir.Write("l" + std::to_string(names.size()), "x");
    ::chown(path.c_str(), kOther, kStrangers);
    const std::string list = List(user, group, named, owning, mask, other);
    if (::setxattr(path.c_str(), kAccessListAttr, list.data(), list.size(), 0) != 0) {
      lists = false;
      break;
    }
    names.push_back(path);
  }
  const std::vector<gid_t> groups{kMine, kTeam};
  const auto outcome = tvltest::AsUser(kMe, kMine, groups, [&] {
    ScopedUserGroups database([&](uid_t uid) {
      return uid == kMe ? groups : std::vector<gid_t>{};
    });
    std::string out;
    for (const std::string& path : names) {
      struct stat st {};
      std::string list(256, '\0');
      const ssize_t n = ::getxattr(path.c_str(), kAccessListAttr, list.data(), list.size());
      list.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
      ::stat(path.c_str(), &st);
      for (const unsigned perm : {kMayWrite, kMayRead}) {
        const bool kernel = ::faccessat(AT_FDCWD, path.c_str(), perm == kMayWrite ? W_OK : R_OK,
                                        AT_EACCESS) == 0;
        if (UserMay(::geteuid(), RightsOf(st, list), perm) != kernel)
          out += fs::path(path).filename().string() + (perm == kMayWrite ? " write; " : " read; ");
      }
    }
    return out;
  });
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, "") << "where the answers differ";
  if (!lists) GTEST_SKIP() << "no access lists here: those cases did not run";
}

// A `0606` file is not written by a member of its group, whatever others may do.
TEST(SaveRights, AGroupMemberIsNotGivenOthersRights) {
  ScopedUserGroups database([](uid_t uid) {
    return uid == kMe ? std::vector<gid_t>{kTeam} : std::vector<gid_t>{};
  });
  struct stat st {};
  st.st_uid = kOther;
  st.st_gid = kTeam;
  st.st_mode = S_IFREG | 0606;
  EXPECT_FALSE(UserMay(kMe, RightsOf(st), kMayWrite));
  EXPECT_TRUE(UserMay(kNamed, RightsOf(st), kMayWrite));
  EXPECT_TRUE(UserMay(0, RightsOf(st), kMayWrite)) << "root";
}

// C's link in a world-writable sticky folder, in the middle of the path, leads A's save
// nowhere: refused, A's own file as it was.
TEST(SaveRights, AForeignFolderLinkInAStickyFolderIsNotFollowed) {
  if (!tvltest::RunningAsRoot()) GTEST_SKIP() << "users of their own need root";
  tvltest::TempDir dir;
  ::chmod(dir.path.c_str(), 0755);
  fs::create_directory(dir.path / "shared");
  ::chmod((dir.path / "shared").c_str(), 01777);
  fs::create_directory(dir.path / "home");
  ::chown((dir.path / "home").c_str(), kMe, kMine);
  const std::string own = dir.Write("home/x.csf", "A's own");
  ::chown(own.c_str(), kMe, kMine);
  ASSERT_TRUE(tvltest::AsUser(kOther, kStrangers, {kStrangers}, [&] {
    return std::to_string(::symlink((dir.path / "home").c_str(), (dir.path / "shared" / "d").c_str()));
  }));
  ASSERT_TRUE(tvltest::AsUser(kMe, kMine, {kMine}, [&] {
    return std::to_string(::symlink((dir.path / "home").c_str(), (dir.path / "shared" / "m").c_str()));
  }));
  const auto outcome = tvltest::AsUser(kMe, kMine, {kMine}, [&] {
    std::string error, out;
    out += WriteFileAtomic((dir.path / "shared" / "d" / "x.csf").string(), AsBytes("C's way"),
                           &error)
               ? "saved;"
               : error + ";";
    out += WriteFileAtomic((dir.path / "shared" / "m" / "x.csf").string(), AsBytes("A's way"),
                           &error)
               ? "saved;"
               : error + ";";
    return out;
  });
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, Unchanged(LoadResString(IDS_SAVE_FOREIGN_LINK)) + ";saved;");
  EXPECT_EQ(ReadText(own), "A's way");
}

// A program's capabilities: written in place by another user they would go, so the save
// refuses; root's save replaces the file and keeps them.
TEST(SaveRights, AFileWithCapabilitiesIsNotWrittenInPlace) {
  if (!tvltest::RunningAsRoot()) GTEST_SKIP() << "setting capabilities needs root";
  tvltest::TempDir dir;
  ::chmod(dir.path.c_str(), 0777);
  const std::string path = dir.Write("tool.csf", "old");
  ::chown(path.c_str(), kOther, kTeam);
  ::chmod(path.c_str(), 0664);
  // Version 2, effective, permitted: CAP_NET_BIND_SERVICE.
  const unsigned char cap[20] = {0x01, 0, 0, 0x02, 0, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (::setxattr(path.c_str(), kCapabilityAttr, cap, sizeof cap, 0) != 0)
    GTEST_SKIP() << "no capabilities on this file system";
  const auto outcome = tvltest::AsUser(kMe, kMine, {kMine, kTeam}, [&] {
    std::string error;
    return WriteFileAtomic(path, AsBytes("new"), &error) ? std::string("saved") : error;
  });
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, Unchanged(LoadResString(IDS_SAVE_CAPABILITY_LOST)));
  EXPECT_EQ(ReadText(path), "old");
  ASSERT_TRUE(WriteFileAtomic(path, AsBytes("root's")));
  EXPECT_EQ(ReadText(path), "root's");
  unsigned char now[20] = {};
  EXPECT_EQ(::getxattr(path.c_str(), kCapabilityAttr, now, sizeof now), 20);
}

// The texts on each failure say what is on the disk, once: "unchanged" only when the file and
// everything beside it are as they were; a kept copy by its path.
TEST(SaveRights, EachFailureSaysOnceWhatIsOnTheDisk) {
  using Call = tvltest::FailingDisk::Call;
  tvltest::TempDir dir;
  const std::string path = dir.Write("t.csf", "the old content");
  fs::create_hard_link(path, dir.path / "second-name");
  const std::string folder = dir.path.filename().string();
  const struct {
    const char* what;
    Call call;
    std::string match;
    int nth;
    std::string text;  // with %s for the kept copy's path
    bool copyKept;
  } cases[] = {
      {"flushing the copy", Call::Fsync, folder, 1,
       Unchanged(Format(LoadResString(IDS_SAVE_NO_COPY), SystemErrorText(EIO))), false},
      {"flushing the folder after the copy", Call::Fsync, folder, 2,
       Unchanged(Format(LoadResString(IDS_SAVE_NO_COPY), SystemErrorText(EIO))), false},
      {"writing the file, put back", Call::Write, "/t.csf", 1,
       Unchanged(SystemErrorText(ENOSPC)), false},
      {"flushing the file, put back", Call::Fsync, "/t.csf", 1,
       Unchanged(SystemErrorText(EIO)), false},
      {"writing the file, not put back", Call::Write, "/t.csf", 0,
       Format(LoadResString(IDS_SAVE_COPY_KEPT), SystemErrorText(ENOSPC), "%s"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tvltest::WriteText(path, "the old content");
    std::string error;
    bool ok;
    if (c.nth == 0) {
      // Every write of the file fails: the old content cannot go back either.
      class AllWritesFail : public IDiskCalls {
       public:
        ssize_t Write(int fd, const void* data, std::size_t size) override {
          std::error_code ec;
          if (fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).filename() == "t.csf") {
            errno = ENOSPC;
            return -1;
          }
          return IDiskCalls::Write(fd, data, size);
        }
      } failing;
      ScopedDiskCalls scope(&failing);
      ok = WriteFileAtomic(path, AsBytes("a new and longer content"), &error);
    } else {
      tvltest::FailingDisk failing(c.call, c.match, c.nth);
      ScopedDiskCalls scope(&failing);
      ok = WriteFileAtomic(path, AsBytes("a new and longer content"), &error);
      EXPECT_TRUE(failing.hit);
    }
    EXPECT_FALSE(ok);
    std::vector<std::string> copies;
    for (const std::string& name : HiddenFiles(dir.path)) copies.push_back(dir.File(name));
    if (c.copyKept) {
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(error, Format(c.text, copies[0]));
      EXPECT_EQ(ReadText(copies[0]), "a new and longer content");
      fs::remove(copies[0]);
    } else {
      EXPECT_EQ(error, c.text);
      EXPECT_EQ(copies, std::vector<std::string>{}) << "nothing beside the file";
      EXPECT_EQ(ReadText(path), "the old content");
    }
  }
}

}  // namespace
}  // namespace tvl
