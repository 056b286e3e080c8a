// Bytes from text, for tests that build files in memory.
#pragma once

#include <string_view>

#include "platform/file_io.h"

namespace tvltest {

inline tvl::Bytes ToBytes(std::string_view s) { return tvl::Bytes(s.begin(), s.end()); }

}  // namespace tvltest
