#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

#include "platform/format.h"
#include "platform/path_text.h"
#include "platform/resources.h"
#include "platform/standard_ids.h"

namespace tvl {
namespace {

// The access list beyond the permission bits (named users and groups, and the mask that the
// bits' group part then shows).
constexpr char kAccessList[] = "system.posix_acl_access";

IDiskCalls g_systemCalls;
IDiskCalls* g_diskCalls = &g_systemCalls;

IDiskCalls& Disk() { return *g_diskCalls; }

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The text of the error that the last failed call left in errno.
void SetErrno(std::string* error) { SetError(error, SystemErrorText(errno)); }

bool WriteAll(int fd, ByteSpan data) {
  const std::uint8_t* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = Disk().Write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Appends what is left of `fd` to `out`; false with errno on a failed read.
bool ReadToEnd(int fd, Bytes& out) {
  std::uint8_t buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out.insert(out.end(), buf, buf + n);
  }
}

// Whether the user may write the existing file `name`, decided as opening it for writing would
// (the effective ids): 0 when he may or when there is no such file, else the error number.
int WriteDenied(int dirFd, const std::string& name) {
  if (::faccessat(dirFd, name.c_str(), W_OK, AT_EACCESS) == 0) return 0;
  const int err = errno;
  return err == ENOENT ? 0 : err;
}

// The reason a save may not replace `name`, or an empty text when it may. A symbolic link
// there is replaced itself (the path form never gets one), so its target is not asked.
std::string ReplaceRefusal(int dirFd, const std::string& name) {
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
    return {};
  const int denied = WriteDenied(dirFd, name);
  if (denied == 0) return {};
  return denied == EACCES || denied == EPERM ? LoadResString(IDS_SYSERR_NOT_WRITABLE)
                                             : SystemErrorText(denied);
}

// A hidden name ".<name>.XXXXXX" beside `name` for a file of the save's own.
std::string NameBeside(const std::string& name) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  // A long name leaves room for the suffix within the file system's limit.
  std::string out = "." + name.substr(0, 200) + ".";
  for (int i = 0; i < 6; ++i) out += kChars[device() % (sizeof kChars - 1)];
  return out;
}

// Creates a new file under a name from NameBeside; -1 with errno on failure.
int CreateBeside(int dirFd, const std::string& name, mode_t mode, std::string& created) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = NameBeside(name);
    const int fd = ::openat(dirFd, candidate.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      created = std::move(candidate);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Closes a file that was written; false with errno when that or `ok` failed (errno then from
// the first failure).
bool CloseWritten(int fd, bool ok) {
  const int err = errno;
  if (Disk().Close(fd) != 0) return false;
  errno = err;
  return ok;
}

// Reads the regular file `name` whole; false with errno on failure.
bool ReadAt(int dirFd, const std::string& name, Bytes& out) {
  const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return false;
  }
  out.clear();
  if (!ReadToEnd(fd, out)) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return false;
  }
  ::close(fd);
  return true;
}

// The access list of the file `name`, or `has` false when it has none (or its file system
// knows none). False with errno when it cannot be read.
bool ReadAccessList(int dirFd, const std::string& name, std::string& list, bool& has) {
  has = false;
  // Through the file itself where the user may read it, else by its name, which needs no
  // permission on the file.
  const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  const std::string byName = "/proc/self/fd/" + std::to_string(dirFd) + "/" + name;
  auto get = [&](void* buf, std::size_t size) {
    return fd >= 0 ? ::fgetxattr(fd, kAccessList, buf, size)
                   : ::lgetxattr(byName.c_str(), kAccessList, buf, size);
  };
  ssize_t n = get(nullptr, 0);
  if (n > 0) {
    list.resize(static_cast<std::size_t>(n));
    n = get(list.data(), list.size());
  }
  const int err = errno;
  if (fd >= 0) ::close(fd);
  if (n >= 0) {
    list.resize(static_cast<std::size_t>(n));
    has = n > 0;
    return true;
  }
  if (err == ENODATA || err == ENOTSUP || err == EOPNOTSUPP) return true;
  errno = err;
  return false;
}

// Gives the new file `fd`, which replaces the file described by `old`, that file's owner and
// group where the process may, its permission bits and its access list: its group and others
// gain nothing they did not have. False with errno when the list cannot be set.
bool KeepRights(int fd, const struct stat& old, const std::string& list, bool hasList) {
  if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
    // Only a privileged process may give a file away; anyone may keep a group he belongs to.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
      (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  // A list the new file took from its folder's default goes: it would add rights.
  if (!hasList && ::fremovexattr(fd, kAccessList) != 0 && errno != ENODATA &&
      errno != ENOTSUP && errno != EOPNOTSUPP)
    return false;
  // After the owner: changing it may clear the set-id bits. With a list, the bits' group part
  // is its mask, which setting the list puts back.
  ::fchmod(fd, old.st_mode & 07777);
  return !hasList || ::fsetxattr(fd, kAccessList, list.data(), list.size(), 0) == 0;
}

// The file a path leads to through symbolic links (which need not exist yet).
bool ResolveLinks(const std::string& path, std::string& out) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      out = std::move(p);
      return true;
    }
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    for (;;) {
      const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
      if (n < 0) return false;
      if (static_cast<std::size_t>(n) < target.size()) {
        target.resize(static_cast<std::size_t>(n));
        break;
      }
      target.resize(target.size() * 2);
    }
    const auto slash = p.rfind('/');
    if (target.empty() || target.front() == '/' || slash == std::string::npos) {
      p = std::move(target);
    } else {
      p = p.substr(0, slash + 1) + target;
    }
  }
  errno = ELOOP;
  return false;
}

}  // namespace

