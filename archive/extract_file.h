// Where an extracted entry goes, and how it is written there: only inside the chosen folder,
// never through a symbolic link, and never as a half-written file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/big_archive.h"
#include "platform/file_io.h"

namespace tvl {

// Splits an entry name (text) into the folders and the file name it names below the target
// folder. Both '\' and '/' separate folders; an empty part between two separators is skipped.
// False for a name that would leave the folder or names no file: empty, absolute, beginning with
// a drive letter, holding a "." or ".." part, or ending in a separator.
bool SplitEntryName(std::string_view name, std::vector<std::string_view>& parts);

// The path of the file that `parts` name below `folder`, as the user sees it.
std::string JoinTargetPath(const std::string& folder, const std::vector<std::string_view>& parts);

// One file written below an open folder. Open() walks down the folders of the name, creating
// the missing ones and refusing to pass through a symbolic link or a file, then begins a save of
// the file in the last one (see AtomicFile); Commit() puts it in place. Destroying it
// uncommitted leaves an existing target untouched.
class ExtractedFile {
 public:
  ExtractedFile() = default;
  ExtractedFile(const ExtractedFile&) = delete;
  ExtractedFile& operator=(const ExtractedFile&) = delete;

  // `folderFd`: the chosen folder, open; `parts`: from SplitEntryName. Returns FolderFailed or
  // WriteFailed on failure.
  ExtractError Open(int folderFd, const std::vector<std::string_view>& parts);
  bool Write(ByteSpan data);
  bool Commit();

 private:
  std::unique_ptr<AtomicFile> file_;
};

}  // namespace tvl
