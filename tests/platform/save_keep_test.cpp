// What a save keeps when a team shares its files: every writer of the program, run by users
// A, B and C (B in A's group G, C sharing B's own group P), leaves the file with the owner,
// group, mode, access list and attributes it had, or refuses and changes nothing. A save cut
// short by a kill leaves at most one file of its own, and the next open offers the whole
// version back. Users and groups are numeric ids that need no entry in the user database.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/file_rights.h"
#include "platform/open_file.h"
#include "platform/whole_copy.h"
#include "tests/common/temp_dir.h"
#include "tests/common/unprivileged.h"
#include "tests/platform/writers.h"

namespace tvl {
namespace {

namespace fs = std::filesystem;
using tvltest::ReadText;

constexpr uid_t kA = 2001, kB = 2002, kC = 2003;
constexpr gid_t kG = 3001;     // A's group, which B is in too
constexpr gid_t kP = 3002;     // B's and C's own group
constexpr gid_t kAOwn = 3003;  // A's own group

enum class Who { A, B, C };

// The user database of these numeric users, as the rights checks ask it.
std::vector<gid_t> TeamGroups(uid_t uid) {
  switch (uid) {
    case kA:
      return {kAOwn, kG};
    case kB:
      return {kP, kG};
    case kC:
      return {kP};
  }
  return {};
}

// The kept copies beside `fileName` in `dir`.
std::vector<std::string> KeptCopies(const fs::path& dir, const std::string& fileName) {
  std::vector<std::string> out;
  for (const std::string& name : HiddenFiles(dir))
    if (IsSaveFileName(name, fileName, SaveFileKind::Copy)) out.push_back((dir / name).string());
  return out;
}

std::string OnlyCopy(const fs::path& dir, const std::string& fileName) {
  const std::vector<std::string> copies = KeptCopies(dir, fileName);
  EXPECT_EQ(copies.size(), 1u);
  return copies.empty() ? std::string() : copies[0];
}

std::optional<std::string> As(Who who, const std::function<std::string()>& body) {
  switch (who) {
    case Who::A:
      return tvltest::AsUser(kA, kAOwn, {kAOwn, kG}, body);
    case Who::B:
      return tvltest::AsUser(kB, kP, {kP, kG}, body);
    case Who::C:
      return tvltest::AsUser(kC, kP, {kP}, body);
  }
  return std::nullopt;
}

// Owner rw, B rw, the owning group `group`, the mask `mask`, others nothing.
std::string ListGrantingB(std::uint16_t group, std::uint16_t mask) {
  return AccessListGranting(kB, group, mask);
}

std::string Attribute(const std::string& path, const char* name) {
  std::string out(4096, '\0');
  const ssize_t n = ::lgetxattr(path.c_str(), name, out.data(), out.size());
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

constexpr char kAccessList[] = "system.posix_acl_access";
constexpr char kNote[] = "user.team.note";

// Everything a save must keep of a file.
struct Kept {
  uid_t uid;
  gid_t gid;
  mode_t mode;
  std::string list, note;
  bool operator==(const Kept&) const = default;
};

Kept KeptOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return {st.st_uid, st.st_gid, st.st_mode, Attribute(path, kAccessList), Attribute(path, kNote)};
}

void PrintTo(const Kept& k, std::ostream* os) {
  *os << k.uid << ":" << k.gid << " " << std::oct << k.mode << std::dec << " list "
      << k.list.size() << " bytes, note \"" << k.note << "\"";
}

// How the team's folder and file stand, who saves, and what comes of it.
struct Case {
  const char* what;
  uid_t dirUid;
  gid_t dirGid;
  mode_t dirMode;
  uid_t fileUid;
  gid_t fileGid;
  mode_t fileMode;
  Who saver;
  unsigned refusal = 0;  // the reason's string, 0 when the save goes through
  std::string list;      // an access list the file has
  bool note = false;     // a user attribute the file has
  bool fifo = false;     // the name is a named pipe
};

std::vector<Case> Cases() {
  const std::string none;
  return {
      {"B saves A's file that a list lets him write", 0, 0, 0777, kA, kG, 0660, Who::B, 0,
       ListGrantingB(6, 6), false, false},
      {"B may not save A's file when the list's mask leaves him reading", 0, 0, 0777, kA, kG,
       0640, Who::B, IDS_SYSERR_NOT_WRITABLE, ListGrantingB(6, 4), false, false},
      {"B saves A's group-writable file", kA, kG, 0775, kA, kG, 0664, Who::B, 0, none, false,
       false},
      {"A saves her own file in a setgid folder", kA, kG, 02775, kA, kAOwn, 0640, Who::A, 0, none,
       false, false},
      {"B saves A's file in a sticky folder", 0, 0, 01777, kA, kG, 0664, Who::B, 0, none, false,
       false},
      {"A saves her file with a user attribute", 0, 0, 0777, kA, kAOwn, 0644, Who::A, 0, none,
       true, false},
      {"B saves A's file with a user attribute", kA, kG, 0775, kA, kG, 0664, Who::B, 0, none, true,
       false},
      {"A saves her file with set-id bits", 0, 0, 0777, kA, kAOwn, 06755, Who::A, 0, none, false,
       false},
      {"B saves A's setgid file", kA, kG, 0775, kA, kG, 02775, Who::B, IDS_SAVE_SETID_LOST, none,
       false, false},
      {"B saves A's setgid file without group execution (the bit stays)", kA, kG, 0775, kA, kG,
       02664, Who::B, 0, none, false, false},
      {"A saves to a named pipe", 0, 0, 0777, kA, kAOwn, 0666, Who::A, IDS_SYSERR_NOT_REGULAR,
       none, false, true},
  };
}

// Sets the folder and the file up as `c` says; false when this file system cannot hold it.
bool MakeCase(const Case& c, const Writer& w, const tvltest::TempDir& dir, std::string& path) {
  EXPECT_EQ(::chown(dir.path.c_str(), c.dirUid, c.dirGid), 0);
  EXPECT_EQ(::chmod(dir.path.c_str(), c.dirMode), 0);
  path = dir.File(w.fileName);
  if (c.fifo) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
  } else {
    dir.Write(w.fileName, w.before);
  }
  EXPECT_EQ(::chown(path.c_str(), c.fileUid, c.fileGid), 0);
  EXPECT_EQ(::chmod(path.c_str(), c.fileMode), 0);
  if (!c.list.empty() &&
      ::setxattr(path.c_str(), kAccessList, c.list.data(), c.list.size(), 0) != 0)
    return false;
  return !c.note || ::setxattr(path.c_str(), kNote, "checked by A", 12, 0) == 0;
}

TEST(SaveKeeps, EveryWriterKeepsASharedFileAsItsOwnerMadeIt) {
  if (!tvltest::RunningAsRoot()) GTEST_SKIP() << "users and groups of their own need root";
  bool unsupported = false;
  for (const Writer& w : Writers()) {
    for (const Case& c : Cases()) {
      SCOPED_TRACE(std::string(w.what) + ": " + c.what);
      tvltest::TempDir dir;
      std::string path;
      if (!MakeCase(c, w, dir, path)) {
        unsupported = true;
        continue;
      }
      struct stat before {};
      ASSERT_EQ(::lstat(path.c_str(), &before), 0);
      const Kept kept = KeptOf(path);
      const std::string content = c.fifo ? "" : ReadText(path);
      const auto outcome = As(c.saver, [&] { return RunWriter(w, dir, path); });
      ASSERT_TRUE(outcome) << "cannot run as another user here";

      EXPECT_EQ(KeptOf(path), kept);
      EXPECT_EQ(HiddenFiles(dir.path), std::vector<std::string>{});
      struct stat after {};
      ASSERT_EQ(::lstat(path.c_str(), &after), 0);
      // Another user's file is written in place, so that it stays hers.
      if (c.refusal != 0 || c.saver != Who::A) {
        EXPECT_EQ(after.st_ino, before.st_ino) << "written in place, or not at all";
      }
      if (c.refusal == 0) {
        EXPECT_EQ(outcome->substr(0, 5), "saved") << *outcome;
        EXPECT_NE(ReadText(path), content);
        continue;
      }
      const std::string box = w.refusalBox(path, LoadResString(c.refusal));
      EXPECT_EQ(*outcome, box.empty() ? "refused" : "refused\n" + box);
      if (!c.fifo) {
        EXPECT_EQ(ReadText(path), content);
      }
    }
  }
  if (unsupported) GTEST_SKIP() << "no access lists or user attributes here: cases did not run";
}

// A's own file in a folder of hers replaces the old one (a new inode) and keeps everything.
TEST(SaveKeeps, AnOwnFileIsReplacedWithAllItsRights) {
  if (!tvltest::RunningAsRoot()) GTEST_SKIP() << "users and groups of their own need root";
  tvltest::TempDir dir;
  ASSERT_EQ(::chown(dir.path.c_str(), kA, kG), 0);
  ::chmod(dir.path.c_str(), 02775);
  const std::string path = dir.Write("t.csf", "old");
  ASSERT_EQ(::chown(path.c_str(), kA, kAOwn), 0);
  ::chmod(path.c_str(), 06754);
  const std::string list = ListGrantingB(4, 6);
  if (::setxattr(path.c_str(), kAccessList, list.data(), list.size(), 0) != 0 ||
      ::setxattr(path.c_str(), kNote, "n", 1, 0) != 0)
    GTEST_SKIP() << "no access lists or user attributes here";
  struct stat before {};
  ::stat(path.c_str(), &before);
  const Kept kept = KeptOf(path);
  const auto outcome = As(Who::A, [&] {
    std::string error;
    return WriteFileAtomic(path, AsBytes("new"), &error) ? std::string("saved") : error;
  });
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, "saved");
  struct stat after {};
  ::stat(path.c_str(), &after);
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced";
  EXPECT_EQ(KeptOf(path), kept);
  EXPECT_EQ(ReadText(path), "new");
  EXPECT_EQ(dir.Count(), 1);
}

