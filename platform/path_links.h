// Where a path leads: the folder, opened step by step, and the name of the file in it, with
// symbolic links followed as the kernel follows them. In a folder that everyone may write and
// that has the sticky bit, a link (at any step of the path) is followed only when it is the
// user's own or the folder owner's.
#pragma once

#include <string>

namespace tvl {

// A save's target: its folder, open, and its name there.
struct Target {
  int dirFd = -1;
  std::string name;
  Target() = default;
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  ~Target();
};

// Resolves `path` into `t`; the file itself need not exist. On failure, the reason.
bool ResolveTarget(const std::string& path, Target& t, std::string* error);

// The path of `name` in the open folder `dirFd`, and that path as the user is shown it.
std::string RawPathIn(int dirFd, const std::string& name);
std::string PathIn(int dirFd, const std::string& name);

// True when the two paths name the same existing file (same device and inode).
bool SameFile(const std::string& a, const std::string& b);
// True when saves to the two paths would write one file: their links resolved as a save resolves
// them (dangling links and linked folders too), the same name in the same folder, or two names
// of one existing file.
bool SameSaveTarget(const std::string& a, const std::string& b);

}  // namespace tvl
