#include "platform/file_io.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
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
// A folder's list for new files; a file has none.
constexpr char kDefaultAccessList[] = "system.posix_acl_default";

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

// The reason a save may not write `name`, or an empty text when it may. A symbolic link there
// is replaced itself (the path form never gets one), so its target is not asked.
std::string ReplaceRefusal(int dirFd, const std::string& name) {
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
    return {};
  const int denied = WriteDenied(dirFd, name);
  if (denied == 0) return {};
  return denied == EACCES || denied == EPERM ? LoadResString(IDS_SYSERR_NOT_WRITABLE)
                                             : SystemErrorText(denied);
}

// The fixed names beside a file under which its saves keep their files, so that a save that is
// cut short leaves at most one and the next one finds it. A long name is shortened and marked
// with a hash of the whole, which leaves room within the file system's limit.
std::string SlotName(const std::string& name, const char* suffix) {
  if (name.size() <= 200) return "." + name + suffix;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a: the same on every build
  for (const unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return "." + name.substr(0, 180) + "~" + hex + suffix;
}
// The new file of a save before it is renamed or copied into place.
std::string NewSlot(const std::string& name) { return SlotName(name, ".tvlnew"); }
// The whole copy of an in-place write, which the next open offers back.
std::string CopySlot(const std::string& name) { return SlotName(name, ".tvlcopy"); }
// The old file under a second name while several saves are committed together.
std::string OldSlot(const std::string& name) { return SlotName(name, ".tvlold"); }

// A hidden name ".<name>.XXXXXX" beside `name`, for when the fixed one is another user's.
std::string NameBeside(const std::string& name) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device device;
  std::string out = "." + name.substr(0, 200) + ".";
  for (int i = 0; i < 6; ++i) out += kChars[device() % (sizeof kChars - 1)];
  return out;
}