// In a world-writable sticky folder a link is followed only when it is the saver's own or the
// folder owner's: C's planted link never leads B's save to B's private file.
TEST(SaveKeeps, APlantedLinkInAStickyFolderIsNotFollowed) {
  if (!tvltest::RunningAsRoot()) GTEST_SKIP() << "users of their own need root";
  tvltest::TempDir dir;
  ::chmod(dir.path.c_str(), 01777);
  fs::create_directory(dir.path / "b");
  ASSERT_EQ(::chown((dir.path / "b").c_str(), kB, kP), 0);
  const std::string priv = dir.Write("b/private.csf", "B's own");
  ASSERT_EQ(::chown(priv.c_str(), kB, kP), 0);
  const std::string planted = dir.File("shared.csf");
  const std::string own = dir.File("mine.csf");
  ASSERT_TRUE(As(Who::C, [&] { return std::to_string(::symlink(priv.c_str(), planted.c_str())); }));
  ASSERT_TRUE(As(Who::B, [&] { return std::to_string(::symlink(priv.c_str(), own.c_str())); }));
  const auto outcome = As(Who::B, [&] {
    std::string out, error;
    out += WriteFileAtomic(planted, AsBytes("through C's link"), &error) ? "saved;" : error + ";";
    out += WriteFileAtomic(own, AsBytes("through B's link"), &error) ? "saved;" : error + ";";
    return out;
  });
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome,
            LoadResString(IDS_SAVE_FOREIGN_LINK) + "\n" + LoadResString(IDS_SAVE_UNCHANGED) +
                ";saved;");
  EXPECT_EQ(ReadText(priv), "through B's link");
  EXPECT_TRUE(fs::is_symlink(planted));
}

