// Text export and import of a table's values. The export is UTF-8 with CR LF line ends: the
// header text, then one line per value, "%06d%04d" (item position, value index) and the value
// with its line breaks written as "[TVL_RES]". Two comment lines after the header record where
// the edit-information label stood, which the import needs to place lines in a later session,
// and which items the table held, so that an import into a table changed since is refused. The
// import reads such a file back, in UTF-8, UTF-16 with a byte-order mark or the legacy code page,
// and replaces the values it names.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "csf/resource_doc.h"
#include "csf/wide_flag.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/open_file.h"
#include "platform/path_text.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

using ImportLine = CTVLResEditorDoc::ImportLine;

constexpr std::string_view kBreakMark = "[TVL_RES]";
constexpr int kBadImportLine = 17;
constexpr std::size_t kPositionDigits = 6;
constexpr std::size_t kIndexDigits = 4;
// The comment line that records the label's position at export time ("-1": none).
constexpr std::string_view kEditInfoMark = ";TVLRes_EditInfo=";
constexpr std::size_t kMaxMarkDigits = 9;
// The comment line that records the table the export was made from: "<count>,<sum>", the sum in
// 16 hexadecimal digits.
constexpr std::string_view kTableMark = ";TVLRes_Table=";
constexpr std::size_t kSumDigits = 16;

// The items of a table as its export numbers them: their count and a sum of their labels in list
// order. The edit-information label is left out: every load puts it at a new place, and the
// position mark says where it stood.
struct TableRecord {
  int count = 0;
  std::uint64_t sum = 0;
  bool operator==(const TableRecord&) const = default;
};

// Appends the value in its export form: every run of CRs before a LF goes with it (CR LF pairs
// become LF until none is left), and every LF becomes the break mark.
void AppendExportValue(std::string& out, std::string_view value) {
  const std::size_t start = out.size();
  for (char c : value) {
    if (c == '\n') {
      while (out.size() > start && out.back() == '\r') out.pop_back();
      out.append(kBreakMark);
    } else {
      out.push_back(c);
    }
  }
}

// What the import reads back for a value: its export form with the break marks as LF again.
std::string ImportedForm(std::string_view value) {
  std::string out;
  AppendExportValue(out, value);
  std::string back;
  back.reserve(out.size());
  std::string_view rest = out;
  for (std::size_t at; (at = rest.find(kBreakMark)) != std::string_view::npos;) {
    back.append(rest.substr(0, at));
    back.push_back('\n');
    rest.remove_prefix(at + kBreakMark.size());
  }
  back.append(rest);
  return back;
}

