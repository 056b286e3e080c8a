// The import file (.CSD): a 12-byte header, then one record per value that a comparison found
// added, missing or different. Integers are little-endian; strings carry the length prefix of
// the old archive format (one byte below 255, else 0xFF and a u16 below 65,534, else 0xFF 0xFFFF
// and a u32).
//
// Header: " DSC", a format byte (offset 4), two zero bytes, the record count as two base-512
// digits (offset 7 the count modulo 512, offset 8 the count divided by 512), three zero bytes.
// Files of the original program carry format byte 0: exactly `count` records are read and the
// values are in the legacy code page (wide flag 1) or one byte per character (wide flag 0).
// Files this program writes carry format byte 1: the values are UTF-8 and the records run to
// the end of the file, since the count field cannot hold every number (it is still filled in
// when it can, for the old readers, and 0 otherwise).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "compare/import_item.h"
#include "platform/file_io.h"

namespace tvl {

inline constexpr char kCsdDefaultName[] = "Ra2csimp.csd";
inline constexpr std::size_t kCsdHeaderSize = 12;
// Format byte of the files this program writes.
inline constexpr std::uint8_t kCsdFormatUtf8 = 1;

// Appends `text` with its length prefix.
void AppendArchiveString(Bytes& out, std::string_view text);

// Builds an import file in memory, record by record.
class CsdWriter {
 public:
  CsdWriter();

  void Add(int kind, std::string_view label, int index, int wide, std::string_view value,
           std::string_view extra);
  void Add(const ImportItem& record) {
    Add(record.nKind, record.strLabel, record.nIndex, record.nWide, record.strValue,
        record.strExtra);
  }

  std::size_t Count() const { return count_; }
  // The whole file, with the record count in the header. The writer is left empty.
  Bytes Finish();

 private:
  Bytes bytes_;
  std::size_t count_ = 0;
};

// The bytes of a whole file holding `records`.
Bytes EncodeImportFile(const std::vector<ImportItem>& records);

enum class CsdStatus {
  Ok,
  BadHeader,  // not an import file
  BadRecord,  // a record cut short, a string longer than the bytes left, a value that is not
              // text in its code page, or a record no string table can hold (a label, extra
              // value, value or value index beyond what a label record holds)
};

// Parses a whole file into `items` (file order, none selected). On failure `items` is empty.
CsdStatus ParseImportFile(ByteSpan data, std::vector<ImportItem>& items);

// The reader of the item-selection dialog: parses, and on failure shows the load-failure box
// (message 61228 with the code M0002, caption 61220, error icon). Returns true when loaded;
// on failure `items` is empty.
bool ReadImportFile(ByteSpan data, std::vector<ImportItem>& items);

}  // namespace tvl