// Which file a call is on: its name (of the file written or flushed, or of the new name of a
// rename or link).
using FileMatch = std::function<bool(const std::string& name)>;

FileMatch Named(std::string name) {
  return [name](const std::string& n) { return n == name; };
}
// The new file of a save of `name`: made without a name, or under the save's pattern.
FileMatch NewFileOf(std::string name) {
  return [name](const std::string& n) {
    return (n.starts_with("#") && n.ends_with("(deleted)")) ||
           IsSaveFileName(n, name, SaveFileKind::New);
  };
}
FileMatch CopyNameOf(std::string name) {
  return [name](const std::string& n) { return IsSaveFileName(n, name, SaveFileKind::Copy); };
}

// Kills the process at the chosen call of a save: a write to a file that `match` takes (half of
// it reaches the file), its flush, or a rename or link to such a name.
class KillingDisk : public IDiskCalls {
 public:
  enum class Call { Write, Fsync, Rename, Link };
  KillingDisk(Call call, FileMatch match) : call_(call), match_(std::move(match)) {}

  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (call_ == Call::Write && match_(NameOf(fd))) {
      if (size > 1) (void)IDiskCalls::Write(fd, data, size / 2);
      ::kill(::getpid(), SIGKILL);
    }
    return IDiskCalls::Write(fd, data, size);
  }
  int Fsync(int fd) override {
    if (call_ == Call::Fsync && match_(NameOf(fd))) ::kill(::getpid(), SIGKILL);
    return IDiskCalls::Fsync(fd);
  }
  int RenameAt(int fromDir, const char* from, int toDir, const char* to) override {
    if (call_ == Call::Rename && match_(to)) ::kill(::getpid(), SIGKILL);
    return IDiskCalls::RenameAt(fromDir, from, toDir, to);
  }
  int LinkAt(int fromDir, const char* from, int toDir, const char* to, int flags) override {
    if (call_ == Call::Link && match_(to)) ::kill(::getpid(), SIGKILL);
    return IDiskCalls::LinkAt(fromDir, from, toDir, to, flags);
  }

 private:
  static std::string NameOf(int fd) {
    std::error_code ec;
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).filename().string();
  }
  Call call_;
  FileMatch match_;
};

