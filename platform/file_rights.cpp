#include "platform/file_rights.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>

#include "platform/file_io.h"
#include "platform/resources.h"
#include "platform/standard_ids.h"

namespace tvl {
namespace {

// A folder's list for new files; a file has none.
constexpr char kDefaultAccessList[] = "system.posix_acl_default";

// Reaches the attributes of the file `name`: through the file itself where the user may read
// it, else by its name, which needs no permission on the file.
class AttributeSource {
 public:
  AttributeSource(int dirFd, const std::string& name)
      : fd_(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)),
        path_(FdPath(dirFd) + "/" + name) {}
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
    if (!one.empty() && one != kAccessListAttr && one != kDefaultAccessList) out.push_back(one);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return true;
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

// A file's rights taken apart: what the owner, each named user, each group of the group class
// and others get, with the mask applied.
struct Grants {
  unsigned owner = 0;
  std::map<std::uint32_t, unsigned> users;
  std::map<std::uint32_t, unsigned> groups;  // the owning group among them
  unsigned other = 0;
};

Grants GrantsOf(const FileRights& r) {
  Grants g;
  g.owner = (r.mode >> 6) & 7;
  g.other = r.mode & 7;
  const std::vector<AclEntry> entries = ParseAcl(r.list);
  if (entries.empty()) {
    g.groups[r.gid] = (r.mode >> 3) & 7;
    return g;
  }
  unsigned mask = 7;
  for (const AclEntry& e : entries)
    if (e.tag == kAclMask) mask = e.perm;
  for (const AclEntry& e : entries) {
    if (e.tag == kAclUser) g.users[e.id] = e.perm & mask;
    if (e.tag == kAclGroupObj) g.groups[r.gid] |= e.perm & mask;
    if (e.tag == kAclGroup) g.groups[e.id] |= e.perm & mask;
  }
  return g;
}

std::vector<gid_t> DatabaseGroups(uid_t uid) {
  struct passwd pw {}, *found = nullptr;
  std::vector<char> buf(16384);
  if (::getpwuid_r(uid, &pw, buf.data(), buf.size(), &found) != 0 || !found) return {};
  int n = 64;
  std::vector<gid_t> groups(static_cast<std::size_t>(n));
  if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &n) < 0) {
    groups.resize(static_cast<std::size_t>(n));
    if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &n) < 0) return {pw.pw_gid};
  }
  groups.resize(static_cast<std::size_t>(n));
  return groups;
}

UserGroupsFn& GroupsFn() {
  static UserGroupsFn fn = DatabaseGroups;
  return fn;
}

}  // namespace

bool NoAttributeSupport(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }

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

bool ReadAccessList(int dirFd, const std::string& name, std::string& list, bool& has) {
  return ReadAttribute(dirFd, name, kAccessListAttr, list, has);
}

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
    if (Disk().SetAttribute(fd, attr.c_str(), value.data(), value.size()) != 0) return false;
  }
  return true;
}

int WriteDenied(int dirFd, const std::string& name) {
  if (::faccessat(dirFd, name.c_str(), W_OK, AT_EACCESS) == 0) return 0;
  const int err = errno;
  return err == ENOENT ? 0 : err;
}

std::string ReplaceRefusal(int dirFd, const std::string& name) {
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
    return {};
  const int denied = WriteDenied(dirFd, name);
  if (denied == 0) return {};
  return denied == EACCES || denied == EPERM ? LoadResString(IDS_SYSERR_NOT_WRITABLE)
                                             : SystemErrorText(denied);
}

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

FileRights RightsOf(const struct stat& st, std::string list) {
  return {st.st_uid, st.st_gid, st.st_mode, std::move(list)};
}

std::vector<gid_t> GroupsOfUser(uid_t uid) { return GroupsFn()(uid); }

ScopedUserGroups::ScopedUserGroups(UserGroupsFn groups) : previous_(std::move(GroupsFn())) {
  GroupsFn() = groups ? std::move(groups) : UserGroupsFn(DatabaseGroups);
}

ScopedUserGroups::~ScopedUserGroups() { GroupsFn() = std::move(previous_); }

