// Whole-file reading and safe saving. Every save writes a temporary file in the target's folder
// and renames it over the target, keeping the target's permission bits, so a failed save leaves
// the old file as it was.
#pragma once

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

// Reads the whole file. On failure returns false and, when given, a reason in `error`.
bool ReadWholeFile(const std::string& path, Bytes& out, std::string* error = nullptr);

// Writes `data` to a temporary file beside `path`, flushes it and renames it over `path`.
// On failure the target is untouched, no temporary file is left, and `error` says why.
bool WriteFileAtomic(const std::string& path, ByteSpan data, std::string* error = nullptr);

// A save built up piece by piece: Open() creates the temporary file, Commit() renames it over
// the target, and destroying it uncommitted removes the temporary file.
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