// Creates a new file named `slot`, or under a name from NameBeside when that is taken; -1 with
// errno on failure.
int CreateBeside(int dirFd, const std::string& name, const std::string& slot, mode_t mode,
                 std::string& created) {
  constexpr int kFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(dirFd, slot.c_str(), kFlags, mode);
  if (fd >= 0) {
    created = slot;
    return fd;
  }
  if (errno != EEXIST) return -1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = NameBeside(name);
    fd = ::openat(dirFd, candidate.c_str(), kFlags, mode);
    if (fd >= 0) {
      created = std::move(candidate);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// Removes `slot` when it is provably a save's own file of this user: a regular file with no
// other name (or only `target`'s, for the old file kept under a second name). A file of another
// user stays. True when nothing is left there.
bool ClearSlot(int dirFd, const std::string& slot, const struct stat* target = nullptr) {
  struct stat st {};
  if (::fstatat(dirFd, slot.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  const bool sameAsTarget =
      target && st.st_dev == target->st_dev && st.st_ino == target->st_ino && st.st_nlink == 2;
  if (!S_ISREG(st.st_mode) || (st.st_nlink != 1 && !sameAsTarget)) return false;
  if (st.st_uid != ::geteuid() && ::geteuid() != 0) return false;
  return ::unlinkat(dirFd, slot.c_str(), 0) == 0;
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

bool NoAttributeSupport(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }

// Reaches the attributes of the file `name`: through the file itself where the user may read
// it, else by its name, which needs no permission on the file.
class AttributeSource {
 public:
  AttributeSource(int dirFd, const std::string& name)
      : fd_(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)),
        path_("/proc/self/fd/" + std::to_string(dirFd) + "/" + name) {}
  ~AttributeSource() {
    if (fd_ >= 0) ::close(fd_);
  }
  AttributeSource(const AttributeSource&) = delete;
  AttributeSource& operator=(const AttributeSource&) = delete;

  ssize_t Get(const char* attr, void* buf, std::size_t size) const {
    return fd_ >= 0 ? ::fgetxattr(fd_, attr, buf, size)
                    : ::lgetxattr(path_.c_str(), attr, buf, size);
  }
  ssize_t List(char* buf, std::size_t size) const {
    return fd_ >= 0 ? ::flistxattr(fd_, buf, size) : ::llistxattr(path_.c_str(), buf, size);
  }

 private:
  int fd_;
  std::string path_;
};

// The value of the attribute `attr` of the file `name`, or `has` false when it has none (or its
// file system knows none). False with errno when it cannot be read.
bool ReadAttribute(int dirFd, const std::string& name, const char* attr, std::string& value,
                   bool& has) {
  has = false;
  const AttributeSource source(dirFd, name);
  ssize_t n = source.Get(attr, nullptr, 0);
  while (n > 0) {
    value.resize(static_cast<std::size_t>(n));
    n = source.Get(attr, value.data(), value.size());
    if (n >= 0 || errno != ERANGE) break;
    n = source.Get(attr, nullptr, 0);
  }
  if (n >= 0) {
    value.resize(static_cast<std::size_t>(n));
    has = n > 0;
    return true;
  }
  return errno == ENODATA || NoAttributeSupport(errno);
}

// The access list of the file `name`, or `has` false when it has none.
bool ReadAccessList(int dirFd, const std::string& name, std::string& list, bool& has) {
  return ReadAttribute(dirFd, name, kAccessList, list, has);
}

// The names of the extended attributes of `name` that a save carries over itself: all but the
// access lists, which follow their own rules. False with errno when they cannot be listed.
bool ListAttributes(int dirFd, const std::string& name, std::vector<std::string>& out) {
  out.clear();
  const AttributeSource source(dirFd, name);
  std::string names;
  ssize_t n = source.List(nullptr, 0);
  while (n > 0) {
    names.resize(static_cast<std::size_t>(n));
    n = source.List(names.data(), names.size());
    if (n >= 0 || errno != ERANGE) break;
    n = source.List(nullptr, 0);
  }
  if (n < 0) return NoAttributeSupport(errno);
  names.resize(static_cast<std::size_t>(n));
  for (std::size_t at = 0; at < names.size();) {
    const std::size_t end = names.find('\0', at);
    std::string one = names.substr(at, end - at);
    if (!one.empty() && one != kAccessList && one != kDefaultAccessList) out.push_back(one);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return true;
}

// Gives the new file `fd` every extended attribute of the file `name` with its value; false
// when one cannot be read or set.
bool CopyAttributes(int dirFd, const std::string& name, int fd) {
  std::vector<std::string> attrs;
  if (!ListAttributes(dirFd, name, attrs)) return false;
  for (const std::string& attr : attrs) {
    std::string value;
    bool has = false;
    if (!ReadAttribute(dirFd, name, attr.c_str(), value, has)) return false;
    // A label the new file got already (a security module's) is not set again.
    std::string present(value.size() + 1, '\0');
    const ssize_t n = ::fgetxattr(fd, attr.c_str(), present.data(), present.size());
    if (n == static_cast<ssize_t>(value.size()) && present.compare(0, value.size(), value) == 0)
      continue;
    if (::fsetxattr(fd, attr.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

// Whether the effective user is in the group `gid`.
bool InGroup(gid_t gid) {
  if (::getegid() == gid) return true;
  const int n = ::getgroups(0, nullptr);
  if (n <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(n));
  const int got = ::getgroups(n, groups.data());
  for (int i = 0; i < got; ++i)
    if (groups[static_cast<std::size_t>(i)] == gid) return true;
  return false;
}

// The entries of an access list in the kernel's form: a version, then tag, permission, id.
struct AclEntry {
  std::uint16_t tag;
  std::uint16_t perm;
  std::uint32_t id;
};
constexpr std::uint16_t kAclUserObj = 0x01, kAclUser = 0x02, kAclGroupObj = 0x04,
                        kAclGroup = 0x08, kAclMask = 0x10, kAclOther = 0x20;
constexpr std::uint32_t kAclVersion = 2;

std::uint32_t Le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

std::vector<AclEntry> ParseAcl(const std::string& list) {
  std::vector<AclEntry> out;
  if (list.size() < 4 || Le32(list, 0) != kAclVersion) return out;
  for (std::size_t at = 4; at + 8 <= list.size(); at += 8) {
    const std::uint32_t tagPerm = Le32(list, at);
    out.push_back({static_cast<std::uint16_t>(tagPerm & 0xffff),
                   static_cast<std::uint16_t>(tagPerm >> 16), Le32(list, at + 4)});
  }
  return out;
}

std::string EncodeAcl(const std::vector<AclEntry>& entries) {
  std::string out;
  auto add32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  };
  add32(kAclVersion);
  for (const AclEntry& e : entries) {
    add32(e.tag | (std::uint32_t(e.perm) << 16));
    add32(e.id);
  }
  return out;
}

// The access list of a whole copy that the saver keeps as his own: nobody but him through the
// permission bits, and by name the file's owner and those to whom the file itself grants
// reading or writing, no more than it grants.
std::string CopyAccessList(const struct stat& file, const std::string& fileList, bool hasList) {
  std::map<std::uint32_t, std::uint16_t> users, groups;
  const uid_t self = ::geteuid();
  auto grant = [](std::map<std::uint32_t, std::uint16_t>& to, std::uint32_t id,
                  std::uint16_t perm) {
    if ((perm & 6) != 0) to[id] |= static_cast<std::uint16_t>(perm & 6);
  };
  grant(users, file.st_uid, 6);
  std::uint16_t mask = 7;
  std::uint16_t groupObj = static_cast<std::uint16_t>((file.st_mode >> 3) & 7);
  const std::vector<AclEntry> entries = hasList ? ParseAcl(fileList) : std::vector<AclEntry>{};
  for (const AclEntry& e : entries)
    if (e.tag == kAclMask) mask = e.perm;
  for (const AclEntry& e : entries) {
    if (e.tag == kAclUser) grant(users, e.id, e.perm & mask);
    if (e.tag == kAclGroup) grant(groups, e.id, e.perm & mask);
    if (e.tag == kAclGroupObj) groupObj = e.perm & mask;
  }
  grant(groups, file.st_gid, groupObj);
  users.erase(self);
  std::vector<AclEntry> out{{kAclUserObj, 6, ~0u}};
  for (const auto& [id, perm] : users) out.push_back({kAclUser, perm, id});
  out.push_back({kAclGroupObj, 0, ~0u});
  for (const auto& [id, perm] : groups) out.push_back({kAclGroup, perm, id});
  out.push_back({kAclMask, 6, ~0u});
  out.push_back({kAclOther, 0, ~0u});
  return EncodeAcl(out);
}

// Whether the user `uid` is in the group `gid`, as the system's user database says.
bool UserInGroup(uid_t uid, gid_t gid) {
  struct passwd pw {}, *found = nullptr;
  std::vector<char> buf(16384);
  if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) != 0 || !found) return false;
  if (pw.pw_gid == gid) return true;
  int n = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(n));
  if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &n) < 0) {
    groups.resize(static_cast<std::size_t>(n));
    if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &n) < 0) return false;
  }
  for (int i = 0; i < n; ++i)
    if (groups[static_cast<std::size_t>(i)] == gid) return true;
  return false;
}

// Whether the owner of `copy` may write `file` (in the folder `dir`): only such a copy can be
// a save's, and is offered back. A copy's group proves its owner a member only where the folder
// did not give that group to every new file.
bool CopyOwnerMayWrite(const struct stat& copy, const struct stat& file, const struct stat& dir,
                       const std::string& fileList, bool hasList) {
  if (copy.st_uid == 0 || copy.st_uid == file.st_uid) return true;
  std::uint16_t mask = 7;
  std::uint16_t groupObj = static_cast<std::uint16_t>((file.st_mode >> 3) & 7);
  const std::vector<AclEntry> entries = hasList ? ParseAcl(fileList) : std::vector<AclEntry>{};
  for (const AclEntry& e : entries)
    if (e.tag == kAclMask) mask = e.perm;
  std::vector<gid_t> writingGroups;
  for (const AclEntry& e : entries) {
    if (e.tag == kAclUser && e.id == copy.st_uid) return (e.perm & mask & 2) != 0;
    if (e.tag == kAclGroupObj) groupObj = e.perm & mask;
    if (e.tag == kAclGroup && (e.perm & mask & 2) != 0) writingGroups.push_back(e.id);
  }
  if ((groupObj & 2) != 0) writingGroups.push_back(file.st_gid);
  const bool groupFromFolder = (dir.st_mode & S_ISGID) != 0 && dir.st_gid == copy.st_gid;
  for (const gid_t g : writingGroups) {
    if (g == copy.st_gid && !groupFromFolder) return true;
    if (UserInGroup(copy.st_uid, g)) return true;
  }
  return false;
}

// Gives the whole copy `fd` of the file `old` the file's owner and group where the process may
// (and then the file's rights, without execution); else it stays the saver's, private but for
// the access list of CopyAccessList.
void GiveCopyRights(int fd, const struct stat& old, const std::string& list, bool hasList) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0)
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  struct stat now {};
  if (::fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid) {
    (void)::fchmod(fd, old.st_mode & 0666);
    if (hasList) (void)::fsetxattr(fd, kAccessList, list.data(), list.size(), 0);
    return;
  }
  (void)::fchmod(fd, 0600);
  const std::string own = CopyAccessList(old, list, hasList);
  (void)::fsetxattr(fd, kAccessList, own.data(), own.size(), 0);
}

