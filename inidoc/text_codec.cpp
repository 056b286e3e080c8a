#include "inidoc/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "platform/format.h"
#include "platform/text.h"

namespace tvl {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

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

std::string LegacyName(int codePage) { return "CP" + std::to_string(codePage); }

bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

void AppendUnits(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

// Builds the pieces of a text as its decoder walks through the file's bytes.
class PieceBuilder {
 public:
  explicit PieceBuilder(std::size_t size) { pieces_.reserve(size / 24 + 1); }

  // A character with the bytes it was read from: as it is, or behind a stand-in when the edit
  // control cannot hold it (a lone surrogate comes only from UTF-16).
  void Char(char32_t cp, std::string_view bytes) {
    if (cp == U'\r') {
      Kept(kCrSymbol, bytes);
    } else if (cp == 0x2029) {
      Kept(kParagraphSymbol, bytes);
    } else if (cp == 0xFDD0 || cp == 0xFDD1 || IsSurrogate(cp)) {
      Kept(kUnknownSymbol, bytes);
    } else {
      Text().kind = TextPiece::Kind::Text;
      AppendUnits(Text().shown, cp);
    }
  }
  // Units the edit control holds as they are.
  void Units(std::u16string_view units) {
    if (!units.empty()) Text().shown += units;
  }
  // ASCII as it is (neither CR nor LF).
  void Ascii(char c) { Text().shown.push_back(static_cast<char16_t>(static_cast<unsigned char>(c))); }
  // A character the control shows as `symbol` that stands for `bytes`.
  void Kept(char16_t symbol, std::string_view bytes) {
    pieces_.push_back({TextPiece::Kind::Kept, std::u16string(1, symbol), std::string(bytes)});
  }
  void LineEnd(std::string_view bytes, bool crlf) {
    pieces_.push_back({TextPiece::Kind::LineEnd, {}, std::string(bytes)});
    (crlf ? crlf_ : lf_) += 1;
  }
  TextPieces Take() { return std::move(pieces_); }
  // The more frequent of the two line ends.
  std::string UsualLineEnd() const { return lf_ > crlf_ ? "\n" : "\r\n"; }

 private:
  TextPiece& Text() {
    if (pieces_.empty() || pieces_.back().kind != TextPiece::Kind::Text) pieces_.push_back({});
    return pieces_.back();
  }

  TextPieces pieces_;
  std::size_t crlf_ = 0, lf_ = 0;
};

// One byte of ASCII text at `i` (bytes in UTF-8 and the code page): a line end or a character.
// Returns the bytes taken.
std::size_t TakeAscii(std::string_view bytes, std::size_t i, PieceBuilder& out) {
  const char c = bytes[i];
  if (c == '\n') {
    out.LineEnd(bytes.substr(i, 1), false);
  } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
    out.LineEnd(bytes.substr(i, 2), true);
    return 2;
  } else if (c == '\r') {
    out.Kept(kCrSymbol, bytes.substr(i, 1));
  } else {
    out.Ascii(c);
  }
  return 1;
}

// Legacy bytes, one character at a time: a character is taken as it is only when it is one code
// point that encodes back to the very same bytes. Code page 950 reads both F9F9 and A2A4 as
// U+2550; the pair that would not come back stands in as the character it reads as. A byte that
// starts no character stands in alone. No byte of a double-byte character is a CR or a LF.
void DecodeLegacy(std::string_view bytes, int codePage, PieceBuilder& out) {
  Iconv decoder("UTF-8", LegacyName(codePage));
  Iconv encoder(LegacyName(codePage), "UTF-8");
  std::string ch, back;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      i += TakeAscii(bytes, i, out);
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
          out.Char(cp, one);
        } else {
          const bool showable = cp >= 0x20 && cp < 0x10000 && !IsSurrogate(cp) && cp != 0x2029 &&
                                cp != 0xFDD0 && cp != 0xFDD1;
          out.Kept(showable ? static_cast<char16_t>(cp) : kUnknownSymbol, one);
        }
        taken = len;
        break;
      }
    }
    if (taken == 0) {
      out.Kept(kUnknownSymbol, bytes.substr(i, 1));
      taken = 1;
    }
    i += taken;
  }
}

