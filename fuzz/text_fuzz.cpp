// Text-document decoder: the pieces it makes are ones the edit control can hold, they write back
// to the very bytes, and a character typed in front leaves every other byte as it was.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "inidoc/text_codec.h"
#include "platform/text.h"

using namespace tvl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TextFile file = ReadTextFile(Bytes(data, data + size));
  FUZZ_CHECK(file.form.lineEnd == "\r\n" || file.form.lineEnd == "\n");
  for (const TextPiece& piece : file.pieces) {
    // Nothing the control would turn into a line break or cannot show is shown as it is.
    for (char16_t u : piece.shown)
      FUZZ_CHECK(u != u'\r' && u != u'\n' && u != 0x2029 && u != 0xFDD0 && u != 0xFDD1);
    switch (piece.kind) {
      case TextPiece::Kind::Text:
        FUZZ_CHECK(!piece.shown.empty() && piece.bytes.empty());
        break;
      case TextPiece::Kind::Kept:
        FUZZ_CHECK(piece.shown.size() == 1 && !piece.bytes.empty());
        FUZZ_CHECK(piece.shown[0] < 0xD800 || piece.shown[0] > 0xDFFF);
        break;
      case TextPiece::Kind::LineEnd:
        FUZZ_CHECK(piece.shown.empty() && !piece.bytes.empty());
        break;
    }
  }

  Bytes written;
  FUZZ_CHECK(WriteTextFile(file.pieces, file.form, written) && written == file.bytes);

  // A copy gives other programs each stand-in as the character it stands for: in UTF-8 and
  // UTF-16 that character is its very bytes again; U+FFFD only for what is no character.
  if (file.form.encoding != TextEncoding::Legacy) {
    TextFileForm bare = file.form;
    if (bare.encoding == TextEncoding::Utf8Bom) bare.encoding = TextEncoding::Utf8;
    const std::size_t markSize = bare.encoding == TextEncoding::Utf8 ? 0 : 2;
    for (const TextPiece& piece : file.pieces) {
      if (piece.kind != TextPiece::Kind::Kept) continue;
      const std::u16string ch = KeptCharacter(piece.bytes, file.form);
      FUZZ_CHECK(!ch.empty() && ch.size() <= 2);
      if (ch == u"\xFFFD") continue;
      Bytes again;
      FUZZ_CHECK(WriteTextFile({{TextPiece::Kind::Text, ch, {}}}, bare, again));
      FUZZ_CHECK(std::string(again.begin() + static_cast<std::ptrdiff_t>(markSize), again.end()) ==
                 piece.bytes);
    }
  }

  // A character typed in front changes the bytes after the mark and nothing else.
  const bool utf16 =
      file.form.encoding == TextEncoding::Utf16Le || file.form.encoding == TextEncoding::Utf16Be;
  const std::size_t mark = file.form.encoding == TextEncoding::Utf8Bom ? 3 : utf16 ? 2 : 0;
  const std::size_t width = utf16 ? 2 : 1;
  TextPieces typed = file.pieces;
  typed.insert(typed.begin(), {TextPiece::Kind::Text, u"x", {}});
  FUZZ_CHECK(WriteTextFile(typed, file.form, written));
  FUZZ_CHECK(written.size() == size + width);
  FUZZ_CHECK(std::equal(written.begin(), written.begin() + mark, data));
  FUZZ_CHECK(std::equal(written.begin() + mark + width, written.end(), data + mark));
  return 0;
}
