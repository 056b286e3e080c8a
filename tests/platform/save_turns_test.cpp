// Saves of one file take turns: two saves at once (in one process or two), one of them killed
// at a chosen call or paused inside its save, never leave a file that a save reported saved
// but that holds half of another's bytes; a save that cannot have the file in time refuses and
// changes nothing; a reader waits for a save writing in place. The kill points are drawn from
// fixed seeds; TVL_SAVE_RUNS sets how many runs each writer gets (a long run by hand).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/resources.h"
#include "platform/standard_ids.h"
#include "platform/whole_copy.h"
#include "tests/common/temp_dir.h"
#include "tests/platform/writers.h"

namespace tvl {
namespace {

namespace fs = std::filesystem;
using tvltest::ReadText;

std::string Unchanged(const std::string& reason) {
  return reason + "\n" + LoadResString(IDS_SAVE_UNCHANGED);
}

int Runs(int fallback) {
  const char* env = std::getenv("TVL_SAVE_RUNS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : fallback;
}

std::string WholeCopyOf(const std::string& path) {
  Bytes copy;
  std::string copyPath;
  return FindWholeCopy(path, copy, copyPath) ? std::string(copy.begin(), copy.end()) : "none";
}

// Kills the process at its `n`-th call to the disk; tells `landed` (a pipe) once the save
// changed the target (a rename to its name, or a write in place begun).
class KillAtCall : public IDiskCalls {
 public:
  KillAtCall(int n, std::string target, int landed)
      : n_(n), target_(std::move(target)), landed_(landed) {}
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (IsTarget(fd)) Landed();
    if (Hit() && size > 1) {
      (void)IDiskCalls::Write(fd, data, size / 2);
      Die();
    }
    return IDiskCalls::Write(fd, data, size);
  }
  int Fsync(int fd) override {
    if (Hit()) Die();
    return IDiskCalls::Fsync(fd);
  }
  int Close(int fd) override {
    if (Hit()) Die();
    return IDiskCalls::Close(fd);
  }
  int RenameAt(int fromDir, const char* from, int toDir, const char* to) override {
    if (Hit()) Die();
    const int rc = IDiskCalls::RenameAt(fromDir, from, toDir, to);
    if (rc == 0 && target_ == to) Landed();
    return rc;
  }
  int LinkAt(int fromDir, const char* from, int toDir, const char* to, int flags) override {
    if (Hit()) Die();
    return IDiskCalls::LinkAt(fromDir, from, toDir, to, flags);
  }

 private:
  bool Hit() { return ++seen_ == n_; }
  bool IsTarget(int fd) const {
    std::error_code ec;
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).filename() == target_;
  }
  void Die() { ::kill(::getpid(), SIGKILL); }
  void Landed() { (void)!::write(landed_, "L", 1); }
  int n_;
  int seen_ = 0;
  std::string target_;
  int landed_;
};

// Runs `body` in a child once the pipe `start` is closed by the parent; its pid.
pid_t Child(const int start[2], const std::function<bool()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(start[1]);
    char c;
    (void)!::read(start[0], &c, 1);
    ::_exit(body() ? 0 : 1);
  }
  return pid;
}

// 0: saved, 1: failed, 2: killed.
int Outcome(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFSIGNALED(status)) return 2;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

struct Race {
  int survivor = 1;   // the survivor's outcome
  int killed = 0;     // the other's
  bool landed = false;  // the other's content reached the file before it died
};

// Runs `save(i)` for i = 0 (killed at call `killAt`) and i = 1 at once.
Race RunRace(const std::string& target, int killAt, const std::function<bool(int)>& save) {
  int start[2], landed[2];
  EXPECT_EQ(::pipe(start), 0);
  EXPECT_EQ(::pipe2(landed, O_NONBLOCK), 0);
  const pid_t killed = Child(start, [&] {
    KillAtCall disk(killAt, target, landed[1]);
    ScopedDiskCalls scope(&disk);
    return save(0);
  });
  const pid_t survivor = Child(start, [&] { return save(1); });
  ::close(start[0]);
  ::close(start[1]);
  ::close(landed[1]);
  Race race;
  race.killed = Outcome(killed);
  race.survivor = Outcome(survivor);
  char c;
  race.landed = ::read(landed[0], &c, 1) == 1;
  ::close(landed[0]);
  return race;
}

