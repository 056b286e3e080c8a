#include "convert/conversion_table.h"

#include <algorithm>
#include <array>

#include "convert/blowfish.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

// A double-byte character of code page 936: lead byte 0x81-0xFE, trail byte 0x40-0xFE but 0x7F.
bool IsDoubleByteCharacter(unsigned char lead, unsigned char trail) {
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// Splits text that iconv produced (so well-formed UTF-8) into its characters' code points.
std::vector<char32_t> CodePoints(std::string_view utf8) {
  std::vector<char32_t> out;
  char32_t cp;
  for (std::size_t i = 0, len; i < utf8.size(); i += len) {
    len = DecodeUtf8Char(utf8, i, cp);
    if (len == 0) return {};
    out.push_back(cp);
  }
  return out;
}

// The pairs of one record, or nothing when the record is not a run of double-byte pairs.
std::optional<std::vector<ConversionPair>> DecodeRecord(std::string_view record) {
  if (record.size() % kConversionPairSize != 0) return std::nullopt;
  for (std::size_t i = 0; i < record.size(); i += 2) {
    if (!IsDoubleByteCharacter(static_cast<unsigned char>(record[i]),
                               static_cast<unsigned char>(record[i + 1])))
      return std::nullopt;
  }
  std::string utf8;
  if (!LegacyToUtf8(record, utf8, kConversionCodePage)) return std::nullopt;
  const auto chars = CodePoints(utf8);
  // Each double-byte character must stand for exactly one character.
  if (chars.size() * 2 != record.size()) return std::nullopt;
  std::vector<ConversionPair> pairs;
  pairs.reserve(chars.size() / 2);
  for (std::size_t k = 0; k < chars.size(); k += 2) {
    ConversionPair pair;
    AppendUtf8(pair.simplified, chars[k]);
    AppendUtf8(pair.traditional, chars[k + 1]);
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

}  // namespace

std::optional<ConversionTable> ConversionTable::FromRecords(std::vector<std::string> records) {
  ConversionTable table;
  table.pairs_.reserve(records.size());
  for (const std::string& record : records) {
    auto pairs = DecodeRecord(record);
    if (!pairs) return std::nullopt;
    // The first place a character takes decides; later records are consulted only for
    // characters that no earlier record holds.
    for (const ConversionPair& pair : *pairs) {
      char32_t simplified = 0, traditional = 0;
      DecodeUtf8Char(pair.simplified, 0, simplified);
      DecodeUtf8Char(pair.traditional, 0, traditional);
      table.decision_.try_emplace(simplified, traditional);
      table.decision_.try_emplace(traditional, traditional);
    }
    table.pairs_.push_back(std::move(*pairs));
  }
  table.records_ = std::move(records);
  return table;
}

std::optional<ConversionTable> DecipherConversionTable(ByteSpan resource, std::string_view key) {
  const std::size_t count = resource.size() / kConversionRecordSize;
  if (count == 0 || key.empty()) return std::nullopt;
  const CBlowfish cipher(key.data(), static_cast<int>(key.size()));
  std::vector<std::string> records;
  records.reserve(count);
  std::array<char, kConversionRecordSize> buffer;
  for (std::size_t r = 0; r < count; ++r) {
    std::copy_n(resource.begin() + r * kConversionRecordSize, buffer.size(), buffer.begin());
    cipher.Decrypt(buffer.data(), buffer.size());
    const auto end = std::find(buffer.begin(), buffer.end(), '\0');
    records.emplace_back(buffer.begin(), end);
  }
  return ConversionTable::FromRecords(std::move(records));
}

bool LoadConversionTable(ConversionTable& table, ByteSpan resource, std::string_view key) {
  if (auto loaded = DecipherConversionTable(resource, key)) {
    table = std::move(*loaded);
    return true;
  }
  table = ConversionTable();
  ShowMessage(LoadResString(IDS_CONVERSION_LOAD_FAILED), LoadResString(IDS_CAPTION_FILE_ERROR),
              MbIcon::Error);
  return false;
}

bool LoadConversionTable(ConversionTable& table) {
  return LoadConversionTable(table, ConversionTableResource(), ConversionTableKey());
}

}  // namespace tvl
