/*
 * Resolves a save path into an open folder descriptor and a final name. It walks the path one
 * component at a time with O_PATH descriptors and fstatat, never following a link on the way, so
 * each symbolic link is checked and its target spliced into the components still to walk. A Target
 * closes its folder when destroyed. SameSaveTarget compares two such resolutions, and the path
 * helpers show a folder descriptor's path through FdPath and PathForDisplay.
 */
#include "platform/path_links.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <utility>

#include "platform/file_io.h"
#include "platform/path_text.h"
#include "platform/resources.h"
#include "platform/standard_ids.h"

namespace tvl {
namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The parts of `path` between slashes, "." dropped.
void SplitInto(const std::string& path, std::deque<std::string>& parts, bool front) {
  std::deque<std::string> mine;
  std::size_t at = 0;
  // at <= size makes the loop visit the part after the last slash; at = size + 1 ends it. For
  // "a//b/./" the parts are a and b, while ".." is kept.
  while (at <= path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    std::string part = path.substr(at, end - at);
    if (!part.empty() && part != ".") mine.push_back(std::move(part));
    at = end + 1;
  }
  if (front) {
    // With front set, a link's target goes before the components still to walk, in the target's
    // own order.
    parts.insert(parts.begin(), mine.begin(), mine.end());
  } else {
    parts.insert(parts.end(), mine.begin(), mine.end());
  }
}

bool ReadLinkAt(int dirFd, const std::string& name, std::string& target) {
  target.assign(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(dirFd, name.c_str(), target.data(), target.size());
    if (n < 0) return false;
    // A result that fills the whole buffer may be cut short, so the buffer doubles and readlinkat
    // runs again; only a shorter result is complete.
    if (static_cast<std::size_t>(n) < target.size()) {
      target.resize(static_cast<std::size_t>(n));
      return true;
    }
    target.resize(target.size() * 2);
  }
}

// The kernel's rule for links in a world-writable sticky folder: only the follower's own or
// the folder owner's.
bool MayFollow(int dirFd, const struct stat& link) {
  struct stat dir {};
  if (::fstat(dirFd, &dir) != 0) return false;
  return !((dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH)) || link.st_uid == ::geteuid() ||
         link.st_uid == dir.st_uid;
}

}  // namespace

Target::~Target() {
  if (dirFd >= 0) ::close(dirFd);
}

bool ResolveTarget(const std::string& path, Target& t, std::string* error) {
  if (path.empty()) {
    SetError(error, SystemErrorText(ENOENT));
    return false;
  }
  // Each folder is opened from the one before without following a link; a link found at any
  // step is judged, read and put in its place in what is left of the path.
  int fd = ::open(path.front() == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, SystemErrorText(errno));
    return false;
  }
  auto fail = [&](int err, std::string text = {}) {
    ::close(fd);
    SetError(error, text.empty() ? SystemErrorText(err) : std::move(text));
    return false;
  };
  std::deque<std::string> parts;
  SplitInto(path, parts, false);
  // A path of only slashes and dots, or one ending in a slash not after "..", names a folder, not
  // a file to save.
  if (parts.empty() || (path.back() == '/' && parts.back() != ".."))
    return fail(EISDIR);
  int hops = 0;
  while (!parts.empty()) {
    const std::string part = std::move(parts.front());
    parts.pop_front();
    const bool last = parts.empty();
    struct stat st {};
    const bool exists = ::fstatat(fd, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    // A missing component is allowed only as the last one, the file a save creates; errno still
    // holds the fstatat error here.
    if (!exists && (errno != ENOENT || !last)) return fail(errno);
    if (exists && S_ISLNK(st.st_mode)) {
      if (++hops > 40) return fail(ELOOP);
      if (!MayFollow(fd, st)) return fail(0, LoadResString(IDS_SAVE_FOREIGN_LINK));
      std::string target;
      if (!ReadLinkAt(fd, part, target)) return fail(errno);
      if (target.empty()) return fail(ENOENT);
      // An absolute target restarts the walk at the root; a relative one continues from the link's
      // own folder, with fd unchanged.
      if (target.front() == '/') {
        const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (root < 0) return fail(errno);
        ::close(fd);
        fd = root;
      }
      // A link to a folder at the end still names a folder.
      SplitInto(target, parts, true);
      if (parts.empty() || (last && target.back() == '/' && parts.back() != ".."))
        return fail(EISDIR);
      continue;
    }
    // The last component is the file name, and fd stays open on its folder; a last ".." names a
    // folder and fails below.
    if (last && part != "..") {
      if (exists && S_ISDIR(st.st_mode)) return fail(EISDIR);
      t.name = part;
      break;
    }
    if (last) return fail(EISDIR);
    const int next = ::openat(fd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      // Made a link since it was looked at: looked at again.
      if (errno == ENOTDIR || errno == ELOOP) {
        if (++hops > 40) return fail(ELOOP);
        parts.push_front(part);
        continue;
      }
      return fail(errno);
    }
    ::close(fd);
    fd = next;
  }
  // NAME_MAX is checked only once the walk ends, because a link may have replaced the name first
  // seen.
  if (t.name.size() > NAME_MAX) return fail(ENAMETOOLONG);
  t.dirFd = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (t.dirFd < 0) return fail(errno);
  ::close(fd);
  return true;
}

std::string RawPathIn(int dirFd, const std::string& name) {
  std::error_code ec;
  const std::filesystem::path dir =
      std::filesystem::read_symlink(FdPath(dirFd), ec);
  // When the folder's path cannot be read through FdPath, the bare name is returned.
  return ec ? name : (dir / name).string();
}

std::string PathIn(int dirFd, const std::string& name) {
  return PathForDisplay(RawPathIn(dirFd, name));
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
  // The same folder and name match even before the file exists; otherwise both names must exist as
  // one inode, compared without following a final link.
  if (da.st_dev == db.st_dev && da.st_ino == db.st_ino && ta.name == tb.name) return true;
  return ::fstatat(ta.dirFd, ta.name.c_str(), &fa, AT_SYMLINK_NOFOLLOW) == 0 &&
         ::fstatat(tb.dirFd, tb.name.c_str(), &fb, AT_SYMLINK_NOFOLLOW) == 0 &&
         fa.st_dev == fb.st_dev && fa.st_ino == fb.st_ino;
}

}  // namespace tvl
