/*
 * Gives a document its title from its path and keeps its list of observers, telling each one of
 * changes.
 */
#include "platform/document.h"

#include <algorithm>

namespace tvl {

std::string Document::GetTitle(const std::string& untitled) const {
  if (path_.empty()) return untitled;
  // Only '/' separates folders here, so a path with '\' separators comes back whole.
  const auto slash = path_.find_last_of('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

void Document::AddObserver(DocumentObserver* observer) {
  // Duplicates are ignored, so each observer is told once per update.
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void Document::RemoveObserver(DocumentObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void Document::UpdateAllViews(int hint) {
  // A copy: an observer may remove itself while being told.
  const auto observers = observers_;
  // An observer added during this loop is not told until the next update.
  for (auto* o : observers) o->OnDocumentChanged(*this, hint);
}

}  // namespace tvl
