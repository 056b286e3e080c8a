// Whole-file reading and safe saving. A save writes the file its name leads to (see
// path_links.h) and leaves that file the same file to its users: the same owner, group, mode
// (set-id bits too), access list and extended attributes.
// - Saves of one file take turns: a save holds an exclusive advisory lock on the file for the
//   whole save (a reader a shared one), in this program and in any other copy of it. A file
//   that is not there yet needs none: the later of two saves wins, each whole.
// - A file is replaced when a new file can carry all of its rights and the folder allows the
//   rename: the new content goes to a file beside it (made without a name where the file system
//   allows it, else under a name with a random part), which takes the old file's rights and is
//   then renamed over it.
// - Otherwise (another user's file, a group the saver cannot give, a sticky folder, a second
//   hard link) it is written in place, but only once a whole copy of the new content is flushed
//   beside it (whole_copy.h). A completed save removes or empties the copies of the file; a save
//   cut short leaves its copy, which the next open offers back.
// A save creates every name with a random part and removes only what it made, while it holds it
// and the name still leads to it. A file its user may not write, a target that is no regular
// file, and an in-place write that could not keep the file's rights or make its copy are
// refused before anything changes. Failure texts are the user's language, end by saying what
// is on the disk, and name no path but a kept copy's: the caller's message names the file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/path_links.h"

namespace tvl {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

inline ByteSpan AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The user's text for a system error number: our own words for the common causes, the number
// for any other.
std::string SystemErrorText(int err);

// Reads the whole file (under a shared lock: never while a save writes it in place). On
// failure returns false and, when given, a reason in `error`.
bool ReadWholeFile(const std::string& path, Bytes& out, std::string* error = nullptr);

// Writes `data` as the new content of `path` (see above). On failure `error` says why and what
// is on the disk.
bool WriteFileAtomic(const std::string& path, ByteSpan data, std::string* error = nullptr);

// The calls through which a save reaches the disk and which can fail late. The program uses the
// system's; a test installs its own to make one of them fail.
class IDiskCalls {
 public:
  virtual ~IDiskCalls() = default;
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int RenameAt(int fromDir, const char* from, int toDir, const char* to);
  virtual int LinkAt(int fromDir, const char* from, int toDir, const char* to, int flags);
  // A new file without a name in the folder `dirFd` (-1 where the file system has none).
  virtual int OpenUnnamed(int dirFd, mode_t mode);
  virtual int SetAttribute(int fd, const char* name, const void* value, std::size_t size);
};

// Installs `calls` for the lifetime of the object (tests).
class ScopedDiskCalls {
 public:
  explicit ScopedDiskCalls(IDiskCalls* calls);
  ~ScopedDiskCalls();
  ScopedDiskCalls(const ScopedDiskCalls&) = delete;
  ScopedDiskCalls& operator=(const ScopedDiskCalls&) = delete;

 private:
  IDiskCalls* previous_;
};

// How long a save or a read waits for another save of the file (a few seconds); tests shorten it.
class ScopedLockWait {
 public:
  explicit ScopedLockWait(std::chrono::milliseconds wait);
  ~ScopedLockWait();
  ScopedLockWait(const ScopedLockWait&) = delete;
  ScopedLockWait& operator=(const ScopedLockWait&) = delete;

 private:
  std::chrono::milliseconds previous_;
};

// A save built up piece by piece: Open() takes the file's lock, checks that it may be written
// and prepares the new file, Write() adds to it, Commit() puts it in place. Destroying it
// uncommitted leaves the target as it was and removes what Open() made.
class AtomicFile {
 public:
  // A save to `path`, which may be a symbolic link (or a chain of them): the file it leads to is
  // written, and created when it does not exist yet; the links stay.
  explicit AtomicFile(std::string path);
  // A file named `name` in the open folder `dirFd` (the object keeps a copy of the descriptor).
  // A symbolic link of that name is replaced, never followed. With `syncNew` false, a file that
  // replaces nothing is not flushed before it is named (extracting thousands of entries).
  AtomicFile(int dirFd, std::string name, bool syncNew);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool Open(std::string* error = nullptr);
  bool Write(ByteSpan data, std::string* error = nullptr);
  bool Commit(std::string* error = nullptr);

