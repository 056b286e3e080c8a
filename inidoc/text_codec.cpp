#include "inidoc/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "platform/format.h"
#include "platform/text.h"

namespace tvl {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A byte of a legacy file that starts no character travels through the text as U+EF00 + byte.
constexpr char32_t kEscapeBase = 0xEF00;

bool IsEscape(std::string_view text, std::size_t i) {
  // U+EF80..U+EFFF is EE BE 80 .. EE BF BF.
  return text.size() - i >= 3 && static_cast<unsigned char>(text[i]) == 0xEE &&
         (static_cast<unsigned char>(text[i + 1]) & 0xFE) == 0xBE &&
         (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80;
}

unsigned char EscapedByte(std::string_view text, std::size_t i) {
  const char32_t cp = ((static_cast<unsigned char>(text[i]) & 0x0F) << 12) |
                      ((static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                      (static_cast<unsigned char>(text[i + 2]) & 0x3F);
  return static_cast<unsigned char>(cp - kEscapeBase);
}

void AppendEscape(std::string& out, unsigned char byte) {
  const char32_t cp = kEscapeBase + byte;
  out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
  out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
  out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
}

// The length of the UTF-8 character at `i` (1 for a stray byte).
std::size_t CharLength(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  std::size_t len = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return std::min(len, text.size() - i);
}

class Iconv {
 public:
  Iconv(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts `in` onto `out` up to the first sequence it cannot convert. Returns how many bytes
  // of `in` were converted; all of them on success. `approximated` is set when iconv reported a
  // conversion that is not exact.
  std::size_t Run(std::string_view in, std::string& out, bool& approximated) {
    // Both sides are stateless encodings: nothing is left to flush at the end.
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buf[16384];
    while (srcLeft > 0) {
      char* dst = buf;
      std::size_t dstLeft = sizeof buf;
      const std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf, dst);
      if (r == static_cast<std::size_t>(-1)) {
        if (errno == E2BIG) continue;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        break;
      }
      if (r > 0) approximated = true;
    }
    return in.size() - srcLeft;
  }

 private:
  iconv_t cd_;
};

std::string LegacyName() { return "CP" + std::to_string(LegacyCodePage()); }

std::string DecodeLegacy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  Iconv cd("UTF-8", LegacyName());
  bool approximated = false;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (cd.ok()) i += cd.Run(bytes.substr(i), out, approximated);
    if (i >= bytes.size()) break;
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));  // only without a converter
    } else {
      AppendEscape(out, b);
    }
    ++i;
  }
  return out;
}

bool EncodeLegacy(std::string_view text, std::string& out, std::string* badChar) {
  Iconv cd(LegacyName(), "UTF-8");
  bool approximated = false;
  std::size_t i = 0;
  while (i < text.size()) {
    // The run up to the next escaped byte goes through the converter.
    std::size_t end = i;
    while (end < text.size() && !IsEscape(text, end)) ++end;
    std::size_t done = i;
    if (end > i) {
      if (cd.ok()) {
        done = i + cd.Run(text.substr(i, end - i), out, approximated);
      } else {
        // Without a converter only ASCII can be written.
        while (done < end && static_cast<unsigned char>(text[done]) < 0x80)
          out.push_back(text[done++]);
      }
      if (done < end || approximated) {
        if (badChar)
          badChar->assign(done < end ? text.substr(done, CharLength(text, done))
                                     : std::string_view());
        return false;
      }
    }
    if (done < text.size() && IsEscape(text, done)) {
      out.push_back(static_cast<char>(EscapedByte(text, done)));
      done += 3;
    }
    i = done;
  }
  return true;
}

std::string DecodeUtf16(ByteSpan bytes, bool littleEndian) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t k = 0; k < units.size(); ++k) {
    const unsigned lo = bytes[2 * k + (littleEndian ? 0 : 1)];
    const unsigned hi = bytes[2 * k + (littleEndian ? 1 : 0)];
    units[k] = static_cast<char16_t>(lo | (hi << 8));
  }
  return Utf16ToUtf8(units);
}