bool UserMay(uid_t uid, const FileRights& rights, unsigned perm) {
  if (uid == 0) return true;
  const Grants g = GrantsOf(rights);
  if (uid == rights.uid) return (g.owner & perm) == perm;
  if (const auto user = g.users.find(uid); user != g.users.end())
    return (user->second & perm) == perm;
  // In the group class, any entry of the user's may grant; when one is his and none grants,
  // others' bits do not apply.
  bool member = false;
  const std::vector<gid_t> mine = GroupsOfUser(uid);
  for (const auto& [gid, granted] : g.groups) {
    if (std::find(mine.begin(), mine.end(), gid) == mine.end()) continue;
    if ((granted & perm) == perm) return true;
    member = true;
  }
  return !member && (g.other & perm) == perm;
}

bool OnlyWritersMayWrite(const FileRights& copy, const FileRights& file) {
  const Grants c = GrantsOf(copy), f = GrantsOf(file);
  for (const auto& [uid, granted] : c.users)
    if ((granted & kMayWrite) && !UserMay(uid, file, kMayWrite)) return false;
  for (const auto& [gid, granted] : c.groups) {
    if (!(granted & kMayWrite) || (f.other & kMayWrite)) continue;
    const auto fileGroup = f.groups.find(gid);
    if (fileGroup == f.groups.end() || !(fileGroup->second & kMayWrite)) return false;
  }
  return !(c.other & kMayWrite) || (f.other & kMayWrite);
}

bool GiveCopyRights(int fd, const struct stat& old, const std::string& list, bool hasList) {
  // The file's owner and group where the process may give them (root, or the owner himself):
  // then the copy has the file's very rights, without execution.
  if (::fchown(fd, old.st_uid, old.st_gid) != 0)
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  struct stat now {};
  if (::fstat(fd, &now) != 0) return false;
  if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) {
    if (::fchmod(fd, old.st_mode & 0666) != 0) return false;
    return !hasList || Disk().SetAttribute(fd, kAccessListAttr, list.data(), list.size()) == 0;
  }
  // The saver's own copy: by name, the file's owner and everyone the file lets in, each with
  // what the file grants him; others what the file grants others.
  const Grants g = GrantsOf(RightsOf(old, hasList ? list : std::string()));
  const bool ownGroup = now.st_gid == old.st_gid;
  const auto savers = g.groups.find(now.st_gid);
  std::vector<AclEntry> out{{kAclUserObj, 6, ~0u}};
  unsigned mask = 0;
  auto add = [&](std::uint16_t tag, std::uint32_t id, unsigned perm) {
    perm &= 6;
    out.push_back({tag, static_cast<std::uint16_t>(perm), id});
    mask |= perm;
  };
  std::map<std::uint32_t, unsigned> users = g.users;
  users[old.st_uid] = g.owner;
  users.erase(now.st_uid);
  for (const auto& [uid, perm] : users) add(kAclUser, uid, perm);
  // The saver's group is the copy's owning group: what the file grants it, else others' rights.
  const unsigned groupObj = savers != g.groups.end() ? savers->second : g.other;
  add(kAclGroupObj, ~0u, groupObj);
  for (const auto& [gid, perm] : g.groups)
    if (gid != now.st_gid) add(kAclGroup, gid, perm);
  out.push_back({kAclMask, static_cast<std::uint16_t>(mask), ~0u});
  out.push_back({kAclOther, static_cast<std::uint16_t>(g.other & 6), ~0u});
  std::sort(out.begin(), out.end(), [](const AclEntry& a, const AclEntry& b) {
    return a.tag != b.tag ? a.tag < b.tag : a.id < b.id;
  });
  const std::string own = EncodeAcl(out);
  if (::fchmod(fd, 0600 | ((groupObj & 6) << 3) | (g.other & 6)) != 0) return false;
  if (Disk().SetAttribute(fd, kAccessListAttr, own.data(), own.size()) == 0) return true;
  if (!NoAttributeSupport(errno)) return false;
  // No access lists here: the file's group and bits, which say the same only with that group
  // (or when its group and others get the same).
  const unsigned groupBits = (old.st_mode >> 3) & 6;
  if (!ownGroup && groupBits != (old.st_mode & 6u)) {
    errno = EPERM;
    return false;
  }
  return ::fchmod(fd, 0600 | (old.st_mode & 066)) == 0;
}

}  // namespace tvl
