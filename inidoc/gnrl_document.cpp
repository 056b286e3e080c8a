/*
 * Keeps the items of a language INI file in memory, reads them from the file's bytes and writes
 * them back around the file's stored lines. A user edit goes from ApplyCellText, which refuses
 * characters that would break a line, through MakeEditedItem, which builds the changed item in the
 * file's encoding, to ModifyItem, which stores it and records the old item for undo. UndoRedo
 * moves records between the undo and redo deques, each time swapping a record with the item it
 * replaces. Opening or starting a new document resets the items, the file and both deques
 * together.
 */
#include "inidoc/gnrl_document.h"

#include <algorithm>

#include "platform/file_io.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/open_file.h"
#include "platform/path_text.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

using namespace tvl;

// Both deques are cleared with the items, because records address items by index and UndoRedo does
// not check that index.
bool CTVLResGNRLDoc::OnNewDocument() {
  m_nKind = kGnrlNone;
  m_items.clear();
  m_file = GNRLFile();
  m_undo.clear();
  m_redo.clear();
  SetModifiedFlag(false);
  return true;
}

bool CTVLResGNRLDoc::OnOpenDocument(const std::string& path) {
  Bytes bytes;
  if (!ReadWholeFileOrReport(path, bytes, IDS_INIDOC_READ_FAILED, MbIcon::Warning)) return false;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The kind comes from the path's name, not from the content; m_items starts as a copy of the
  // items read, and both are later passed to WriteGNRLFile.
  m_file = ReadGNRLFile(GNRLKindFromFileName(path), text);
  m_nKind = m_file.kind;
  m_items = m_file.items;
  m_undo.clear();
  m_redo.clear();
  SetPathName(path);
  SetModifiedFlag(false);
  return true;
}

bool CTVLResGNRLDoc::OnSaveDocument(const std::string& path) {
  std::string out;
  if (!WriteGNRLFile(m_file, m_items, out)) {
    AppMessageBox(LoadResString(IDS_INIDOC_NOTHING_TO_SAVE), MbIcon::Warning);
    return false;
  }
  std::string error;
  // A failed write puts its reason in `error`, which the message shows together with the path.
  if (!WriteFileAtomic(path, AsBytes(out), &error)) {
    AppMessageBox(Format(LoadResString(IDS_INIDOC_WRITE_FAILED), PathForDisplay(path), error), MbIcon::Warning);
    return false;
  }
  SetPathName(path);
  SetModifiedFlag(false);
  return true;
}

bool CTVLResGNRLDoc::ModifyItem(int index, const GNRLItem& item) {
  if (!IsIndex(index)) return false;
  GNRLItem& stored = m_items[static_cast<std::size_t>(index)];
  // An unchanged item returns true without a record, so repeating an edit adds no undo step and
  // leaves the modified flag as it was.
  if (stored == item) return true;
  m_undo.push_back({index, stored});
  stored = item;
  // Beyond kUndoLimit records the oldest, at the front, is dropped: after 51 edits, records 2 to
  // 51 remain.
  if (m_undo.size() > static_cast<std::size_t>(kUndoLimit)) m_undo.pop_front();
  SetModifiedFlag(true);
  return true;
}

bool CTVLResGNRLDoc::UndoRedo(GNRLItem& out, int& index, bool bUndo) {
  auto& source = bUndo ? m_undo : m_redo;
  auto& other = bUndo ? m_redo : m_undo;
  if (source.empty()) return false;
  UndoRecord record = std::move(source.back());
  source.pop_back();
  // Records are made only for indexes of the list, whose length never changes.
  GNRLItem& stored = m_items[static_cast<std::size_t>(record.index)];
  // The item being replaced goes onto the other deque, so an undo followed by a redo brings back
  // the same item.
  other.push_back({record.index, stored});
  stored = record.item;
  out = record.item;
  index = record.index;
  SetModifiedFlag(true);
  return true;
}

std::string CTVLResGNRLDoc::DisplayText(std::string_view raw) const {
  // A legacy-encoded file is converted from the code page; when that fails, or the file is UTF-8,
  // DecodeForDisplay takes the raw text.
  if (!m_file.utf8) {
    std::string out;
    if (LegacyToUtf8(raw, out)) return out;
  }
  return DecodeForDisplay(raw);
}

bool CTVLResGNRLDoc::EncodeText(std::string_view text, std::string& raw,
                                std::string* badChar) const {
  if (m_file.utf8) {
    raw.assign(text);
    return true;
  }
  return Utf8ToLegacy(text, raw, badChar);
}

