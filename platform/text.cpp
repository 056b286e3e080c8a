/*
 * Converts text between the UTF-8 held in memory and the bytes of files. UTF-16 and WTF-8 go
 * through a local decoder and encoder, and legacy code pages go through iconv, with a shortcut
 * that copies all-ASCII input without calling iconv. The shared decoder DecodeUtf8 underlies
 * validation, conversion, carried bytes and display decoding; callers differ only in whether they
 * accept surrogate code points. Case mapping and separator search work on bytes, and in text that
 * is not valid UTF-8 they step over legacy double-byte pairs, so a trail byte is never changed or
 * matched. The legacy code page is one process-wide setting that conversions take as their default
 * argument.
 */
#include "platform/text.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tvl {
namespace {

// LegacyCodePage reads this whenever a conversion is called without a code page. Being atomic, it
// can be changed by one thread while others read it, without a lock.
std::atomic<int> g_legacyCodePage{936};

// Encodes cp in 1 to 4 bytes chosen by its range, with no surrogate check, so U+D800..U+DFFF come
// out in their three-byte generalised form. Example: U+00E9 is below 0x800, giving 0xC0|0x03 = C3,
// then 0x80|0x29 = A9.
void AppendCodePoint(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    // Four-byte form for U+10000 and above: 3 payload bits in the lead byte and 6 in each of three
    // continuation bytes.
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one code point at `i`. Returns its length, 0 when malformed. Surrogate code points are
// accepted only when `allowSurrogates` (WTF-8).
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp, bool allowSurrogates) {
  // Callers must keep i below s.size(). DecodeUtf8Char checks this, and the loops that call here
  // run only while i < size.
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t len;
  char32_t min;
  // The lead byte's high bits give the length, and its remaining bits start cp. min is the
  // smallest value that needs this length, which lets the check below reject overlong forms.
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    // A continuation byte (10xxxxxx) or a byte 0xF8..0xFF cannot start a character.
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed rather than being read past the
  // end.
  if (s.size() - i < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    // Each following byte must be a continuation byte and adds six bits. Example E4 B8 AD: 0x4,
    // then 0x4<<6|0x38 = 0x138, then 0x138<<6|0x2D = 0x4E2D.
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // C0 80 decodes to 0, below min 0x80, so the overlong form fails. F4 90 80 80 decodes to
  // 0x110000, above the Unicode range.
  if (cp < min || cp > 0x10FFFF) return 0;
  if (!allowSurrogates && cp >= 0xD800 && cp <= 0xDFFF) return 0;
  return len;
}

// Example: 936 gives "CP936". iconv_open in Convert fails when the iconv in use has no encoding of
// that name.
std::string IconvName(int codePage) { return "CP" + std::to_string(codePage); }

// Runs iconv over the whole input; false when any byte cannot be converted.
bool Convert(const std::string& from, const std::string& to, std::string_view in, std::string& out,
             std::size_t* failedAt) {
  // Cleared first, so on failure out holds only what was converted before the point of failure.
  out.clear();
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  // This sets the size of each chunk, not a limit on the output. When the chunk fills, iconv
  // reports E2BIG and the loop drains it into out and resumes where src stopped.
  std::vector<char> buf(in.size() * 2 + 16);
  bool ok = true;
  while (srcLeft > 0) {
    char* dst = buf.data();
    std::size_t dstLeft = buf.size();
    const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    // Keeps whatever this pass wrote, including the part written before an error.
    out.append(buf.data(), dst);
    // E2BIG only means the chunk ran out. Any other error, such as an invalid or incomplete input
    // sequence, ends the conversion as a failure.
    if (r == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      ok = false;
      break;
    }
    // A positive result is the number of irreversible conversions iconv performed.
    if (r > 0) {
      // iconv made an approximation; never accept one.
      ok = false;
      break;
    }
  }
  if (ok) {
    // A flush call with null input writes any sequence needed to return a stateful encoding to its
    // initial state.
    char* dst = buf.data();
    std::size_t dstLeft = buf.size();
    if (iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<std::size_t>(-1)) ok = false;
    out.append(buf.data(), dst);
  }
  // srcLeft still counts the unconverted bytes, so the difference is the offset where iconv
  // stopped. Utf8ToLegacy uses it to find the character that failed.
  if (!ok && failedAt) *failedAt = in.size() - srcLeft;
  iconv_close(cd);
  return ok;
}

// Lets both legacy conversions copy pure-ASCII input as it is, without opening iconv.
bool IsAsciiOnly(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::size_t DecodeUtf8Char(std::string_view text, std::size_t i, char32_t& cp) {
  // An index at or past the end gives 0, the same as a malformed sequence, so callers may pass any
  // i.
  return i < text.size() ? DecodeUtf8(text, i, cp, true) : 0;
}

void AppendUtf8(std::string& out, char32_t cp) { AppendCodePoint(out, cp); }

std::string Utf16ToUtf8(std::u16string_view units) {
  std::string out;
  // One unit yields at most three bytes, and a pair of two units yields four, so size*3 is always
  // enough.
  out.reserve(units.size() * 3);
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t u = units[i];
    // Only a high surrogate directly followed by a low one combines. Example: D83D DE00 gives
    // 0x10000 + (0x3D<<10) + 0x200 = 0x1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      // Skips the low surrogate the pair has consumed.
      ++i;
    }
    AppendCodePoint(out, u);  // a lone surrogate becomes its own three-byte form
  }
  return out;
}

bool Utf8ToUtf16(std::string_view text, std::u16string& out) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    // Surrogates are accepted so that the WTF-8 made by Utf16ToUtf8 converts back to the same
    // units.
    const std::size_t len = DecodeUtf8(text, i, cp, true);
    if (len == 0) return false;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      // Splits a code point above the BMP into a pair. Example: 0x1F600 - 0x10000 = 0xF600, giving
      // high 0xD800 + 0x3D = D83D and low 0xDC00 + 0x200 = DE00.
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return true;
}

bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    // Surrogates are rejected here, so text holding carried bytes is not valid UTF-8.
    const std::size_t len = DecodeUtf8(bytes, i, cp, false);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

bool IsWtf8(std::string_view bytes) {
  // Holds the last decoded code point. It starts at 0, which is no surrogate, so the first
  // character has no predecessor.
  char32_t previous = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    char32_t cp = static_cast<unsigned char>(bytes[i]);
    const std::size_t len = cp < 0x80 ? 1 : DecodeUtf8(bytes, i, cp, true);
    if (len == 0) return false;
    // A high surrogate followed directly by a low one is the paired three-byte form. Utf16ToUtf8
    // never makes it, because it joins such a pair into one four-byte character.
    if (previous >= 0xD800 && previous <= 0xDBFF && cp >= 0xDC00 && cp <= 0xDFFF) return false;
    previous = cp;
    i += len;
  }
  return true;
}

int LegacyCodePage() { return g_legacyCodePage.load(); }
// Any int is stored. A code page iconv cannot open makes every later non-ASCII conversion return
// false.
void SetLegacyCodePage(int codePage) { g_legacyCodePage.store(codePage); }

bool LegacyToUtf8(std::string_view bytes, std::string& out, int codePage) {
  if (IsAsciiOnly(bytes)) {
    out.assign(bytes);
    return true;
  }
  // Bytes invalid in the code page, or a code page iconv cannot open, give false.
  return Convert(IconvName(codePage), "UTF-8", bytes, out, nullptr);
}

bool Utf8ToLegacy(std::string_view text, std::string& out, std::string* badChar, int codePage) {
  if (IsAsciiOnly(text)) {
    out.assign(text);
    return true;
  }
  std::size_t failedAt = 0;
  if (Convert("UTF-8", IconvName(codePage), text, out, &failedAt)) return true;
  if (badChar) {
    char32_t cp;
    // Decodes the whole character at the failing offset so badChar receives it complete, or one
    // byte when it does not decode. At the end of the text, substr yields an empty string.
    const std::size_t len = failedAt < text.size() ? DecodeUtf8(text, failedAt, cp, true) : 0;
    badChar->assign(text.substr(failedAt, len ? len : 1));
  }
  return false;
}

