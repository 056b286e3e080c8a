/*
 * Reads and writes the two kinds of language INI file, keeping every non-empty line as a tagged
 * GNRLLine so the writer can rebuild the file around edited GNRLItems. ReadGNRLFile strips a
 * leading mark, settles the text encoding, splits the bytes into trimmed lines with their line
 * ends, and passes them to the reader for the kind. Each reader appends lines in file order and
 * adds items as settings are found, linking a line to its item by index. WriteGNRLFile walks the
 * stored lines again. HeaderTemplate lines are rebuilt from the items with CRLF ends. Language
 * lines are copied as read unless their item now differs from the one read.
 */
#include "inidoc/gnrl_format.h"

#include <limits>

#include "platform/text.h"

namespace tvl {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kCrLf = "\r\n";

// Case-insensitive prefix test. A line shorter than the word never matches, so the substr never
// runs past the line's end.
bool StartsWithNoCase(std::string_view line, std::string_view word) {
  return line.size() >= word.size() && EqualNoCase(line.substr(0, word.size()), word);
}

// `word` as a whole word at the start of the line, case ignored: "End" but not "Endurance".
bool StartsWithWord(std::string_view line, std::string_view word) {
  if (!StartsWithNoCase(line, word)) return false;
  if (line.size() == word.size()) return true;
  // The character after the word decides. "End;x" and "End x" count, while "End_1" and "End2" do
  // not. The cast makes bytes of 0x80 and above compare as large values, not negative ones.
  const auto next = static_cast<unsigned char>(line[word.size()]);
  const bool wordChar = (next >= '0' && next <= '9') || (next >= 'A' && next <= 'Z') ||
                        (next >= 'a' && next <= 'z') || next == '_';
  return !wordChar;
}

// A line split at its first ';': the body before it (trailing white space removed) and the
// comment after it.
struct Split {
  std::string_view body;
  std::string_view comment;
};

// Only the first ';' splits the line, so "Font = A;B;C" gives body "Font = A" and comment "B;C".
// The comment keeps its leading blanks, which AppendComment writes back. A ';' inside double
// quotes splits the line too.
Split SplitComment(std::string_view line) {
  const auto semi = line.find(';');
  if (semi == std::string_view::npos) return {TrimBlanksRight(line), {}};
  return {TrimBlanksRight(line.substr(0, semi)), line.substr(semi + 1)};
}

// The file's lines: ended by "\n" or "\r\n", the last one needing no end; trimmed, the empty ones
// dropped.
struct RawLine {
  std::string_view text;
  std::string_view eol;
};

// Each pass takes the bytes up to the next '\n', and a '\r' just before it belongs to the line
// end, not the text. Example: "a\r\n\r\nb" gives "a" with "\r\n", drops the empty second line, and
// gives "b" with an empty end. The views point into `bytes`, which must outlive the result.
std::vector<RawLine> SplitLines(std::string_view bytes) {
  std::vector<RawLine> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const auto nl = bytes.find('\n', start);
    std::string_view line;
    std::string_view eol;
    if (nl == std::string_view::npos) {
      line = bytes.substr(start);
      start = bytes.size();
    } else {
      // The nl > start test stops an empty line from looking back into the previous line's bytes,
      // or before the buffer when nl is 0.
      const bool cr = nl > start && bytes[nl - 1] == '\r';
      line = bytes.substr(start, nl - start - (cr ? 1 : 0));
      eol = bytes.substr(nl - (cr ? 1 : 0), cr ? 2 : 1);
      start = nl + 1;
    }
    line = TrimBlanks(line);
    if (!line.empty()) lines.push_back({line, eol});
  }
  return lines;
}

// Copies the views into owned strings, so the GNRLLine no longer depends on the input bytes. An
// `item` of -1 means the line belongs to no item.
GNRLLine MakeLine(int tag, std::string_view text, const RawLine& raw, int item = -1) {
  GNRLLine line;
  line.tag = tag;
  line.text.assign(text);
  line.source.assign(raw.text);
  line.eol.assign(raw.eol);
  line.item = item;
  return line;
}

