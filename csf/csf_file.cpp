/*
 * Reads and writes CSF string tables on raw bytes. ReadCsf checks the header, then walks label
 * records and their string records until the bytes end, checking each length against the bytes
 * left before reading it, decoding values through DecodeValue and reporting progress per label
 * through ProgressScope; it drops any edit-information label in the file and can insert a fresh
 * one from MakeEditInfoItem. WriteCsf runs a first pass that checks the format's limits and sizes
 * the buffer, then writes the records with EncodeValue and trims the buffer. DescribeCsfProblem
 * and LabelForMessage turn a refused save into message text.
 */
#include "csf/csf_file.h"

#include <bit>
#include <cstring>
#include <utility>

#include "platform/format.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

constexpr std::uint8_t kSignature[4] = {0x20, 0x46, 0x53, 0x43};  // " FSC"
constexpr std::uint8_t kLabelTag[4] = {0x20, 0x4C, 0x42, 0x4C};   // " LBL"
// String record tags: [version 2][W form].
constexpr std::uint8_t kStringTags[2][2][4] = {
    {{0x20, 0x52, 0x54, 0x53}, {0x57, 0x52, 0x54, 0x53}},  // " RTS", "WRTS"
    {{0x20, 0x72, 0x74, 0x53}, {0x57, 0x72, 0x74, 0x53}},  // " rtS", "WrtS"
};
// A label header: tag, string count in byte 4, name length in byte 8; ReadCsf requires bytes 5-7
// and 9-11 to be zero.
constexpr std::size_t kLabelHeaderSize = 12;
// A string header: tag, the value's UTF-16 unit count as 16 bits at offset 4, and bytes 6-7 zero.
constexpr std::size_t kStringHeaderSize = 8;
// The W form's extra-length field; ReadCsf takes only its first byte as the length.
constexpr std::size_t kExtraLengthSize = 4;
// The largest count a 16-bit header field holds; ReadCsf reads the label and string counts with
// U16.
constexpr unsigned kMaxCount16 = 0xFFFF;

// Little-endian 16 bits: bytes 0x34 0x12 give 0x1234.
unsigned U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