 private:
  friend bool CommitTogether(std::span<AtomicFile* const> files, std::string* error);

  bool OpenFolder(std::string* error);
  bool OpenChecked(std::string* error);
  // Takes the lock of the regular file there (none when there is none).
  bool LockTarget(std::string* error);
  // Removes what killed saves of this file left: the user's own, under the save's pattern, that
  // no live save holds.
  void ClearLeftovers();
  // The new file beside the target, locked, without a name where it can be.
  bool CreateTemp(mode_t mode);
  // Gives the new file its random name, just before the rename.
  bool NameTemp(std::string* error);
  void DropTemp();
  // Whether a rename may put a new file in the place of `old`, and the new file can be given
  // all of its rights.
  bool CanReplace(const struct stat& old);
  bool CheckInPlace(std::string* error);
  bool WriteCopy(std::string* error);
  bool WriteInPlace(ByteSpan content, std::string* error);
  bool MakeBackup(std::string* error);

  // Everything that can fail before the target changes: the new content flushed and closed,
  // the permission asked again; for a file written in place, its old content read (for
  // Revert()) and the whole copy of the new one flushed; for one replaced, with `keepOld`, the
  // old file kept under a second name, from which Revert() can restore it.
  bool Prepare(bool keepOld, std::string* error);
  // Puts the new content in place: the rename, or the write in place (which restores the old
  // content itself when it fails).
  bool Replace(std::string* error);
  // After Replace(): the old file back as it was (none when there was none).
  bool Revert();
  // Drops the files the save made, unless one is now the only whole version; after a commit,
  // every kept copy of the file it may. Lets the locks go.
  void Finish(bool committed);
  // Whether a failure left the file and everything beside it as it was.
  bool Unchanged() const { return !keepCopy_ && !keepBackup_; }

  struct Made {
    std::string name;  // empty: none, or not named yet
    dev_t dev = 0;
    ino_t ino = 0;
  };
  void Remove(Made& made);

  std::string path_;  // the path form: resolved into the folder and name by Open()
  int dirFd_ = -1;
  std::string name_;
  bool syncNew_ = true;
  bool inPlace_ = false;
  bool existed_ = false;  // a regular file was there when the save began
  struct stat old_ {};    // that file
  int lockFd_ = -1;       // that file, locked
  int fd_ = -1;           // the new file
  int newLockFd_ = -1;    // the new file, locked (kept past the close of fd_)
  Made temp_;             // the new file's name
  Bytes newContent_;      // in place: what is written
  Bytes oldContent_;      // in place: what was there
  int copyFd_ = -1;
  Made copy_;             // in place: the whole copy of the new content
  bool keepCopy_ = false;
  Made backup_;           // replaced: the old file under a second name
  bool keepBackup_ = false;
  std::vector<std::string> staleCopies_;  // kept copies of the file when the save began
};

// Commits several saves as one: every step that can fail runs for all of them before the first
// target changes, and when one target cannot be replaced, those already replaced get their old
// files back. True when all were committed.
bool CommitTogether(std::span<AtomicFile* const> files, std::string* error = nullptr);

// The layer's own helpers, shared by its files.
IDiskCalls& Disk();
// Waits (see ScopedLockWait) for the lock `how` (LOCK_SH or LOCK_EX) of `fd`; false when
// another holds it still. A file system without such locks counts as locked.
bool WaitForLock(int fd, int how);
// Opens the regular file `name` for reading, locked with `how` (0: not locked); -1 with errno
// on failure (EWOULDBLOCK when it stayed locked).
int OpenLocked(int dirFd, const std::string& name, int how);
bool ReadAll(int fd, Bytes& out);
// Removes `name` when it still leads to the file `dev`/`ino`.
bool RemoveIfSame(int dirFd, const std::string& name, dev_t dev, ino_t ino);
// The path by which the system reaches the file or folder open as `fd` (needs /proc).
std::string FdPath(int fd);

}  // namespace tvl