// UTF-8 as the file holds it: a byte that is no part of a character stands in alone.
void DecodeUtf8Lenient(std::string_view bytes, PieceBuilder& out) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      i += TakeAscii(bytes, i, out);
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8Char(bytes, i, cp);
    if (len > 0 && IsValidUtf8(bytes.substr(i, len))) {
      out.Char(cp, bytes.substr(i, len));
      i += len;
    } else {
      out.Kept(kUnknownSymbol, bytes.substr(i, 1));
      ++i;
    }
  }
}

void DecodeUtf16(std::string_view bytes, bool le, PieceBuilder& out) {
  const auto unitAt = [&](std::size_t i) -> char32_t {
    const auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
    return le ? b0 | (b1 << 8) : (b0 << 8) | b1;
  };
  const std::size_t n = bytes.size() & ~std::size_t{1};
  for (std::size_t i = 0; i < n;) {
    const char32_t u = unitAt(i);
    if (u == '\n') {
      out.LineEnd(bytes.substr(i, 2), false);
      i += 2;
    } else if (u == '\r' && i + 4 <= n && unitAt(i + 2) == '\n') {
      out.LineEnd(bytes.substr(i, 4), true);
      i += 4;
    } else if (u >= 0xD800 && u <= 0xDBFF && i + 4 <= n && unitAt(i + 2) >= 0xDC00 &&
               unitAt(i + 2) <= 0xDFFF) {
      out.Char(0x10000 + ((u - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00), bytes.substr(i, 4));
      i += 4;
    } else {
      out.Char(u, bytes.substr(i, 2));
      i += 2;
    }
  }
  // Half a unit is no character.
  if (n < bytes.size()) out.Kept(kUnknownSymbol, bytes.substr(n));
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

bool IsUtf16(TextEncoding encoding) {
  return encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
}

}  // namespace

TextFile ReadTextFile(Bytes bytes) {
  TextFile file;
  const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  PieceBuilder out(bytes.size());
  if (raw.substr(0, 3) == kUtf8Bom) {
    file.form.encoding = TextEncoding::Utf8Bom;
    DecodeUtf8Lenient(raw.substr(3), out);
  } else if (bytes.size() >= 2 &&
             ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
    const bool le = bytes[0] == 0xFF;
    file.form.encoding = le ? TextEncoding::Utf16Le : TextEncoding::Utf16Be;
    DecodeUtf16(raw.substr(2), le, out);
  } else {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](auto b) { return b < 0x80; });
    // Plain ASCII is taken as the legacy code page: what the user types into such a file is then
    // written in the code page the games read.
    if (!ascii && IsValidUtf8(raw)) {
      file.form.encoding = TextEncoding::Utf8;
      DecodeUtf8Lenient(raw, out);
    } else {
      file.form.encoding = TextEncoding::Legacy;
      file.form.codePage = LegacyCodePage();
      DecodeLegacy(raw, file.form.codePage, out);
    }
  }
  file.form.lineEnd = out.UsualLineEnd();
  file.pieces = out.Take();
  file.bytes = std::move(bytes);
  return file;
}

// Encodes new characters in one encoding.
struct TextFileWriter::Encoder {
  explicit Encoder(const TextFileForm& form) : encoding(form.encoding) {
    if (encoding == TextEncoding::Legacy) cd.emplace(LegacyName(CodePageOf(form)), "UTF-8");
  }

