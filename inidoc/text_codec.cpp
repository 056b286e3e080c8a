#include "inidoc/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "inidoc/text_diff.h"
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

// Encodes the characters of one line at a time in the file's encoding: carriers become their
// bytes; a surrogate that is no carrier cannot be written in UTF-8 or the code page, nor a
// character that the code page lacks.
class LineEncoder {
 public:
  explicit LineEncoder(TextEncoding encoding) : encoding_(encoding) {
    if (encoding == TextEncoding::Legacy) cd_.emplace(LegacyName(), "UTF-8");
  }

  bool Append(std::string_view text, Bytes& out, std::string* badChar) {
    switch (encoding_) {
      case TextEncoding::Utf16Le:
      case TextEncoding::Utf16Be:
        return AppendUtf16(text, out, badChar);
      default:
        return AppendBytes(text, out, badChar);
    }
  }

 private:
  bool AppendBytes(std::string_view text, Bytes& out, std::string* badChar) {
    std::string bytes;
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
        if (!cd_) {
          bytes.append(run);
        } else if (cd_->ok()) {
          bool approximated = false;
          const std::size_t done = cd_->Run(run, bytes, approximated);
          if (done < run.size()) return refuse(i + done);
          if (approximated) {
            if (badChar) badChar->clear();
            return false;
          }
        } else {
          // Without a converter only ASCII can be written.
          for (std::size_t k = 0; k < run.size(); ++k) {
            if (static_cast<unsigned char>(run[k]) >= 0x80) return refuse(i + k);
            bytes.push_back(run[k]);
          }
        }
      }
      if (end < text.size()) {
        if (!IsCarrier(text, end)) return refuse(end);
        bytes.push_back(static_cast<char>(CarriedByte(text, end)));
        end += 3;
      }
      i = end;
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
  }

  bool AppendUtf16(std::string_view text, Bytes& out, std::string* badChar) {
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
    const bool le = encoding_ == TextEncoding::Utf16Le;
    for (char16_t u : units) {
      const auto lo = static_cast<std::uint8_t>(u & 0xFF);
      const auto hi = static_cast<std::uint8_t>(u >> 8);
      out.push_back(le ? lo : hi);
      out.push_back(le ? hi : lo);
    }
    return true;
  }

  TextEncoding encoding_;
  std::optional<Iconv> cd_;
};

std::string DecodeUtf16(ByteSpan bytes, bool littleEndian) {
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t k = 0; k < units.size(); ++k) {
    const unsigned lo = bytes[2 * k + (littleEndian ? 0 : 1)];
    const unsigned hi = bytes[2 * k + (littleEndian ? 1 : 0)];
    units[k] = static_cast<char16_t>(lo | (hi << 8));
  }
  return Utf16ToUtf8(units);
}

std::string_view Mark(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8Bom:
      return kUtf8Bom;
    case TextEncoding::Utf16Le:
      return "\xFF\xFE";
    case TextEncoding::Utf16Be:
      return "\xFE\xFF";
    default:
      return {};
  }
}

// The lines of a text: the parts between its "\n"s (a text without one is one line).
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string_view::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  lines.push_back(text.substr(start));
  return lines;
}

// Where each line of the file lies in its bytes: a line ends at a LF (a unit 0x000A in UTF-16),
// which, with a CR right before it, is its line end. No byte of a character of the code pages or
// of UTF-8 is a CR or a LF, so the file's lines are the decoded text's lines.
std::vector<TextFileLine> FindLines(ByteSpan bytes, std::size_t start, bool utf16, bool le) {
  std::vector<TextFileLine> lines;
  const std::size_t unit = utf16 ? 2 : 1;
  const auto unitAt = [&](std::size_t i) -> unsigned {
    if (!utf16) return bytes[i];
    return le ? bytes[i] | (bytes[i + 1] << 8) : (bytes[i] << 8) | bytes[i + 1];
  };
  std::size_t begin = start;
  for (std::size_t i = start; i + unit <= bytes.size(); i += unit) {
    if (unitAt(i) != '\n') continue;
    std::size_t end = i;
    if (end >= begin + unit && unitAt(end - unit) == '\r') end -= unit;
    lines.push_back({begin, end, i + unit});
    begin = i + unit;
  }
  lines.push_back({begin, bytes.size(), bytes.size()});
  return lines;
}

}  // namespace

