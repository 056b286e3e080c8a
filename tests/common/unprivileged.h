// Runs part of a test as an ordinary user. Root may write any file, so a test of what a user may
// not write runs the write in a child process that has dropped to the user nobody.
#pragma once

#include <grp.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tvltest {

constexpr uid_t kNobodyUid = 65534;
constexpr gid_t kNobodyGid = 65534;

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// The user the child runs as: nobody under root, else the current user.
inline uid_t OrdinaryUid() { return RunningAsRoot() ? kNobodyUid : ::geteuid(); }
inline gid_t OrdinaryGid() { return RunningAsRoot() ? kNobodyGid : ::getegid(); }

// Runs `body` in a child process as the user `uid` with the primary group `gid` and the further
// `groups` (numeric ids: none needs an entry in the user database), which only root can become;
// nothing when no such child could be run (the test then skips). A child that ends abnormally
// gives a text that says so, which no test expects.
inline std::optional<std::string> AsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
                                         const std::function<std::string()>& body) {
  constexpr int kCannotDrop = 77;
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(fds[0]);
    if (RunningAsRoot() && (::setgroups(groups.size(), groups.data()) != 0 ||
                            ::setgid(gid) != 0 || ::setuid(uid) != 0))
      ::_exit(kCannotDrop);
    if (::geteuid() == 0 || ::geteuid() != uid) ::_exit(kCannotDrop);
    // As a process the user started himself: changing ids made it undumpable, which closes its
    // own /proc/self to it.
    ::prctl(PR_SET_DUMPABLE, 1);
    const std::string out = body();
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) ::_exit(1);
      done += static_cast<std::size_t>(n);
    }
    // No destructors and no exit handlers: the parent's folders and files are its own.
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop) return std::nullopt;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the child process ended abnormally (status " + std::to_string(status) + ")";
  return out;
}

// Runs `body` in a child process as an ordinary user (see AsUser): nobody under root, else the
// current user.
inline std::optional<std::string> AsOrdinaryUser(const std::function<std::string()>& body) {
  return AsUser(OrdinaryUid(), OrdinaryGid(), {}, body);
}

}  // namespace tvltest
