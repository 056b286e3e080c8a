// The recent-file list kept in the profile INI file: section "Recent File List", keys "File1"
// to "File<size>", the latest first.
#pragma once

#include <string>
#include <vector>

#include "platform/profile.h"

namespace tvl {

class RecentFileList {
 public:
  static constexpr const char* kSection = "Recent File List";
  static constexpr int kDefaultSize = 5;

  explicit RecentFileList(int size = kDefaultSize);

  // Reads "File1".."File<size>"; empty and repeated entries are skipped.
  void ReadList(const Profile& profile);
  // Writes the entries in one save: "File<n>" for each, and removes the keys of unused slots.
  // An entry that cannot be stored in an INI line (a line break in the path) is left out.
  bool WriteList(Profile& profile) const;

  // Puts `path` first; an equal entry further down moves up instead of being repeated (paths
  // compare byte for byte: the caller passes absolute, canonical paths). The list keeps `size`.
  void Add(const std::string& path);
  // Removes the entry at `index` (0 = latest); an index out of range does nothing.
  void Remove(int index);

  int GetSize() const { return size_; }
  // The entries, latest first: at most GetSize(), none empty.
  const std::vector<std::string>& Entries() const { return entries_; }

  // "File1" .. for slot 0 ..
  static std::string EntryKey(int index);

 private:
  int size_;
  std::vector<std::string> entries_;
};

}  // namespace tvl
