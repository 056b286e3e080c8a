// Every writer of the program, run as an ordinary user against a file in a folder that user may
// write: his own writable file is replaced; his own read-only file and another user's file are
// not, whatever the folder allows, and the writer says so in its own way. A save through a
// symbolic link (live or dangling) writes the file it leads to and the link stays; a file with a
// second hard link is written in place, so both names show the new content; a file with an
// access list keeps it, and its group gains nothing. Extraction keeps its own rule for links:
// the link itself is replaced, nothing is written through it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/common/temp_dir.h"
#include "tests/common/unprivileged.h"
#include "tests/platform/writers.h"

namespace tvl {
namespace {

namespace fs = std::filesystem;
using tvltest::ReadText;

// How the file stands before the write, as the ordinary user sees it.
enum class Standing {
  OwnWritable,
  OwnReadOnly,
  OtherUsers,
  ThroughLinks,         // the name is a link to a link to his file
  ThroughDanglingLink,  // the name is a link to a file not there yet
  HardLinked,           // his file has a second name
  WithAccessList,       // his file lets another user write it; its group only reads
};

bool Refused(Standing s) { return s == Standing::OwnReadOnly || s == Standing::OtherUsers; }

// user::rw-, user:<uid>:rw-, group::r--, mask::rw-, other::---.
std::string AccessList(uid_t named) { return AccessListGranting(named, 4, 6); }

std::string AccessListOf(const std::string& path) {
  std::string out(256, '\0');
  const ssize_t n = ::getxattr(path.c_str(), "system.posix_acl_access", out.data(), out.size());
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

std::string LinkTarget(const fs::path& link) {
  std::error_code ec;
  return fs::is_symlink(fs::symlink_status(link, ec)) ? fs::read_symlink(link, ec).string() : "";
}

struct Prepared {
  std::unique_ptr<tvltest::TempDir> dir;
  std::string path;
  std::string file;  // the file the name leads to ("" when there is none yet)
  struct stat before {};
  bool supported = true;
};

// A folder everyone may write, holding the writer's file as `standing` says.
Prepared Prepare(const Writer& w, Standing standing) {
  Prepared p;
  p.dir = std::make_unique<tvltest::TempDir>();
  ::chmod(p.dir->path.c_str(), 0777);
  p.path = p.dir->File(w.fileName);
  p.file = p.path;
  const std::string real = std::string("real-") + w.fileName;
  switch (standing) {
    case Standing::ThroughLinks:
      p.file = p.dir->Write(real, w.before);
      fs::create_symlink(real, p.dir->path / (std::string("chain-") + w.fileName));
      fs::create_symlink(std::string("chain-") + w.fileName, p.path);
      break;
    case Standing::ThroughDanglingLink:
      fs::create_symlink(real, p.path);
      p.file.clear();
      return p;
    default:
      p.dir->Write(w.fileName, w.before);
      break;
  }
  if (standing == Standing::OtherUsers) {
    ::chmod(p.file.c_str(), 0644);  // root's own file
  } else {
    EXPECT_EQ(::chown(p.file.c_str(), tvltest::OrdinaryUid(), tvltest::OrdinaryGid()), 0);
    ::chmod(p.file.c_str(), standing == Standing::OwnReadOnly ? 0444 : 0644);
  }
  if (standing == Standing::HardLinked)
    fs::create_hard_link(p.file, p.dir->path / (std::string("other-") + w.fileName));
  if (standing == Standing::WithAccessList) {
    const std::string list = AccessList(tvltest::kNobodyUid + 1);
    p.supported = ::setxattr(p.file.c_str(), "system.posix_acl_access", list.data(),
                             list.size(), 0) == 0;
  }
  ::stat(p.file.c_str(), &p.before);
  return p;
}

// What a user expects of the names around the file after a save that went through.
void ExpectLinksAndRights(const Writer& w, Standing standing, const Prepared& p) {
  const bool extraction = std::string(w.what) == "extraction";
  const fs::path name = p.path;
  switch (standing) {
    case Standing::ThroughLinks:
      if (extraction) {  // the link itself is replaced; its file is left alone
        EXPECT_EQ(LinkTarget(name), "");
        EXPECT_EQ(ReadText(p.file), w.before);
      } else {
        EXPECT_EQ(LinkTarget(name), std::string("chain-") + w.fileName);
        EXPECT_NE(ReadText(p.file), w.before);
      }
      break;
    case Standing::ThroughDanglingLink: {
      const fs::path made = p.dir->path / (std::string("real-") + w.fileName);
      if (extraction) {
        EXPECT_EQ(LinkTarget(name), "");
        EXPECT_FALSE(fs::exists(made));
      } else {
        EXPECT_EQ(LinkTarget(name), made.filename().string());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(made)));
      }
      break;
    }
    case Standing::HardLinked: {
      const std::string other = p.dir->File(std::string("other-") + w.fileName);
      struct stat a {}, b {};
      ASSERT_EQ(::stat(p.path.c_str(), &a), 0);
      ASSERT_EQ(::stat(other.c_str(), &b), 0);
      EXPECT_EQ(a.st_ino, p.before.st_ino) << "written in place";
      EXPECT_EQ(b.st_ino, p.before.st_ino);
      EXPECT_EQ(a.st_nlink, 2u);
      EXPECT_EQ(ReadText(other), ReadText(p.path));
      break;
    }
    case Standing::WithAccessList: {
      struct stat after {};
      ASSERT_EQ(::stat(p.path.c_str(), &after), 0);
      EXPECT_EQ(AccessListOf(p.path), AccessList(tvltest::kNobodyUid + 1));
      EXPECT_EQ(after.st_mode & 07777, p.before.st_mode & 07777) << "group bits: the mask";
      break;
    }
    default:
      break;
  }
}

TEST(SavePermissions, EveryWriterKeepsTheFileItsUserSetUp) {
  bool listsUnsupported = false;
  for (const Writer& w : Writers()) {
    for (const Standing standing :
         {Standing::OwnWritable, Standing::OwnReadOnly, Standing::OtherUsers,
          Standing::ThroughLinks, Standing::ThroughDanglingLink, Standing::HardLinked,
          Standing::WithAccessList}) {
      // Only root can make a file that belongs to another user.
      if (standing == Standing::OtherUsers && !tvltest::RunningAsRoot()) continue;
      SCOPED_TRACE(std::string(w.what) + ", standing " + std::to_string(int(standing)));
      Prepared p = Prepare(w, standing);
      if (!p.supported) {
        listsUnsupported = true;
        continue;
      }
      const auto outcome =
          tvltest::AsOrdinaryUser([&] { return RunWriter(w, *p.dir, p.path); });
      if (!outcome) GTEST_SKIP() << "cannot run as an ordinary user here";

      struct stat after {};
      ASSERT_EQ(::stat(p.path.c_str(), &after), 0);
      EXPECT_EQ(HiddenFiles(p.dir->path), std::vector<std::string>{});
      if (!Refused(standing)) {
        EXPECT_EQ(outcome->substr(0, 5), "saved") << *outcome;
        EXPECT_NE(ReadText(p.path), w.before);
        EXPECT_EQ(after.st_uid, tvltest::OrdinaryUid());
        ExpectLinksAndRights(w, standing, p);
        continue;
      }
      const std::string box = w.refusalBox(p.path, NotWritable());
      EXPECT_EQ(*outcome, box.empty() ? "refused" : "refused\n" + box);
      EXPECT_EQ(ReadText(p.path), w.before);
      EXPECT_EQ(after.st_ino, p.before.st_ino) << "the very file stays";
      EXPECT_EQ(after.st_uid, p.before.st_uid);
      EXPECT_EQ(after.st_mode, p.before.st_mode);
    }
  }
  if (listsUnsupported)
    GTEST_SKIP() << "this file system keeps no access lists: those cases did not run";
}

TEST(SavePermissions, AReplacedFileKeepsItsOwnerGroupAndMode) {
  if (!tvltest::RunningAsRoot()) GTEST_SKIP() << "giving a file to another user needs root";
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.what);
    tvltest::TempDir dir;
    const std::string path = dir.Write(w.fileName, w.before);
    ASSERT_EQ(::chown(path.c_str(), tvltest::kNobodyUid, tvltest::kNobodyGid), 0);
    ::chmod(path.c_str(), 0640);
    EXPECT_EQ(RunWriter(w, dir, path).substr(0, 5), "saved");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_NE(ReadText(path), w.before);
    EXPECT_EQ(st.st_uid, tvltest::kNobodyUid);
    EXPECT_EQ(st.st_gid, tvltest::kNobodyGid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  }
}

}  // namespace
}  // namespace tvl
