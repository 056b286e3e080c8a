// The wide flag of a value: 1 when the value holds a control byte other than a line feed, or any
// byte of 0x80 or more (a non-ASCII character), else 0.
#pragma once

#include <string_view>

namespace tvl {

inline unsigned ValueWideFlag(std::string_view value) {
  for (unsigned char b : value) {
    if (b >= 0x80 || (b < 0x20 && b != '\n')) return 1;
  }
  return 0;
}

}  // namespace tvl