// inBlock is true between a HeaderTemplate line and its End. `item` collects that block's settings
// until the block closes.
void ReadHeaderTemplate(const std::vector<RawLine>& rawLines, GNRLFile& file) {
  bool inBlock = false;
  GNRLItem item;
  // Pushing and then resetting makes every block add exactly one item, even a block with no
  // settings.
  const auto endBlock = [&] {
    file.items.push_back(std::move(item));
    item = GNRLItem();
    inBlock = false;
  };
  for (const auto& raw : rawLines) {
    const std::string_view line = raw.text;
    // Items grow only in endBlock, so this is the index the current block's item will get. Every
    // line of the block records it.
    const int index = static_cast<int>(file.items.size());
    // front() always has a character, because SplitLines keeps no empty line.
    if (line.front() == ';') {
      // Also inside a block: a commented-out setting stays in the file.
      file.lines.push_back(MakeLine(kTagComment, line, raw));
      continue;
    }
    if (!inBlock) {
      // Only a plain prefix test is made, with no whole-word check. Any other line outside a block
      // is kept whole as an outside line.
      if (StartsWithNoCase(line, "HeaderTemplate")) {
        // The header is the text before the ';' as it stands, a blank before the ';' included.
        const auto semi = line.find(';');
        const std::string_view header = line.substr(0, semi);
        const std::string_view comment =
            semi == std::string_view::npos ? std::string_view() : line.substr(semi + 1);
        file.lines.push_back(MakeLine(kTagHeader, comment, raw, index));
        // Example: "HeaderTemplate Menu ; big" gives the key "HeaderTemplate Menu " and the stored
        // line text " big".
        item.m_strKey.assign(header);
        // A new block has no point size and no style until its Point and Bold lines set them.
        item.m_nPoint = 0;
        item.m_nBold = kStyleNone;
        inBlock = true;
      } else {
        file.lines.push_back(MakeLine(kTagOutside, line, raw));
      }
      continue;
    }
    const Split split = SplitComment(line);
    // End is tested on the whole line, so "End ; done" closes the block with comment " done". A
    // name that only begins with End, such as "Endurance = 1", is a setting.
    if (StartsWithWord(line, "End")) {
      file.lines.push_back(MakeLine(kTagEnd, split.comment, raw, index));
      endBlock();
      continue;
    }
    const auto eq = split.body.find('=');
    if (eq == std::string_view::npos) {
      // Kept whole, comment included, so that it comes back as it was.
      file.lines.push_back(MakeLine(kTagNoEquals, line, raw, index));
      continue;
    }
    const std::string_view name = TrimBlanksRight(split.body.substr(0, eq));
    std::string_view value = TrimBlanksLeft(split.body.substr(eq + 1));
    // The two quotes are removed independently: "\"Arial\"" gives Arial, and so does "\"Arial".
    if (!value.empty() && value.front() == '"') value.remove_prefix(1);
    if (!value.empty() && value.back() == '"') value.remove_suffix(1);
    // Names match case-insensitively. A repeated Font, Point or Bold line overwrites the item's
    // earlier value, while each line is still stored.
    if (EqualNoCase(name, "Font")) {
      item.m_strFont.assign(value);
      file.lines.push_back(MakeLine(kTagFont, split.comment, raw, index));
    } else if (EqualNoCase(name, "Point")) {
      // LeadingInt gives 0 for a value without a leading number or one that does not fit 32 bits.
      item.m_nPoint = LeadingInt(value);
      file.lines.push_back(MakeLine(kTagPoint, split.comment, raw, index));
    } else if (EqualNoCase(name, "Bold")) {
      // Only Yes, in any case, is bold. No or any other text counts as regular.
      item.m_nBold = EqualNoCase(value, "Yes") ? kStyleBold : kStyleRegular;
      file.lines.push_back(MakeLine(kTagBold, split.comment, raw, index));
    } else {
      file.lines.push_back(MakeLine(kTagOtherKey, line, raw, index));
    }
  }
  if (inBlock) endBlock();  // a last block without its End line still makes its item
}

