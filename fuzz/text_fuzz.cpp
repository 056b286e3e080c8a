// Text-document decoder: the text it makes is one the view can hold, the file's own form can
// always encode it again, decoding that gives the same text, and a character typed in front
// leaves every other byte as it was, also when the edit is saved over the file as read.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "inidoc/text_codec.h"
#include "platform/text.h"

using namespace tvl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TextFileForm form;
  const std::string text = DecodeTextFile(tvlfuzz::AsSpan(data, size), form);
  // Every form decodes to UTF-8, or its generalised form for lone surrogates and carried bytes.
  std::u16string units;
  FUZZ_CHECK(Utf8ToUtf16(text, units));
  FUZZ_CHECK(form.lineEnd == "\r\n" || form.lineEnd == "\n");

  Bytes encoded;
  std::string badChar;
  FUZZ_CHECK(EncodeTextFile(text, form, encoded, &badChar));
  TextFileForm again;
  const std::string back = DecodeTextFile(encoded, again);
  // A lone CR comes back as it was, unless the form's line end is LF and the CR stands right
  // before one: the file then holds a CR LF, which reads as a line end. Bytes without a mark are
  // told apart by what they hold, so only text read in the same form again is compared.
  const bool crBeforeLf = form.lineEnd == "\n" && text.find("\r\n") != std::string::npos;
  if (again.encoding == form.encoding && !crBeforeLf) FUZZ_CHECK(back == text);

  // A character typed in front changes the bytes after the mark and nothing else.
  const bool utf16 =
      form.encoding == TextEncoding::Utf16Le || form.encoding == TextEncoding::Utf16Be;
  const std::size_t mark = form.encoding == TextEncoding::Utf8Bom ? 3 : utf16 ? 2 : 0;
  const std::size_t width = utf16 ? 2 : 1;
  Bytes edited;
  FUZZ_CHECK(EncodeTextFile("x" + text, form, edited));
  FUZZ_CHECK(edited.size() == encoded.size() + width);
  FUZZ_CHECK(std::equal(edited.begin(), edited.begin() + mark, encoded.begin()));
  FUZZ_CHECK(std::equal(edited.begin() + mark + width, edited.end(), encoded.begin() + mark));

  // Saved over the file as read, the text gives the bytes read, whatever their line ends; a
  // character typed in front changes nothing else.
  const TextFile file = ReadTextFile(Bytes(data, data + size));
  FUZZ_CHECK(file.text == text && file.lines.size() == 1 + static_cast<std::size_t>(std::count(
                                                               text.begin(), text.end(), '\n')));
  TextFile written;
  FUZZ_CHECK(WriteTextFile(file.text, file, written) && written.bytes == file.bytes);
  FUZZ_CHECK(WriteTextFile("x" + file.text, file, written));
  FUZZ_CHECK(written.bytes.size() == size + width);
  FUZZ_CHECK(std::equal(written.bytes.begin(), written.bytes.begin() + mark, data));
  FUZZ_CHECK(std::equal(written.bytes.begin() + mark + width, written.bytes.end(), data + mark));
  return 0;
}
