// Text-document decoder: the text it makes is one the view can hold, the file's own form can
// always encode it again, and decoding that gives the same text.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "inidoc/text_codec.h"
#include "platform/text.h"

using namespace tvl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TextFileForm form;
  const std::string text = DecodeTextFile(tvlfuzz::AsSpan(data, size), form);
  // Text after a UTF-8 mark is taken as it stands, valid or not; every other form decodes to
  // UTF-8 (or its generalised form for lone surrogates).
  std::u16string units;
  FUZZ_CHECK(form.encoding == TextEncoding::Utf8Bom || Utf8ToUtf16(text, units));
  FUZZ_CHECK(form.lineEnd == "\r\n" || form.lineEnd == "\n");

  Bytes encoded;
  std::string badChar;
  FUZZ_CHECK(EncodeTextFile(text, form, encoded, &badChar));
  TextFileForm again;
  const std::string back = DecodeTextFile(encoded, again);
  // The encoder takes a CR right before a line end as part of that line end, and bytes without
  // a mark are told apart by what they hold, so only text without a CR that is read in the same
  // form again must come back exactly.
  if (text.find('\r') == std::string::npos && again.encoding == form.encoding)
    FUZZ_CHECK(back == text);
  return 0;
}