TextFile ReadTextFile(Bytes bytes) {
  TextFile file;
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::string text;
  std::size_t mark = 0;
  if (raw.substr(0, 3) == kUtf8Bom) {
    file.form.encoding = TextEncoding::Utf8Bom;
    mark = 3;
    text = DecodeUtf8Lenient(raw.substr(3));
  } else if (bytes.size() % 2 == 0 && bytes.size() >= 2 &&
             ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
    const bool le = bytes[0] == 0xFF;
    file.form.encoding = le ? TextEncoding::Utf16Le : TextEncoding::Utf16Be;
    mark = 2;
    text = DecodeUtf16(ByteSpan(bytes).subspan(2), le);
  } else {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](auto b) { return b < 0x80; });
    // Plain ASCII is taken as the legacy code page: what the user types into such a file is then
    // written in the code page the games read.
    if (!ascii && IsValidUtf8(raw)) {
      file.form.encoding = TextEncoding::Utf8;
      text.assign(raw);
    } else {
      file.form.encoding = TextEncoding::Legacy;
      text = DecodeLegacy(raw);
    }
  }
  const bool utf16 = mark == 2;
  file.lines = FindLines(bytes, mark, utf16, utf16 && bytes[0] == 0xFF);
  // Every line end becomes "\n"; the CR of a CR LF goes with it, any other CR stays in the text.
  const std::vector<std::string_view> lines = SplitLines(text);
  std::size_t crlf = 0;
  file.text.reserve(text.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (i + 1 < lines.size()) {
      if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
        ++crlf;
      }
      file.text.append(line).push_back('\n');
    } else {
      file.text.append(line);
    }
  }
  // The more frequent of the two line ends is the one a new line gets.
  file.form.lineEnd = lines.size() - 1 - crlf > crlf ? "\n" : "\r\n";
  file.bytes = std::move(bytes);
  return file;
}

bool WriteTextFile(std::string_view text, const TextFile& file, TextFile& written,
                   std::string* badChar) {
  const std::vector<std::string_view> before = SplitLines(file.text);
  const std::vector<std::string_view> after = SplitLines(text);
  KeyNumbers<std::string_view> numbers;
  std::vector<int> a, b;
  for (std::string_view line : before) a.push_back(numbers(line));
  for (std::string_view line : after) b.push_back(numbers(line));
  const MatchedPairs kept = MatchSequences(a, b);

  // Each line of the new text: the line as read that it is (kept) or that it was (a changed line
  // in the place of one that went), or none (a new line).
  constexpr std::size_t kNone = SIZE_MAX;
  std::vector<std::size_t> from(after.size(), kNone);
  std::vector<bool> same(after.size(), false);
  WalkMatches(
      kept, before.size(), after.size(),
      [&](std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        for (; a0 < a1 && b0 < b1; ++a0, ++b0) from[b0] = a0;
      },
      [&](std::size_t ki, std::size_t kj) {
        from[kj] = ki;
        same[kj] = true;
      });

  const auto copy = [&](Bytes& out, std::size_t begin, std::size_t end) {
    out.insert(out.end(), file.bytes.begin() + static_cast<std::ptrdiff_t>(begin),
               file.bytes.begin() + static_cast<std::ptrdiff_t>(end));
  };
  const std::size_t lineCount = file.lines.size();
  TextFile out;
  out.form = file.form;
  const std::string_view mark = Mark(file.form.encoding);
  out.bytes.assign(mark.begin(), mark.end());
  LineEncoder encoder(file.form.encoding);
  for (std::size_t n = 0; n < after.size(); ++n) {
    TextFileLine line;
    line.begin = out.bytes.size();
    const std::size_t was = from[n];
    if (same[n] && was < lineCount) {
      copy(out.bytes, file.lines[was].begin, file.lines[was].end);
    } else if (!encoder.Append(after[n], out.bytes, badChar)) {
      return false;
    }
    line.end = out.bytes.size();
    if (n + 1 < after.size()) {
      // A line keeps the line end it had; a line that had none (a new one, or the last one of the
      // file) gets the file's usual one.
      if (was < lineCount && file.lines[was].end < file.lines[was].next) {
        copy(out.bytes, file.lines[was].end, file.lines[was].next);
      } else {
        encoder.Append(file.form.lineEnd, out.bytes, nullptr);
      }
    }
    line.next = out.bytes.size();
    out.lines.push_back(line);
  }
  out.text.assign(text);
  written = std::move(out);
  return true;
}

std::string DecodeTextFile(ByteSpan bytes, TextFileForm& form) {
  TextFile file = ReadTextFile(Bytes(bytes.begin(), bytes.end()));
  form = file.form;
  return std::move(file.text);
}

bool EncodeTextFile(std::string_view text, const TextFileForm& form, Bytes& out,
                    std::string* badChar) {
  TextFile empty = ReadTextFile({});
  empty.form = form;
  TextFile written;
  if (!WriteTextFile(text, empty, written, badChar)) return false;
  out = std::move(written.bytes);
  return true;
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
