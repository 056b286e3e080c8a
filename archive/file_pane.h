// The file pane's logic: the list of one BIG archive's entries, the archive and entry
// information it writes into the info pane, and the extract, extract-all and open commands. The
// pane's window shows the list and forwards what the user does; the info pane, the application's
// document opening and the folder picker are reached through small interfaces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/big_archive.h"

namespace tvl {

// The info pane, into which the pane writes its text.
class IInfoPane {
 public:
  virtual ~IInfoPane() = default;
  virtual void SetText(const std::string& text) = 0;
};

// The application's side of opening an extracted entry.
class IEntryOpener {
 public:
  virtual ~IEntryOpener() = default;
  // The kind (0 to 4) of a file by its name: 0 for one the editor does not open.
  virtual int GetFileKind(const std::string& path) const = 0;
  // Opens the file as a document, or activates the one open under that path; false when it
  // cannot be opened (the document reports why).
  virtual bool OpenDocumentFile(const std::string& path) = 0;
  // Whether a document is open on that file.
  virtual bool IsDocumentOpen(const std::string& path) const = 0;
};

// The pane's window.
class IFilePaneView {
 public:
  virtual ~IFilePaneView() = default;
  // The list's items were replaced.
  virtual void OnListFilled() = 0;
  // The logic selected another item (not on a selection the window reported itself).
  virtual void OnSelChanged() = 0;
  // Show the pane and give it the focus.
  virtual void ActivatePane() = 0;
};

// One item of the list: the entry's file name, and the index of its entry.
struct FileListItem {
  std::string text;
  std::uint32_t index = 0;
  bool operator==(const FileListItem&) const = default;
};

class FilePane {
 public:
  // The folder below the program's data folder into which opened entries are extracted; the
  // program never creates it.
  static constexpr const char* kEditedFilesFolder = "TVLEditedFiles";
  // The entries named one by one in the message after an extraction; the rest are counted.
  static constexpr std::size_t kMaxEntriesReported = 20;

  FilePane() = default;
  FilePane(const FilePane&) = delete;
  FilePane& operator=(const FilePane&) = delete;

  void SetInfoWnd(IInfoPane* infoBar) { m_pInfoBar = infoBar; }
  void SetOpener(IEntryOpener* opener) { m_pOpener = opener; }
  void SetView(IFilePaneView* view) { m_pView = view; }

  // Loads an archive: a new one replaces the list; when the list then holds entries, the first
  // is selected, its information shown and the pane shown. A failed load says why in a message
  // naming the archive, and changes nothing else; an empty path changes nothing.
  bool LoadBigFile(const std::string& path);

  // Nonzero when the extract (open false) or open (open true) command can run: an item is
  // selected, and for open the editor opens files of its kind (the kind is returned).
  int CanExtract(bool open) const;
  bool HasFiles() const { return !m_items.empty(); }
  // The open (open), extract and extract-all (all) commands. True when every entry taken was
  // written (and, for open, its document opened); a cancelled folder picker, an entry that
  // could not be extracted or a document that did not open make it false. Extract and extract
  // all end with one message naming every entry that was not written.
  // Open never replaces a copy in TVLEditedFiles that differs from the entry without asking,
  // nor one that an open document holds: that document is brought to the front with a notice,
  // also when the copy equals the entry.
  bool ExtractFiles(bool open, bool all);

  // Writes the selected entry's information into the info pane.
  void ShowEntryInfo();
  // The info text of the selected entry (string 61271 filled in).
  std::string EntryInfoText() const;
  // ", 1.5 KB" for 1536 bytes: empty up to 1024 bytes.
  static std::string FormatSizeSuffix(std::uint32_t bytes);

  // ---- The list ----
  const std::vector<FileListItem>& Items() const { return m_items; }
  int GetCount() const { return static_cast<int>(m_items.size()); }
  // The selected item, -1 when none.
  int GetCurSel() const { return m_nCurSel; }
  // The user selected `item` (-1 for none): the information follows.
  void OnSelChange(int item);
  // A double click on `item`: it is selected, then opened when the editor opens its kind.
  void OnDblClkList(int item);

  const CBigArchive& Archive() const { return m_archive; }
  // What the last extraction did, entry by entry.
  const ExtractResult& LastExtractResult() const { return m_lastResult; }

 private:
  void SetCurSel(int item);
  // One message for the entries the last extraction did not write, each with why.
  void ReportNotExtracted(const std::string& folder) const;
  // The open command for one entry. Nothing when the entry could not be extracted (it is then
  // counted as failed); otherwise whether a document was opened or activated.
  std::optional<bool> OpenEntry(std::uint32_t index, const std::string& folder);

  CBigArchive m_archive;
  std::vector<FileListItem> m_items;
  int m_nCurSel = -1;
  IInfoPane* m_pInfoBar = nullptr;
  IEntryOpener* m_pOpener = nullptr;
  IFilePaneView* m_pView = nullptr;
  ExtractResult m_lastResult;
};

}  // namespace tvl
