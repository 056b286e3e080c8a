#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tvl {
namespace {

std::string ErrnoText(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

bool ReadWholeFile(const std::string& path, Bytes& out, std::string* error) {
  out.clear();
  // Non-blocking open: a named pipe must not hang the program; only regular files are read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    SetError(error, ErrnoText("cannot open", path));
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int reason = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = reason;
    SetError(error, ErrnoText("cannot read", path));
    return false;
  }
  if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, ErrnoText("cannot read", path));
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
  const auto slash = path_.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string templ = (slash == std::string::npos ? std::string() : dir) + "." + name + ".XXXXXX";
  fd_ = ::mkstemp(templ.data());
  if (fd_ < 0) {
    SetError(error, ErrnoText("cannot create a file in", dir));
    return false;
  }
  tempPath_ = templ;
  // Keep the permission bits of the file being replaced; a new file gets the usual 0666 & ~umask.
  struct stat st {};
  mode_t mode;
  if (::stat(path_.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd_, mode);
  return true;
}

bool AtomicFile::Write(ByteSpan data, std::string* error) {
  if (fd_ < 0) {
    SetError(error, "cannot write " + path_ + ": not open");
    return false;
  }
  const std::uint8_t* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      SetError(error, ErrnoText("cannot write", path_));
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool AtomicFile::Flush(std::string* error) {
  if (fd_ < 0 || ::fsync(fd_) != 0) {
    SetError(error, fd_ < 0 ? "cannot write " + path_ + ": not open" : ErrnoText("cannot write", path_));
    return false;
  }
  return true;
}

bool AtomicFile::Commit(std::string* error) {
  if (fd_ < 0) {
    SetError(error, "cannot write " + path_ + ": not open");
    return false;
  }
  if (::fsync(fd_) != 0) {
    SetError(error, ErrnoText("cannot write", path_));
    return false;
  }
  const int rc = ::close(fd_);
  fd_ = -1;
  if (rc != 0) {
    SetError(error, ErrnoText("cannot write", path_));
    return false;
  }
  if (::rename(tempPath_.c_str(), path_.c_str()) != 0) {
    SetError(error, ErrnoText("cannot replace", path_));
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
