/*
 * Converts text with CR LF line ends to '\n' line ends and drops lone CR and LF characters.
 */
#include "platform/edit_text.h"

namespace tvl {

std::string ToEditControlText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      // For example, "a\r\nb\rc\nd" becomes "a\nbcd".
      if (i + 1 < text.size() && text[i + 1] == '\n') {
        out += '\n';
        ++i;
      }
      continue;
    }
    if (c == '\n') continue;
    out += c;
  }
  return out;
}

}  // namespace tvl