bool AllDigits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int ParseDigits(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// UTF-8, or the generalised form in which the export writes a value holding a lone surrogate;
// not the halves of a pair (CESU-8), which a save would write as other bytes.
bool IsUtf8Text(std::string_view text) { return IsWtf8(text); }

// The file's text as UTF-8: by its byte-order mark, else UTF-8 when valid, else the legacy code
// page.
bool DecodeImportFile(ByteSpan data, std::string& text) {
  const std::string_view raw(reinterpret_cast<const char*>(data.data()), data.size());
  if (raw.starts_with("\xEF\xBB\xBF")) {
    text = raw.substr(3);
    return IsUtf8Text(text);
  }
  const bool le = raw.starts_with("\xFF\xFE");
  if (le || raw.starts_with("\xFE\xFF")) {
    if (raw.size() % 2 != 0) return false;
    std::u16string units;
    units.reserve(raw.size() / 2 - 1);
    for (std::size_t i = 2; i < raw.size(); i += 2) {
      const auto a = static_cast<unsigned char>(raw[i]);
      const auto b = static_cast<unsigned char>(raw[i + 1]);
      units.push_back(static_cast<char16_t>(le ? a | (b << 8) : (a << 8) | b));
    }
    text = Utf16ToUtf8(units);
    return true;
  }
  if (IsUtf8Text(raw)) {
    text = raw;
    return true;
  }
  return LegacyToUtf8(raw, text);
}

// Reads one line as the import takes it. Returns false for a line that names no value; `skip`
// tells a comment or empty line apart.
bool ParseImportLine(std::string_view raw, ImportLine& out, bool& skip) {
  skip = false;
  std::string_view rest = TrimBlanksLeft(raw);
  if (rest.empty() || rest.front() == ';') {
    skip = true;
    return true;
  }
  std::string line;
  line.reserve(rest.size());
  for (std::size_t at; (at = rest.find(kBreakMark)) != std::string_view::npos;) {
    line.append(rest.substr(0, at));
    line.push_back('\n');
    rest.remove_prefix(at + kBreakMark.size());
  }
  line.append(rest);
  if (const std::size_t crlf = line.find("\r\n"); crlf != std::string::npos) line.erase(crlf, 2);

  if (line.size() < kPositionDigits + kIndexDigits) return false;
  const std::string_view posField = std::string_view(line).substr(0, kPositionDigits);
  std::string_view indexField = std::string_view(line).substr(kPositionDigits, kIndexDigits);
  const bool negative = indexField.front() == '-';
  if (negative) indexField.remove_prefix(1);
  if (!AllDigits(posField) || !AllDigits(indexField)) return false;
  out.pos = ParseDigits(posField);
  out.index = negative ? -ParseDigits(indexField) : ParseDigits(indexField);
  // -1 stands for the current value; lower indexes name none. The position is checked once it
  // is placed on the items of this session.
  if (out.index < -1) return false;
  out.text = line.substr(kPositionDigits + kIndexDigits);
  return true;
}

// The text after `tag` on one of the export's own comment lines, without the blanks around it;
// nothing when `raw` is not that line.
std::optional<std::string_view> MarkText(std::string_view raw, std::string_view tag) {
  raw = TrimBlanksLeft(raw);
  if (!raw.starts_with(tag)) return std::nullopt;
  raw.remove_prefix(tag.size());
  return TrimBlanksRight(raw);
}

// The label's position from the export's comment line, or nothing when `line` is not that line
// (it is then an ordinary comment).
std::optional<int> ReadEditInfoMark(std::string_view line) {
  const std::optional<std::string_view> text = MarkText(line, kEditInfoMark);
  if (!text) return std::nullopt;
  const std::string_view raw = *text;
  if (raw == "-1") return -1;
  if (raw.empty() || raw.size() > kMaxMarkDigits || !AllDigits(raw)) return std::nullopt;
  return ParseDigits(raw);
}

// 64-bit FNV-1a over each label's length (4 bytes) and bytes: any label inserted, deleted,
// renamed or moved changes it.
TableRecord RecordOf(const std::vector<CResItem>& items) {
  TableRecord record;
  std::uint64_t h = 14695981039346656037ull;
  const auto mix = [&h](unsigned char byte) {
    h ^= byte;
    h *= 1099511628211ull;
  };
  for (const CResItem& item : items) {
    if (item.m_strName == kEditInfoLabel) continue;
    ++record.count;
    const auto length = static_cast<std::uint32_t>(item.m_strName.size());
    for (int shift = 0; shift < 32; shift += 8) mix(static_cast<unsigned char>(length >> shift));
    for (char c : item.m_strName) mix(static_cast<unsigned char>(c));
  }
  record.sum = h;
  return record;
}

std::string TableMarkLine(const TableRecord& record) {
  return std::string(kTableMark) + Format("%d,%016llx", record.count,
                                          static_cast<unsigned long long>(record.sum));
}

// The table record from its comment line, or nothing when `line` is not that line (or a damaged
// one: it is then an ordinary comment, as in an older file).
std::optional<TableRecord> ReadTableMark(std::string_view line) {
  const std::optional<std::string_view> text = MarkText(line, kTableMark);
  if (!text) return std::nullopt;
  const std::string_view raw = *text;
  const std::size_t comma = raw.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string_view count = raw.substr(0, comma);
  const std::string_view sum = raw.substr(comma + 1);
  if (count.empty() || count.size() > kMaxMarkDigits || !AllDigits(count) ||
      sum.size() != kSumDigits)
    return std::nullopt;
  TableRecord record;
  record.count = ParseDigits(count);
  for (char c : sum) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    record.sum = record.sum << 4 | static_cast<std::uint64_t>(digit);
  }
  return record;
}

int EditInfoPosition(const std::vector<CResItem>& items) {
  for (const CResItem& item : items)
    if (item.m_strName == kEditInfoLabel) return item.m_nPos;
  return -1;
}

}  // namespace

// The edit-information label takes a new random position at every load, and the export numbers
// lines by position without a line for the label. A file that records where the label stood is
// placed exactly: a line's rank among the exported items is its item's rank among the items now.
// An older file says nothing of it; it can only be placed when it names every item now (taken as
// it is) or all but one (the gap is the label's place then).
bool CTVLResEditorDoc::PlaceImportLines(std::vector<ImportLine>& lines,
                                        std::optional<int> labelThen) const {
  const int count = GetItemCount();
  if (labelThen) {
    std::vector<int> items;  // the positions of the items an export writes, in order
    items.reserve(m_items.size());
    for (int i = 0; i < count; ++i)
      if (m_items[i].m_strName != kEditInfoLabel) items.push_back(i);
    for (ImportLine& line : lines) {
      // The label had no line of its own: a line at its place names no item.
      if (line.pos == *labelThen) return false;
      const int rank = line.pos - (*labelThen >= 0 && line.pos > *labelThen ? 1 : 0);
      if (rank >= static_cast<int>(items.size())) return false;
      line.pos = items[static_cast<std::size_t>(rank)];
    }
    return true;
  }
  std::vector<char> named(static_cast<std::size_t>(count), 0);
  int namedCount = 0;
  for (const ImportLine& line : lines) {
    if (line.pos >= count) return false;
    char& seen = named[static_cast<std::size_t>(line.pos)];
    namedCount += !seen;
    seen = 1;
  }
  if (namedCount == count) return true;
  if (namedCount != count - 1) return false;
  // The one item without a line is the label's place then; with no label now the positions are
  // taken as they are.
  const int gap = static_cast<int>(std::find(named.begin(), named.end(), 0) - named.begin());
  const int labelNow = EditInfoPosition(m_items);
  if (labelNow < 0 || gap == labelNow) return true;
  for (ImportLine& line : lines) {
    const int rank = line.pos - (line.pos > gap ? 1 : 0);
    line.pos = rank + (rank >= labelNow ? 1 : 0);
  }
  return true;
}

