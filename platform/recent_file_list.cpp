/*
 * Holds the entries in memory, latest first: ReadList replaces them from the profile, Add and
 * Remove change only memory, and WriteList saves them in one update.
 */
#include "platform/recent_file_list.h"

#include <algorithm>

namespace tvl {

// A size below 1 becomes 1, so there is always at least one slot.
RecentFileList::RecentFileList(int size) : size_(std::max(size, 1)) {}

std::string RecentFileList::EntryKey(int index) { return "File" + std::to_string(index + 1); }

void RecentFileList::ReadList(const Profile& profile) {
  entries_.clear();
  ProfileIni ini;
  profile.Load(ini);
  for (int i = 0; i < size_; ++i) {
    const auto path = ini.Get(kSection, EntryKey(i));
    if (!path || path->empty()) continue;
    if (std::find(entries_.begin(), entries_.end(), *path) == entries_.end()) {
      entries_.push_back(*path);
    }
  }
}

bool RecentFileList::WriteList(Profile& profile) const {
  return profile.Update([&](ProfileIni& ini) {
    int slot = 0;
    for (const std::string& path : entries_) {
      // Slots count only stored entries, so a refused path leaves no gap in File1, File2, …
      if (ini.Set(kSection, EntryKey(slot), path)) ++slot;
    }
    // E.g. two stored entries with size 5 remove File3 to File5.
    for (; slot < size_; ++slot) ini.Remove(kSection, EntryKey(slot));
    return true;
  });
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  const auto found = std::find(entries_.begin(), entries_.end(), path);
  if (found != entries_.end()) entries_.erase(found);
  entries_.insert(entries_.begin(), path);
  if (entries_.size() > static_cast<std::size_t>(size_)) entries_.resize(size_);
}

void RecentFileList::Remove(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return;
  entries_.erase(entries_.begin() + index);
}

}  // namespace tvl
