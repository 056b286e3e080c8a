// The language INI files of the Generals-era games, as the INI document reads and writes them:
// - HeaderTemplate files: blocks "HeaderTemplate <name>" ... "End" with Font, Point and Bold lines;
// - Language files: keys that carry a font with size and style ("Key = Arial 10 Yes") or a single
//   value ("Key = 1", "UnicodeFontName = "Arial Unicode MS"").
// Every setting becomes a GNRLItem; every line of the file is kept as a tagged line, so that the
// writer can rebuild the file around the items. Text stays in the file's bytes: keys, fonts and
// values are raw bytes, decoded only for display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One font setting.
struct GNRLItem {
  std::string m_strKey;       // HeaderTemplate: the block's header up to its ';'; Language: the key
  std::string m_strFont;      // "" when the setting has no font
  std::int32_t m_nPoint = 0;  // 0 when the setting has no point size
  std::int32_t m_nBold = 10;  // 1 bold, 0 regular, 10 no style given
  std::string m_strValue;     // the single value of a Language key other than UnicodeFontName

  bool operator==(const GNRLItem&) const = default;
};

namespace tvl {

enum GNRLKind : int { kGnrlNone = 0, kGnrlHeaderTemplate = 1, kGnrlLanguage = 2 };

enum GNRLStyle : std::int32_t { kStyleRegular = 0, kStyleBold = 1, kStyleNone = 10 };

// What a stored line is. The numbers are the two-digit tags of the stored form.
enum GNRLTag : int {
  kTagComment = -1,   // a line beginning with ';', kept as it is
  kTagHeader = 0,     // HeaderTemplate: block header (keeps its comment); Language: "Language"
  kTagFont = 1,       // HeaderTemplate: Font line; Language: UnicodeFontName with one token
  kTagPoint = 2,      // HeaderTemplate: Point line; Language: key with font, size and style
  kTagBold = 3,       // HeaderTemplate: Bold line
  kTagValue = 4,      // Language: any other key with one token
  kTagEnd = 5,        // End line
  kTagOtherKey = 97,  // HeaderTemplate: block line with another key; Language: font and size only
  kTagNoEquals = 98,  // a line without '='
  kTagOutside = 99,   // HeaderTemplate: a line outside any block
};

struct GNRLLine {
  int tag = kTagComment;
  // A comment line: the line. Tags 00-05 of a HeaderTemplate file and item lines of a Language
  // file: the line's comment (the text after its first ';'). Every other tag: the whole line.
  std::string text;
  std::string source;   // the line as read, white space at both ends removed
  std::string eol;      // its line end as read: "\r\n", "\n", or "" for a last line without one
  int item = -1;        // index of the item the line belongs to, -1 for none
  bool quoted = false;  // Language item line: its first token stood in double quotes

  // The stored form: a comment line as it is, else the tag's two digits followed by `text`.
  std::string Stored() const;
};

// A file as read: its lines, and its items in file order as they were read.
struct GNRLFile {
  int kind = kGnrlNone;
  std::vector<GNRLItem> items;
  std::vector<GNRLLine> lines;
  std::string bom;    // a UTF-8 byte-order mark the file began with; written back
  // The blanks and empty lines before a first line that begins with the bytes of a byte-order
  // mark: written back, so that those bytes stay off the file's start and are never taken for
  // the file's mark.
  std::string lead;
  bool utf8 = false;  // the file's text is UTF-8 (else the legacy code page)
};

// The kind a file's name gives: its name without folder, cut before the last '.', begins with
// "HeaderTemplate" or "Language" (case ignored). A name without '.' gives none.
int GNRLKindFromFileName(std::string_view path);

// Reads a file's bytes as the given kind. Kind none reads nothing.
GNRLFile ReadGNRLFile(int kind, std::string_view bytes);

// Writes the file with the items as they now stand (`items` parallel to `file.items`). A
// HeaderTemplate file is rebuilt in the writer's own layout; a Language file keeps every line as
// read except the lines of changed items. Returns false, writing nothing, when the file has no
// stored line: there is nothing to say, and an empty file would lose whatever was there.
bool WriteGNRLFile(const GNRLFile& file, const std::vector<GNRLItem>& items, std::string& out);

// The optionally signed decimal number at the start of `text` (leading white space skipped), or
// 0 when there is none or it does not fit 32 bits.
std::int32_t LeadingInt(std::string_view text);

}  // namespace tvl
