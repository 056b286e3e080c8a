// The conversion table's pair list (res/conversion_pairs.txt): made from OpenCC's dictionary at
// development time, enciphered into the program by the build.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conversion_table.h"
#include "platform/file_io.h"

namespace tvl {

// The pairs that OpenCC's Taiwan chain gives the table. Both dictionaries are in their text form
// ("key<TAB>value[ value...]" a line): `characters` is the simplified-to-traditional character
// dictionary, `variants` its Taiwan variants. A simplified character takes its first traditional
// form, then that form's Taiwan variant; when code page 950 cannot hold that, the first later form
// (as Taiwan writes it) that it can. kConversionOverrides replaces the result where it is wrong
// for the traditional games' own text, and adds characters no rule reaches (棱 -> 稜, which code
// page 950 holds; 犸 -> 瑪, whose only form 獁 it does not). A character the character dictionary
// does not list takes its Taiwan variant only when code page 950 cannot hold it (着 -> 著; a
// character of code page 950 is already written as the traditional games write it) and the
// variant is no character the dictionary converts.
// Kept: pairs of two different double-byte characters of code page 936 whose traditional
// character is also a character of code page 950 (the traditional games' encoding). Left out:
// each pair whose simplified character is the traditional character of another pair, so that no
// character is both a source and a target and converted or correct traditional text is never
// converted further. Sorted by the simplified character. Nothing, with `error`, on a malformed line.
std::optional<std::vector<ConversionPair>> SelectConversionPairs(std::string_view characters,
                                                                 std::string_view variants,
                                                                 std::string* error = nullptr);

// A choice made by hand: the traditional form of `simplified`, or `simplified` itself when the
// character is to stay as it is; `reason` says why.
struct ConversionOverride {
  std::string_view simplified;
  std::string_view traditional;
  std::string_view reason;
};
extern const std::vector<ConversionOverride> kConversionOverrides;

// Runs `openccDict` to turn the binary dictionaries (`charactersOcd2`, `variantsOcd2`) into text
// and selects their pairs.
std::optional<std::vector<ConversionPair>> GenerateConversionPairs(const std::string& openccDict,
                                                                   const std::string& charactersOcd2,
                                                                   const std::string& variantsOcd2,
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