// Each line with '=' outside the skipped kinds becomes its own item. Comment, End, Language and
// no-'=' lines keep no item.
void ReadLanguage(const std::vector<RawLine>& rawLines, GNRLFile& file) {
  for (const auto& raw : rawLines) {
    const std::string_view line = raw.text;
    if (line.front() == ';') {
      file.lines.push_back(MakeLine(kTagComment, line, raw));
      continue;
    }
    if (StartsWithWord(line, "End")) {
      file.lines.push_back(MakeLine(kTagEnd, line, raw));
      continue;
    }
    // A whole-word test, so a key such as "LanguageName = x" is still read as a setting.
    if (StartsWithWord(line, "Language")) {
      file.lines.push_back(MakeLine(kTagHeader, line, raw));
      continue;
    }
    const Split split = SplitComment(line);
    const auto eq = split.body.find('=');
    if (eq == std::string_view::npos) {
      file.lines.push_back(MakeLine(kTagNoEquals, line, raw));
      continue;
    }
    GNRLItem item;
    item.m_strKey.assign(TrimBlanksRight(split.body.substr(0, eq)));
    std::string_view rest = TrimBlanksLeft(split.body.substr(eq + 1));

    // The first token: in double quotes, or up to the first blank.
    std::string_view token;
    bool quoted = false;
    // Example: `Title = "Arial Unicode MS" 12 Yes` gives token Arial Unicode MS and rest " 12
    // Yes". `Size = 12` gives token 12 and an empty rest.
    if (!rest.empty() && rest.front() == '"') {
      const auto close = rest.find('"', 1);
      if (close != std::string_view::npos) {
        token = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
        quoted = true;
      }
    } else {
      // Only a space ends an unquoted token; a tab stays inside it.
      const auto blank = rest.find(' ');
      token = rest.substr(0, blank);
      rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }

    // The item is pushed only after its line, so this is the position it will take.
    const int index = static_cast<int>(file.items.size());
    int tag;
    // An empty rest means one value. UnicodeFontName, matched case-insensitively, stores it as a
    // font; any other key stores it as a value.
    if (rest.empty()) {
      // A single value.
      item.m_nPoint = 0;
      item.m_nBold = kStyleNone;
      if (EqualNoCase(item.m_strKey, "UnicodeFontName")) {
        item.m_strFont.assign(token);
        tag = kTagFont;
      } else {
        item.m_strValue.assign(token);
        tag = kTagValue;
      }
    } else {
      // A font, then its size and style.
      rest = TrimBlanksLeft(rest);
      const auto blank = rest.find(' ');
      // A font with a size but no style, such as "Key = Arial 10", is kept whole as kTagOtherKey
      // and adds no item.
      if (blank == std::string_view::npos) {
        file.lines.push_back(MakeLine(kTagOtherKey, line, raw));
        continue;
      }
      item.m_strFont.assign(token);
      // Example: rest "10 Yes" gives point 10 and bold. Anything other than Yes after the size
      // gives regular.
      item.m_nPoint = LeadingInt(rest.substr(0, blank));
      item.m_nBold =
          EqualNoCase(TrimBlanksLeft(rest.substr(blank + 1)), "Yes") ? kStyleBold : kStyleRegular;
      tag = kTagPoint;
    }
    GNRLLine stored = MakeLine(tag, split.comment, raw, index);
    // Recorded so the writer quotes the token again even when it no longer needs quotes.
    stored.quoted = quoted;
    file.lines.push_back(std::move(stored));
    file.items.push_back(std::move(item));
  }
}

// The comment is written after two blanks and the ';' it was split at. It keeps its own leading
// blanks, so " big" comes back as "  ; big".
void AppendComment(std::string& out, const std::string& comment) {
  if (!comment.empty()) out.append("  ;").append(comment);
}

// Every line is ended with CRLF, whatever line end it was read with.
void WriteHeaderTemplate(const GNRLFile& file, const std::vector<GNRLItem>& items,
                         std::string& out) {
  for (const auto& line : file.lines) {
    // Comment lines and tags 97 to 99 hold the whole line in text, so they are copied as read.
    if (line.tag == kTagComment || line.tag >= kTagOtherKey) {
      out.append(line.text).append(kCrLf);
      continue;
    }
    // A line whose item index is -1 or falls outside `items` is written as it was read.
    if (line.item < 0 || static_cast<std::size_t>(line.item) >= items.size()) {
      out.append(line.source).append(kCrLf);
      continue;
    }
    const GNRLItem& item = items[static_cast<std::size_t>(line.item)];
    switch (line.tag) {
      case kTagHeader:
        // The key holds whatever stood before the ';', so the line comes back as it was read.
        if (line.source.find(';') != std::string::npos) {
          // Example: key "HeaderTemplate Menu " and text " big" give back "HeaderTemplate Menu ;
          // big".
          out.append(item.m_strKey).append(";").append(line.text);
        } else {
          out.append(TrimBlanksRight(item.m_strKey));
        }
        break;
      case kTagFont:
        out.append("  Font = \"").append(item.m_strFont).append("\"");
        AppendComment(out, line.text);
        break;
      case kTagPoint:
        out.append("  Point = ").append(std::to_string(item.m_nPoint));
        AppendComment(out, line.text);
        break;
      case kTagBold:
        // Every style other than regular writes Yes, so kStyleNone also gives Yes.
        out.append(item.m_nBold != kStyleRegular ? "  Bold = Yes" : "  Bold = No");
        AppendComment(out, line.text);
        break;
      case kTagEnd:
        out.append("End");
        AppendComment(out, line.text);
        break;
      default:
        out.append(line.source);
        break;
    }
    out.append(kCrLf);
  }
}

// IsAsciiBlank decides, so a tab counts here, although the reader splits tokens only at spaces.
bool HasBlank(std::string_view s) {
  for (char c : s)
    if (IsAsciiBlank(c)) return true;
  return false;
}

// A Language token as the reader takes it back: in double quotes when it was quoted, is empty or
// holds white space.
void AppendToken(std::string& out, std::string_view token, bool quoted) {
  // An empty token is written as "", and a token with blanks, such as Arial Unicode MS, is written
  // in quotes. Either way the reader takes it back as one token.
  if (quoted || token.empty() || HasBlank(token)) {
    out.append("\"").append(token).append("\"");
  } else {
    out.append(token);
  }
}

