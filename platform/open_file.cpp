/*
 * Before a document is read, offers back a whole copy that FindWholeCopy reports beside it, asking
 * at most once per run for each state of that copy. Then it reads the file, or reports the failure
 * in the caller's message box.
 */
#include "platform/open_file.h"

#include <sys/stat.h>

#include <mutex>
#include <set>

#include "platform/format.h"
#include "platform/path_text.h"
#include "platform/resources.h"
#include "platform/standard_ids.h"
#include "platform/whole_copy.h"

namespace tvl {

void OfferWholeCopy(const std::string& path) {
  Bytes copy;
  std::string copyPath;
  if (!FindWholeCopy(path, copy, copyPath)) return;
  // Asked once a run for each copy: a user who keeps the file as it is is not asked at every
  // read.
  struct stat st {};
  if (::lstat(copyPath.c_str(), &st) != 0) return;
  // The key joins the copy's path, inode and modification time, so a copy rewritten or replaced
  // under the same name counts as new and is asked about again.
  const std::string key = copyPath + "\n" + std::to_string(st.st_ino) + "\n" +
                          std::to_string(st.st_mtim.tv_sec) + "." +
                          std::to_string(st.st_mtim.tv_nsec);
  static std::mutex mutex;
  static std::set<std::string> asked;
  {
    const std::lock_guard lock(mutex);
    // insert fails for a key already in the set: this copy was offered before in this run, so
    // nothing is shown.
    if (!asked.insert(key).second) return;
  }
  const std::string text = Format(LoadResString(IDS_WHOLE_COPY_FOUND), PathForDisplay(path),
                                  PathForDisplay(copyPath));
  const bool restore = AppMessageBox(text, MbIcon::Warning, MbButtons::YesNo) == MbAnswer::Yes;
  RemoveOtherCopies(path, copyPath);
  if (!restore) return;
  // A completed save removes the copy it restored.
  std::string error;
  if (!WriteFileAtomic(path, copy, &error))
    AppMessageBox(Format(LoadResString(IDS_WHOLE_COPY_RESTORE_FAILED), PathForDisplay(path), error),
                  MbIcon::Error);
}

bool ReadWholeFileOrReport(const std::string& path, Bytes& out, unsigned messageId, MbIcon icon) {
  OfferWholeCopy(path);
  std::string error;
  if (ReadWholeFile(path, out, &error)) return true;
  AppMessageBox(Format(LoadResString(messageId), PathForDisplay(path), error), icon);
  return false;
}

}  // namespace tvl