bool EncodeUtf16(std::string_view text, bool littleEndian, Bytes& out, std::string* badChar) {
  std::u16string units;
  if (!Utf8ToUtf16(text, units)) {
    // Only text that is not UTF-8 fails; name its first such character.
    if (badChar) {
      std::u16string one;
      for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) {
        const auto c = text.substr(i, CharLength(text, i));
        if (!Utf8ToUtf16(c, one)) {
          badChar->assign(c);
          break;
        }
      }
    }
    return false;
  }
  out.push_back(littleEndian ? 0xFF : 0xFE);
  out.push_back(littleEndian ? 0xFE : 0xFF);
  for (char16_t u : units) {
    const auto lo = static_cast<std::uint8_t>(u & 0xFF);
    const auto hi = static_cast<std::uint8_t>(u >> 8);
    out.push_back(littleEndian ? lo : hi);
    out.push_back(littleEndian ? hi : lo);
  }
  return true;
}

// Every "\r\n" becomes "\n"; the more frequent of the two line ends becomes the form's.
std::string TakeLineEnds(std::string_view text, TextFileForm& form) {
  std::size_t crlf = 0;
  std::size_t lf = 0;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++crlf;
      out.push_back('\n');
      ++i;
      continue;
    }
    if (text[i] == '\n') ++lf;
    out.push_back(text[i]);
  }
  form.lineEnd = lf > crlf ? "\n" : "\r\n";
  return out;
}

}  // namespace

std::string DecodeTextFile(ByteSpan bytes, TextFileForm& form) {
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::string text;
  if (raw.substr(0, 3) == kUtf8Bom) {
    form.encoding = TextEncoding::Utf8Bom;
    text.assign(raw.substr(3));
  } else if (bytes.size() % 2 == 0 && bytes.size() >= 2 &&
             ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
    const bool le = bytes[0] == 0xFF;
    form.encoding = le ? TextEncoding::Utf16Le : TextEncoding::Utf16Be;
    text = DecodeUtf16(bytes.subspan(2), le);
  } else {
    bool ascii = true;
    for (auto b : bytes) {
      if (b >= 0x80) {
        ascii = false;
        break;
      }
    }
    // Plain ASCII is taken as the legacy code page: what the user types into such a file is then
    // written in the code page the games read.
    if (!ascii && IsValidUtf8(raw)) {
      form.encoding = TextEncoding::Utf8;
      text.assign(raw);
    } else {
      form.encoding = TextEncoding::Legacy;
      text = DecodeLegacy(raw);
    }
  }
  return TakeLineEnds(text, form);
}

bool EncodeTextFile(std::string_view text, const TextFileForm& form, Bytes& out,
                    std::string* badChar) {
  out.clear();
  std::string lines;
  lines.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n') {
      lines.append(form.lineEnd);
    } else {
      lines.push_back(text[i]);
    }
  }
  switch (form.encoding) {
    case TextEncoding::Utf8Bom:
      out.assign(kUtf8Bom.begin(), kUtf8Bom.end());
      [[fallthrough]];
    case TextEncoding::Utf8:
      out.insert(out.end(), lines.begin(), lines.end());
      return true;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
      return EncodeUtf16(lines, form.encoding == TextEncoding::Utf16Le, out, badChar);
    case TextEncoding::Legacy: {
      std::string legacy;
      if (!EncodeLegacy(lines, legacy, badChar)) return false;
      out.assign(legacy.begin(), legacy.end());
      return true;
    }
  }
  return false;
}

std::string EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
      return "UTF-8";
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
      return "UTF-16";
    case TextEncoding::Legacy:
      break;
  }
  return Format("代码页 %d", LegacyCodePage());
}

}  // namespace tvl