// Where a path leads through symbolic links: the folder (as a path) and the name of the file,
// which need not exist yet. A link in a world-writable sticky folder is followed only when it is
// the user's own or the folder owner's, as the kernel follows it. On failure, the reason.
bool ResolveLinks(const std::string& path, std::string& out, std::string* error) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      out = std::move(p);
      return true;
    }
    const auto slash = p.rfind('/');
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) {
      SetErrno(error);
      return false;
    }
    if ((dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH) && st.st_uid != ::geteuid() &&
        st.st_uid != dir.st_uid) {
      SetError(error, LoadResString(IDS_SAVE_FOREIGN_LINK));
      return false;
    }
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    for (;;) {
      const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
      if (n < 0) {
        SetErrno(error);
        return false;
      }
      if (static_cast<std::size_t>(n) < target.size()) {
        target.resize(static_cast<std::size_t>(n));
        break;
      }
      target.resize(target.size() * 2);
    }
    if (target.empty() || target.front() == '/' || slash == std::string::npos) {
      p = std::move(target);
    } else {
      p = p.substr(0, slash + 1) + target;
    }
  }
  SetError(error, SystemErrorText(ELOOP));
  return false;
}

// A save's target: its folder, open, and its name there.
struct Target {
  int dirFd = -1;
  std::string dir;
  std::string name;
  Target() = default;
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  ~Target() {
    if (dirFd >= 0) ::close(dirFd);
  }
};

