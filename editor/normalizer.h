// The normaliser every value typed for a string-table item passes through before it is stored:
// it sets the value's wide flag, turns simplified characters into traditional ones when asked,
// and removes carriage returns.
#pragma once

#include <string>
#include <string_view>

#include "convert/conversion_table.h"

namespace tvl {

struct NormalizedValue {
  unsigned wide = 0;  // the wide flag of the value as given (csf/wide_flag.h)
  std::string text;   // the value without carriage returns, converted when conversion ran
};

// Normalises `value` (UTF-8). Conversion runs when `autoTraditional` (the main frame's automatic
// conversion option) is on or `forced` is set: each character is replaced by what `table` makes
// of it, except "里" directly after "尤", which stays. Carriage returns are removed either way.
NormalizedValue NormalizeValue(std::string_view value, bool forced, bool autoTraditional,
                               const ConversionTable& table);

}  // namespace tvl