std::string CTVLResGNRLDoc::CellText(int index, int col) const {
  if (!IsIndex(index)) return {};
  const GNRLItem& item = m_items[static_cast<std::size_t>(index)];
  // Empty font or value fields show as "N/A"; the key is shown even when empty.
  const auto orNA = [this](const std::string& raw) {
    return raw.empty() ? std::string(kNotAvailable) : DisplayText(raw);
  };
  switch (col) {
    case kColKey:
      return DisplayText(item.m_strKey);
    case kColFont:
      return orNA(item.m_strFont);
    case kColPoint:
      // A point size of 0 stands for an item without one.
      return item.m_nPoint == 0 ? std::string(kNotAvailable) : std::to_string(item.m_nPoint);
    case kColStyle:
      if (item.m_nBold == kStyleNone) return std::string(kNotAvailable);
      return LoadResString(item.m_nBold == kStyleRegular ? IDS_STYLE_REGULAR : IDS_STYLE_BOLD);
    case kColValue:
      return orNA(item.m_strValue);
    default:
      return {};
  }
}

std::string CTVLResGNRLDoc::DescriptionSection() const {
  return m_nKind == kGnrlHeaderTemplate ? "HEADERTEMPLATE" : "LANGUAGE";
}

std::string CTVLResGNRLDoc::DescriptionKey(int index) const {
  if (!IsIndex(index)) return {};
  std::string_view key = m_items[static_cast<std::size_t>(index)].m_strKey;
  if (m_nKind == kGnrlHeaderTemplate) {
    // "HeaderTemplate <name>": the block's name, with whatever stood before its ';'.
    key.remove_prefix(std::min<std::size_t>(key.size(), 14));
    key = TrimSpaceTabLeft(key);
  }
  return DisplayText(key);
}

namespace {
// A character that the line could not hold: ';' starts a comment, a quote ends the token, a line
// break ends the line, and '=' inside a key ends the key. Such text would read back as another
// item, so it is refused. Returns the character, or an empty view.
std::string_view FormatBreakingChar(int col, std::string_view text) {
  if (col != CTVLResGNRLDoc::kColKey && col != CTVLResGNRLDoc::kColFont &&
      col != CTVLResGNRLDoc::kColValue)
    return {};
  // Only the key also refuses '='; the point and style columns return an empty view because their
  // text is converted, not written as entered.
  const std::string_view breaking = col == CTVLResGNRLDoc::kColKey ? ";\"\r\n=" : ";\"\r\n";
  const std::size_t at = text.find_first_of(breaking);
  return at == std::string_view::npos ? std::string_view() : text.substr(at, 1);
}
}  // namespace

bool CTVLResGNRLDoc::MakeEditedItem(int index, int col, std::string_view text, GNRLItem& out,
                                    std::string* badChar) const {
  // The same check ApplyCellText makes first, so a direct caller also cannot build an item that
  // breaks its line.
  if (!IsIndex(index) || !FormatBreakingChar(col, text).empty()) return false;
  out = m_items[static_cast<std::size_t>(index)];
  switch (col) {
    case kColKey:
      return EncodeText(text, out.m_strKey, badChar);
    case kColFont:
      return EncodeText(text, out.m_strFont, badChar);
    case kColPoint:
      out.m_nPoint = LeadingInt(text);
      return true;
    case kColStyle:
      // Any text other than empty or the regular label counts as bold, so a mistyped style becomes
      // bold.
      out.m_nBold = text.empty()                               ? kStyleNone
                    : text == LoadResString(IDS_STYLE_REGULAR) ? kStyleRegular
                                                               : kStyleBold;
      return true;
    case kColValue:
      return EncodeText(text, out.m_strValue, badChar);
    default:
      return false;
  }
}

bool CTVLResGNRLDoc::ApplyCellText(int index, int col, std::string_view text,
                                   bool* textRefused) {
  if (textRefused) *textRefused = false;
  // Requiring a valid index here sends a bad index on to MakeEditedItem and the generic failure
  // message.
  if (const std::string_view bad = FormatBreakingChar(col, text); !bad.empty() && IsIndex(index)) {
    // A line break is shown as ↵ because the raw character would not be visible in the message.
    const std::string shown = bad == "\r" || bad == "\n" ? "↵" : std::string(bad);
    AppMessageBox(Format(LoadResString(IDS_INIDOC_FORMAT_CHAR), shown), MbIcon::Warning);
    if (textRefused) *textRefused = true;
    return false;
  }
  GNRLItem item;
  std::string badChar;
  if (MakeEditedItem(index, col, text, item, &badChar) && ModifyItem(index, item)) return true;
  // badChar is filled only by an encoding failure, which tells it apart from a bad index;
  // ModifyItem cannot fail once MakeEditedItem has accepted the index.
  if (!badChar.empty()) {
    if (textRefused) *textRefused = true;
    AppMessageBox(Format(LoadResString(IDS_INIDOC_CANNOT_ENCODE_INPUT), badChar,
                         Format("代码页 %d", LegacyCodePage())),
                  MbIcon::Warning);
  } else {
    AppMessageBox("Modify item failed!", MbIcon::None);
  }
  return false;
}
