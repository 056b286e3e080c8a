// What every fuzz target shares: a check that stops the run with the failed condition, so that
// libFuzzer keeps the input that broke it, and the input as text or bytes.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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

// A folder of the run's own, for targets that work on files; removed when the run ends. Never
// destroyed itself, so that the removal at exit still finds it.
inline const std::filesystem::path& WorkDir() {
  static const std::filesystem::path* const dir = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "tvl-fuzz.XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(templ.data()) != nullptr);
    auto* made = new std::filesystem::path(templ);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(WorkDir(), ec);
    });
    return made;
  }();
  return *dir;
}

}  // namespace tvlfuzz
