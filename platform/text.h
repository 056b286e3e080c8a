// Text in memory is UTF-8; files keep their bytes. These helpers convert between the two sides
// without losing a unit, and fold case the way the program ignores it: ASCII letters only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tvl {

// UTF-16 to UTF-8. A lone surrogate is kept in the generalised form (WTF-8), so that
// Utf8ToUtf16(Utf16ToUtf8(s)) == s for every sequence of units.
std::string Utf16ToUtf8(std::u16string_view units);

// UTF-8 (or WTF-8) to UTF-16. Returns false on a byte sequence that is neither; `out` then holds
// the units decoded up to that point.
bool Utf8ToUtf16(std::string_view text, std::u16string& out);

// The character at byte `i` of UTF-8 (or WTF-8: surrogate code points accepted) text: its length
// in bytes with its code point in `cp`, or 0 when the bytes there are not one.
std::size_t DecodeUtf8Char(std::string_view text, std::size_t i, char32_t& cp);
// Appends the UTF-8 form of `cp` (a surrogate code point in its generalised form).
void AppendUtf8(std::string& out, char32_t cp);

// Strict UTF-8: no surrogate code points, no overlong forms, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);
// UTF-8, or its generalised form for lone surrogates (WTF-8): what Utf16ToUtf8 makes. A high
// surrogate followed by a low one, each in its three-byte form (CESU-8), is not: as UTF-16 the two
// make one character, which reads back in its four-byte form, other bytes.
bool IsWtf8(std::string_view bytes);

// The legacy code page (a setting, default 936) reads files made by the Windows program and the
// games. Conversions go through iconv and refuse what they cannot convert: no '?' is ever made up.
int LegacyCodePage();
void SetLegacyCodePage(int codePage);

// Legacy bytes to UTF-8. False when the bytes are not valid in the code page.
bool LegacyToUtf8(std::string_view bytes, std::string& out, int codePage = LegacyCodePage());
// UTF-8 to legacy bytes. False when a character has no form in the code page; `badChar` then
// receives that character (UTF-8) when given.
bool Utf8ToLegacy(std::string_view text, std::string& out, std::string* badChar = nullptr,
                  int codePage = LegacyCodePage());

// Raw 8-bit text (label names, extra values, INI lines, entry names) for display: UTF-8 when
// valid, else decoded with the legacy code page, else each invalid byte shown as U+FFFD.
std::string DecodeForDisplay(std::string_view raw);

// True when the byte at `i` of `text` is the lead byte of a double-byte character of the legacy
// code page that the scan must step over as a whole. Only meaningful for text that is not UTF-8.
bool IsLegacyLeadByte(unsigned char c);

// ASCII-only case folding. In text that is not valid UTF-8 the trail byte of a double-byte
// character of the legacy code page is left alone (it may look like an ASCII letter).
std::string FoldCase(std::string_view text);
std::string UpperCase(std::string_view text);
bool EqualNoCase(std::string_view a, std::string_view b);
int CompareNoCase(std::string_view a, std::string_view b);

// Position of the first `sep` that is a character of its own (never a trail byte of a legacy
// double-byte character), or npos.
std::size_t FindCharacter(std::string_view text, char sep);

// Display width of UTF-8 text: ASCII counts 1, any other character 2.
std::size_t DisplayWidth(std::string_view utf8);
// The longest prefix of `utf8` whose display width is at most `width`, cut between characters.
std::string_view CutToWidth(std::string_view utf8, std::size_t width);
// The longest suffix of `utf8` whose display width is at most `width`, cut between characters.
std::string_view TailOfWidth(std::string_view utf8, std::size_t width);

// The text without the ASCII blanks (space, tab, CR, LF, VT, FF) at its ends, at its start, or at
// its end. Other blanks (U+3000 among them) are characters of the text and stay.
std::string_view TrimBlanks(std::string_view text);
std::string_view TrimBlanksLeft(std::string_view text);
std::string_view TrimBlanksRight(std::string_view text);
bool IsAsciiBlank(char c);

// Replaces every "\n" not preceded by "\r" with "\r\n" (display form), and back (stored form).
std::string ToCrLf(std::string_view text);
std::string RemoveCr(std::string_view text);

// ---- blanks of a line: space and tab ----
// Where only the blanks inside one line count (INI keys and values), the same family trims
// spaces and tabs alone; a CR, LF, VT or FF stays part of the text.
bool IsSpaceOrTab(char c);
std::string_view TrimSpaceTab(std::string_view text);
std::string_view TrimSpaceTabLeft(std::string_view text);
std::string_view TrimSpaceTabRight(std::string_view text);

// ---- Carried bytes ----
// A byte that is no part of any character of its text (a stray byte of a file, or of a file
// name) travels through UTF-8 text as the lone low surrogate U+DC00 + byte, in the generalised
// form of UTF-8 (ED B0 80 .. ED B3 BF). No decode of a file or of a name makes a surrogate, so a
// carrier is never taken for a character, and the text maps back to the very bytes.
inline constexpr char32_t kCarriedByteBase = 0xDC00;
constexpr bool IsCarriedByte(char32_t cp) {
  return cp >= kCarriedByteBase && cp <= kCarriedByteBase + 0xFF;
}
// Appends the carrier of `byte`.
void AppendCarriedByte(std::string& out, unsigned char byte);
// The carrier at byte `i` of `text`: its length (3) with its byte in `byte`, or 0 when none is
// there.
std::size_t DecodeCarriedByte(std::string_view text, std::size_t i, unsigned char& byte);
// ---- end of carried bytes ----

}  // namespace tvl