// The file is the whole content of a save, or a partial one with that whole version offered;
// a save that reported success left its content unless the other one came after it.
void ExpectWholeOrOffered(const std::string& path, const std::vector<std::string>& whole,
                          const std::string& before, const Race& race,
                          const std::string& survivorContent) {
  const std::string now = ReadText(path);
  const bool isWhole = now == before || std::find(whole.begin(), whole.end(), now) != whole.end();
  if (!isWhole) {
    const std::string offered = WholeCopyOf(path);
    EXPECT_NE(std::find(whole.begin(), whole.end(), offered), whole.end())
        << "a partial file (" << now.size() << " bytes) and no whole copy offered";
  }
  if (race.survivor == 0 && !race.landed) {
    EXPECT_EQ(now, survivorContent) << "saved, but not it";
  }
}

// Every writer of the program, twice at once on one file, one of the two killed at a call drawn
// from a fixed seed; replaced, and written in place (a second hard link).
TEST(SaveTurns, TwoWritersAtOnceWithKillsNeverLeaveAHalfFileSaved) {
  const int runs = Runs(3);
  std::mt19937 random(20261214);
  int raced = 0, killedRuns = 0, survivorsSaved = 0;
  for (const Writer& w : Writers()) {
    for (const bool inPlace : {false, true}) {
      SCOPED_TRACE(std::string(w.what) + (inPlace ? ", in place" : ", replaced"));
      tvltest::TempDir dir;
      const std::string path = dir.Write(w.fileName, w.before);
      // The writer's inputs, and its content, from a save alone.
      ASSERT_TRUE(RunWriter(w, dir, path).starts_with("saved"));
      const std::string expected = ReadText(path);
      for (int run = 0; run < runs; ++run) {
        dir.Write(w.fileName, w.before);
        if (inPlace && !fs::exists(dir.path / "second-name"))
          fs::create_hard_link(path, dir.path / "second-name");
        const int killAt = std::uniform_int_distribution<int>(1, 10)(random);
        const Race race = RunRace(w.fileName, killAt, [&](int) {
          return RunWriter(w, dir, path).starts_with("saved");
        });
        ++raced;
        killedRuns += race.killed == 2;
        survivorsSaved += race.survivor == 0;
        ExpectWholeOrOffered(path, {expected}, w.before, race, expected);
        // The next save leaves the file whole and nothing of the save's beside it. A file that
        // holds the content already goes back to its old one first: the profile's writer saves
        // nothing when the value is there, and only a save clears what a killed one left.
        if (ReadText(path) == expected) dir.Write(w.fileName, w.before);
        ASSERT_TRUE(RunWriter(w, dir, path).starts_with("saved"));
        EXPECT_EQ(ReadText(path), expected);
        for (const std::string& name : HiddenFiles(dir.path))
          ADD_FAILURE() << "left beside the file: " << name;
        EXPECT_EQ(WholeCopyOf(path), "none");
      }
    }
  }
  std::printf("two writers at once: %d runs, %d killed, %d survivors saved\n", raced, killedRuns,
              survivorsSaved);
}

// Two saves of a large table with different contents, one killed at a drawn call: whichever
// reported success, the file holds its bytes, or the other came after it.
TEST(SaveTurns, TwoLargeSavesWithKillsKeepTheSavedContent) {
  const int runs = Runs(6);
  std::mt19937 random(33);
  std::string a(1 << 20, 'A'), b(1 << 19, 'B');
  a.back() = b.back() = '\n';
  const std::string before = "the old table";
  int failures = 0;
  for (const bool inPlace : {false, true}) {
    for (int run = 0; run < runs; ++run) {
      SCOPED_TRACE((inPlace ? "in place, run " : "replaced, run ") + std::to_string(run));
      tvltest::TempDir dir;
      const std::string path = dir.Write("t.csf", before);
      if (inPlace) fs::create_hard_link(path, dir.path / "second-name");
      const int killAt = std::uniform_int_distribution<int>(1, 9)(random);
      const Race race = RunRace("t.csf", killAt, [&](int i) {
        return WriteFileAtomic(path, AsBytes(i == 0 ? a : b));
      });
      failures += race.survivor == 1;
      ExpectWholeOrOffered(path, {a, b}, before, race, b);
    }
  }
  EXPECT_EQ(failures, 0) << "a save with nobody killed in its way failed";
}