// Runs `work` in a child process (as `who`, or as root) that is killed at `call` on a file
// `match` takes; true when it was.
bool KilledDuring(KillingDisk::Call call, const FileMatch& match, std::optional<Who> who,
                  const std::function<void()>& work) {
  auto body = [&] {
    KillingDisk killing(call, match);
    ScopedDiskCalls scope(&killing);
    work();
    return std::string("not killed");
  };
  if (who) {
    const auto out = As(*who, body);
    return out && out->find("abnormally") != std::string::npos;
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Saves `data` to `path`, killed at `call` on a file `match` takes.
bool KilledSave(const std::string& path, const std::string& data, KillingDisk::Call call,
                const FileMatch& match, std::optional<Who> who = std::nullopt) {
  return KilledDuring(call, match, who, [&] { WriteFileAtomic(path, AsBytes(data)); });
}

std::string CopyOf(const std::string& path) {
  Bytes copy;
  std::string copyPath;
  return FindWholeCopy(path, copy, copyPath) ? std::string(copy.begin(), copy.end()) : "none";
}

// A reader of the program that opens or reads a file: what it read, as text.
struct Reader {
  const char* what;
  const char* fileName;
  std::string oldContent, newContent;
  std::function<std::string(const std::string& path)> read;
};

std::vector<Reader> Readers() {
  const Bytes oldTable = tvltest::CsfBuilder().Label("GUI:A", 1).Ascii("old value").Build();
  const Bytes newTable = tvltest::CsfBuilder().Label("GUI:A", 1).Ascii("the new value").Build();
  return {
      {"string table", "t.csf", std::string(oldTable.begin(), oldTable.end()),
       std::string(newTable.begin(), newTable.end()),
       [](const std::string& path) {
         CTVLResEditorDoc doc;
         return doc.OnOpenDocument(path) ? std::string("opened") : std::string("failed");
       }},
      {"text file", "notes.txt", "old text\n", "the new text, longer\n",
       [](const std::string& path) {
         CTVLResTextDoc doc;
         return doc.OnOpenDocument(path) ? std::string("opened") : std::string("failed");
       }},
      {"language INI file", "Language.ini", "[Font]\nA = 1\n", "[Font]\nA = 22222\n",
       [](const std::string& path) {
         CTVLResGNRLDoc doc;
         return doc.OnOpenDocument(path) ? std::string("opened") : std::string("failed");
       }},
      {"profile INI file", "TVLResEditor.INI", "[S]\r\nKey=old\r\n", "[S]\r\nKey=the new one\r\n",
       [](const std::string& path) { return Profile(path).GetProfileString("S", "Key"); }},
  };
}

// A save killed halfway through writing a file in place (a second hard link keeps it there):
// the next open by each reader says so and, asked, puts the whole new version back.
TEST(SaveKeeps, TheNextOpenOffersTheWholeVersionOfASaveKilledHalfway) {
  for (const Reader& r : Readers()) {
    for (const MbAnswer answer : {MbAnswer::Yes, MbAnswer::No}) {
      SCOPED_TRACE(std::string(r.what) + (answer == MbAnswer::Yes ? ", restored" : ", kept"));
      tvltest::TempDir dir;
      const std::string path = dir.Write(r.fileName, r.oldContent);
      fs::create_hard_link(path, dir.path / "second-name");
      ASSERT_TRUE(KilledSave(path, r.newContent, KillingDisk::Call::Write, Named(r.fileName)));
      ASSERT_NE(ReadText(path), r.newContent) << "cut short";
      ASSERT_EQ(CopyOf(path), r.newContent);
      const std::string copy = OnlyCopy(dir.path, r.fileName);

      RecordingMessageBoxes boxes;
      boxes.script = {answer};
      ScopedMessageBoxService scope(&boxes);
      r.read(path);
      ASSERT_GE(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0].text, Format(LoadResString(IDS_WHOLE_COPY_FOUND), path, copy));
      if (answer == MbAnswer::Yes) {
        EXPECT_EQ(ReadText(path), r.newContent);
        EXPECT_EQ(ReadText(dir.File("second-name")), r.newContent);
        EXPECT_EQ(HiddenFiles(dir.path), std::vector<std::string>{});
        continue;
      }
      // Kept as it is, and not asked again in this run; the copy stays for the user.
      const std::size_t shown = boxes.shown.size();
      r.read(path);
      EXPECT_EQ(boxes.shown.size(), shown);
      EXPECT_EQ(CopyOf(path), r.newContent);
      // The next save that completes makes the copy needless and removes it.
      ASSERT_TRUE(WriteFileAtomic(path, AsBytes(r.oldContent)));
      EXPECT_EQ(HiddenFiles(dir.path), std::vector<std::string>{});
    }
  }
}

// Kills at each step of a save, in place and by rename, repeated: the file is whole or its
// whole version is offered, and what is left beside it never grows past one file.
TEST(SaveKeeps, KillsAtEveryStepLeaveAWholeFileOrAnOfferAndNoPile) {
  using Call = KillingDisk::Call;
  const struct {
    const char* what;
    bool hardLinked;
    Call call;
    FileMatch file;  // the file the call is on
    bool offered;    // the next open offers the copy
  } steps[] = {
      {"in place: writing the copy", true, Call::Write, NewFileOf("t.csf"), false},
      {"in place: naming the copy", true, Call::Link, CopyNameOf("t.csf"), false},
      {"in place: writing the file", true, Call::Write, Named("t.csf"), true},
      {"in place: flushing the file", true, Call::Fsync, Named("t.csf"), false},
      {"replaced: writing the new file", false, Call::Write, NewFileOf("t.csf"), false},
      {"replaced: naming it", false, Call::Link, NewFileOf("t.csf"), false},
      {"replaced: renaming it", false, Call::Rename, Named("t.csf"), false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    tvltest::TempDir dir;
    const std::string path = dir.Write("t.csf", "old content");
    if (step.hardLinked) fs::create_hard_link(path, dir.path / "second-name");
    const long files = dir.Count();
    for (int round = 0; round < 3; ++round) {
      const std::string data = "new content " + std::to_string(round);
      ASSERT_TRUE(KilledSave(path, data, step.call, step.file));
      const std::string now = ReadText(path);
      const std::string copy = CopyOf(path);
      EXPECT_LE(dir.Count(), files + 1) << "at most one leftover";
      if (step.offered) {
        EXPECT_EQ(copy, data);
        ASSERT_TRUE(WriteFileAtomic(path, AsBytes(copy)));  // what the offer does
      } else {
        EXPECT_EQ(copy, "none");
        EXPECT_TRUE(now == data || now.starts_with("old content") || now.starts_with("new content"))
            << now;
        EXPECT_TRUE(now.size() == std::string("old content").size() || now == data) << now;
      }
    }
    ASSERT_TRUE(WriteFileAtomic(path, AsBytes("final")));
    EXPECT_EQ(HiddenFiles(dir.path), std::vector<std::string>{});
    EXPECT_EQ(ReadText(path), "final");
  }
}

// B's save of A's file, killed: the copy is B's, and lets in by its access list exactly those
// the file lets in; A's next open offers it, C's (who may not write the file) does not.
TEST(SaveKeeps, OnlyACopyOfSomeoneWhoMayWriteTheFileIsOffered) {
  if (!tvltest::RunningAsRoot()) GTEST_SKIP() << "users of their own need root";
  ScopedUserGroups team(TeamGroups);
  tvltest::TempDir dir;
  ::chmod(dir.path.c_str(), 01777);
  const std::string path = dir.Write("t.csf", "A's old content");
  ASSERT_EQ(::chown(path.c_str(), kA, kG), 0);
  ::chmod(path.c_str(), 0664);
  ASSERT_TRUE(
      KilledSave(path, "B's whole new text", KillingDisk::Call::Write, Named("t.csf"), Who::B));
  const std::string copy = OnlyCopy(dir.path, "t.csf");
  struct stat st {};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kB);
  EXPECT_EQ(st.st_gid, kG) << "the file's group, which B may give";
  EXPECT_EQ(st.st_mode & 07, 04u) << "others read it as they read the file";
  EXPECT_EQ(*As(Who::A, [&] { return CopyOf(path); }), "B's whole new text");
  EXPECT_EQ(*As(Who::C, [&] { return CopyOf(path); }), "none") << "C may not write the file";
  EXPECT_EQ(CopyOf(path), "B's whole new text") << "root";

  // A's save completes: B's copy, which the sticky folder keeps his, is emptied, and offered no
  // more, not even once the file changes again.
  for (const char* text : {"A's restored text", "A's next edit"}) {
    EXPECT_EQ(*As(Who::A, [&] {
      const std::string saved = WriteFileAtomic(path, AsBytes(text)) ? "saved " : "failed ";
      return saved + CopyOf(path);
    }), "saved none");
  }
  EXPECT_EQ(tvltest::ReadText(copy), "");
  ASSERT_EQ(::unlink(copy.c_str()), 0);

  // Planted copies, under the pattern with its random part.
  const std::string planted = dir.File(".t.csf.PlAnTeD00000.tvlcopy");
  auto plant = [&](Who who, const char* text) {
    ASSERT_TRUE(As(who, [&] {
      const int fd = ::open(planted.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      (void)!::write(fd, text, std::strlen(text));
      ::close(fd);
      return std::string();
    }));
  };
  plant(Who::C, "C's");
  EXPECT_EQ(CopyOf(path), "none") << "C may not write the file";
  ::chown(planted.c_str(), kA, kG);
  EXPECT_EQ(CopyOf(path), "C's") << "what root gave A";
  ::chmod(planted.c_str(), 0666);
  EXPECT_EQ(CopyOf(path), "none") << "others may write the copy, not the file";
  ::chmod(planted.c_str(), 0644);
  fs::create_hard_link(planted, dir.path / "other");
  EXPECT_EQ(CopyOf(path), "none") << "a second name";
  fs::remove(dir.path / "other");
  fs::remove(planted);
  fs::create_symlink(dir.path / "other", planted);
  dir.Write("other", "linked");
  EXPECT_EQ(CopyOf(path), "none") << "a link";
  fs::remove(planted);
  // C's copy made in another setgid folder of A's group and moved here: its group proves
  // nothing.
  fs::create_directory(dir.path / "g");
  ::chown((dir.path / "g").c_str(), 0, kG);
  ::chmod((dir.path / "g").c_str(), 02777);
  const std::string elsewhere = (dir.path / "g" / "made").string();
  ASSERT_TRUE(As(Who::C, [&] {
    tvltest::WriteText(elsewhere, "C's bytes");
    ::chmod(elsewhere.c_str(), 0644);
    return std::to_string(::rename(elsewhere.c_str(), planted.c_str()));
  }));
  struct stat moved {};
  ASSERT_EQ(::stat(planted.c_str(), &moved), 0);
  ASSERT_EQ(moved.st_gid, kG);
  EXPECT_EQ(*As(Who::A, [&] { return CopyOf(path); }), "none");
  // An emptied copy is no copy, and neither blocks a save: B's in-place save goes through.
  ::truncate(planted.c_str(), 0);
  EXPECT_EQ(*As(Who::B, [&] {
    return WriteFileAtomic(path, AsBytes("B's save")) ? std::string("saved") : "failed";
  }), "saved");
  EXPECT_EQ(tvltest::ReadText(path), "B's save");
}

// C hard-links A's world-writable file under the copy's pattern and writes into it: the copy is
// A's, with one name once the file goes, but anyone may write it, and C may not write t.csf.
TEST(SaveKeeps, AHardLinkedForeignFileIsNoCopy) {
  if (!tvltest::RunningAsRoot()) GTEST_SKIP() << "users of their own need root";
  ScopedUserGroups team(TeamGroups);
  tvltest::TempDir dir;
  ::chmod(dir.path.c_str(), 0777);
  const std::string path = dir.Write("t.csf", "A's table");
  ::chown(path.c_str(), kA, kG);
  ::chmod(path.c_str(), 0664);
  const std::string open = dir.Write("o.csf", "A's open file");
  ::chown(open.c_str(), kA, kAOwn);
  ::chmod(open.c_str(), 0666);
  const std::string planted = dir.File(".t.csf.LiNkEd000000.tvlcopy");
  ASSERT_TRUE(As(Who::C, [&] {
    ::link(open.c_str(), planted.c_str());
    ::unlink(open.c_str());
    tvltest::WriteText(planted, "C's bytes");
    return std::string();
  }));
  EXPECT_EQ(*As(Who::A, [&] { return CopyOf(path); }), "none");
  EXPECT_EQ(CopyOf(path), "none");
}

// A's world-writable table: C's save killed halfway leaves a copy that A, C and root are
// offered (all may write the file), and A's later save empties it.
TEST(SaveKeeps, AWorldWritableFileOffersItsCopyToEveryoneWhoMayWriteIt) {
  if (!tvltest::RunningAsRoot()) GTEST_SKIP() << "users of their own need root";
  ScopedUserGroups team(TeamGroups);
  tvltest::TempDir dir;
  ::chmod(dir.path.c_str(), 01777);
  const std::string path = dir.Write("t.csf", "A's old table, long enough to be cut");
  ::chown(path.c_str(), kA, kAOwn);
  ::chmod(path.c_str(), 0666);
  ASSERT_TRUE(KilledSave(path, "C's new table", KillingDisk::Call::Write, Named("t.csf"), Who::C));
  for (const Who who : {Who::A, Who::B, Who::C})
    EXPECT_EQ(*As(who, [&] { return CopyOf(path); }), "C's new table");
  EXPECT_EQ(CopyOf(path), "C's new table");
  EXPECT_EQ(*As(Who::A, [&] {
    return WriteFileAtomic(path, AsBytes("A's save")) ? CopyOf(path) : "failed";
  }), "none");
  EXPECT_EQ(CopyOf(path), "none");
}

// Without access lists (a file system that refuses them), B's copy of A's group-writable file
// takes the file's group and bits: A is offered it and a later save of hers empties it.
TEST(SaveKeeps, WithoutAccessListsTheCopyTakesTheFilesGroupAndBits) {
  if (!tvltest::RunningAsRoot()) GTEST_SKIP() << "users of their own need root";
  ScopedUserGroups team(TeamGroups);
  class NoLists : public IDiskCalls {
   public:
    int SetAttribute(int fd, const char* name, const void* value, std::size_t size) override {
      if (std::string(name).starts_with("system.posix_acl")) {
        errno = EOPNOTSUPP;
        return -1;
      }
      return IDiskCalls::SetAttribute(fd, name, value, size);
    }
  };
  tvltest::TempDir dir;
  ::chmod(dir.path.c_str(), 01777);
  const std::string path = dir.Write("t.csf", "A's old table");
  ::chown(path.c_str(), kA, kG);
  ::chmod(path.c_str(), 0664);
  // B's save, on that file system, killed halfway through writing the file.
  const auto outcome = As(Who::B, [&] {
    class Both : public NoLists {
     public:
      ssize_t Write(int fd, const void* data, std::size_t size) override {
        std::error_code ec;
        if (fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).filename() == "t.csf") {
          (void)IDiskCalls::Write(fd, data, size / 2);
          ::kill(::getpid(), SIGKILL);
        }
        return IDiskCalls::Write(fd, data, size);
      }
    } both;
    ScopedDiskCalls scope(&both);
    WriteFileAtomic(path, AsBytes("B's whole text"));
    return std::string("not killed");
  });
  ASSERT_TRUE(outcome && outcome->find("abnormally") != std::string::npos);
  const std::string copy = OnlyCopy(dir.path, "t.csf");
  struct stat st {};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kB);
  EXPECT_EQ(st.st_gid, kG);
  EXPECT_EQ(st.st_mode & 0777, 0664u);
  EXPECT_EQ(*As(Who::A, [&] { return CopyOf(path); }), "B's whole text");
  EXPECT_EQ(*As(Who::A, [&] {
    return WriteFileAtomic(path, AsBytes("A's newer save")) ? CopyOf(path) : "failed";
  }), "none");
  EXPECT_EQ(tvltest::ReadText(copy), "");
  EXPECT_EQ(*As(Who::B, [&] { return CopyOf(path); }), "none") << "B's stale copy";
}