  // Appends `units` encoded onto `out`; false, with the character in `badChar`, when the
  // encoding cannot hold one.
  bool Append(std::u16string_view units, Bytes& out, std::string& badChar) {
    if (IsUtf16(encoding)) {
      // UTF-16 holds every unit, a lone surrogate too.
      const bool le = encoding == TextEncoding::Utf16Le;
      for (char16_t u : units) {
        const auto lo = static_cast<std::uint8_t>(u & 0xFF);
        const auto hi = static_cast<std::uint8_t>(u >> 8);
        out.push_back(le ? lo : hi);
        out.push_back(le ? hi : lo);
      }
      return true;
    }
    const std::string text = Utf16ToUtf8(units);
    // A lone surrogate is no character of UTF-8 or of a code page.
    for (std::size_t i = 0; i < text.size();) {
      char32_t cp = 0;
      const std::size_t len = std::max<std::size_t>(DecodeUtf8Char(text, i, cp), 1);
      if (IsSurrogate(cp)) {
        badChar.assign(text, i, len);
        return false;
      }
      i += len;
    }
    if (!cd) {
      out.insert(out.end(), text.begin(), text.end());
      return true;
    }
    std::string bytes;
    if (!cd->ok()) {
      // Without a converter only ASCII can be written.
      for (std::size_t k = 0; k < text.size(); ++k) {
        if (static_cast<unsigned char>(text[k]) >= 0x80) {
          char32_t cp = 0;
          badChar.assign(text, k, std::max<std::size_t>(DecodeUtf8Char(text, k, cp), 1));
          return false;
        }
      }
      bytes = text;
    } else {
      bool approximated = false;
      const std::size_t done = cd->Run(text, bytes, approximated);
      if (done < text.size()) {
        char32_t cp = 0;
        badChar.assign(text, done, std::max<std::size_t>(DecodeUtf8Char(text, done, cp), 1));
        return false;
      }
      if (approximated) {
        badChar.clear();
        return false;
      }
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
  }

  TextEncoding encoding;
  std::optional<Iconv> cd;
};

TextFileWriter::TextFileWriter(const TextFileForm& form)
    : encoder_(std::make_unique<Encoder>(form)), form_(form) {
  const std::string_view mark = Mark(form.encoding);
  out_.assign(mark.begin(), mark.end());
}

TextFileWriter::~TextFileWriter() = default;

void TextFileWriter::Text(std::u16string_view units) {
  pending_ += units;
  if (pending_.size() >= 1 << 16) Flush();
}

void TextFileWriter::Kept(std::string_view bytes) {
  Flush();
  if (!failed_) out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void TextFileWriter::NewLineEnd() {
  for (char c : form_.lineEnd) pending_.push_back(static_cast<char16_t>(c));
}

void TextFileWriter::Piece(const TextPiece& piece) {
  switch (piece.kind) {
    case TextPiece::Kind::Text:
      Text(piece.shown);
      break;
    case TextPiece::Kind::Kept:
      Kept(piece.bytes);
      break;
    case TextPiece::Kind::LineEnd:
      if (piece.bytes.empty()) {
        NewLineEnd();
      } else {
        Kept(piece.bytes);
      }
      break;
  }
}

void TextFileWriter::Flush() {
  if (pending_.empty() || failed_) return;
  failed_ = !encoder_->Append(pending_, out_, badChar_);
  pending_.clear();
}

bool TextFileWriter::Finish(Bytes& out, std::string* badChar) {
  Flush();
  if (failed_) {
    if (badChar) *badChar = badChar_;
    return false;
  }
  out = std::move(out_);
  out_.clear();
  return true;
}

bool WriteTextFile(const TextPieces& pieces, const TextFileForm& form, Bytes& out,
                   std::string* badChar) {
  TextFileWriter writer(form);
  for (const TextPiece& piece : pieces) writer.Piece(piece);
  return writer.Finish(out, badChar);
}

std::u16string ShownText(const TextPieces& pieces) {
  std::u16string text;
  for (const TextPiece& piece : pieces) {
    if (piece.kind == TextPiece::Kind::LineEnd) {
      text.push_back(u'\n');
    } else {
      text += piece.shown;
    }
  }
  return text;
}

std::u16string KeptCharacter(std::string_view bytes, const TextFileForm& form) {
  const std::u16string none(1, kUnknownSymbol);
  char32_t cp = 0;
  switch (form.encoding) {
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
      if (bytes.size() != 2) return none;
      const auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
      cp = form.encoding == TextEncoding::Utf16Le ? b0 | (b1 << 8) : (b0 << 8) | b1;
      break;
    }
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
      if (!IsValidUtf8(bytes) || DecodeUtf8Char(bytes, 0, cp) != bytes.size()) return none;
      break;
    case TextEncoding::Legacy: {
      Iconv decoder("UTF-8", LegacyName(CodePageOf(form)));
      std::string ch;
      if (!decoder.ok() || !decoder.Whole(bytes, ch) || ch.empty() ||
          DecodeUtf8Char(ch, 0, cp) != ch.size())
        return none;
      break;
    }
  }
  if (IsSurrogate(cp)) return none;
  std::u16string out;
  AppendUnits(out, cp);
  return out;
}

std::u16string CharactersOf(const TextPieces& pieces, const TextFileForm& form) {
  std::u16string text;
  for (const TextPiece& piece : pieces) {
    switch (piece.kind) {
      case TextPiece::Kind::Text:
        text += piece.shown;
        break;
      case TextPiece::Kind::Kept:
        text += KeptCharacter(piece.bytes, form);
        break;
      case TextPiece::Kind::LineEnd:
        text.push_back(u'\n');
        break;
    }
  }
  return text;
}

std::string EncodingTag(const TextFileForm& form) {
  switch (form.encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
      return "utf-8";
    case TextEncoding::Utf16Le:
      return "utf-16le";
    case TextEncoding::Utf16Be:
      return "utf-16be";
    case TextEncoding::Legacy:
      break;
  }
  return "cp" + std::to_string(CodePageOf(form));
}

bool FormOfEncodingTag(std::string_view tag, TextFileForm& form) {
  form = TextFileForm{};
  if (tag == "utf-8") {
    form.encoding = TextEncoding::Utf8;
  } else if (tag == "utf-16le") {
    form.encoding = TextEncoding::Utf16Le;
  } else if (tag == "utf-16be") {
    form.encoding = TextEncoding::Utf16Be;
  } else {
    const std::string_view digits = tag.substr(std::min<std::size_t>(2, tag.size()));
    if (tag.substr(0, 2) != "cp" || digits.empty() || digits.size() > 5 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    form.encoding = TextEncoding::Legacy;
    form.codePage = std::stoi(std::string(digits));
    if (form.codePage == 0) return false;
  }
  return true;
}

TextPieces RecodePieces(const TextPieces& pieces, const TextFileForm& from,
                        const TextFileForm& to) {
  // A character written alone in the form `to`, without its mark.
  TextFileForm bare = to;
  if (bare.encoding == TextEncoding::Utf8Bom) bare.encoding = TextEncoding::Utf8;
  const std::size_t markSize = Mark(bare.encoding).size();
  const auto encode = [&](std::u16string_view ch, std::string& bytes) {
    TextFileWriter writer(bare);
    writer.Text(ch);
    Bytes out;
    if (!writer.Finish(out)) return false;
    bytes.assign(out.begin() + static_cast<std::ptrdiff_t>(markSize), out.end());
    return true;
  };
  PieceBuilder out(0);
  for (const TextPiece& piece : pieces) {
    switch (piece.kind) {
      case TextPiece::Kind::Text:
        out.Units(piece.shown);
        break;
      case TextPiece::Kind::LineEnd:
        out.LineEnd({}, false);
        break;
      case TextPiece::Kind::Kept: {
        const std::u16string ch = KeptCharacter(piece.bytes, from);
        const char32_t cp = ch.size() == 1 ? ch[0] : 0;
        const bool standIn = cp == U'\r' || cp == 0x2029 || cp == 0xFDD0 || cp == 0xFDD1;
        std::string bytes;
        if (!standIn) {
          out.Units(ch);
        } else if (encode(ch, bytes)) {
          out.Char(cp, bytes);
        } else if (cp == 0x2029) {
          out.LineEnd({}, false);
        } else {
          out.Units(std::u16string(1, kUnknownSymbol));
        }
        break;
      }
    }
  }
  return out.Take();
}

int CodePageOf(const TextFileForm& form) {
  return form.codePage != 0 ? form.codePage : LegacyCodePage();
}

std::string EncodingName(const TextFileForm& form) {
  switch (form.encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
      return "UTF-8";
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be:
      return "UTF-16";
    case TextEncoding::Legacy:
      break;
  }
  return Format("代码页 %d", CodePageOf(form));
}

}  // namespace tvl
