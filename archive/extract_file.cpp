#include "archive/extract_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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

std::atomic<unsigned> g_tempCounter{0};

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

ExtractedFile::~ExtractedFile() { Discard(); }

void ExtractedFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempName_.empty()) ::unlinkat(dirFd_, tempName_.c_str(), 0);
  tempName_.clear();
  if (dirFd_ >= 0) ::close(dirFd_);
  dirFd_ = -1;
}

ExtractError ExtractedFile::Open(int folderFd, const std::vector<std::string_view>& parts) {
  Discard();
  if (parts.empty()) return ExtractError::BadName;
  dirFd_ = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (dirFd_ < 0) return ExtractError::FolderFailed;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const int next = OpenOrMakeFolder(dirFd_, std::string(parts[i]));
    if (next < 0) return ExtractError::FolderFailed;
    ::close(dirFd_);
    dirFd_ = next;
  }
  name_.assign(parts.back());

  // What the target is now: nothing, a file to be replaced (keeping its owner, group and
  // permission bits), or something that a file cannot replace. A file the user may not write is
  // not replaced, although the folder would allow the rename.
  struct stat st {};
  replacing_ = false;
  if (::fstatat(dirFd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(st.st_mode)) return ExtractError::WriteFailed;
    if (S_ISREG(st.st_mode)) {
      if (WriteDenied(dirFd_, name_) != 0) return ExtractError::WriteFailed;
      replacing_ = true;
    }
  }

  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = ".tvlextract-" + std::to_string(::getpid()) + "-" +
                       std::to_string(g_tempCounter.fetch_add(1)) + ".part";
    fd_ = ::openat(dirFd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   0666);
    if (fd_ >= 0) {
      tempName_ = std::move(temp);
      break;
    }
    if (errno != EEXIST) break;
  }
  if (fd_ < 0) return ExtractError::WriteFailed;
  if (replacing_) KeepOwnerAndMode(fd_, st);
  return ExtractError::None;
}

bool ExtractedFile::Write(ByteSpan data) {
  if (fd_ < 0) return false;
  const std::uint8_t* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ExtractedFile::Commit() {
  if (fd_ < 0) return false;
  // Only a file that replaces an older one is flushed first: a new file has nothing to lose,
  // and flushing each of thousands of entries would make extracting all of them crawl.
  if (replacing_ && ::fsync(fd_) != 0) return false;
  const int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0) return false;
  // Asked again just before the rename: the file may have lost its write permission meanwhile.
  if (replacing_ && WriteDenied(dirFd_, name_) != 0) return false;
  if (::renameat(dirFd_, tempName_.c_str(), dirFd_, name_.c_str()) != 0) return false;
  tempName_.clear();
  Discard();
  return true;
}

}  // namespace tvl
