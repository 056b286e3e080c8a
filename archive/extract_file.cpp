#include "archive/extract_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tvl {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Opens the folder `name` inside `dirFd`, creating it when missing; fails on a symbolic link or
// anything else that is not a folder.
int OpenOrMakeFolder(int dirFd, const std::string& name) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(dirFd, name.c_str(), kFlags);
  if (fd < 0 && errno == ENOENT) {
    if (::mkdirat(dirFd, name.c_str(), 0777) != 0 && errno != EEXIST) return -1;
    fd = ::openat(dirFd, name.c_str(), kFlags);
  }
  return fd;
}

}  // namespace

bool SplitEntryName(std::string_view name, std::vector<std::string_view>& parts) {
  parts.clear();
  if (name.empty() || IsSeparator(name.front()) || IsSeparator(name.back())) return false;
  if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    const std::string_view part = name.substr(start, end - start);
    if (part == "." || part == "..") return false;
    if (!part.empty()) parts.push_back(part);
    start = end + 1;
  }
  return !parts.empty();
}

std::string JoinTargetPath(const std::string& folder, const std::vector<std::string_view>& parts) {
  std::string path = folder;
  for (const std::string_view part : parts) {
    if (path.empty() || path.back() != '/') path += '/';
    path.append(part);
  }
  return path;
}

ExtractError ExtractedFile::Open(int folderFd, const std::vector<std::string_view>& parts) {
  file_.reset();
  if (parts.empty()) return ExtractError::BadName;
  int dirFd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (dirFd < 0) return ExtractError::FolderFailed;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const int next = OpenOrMakeFolder(dirFd, std::string(parts[i]));
    ::close(dirFd);
    if (next < 0) return ExtractError::FolderFailed;
    dirFd = next;
  }
  // The save layer's rules: a file the user may not write, and anything there that is no
  // regular file (a named pipe, a device), is refused, and the entry counts as failed; a file
  // that is written keeps its owner, group, mode, access list and attributes, in place where a
  // new file could not carry them. A symbolic link of the entry's name is replaced, not
  // followed. Only a file that replaces an older one is flushed: a new file has nothing to
  // lose, and flushing each of thousands of entries would make extracting all of them crawl.
  file_ = std::make_unique<AtomicFile>(dirFd, std::string(parts.back()), false);
  ::close(dirFd);
  if (!file_->Open()) {
    file_.reset();
    return ExtractError::WriteFailed;
  }
  return ExtractError::None;
}

bool ExtractedFile::Write(ByteSpan data) { return file_ && file_->Write(data); }

bool ExtractedFile::Commit() {
  const bool done = file_ && file_->Commit();
  file_.reset();
  return done;
}

}  // namespace tvl