// One process, two saves of one existing file at once: the second waits for the first and,
// not getting the file in time, refuses and changes nothing. Of a file not there yet, both put
// a whole file in place, the later one winning.
TEST(SaveTurns, TwoSavesInOneProcessTakeTurns) {
  ScopedLockWait wait(std::chrono::milliseconds(100));
  tvltest::TempDir dir;
  const std::string path = dir.Write("t.csf", "old");
  AtomicFile first(path);
  std::string error;
  ASSERT_TRUE(first.Open(&error)) << error;
  ASSERT_TRUE(first.Write(AsBytes(std::string(4096, 'A')), &error));
  AtomicFile second(path);
  EXPECT_FALSE(second.Open(&error));
  EXPECT_EQ(error, Unchanged(LoadResString(IDS_FILE_BUSY)));
  EXPECT_FALSE(WriteFileAtomic(path, AsBytes("BB"), &error));
  EXPECT_EQ(error, Unchanged(LoadResString(IDS_FILE_BUSY)));
  EXPECT_EQ(ReadText(path), "old");
  ASSERT_TRUE(first.Commit(&error)) << error;
  EXPECT_EQ(ReadText(path), std::string(4096, 'A'));
  // Once the first is through, the file's new name leads to another file: a save takes that.
  ASSERT_TRUE(WriteFileAtomic(path, AsBytes("BB"), &error)) << error;
  EXPECT_EQ(ReadText(path), "BB");

  const std::string fresh = dir.File("new.csf");
  AtomicFile x(fresh), y(fresh);
  ASSERT_TRUE(x.Open() && y.Open());
  ASSERT_TRUE(x.Write(AsBytes("xxxx")) && y.Write(AsBytes("yy")));
  ASSERT_TRUE(x.Commit());
  ASSERT_TRUE(y.Commit());
  EXPECT_EQ(ReadText(fresh), "yy");
  EXPECT_EQ(HiddenFiles(dir.path), std::vector<std::string>{});
}

// A save paused inside its in-place write in another process: a second save refuses once its
// wait is over, a reader does not read the half-written file, and once the first goes on, its
// save and then the second's go through.
TEST(SaveTurns, ASavePausedInsideItsWriteHoldsOthersOff) {
  tvltest::TempDir dir;
  const std::string path = dir.Write("t.csf", "the old content");
  fs::create_hard_link(path, dir.path / "second-name");
  int paused[2], go[2];
  ASSERT_EQ(::pipe(paused), 0);
  ASSERT_EQ(::pipe(go), 0);
  class Pausing : public IDiskCalls {
   public:
    Pausing(int paused, int go) : paused_(paused), go_(go) {}
    ssize_t Write(int fd, const void* data, std::size_t size) override {
      std::error_code ec;
      if (!paused && fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).filename() == "t.csf") {
        paused = true;
        const ssize_t half = IDiskCalls::Write(fd, data, size / 2);
        (void)!::write(paused_, "P", 1);
        char c;
        (void)!::read(go_, &c, 1);
        return half;
      }
      return IDiskCalls::Write(fd, data, size);
    }

   private:
    int paused_, go_;
    bool paused = false;
  };
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    Pausing disk(paused[1], go[0]);
    ScopedDiskCalls scope(&disk);
    ::_exit(WriteFileAtomic(path, AsBytes("the first save's new content")) ? 0 : 1);
  }
  char c;
  ASSERT_EQ(::read(paused[0], &c, 1), 1);
  {
    ScopedLockWait wait(std::chrono::milliseconds(200));
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(path, AsBytes("the second"), &error));
    EXPECT_EQ(error, Unchanged(LoadResString(IDS_FILE_BUSY)));
    Bytes read;
    EXPECT_FALSE(ReadWholeFile(path, read, &error));
    EXPECT_EQ(error, LoadResString(IDS_FILE_BUSY));
  }
  (void)!::write(go[1], "G", 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadText(path), "the first save's new content");
  ASSERT_TRUE(WriteFileAtomic(path, AsBytes("the second")));
  EXPECT_EQ(ReadText(dir.File("second-name")), "the second");
  EXPECT_EQ(HiddenFiles(dir.path), std::vector<std::string>{});
  for (int fd : {paused[0], paused[1], go[0], go[1]}) ::close(fd);
}