void WriteLanguage(const GNRLFile& file, const std::vector<GNRLItem>& items, std::string& out) {
  for (const auto& line : file.lines) {
    // Both bounds are checked because the comparison below reads items[i] and file.items[i].
    const bool hasItem = line.item >= 0 && static_cast<std::size_t>(line.item) < items.size() &&
                         static_cast<std::size_t>(line.item) < file.items.size();
    const auto i = static_cast<std::size_t>(line.item);
    // Uses GNRLItem's defaulted ==, so an item edited and then set back to its read values writes
    // the original line unchanged.
    if (!hasItem || items[i] == file.items[i]) {
      out.append(line.source);  // unchanged: the line as it was read
    } else {
      const GNRLItem& item = items[i];
      // Example: "Key = Arial 10 Yes  ; note". The line still ends with the end it was read with.
      out.append(item.m_strKey).append(" = ");
      if (line.tag == kTagPoint) {
        AppendToken(out, item.m_strFont, line.quoted);
        out.append(" ").append(std::to_string(item.m_nPoint));
        out.append(item.m_nBold != kStyleRegular ? " Yes" : " No");
      } else {
        AppendToken(out, line.tag == kTagFont ? item.m_strFont : item.m_strValue, line.quoted);
      }
      AppendComment(out, line.text);
    }
    out.append(line.eol);
  }
}

}  // namespace

// Example: tag 2 with text "abc" gives "02abc", and tag 97 gives "97" followed by the text. A
// comment line returns its text without digits.
std::string GNRLLine::Stored() const {
  if (tag == kTagComment) return text;
  std::string out(2, '0');
  out[0] = static_cast<char>('0' + tag / 10);
  out[1] = static_cast<char>('0' + tag % 10);
  return out + text;
}

// Only '/' separates folders. Example: "fonts/HeaderTemplate.ini" gives "HeaderTemplate" and that
// kind, while a bare "Language" has no dot, gives an empty name and so none.
int GNRLKindFromFileName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  name = dot == std::string_view::npos ? std::string_view() : name.substr(0, dot);
  if (StartsWithNoCase(name, "HeaderTemplate")) return kGnrlHeaderTemplate;
  if (StartsWithNoCase(name, "Language")) return kGnrlLanguage;
  return kGnrlNone;
}

GNRLFile ReadGNRLFile(int kind, std::string_view bytes) {
  GNRLFile file;
  if (kind != kGnrlHeaderTemplate && kind != kGnrlLanguage) return file;
  file.kind = kind;
  // The mark is removed before the encoding check and the line split. It is therefore neither
  // counted as non-ASCII nor made part of the first line.
  if (bytes.substr(0, kBom.size()) == kBom) {
    file.bom.assign(kBom);
    bytes.remove_prefix(kBom.size());
  }
  bool ascii = true;
  for (unsigned char c : bytes) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  // A file of plain ASCII is taken as the games' own code page, in which they read it.
  file.utf8 = !file.bom.empty() || (!ascii && IsValidUtf8(bytes));
  const auto lines = SplitLines(bytes);
  // A mark is the file's only at its very start; a later one keeps its place.
  if (!lines.empty() && lines.front().text.starts_with(kBom))
    file.lead.assign(bytes.substr(0, static_cast<std::size_t>(lines.front().text.data() - bytes.data())));
  if (kind == kGnrlHeaderTemplate) {
    ReadHeaderTemplate(lines, file);
  } else {
    ReadLanguage(lines, file);
  }
  return file;
}

bool WriteGNRLFile(const GNRLFile& file, const std::vector<GNRLItem>& items, std::string& out) {
  // Cleared first, so `out` is empty whenever false is returned.
  out.clear();
  if (file.lines.empty()) return false;
  // The mark and then the lead come before the first line, as they did in the file read.
  out.append(file.bom).append(file.lead);
  if (file.kind == kGnrlHeaderTemplate) {
    WriteHeaderTemplate(file, items, out);
  } else if (file.kind == kGnrlLanguage) {
    WriteLanguage(file, items, out);
  } else {
    return false;
  }
  return true;
}

std::int32_t LeadingInt(std::string_view text) {
  text = TrimBlanksLeft(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::int64_t value = 0;
  // One past the int32 maximum, so "-2147483648" can be read. Its digits reach 2147483648, equal
  // to kLimit, and negate to the minimum. The same digits without '-' fail the check below and
  // give 0.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (char c : text) {
    // Reading stops at the first non-digit: "12px" gives 12, while "" or a lone "+" gives 0.
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Returning as soon as the limit is passed keeps very long digit strings from overflowing
    // int64, so "99999999999" gives 0.
    if (value > kLimit) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(value);
}

}  // namespace tvl
