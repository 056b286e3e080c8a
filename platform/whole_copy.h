// The files a save keeps beside the file it writes, found again by their pattern: a hidden name
// made of the file's name, a random part and the kind (".<name>.<random>.tvlnew" for the new
// file, ".tvlcopy" for the whole copy of an in-place write, ".tvlold" for the old file while
// several saves commit together). A name without the random part is never the save's.
#pragma once

#include <string>
#include <vector>

#include "platform/file_io.h"

namespace tvl {

enum class SaveFileKind { New, Copy, Old };

// A fresh name of that kind beside the file `name`.
std::string SaveFileName(const std::string& name, SaveFileKind kind);
// Whether `entry` is a name of that kind beside the file `name`.
bool IsSaveFileName(const std::string& entry, const std::string& name, SaveFileKind kind);
// The names of that kind beside `name` in the folder `dirFd`.
std::vector<std::string> SaveFilesBeside(int dirFd, const std::string& name, SaveFileKind kind);
// All of them, by kind, from one look at the folder.
struct SaveFiles {
  std::vector<std::string> news, copies, olds;
};
SaveFiles AllSaveFilesBeside(int dirFd, const std::string& name);

// The newest whole copy that an in-place save of `path` left beside it because it was cut
// short, when one is worth offering to the running user: he may write the file; the copy is a
// regular file with one link, not empty, different from what the file holds now; its owner may
// write the file, and nobody who may not could write the copy. Its content and path.
bool FindWholeCopy(const std::string& path, Bytes& copy, std::string& copyPath);
// Removes the kept copies of `path` other than `keep` (a path as FindWholeCopy gave it) where
// the user may: once he has chosen, the older ones are of no use.
void RemoveOtherCopies(const std::string& path, const std::string& keep);
// After a completed save, or once an in-place save has its own copy `keep`: every other kept
// copy of the file (`copies`, as found when the save began) is removed, or emptied where it may
// only be written (an empty copy is never offered).
void ClearKeptCopies(int dirFd, const std::vector<std::string>& copies, const std::string& keep);

}  // namespace tvl
