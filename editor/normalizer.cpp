#include "editor/normalizer.h"

#include "csf/wide_flag.h"

namespace tvl {
namespace {

constexpr char32_t kYou = U'尤';
constexpr char32_t kLi = U'里';

// The character at `i` of UTF-8 text (surrogates accepted, as values may hold them): its length
// in bytes and code point, or 0 when the bytes there are not one.
std::size_t DecodeAt(std::string_view s, std::size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t len;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, min = 0x80, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, min = 0x800, cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, min = 0x10000, cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (s.size() - i < len) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b & 0x3F);
  }
  return cp >= min && cp <= 0x10FFFF ? len : 0;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string WithoutCarriageReturns(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c != '\r') out += c;
  }
  return out;
}

}  // namespace

NormalizedValue NormalizeValue(std::string_view value, bool forced, bool autoTraditional,
                               const ConversionTable& table) {
  NormalizedValue result;
  result.wide = ValueWideFlag(value);
  // A value that is not wide holds no character the table could hold.
  if (!(forced || autoTraditional) || table.empty() || result.wide == 0) {
    result.text = WithoutCarriageReturns(value);
    return result;
  }

  std::string& out = result.text;
  out.reserve(value.size());
  char32_t previous = 0;  // the character last put out, as it was put out
  for (std::size_t i = 0; i < value.size();) {
    char32_t ch;
    const std::size_t len = DecodeAt(value, i, ch);
    if (len == 0) {
      // Not a character: the byte goes through untouched and is no character before "里".
      out += value[i];
      previous = 0;
      ++i;
      continue;
    }
    if (ch >= 0x80 && !(ch == kLi && previous == kYou)) {
      const char32_t converted = table.Convert(ch);
      if (converted != ch) {
        AppendUtf8(out, converted);
        previous = converted;
        i += len;
        continue;
      }
    }
    // Carriage returns go, but only after the scan: "尤\r里" still converts its "里".
    if (ch != '\r') out.append(value.substr(i, len));
    previous = ch;
    i += len;
  }
  return result;
}

}  // namespace tvl