std::string DecodeForDisplay(std::string_view raw) {
  // Valid UTF-8 is shown as it is; carried-byte forms are not valid and fall through.
  if (IsValidUtf8(raw)) return std::string(raw);
  std::string out;
  // Next, the bytes are decoded with the current legacy code page setting.
  if (LegacyToUtf8(raw, out)) return out;
  // A failed LegacyToUtf8 can leave partial output, so out is reset.
  out.clear();
  for (std::size_t i = 0; i < raw.size();) {
    char32_t cp;
    const std::size_t len = DecodeUtf8(raw, i, cp, false);
    if (len == 0) {
      // Each undecodable byte is replaced on its own and the scan resumes at the next byte, so the
      // characters around it survive. Example: bytes 41 FF 42 give "A", U+FFFD, "B".
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(raw.substr(i, len));
      i += len;
    }
  }
  return out;
}

bool IsLegacyLeadByte(unsigned char c) {
  // Every double-byte code page the program meets (936, 949, 950) uses 0x81-0xFE as lead bytes.
  return c >= 0x81 && c <= 0xFE;
}

namespace {
// With the letter functions passed by FoldCase and UpperCase, bytes at or above 0x80 come back
// unchanged, so UTF-8 multi-byte characters pass through intact.
template <typename F>
std::string MapAscii(std::string_view text, F f) {
  std::string out(text);
  // One validity check sets the mode for the whole text. In valid UTF-8 no byte of a multi-byte
  // character is below 0x80, but a legacy trail byte can look like an ASCII letter.
  const bool legacy = !IsValidUtf8(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    // A lead byte in the last position has no trail byte, so f is applied to it.
    if (legacy && IsLegacyLeadByte(c) && i + 1 < out.size()) {
      ++i;  // the trail byte belongs to the character
      continue;
    }
    out[i] = f(c);
  }
  return out;
}
}  // namespace

std::string FoldCase(std::string_view text) {
  return MapAscii(text, [](unsigned char c) {
    // Adding 32 maps 'A' (0x41) to 'a' (0x61).
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
}

std::string UpperCase(std::string_view text) {
  return MapAscii(text, [](unsigned char c) {
    return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  });
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  // Folding keeps the length, so texts of unequal size are unequal without building the folded
  // copies.
  return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const int r = FoldCase(a).compare(FoldCase(b));
  // Orders by folded bytes and reduces the sign to -1, 0 or 1. Example: "Z" against "_" folds to
  // "z" (0x7A) against 0x5F, so the result is 1.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::size_t FindCharacter(std::string_view text, char sep) {
  // In valid UTF-8 every ASCII byte is a character on its own, so a plain find is exact.
  if (IsValidUtf8(text)) return text.find(sep);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (IsLegacyLeadByte(c) && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (text[i] == sep) return i;
  }
  return std::string_view::npos;
}

std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t width = 0;
  // Continuation bytes add nothing, so each multi-byte character counts 2 once. Example: "aé" has
  // width 3.
  for (unsigned char c : utf8) {
    if (c < 0x80) {
      ++width;
    } else if ((c & 0xC0) != 0x80) {
      width += 2;  // a lead byte starts a non-ASCII character
    }
  }
  return width;
}

std::string_view CutToWidth(std::string_view utf8, std::size_t width) {
  std::size_t used = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    std::size_t len = 1;
    // Takes the lead byte together with its continuation bytes, so the cut never splits a
    // character.
    if (c >= 0x80) {
      while (i + len < utf8.size() && (static_cast<unsigned char>(utf8[i + len]) & 0xC0) == 0x80)
        ++len;
    }
    const std::size_t w = c < 0x80 ? 1 : 2;
    // Stops before the first character that would overflow. Example: "aé" with width 2 gives "a",
    // since é needs 2 more.
    if (used + w > width) break;
    used += w;
    i += len;
  }
  return utf8.substr(0, i);
}

