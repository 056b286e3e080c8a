#include "archive/file_pane.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <utility>

#include "archive/folder_picker.h"
#include "platform/app_paths.h"
#include "platform/file_io.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/path_text.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

// The info text's numbers are unsigned 32-bit lengths: printed as "%u", so that an archive of
// 2 GB or more does not show a negative length.
std::string UnsignedFormat(std::string_view format) {
  std::string out;
  out.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    out += format[i];
    if (format[i] != '%' || i + 1 >= format.size()) continue;
    const char next = format[++i];
    out += next == 'd' ? 'u' : next;
  }
  return out;
}

std::string OpenFailureText(const BigOpenFailure& failure) {
  switch (failure.error) {
    case BigOpenError::NotBig:
      return LoadResString(IDS_BIG_NOT_BIG);
    case BigOpenError::Truncated:
      return LoadResString(IDS_BIG_TRUNCATED);
    case BigOpenError::Damaged:
      return LoadResString(IDS_BIG_DAMAGED);
    case BigOpenError::Unreadable:
    case BigOpenError::None:
      break;
  }
  return failure.sysError ? SystemErrorText(failure.sysError)
                          : LoadResString(IDS_SYSERR_NOT_REGULAR);
}

std::string ExtractErrorText(ExtractError error) {
  switch (error) {
    case ExtractError::BadName:
      return LoadResString(IDS_EXTRACT_BAD_NAME);
    case ExtractError::ArchiveUnreadable:
    case ExtractError::BadIndex:
    case ExtractError::None:
      return LoadResString(IDS_EXTRACT_ARCHIVE_UNREADABLE);
    case ExtractError::ArchiveChanged:
      return LoadResString(IDS_EXTRACT_ARCHIVE_CHANGED);
    case ExtractError::BadData:
      return LoadResString(IDS_EXTRACT_BAD_DATA);
    case ExtractError::FolderFailed:
      return LoadResString(IDS_EXTRACT_FOLDER_FAILED);
    case ExtractError::WriteFailed:
      break;
  }
  return LoadResString(IDS_EXTRACT_WRITE_FAILED);
}

}  // namespace

bool FilePane::LoadBigFile(const std::string& path) {
  // An empty path (a cancelled open dialog) loads nothing and changes nothing.
  if (path.empty()) return m_archive.Open(path);
  BigOpenFailure failure;
  if (!m_archive.Open(path, &failure)) {
    // The list stays that of the archive loaded before: the message says which one it is, so
    // that it cannot pass for the archive chosen.
    std::string text =
        Format(LoadResString(IDS_BIG_LOAD_FAILED), PathForDisplay(path), OpenFailureText(failure));
    if (m_archive.IsLoaded())
      text += "\n\n" + Format(LoadResString(IDS_BIG_LIST_KEPT), PathForDisplay(m_archive.GetPath()));
    ShowMessage(text, LoadResString(IDS_CAPTION_ERROR), MbIcon::Error);
    return false;
  }

  const std::vector<std::string> names = m_archive.GetDisplayNames();
  std::vector<FileListItem> items;
  items.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    items.push_back({names[i], static_cast<std::uint32_t>(i)});
  // The archive already loaded keeps its list as it is; only the selection starts again.
  if (items != m_items) {
    m_items = std::move(items);
    m_nCurSel = -1;
    if (m_pView) m_pView->OnListFilled();
  }
  if (!m_items.empty()) {
    SetCurSel(0);
    ShowEntryInfo();
    if (m_pView) m_pView->ActivatePane();
  }
  return true;
}

void FilePane::SetCurSel(int item) {
  m_nCurSel = item >= 0 && item < GetCount() ? item : -1;
  if (m_pView) m_pView->OnSelChanged();
}

void FilePane::OnSelChange(int item) {
  m_nCurSel = item >= 0 && item < GetCount() ? item : -1;
  ShowEntryInfo();
}

void FilePane::OnDblClkList(int item) {
  if (item < 0 || item >= GetCount()) return;
  if (item != m_nCurSel) OnSelChange(item);
  ExtractFiles(true, false);
}

int FilePane::CanExtract(bool open) const {
  if (m_nCurSel < 0) return 0;
  if (!open) return 1;
  return m_pOpener ? m_pOpener->GetFileKind(m_items[static_cast<std::size_t>(m_nCurSel)].text) : 0;
}

bool FilePane::ExtractFiles(bool open, bool all) {
  m_lastResult = {};
  // Extract all takes every entry, selected or not: it is enabled whenever the list has one.
  if (all ? !HasFiles() : CanExtract(open) == 0) return false;

  std::string folder;
  if (open) {
    folder = DataPath(kEditedFilesFolder);
  } else {
    CFolderDialog dlg(CurrentProgramLocation().folder, CFolderDialog::BIF_STATUSTEXT);
    dlg.m_bi.title = LoadResString(IDS_PICK_EXTRACT_FOLDER);
    if (dlg.DoModal() != CFolderDialog::IDOK) return false;
    folder = dlg.GetFolderPath();
  }

  std::vector<std::uint32_t> indexes;
  if (all) {
    indexes.reserve(m_items.size());
    for (const FileListItem& item : m_items) indexes.push_back(item.index);
  } else {
    indexes.push_back(m_items[static_cast<std::size_t>(m_nCurSel)].index);
  }

  if (!open) {
    m_lastResult = m_archive.ExtractEntries(indexes, folder);
    if (!m_lastResult.failed.empty()) ReportNotExtracted(folder);
    return m_lastResult.failed.empty();
  }
  // Open: the first entry that gets through is opened, and nothing after it is taken.
  for (const std::uint32_t index : indexes) {
    if (const std::optional<bool> opened = OpenEntry(index, folder))
      return *opened && m_lastResult.failed.empty();
  }
  return false;
}

