// Who may do what to a file: its access list and extended attributes, whether the running user
// may write it (the kernel's answer), and whether another user may (one function, in the order
// the access-list rules are applied). The save layer's own part; nothing here shows a box.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tvl {

// The access list beyond the permission bits, as the kernel keeps it.
inline constexpr char kAccessListAttr[] = "system.posix_acl_access";
// The attribute that gives a program its capabilities; the kernel drops it on a write in place.
inline constexpr char kCapabilityAttr[] = "security.capability";

bool NoAttributeSupport(int err);

// The value of the attribute `attr` of the file `name` in `dirFd`, or `has` false when it has
// none (or its file system knows none). False with errno when it cannot be read.
bool ReadAttribute(int dirFd, const std::string& name, const char* attr, std::string& value,
                   bool& has);
// The access list of the file `name`, or `has` false when it has none.
bool ReadAccessList(int dirFd, const std::string& name, std::string& list, bool& has);
// Gives the file `fd` every extended attribute of `name` but the access lists, with its value;
// false when one cannot be read or set.
bool CopyAttributes(int dirFd, const std::string& name, int fd);

// The running user's answer, from the kernel (root, the process's groups, read-only mounts,
// immutable files): 0 when he may write the existing file `name`, or when there is none; else
// the error number.
int WriteDenied(int dirFd, const std::string& name);
// The reason a save may not write `name`, or an empty text when it may. A symbolic link there
// is replaced itself (the folder form), so its target is not asked.
std::string ReplaceRefusal(int dirFd, const std::string& name);

// Whether the effective user is in the group `gid`.
bool InGroup(gid_t gid);

// What a file grants, as its mode and access list say.
struct FileRights {
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  std::string list;  // the access list in the kernel's form; empty when there is none
};
FileRights RightsOf(const struct stat& st, std::string list = {});

// Permission bits as the access lists use them.
inline constexpr unsigned kMayRead = 4, kMayWrite = 2;

// Whether the user `uid` may do `perm` to a file with `rights`, in the order the kernel applies
// them: root; the owner; a named user (under the mask); the group class (the owning group and
// named groups, under the mask) when one of the user's groups is there, granting or not; other.
// The user's groups come from the system's user database (see ScopedUserGroups).
bool UserMay(uid_t uid, const FileRights& rights, unsigned perm);
// Whether everyone who may write `copy` may write `file` too, as far as the copy's mode and
// access list tell: its owner, its named users, its groups and others.
bool OnlyWritersMayWrite(const FileRights& copy, const FileRights& file);

// The groups of the user `uid`, from the user database; tests install their own.
using UserGroupsFn = std::function<std::vector<gid_t>(uid_t)>;
std::vector<gid_t> GroupsOfUser(uid_t uid);
class ScopedUserGroups {
 public:
  explicit ScopedUserGroups(UserGroupsFn groups);
  ~ScopedUserGroups();
  ScopedUserGroups(const ScopedUserGroups&) = delete;
  ScopedUserGroups& operator=(const ScopedUserGroups&) = delete;

 private:
  UserGroupsFn previous_;
};

// Gives the kept copy `fd` of the file `old` (with its access list) rights such that those
// who may read the file may read it and those who may write the file may write it, and no one
// else: the file's owner, group and mode where the process may give them; else it stays the
// saver's, with an access list that lets in exactly those the file lets in; without access
// lists, the file's group and mode bits. False (errno set) when none of that can be given.
bool GiveCopyRights(int fd, const struct stat& old, const std::string& list, bool hasList);

}  // namespace tvl
