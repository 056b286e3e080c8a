#include "inidoc/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "platform/format.h"
#include "platform/text.h"

namespace tvl {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A byte that starts no character travels through the text as a lone low surrogate, U+DC00 +
// byte (in the generalised UTF-8 form ED B0 80 .. ED B3 BF). Decoded UTF-8 and
// code-page text never holds a surrogate, so a carrier cannot be mistaken for a character the
// file really holds; only UTF-16 files hold lone surrogates of their own, and they need no carrier.
constexpr char32_t kCarrierBase = 0xDC00;

bool IsCarrier(std::string_view text, std::size_t i) {
  return text.size() - i >= 3 && static_cast<unsigned char>(text[i]) == 0xED &&
         (static_cast<unsigned char>(text[i + 1]) & 0xFC) == 0xB0 &&
         (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80;
}

unsigned char CarriedByte(std::string_view text, std::size_t i) {
  return static_cast<unsigned char>(((static_cast<unsigned char>(text[i + 1]) & 0x03) << 6) |
                                    (static_cast<unsigned char>(text[i + 2]) & 0x3F));
}

void AppendCarrier(std::string& out, unsigned char byte) { AppendUtf8(out, kCarrierBase + byte); }

// The length of the UTF-8 character at `i` (1 for a stray byte).
std::size_t CharLength(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  std::size_t len = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return std::min(len, text.size() - i);
}

// A surrogate code point (lone, in the generalised form) at `i`.
bool IsSurrogate(std::string_view text, std::size_t i) {
  char32_t cp;
  return DecodeUtf8Char(text, i, cp) == 3 && cp >= 0xD800 && cp <= 0xDFFF;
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

  // Converts exactly `in`, all of it and exactly, or nothing.
  bool Whole(std::string_view in, std::string& out) {
    out.clear();
    bool approximated = false;
    return Run(in, out, approximated) == in.size() && !approximated;
  }

 private:
  iconv_t cd_;
};

std::string LegacyName() { return "CP" + std::to_string(LegacyCodePage()); }

// Legacy bytes, one character at a time: a character is taken only when it is one code point
// that encodes back to the very same bytes. Code page 950 gives ten characters for two byte pairs
// each (F9F9 and A2A4 both give U+2550); the pair that would not come back travels as carriers.
std::string DecodeLegacy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  Iconv decoder("UTF-8", LegacyName());
  Iconv encoder(LegacyName(), "UTF-8");
  std::string ch, back;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    std::size_t taken = 0;
    if (decoder.ok() && encoder.ok()) {
      for (std::size_t len : {std::size_t{2}, std::size_t{1}}) {
        if (len > bytes.size() - i) continue;
        const std::string_view one = bytes.substr(i, len);
        char32_t cp;
        if (!decoder.Whole(one, ch) || DecodeUtf8Char(ch, 0, cp) != ch.size()) continue;
        if (encoder.Whole(ch, back) && back == one) {
          out += ch;
        } else {
          // A character that encodes back to other bytes: both its bytes are carried, so that
          // the trail byte is not read as the start of the next character.
          for (char b : one) AppendCarrier(out, static_cast<unsigned char>(b));
        }
        taken = len;
        break;
      }
    }
    if (taken == 0) {
      AppendCarrier(out, b);
      taken = 1;
    }
    i += taken;
  }
  return out;
}

// UTF-8 as the file holds it: every byte that is not part of a character travels as a carrier.
std::string DecodeUtf8Lenient(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t len = CharLength(bytes, i);
    if (static_cast<unsigned char>(bytes[i]) >= 0x80 && !IsValidUtf8(bytes.substr(i, len)))
      len = 0;
    if (len == 0) {
      AppendCarrier(out, static_cast<unsigned char>(bytes[i]));
      ++i;
    } else {
      out.append(bytes.substr(i, len));
      i += len;
    }
  }
  return out;
}

// Text to UTF-8 or legacy bytes: carriers become their bytes; a surrogate that is no carrier
// cannot be written, nor (legacy) a character the code page lacks.
bool EncodeBytes(std::string_view text, bool legacy, std::string& out, std::string* badChar) {
  Iconv cd(legacy ? LegacyName() : "UTF-8", "UTF-8");
  std::size_t i = 0;
  const auto refuse = [&](std::size_t at) {
    if (badChar) badChar->assign(text.substr(at, CharLength(text, at)));
    return false;
  };
  while (i < text.size()) {
    // The run up to the next surrogate goes through as it is, or through the converter.
    std::size_t end = i;
    while (end < text.size() && !IsSurrogate(text, end)) ++end;
    if (end > i) {
      const std::string_view run = text.substr(i, end - i);
      if (!legacy) {
        out.append(run);
      } else if (cd.ok()) {
        bool approximated = false;
        const std::size_t done = cd.Run(run, out, approximated);
        if (done < run.size()) return refuse(i + done);
        if (approximated) {
          if (badChar) badChar->clear();
          return false;
        }
      } else {
        // Without a converter only ASCII can be written.
        for (std::size_t k = 0; k < run.size(); ++k) {
          if (static_cast<unsigned char>(run[k]) >= 0x80) return refuse(i + k);
          out.push_back(run[k]);
        }
      }
    }
    if (end < text.size()) {
      if (!IsCarrier(text, end)) return refuse(end);
      out.push_back(static_cast<char>(CarriedByte(text, end)));
      end += 3;
    }
    i = end;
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
    text = DecodeUtf8Lenient(raw.substr(3));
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
  // Decoding already took every line end as "\n": a CR left in the text is the file's own lone
  // CR, even right before a line end, and is written as it is.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      lines.append(form.lineEnd);
    } else {
      lines.push_back(text[i]);
    }
  }
  std::string bytes;
  switch (form.encoding) {
    case TextEncoding::Utf8Bom:
      out.assign(kUtf8Bom.begin(), kUtf8Bom.end());
      [[fallthrough]];
    case TextEncoding::Utf8:
      if (!EncodeBytes(lines, false, bytes, badChar)) return false;
      out.insert(out.end(), bytes.begin(), bytes.end());
      return true;
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
      return EncodeUtf16(lines, form.encoding == TextEncoding::Utf16Le, out, badChar);
    case TextEncoding::Legacy:
      if (!EncodeBytes(lines, true, bytes, badChar)) return false;
      out.assign(bytes.begin(), bytes.end());
      return true;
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
