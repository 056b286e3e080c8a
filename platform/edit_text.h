// Text as a multi-line edit control of the system shows it: lines end in CR LF; a lone CR or LF
// is no line break and shows nothing.
#pragma once

#include <string>
#include <string_view>

namespace tvl {

// The text for an edit widget whose lines end in '\n': every CR LF becomes '\n', and a lone CR or
// LF is dropped.
std::string ToEditControlText(std::string_view text);

}  // namespace tvl
