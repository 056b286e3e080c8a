#include "editor/normalizer.h"

#include "csf/wide_flag.h"
#include "platform/text.h"

namespace tvl {
namespace {

constexpr char32_t kYou = U'尤';
constexpr char32_t kLi = U'里';

}  // namespace

NormalizedValue NormalizeValue(std::string_view value, bool forced, bool autoTraditional,
                               const ConversionTable& table) {
  NormalizedValue result;
  result.wide = ValueWideFlag(value);
  // A value that is not wide holds no character the table could hold.
  if (!(forced || autoTraditional) || table.empty() || result.wide == 0) {
    result.text = RemoveCr(value);
    return result;
  }

  std::string& out = result.text;
  out.reserve(value.size());
  char32_t previous = 0;  // the character last put out, as it was put out
  for (std::size_t i = 0; i < value.size();) {
    char32_t ch;
    const std::size_t len = DecodeUtf8Char(value, i, ch);
    if (len == 0) {
      // Not a character: the byte goes through untouched and is no character before "里".
      out += value[i];
      previous = 0;
      ++i;
      continue;
    }
    if (ch >= 0x80 && !(ch == kLi && previous == kYou)) {
      const char32_t converted = table.Convert(ch);
      if (converted != ch) {
        AppendUtf8(out, converted);
        previous = converted;
        i += len;
        continue;
      }
    }
    // Carriage returns go, but only after the scan: "尤\r里" still converts its "里".
    if (ch != '\r') out.append(value.substr(i, len));
    previous = ch;
    i += len;
  }
  return result;
}

}  // namespace tvl
