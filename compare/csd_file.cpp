#include "compare/csd_file.h"

#include <cstring>
#include <string>

#include "csf/csf_file.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

constexpr std::uint8_t kSignature[4] = {0x20, 0x44, 0x53, 0x43};  // " DSC"
constexpr std::size_t kCountLow = 7;
constexpr std::size_t kCountHigh = 8;
constexpr std::size_t kCountBase = 512;
// The reader's own error code in the load-failure message (area "M").
constexpr int kReaderErrorCode = 2;

void AppendU16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void AppendU32(Bytes& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Reads from a byte span, never past its end.
class Cursor {
 public:
  explicit Cursor(ByteSpan data) : data_(data) {}

  bool AtEnd() const { return pos_ == data_.size(); }
  std::size_t Left() const { return data_.size() - pos_; }

  bool U8(std::uint8_t& v) {
    if (Left() < 1) return false;
    v = data_[pos_++];
    return true;
  }
  bool U16(std::uint16_t& v) {
    if (Left() < 2) return false;
    v = static_cast<std::uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (Left() < 4) return false;
    v = 0;
    for (int k = 3; k >= 0; --k) v = v << 8 | data_[pos_ + static_cast<std::size_t>(k)];
    pos_ += 4;
    return true;
  }
  bool Int(int& v) {
    std::uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<int>(u);  // kept as read: the 32 bits, taken as signed
    return true;
  }
  // A length-prefixed string. Every length form the old archive format can write is accepted,
  // also a longer form than needed; the Unicode marker (0xFF 0xFFFE) is not a length.
  bool String(std::string_view& s) {
    std::uint8_t b;
    if (!U8(b)) return false;
    std::size_t len = b;
    if (b == 0xFF) {
      std::uint16_t w;
      if (!U16(w) || w == 0xFFFE) return false;
      len = w;
      if (w == 0xFFFF) {
        std::uint32_t d;
        if (!U32(d)) return false;
        len = d;
      }
    }
    if (len > Left()) return false;
    s = {reinterpret_cast<const char*>(data_.data() + pos_), len};
    pos_ += len;
    return true;
  }

 private:
  ByteSpan data_;
  std::size_t pos_ = 0;
};

// One byte per character, U+0000 to U+00FF: how the original program kept values whose UTF-16
// units were all below 256.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// A value a table can save and give back as it was (UTF-8, or WTF-8 for the lone surrogates a
// table's value may hold), within the units a string record holds.
bool IsTableValue(std::string_view value) {
  std::u16string units;
  return IsWtf8(value) && Utf8ToUtf16(value, units) && units.size() <= kCsfMaxValueUnits;
}

bool ReadRecord(Cursor& in, bool legacy, ImportItem& item) {
  std::string_view label, value, extra;
  if (!in.Int(item.nKind) || !in.String(label) || !in.Int(item.nIndex) || !in.Int(item.nWide) ||
      !in.String(value) || !in.String(extra)) {
    return false;
  }
  // What no string table can hold is refused here: applied by the import, it would stop every
  // later save of the table. A value index past the last a label can have would add a value
  // beyond them.
  if (!LabelFits(label) || extra.size() > kCsfMaxExtraBytes || item.nIndex < 0 ||
      static_cast<std::size_t>(item.nIndex) >= kCsfMaxValues) {
    return false;
  }
  item.strLabel.assign(label);
  item.strExtra.assign(extra);
  item.bSelected = 0;
  if (!legacy) {
    item.strValue.assign(value);
  } else if (item.nWide == 0) {
    item.strValue = Latin1ToUtf8(value);
  } else if (!LegacyToUtf8(value, item.strValue)) {
    return false;
  }
  return IsTableValue(item.strValue);
}

}  // namespace

void AppendArchiveString(Bytes& out, std::string_view text) {
  const std::size_t len = text.size();
  if (len < 0xFF) {
    out.push_back(static_cast<std::uint8_t>(len));
  } else if (len < 0xFFFE) {
    out.push_back(0xFF);
    AppendU16(out, static_cast<std::uint16_t>(len));
  } else {
    // Longer than a u32 cannot be: no value, label or extra of a string table comes near it.
    out.push_back(0xFF);
    AppendU16(out, 0xFFFF);
    AppendU32(out, static_cast<std::uint32_t>(len));
  }
  out.insert(out.end(), text.begin(), text.end());
}

CsdWriter::CsdWriter() : bytes_(kCsdHeaderSize, 0) {
  std::memcpy(bytes_.data(), kSignature, sizeof kSignature);
  bytes_[4] = kCsdFormatUtf8;
}

void CsdWriter::Add(int kind, std::string_view label, int index, int wide, std::string_view value,
                    std::string_view extra) {
  AppendU32(bytes_, static_cast<std::uint32_t>(kind));
  AppendArchiveString(bytes_, label);
  AppendU32(bytes_, static_cast<std::uint32_t>(index));
  AppendU32(bytes_, static_cast<std::uint32_t>(wide));
  AppendArchiveString(bytes_, value);
  AppendArchiveString(bytes_, extra);
  ++count_;
}

Bytes CsdWriter::Finish() {
  // The count field holds two base-512 digits in one byte each, so only counts whose low digit
  // is below 256 fit; otherwise it says 0, and our reader goes by the file's end anyway.
  const std::size_t low = count_ % kCountBase, high = count_ / kCountBase;
  if (low <= 0xFF && high <= 0xFF) {
    bytes_[kCountLow] = static_cast<std::uint8_t>(low);
    bytes_[kCountHigh] = static_cast<std::uint8_t>(high);
  }
  Bytes out = std::move(bytes_);
  *this = CsdWriter();
  return out;
}

Bytes EncodeImportFile(const std::vector<ImportItem>& records) {
  CsdWriter writer;
  for (const auto& r : records) writer.Add(r);
  return writer.Finish();
}

CsdStatus ParseImportFile(ByteSpan data, std::vector<ImportItem>& items) {
  items.clear();
  if (data.size() < kCsdHeaderSize || std::memcmp(data.data(), kSignature, sizeof kSignature) != 0 ||
      data[5] != 0 || data[6] != 0 || data[9] != 0 || data[10] != 0 || data[11] != 0) {
    return CsdStatus::BadHeader;
  }
  const bool legacy = data[4] != kCsdFormatUtf8;
  const std::size_t count = data[kCountHigh] * kCountBase + data[kCountLow];
  Cursor in(data.subspan(kCsdHeaderSize));
  std::vector<ImportItem> read;
  while (legacy ? read.size() < count : !in.AtEnd()) {
    ImportItem item;
    if (!ReadRecord(in, legacy, item)) return CsdStatus::BadRecord;
    read.push_back(std::move(item));
  }
  items = std::move(read);
  return CsdStatus::Ok;
}

bool ReadImportFile(ByteSpan data, std::vector<ImportItem>& items) {
  if (ParseImportFile(data, items) == CsdStatus::Ok) return true;
  ShowMessage(Format(LoadResString(IDS_LOAD_FAILED), std::string("M"), kReaderErrorCode),
              LoadResString(IDS_CAPTION_ERROR), MbIcon::Error);
  return false;
}

}  // namespace tvl
