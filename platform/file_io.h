// Whole-file reading and safe saving. A save writes the file its name leads to, following
// symbolic links as the kernel would (in a world-writable sticky folder only a link of the user's
// own or of the folder's owner), and leaves that file the same file to its users: the same
// owner, group, mode (set-id bits too), access list and extended attributes.
// - A file is replaced when a new file can carry all of that and the folder allows the rename:
//   the new content goes to a file beside it, which takes the old file's rights and is then
//   renamed over it.
// - Otherwise (another user's file, a group the saver cannot give, a sticky folder, a second
//   hard link) it is written in place, but only once a whole copy of the new content is flushed
//   beside it under a name fixed for that file. A completed save removes the copy; a save cut
//   short leaves it, and the next open of the file offers it back (OfferWholeCopy).
// A file its user may not write, a target that is no regular file, and an in-place write that
// could not keep the file's rights or make its copy are refused before anything changes.
// Failure texts are the user's language and name no path but a kept copy's: the caller's
// message names the file.
#pragma once

#include <sys/stat.h>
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

// Writes `data` as the new content of `path` (see above). On failure `error` says why; the file
// is as it was and nothing of the save is left, unless the text names the whole copy kept.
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

// The whole copy that an in-place save of `path` left beside it because it was cut short, when
// there is one that is worth offering: a regular file with one link, not empty, made by someone
// who may write the file, and different from what the file holds now. Its content and path.
bool FindWholeCopy(const std::string& path, Bytes& copy, std::string& copyPath);
// Before `path` is opened or read: when FindWholeCopy finds a copy, says so and offers to put
// that whole version back (once per file and run of the program).
void OfferWholeCopy(const std::string& path);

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

  bool OpenFolder(std::string* error);
  // Removes what a killed save of this file left under the fixed names (only the user's own).
  void ClearLeftovers();
  // The new file beside the target, under the file's fixed name where it can be had.
  int CreateTemp(mode_t mode);
  void DropTemp();
  // Whether a rename may put a new file in the place of `old`, and the new file can be given
  // all of its rights.
  bool CanReplace(const struct stat& old);
  bool CheckInPlace(std::string* error);
  bool WriteCopy(std::string* error);
  bool WriteInPlace(ByteSpan content, std::string* error);
  bool MakeBackup(std::string* error);
  std::string CopyPathForDisplay() const;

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
  // Drops the copies the save made, unless one is now the only whole version; after a commit,
  // an earlier save's whole copy too.
  void Finish(bool committed);

  std::string path_;  // the path form: resolved into the folder and name by Open()
  int dirFd_ = -1;
  std::string name_;
  bool syncNew_ = true;
  bool inPlace_ = false;
  bool existed_ = false;  // a regular file was there when the save began
  struct stat old_ {};    // that file
  int fd_ = -1;           // the new file
  std::string tempName_;
  Bytes newContent_;  // in place: what is written
  Bytes oldContent_;  // in place: what was there
  std::string copyName_;  // in place: the whole copy of the new content
  bool keepCopy_ = false;
  std::string backupName_;  // replaced: the old file under a second name
  bool keepBackup_ = false;
};

// Commits several saves as one: every step that can fail runs for all of them before the first
// target changes, and when one target cannot be replaced, those already replaced get their old
// files back. True when all were committed.
bool CommitTogether(std::span<AtomicFile* const> files, std::string* error = nullptr);

// True when the two paths name the same existing file (same device and inode).
bool SameFile(const std::string& a, const std::string& b);
// True when saves to the two paths would write one file: their links resolved as a save resolves
// them (dangling links and linked folders too), the same name in the same folder, or two names
// of one existing file.
bool SameSaveTarget(const std::string& a, const std::string& b);

}  // namespace tvl