// Of two kept copies the newer is offered; once the user has answered, the older goes.
TEST(SaveKeeps, TheNewestCopyIsOfferedAndTheOlderGoesOnceAnswered) {
  tvltest::TempDir dir;
  const std::string path = dir.Write("t.csf", "partial");
  const std::string older = dir.Write(".t.csf.0lder0000000.tvlcopy", "the older whole version");
  const std::string newer = dir.Write(".t.csf.Newer0000000.tvlcopy", "the newer whole version");
  const struct timespec times[2] = {{1000000, 0}, {1000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, older.c_str(), times, 0), 0);
  RecordingMessageBoxes boxes;
  boxes.script = {MbAnswer::No};
  ScopedMessageBoxService scope(&boxes);
  OfferWholeCopy(path);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, Format(LoadResString(IDS_WHOLE_COPY_FOUND), path, newer));
  EXPECT_FALSE(fs::exists(older));
  EXPECT_EQ(tvltest::ReadText(newer), "the newer whole version");
  EXPECT_EQ(tvltest::ReadText(path), "partial");
}

// Without access lists, a copy that could not say who may write it (C cannot give the file
// A's group, whose rights differ from others') is not made: the in-place save is refused.
TEST(SaveKeeps, WithoutAccessListsACopyWithoutTheFilesGroupIsRefused) {
  if (!tvltest::RunningAsRoot()) GTEST_SKIP() << "users of their own need root";
  tvltest::TempDir dir;
  ::chmod(dir.path.c_str(), 01777);
  const std::string path = dir.Write("t.csf", "A's table");
  ::chown(path.c_str(), kA, kG);
  ::chmod(path.c_str(), 0646);
  const auto outcome = As(Who::C, [&] {
    class NoLists : public IDiskCalls {
     public:
      int SetAttribute(int fd, const char* name, const void* value, std::size_t size) override {
        if (std::string(name).starts_with("system.posix_acl")) {
          errno = EOPNOTSUPP;
          return -1;
        }
        return IDiskCalls::SetAttribute(fd, name, value, size);
      }
    } lists;
    ScopedDiskCalls scope(&lists);
    std::string error;
    return WriteFileAtomic(path, AsBytes("C's save"), &error) ? std::string("saved") : error;
  });
  ASSERT_TRUE(outcome);
  EXPECT_EQ(*outcome, Format(LoadResString(IDS_SAVE_NO_COPY), LoadResString(IDS_SAVE_COPY_RIGHTS)) +
                          "\n" + LoadResString(IDS_SAVE_UNCHANGED));
  EXPECT_EQ(tvltest::ReadText(path), "A's table");
  EXPECT_EQ(HiddenFiles(dir.path), std::vector<std::string>{});
}

