// How the bytes of a plain text file become the text the editor shows, and back, without losing a
// byte: the text is UTF-8 with "\n" for every line end, and the file's form (its encoding and its
// line end) is kept to encode the edited text the same way.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace tvl {

enum class TextEncoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Legacy };

struct TextFileForm {
  TextEncoding encoding = TextEncoding::Legacy;
  std::string lineEnd = "\r\n";  // the line end most of the file's lines have
};

// Decodes a file's bytes. A byte-order mark (UTF-8, UTF-16 LE or BE) names the encoding; else
// the bytes are UTF-8 when they are valid UTF-8 and not plain ASCII; else they are in the legacy
// code page. In UTF-8 (with its mark or without) and in the code page, a byte that is no part of
// a character, or of one that would not encode back to the same bytes, is carried as the lone
// surrogate U+DC00 + byte, so that it is written back as it was; no character decoded from a
// file is a surrogate, so a carrier is never confused with one. A file without line ends takes
// "\r\n".
std::string DecodeTextFile(ByteSpan bytes, TextFileForm& form);

// Encodes text in the given form, each "\n" becoming the form's line end (a CR before it stays a
// CR of its own), each carrier its byte. False when the encoding cannot hold a character of the text (in UTF-8 and the code
// page: a surrogate that is no carrier); `badChar` then names it (UTF-8).
bool EncodeTextFile(std::string_view text, const TextFileForm& form, Bytes& out,
                    std::string* badChar = nullptr);

// The encoding's name for messages: "UTF-8", "UTF-16", "代码页 936".
std::string EncodingName(TextEncoding encoding);

}  // namespace tvl
