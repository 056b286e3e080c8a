// Where the real sample files are: $TVL_SAMPLES_DIR, else the folder beside the checkout.
// Tests that use them skip cleanly when the folder is absent.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tvltest {

inline std::filesystem::path SamplesDir() {
  if (const char* env = std::getenv("TVL_SAMPLES_DIR"); env && *env) return env;
#ifdef TVL_DEFAULT_SAMPLES_DIR
  return TVL_DEFAULT_SAMPLES_DIR;
#else
  return {};
#endif
}

// Every file of samples/<sub> whose extension (case ignored) is `ext`, sorted; empty when the
// folder is absent.
inline std::vector<std::filesystem::path> SampleFiles(const std::string& sub, const std::string& ext) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  const auto dir = SamplesDir() / sub;
  if (!std::filesystem::is_directory(dir, ec)) return out;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::string x = e.path().extension().string();
    for (auto& c : x) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (e.is_regular_file() && x == ext) out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tvltest
