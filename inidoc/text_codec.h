// How the bytes of a plain text file become the text the editor shows, and back, without losing a
// byte. The text is a sequence of pieces: characters that are what they show, characters that
// stand in for bytes the edit control cannot show as they are (each knows the bytes it came
// from), and line ends (each knows the bytes it came from, or that it is new). A save writes the
// bytes each character and line end brought along and encodes only what is new: nothing is ever
// found again by how it looks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

namespace tvl {

enum class TextEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Legacy };

struct TextFileForm {
  TextEncoding encoding = TextEncoding::Legacy;
  std::string lineEnd = "\r\n";  // the line end most lines have (as text); a new line gets it
  // The code page a legacy file was read with, so that a later change of the setting cannot
  // write its text in another one; 0 for a new file, which takes the setting's.
  int codePage = 0;
};

// One piece of a text as the edit control holds it.
struct TextPiece {
  enum class Kind : std::uint8_t {
    Text,     // `shown` are characters as they are: a save encodes them
    Kept,     // `shown` is one character standing in for `bytes` of the file
    LineEnd,  // a line end: `bytes` from the file, or none for a new one (the file's usual one)
  };
  Kind kind = Kind::Text;
  std::u16string shown;
  std::string bytes;
  bool operator==(const TextPiece&) const = default;
};
using TextPieces = std::vector<TextPiece>;

// The stand-ins the edit control shows for what it cannot hold as it is: a lone CR, U+2029 and
// the noncharacters U+FDD0 and U+FDD1 (which it turns into line breaks), a lone surrogate of a
// UTF-16 file and a byte that is no character. A legacy character that encodes back to other
// bytes (code page 950's F9F9 reads as U+2550, which is A2A4) shows as that character.
inline constexpr char16_t kCrSymbol = u'\x240D';
inline constexpr char16_t kParagraphSymbol = u'\xB6';
inline constexpr char16_t kUnknownSymbol = u'\xFFFD';

// A text file as read: its bytes, its form and its text in pieces.
struct TextFile {
  Bytes bytes;
  TextFileForm form;
  TextPieces pieces;
};

// Decodes a file's bytes. A byte-order mark (UTF-8, UTF-16 LE or BE) names the encoding, whatever
// the file's length (the odd last byte of a UTF-16 file stands in alone); else
// the bytes are UTF-8 when they are valid UTF-8 and not plain ASCII; else they are in the legacy
// code page. A LF, or a CR LF, ends a line; a lone CR is a character of the text. The more
// frequent of the two line ends is the one a new line gets ("\r\n" when even).
TextFile ReadTextFile(Bytes bytes);

// Writes a text in a file's form, piece by piece: the mark, then what each piece stands for.
class TextFileWriter {
 public:
  explicit TextFileWriter(const TextFileForm& form);
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  // Characters (UTF-16 units as the edit control holds them), encoded in the file's encoding.
  void Text(std::u16string_view units);
  // Bytes a character or a line end brought from its file, written as they are.
  void Kept(std::string_view bytes);
  // A new line end: the file's usual one.
  void NewLineEnd();
  void Piece(const TextPiece& piece);

  // The bytes written. False when the encoding cannot hold a character of the text (in UTF-8 and
  // the code page: a lone surrogate; in the code page: a character it lacks); `badChar` then
  // names it (UTF-8), or is empty when the converter only reported an inexact conversion.
  bool Finish(Bytes& out, std::string* badChar = nullptr);

 private:
  void Flush();

  struct Encoder;
  std::unique_ptr<Encoder> encoder_;
  TextFileForm form_;
  Bytes out_;
  std::u16string pending_;
  bool failed_ = false;
  std::string badChar_;
};

// The whole text in pieces, in the given form.
bool WriteTextFile(const TextPieces& pieces, const TextFileForm& form, Bytes& out,
                   std::string* badChar = nullptr);

// The text as the edit control shows it: each piece's characters, "\n" for each line end.
std::u16string ShownText(const TextPieces& pieces);
// The character that a stand-in's bytes are in the file's encoding (a lone CR, U+2029, U+FDD0,
// code page 950's F9F9 as U+2550), or U+FFFD when they are no character (a stray byte, a lone
// surrogate).
std::u16string KeptCharacter(std::string_view bytes, const TextFileForm& form);
// The text as other programs get it: the characters, each stand-in as the character it stands
// for, "\n" for each line end.
std::u16string CharactersOf(const TextPieces& pieces, const TextFileForm& form);

// The name of a file's encoding (and code page) that pieces on the clipboard carry: "utf-8",
// "utf-16le", "utf-16be", "cp936". Pieces keep their bytes only into a file of the same name.
std::string EncodingTag(const TextFileForm& form);
// The form a name of EncodingTag stands for; false for any other text.
bool FormOfEncodingTag(std::string_view tag, TextFileForm& form);
// Pieces of a text in the form `from` as new pieces of a text in the form `to`: characters stay
// as they are, each stand-in becomes the character it stands for, and a line end a new one. A
// character the edit control cannot hold as it is (a lone CR, U+2029, U+FDD0, U+FDD1) stays a
// stand-in, with its bytes in `to`; where `to` cannot hold it, U+2029 is a new line end and a
// noncharacter U+FFFD.
TextPieces RecodePieces(const TextPieces& pieces, const TextFileForm& from,
                        const TextFileForm& to);

// The encoding's name for messages: "UTF-8", "UTF-16", "代码页 936".
std::string EncodingName(const TextFileForm& form);
// The code page of a legacy file: the one it was read with, else the setting's.
int CodePageOf(const TextFileForm& form);

}  // namespace tvl
