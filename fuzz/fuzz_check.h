// What every fuzz target shares: a check that stops the run with the failed condition, so that
// libFuzzer keeps the input that broke it, and the input as text or bytes.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/file_io.h"

#define FUZZ_CHECK(cond)                                                               \
  do {                                                                                 \
    if (!(cond)) {                                                                     \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);     \
      std::abort();                                                                    \
    }                                                                                  \
  } while (0)

namespace tvlfuzz {

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline tvl::ByteSpan AsSpan(const std::uint8_t* data, std::size_t size) { return {data, size}; }

}  // namespace tvlfuzz
