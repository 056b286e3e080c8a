// Whole-file reading and safe saving. A save writes the file its name leads to (through
// symbolic links), keeps that file's links and rights, and never leaves it half written:
// - A file with one name is replaced: the new content goes to a temporary file in its folder,
//   which takes the old file's owner and group (where the process may), permission bits and
//   POSIX access list, and is then renamed over it.
// - A file with more than one hard link is written in place, so every name keeps seeing it, but
//   only once a copy of its old content is on disk; a failed write puts that content back.
// A file its user may not write (read-only, or another user's) is refused before anything is
// written, although its folder would allow the rename. Failure texts are the user's language
// and name no path: the caller's message names the file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace tvl {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

inline ByteSpan AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The user's text for a system error number: our own words for the common causes, the number
// for any other.
std::string SystemErrorText(int err);

// Reads the whole file. On failure returns false and, when given, a reason in `error`.
bool ReadWholeFile(const std::string& path, Bytes& out, std::string* error = nullptr);
// Reads the whole file, or shows the application box `messageId` (its two %s: the path as shown,
// the reason) with `icon` and returns false.
bool ReadWholeFileOrReport(const std::string& path, Bytes& out, unsigned messageId, MbIcon icon);

// Writes `data` as the new content of `path` (see above). On failure the file is as it was, no
// temporary file is left, and `error` says why.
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

// A save built up piece by piece: Open() checks that the target may be written and prepares the
// new file, Write() adds to it, Commit() puts it in place. Destroying it uncommitted leaves the
// target as it was and removes what Open() made.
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

  // Everything that can fail before the target changes: the new content flushed and closed,
  // the permission asked again, and (`keepOld`, or always for a file written in place) a copy
  // of the old file made, from which Revert() can restore it.
  bool Prepare(bool keepOld, std::string* error);
  // Puts the new content in place: the rename, or the write in place (which restores the old
  // content itself when it fails).
  bool Replace(std::string* error);
  // After Replace(): the old file back as it was (none when there was none).
  bool Revert();
  // Drops the copy of the old file, unless the old content lives on only there.
  void Finish();

  bool OpenFolder(std::string* error);
  bool WriteInPlace(ByteSpan content, std::string* error);
  bool MakeBackup(bool inPlace, std::string* error);

  std::string path_;  // the path form: resolved into the folder and name by Open()
  int dirFd_ = -1;
  std::string name_;
  bool syncNew_ = true;
  bool inPlace_ = false;
  bool existed_ = false;  // a regular file was there when the save began
  int fd_ = -1;           // the temporary file
  std::string tempName_;
  Bytes newContent_;  // in place: what is written
  Bytes oldContent_;  // in place: what was there
  std::string backupName_;
  bool keepBackup_ = false;
};

// Commits several saves as one: every step that can fail runs for all of them before the first
// target changes, and when one target cannot be replaced, those already replaced get their old
// files back. True when all were committed.
bool CommitTogether(std::span<AtomicFile* const> files, std::string* error = nullptr);

// True when the two paths name the same existing file (same device and inode).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace tvl