ssize_t IDiskCalls::Write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}
int IDiskCalls::Fsync(int fd) { return ::fsync(fd); }
int IDiskCalls::Close(int fd) { return ::close(fd); }
int IDiskCalls::RenameAt(int fromDir, const char* from, int toDir, const char* to) {
  return ::renameat(fromDir, from, toDir, to);
}

ScopedDiskCalls::ScopedDiskCalls(IDiskCalls* calls) : previous_(g_diskCalls) {
  g_diskCalls = calls ? calls : &g_systemCalls;
}

ScopedDiskCalls::~ScopedDiskCalls() { g_diskCalls = previous_; }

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
  if (!ReadToEnd(fd, out)) {
    SetErrno(error);
    ::close(fd);
    out.clear();
    return false;
  }
  ::close(fd);
  return true;
}

bool ReadWholeFileOrReport(const std::string& path, Bytes& out, unsigned messageId, MbIcon icon) {
  std::string error;
  if (ReadWholeFile(path, out, &error)) return true;
  AppMessageBox(Format(LoadResString(messageId), PathForDisplay(path), error), icon);
  return false;
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {}

AtomicFile::AtomicFile(int dirFd, std::string name, bool syncNew)
    : dirFd_(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0)), name_(std::move(name)), syncNew_(syncNew) {}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!tempName_.empty()) ::unlinkat(dirFd_, tempName_.c_str(), 0);
  Finish();
  if (dirFd_ >= 0) ::close(dirFd_);
}

bool AtomicFile::OpenFolder(std::string* error) {
  std::string target;
  if (!ResolveLinks(path_, target)) {
    SetErrno(error);
    return false;
  }
  const auto slash = target.rfind('/');
  const std::string dir =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  name_ = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name_.empty()) {
    SetError(error, SystemErrorText(EISDIR));
    return false;
  }
  dirFd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd_ < 0) {
    SetErrno(error);
    return false;
  }
  return true;
}

bool AtomicFile::Open(std::string* error) {
  if (dirFd_ < 0 && !path_.empty() && !OpenFolder(error)) return false;
  if (dirFd_ < 0) {
    SetError(error, SystemErrorText(EBADF));
    return false;
  }
  struct stat st {};
  existed_ = inPlace_ = false;
  if (::fstatat(dirFd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(st.st_mode)) {
      SetError(error, SystemErrorText(EISDIR));
      return false;
    }
    // A file the user may not write is not replaced, although the folder would allow it.
    if (std::string refusal = ReplaceRefusal(dirFd_, name_); !refusal.empty()) {
      SetError(error, std::move(refusal));
      return false;
    }
    existed_ = S_ISREG(st.st_mode);
    // Another name of the file must go on seeing it: it is written in place.
    inPlace_ = existed_ && st.st_nlink > 1;
  } else if (errno != ENOENT) {
    SetErrno(error);
    return false;
  }
  if (inPlace_) return true;

  std::string list;
  bool hasList = false;
  if (existed_ && !ReadAccessList(dirFd_, name_, list, hasList)) {
    SetErrno(error);
    return false;
  }
  // A new file gets what creating it would give (0666 less the umask, or the folder's default
  // access list); one that replaces a file is private until it has that file's rights.
  fd_ = CreateBeside(dirFd_, name_, existed_ ? 0600 : 0666, tempName_);
  if (fd_ < 0 || (existed_ && !KeepRights(fd_, st, list, hasList))) {
    SetErrno(error);
    return false;
  }
  return true;
}

bool AtomicFile::Write(ByteSpan data, std::string* error) {
  if (inPlace_) {
    newContent_.insert(newContent_.end(), data.begin(), data.end());
    return true;
  }
  if (fd_ < 0) {
    SetError(error, SystemErrorText(EBADF));
    return false;
  }
  if (!WriteAll(fd_, data)) {
    SetErrno(error);
    return false;
  }
  return true;
}

