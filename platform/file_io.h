// Whole-file reading and safe saving. Every save writes a temporary file in the target's folder
// and renames it over the target, keeping the target's permission bits and, where the process
// may, its owner and group, so a failed save leaves the old file as it was. A rename needs only
// the folder's write permission: a file its user may not write (read-only, or another user's) is
// refused before anything is written. Failure texts are the user's language and name no path:
// the caller's message names the file.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tvl {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

inline ByteSpan AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The user's text for a system error number: our own words for the common causes, the number
// for any other.
std::string SystemErrorText(int err);

// Whether the user may write the existing file `name` (relative to the folder `dirFd`, or
// AT_FDCWD), decided as opening it for writing would; 0 when he may, else the error number.
// A file that is not there is no obstacle.
int WriteDenied(int dirFd, const std::string& name);

// Gives the new file `fd`, which replaces the file described by `old`, that file's owner and
// group where the process may, then its permission bits.
void KeepOwnerAndMode(int fd, const struct stat& old);

// Reads the whole file. On failure returns false and, when given, a reason in `error`.
bool ReadWholeFile(const std::string& path, Bytes& out, std::string* error = nullptr);

// Writes `data` to a temporary file beside `path`, flushes it and renames it over `path`.
// On failure (a target the user may not write among the causes) the target is untouched, no
// temporary file is left, and `error` says why.
bool WriteFileAtomic(const std::string& path, ByteSpan data, std::string* error = nullptr);

// A save built up piece by piece: Open() checks that the target may be written and creates the
// temporary file, Commit() checks again and renames it over the target, and destroying it
// uncommitted removes the temporary file.
class AtomicFile {
 public:
  explicit AtomicFile(std::string path);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool Open(std::string* error = nullptr);
  bool Write(ByteSpan data, std::string* error = nullptr);
  // Puts what was written on the disk without replacing the target yet, so that several files
  // can all be flushed before any of them replaces its target.
  bool Flush(std::string* error = nullptr);
  bool Commit(std::string* error = nullptr);

 private:
  std::string path_;
  std::string tempPath_;
  int fd_ = -1;
};

// True when the two paths name the same existing file (same device and inode).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace tvl
