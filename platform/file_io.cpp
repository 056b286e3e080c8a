#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/format.h"
#include "platform/resources.h"
#include "platform/standard_ids.h"

namespace tvl {
namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The text of the error that the last failed call left in errno.
void SetErrno(std::string* error) { SetError(error, SystemErrorText(errno)); }

// The reason a save may not replace its target, or an empty text when it may.
std::string ReplaceRefusal(int dirFd, const std::string& name) {
  const int denied = WriteDenied(dirFd, name);
  if (denied == 0) return {};
  return denied == EACCES || denied == EPERM ? LoadResString(IDS_SYSERR_NOT_WRITABLE)
                                             : SystemErrorText(denied);
}

}  // namespace

std::string SystemErrorText(int err) {
  switch (err) {
    case ENOENT:
      return LoadResString(IDS_SYSERR_NOT_FOUND);
    case EACCES:
    case EPERM:
      return LoadResString(IDS_SYSERR_ACCESS);
    case ENOSPC:
    case EDQUOT:
      return LoadResString(IDS_SYSERR_NO_SPACE);
    case EROFS:
      return LoadResString(IDS_SYSERR_READ_ONLY_FS);
    case EISDIR:
      return LoadResString(IDS_SYSERR_IS_FOLDER);
    case ENAMETOOLONG:
      return LoadResString(IDS_SYSERR_NAME_TOO_LONG);
    default:
      return Format(LoadResString(IDS_SYSERR_OTHER), err);
  }
}

int WriteDenied(int dirFd, const std::string& name) {
  // The effective ids decide, as they do for an open; the check follows a symbolic link to the
  // file that a save through it replaces.
  if (::faccessat(dirFd, name.c_str(), W_OK, AT_EACCESS) == 0) return 0;
  const int err = errno;
  return err == ENOENT ? 0 : err;
}

void KeepOwnerAndMode(int fd, const struct stat& old) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    // Only a privileged process may give a file away; anyone may keep a group he belongs to.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
      (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  // After the owner: changing it may clear the set-id bits.
  ::fchmod(fd, old.st_mode & 07777);
}

bool ReadWholeFile(const std::string& path, Bytes& out, std::string* error) {
  out.clear();
  // Non-blocking open: a named pipe must not hang the program; only regular files are read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    SetErrno(error);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    SetError(error, S_ISDIR(st.st_mode) ? SystemErrorText(EISDIR)
                                        : LoadResString(IDS_SYSERR_NOT_REGULAR));
    return false;
  }
  if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetErrno(error);
      ::close(fd);
      out.clear();
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  ::close(fd);
  return true;
}

namespace {
// A save through a symbolic link replaces the file the link names, so the link survives.
std::string ResolveLinks(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (!real) return path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}
}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(ResolveLinks(path)) {}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

bool AtomicFile::Open(std::string* error) {
  // A file the user may not write is not replaced, although the folder would allow the rename.
  if (std::string refusal = ReplaceRefusal(AT_FDCWD, path_); !refusal.empty()) {
    SetError(error, std::move(refusal));
    return false;
  }
  const auto slash = path_.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string templ = (slash == std::string::npos ? std::string() : dir) + "." + name + ".XXXXXX";
  fd_ = ::mkstemp(templ.data());
  if (fd_ < 0) {
    SetErrno(error);
    return false;
  }
  tempPath_ = templ;
  // Keep the owner, group and permission bits of the file being replaced; a new file gets the
  // usual 0666 & ~umask.
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0) {
    KeepOwnerAndMode(fd_, st);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
  }
  return true;
}

bool AtomicFile::Write(ByteSpan data, std::string* error) {
  if (fd_ < 0) {
    SetError(error, SystemErrorText(EBADF));
    return false;
  }
  const std::uint8_t* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetErrno(error);
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool AtomicFile::Flush(std::string* error) {
  if (fd_ < 0) {
    SetError(error, SystemErrorText(EBADF));
    return false;
  }
  if (::fsync(fd_) != 0) {
    SetErrno(error);
    return false;
  }
  return true;
}

bool AtomicFile::Commit(std::string* error) {
  if (!Flush(error)) return false;
  const int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0) {
    SetErrno(error);
    return false;
  }
  // Asked again: the target may have appeared, or lost its write permission, since Open().
  if (std::string refusal = ReplaceRefusal(AT_FDCWD, path_); !refusal.empty()) {
    SetError(error, std::move(refusal));
    return false;
  }
  if (::rename(tempPath_.c_str(), path_.c_str()) != 0) {
    SetErrno(error);
    return false;
  }
  tempPath_.clear();
  return true;
}

bool WriteFileAtomic(const std::string& path, ByteSpan data, std::string* error) {
  AtomicFile file(path);
  return file.Open(error) && file.Write(data, error) && file.Commit(error);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace tvl
