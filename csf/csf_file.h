// CSF string tables: a 24-byte header (" FSC"), then label records (" LBL", string count, name),
// each followed by its string records (" RTS"/"WRTS", or " rtS"/"WrtS" in version 2), whose
// values are UTF-16LE with every byte inverted and whose W form adds an 8-bit extra value.
//
// The reader and the writer work on bytes alone, so the document, the compare and the tests share
// them. Values become UTF-8 (WTF-8 for lone surrogates) and go back unit for unit; names and extra
// values stay raw bytes, kept whole.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "csf/res_item.h"
#include "platform/file_io.h"
#include "platform/progress.h"

namespace tvl {

inline constexpr std::size_t kCsfHeaderSize = 24;

struct CsfHeader {
  int version = 3;                           // the byte at offset 4; 2 selects " rtS"/"WrtS"
  std::array<std::uint8_t, 8> reserved{};    // bytes 16-23, written back as read
  bool operator==(const CsfHeader&) const = default;
};

struct CsfTable {
  CsfHeader header;
  std::vector<CResItem> items;  // m_nPos = index, m_nCur 0, m_nOp 1 (0 for a label without strings)
};

// Reader error codes, shown as C0001 ... with the load-failure message.
enum CsfReadError : int {
  CSF_OK = 0,
  CSF_BAD_HEADER = 1,   // no " FSC", or shorter than the header
  CSF_BAD_LABEL = 3,    // bad or cut label header or name
  CSF_BAD_STRING = 4,   // bad or cut string record, value or extra value
  CSF_BAD_COUNT = 5,    // the header's label or string count disagrees with the records
};

struct CsfReadOptions {
  // A number from 0 to 32767 that places the edit-information label at (number % label count),
  // or -1 to read the table without it. Edit-information labels already in the file are dropped
  // either way.
  int editInfoDraw = -1;
  // Told 0-100 while reading (range 100 at the start, -1 at the end); none when null.
  IProgressSink* progress = nullptr;
};

// Reads a whole table. Returns CSF_OK and fills `out`, or an error code and leaves `out` as it was.
int ReadCsf(ByteSpan data, CsfTable& out, const CsfReadOptions& options = {});

// The edit-information item at position `pos`.
CResItem MakeEditInfoItem(int pos);

// What one label record can hold. The writer refuses more (CsfLimit), and so does every reader
// of records that are to go into a table.
inline constexpr std::size_t kCsfMaxNameBytes = 255;
inline constexpr std::size_t kCsfMaxValues = 255;  // string records of one label
inline constexpr std::size_t kCsfMaxExtraBytes = 255;
inline constexpr std::size_t kCsfMaxValueUnits = 65535;  // UTF-16 units of one value

// Whether a label record can hold `label` (its raw bytes). Every way of making or renaming a
// label asks this, so that a table never takes a label that its save would refuse.
inline bool LabelFits(std::string_view label) { return label.size() <= kCsfMaxNameBytes; }

// What the format cannot hold, found while writing.
enum class CsfLimit {
  None,
  TooManyLabels,   // more than 65,535 labels
  TooManyStrings,  // more than 65,535 string records in all
  TooManyValues,   // more than 255 string records in one label
  NameTooLong,     // a label name over 255 bytes
  ExtraTooLong,    // an extra value over 255 bytes
  ValueTooLong,    // a value over 65,535 UTF-16 units
  NotText,         // a value that is not UTF-8 (or WTF-8)
};

struct CsfWriteProblem {
  CsfLimit kind = CsfLimit::None;
  int item = -1;        // index of the first offending item
  std::string label;    // its name (raw bytes)
  int value = -1;       // the offending value's index, where one is
  std::size_t count = 0;  // TooManyLabels / TooManyStrings: how many the table holds
};

// Writes the table. On a problem returns false, fills `problem` when given and leaves `out` empty.
// The edit-information label is left out when it alone would take the table past the 65,535
// labels or string records the format holds: the reader drops it anyway, and the user's own
// labels must still be saved.
bool WriteCsf(std::span<const CResItem> items, const CsfHeader& header, Bytes& out,
              CsfWriteProblem* problem = nullptr);

// The message for a refused save (UTF-8, the label decoded for display).
std::string DescribeCsfProblem(const CsfWriteProblem& problem);

// A label as a message names it: decoded for display and, past 60 columns, cut between
// characters and ended with "…", so that a message box keeps its width.
std::string LabelForMessage(std::string_view label);

}  // namespace tvl