bool ResolveTarget(const std::string& path, Target& t, std::string* error) {
  std::string target;
  if (!ResolveLinks(path, target, error)) return false;
  const auto slash = target.rfind('/');
  t.dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  t.name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (t.name.empty() || t.name == "." || t.name == "..") {
    SetError(error, SystemErrorText(EISDIR));
    return false;
  }
  t.dirFd = ::open(t.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (t.dirFd < 0) {
    SetErrno(error);
    return false;
  }
  return true;
}

// The path of `name` in the open folder `dirFd`, as the user is shown it.
std::string PathIn(int dirFd, const std::string& name) {
  std::error_code ec;
  const std::filesystem::path dir =
      std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(dirFd), ec);
  return PathForDisplay(ec ? name : (dir / name).string());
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
  OfferWholeCopy(path);
  std::string error;
  if (ReadWholeFile(path, out, &error)) return true;
  AppMessageBox(Format(LoadResString(messageId), PathForDisplay(path), error), icon);
  return false;
}


AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {}

AtomicFile::AtomicFile(int dirFd, std::string name, bool syncNew)
    : dirFd_(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0)), name_(std::move(name)), syncNew_(syncNew) {}

AtomicFile::~AtomicFile() {
  DropTemp();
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

void AtomicFile::ClearLeftovers() {
  struct stat st {};
  const bool exists = ::fstatat(dirFd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  ClearSlot(dirFd_, NewSlot(name_));
  ClearSlot(dirFd_, OldSlot(name_), exists ? &st : nullptr);
}

int AtomicFile::CreateTemp(mode_t mode) {
  fd_ = CreateBeside(dirFd_, name_, NewSlot(name_), mode, tempName_);
  return fd_;
}

void AtomicFile::DropTemp() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempName_.empty()) ::unlinkat(dirFd_, tempName_.c_str(), 0);
  tempName_.clear();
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
  if (CreateTemp(0600) < 0) return false;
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
  if (!hasList && ::fremovexattr(fd_, kAccessList) != 0 && errno != ENODATA &&
      !NoAttributeSupport(errno))
    return false;
  if (!CopyAttributes(dirFd_, name_, fd_)) return false;
  // With a list, the bits' group part is its mask, which setting the list puts back.
  if (::fchmod(fd_, old.st_mode & 07777) != 0) return false;
  if (hasList && ::fsetxattr(fd_, kAccessList, list.data(), list.size(), 0) != 0) return false;
  return ::fstat(fd_, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
         (now.st_mode & 07777) == (old.st_mode & 07777);
}

bool AtomicFile::CheckInPlace(std::string* error) {
  // Writing clears the set-id bits; only the owner can set them again, and only in a group
  // of his.
  const uid_t self = ::geteuid();
  if ((old_.st_mode & (S_ISUID | S_ISGID)) != 0 && self != 0 &&
      (self != old_.st_uid || ((old_.st_mode & S_ISGID) && !InGroup(old_.st_gid)))) {
    SetError(error, LoadResString(IDS_SAVE_SETID_LOST));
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
  DropTemp();
  existed_ = inPlace_ = false;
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
    if (CreateTemp(0666) < 0) {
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
    SetError(error, SystemErrorText(EBADF));
    return false;
  }
  if (!WriteAll(fd_, data)) {
    SetErrno(error);
    return false;
  }
  return true;
}

std::string AtomicFile::CopyPathForDisplay() const { return PathIn(dirFd_, copyName_); }

bool AtomicFile::WriteCopy(std::string* error) {
  // Written under the save's own name and renamed once whole: a copy under the fixed name is
  // always whole.
  std::string list;
  bool hasList = false;
  std::string made;
  const int fd = CreateBeside(dirFd_, name_, NewSlot(name_), 0600, made);
  bool ok = fd >= 0;
  if (ok) {
    ok = ReadAccessList(dirFd_, name_, list, hasList);
    if (ok) GiveCopyRights(fd, old_, list, hasList);
    ok = CloseWritten(fd, ok && WriteAll(fd, newContent_) && Disk().Fsync(fd) == 0);
  }
  const std::string copy = CopySlot(name_);
  if (ok) ok = Disk().RenameAt(dirFd_, made.c_str(), dirFd_, copy.c_str()) == 0;
  // The copy's name reaches the disk too before the file is overwritten.
  if (ok) ok = Disk().Fsync(dirFd_) == 0;
  if (!ok) {
    const int err = errno;
    if (!made.empty()) ::unlinkat(dirFd_, made.c_str(), 0);
    SetError(error, Format(LoadResString(IDS_SAVE_NO_COPY), SystemErrorText(err)));
    return false;
  }
  copyName_ = copy;
  return true;
}

bool AtomicFile::MakeBackup(std::string* error) {
  struct stat st {};
  if (::fstatat(dirFd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT || (SetErrno(error), false);  // nothing there to keep
  // The old file under a second name until the save is through.
  const std::string slot = OldSlot(name_);
  if (::linkat(dirFd_, name_.c_str(), dirFd_, slot.c_str(), 0) == 0) {
    backupName_ = slot;
    return true;
  }
  for (int attempt = 0; attempt < 100 && errno == EEXIST; ++attempt) {
    std::string name = NameBeside(name_);
    if (::linkat(dirFd_, name_.c_str(), dirFd_, name.c_str(), 0) == 0) {
      backupName_ = std::move(name);
      return true;
    }
  }
  // A file system without hard links: a copy with the old file's rights.
  std::string list;
  bool hasList = false;
  Bytes old;
  if (!ReadAt(dirFd_, name_, old) || !ReadAccessList(dirFd_, name_, list, hasList)) {
    SetErrno(error);
    return false;
  }
  std::string name;
  const int fd = CreateBeside(dirFd_, name_, slot, 0600, name);
  if (fd < 0) {
    SetErrno(error);
    return false;
  }
  backupName_ = name;
  (void)::fchown(fd, st.st_uid, st.st_gid);
  const bool ok = CloseWritten(
      fd, ::fchmod(fd, st.st_mode & 07777) == 0 &&
              (!hasList || ::fsetxattr(fd, kAccessList, list.data(), list.size(), 0) == 0) &&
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
    // The write cleared the set-id bits; they go back now that the data is there.
    struct stat now {};
    if (existed_ && (::fchmod(fd_, old_.st_mode & 07777) != 0 || ::fstat(fd_, &now) != 0 ||
                     (now.st_mode & 07777) != (old_.st_mode & 07777))) {
      SetError(error, LoadResString(IDS_SAVE_SETID_LOST));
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
  if (!inPlace_) return !keepOld || MakeBackup(error);
  if (!ReadAt(dirFd_, name_, oldContent_)) {
    SetErrno(error);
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
  bool ok = WriteAll(fd, content) && ::ftruncate(fd, static_cast<off_t>(content.size())) == 0;
  // The write cleared the set-id bits: the owner sets them again.
  struct stat now {};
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
      SetError(error, Format(LoadResString(IDS_SAVE_COPY_KEPT), reason, CopyPathForDisplay()));
    }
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
    keepCopy_ = true;  // the new content, whole, is there
    return false;
  }
  if (backupName_.empty()) {
    // There was no file: the new one goes.
    return ::unlinkat(dirFd_, name_.c_str(), 0) == 0;
  }
  if (Disk().RenameAt(dirFd_, backupName_.c_str(), dirFd_, name_.c_str()) == 0) {
    backupName_.clear();
    return true;
  }
  // The old content now lives only in the copy: it stays.
  keepBackup_ = true;
  return false;
}

void AtomicFile::Finish(bool committed) {
  if (!backupName_.empty() && !keepBackup_) ::unlinkat(dirFd_, backupName_.c_str(), 0);
  backupName_.clear();
  if (!copyName_.empty() && !keepCopy_) ::unlinkat(dirFd_, copyName_.c_str(), 0);
  copyName_.clear();
  // A copy that an earlier save cut short left is no longer the whole version. One that another
  // user left (a sticky folder keeps it his) is emptied where he let this user write it: an
  // empty copy is never offered.
  if (!committed || dirFd_ < 0) return;
  const std::string stale = CopySlot(name_);
  if (ClearSlot(dirFd_, stale)) return;
  const int fd = ::openat(dirFd_, stale.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) (void)::ftruncate(fd, 0);
  ::close(fd);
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
  for (AtomicFile* f : files) f->Finish(true);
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

bool SameSaveTarget(const std::string& a, const std::string& b) {
  Target ta, tb;
  if (!ResolveTarget(a, ta, nullptr) || !ResolveTarget(b, tb, nullptr)) return false;
  struct stat da {}, db {}, fa {}, fb {};
  if (::fstat(ta.dirFd, &da) != 0 || ::fstat(tb.dirFd, &db) != 0) return false;
  if (da.st_dev == db.st_dev && da.st_ino == db.st_ino && ta.name == tb.name) return true;
  return ::fstatat(ta.dirFd, ta.name.c_str(), &fa, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstatat(tb.dirFd, tb.name.c_str(), &fb, AT_SYMLINK_NOFOLLOW) == 0 &&
         fa.st_dev == fb.st_dev && fa.st_ino == fb.st_ino;
}

bool FindWholeCopy(const std::string& path, Bytes& copy, std::string& copyPath) {
  Target t;
  if (!ResolveTarget(path, t, nullptr)) return false;
  const std::string slot = CopySlot(t.name);
  struct stat cs {}, fs {}, ds {};
  if (::fstatat(t.dirFd, slot.c_str(), &cs, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(cs.st_mode) ||
      cs.st_nlink != 1 || cs.st_size == 0 ||
      ::fstatat(t.dirFd, t.name.c_str(), &fs, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(fs.st_mode) ||
      ::fstat(t.dirFd, &ds) != 0)
    return false;
  std::string list;
  bool hasList = false;
  if (!ReadAccessList(t.dirFd, t.name, list, hasList) ||
      !CopyOwnerMayWrite(cs, fs, ds, list, hasList))
    return false;
  Bytes now;
  if (!ReadAt(t.dirFd, slot, copy) || (ReadAt(t.dirFd, t.name, now) && now == copy)) return false;
  copyPath = (t.dir == "/" ? "" : t.dir) + "/" + slot;
  return true;
}

void OfferWholeCopy(const std::string& path) {
  Bytes copy;
  std::string copyPath;
  if (!FindWholeCopy(path, copy, copyPath)) return;
  // Asked once a run for each copy: a user who keeps the file as it is is not asked at every
  // read.
  struct stat st {};
  if (::stat(copyPath.c_str(), &st) != 0) return;
  const std::string key = copyPath + "\n" + std::to_string(st.st_ino) + "\n" +
                          std::to_string(st.st_mtim.tv_sec) + "." +
                          std::to_string(st.st_mtim.tv_nsec);
  static std::mutex mutex;
  static std::set<std::string> asked;
  {
    const std::lock_guard lock(mutex);
    if (!asked.insert(key).second) return;
  }
  const std::string text = Format(LoadResString(IDS_WHOLE_COPY_FOUND), PathForDisplay(path),
                                  PathForDisplay(copyPath));
  if (AppMessageBox(text, MbIcon::Warning, MbButtons::YesNo) != MbAnswer::Yes) return;
  std::string error;
  if (!WriteFileAtomic(path, copy, &error))
    AppMessageBox(Format(LoadResString(IDS_WHOLE_COPY_RESTORE_FAILED), PathForDisplay(path), error),
                  MbIcon::Error);
}

}  // namespace tvl
