// Where the real sample files are: $TVL_SAMPLES_DIR, else the folder beside the checkout.
// Tests that use them skip cleanly when the folder is absent.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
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

// Every file directly in `dir` whose extension (case ignored) is `ext`, sorted; empty when the
// folder is absent.
inline std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& dir,
                                                             const std::string& ext) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  if (dir.empty() || !std::filesystem::is_directory(dir, ec)) return out;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::string x = e.path().extension().string();
    for (auto& c : x) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (e.is_regular_file() && x == ext) out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Every file of samples/<sub> whose extension (case ignored) is `ext`, sorted; empty when the
// folder is absent.
inline std::vector<std::filesystem::path> SampleFiles(const std::string& sub, const std::string& ext) {
  return FilesWithExtension(SamplesDir() / sub, ext);
}

// The same from both the folder given at run time and the one beside the checkout, each file once
// (by its canonical path), sorted.
inline std::vector<std::filesystem::path> AllSampleFiles(const std::string& sub,
                                                         const std::string& ext) {
  std::vector<std::filesystem::path> dirs = {SamplesDir() / sub};
#ifdef TVL_DEFAULT_SAMPLES_DIR
  dirs.push_back(std::filesystem::path(TVL_DEFAULT_SAMPLES_DIR) / sub);
#endif
  std::set<std::filesystem::path> files;
  for (const auto& dir : dirs) {
    for (const auto& f : FilesWithExtension(dir, ext)) {
      std::error_code ec;
      const auto canonical = std::filesystem::canonical(f, ec);
      files.insert(ec ? f : canonical);
    }
  }
  return {files.begin(), files.end()};
}

}  // namespace tvltest
