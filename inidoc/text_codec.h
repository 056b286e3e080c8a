// How the bytes of a plain text file become the text the editor shows, and back, without losing a
// byte: the text is UTF-8 with "\n" for every line end. The file as read is kept with the place of
// each line in its bytes, so that a save writes every line the user did not change as it was read,
// with its own line end, and encodes only the lines the user changed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

namespace tvl {

enum class TextEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Legacy };

struct TextFileForm {
  TextEncoding encoding = TextEncoding::Legacy;
  std::string lineEnd = "\r\n";  // the line end most lines have; a new line gets it
};

// Where one line of a text file lies in its bytes.
struct TextFileLine {
  std::size_t begin = 0;  // its first byte
  std::size_t end = 0;    // the first byte of its line end ("\r\n" or "\n"); `next` when it has none
  std::size_t next = 0;   // the first byte of the next line
};

// A text file as read or last written: its bytes, its form, its text (UTF-8, "\n" between lines)
// and, for each line of the text, where it lies in the bytes.
struct TextFile {
  Bytes bytes;
  TextFileForm form;
  std::string text;
  std::vector<TextFileLine> lines;
};

// Decodes a file's bytes. A byte-order mark (UTF-8, UTF-16 LE or BE) names the encoding; else
// the bytes are UTF-8 when they are valid UTF-8 and not plain ASCII; else they are in the legacy
// code page. In UTF-8 (with its mark or without) and in the code page, a byte that is no part of
// a character, or of one that would not encode back to the same bytes, is carried as the lone
// surrogate U+DC00 + byte, so that it is written back as it was; no character decoded from a
// file is a surrogate, so a carrier is never confused with one. A LF, or a CR LF, ends a line; a
// lone CR is a character of the text. A file without line ends takes "\r\n" as its usual one.
TextFile ReadTextFile(Bytes bytes);

// Writes `text`, an edit of `file`'s text, into `written`. The two texts are compared line by
// line: every line the edit kept is written with the bytes and the line end it had; every other
// line is encoded in the file's encoding, a changed line (one in the place of a line that went)
// with the line end that line had, a new line with the file's usual one (the last line has none).
// False when the encoding cannot hold a character of a changed line (in UTF-8 and the code page:
// a surrogate that is no carrier); `badChar` then names it (UTF-8).
bool WriteTextFile(std::string_view text, const TextFile& file, TextFile& written,
                   std::string* badChar = nullptr);

// ReadTextFile's text and form.
std::string DecodeTextFile(ByteSpan bytes, TextFileForm& form);

// Encodes a whole text in the given form, as a new file: each "\n" becomes the form's line end (a
// CR before it stays a CR of its own), each carrier its byte; false as WriteTextFile.
bool EncodeTextFile(std::string_view text, const TextFileForm& form, Bytes& out,
                    std::string* badChar = nullptr);

// The encoding's name for messages: "UTF-8", "UTF-16", "代码页 936".
std::string EncodingName(TextEncoding encoding);

}  // namespace tvl
