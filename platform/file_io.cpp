#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "platform/file_rights.h"
#include "platform/format.h"
#include "platform/resources.h"
#include "platform/standard_ids.h"
#include "platform/whole_copy.h"

namespace tvl {
namespace {

IDiskCalls g_systemCalls;
IDiskCalls* g_diskCalls = &g_systemCalls;
std::chrono::milliseconds g_lockWait{5000};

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

// Closes a file that was written; false with errno when that or `ok` failed (errno then from
// the first failure).
bool CloseWritten(int fd, bool ok) {
  const int err = errno;
  if (Disk().Close(fd) != 0) return false;
  errno = err;
  return ok;
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A file of the save's pattern `kind` beside `target`, made under a fresh random name that no
// file bears yet; -1 with errno (and `name` empty) when none could be made.
int CreateSaveFile(int dirFd, const std::string& target, SaveFileKind kind, mode_t mode,
                   std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = SaveFileName(target, kind);
    const int fd =
        ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  name.clear();
  return -1;
}

// Links `from` (see linkat) under a fresh random name of the save's pattern `kind` beside
// `target`; false with errno when that failed, `name` then the name last tried.
bool LinkSaveFile(int fromDir, const char* from, int flags, int dirFd, const std::string& target,
                  SaveFileKind kind, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = SaveFileName(target, kind);
    if (Disk().LinkAt(fromDir, from, dirFd, name.c_str(), flags) == 0) return true;
    if (errno != EEXIST) break;
  }
  return false;
}

}  // namespace

IDiskCalls& Disk() { return *g_diskCalls; }

std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

ssize_t IDiskCalls::Write(int fd, const void* data, std::size_t size) {
  return ::write(fd, data, size);
}
int IDiskCalls::Fsync(int fd) { return ::fsync(fd); }
int IDiskCalls::Close(int fd) { return ::close(fd); }
int IDiskCalls::RenameAt(int fromDir, const char* from, int toDir, const char* to) {
  return ::renameat(fromDir, from, toDir, to);
}
int IDiskCalls::LinkAt(int fromDir, const char* from, int toDir, const char* to, int flags) {
  return ::linkat(fromDir, from, toDir, to, flags);
}
int IDiskCalls::OpenUnnamed(int dirFd, mode_t mode) {
  // Such a file is named later through its descriptor's path, which needs /proc.
  static const bool named = ::access("/proc/self/fd", X_OK) == 0;
  if (!named) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::openat(dirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}
int IDiskCalls::SetAttribute(int fd, const char* name, const void* value, std::size_t size) {
  return ::fsetxattr(fd, name, value, size, 0);
}

ScopedDiskCalls::ScopedDiskCalls(IDiskCalls* calls) : previous_(g_diskCalls) {
  g_diskCalls = calls ? calls : &g_systemCalls;
}

ScopedDiskCalls::~ScopedDiskCalls() { g_diskCalls = previous_; }

ScopedLockWait::ScopedLockWait(std::chrono::milliseconds wait) : previous_(g_lockWait) {
  g_lockWait = wait;
}

ScopedLockWait::~ScopedLockWait() { g_lockWait = previous_; }

bool WaitForLock(int fd, int how) {
  const auto until = std::chrono::steady_clock::now() + g_lockWait;
  for (;;) {
    if (::flock(fd, how | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;  // no such locks here
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int OpenLocked(int dirFd, const std::string& name, int how) {
  const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  if (how != 0 && !WaitForLock(fd, how)) {
    ::close(fd);
    errno = EWOULDBLOCK;
    return -1;
  }
  return fd;
}

bool ReadAll(int fd, Bytes& out) {
  out.clear();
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

bool RemoveIfSame(int dirFd, const std::string& name, dev_t dev, ino_t ino) {
  struct stat st {};
  return ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == dev &&
         st.st_ino == ino && ::unlinkat(dirFd, name.c_str(), 0) == 0;
}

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
    case EWOULDBLOCK:
      return LoadResString(IDS_FILE_BUSY);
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
  if (!WaitForLock(fd, LOCK_SH)) {
    ::close(fd);
    SetError(error, LoadResString(IDS_FILE_BUSY));
    return false;
  }
  if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
  if (!ReadAll(fd, out)) {
    SetErrno(error);
    ::close(fd);
    out.clear();
    return false;
  }
  ::close(fd);
  return true;
}

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {}

AtomicFile::AtomicFile(int dirFd, std::string name, bool syncNew)
    : dirFd_(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0)), name_(std::move(name)), syncNew_(syncNew) {}

AtomicFile::~AtomicFile() {
  Finish(false);
  if (dirFd_ >= 0) ::close(dirFd_);
}

bool AtomicFile::OpenFolder(std::string* error) {
  Target t;
  if (!ResolveTarget(path_, t, error)) return false;
  dirFd_ = std::exchange(t.dirFd, -1);
  name_ = std::move(t.name);
  return true;
}

void AtomicFile::Remove(Made& made) {
  if (!made.name.empty() && dirFd_ >= 0) RemoveIfSame(dirFd_, made.name, made.dev, made.ino);
  made = {};
}

bool AtomicFile::LockTarget(std::string* error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    struct stat st {};
    if (::fstatat(dirFd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      return true;  // nothing to lock: Open() says what is there
    int fd = ::openat(dirFd_, name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
      fd = ::openat(dirFd_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT || errno == ELOOP) continue;  // changed since: looked at again
      return true;  // neither read nor written: Open() refuses it
    }
    if (!WaitForLock(fd, LOCK_EX)) {
      ::close(fd);
      SetError(error, LoadResString(IDS_FILE_BUSY));
      return false;
    }
    // The name may lead to another file by now (a save renamed its new one there).
    struct stat locked {}, now {};
    if (::fstat(fd, &locked) == 0 &&
        ::fstatat(dirFd_, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameInode(locked, now)) {
      lockFd_ = fd;
      return true;
    }
    ::close(fd);
  }
  SetError(error, LoadResString(IDS_FILE_BUSY));
  return false;
}

void AtomicFile::ClearLeftovers() {
  struct stat target {};
  const bool locked = lockFd_ >= 0 && ::fstat(lockFd_, &target) == 0;
  // An entry extracted as a new file skips the look at the folder: thousands of them go into
  // one folder.
  if (!locked && !syncNew_) return;
  SaveFiles found = AllSaveFilesBeside(dirFd_, name_);
  staleCopies_ = std::move(found.copies);
  for (const SaveFileKind kind : {SaveFileKind::New, SaveFileKind::Old}) {
    for (const std::string& name : kind == SaveFileKind::New ? found.news : found.olds) {
      const int fd =
          ::openat(dirFd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      struct stat st {};
      // The old file under its second name is the target itself until the rename: this save
      // holds it. Anything else is the user's own, with no other name, and held by no save.
      if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
          ((locked && SameInode(st, target) && kind == SaveFileKind::Old) ||
           (st.st_nlink == 1 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)))
        RemoveIfSame(dirFd_, name, st.st_dev, st.st_ino);
      ::close(fd);
    }
  }
}

bool AtomicFile::CreateTemp(mode_t mode) {
  fd_ = Disk().OpenUnnamed(dirFd_, mode);
  // No files without a name here: one under a fresh name of the save's pattern.
  if (fd_ < 0) fd_ = CreateSaveFile(dirFd_, name_, SaveFileKind::New, mode, temp_.name);
  if (fd_ < 0) return false;
  struct stat st {};
  newLockFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (newLockFd_ < 0 || ::flock(newLockFd_, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd_, &st) != 0) {
    const int err = errno;
    DropTemp();
    errno = err;
    return false;
  }
  temp_.dev = st.st_dev;
  temp_.ino = st.st_ino;
  return true;
}

bool AtomicFile::NameTemp(std::string* error) {
  if (!temp_.name.empty()) return true;
  std::string name;
  if (LinkSaveFile(AT_FDCWD, FdPath(newLockFd_).c_str(), AT_SYMLINK_FOLLOW, dirFd_, name_,
                   SaveFileKind::New, name)) {
    temp_.name = std::move(name);
    return true;
  }
  SetErrno(error);
  return false;
}

void AtomicFile::DropTemp() {
  Close(fd_);
  Remove(temp_);
  Close(newLockFd_);
}

bool AtomicFile::CanReplace(const struct stat& old) {
  // Another name of the file must go on seeing it.
  if (old.st_nlink > 1) return false;
  // A sticky folder lets only the file's owner or its own rename over a file.
  struct stat dir {};
  const uid_t self = ::geteuid();
  if (::fstat(dirFd_, &dir) != 0 ||
      ((dir.st_mode & S_ISVTX) && self != 0 && self != old.st_uid && self != dir.st_uid))
    return false;
  if (!CreateTemp(0600)) return false;
  // The owner and group first: a change of owner clears the set-id bits, which the mode then
  // sets (and sets again once the data is written, which clears them too).
  struct stat now {};
  if (::fstat(fd_, &now) != 0) return false;
  if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
      ::fchown(fd_, now.st_uid == old.st_uid ? static_cast<uid_t>(-1) : old.st_uid,
               now.st_gid == old.st_gid ? static_cast<gid_t>(-1) : old.st_gid) != 0)
    return false;
  std::string list;
  bool hasList = false;
  if (!ReadAccessList(dirFd_, name_, list, hasList)) return false;
  // A list the new file took from its folder's default goes: it would add rights.
  if (!hasList && ::fremovexattr(fd_, kAccessListAttr) != 0 && errno != ENODATA &&
      !NoAttributeSupport(errno))
    return false;
  if (!CopyAttributes(dirFd_, name_, fd_)) return false;
  // With a list, the bits' group part is its mask, which setting the list puts back.
  if (::fchmod(fd_, old.st_mode & 07777) != 0) return false;
  if (hasList && Disk().SetAttribute(fd_, kAccessListAttr, list.data(), list.size()) != 0)
    return false;
  return ::fstat(fd_, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
         (now.st_mode & 07777) == (old.st_mode & 07777);
}

bool AtomicFile::CheckInPlace(std::string* error) {
  // Writing clears the set-user-ID bit, and the set-group-ID bit where group execution is set
  // (without it the bit marks no privilege, and stays); only the owner can set them again, and
  // the group's only in a group of his. Root's writes clear nothing.
  const uid_t self = ::geteuid();
  const bool clearsGid = (old_.st_mode & (S_ISGID | S_IXGRP)) == (S_ISGID | S_IXGRP);
  if (((old_.st_mode & S_ISUID) || clearsGid) && self != 0 &&
      (self != old_.st_uid || (clearsGid && !InGroup(old_.st_gid)))) {
    SetError(error, LoadResString(IDS_SAVE_SETID_LOST));
    return false;
  }
  // Any write drops a program's capabilities; a new file could not be given them either.
  std::string value;
  bool has = false;
  if (ReadAttribute(dirFd_, name_, kCapabilityAttr, value, has) && has) {
    SetError(error, LoadResString(IDS_SAVE_CAPABILITY_LOST));
    return false;
  }
  return true;
}

bool AtomicFile::Open(std::string* error) {
  if (OpenChecked(error)) return true;
  Finish(false);
  if (error) *error += "\n" + LoadResString(IDS_SAVE_UNCHANGED);
  return false;
}

bool AtomicFile::OpenChecked(std::string* error) {
  if (dirFd_ < 0 && !path_.empty() && !OpenFolder(error)) return false;
  if (dirFd_ < 0) {
    SetError(error, SystemErrorText(EBADF));
    return false;
  }
  Finish(false);
  existed_ = inPlace_ = keepCopy_ = keepBackup_ = false;
  if (!LockTarget(error)) return false;
  ClearLeftovers();
  struct stat st {};
  if (::fstatat(dirFd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(st.st_mode)) {
      SetError(error, SystemErrorText(EISDIR));
      return false;
    }
    // A link there (the folder form's) is replaced; a pipe or a device is no file to replace.
    if (!S_ISLNK(st.st_mode) && !S_ISREG(st.st_mode)) {
      SetError(error, LoadResString(IDS_SYSERR_NOT_REGULAR));
      return false;
    }
    // A file the user may not write is not replaced, although the folder would allow it.
    if (std::string refusal = ReplaceRefusal(dirFd_, name_); !refusal.empty()) {
      SetError(error, std::move(refusal));
      return false;
    }
    existed_ = S_ISREG(st.st_mode);
  } else if (errno != ENOENT) {
    SetErrno(error);
    return false;
  }
  if (!existed_) {
    // A new file gets what creating it would give: 0666 less the umask, or the folder's
    // default access list.
    if (!CreateTemp(0666)) {
      SetErrno(error);
      return false;
    }
    return true;
  }
  old_ = st;
  if (CanReplace(st)) return true;
  DropTemp();
  // A folder where no file can be made has no room for the whole copy either.
  if (::faccessat(dirFd_, ".", W_OK | X_OK, AT_EACCESS) != 0) {
    SetError(error, Format(LoadResString(IDS_SAVE_NO_COPY), SystemErrorText(errno)));
    return false;
  }
  inPlace_ = true;
  return CheckInPlace(error);
}

bool AtomicFile::Write(ByteSpan data, std::string* error) {
  if (inPlace_) {
    newContent_.insert(newContent_.end(), data.begin(), data.end());
    return true;
  }
  if (fd_ < 0) {
    SetError(error, SystemErrorText(EBADF) + "\n" + LoadResString(IDS_SAVE_UNCHANGED));
    return false;
  }
  if (!WriteAll(fd_, data)) {
    SetError(error, SystemErrorText(errno) + "\n" + LoadResString(IDS_SAVE_UNCHANGED));
    return false;
  }
  return true;
}

bool AtomicFile::WriteCopy(std::string* error) {
  // Made without a name, or under a name of the new file's pattern, and named as a copy only
  // once it is whole: a copy under the copy's pattern is always whole.
  int fd = Disk().OpenUnnamed(dirFd_, 0600);
  std::string made;
  if (fd < 0) fd = CreateSaveFile(dirFd_, name_, SaveFileKind::New, 0600, made);
  struct stat st {};
  bool ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0;
  std::string list;
  bool hasList = false;
  const int lockedFd = ok ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
  ok = ok && lockedFd >= 0 && ReadAccessList(dirFd_, name_, list, hasList);
  if (ok && !GiveCopyRights(fd, old_, list, hasList)) {
    ::close(fd);
    if (lockedFd >= 0) ::close(lockedFd);
    if (!made.empty()) RemoveIfSame(dirFd_, made, st.st_dev, st.st_ino);
    SetError(error, Format(LoadResString(IDS_SAVE_NO_COPY), LoadResString(IDS_SAVE_COPY_RIGHTS)));
    return false;
  }
  if (fd >= 0) ok = CloseWritten(fd, ok && WriteAll(fd, newContent_) && Disk().Fsync(fd) == 0);
  std::string copy;
  if (ok) {
    ok = made.empty() ? LinkSaveFile(AT_FDCWD, FdPath(lockedFd).c_str(), AT_SYMLINK_FOLLOW,
                                     dirFd_, name_, SaveFileKind::Copy, copy)
                      : LinkSaveFile(dirFd_, made.c_str(), 0, dirFd_, name_, SaveFileKind::Copy,
                                     copy);
  }
  // A file system without hard links: renamed instead (its name is new, random).
  if (!ok && !made.empty() && (errno == EPERM || errno == ENOTSUP || errno == EMLINK))
    ok = Disk().RenameAt(dirFd_, made.c_str(), dirFd_, copy.c_str()) == 0;
  if (ok) copy_ = {copy, st.st_dev, st.st_ino};
  const int err = errno;
  if (!made.empty()) RemoveIfSame(dirFd_, made, st.st_dev, st.st_ino);
  errno = err;
  // The copy's name reaches the disk too before the file is overwritten.
  if (ok) ok = Disk().Fsync(dirFd_) == 0;
  if (!ok) {
    const int failed = errno;
    Remove(copy_);
    if (lockedFd >= 0) ::close(lockedFd);
    SetError(error, Format(LoadResString(IDS_SAVE_NO_COPY), SystemErrorText(failed)));
    return false;
  }
  copyFd_ = lockedFd;
  // The copies of earlier saves that were cut short are older than this one.
  ClearKeptCopies(dirFd_, staleCopies_, copy_.name);
  return true;
}

bool AtomicFile::MakeBackup(std::string* error) {
  struct stat st {};
  if (::fstatat(dirFd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT || (SetErrno(error), false);  // nothing there to keep
  // The old file under a second name until the save is through.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = SaveFileName(name_, SaveFileKind::Old);
    if (::linkat(dirFd_, name_.c_str(), dirFd_, name.c_str(), 0) == 0) {
      struct stat linked {};
      if (::fstatat(dirFd_, name.c_str(), &linked, AT_SYMLINK_NOFOLLOW) != 0 ||
          !SameInode(linked, st)) {
        SetError(error, LoadResString(IDS_FILE_BUSY));
        return false;
      }
      backup_ = {std::move(name), st.st_dev, st.st_ino};
      return true;
    }
    if (errno != EEXIST) break;
  }
  // A file system without hard links: a copy with the old file's rights.
  std::string list;
  bool hasList = false;
  Bytes old;
  const int oldFd = OpenLocked(dirFd_, name_, 0);
  const bool read = oldFd >= 0 && ReadAll(oldFd, old);
  if (oldFd >= 0) ::close(oldFd);
  if (!read || !ReadAccessList(dirFd_, name_, list, hasList)) {
    SetErrno(error);
    return false;
  }
  std::string name;
  const int fd = CreateSaveFile(dirFd_, name_, SaveFileKind::Old, 0600, name);
  struct stat made {};
  if (fd < 0 || ::fstat(fd, &made) != 0) {
    SetErrno(error);
    if (fd >= 0) ::close(fd);
    return false;
  }
  backup_ = {name, made.st_dev, made.st_ino};
  (void)::fchown(fd, st.st_uid, st.st_gid);
  const bool ok = CloseWritten(
      fd, ::fchmod(fd, st.st_mode & 07777) == 0 &&
              (!hasList || Disk().SetAttribute(fd, kAccessListAttr, list.data(), list.size()) == 0) &&
              WriteAll(fd, old) && Disk().Fsync(fd) == 0);
  if (!ok) SetErrno(error);
  return ok;
}

bool AtomicFile::Prepare(bool keepOld, std::string* error) {
  if (!inPlace_) {
    if (fd_ < 0) {
      SetError(error, SystemErrorText(EBADF));
      return false;
    }
    // The write cleared the set-id bits, and a program's capabilities: they go back now that
    // the data is there.
    struct stat now {};
    if (existed_ && (::fchmod(fd_, old_.st_mode & 07777) != 0 || ::fstat(fd_, &now) != 0 ||
                     (now.st_mode & 07777) != (old_.st_mode & 07777))) {
      SetError(error, LoadResString(IDS_SAVE_SETID_LOST));
      return false;
    }
    if (existed_ && !CopyAttributes(dirFd_, name_, fd_)) {
      SetErrno(error);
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
  if (!inPlace_) return (!keepOld || MakeBackup(error)) && NameTemp(error);
  // The old content, for Revert(), from the very file that is locked.
  const int fd = OpenLocked(dirFd_, name_, 0);
  if (fd < 0) {
    SetErrno(error);
    return false;
  }
  struct stat now {};
  const bool same = ::fstat(fd, &now) == 0 && SameInode(now, old_);
  const bool read = same && ReadAll(fd, oldContent_);
  const int err = errno;
  ::close(fd);
  if (!read) {
    SetError(error, same ? SystemErrorText(err) : LoadResString(IDS_FILE_BUSY));
    return false;
  }
  return WriteCopy(error);
}

bool AtomicFile::WriteInPlace(ByteSpan content, std::string* error) {
  const int fd = ::openat(dirFd_, name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    SetErrno(error);
    return false;
  }
  struct stat now {};
  if (::fstat(fd, &now) != 0 || !SameInode(now, old_)) {
    ::close(fd);
    SetError(error, LoadResString(IDS_FILE_BUSY));
    return false;
  }
  bool ok = WriteAll(fd, content) && ::ftruncate(fd, static_cast<off_t>(content.size())) == 0;
  // The write cleared the set-id bits: the owner sets them again.
  if (ok && ::fstat(fd, &now) == 0 && (now.st_mode & 07777) != (old_.st_mode & 07777))
    (void)::fchmod(fd, old_.st_mode & 07777);
  ok = CloseWritten(fd, ok && Disk().Fsync(fd) == 0);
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
    std::string reason;
    if (WriteInPlace(newContent_, &reason)) return true;
    std::string ignored;
    if (WriteInPlace(oldContent_, &ignored)) {
      SetError(error, std::move(reason));
    } else {
      // The file may be half written: the whole version stays beside it, and the user is told
      // where.
      keepCopy_ = true;
      SetError(error, Format(LoadResString(IDS_SAVE_COPY_KEPT), reason,
                             PathIn(dirFd_, copy_.name)));
    }
    return false;
  }
  if (Disk().RenameAt(dirFd_, temp_.name.c_str(), dirFd_, name_.c_str()) != 0) {
    SetErrno(error);
    return false;
  }
  temp_.name = name_;  // the new file, should it be taken back
  return true;
}

bool AtomicFile::Revert() {
  if (inPlace_) {
    std::string ignored;
    if (WriteInPlace(oldContent_, &ignored)) return true;
    keepCopy_ = true;  // the new content, whole, is there
    return false;
  }
  if (backup_.name.empty()) {
    // There was no file: the new one goes.
    Made made = std::exchange(temp_, {});
    return RemoveIfSame(dirFd_, made.name, made.dev, made.ino);
  }
  if (Disk().RenameAt(dirFd_, backup_.name.c_str(), dirFd_, name_.c_str()) == 0) {
    backup_ = {};
    temp_ = {};
    return true;
  }
  // The old content now lives only in the copy: it stays, and so does the new file, in place.
  keepBackup_ = true;
  temp_ = {};
  return false;
}

void AtomicFile::Finish(bool committed) {
  if (committed) temp_ = {};  // it is the file now
  DropTemp();
  if (!keepBackup_) Remove(backup_);
  backup_ = {};
  if (!keepCopy_) Remove(copy_);
  copy_ = {};
  Close(copyFd_);
  // Every copy that an earlier save cut short left is no longer the whole version.
  if (committed && dirFd_ >= 0) ClearKeptCopies(dirFd_, staleCopies_, {});
  staleCopies_.clear();
  Close(lockFd_);
  newContent_.clear();
  oldContent_.clear();
}

bool AtomicFile::Commit(std::string* error) {
  AtomicFile* self = this;
  return CommitTogether({&self, 1}, error);
}

bool CommitTogether(std::span<AtomicFile* const> files, std::string* error) {
  auto fail = [&] {
    bool unchanged = true;
    for (AtomicFile* f : files) unchanged = unchanged && f->Unchanged();
    for (AtomicFile* f : files) f->Finish(false);
    if (error && unchanged) *error += "\n" + LoadResString(IDS_SAVE_UNCHANGED);
    return false;
  };
  // The last file needs no copy of its old one: nothing after it can fail.
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!files[i]->Prepare(i + 1 < files.size(), error)) return fail();
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i]->Replace(error)) {
      for (std::size_t k = i; k-- > 0;) files[k]->Revert();
      return fail();
    }
  }
  for (AtomicFile* f : files) f->Finish(true);
  return true;
}

bool WriteFileAtomic(const std::string& path, ByteSpan data, std::string* error) {
  AtomicFile file(path);
  return file.Open(error) && file.Write(data, error) && file.Commit(error);
}

}  // namespace tvl