std::string CTVLResEditorDoc::ExportTextBytes() const {
  std::string out = ToCrLf(LoadResString(IDS_EXPORT_HEADER));
  const int label = EditInfoPosition(m_items);
  out += std::string(kEditInfoMark) + (label < 0 ? std::string("-1") : Format("%06d", label));
  out += "\r\n";
  out += TableMarkLine(RecordOf(m_items));
  out += "\r\n";
  for (const CResItem& item : m_items) {
    if (item.m_strName == kEditInfoLabel) continue;
    for (int i = 0; i < item.GetValueCount(); ++i) {
      out += Format("%06d%04d", item.m_nPos, i);
      AppendExportValue(out, item.m_aValues[i]);
      out += "\r\n";
    }
  }
  return out;
}

bool CTVLResEditorDoc::ExportText(const std::string& path) const {
  std::string error;
  if (!WriteFileAtomic(path, AsBytes(ExportTextBytes()), &error)) {
    AppMessageBox(Format(LoadResString(IDS_CSF_SAVE_FAILED), PathForDisplay(path), error),
                  MbIcon::Error);
    return false;
  }
  return true;
}

bool CTVLResEditorDoc::ImportText(const std::string& path) {
  Bytes data;
  if (!ReadWholeFileOrReport(path, data, IDS_CSF_OPEN_FAILED, MbIcon::Error)) return false;
  return ImportTextBytes(data, path);
}

bool CTVLResEditorDoc::ImportTextBytes(ByteSpan data, const std::string& path) {
  std::string text;
  if (!DecodeImportFile(data, text)) {
    AppMessageBox(Format(LoadResString(IDS_CSF_IMPORT_NOT_TEXT), PathForDisplay(path)),
                  MbIcon::Error);
    return false;
  }
  // Every line is checked before anything changes.
  std::vector<ImportLine> lines;
  std::optional<int> labelThen;
  bool tableRead = false;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t lf = rest.find('\n');
    std::string_view raw = rest.substr(0, lf);
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    if (raw.ends_with('\r')) raw.remove_suffix(1);  // the CR of the CR LF line end
    if (!labelThen) {
      labelThen = ReadEditInfoMark(raw);
      if (labelThen) continue;
    }
    if (!tableRead) {
      // Lines name items by position: they fit only the items the export was made from.
      if (const std::optional<TableRecord> then = ReadTableMark(raw)) {
        if (*then != RecordOf(m_items)) {
          AppMessageBox(Format(LoadResString(IDS_CSF_IMPORT_TABLE_CHANGED), PathForDisplay(path)),
                        MbIcon::Error);
          return false;
        }
        tableRead = true;
        continue;
      }
    }
    ImportLine line;
    bool skip = false;
    if (!ParseImportLine(raw, line, skip)) {
      ShowOperationError(kBadImportLine, "C");
      return false;
    }
    if (!skip) lines.push_back(std::move(line));
  }
  if (!PlaceImportLines(lines, labelThen)) {
    ShowOperationError(kBadImportLine, "C");
    return false;
  }
  bool changed = false;
  for (ImportLine& line : lines) {
    CResItem& item = m_items[line.pos];
    // A line that reads back exactly what the export wrote for the value leaves the value
    // alone, so an unedited line cannot turn a stored CR LF into LF.
    if (item.GetValueCount() == 0 || ImportedForm(item.GetValue(line.index)) == line.text)
      continue;
    const unsigned wide = ValueWideFlag(line.text);
    if (item.GetValue(line.index) == line.text && item.GetWide(line.index) == wide) continue;
    item.SetValue(std::move(line.text), line.index);
    item.SetWide(wide, line.index);
    changed = true;
  }
  // Only a changed value asks for a save: a file read back as it was written changes nothing.
  if (changed) SetModifiedFlag(true);
  return true;
}

}  // namespace tvl
