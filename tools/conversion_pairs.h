// The conversion table's pair list (res/conversion_pairs.txt): made from OpenCC's dictionary at
// development time, enciphered into the program by the build.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/conversion_table.h"
#include "platform/file_io.h"

namespace tvl {

// The pairs that OpenCC's simplified-to-traditional character dictionary, in its text form
// ("simplified<TAB>traditional[ traditional...]" a line), gives the table: each simplified
// character whose first traditional form differs from it, both being double-byte characters of
// code page 936; a pair whose simplified character is the traditional character of another pair
// is left out, so that no character is both a source and a target and converted text is never
// converted further. Sorted by the simplified character. Nothing, with `error`, on a malformed line.
std::optional<std::vector<ConversionPair>> SelectConversionPairs(std::string_view dictionary,
                                                                 std::string* error = nullptr);

// Runs `openccDict` to turn the binary dictionary `ocd2` into text and selects its pairs.
std::optional<std::vector<ConversionPair>> GenerateConversionPairs(const std::string& openccDict,
                                                                   const std::string& ocd2,
                                                                   std::string* error = nullptr);

// The pair list file: a comment header with OpenCC's licence notice and `sourceNote` (which data
// it came from), then one "simplified<TAB>traditional" line a pair.
std::string FormatPairList(const std::vector<ConversionPair>& pairs, std::string_view sourceNote);

// Reads a pair list; '#' lines and blank lines are skipped. Nothing, with `error`, when a line is
// not two characters separated by a tab.
std::optional<std::vector<ConversionPair>> ParsePairList(std::string_view text,
                                                         std::string* error = nullptr);

// The table's records in code page 936, 60 pairs to a record, in the list's order. Nothing, with
// `error`, when a character is not a double-byte character of code page 936.
std::optional<std::vector<std::string>> PackConversionRecords(
    const std::vector<ConversionPair>& pairs, std::string* error = nullptr);

// The resource bytes: each record padded with zeros to 240 bytes and enciphered under `key`.
Bytes EncipherConversionRecords(const std::vector<std::string>& records, std::string_view key);

}  // namespace tvl