bool AtomicFile::MakeBackup(bool inPlace, std::string* error) {
  struct stat st {};
  if (::fstatat(dirFd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT && !inPlace) return true;  // nothing there to keep
    SetErrno(error);
    return false;
  }
  if (!inPlace) {
    // The old file under a second name until the save is through.
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = NameBeside(name_);
      if (::linkat(dirFd_, name_.c_str(), dirFd_, name.c_str(), 0) == 0) {
        backupName_ = std::move(name);
        return true;
      }
      if (errno != EEXIST) break;
    }
    // A file system without hard links: a copy with the old file's rights.
  }
  std::string list;
  bool hasList = false;
  if (!ReadAt(dirFd_, name_, oldContent_) ||
      (!inPlace && !ReadAccessList(dirFd_, name_, list, hasList))) {
    SetErrno(error);
    return false;
  }
  std::string name;
  const int fd = CreateBeside(dirFd_, name_, 0600, name);
  if (fd < 0) {
    SetErrno(error);
    return false;
  }
  backupName_ = name;
  bool ok = CloseWritten(fd, (inPlace || KeepRights(fd, st, list, hasList)) &&
                                 WriteAll(fd, oldContent_) && Disk().Fsync(fd) == 0);
  // The copy's name reaches the disk too before the old content is overwritten.
  if (ok && inPlace && Disk().Fsync(dirFd_) != 0) ok = false;
  if (!ok) SetErrno(error);
  return ok;
}

bool AtomicFile::Prepare(bool keepOld, std::string* error) {
  if (!inPlace_) {
    if (fd_ < 0) {
      SetError(error, SystemErrorText(EBADF));
      return false;
    }
    if ((syncNew_ || existed_) && Disk().Fsync(fd_) != 0) {
      SetErrno(error);
      return false;
    }
    const int rc = Disk().Close(fd_);
    fd_ = -1;
    if (rc != 0) {
      SetErrno(error);
      return false;
    }
  }
  // Asked again: the target may have appeared, or lost its write permission, since Open().
  if (std::string refusal = ReplaceRefusal(dirFd_, name_); !refusal.empty()) {
    SetError(error, std::move(refusal));
    return false;
  }
  return !(inPlace_ || keepOld) || MakeBackup(inPlace_, error);
}

bool AtomicFile::WriteInPlace(ByteSpan content, std::string* error) {
  const int fd = ::openat(dirFd_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SetErrno(error);
    return false;
  }
  const bool ok = CloseWritten(fd, WriteAll(fd, content) &&
                                       ::ftruncate(fd, static_cast<off_t>(content.size())) == 0 &&
                                       Disk().Fsync(fd) == 0);
  if (!ok) SetErrno(error);
  return ok;
}

bool AtomicFile::Replace(std::string* error) {
  // Asked once more, right before the target changes.
  if (std::string refusal = ReplaceRefusal(dirFd_, name_); !refusal.empty()) {
    SetError(error, std::move(refusal));
    return false;
  }
  if (inPlace_) {
    if (WriteInPlace(newContent_, error)) return true;
    std::string ignored;
    if (!WriteInPlace(oldContent_, &ignored)) keepBackup_ = true;
    return false;
  }
  if (Disk().RenameAt(dirFd_, tempName_.c_str(), dirFd_, name_.c_str()) != 0) {
    SetErrno(error);
    return false;
  }
  tempName_.clear();
  return true;
}

bool AtomicFile::Revert() {
  if (inPlace_) {
    std::string ignored;
    if (WriteInPlace(oldContent_, &ignored)) return true;
  } else if (backupName_.empty()) {
    // There was no file: the new one goes.
    return ::unlinkat(dirFd_, name_.c_str(), 0) == 0;
  } else if (Disk().RenameAt(dirFd_, backupName_.c_str(), dirFd_, name_.c_str()) == 0) {
    backupName_.clear();
    return true;
  }
  // The old content now lives only in the copy: it stays.
  keepBackup_ = true;
  return false;
}

void AtomicFile::Finish() {
  if (!backupName_.empty() && !keepBackup_) ::unlinkat(dirFd_, backupName_.c_str(), 0);
  backupName_.clear();
}

bool AtomicFile::Commit(std::string* error) {
  AtomicFile* self = this;
  return CommitTogether({&self, 1}, error);
}

bool CommitTogether(std::span<AtomicFile* const> files, std::string* error) {
  // The last file needs no copy of its old one: nothing after it can fail.
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!files[i]->Prepare(i + 1 < files.size(), error)) return false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i]->Replace(error)) {
      for (std::size_t k = i; k-- > 0;) files[k]->Revert();
      return false;
    }
  }
  for (AtomicFile* f : files) f->Finish();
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