// Loads the progress bar for the time of a read and takes it away at the end, however it ends.
class ProgressScope {
 public:
  explicit ProgressScope(IProgressSink* sink) : sink_(sink) {
    if (sink_) sink_->EnableStatusProgress(100);
  }
  // Runs on every return from ReadCsf, error returns included, so the bar never stays up.
  ~ProgressScope() {
    if (sink_) sink_->EnableStatusProgress(-1);
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  // Sends the position only when it grew.
  void Report(int pos) {
    // Integer percentages repeat across labels, so only a larger position is sent.
    if (sink_ && pos > last_) {
      sink_->SetStatusProgress(pos);
      last_ = pos;
    }
  }

 private:
  IProgressSink* sink_;
  int last_ = 0;
};

// The UTF-16 unit at `p` of the stored (inverted) value.
inline unsigned Unit(const std::uint8_t* p) { return ~U16(p) & 0xFFFF; }
inline bool IsHigh(unsigned u) { return u >= 0xD800 && u <= 0xDBFF; }
inline bool IsLow(unsigned u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Decodes `units` stored units at `p` into UTF-8 (WTF-8 for a lone surrogate), the whole value at
// once so that no pair is split. Returns the wide flag: 1 when any unit is 256 or more.
unsigned DecodeValue(const std::uint8_t* p, std::size_t units, std::string& out) {
  // Most values are ASCII: four stored units at a time, each (NOT c, 0xFF) with NOT c >= 0x80.
  constexpr std::uint64_t kAsciiMask = 0xFF80FF80FF80FF80ull;
  // Length of the leading run of ASCII units, which can be copied byte for byte.
  std::size_t ascii = 0;
  // The 64-bit word matches the stored byte layout only on little-endian hosts; elsewhere the unit
  // loop below finds the whole run.
  if constexpr (std::endian::native == std::endian::little) {
    for (; ascii + 4 <= units; ascii += 4) {
      std::uint64_t w;
      std::memcpy(&w, p + 2 * ascii, sizeof w);
      if ((w & kAsciiMask) != kAsciiMask) break;
    }
  }
  while (ascii < units && Unit(p + 2 * ascii) < 0x80) ++ascii;
  // All ASCII: each character is just the inverted low byte; the wide flag is 0.
  if (ascii == units) {
    out.resize(units);
    char* d = out.data();
    for (std::size_t i = 0; i < units; ++i) d[i] = static_cast<char>(~p[2 * i]);
    return 0;
  }

  // First pass: the exact length, so the text is allocated once.
  std::size_t length = ascii;
  // OR of every unit past the ASCII run; it reaches 0x100 exactly when some unit does, and the run
  // itself is below 0x80.
  unsigned any = 0;
  for (std::size_t i = ascii; i < units; ++i) {
    const unsigned u = Unit(p + 2 * i);
    any |= u;
    // UTF-8 lengths: U+00E9 takes 2 bytes, U+4E2D 3, a high-low pair 4 (and consumes both units),
    // a lone surrogate 3.
    if (u < 0x80) {
      length += 1;
    } else if (u < 0x800) {
      length += 2;
    } else if (IsHigh(u) && i + 1 < units && IsLow(Unit(p + 2 * i + 2))) {
      length += 4;
      ++i;
    } else {
      length += 3;
    }
  }
  // The second pass must classify each unit as the first did, so d ends exactly at the end of
  // `out`.
  out.resize(length);
  char* d = out.data();
  for (std::size_t i = 0; i < ascii; ++i) *d++ = static_cast<char>(~p[2 * i]);
  for (std::size_t i = ascii; i < units; ++i) {
    unsigned u = Unit(p + 2 * i);
    if (u < 0x80) {
      *d++ = static_cast<char>(u);
    } else if (u < 0x800) {
      *d++ = static_cast<char>(0xC0 | (u >> 6));
      *d++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (IsHigh(u) && i + 1 < units && IsLow(Unit(p + 2 * i + 2))) {
      // Pair to code point: 0xD83D, 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      const unsigned cp = 0x10000 + ((u - 0xD800) << 10) + (Unit(p + 2 * i + 2) - 0xDC00);
      ++i;
      *d++ = static_cast<char>(0xF0 | (cp >> 18));
      *d++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *d++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *d++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *d++ = static_cast<char>(0xE0 | (u >> 12));
      *d++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      *d++ = static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return any >= 0x100 ? 1 : 0;
}

// Encodes UTF-8 (or WTF-8) text as inverted UTF-16LE at `d`, which has room for two bytes per
// input byte. Returns the number of units, or -1 when the text is not UTF-8.
long EncodeValue(std::string_view text, std::uint8_t* d) {
  // Each input byte yields at most two output bytes: 1-byte ASCII gives one unit, 2- and 3-byte
  // sequences one unit, 4-byte sequences two units.
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::uint8_t* const start = d;
  auto put = [&d](unsigned u) {
    d[0] = static_cast<std::uint8_t>(~u);
    d[1] = static_cast<std::uint8_t>(~(u >> 8));
    d += 2;
  };
  std::size_t i = 0;
  while (i < n) {
    const unsigned b0 = s[i];
    // ASCII fast path: the inverted high byte of a unit below 0x80 is always 0xFF.
    if (b0 < 0x80) {
      d[0] = static_cast<std::uint8_t>(~b0);
      d[1] = 0xFF;
      d += 2;
      ++i;
      continue;
    }
    char32_t cp;
    const std::size_t len = DecodeUtf8Char(text, i, cp);
    // Units already written stay in the buffer; WriteCsf clears it when it refuses.
    if (len == 0) return -1;
    // Above the BMP a surrogate pair: U+1F600 becomes 0xD83D, 0xDE00.
    if (cp >= 0x10000) {
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      put(cp);
    }
    i += len;
  }
  return (d - start) / 2;
}

// Little-endian 32 bits; WriteCsf uses it for every header count and length.
void PutU32(std::uint8_t* d, unsigned v) {
  d[0] = static_cast<std::uint8_t>(v);
  d[1] = static_cast<std::uint8_t>(v >> 8);
  d[2] = static_cast<std::uint8_t>(v >> 16);
  d[3] = static_cast<std::uint8_t>(v >> 24);
}

}  // namespace

// Built in the state a read item has (m_nOp read, m_nCur 0), at the given position.
CResItem MakeEditInfoItem(int pos) {
  CResItem item;
  item.m_strName = std::string(kEditInfoLabel);
  item.AppendValue("Tavrel语言编辑器", {}, 1);
  item.AppendValue("3.00", {}, 0);
  item.m_nOp = ITEM_STATE_READ;
  item.m_nCur = 0;
  item.m_nPos = pos;
  return item;
}

// Everything is built in a local table and moved into `out` only on success, so an error leaves
// `out` as it was.
int ReadCsf(ByteSpan data, CsfTable& out, const CsfReadOptions& options) {
  ProgressScope progress(options.progress);
  const std::uint8_t* const base = data.data();
  const std::size_t size = data.size();
  if (size < kCsfHeaderSize || std::memcmp(base, kSignature, 4) != 0) return CSF_BAD_HEADER;

  CsfTable table;
  table.header.version = base[4];
  std::memcpy(table.header.reserved.data(), base + 16, table.header.reserved.size());
  // Version 2 selects the second tag pair; any other version the first.
  const auto& tags = kStringTags[table.header.version == 2 ? 1 : 0];
  // Changes while reading: +1 when the edit-information item is inserted, -1 for each one dropped,
  // so the final check counts only the items kept.
  long labelsExpected = U16(base + 8);
  const long stringsExpected = U16(base + 12);
  // Where the edit-information label goes; it is placed when the list reaches that length.
  long editInfoAt = -1;
  // With editInfoDraw 7 and 5 labels in the header the item goes at index 2; with 0 labels at
  // index 0.
  if (options.editInfoDraw >= 0)
    editInfoAt = labelsExpected == 0 ? 0 : options.editInfoDraw % labelsExpected;

  // One more than the header's count, for the inserted edit-information item.
  table.items.reserve(static_cast<std::size_t>(labelsExpected) + 1);
  long stringsRead = 0;
  long progressSum = 0;
  std::size_t p = kCsfHeaderSize;
  // The bytes, not the header's counts, drive the loop; the counts are compared after the last
  // record.
  while (p < size) {
    if (size - p < kLabelHeaderSize) return CSF_BAD_LABEL;
    // Checked before each label, so the item lands when the list has exactly editInfoAt entries,
    // and only once.
    if (editInfoAt >= 0 && static_cast<long>(table.items.size()) == editInfoAt) {
      table.items.push_back(MakeEditInfoItem(static_cast<int>(editInfoAt)));
      ++labelsExpected;
      editInfoAt = -1;
    }
    const std::uint8_t* h = base + p;
    if (std::memcmp(h, kLabelTag, 4) != 0 || h[5] || h[6] || h[7] || h[9] || h[10] || h[11])
      return CSF_BAD_LABEL;
    const unsigned strings = h[4];
    const std::size_t nameLength = h[8];
    p += kLabelHeaderSize;
    if (size - p < nameLength) return CSF_BAD_LABEL;

    CResItem item;
    item.m_strName.assign(reinterpret_cast<const char*>(base + p), nameLength);
    p += nameLength;
    // A dropped label is still parsed in full, to advance p and to count its strings.
    const bool dropped = EqualNoCase(item.m_strName, kEditInfoLabel);
    // A label without strings still gets one empty value, marked by its state.
    if (strings == 0) {
      item.AppendValue({});
      item.m_nOp = ITEM_STATE_NO_STRINGS;
    } else {
      item.m_aValues.resize(strings);
      item.m_aExtras.resize(strings);
      item.m_aWide.resize(strings);
      item.m_aWForm.resize(strings);
      for (unsigned k = 0; k < strings; ++k) {
        if (size - p < kStringHeaderSize) return CSF_BAD_STRING;
        const std::uint8_t* s = base + p;
        const bool wForm = std::memcmp(s, tags[1], 4) == 0;
        if ((!wForm && std::memcmp(s, tags[0], 4) != 0) || s[6] || s[7]) return CSF_BAD_STRING;
        const std::size_t units = U16(s + 4);
        p += kStringHeaderSize;
        // Compared as (bytes left) / 2 so that 2 * units is never formed against a shorter
        // remainder.
        if ((size - p) / 2 < units) return CSF_BAD_STRING;
        item.m_aWide[k] = DecodeValue(base + p, units, item.m_aValues[k]);
        p += 2 * units;
        if (wForm) {
          if (size - p < kExtraLengthSize) return CSF_BAD_STRING;
          const std::size_t extraLength = base[p];
          p += kExtraLengthSize;
          if (size - p < extraLength) return CSF_BAD_STRING;
          item.m_aExtras[k].assign(reinterpret_cast<const char*>(base + p), extraLength);
          p += extraLength;
          item.m_aWForm[k] = 1;
        }
        // Counts dropped labels' strings as well, because the header's string count includes them.
        ++stringsRead;
      }
      item.m_nOp = ITEM_STATE_READ;
    }

    // With 4 labels the positions sent are 25, 50, 75 and 100.
    progressSum += 100;
    if (labelsExpected > 0) progress.Report(static_cast<int>(progressSum / labelsExpected));

    if (dropped) {
      --labelsExpected;
    } else {
      // The position is the index among kept items, an inserted edit-information item included.
      item.m_nPos = static_cast<int>(table.items.size());
      table.items.push_back(std::move(item));
    }
  }
  // Any disagreement with the header rejects the whole file.
  if (static_cast<long>(table.items.size()) != labelsExpected || stringsRead != stringsExpected)
    return CSF_BAD_COUNT;
  out = std::move(table);
  return CSF_OK;
}

bool WriteCsf(std::span<const CResItem> items, const CsfHeader& header, Bytes& out,
              CsfWriteProblem* problem) {
  out.clear();
  // Records the first offending item and empties `out`, so a refused save yields no partial bytes.
  auto refuse = [&](CsfLimit kind, std::size_t index, int value, std::size_t count) {
    if (problem) {
      problem->kind = kind;
      problem->item = static_cast<int>(index);
      problem->label = items[index].m_strName;
      problem->value = value;
      problem->count = count;
    }
    out.clear();
    return false;
  };
  // An item that writes without strings contributes no string records, whatever its value list
  // holds.
  auto stringCount = [](const CResItem& item) {
    return item.WritesWithoutStrings() ? std::size_t{0} : item.m_aValues.size();
  };
  auto extraOf = [](const CResItem& item, std::size_t k) -> std::string_view {
    return k < item.m_aExtras.size() ? std::string_view(item.m_aExtras[k]) : std::string_view();
  };

  // The edit-information label goes only where the table has room for it (the reader drops it
  // anyway); the counts that decide are those of the labels written.
  auto isEditInfo = [](const CResItem& item) { return EqualNoCase(item.m_strName, kEditInfoLabel); };
  std::size_t allStrings = 0, infoLabels = 0, infoStrings = 0;
  for (const CResItem& item : items) {
    allStrings += stringCount(item);
    if (isEditInfo(item)) {
      ++infoLabels;
      infoStrings += stringCount(item);
    }
  }
  // Dropping the edit-information label is chosen only when the full table exceeds a 16-bit count;
  // if the rest still does, the first pass refuses.
  const bool leaveOutEditInfo = items.size() > kMaxCount16 || allStrings > kMaxCount16;
  auto written = [&](const CResItem& item) { return !(leaveOutEditInfo && isEditInfo(item)); };
  const std::size_t totalLabels = items.size() - (leaveOutEditInfo ? infoLabels : 0);
  const std::size_t totalStrings = allStrings - (leaveOutEditInfo ? infoStrings : 0);

  // First pass: what the format can hold, and room enough for the bytes (a value takes at most
  // two bytes per byte of its UTF-8 text).
  std::size_t bound = kCsfHeaderSize;
  std::size_t labels = 0;
  std::size_t strings = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CResItem& item = items[i];
    if (!written(item)) continue;
    // The count reported is the labels that would be written, not the running index.
    if (++labels > kMaxCount16) return refuse(CsfLimit::TooManyLabels, i, -1, totalLabels);
    if (item.m_strName.size() > kCsfMaxNameBytes) return refuse(CsfLimit::NameTooLong, i, -1, 0);
    const std::size_t n = stringCount(item);
    if (n > kCsfMaxValues) return refuse(CsfLimit::TooManyValues, i, -1, 0);
    strings += n;
    if (strings > kMaxCount16) return refuse(CsfLimit::TooManyStrings, i, -1, totalStrings);
    bound += kLabelHeaderSize + item.m_strName.size();
    for (std::size_t k = 0; k < n; ++k) {
      const std::string_view extra = extraOf(item, k);
      if (extra.size() > kCsfMaxExtraBytes)
        return refuse(CsfLimit::ExtraTooLong, i, static_cast<int>(k), 0);
      // An upper bound: the extra-length field is counted even for values that end up without the
      // W form.
      bound += kStringHeaderSize + 2 * item.m_aValues[k].size() + kExtraLengthSize + extra.size();
    }
  }

  out.resize(bound);
  std::uint8_t* d = out.data();
  std::memcpy(d, kSignature, 4);
  // Written as a 32-bit field, but only the low byte of the version is kept.
  PutU32(d + 4, static_cast<std::uint8_t>(header.version));
  PutU32(d + 8, static_cast<unsigned>(totalLabels));
  PutU32(d + 12, static_cast<unsigned>(totalStrings));
  std::memcpy(d + 16, header.reserved.data(), header.reserved.size());
  d += kCsfHeaderSize;

  const auto& tags = kStringTags[header.version == 2 ? 1 : 0];
  for (std::size_t i = 0; i < items.size(); ++i) {
    const CResItem& item = items[i];
    if (!written(item)) continue;
    const std::size_t n = stringCount(item);
    std::memcpy(d, kLabelTag, 4);
    PutU32(d + 4, static_cast<unsigned>(n));
    PutU32(d + 8, static_cast<unsigned>(item.m_strName.size()));
    std::memcpy(d + 12, item.m_strName.data(), item.m_strName.size());
    d += kLabelHeaderSize + item.m_strName.size();
    for (std::size_t k = 0; k < n; ++k) {
      const std::string_view extra = extraOf(item, k);
      // The W form is kept when the value was read in it or when it now carries an extra value.
      const bool wForm = !extra.empty() || (k < item.m_aWForm.size() && item.m_aWForm[k] != 0);
      std::memcpy(d, tags[wForm ? 1 : 0], 4);
      // Encoded straight into place after its header; the unit count is known and written only
      // afterwards.
      const long units = EncodeValue(item.m_aValues[k], d + kStringHeaderSize);
      if (units < 0) return refuse(CsfLimit::NotText, i, static_cast<int>(k), 0);
      // Checked after encoding, since the unit count of a value is known only then.
      if (units > static_cast<long>(kCsfMaxValueUnits))
        return refuse(CsfLimit::ValueTooLong, i, static_cast<int>(k), 0);
      PutU32(d + 4, static_cast<unsigned>(units));
      d += kStringHeaderSize + 2 * units;
      if (wForm) {
        PutU32(d, static_cast<unsigned>(extra.size()));
        std::memcpy(d + kExtraLengthSize, extra.data(), extra.size());
        d += kExtraLengthSize + extra.size();
      }
    }
  }
  // Trims the buffer from the first pass's bound to the bytes written.
  out.resize(static_cast<std::size_t>(d - out.data()));
  return true;
}

std::string LabelForMessage(std::string_view label) {
  constexpr std::size_t kColumns = 60;
  std::string shown = DecodeForDisplay(label);
  if (DisplayWidth(shown) <= kColumns) return shown;
  // Past 60 columns the text is cut to 59 columns and the ellipsis added.
  return std::string(CutToWidth(shown, kColumns - 1)) + "…";
}

std::string DescribeCsfProblem(const CsfWriteProblem& problem) {
  const std::string label = LabelForMessage(problem.label);
  const int valueNumber = problem.value + 1;  // values are numbered from 1, as the item dialog does
  switch (problem.kind) {
    case CsfLimit::TooManyLabels:
      return Format(LoadResString(IDS_CSF_LIMIT_LABELS), static_cast<int>(problem.count));
    case CsfLimit::TooManyStrings:
      return Format(LoadResString(IDS_CSF_LIMIT_STRINGS), static_cast<int>(problem.count));
    case CsfLimit::TooManyValues:
      return Format(LoadResString(IDS_CSF_LIMIT_VALUES), label);
    case CsfLimit::NameTooLong:
      return Format(LoadResString(IDS_CSF_LIMIT_NAME), label);
    case CsfLimit::ExtraTooLong:
      return Format(LoadResString(IDS_CSF_LIMIT_EXTRA), label, valueNumber);
    case CsfLimit::ValueTooLong:
      return Format(LoadResString(IDS_CSF_LIMIT_VALUE_LENGTH), label, valueNumber);
    case CsfLimit::NotText:
      return Format(LoadResString(IDS_CSF_LIMIT_NOT_TEXT), label, valueNumber);
    case CsfLimit::None:
      break;
  }
  // CsfLimit::None gives an empty message.
  return {};
}

}  // namespace tvl