// A disk error in the middle of an in-place write that cannot be undone names the copy.
TEST(SaveKeeps, ADiskErrorThatLeavesAPartialFileNamesTheCopy) {
  class FullDisk : public IDiskCalls {
   public:
    ssize_t Write(int fd, const void* data, std::size_t size) override {
      std::error_code ec;
      const auto p = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
      if (p.filename() != "t.csf") return IDiskCalls::Write(fd, data, size);
      if (size > 1) (void)IDiskCalls::Write(fd, data, size / 2);
      errno = EIO;
      return -1;
    }
  } full;
  tvltest::TempDir dir;
  const std::string path = dir.Write("t.csf", "the old content");
  fs::create_hard_link(path, dir.path / "second-name");
  std::string error;
  {
    ScopedDiskCalls scope(&full);
    EXPECT_FALSE(WriteFileAtomic(path, AsBytes("a new and longer content"), &error));
  }
  EXPECT_EQ(error, Format(LoadResString(IDS_SAVE_COPY_KEPT), SystemErrorText(EIO),
                          OnlyCopy(dir.path, "t.csf")));
  EXPECT_EQ(CopyOf(path), "a new and longer content");
}

// The compare's two outputs are one file when saves to them would write one file: through a
// dangling link, or a linked folder. Refused, nothing written.
TEST(SaveKeeps, TheCompareRefusesOutputsThatAreOneFile) {
  const Bytes table = tvltest::CsfBuilder().Label("GUI:OK", 1).Ascii("OK").Build();
  const struct {
    const char* what;
    const char* report;
    const char* importFile;
  } cases[] = {
      {"a dangling link to the report", "rep.txt", "dl.csd"},
      {"a linked folder", "r5.txt", "q/up/r5.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tvltest::TempDir dir;
    dir.Write("std.csf", table);
    dir.Write("tgt.csf", table);
    fs::create_symlink("rep.txt", dir.path / "dl.csd");
    fs::create_directory(dir.path / "q");
    fs::create_symlink("..", dir.path / "q" / "up");
    CompareRequest request;
    request.standardPath = dir.File("std.csf");
    request.targetPath = dir.File("tgt.csf");
    request.writeReport = request.writeImportFile = true;
    request.reportPath = dir.File(c.report);
    request.importPath = dir.File(c.importFile);
    RecordingMessageBoxes boxes;
    ScopedMessageBoxService scope(&boxes);
    EXPECT_EQ(RunCompare(request, nullptr), CompareOutcome::OutputClash);
    EXPECT_FALSE(fs::exists(dir.path / c.report));
    EXPECT_EQ(dir.Count(), 4);
  }
}

// A kill between the compare's two renames (at the import file's) leaves the new report beside
// the earlier import file, and one file of the save's beside each; the next compare is whole
// and leaves nothing.
TEST(SaveKeeps, AKillBetweenTheCompareRenamesLeavesOneNewOutputAndNoPile) {
  tvltest::TempDir dir;
  dir.Write("std.csf", tvltest::CsfBuilder().Label("GUI:OK", 1).Ascii("OK").Build());
  dir.Write("tgt.csf", tvltest::CsfBuilder().Label("GUI:Other", 1).Ascii("x").Build());
  dir.Write("Ra2csrpt.txt", "the earlier report");
  dir.Write("Ra2csimp.csd", "the earlier import file");
  auto compare = [&] {
    CompareRequest request;
    request.standardPath = dir.File("std.csf");
    request.targetPath = dir.File("tgt.csf");
    request.writeReport = request.writeImportFile = true;
    request.reportPath = dir.File("Ra2csrpt.txt");
    request.importPath = dir.File("Ra2csimp.csd");
    std::vector<std::unique_ptr<CTVLResEditorDoc>> docs;
    auto open = [&docs](const std::string& p) -> Document* {
      docs.push_back(std::make_unique<CTVLResEditorDoc>());
      return docs.back()->OnOpenDocument(p) ? docs.back().get() : nullptr;
    };
    RecordingMessageBoxes boxes;
    ScopedMessageBoxService scope(&boxes);
    return RunCompare(request, open);
  };
  ASSERT_TRUE(KilledDuring(KillingDisk::Call::Rename, Named("Ra2csimp.csd"), std::nullopt,
                           [&] { compare(); }));
  EXPECT_NE(ReadText(dir.File("Ra2csrpt.txt")), "the earlier report");
  EXPECT_EQ(ReadText(dir.File("Ra2csimp.csd")), "the earlier import file");
  const std::vector<std::string> left = HiddenFiles(dir.path);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_TRUE(IsSaveFileName(left[0], "Ra2csimp.csd", SaveFileKind::New)) << left[0];
  EXPECT_TRUE(IsSaveFileName(left[1], "Ra2csrpt.txt", SaveFileKind::Old)) << left[1];
  EXPECT_EQ(compare(), CompareOutcome::Done);
  EXPECT_NE(ReadText(dir.File("Ra2csimp.csd")), "the earlier import file");
  EXPECT_EQ(HiddenFiles(dir.path), std::vector<std::string>{});
}

}  // namespace
}  // namespace tvl