std::optional<bool> FilePane::OpenEntry(std::uint32_t index, const std::string& folder) {
  auto failed = [&](ExtractError error) -> std::optional<bool> {
    m_lastResult.failed.push_back({index, error});
    return std::nullopt;
  };
  auto open = [&](const std::string& path) {
    return m_pOpener && m_pOpener->OpenDocumentFile(path);
  };
  std::string target;
  if (!m_archive.EntryTarget(index, folder, target)) return failed(ExtractError::BadName);

  // The copy already there may hold the user's saved edits, or back an open document.
  const bool held = m_pOpener && m_pOpener->IsDocumentOpen(target);
  struct stat st {};
  const bool onDisk = ::lstat(target.c_str(), &st) == 0;
  bool same = false;
  if (held || onDisk) {
    Bytes entry;
    ExtractError error = ExtractError::None;
    if (!m_archive.ReadEntry(index, entry, &error)) return failed(error);
    Bytes copy;
    same = onDisk && ReadWholeFile(target, copy) && copy == entry;
  }
  std::string name;
  std::uint32_t size = 0;
  m_archive.GetEntryInfo(index, name, size);
  if (held) {
    // The document comes to the front instead of a new copy, even one equal to the entry: the
    // user is told that the window is the one already open, with any edits it holds.
    if (!open(target)) return false;
    ShowMessage(Format(LoadResString(IDS_BIG_COPY_OPEN), name), LoadResString(IDS_CAPTION_INFO),
                MbIcon::Information);
    return true;
  }
  if (onDisk && !same) {
    // Enter keeps the copy (No opens it as it is): the answer that loses nothing.
    switch (ShowMessage(Format(LoadResString(IDS_BIG_COPY_REPLACE), name),
                        LoadResString(IDS_CAPTION_WARNING), MbIcon::Question,
                        MbButtons::YesNoCancel, MbAnswer::No)) {
      case MbAnswer::Yes:
        break;
      case MbAnswer::No:
        return open(target);
      default:
        return false;
    }
  }
  if (!same) {
    ExtractError error = ExtractError::None;
    if (!m_archive.ExtractEntry(index, folder, target, &error)) return failed(error);
    ++m_lastResult.written;
  }
  return open(target);
}

void FilePane::ReportNotExtracted(const std::string& folder) const {
  const std::vector<ExtractFailure>& failed = m_lastResult.failed;
  std::string text = Format(LoadResString(IDS_BIG_NOT_EXTRACTED),
                            static_cast<unsigned>(failed.size()), PathForDisplay(folder));
  // A box the screen can hold: the first entries by name, then how many more there are.
  const std::size_t shown = std::min(failed.size(), kMaxEntriesReported);
  for (std::size_t i = 0; i < shown; ++i) {
    std::string name;
    std::uint32_t size = 0;
    m_archive.GetEntryInfo(failed[i].index, name, size);
    text += "\n" + name + "：" + ExtractErrorText(failed[i].error);
  }
  if (failed.size() > shown)
    text += "\n" + Format(LoadResString(IDS_BIG_NOT_EXTRACTED_MORE),
                          static_cast<unsigned>(failed.size() - shown));
  ShowMessage(text, LoadResString(IDS_CAPTION_ERROR), MbIcon::Error);
}

void FilePane::ShowEntryInfo() {
  if (m_pInfoBar) m_pInfoBar->SetText(EntryInfoText());
}

std::string FilePane::EntryInfoText() const {
  std::string path;
  std::uint32_t length = 0;
  m_archive.GetArchiveInfo(path, length);
  std::string name;
  std::uint32_t size = 0;
  if (m_nCurSel >= 0)
    m_archive.GetEntryInfo(m_items[static_cast<std::size_t>(m_nCurSel)].index, name, size);
  return Format(UnsignedFormat(LoadResString(IDS_BIG_INFO)), PathForDisplay(path),
                static_cast<unsigned>(m_items.size()), static_cast<unsigned>(length),
                FormatSizeSuffix(length), name, static_cast<unsigned>(size),
                FormatSizeSuffix(size));
}

std::string FilePane::FormatSizeSuffix(std::uint32_t bytes) {
  static constexpr const char* kUnits[] = {"", " KB", " MB", " GB", " TB"};
  double x = bytes;
  if (x <= 1024) return {};
  int k = 0;
  while (x > 1024 && k < 4) {
    x /= 1024;
    ++k;
  }
  // Written without the locale: the suffix always has a decimal point, never a comma.
  char digits[32];
  const auto end =
      std::to_chars(digits, digits + sizeof digits, x, std::chars_format::fixed, 2).ptr;
  std::string number(digits, end);
  while (!number.empty() && number.back() == '0') number.pop_back();
  if (!number.empty() && number.back() == '.') number.pop_back();
  return ", " + number + kUnits[k];
}

}  // namespace tvl