// Files that merely bear a save's names, fixed or with a random part that no save of this user
// holds open, are the user's: a save neither takes them nor removes them, and an archive with
// such entries extracts them all.
TEST(SaveTurns, FilesWithSaveLikeNamesAreNotTheSaves) {
  tvltest::TempDir dir;
  const std::string path = dir.Write("x.ini", "old");
  for (const char* name : {".x.ini.tvlnew", ".x.ini.tvlcopy", ".x.ini.tvlold", ".x.ini.XXXXXX",
                           ".x.ini.abc.tvlcopy"})
    dir.Write(name, std::string("the user's ") + name);
  // Another user's file under the pattern stays too.
  const std::string foreign = dir.Write(".x.ini.Othr00000000.tvlnew", "another user's");
  ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
  ASSERT_TRUE(WriteFileAtomic(path, AsBytes("new")));
  EXPECT_EQ(ReadText(path), "new");
  for (const char* name : {".x.ini.tvlnew", ".x.ini.tvlcopy", ".x.ini.tvlold", ".x.ini.XXXXXX",
                           ".x.ini.abc.tvlcopy"})
    EXPECT_EQ(ReadText(dir.File(name)), std::string("the user's ") + name);
  EXPECT_EQ(ReadText(foreign), "another user's");

  tvltest::TempDir out;
  const std::string big = out.Write(
      "game.big", tvltest::BuildBig({{"data\\.x.ini.tvlcopy", tvltest::ToBytes("a copy's name")},
                                     {"data\\x.ini", tvltest::ToBytes("the file")},
                                     {"data\\.x.ini.Kq3Zt0Lm9PxA.tvlnew", tvltest::ToBytes("n")}}));
  CBigArchive archive;
  ASSERT_TRUE(archive.Open(big));
  const std::uint32_t all[] = {0, 1, 2};
  const ExtractResult result = archive.ExtractEntries(all, out.path.string());
  EXPECT_EQ(result.written, 3u);
  EXPECT_TRUE(result.failed.empty());
  EXPECT_EQ(ReadText((out.path / "data" / ".x.ini.tvlcopy").string()), "a copy's name");
  EXPECT_EQ(ReadText((out.path / "data" / "x.ini").string()), "the file");
  EXPECT_EQ(ReadText((out.path / "data" / ".x.ini.Kq3Zt0Lm9PxA.tvlnew").string()), "n");
}

// A killed save's new file under the pattern is removed by the next save of the user; while a
// live save holds its own new file, it stays.
TEST(SaveTurns, AKilledSavesLeftoverGoesWithTheNextSaveAndALiveOnesStays) {
  tvltest::TempDir dir;
  const std::string path = dir.Write("t.csf", "old");
  const std::string leftover = dir.Write(".t.csf.Dead00000000.tvlnew", "half");
  const std::string live = dir.Write(".t.csf.Live00000000.tvlnew", "being written");
  const int held = ::open(live.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ASSERT_TRUE(WriteFileAtomic(path, AsBytes("new")));
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(live));
  ::close(held);
  ASSERT_TRUE(WriteFileAtomic(path, AsBytes("newer")));
  EXPECT_FALSE(fs::exists(live));
}

}  // namespace
}  // namespace tvl
