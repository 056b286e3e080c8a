/*
 * Names, finds and clears the hidden files a save keeps beside its target. A name joins a stem of
 * the file's name, twelve characters drawn from the system's random source, and a suffix for the
 * kind; recognition checks this exact shape, so the random part must be present. FindWholeCopy
 * reads the file under a shared lock, then picks the newest kept copy that passes the link, size
 * and rights checks and differs from the file. Clearing goes through ClearCopy, which acts only on
 * the regular file it found under that name and, when the caller permits, empties a copy it cannot
 * remove.
 */
#include "platform/whole_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/file_rights.h"
#include "platform/path_links.h"

namespace tvl {
namespace {

// IsSaveFileName requires exactly this many characters between the stem and the suffix.
constexpr std::size_t kRandomLength = 12;
constexpr char kRandomChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

const char* Suffix(SaveFileKind kind) {
  switch (kind) {
    case SaveFileKind::New:
      return ".tvlnew";
    case SaveFileKind::Copy:
      return ".tvlcopy";
    case SaveFileKind::Old:
      return ".tvlold";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

// The file's part of the names: a long name is shortened and marked with a hash of the whole,
// which leaves room within the file system's limit.
std::string Stem(const std::string& name) {
  // Names up to 200 bytes are used whole. Longer ones keep 180 bytes plus '~' and 16 hex digits,
  // 197 bytes in all.
  if (name.size() <= 200) return name;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a: the same on every build
  for (const unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  // Holds 16 hex digits and the terminator.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return name.substr(0, 180) + "~" + hex;
}

bool IsRandomChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Closes its descriptor when it leaves scope, so every early return in its users releases it.
struct OpenFile {
  int fd = -1;
  struct stat st {};
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }
};

// Opens the kept copy `name` as it is (no link followed) and tells what it is.
bool OpenCopy(int dirFd, const std::string& name, int flags, OpenFile& f) {
  f.fd = ::openat(dirFd, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // Refuses a symbolic link and anything but a regular file. O_NONBLOCK keeps the open from
  // waiting on a FIFO under that name, which S_ISREG then rejects.
  return f.fd >= 0 && ::fstat(f.fd, &f.st) == 0 && S_ISREG(f.st.st_mode);
}

// Removes, or else empties, the kept copy `name`, found still to be that file.
void ClearCopy(int dirFd, const std::string& name, bool mayEmpty) {
  OpenFile f;
  // O_PATH gives the file's identity (device, inode, link count) without read or write access.
  if (!OpenCopy(dirFd, name, O_PATH, f)) return;
  // RemoveIfSame gets the identity just found. Emptying is tried only if it returns false, the
  // caller allows emptying, and the file has a single link.
  if (RemoveIfSame(dirFd, name, f.st.st_dev, f.st.st_ino) || !mayEmpty || f.st.st_nlink != 1)
    return;
  OpenFile w;
  // Reopens for writing and checks again that this is the same single-link file, so the truncate
  // cannot reach a different file placed under the name between the two opens.
  if (OpenCopy(dirFd, name, O_WRONLY, w) && w.st.st_dev == f.st.st_dev &&
      w.st.st_ino == f.st.st_ino && w.st.st_nlink == 1)
    (void)::ftruncate(w.fd, 0);
}

}  // namespace

std::string SaveFileName(const std::string& name, SaveFileKind kind) {
  // From the system at each name: a forked copy of the program draws its own.
  unsigned char bytes[kRandomLength];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    // getrandom may return fewer bytes than asked or be interrupted. EINTR retries; any other
    // failure fills the rest from std::random_device.
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (errno != EINTR) {
      std::random_device device;
      for (; got < sizeof bytes; ++got) bytes[got] = static_cast<unsigned char>(device());
    }
  }
  std::string out = "." + Stem(name) + ".";
  // Each byte picks one of 62 characters by remainder. Example: byte 200 gives 200 % 62 = 14,
  // which is 'o'.
  for (const unsigned char b : bytes) out += kRandomChars[b % (sizeof kRandomChars - 1)];
  return out + Suffix(kind);
}

bool IsSaveFileName(const std::string& entry, const std::string& name, SaveFileKind kind) {
  const std::string head = "." + Stem(name) + ".";
  const std::string tail = Suffix(kind);
  // Length, prefix and suffix are checked before the random part, so a name without it never
  // matches.
  if (entry.size() != head.size() + kRandomLength + tail.size() || !entry.starts_with(head) ||
      !entry.ends_with(tail))
    return false;
  for (std::size_t i = head.size(); i < head.size() + kRandomLength; ++i)
    if (!IsRandomChar(entry[i])) return false;
  return true;
}

SaveFiles AllSaveFilesBeside(int dirFd, const std::string& name) {
  SaveFiles out;
  // Opening "." relative to dirFd gives fdopendir its own descriptor, which closedir then closes
  // while dirFd stays open.
  const int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return out;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return out;
  }
  const std::string head = "." + Stem(name) + ".";
  while (const dirent* e = ::readdir(dir)) {
    const std::string entry = e->d_name;
    // A cheap prefix filter; survivors are then checked against each kind.
    if (!entry.starts_with(head)) continue;
    if (IsSaveFileName(entry, name, SaveFileKind::New)) out.news.push_back(entry);
    if (IsSaveFileName(entry, name, SaveFileKind::Copy)) out.copies.push_back(entry);
    if (IsSaveFileName(entry, name, SaveFileKind::Old)) out.olds.push_back(entry);
  }
  ::closedir(dir);
  return out;
}

std::vector<std::string> SaveFilesBeside(int dirFd, const std::string& name, SaveFileKind kind) {
  // Reads the folder anew on each call.
  SaveFiles all = AllSaveFilesBeside(dirFd, name);
  switch (kind) {
    case SaveFileKind::New:
      return std::move(all.news);
    case SaveFileKind::Copy:
      return std::move(all.copies);
    case SaveFileKind::Old:
      return std::move(all.olds);
  }
  return {};
}

bool FindWholeCopy(const std::string& path, Bytes& copy, std::string& copyPath) {
  Target t;
  // Gives up when the path cannot be resolved or WriteDenied reports that the user may not write
  // the file.
  if (!ResolveTarget(path, t, nullptr) || WriteDenied(t.dirFd, t.name) != 0) return false;
  // The file as it is between saves: a save of it in progress ends first.
  const int fileFd = OpenLocked(t.dirFd, t.name, LOCK_SH);
  if (fileFd < 0) return false;
  struct stat fs {};
  Bytes now;
  std::string list;
  bool hasList = false;
  // Content, status and access list are all read while the shared lock is held, so they describe
  // one state of the file.
  const bool fileOk = ::fstat(fileFd, &fs) == 0 && ReadAll(fileFd, now) &&
                      ReadAccessList(t.dirFd, t.name, list, hasList);
  ::close(fileFd);
  if (!fileOk) return false;
  const FileRights file = RightsOf(fs, hasList ? list : std::string());
  // Only the newest copy that its maker could have left is the whole version: an older one is
  // older than that save.
  bool found = false;
  struct timespec newest {};
  std::string newestName;
  for (const std::string& name : SaveFilesBeside(t.dirFd, t.name, SaveFileKind::Copy)) {
    OpenFile f;
    // Skips a copy that cannot be opened as a regular file, that has other links, or that is
    // empty.
    if (!OpenCopy(t.dirFd, name, O_RDONLY, f) || f.st.st_nlink != 1 || f.st.st_size == 0)
      continue;
    std::string copyList;
    bool copyHasList = false;
    if (!ReadAccessList(t.dirFd, name, copyList, copyHasList)) continue;
    const FileRights rights = RightsOf(f.st, copyHasList ? copyList : std::string());
    // The copy's owner must be allowed to write the file, and no one outside the file's writers
    // may write the copy.
    if (!UserMay(f.st.st_uid, file, kMayWrite) || !OnlyWritersMayWrite(rights, file)) continue;
    const struct timespec m = f.st.st_mtim;
    // Only a strictly newer modification time replaces the current best; on a tie the copy found
    // first stays.
    if (found && (m.tv_sec < newest.tv_sec ||
                  (m.tv_sec == newest.tv_sec && m.tv_nsec <= newest.tv_nsec)))
      continue;
    Bytes content;
    // A copy is read only when it becomes the best, and `copy` is overwritten each time, so at the
    // end it holds newestName's content.
    if (!ReadAll(f.fd, content)) continue;
    found = true;
    newest = m;
    newestName = name;
    copy = std::move(content);
  }
  // A copy identical to the current file has nothing to offer.
  if (!found || copy == now) return false;
  copyPath = RawPathIn(t.dirFd, newestName);
  return true;
}

void RemoveOtherCopies(const std::string& path, const std::string& keep) {
  Target t;
  if (!ResolveTarget(path, t, nullptr)) return;
  for (const std::string& name : SaveFilesBeside(t.dirFd, t.name, SaveFileKind::Copy))
    if (RawPathIn(t.dirFd, name) != keep) ClearCopy(t.dirFd, name, false);
}

void ClearKeptCopies(int dirFd, const std::vector<std::string>& copies, const std::string& keep) {
  for (const std::string& copy : copies)
    if (copy != keep) ClearCopy(dirFd, copy, true);
}

}  // namespace tvl