std::string_view TailOfWidth(std::string_view utf8, std::size_t width) {
  std::size_t used = 0;
  std::size_t start = utf8.size();
  while (start > 0) {
    std::size_t lead = start - 1;
    while (lead > 0 && (static_cast<unsigned char>(utf8[lead]) & 0xC0) == 0x80) --lead;
    const std::size_t w = static_cast<unsigned char>(utf8[lead]) < 0x80 ? 1 : 2;
    // Example: "aé" with width 2 keeps "é" (used 2); adding "a" would make 3, so the scan stops.
    if (used + w > width) break;
    used += w;
    start = lead;
  }
  return utf8.substr(start);
}

namespace {
constexpr std::string_view kAsciiBlanks = " \t\r\n\v\f";
constexpr std::string_view kSpaceTab = " \t";

std::string_view TrimLeftOf(std::string_view text, std::string_view blanks) {
  const std::size_t first = text.find_first_not_of(blanks);
  // Empty or all-blank text gives an empty view.
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view TrimRightOf(std::string_view text, std::string_view blanks) {
  const std::size_t last = text.find_last_not_of(blanks);
  // All-blank text gives an empty view that still points at the start of text.
  return last == std::string_view::npos ? text.substr(0, 0) : text.substr(0, last + 1);
}
}  // namespace

bool IsAsciiBlank(char c) { return kAsciiBlanks.find(c) != std::string_view::npos; }
std::string_view TrimBlanksLeft(std::string_view text) { return TrimLeftOf(text, kAsciiBlanks); }
std::string_view TrimBlanksRight(std::string_view text) { return TrimRightOf(text, kAsciiBlanks); }
// Trims the left end first, then the right end of what remains.
std::string_view TrimBlanks(std::string_view text) { return TrimBlanksRight(TrimBlanksLeft(text)); }

std::string ToCrLf(std::string_view text) {
  std::string out;
  // The extra sixteenth is only an estimate; more LFs simply grow the string.
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR is added only before an LF that lacks one, so text already in CRLF form comes out
    // unchanged. Example: "a\nb\r\n" becomes "a\r\nb\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
    out.push_back(text[i]);
  }
  return out;
}

std::string RemoveCr(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Drops every CR, including one that is not followed by LF.
  for (char c : text)
    if (c != '\r') out.push_back(c);
  return out;
}

// ---- blanks of a line: space and tab ----

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }
std::string_view TrimSpaceTabLeft(std::string_view text) { return TrimLeftOf(text, kSpaceTab); }
std::string_view TrimSpaceTabRight(std::string_view text) { return TrimRightOf(text, kSpaceTab); }
std::string_view TrimSpaceTab(std::string_view text) {
  return TrimSpaceTabRight(TrimSpaceTabLeft(text));
}


// ---- Carried bytes ----
void AppendCarriedByte(std::string& out, unsigned char byte) {
  // Example: byte 0x41 becomes U+DC41, three bytes ED B1 81.
  AppendUtf8(out, kCarriedByteBase + byte);
}

std::size_t DecodeCarriedByte(std::string_view text, std::size_t i, unsigned char& byte) {
  char32_t cp = 0;
  const std::size_t len = DecodeUtf8Char(text, i, cp);
  // Uses the decoder that accepts surrogates, since a carrier is a lone low surrogate. Malformed
  // bytes or any other character give 0.
  if (len == 0 || !IsCarriedByte(cp)) return 0;
  // Subtracting the base recovers the byte, so U+DC41 gives 0x41.
  byte = static_cast<unsigned char>(cp - kCarriedByteBase);
  return len;
}
// ---- end of carried bytes ----

}  // namespace tvl
