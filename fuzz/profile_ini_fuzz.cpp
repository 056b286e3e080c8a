// Profile INI file: it keeps every byte it was given, and adding a key, in a new section or in an
// existing one, never changes what any key already there reads back, then or after the file is
// read again.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/profile_ini.h"
#include "platform/text.h"

using namespace tvl;

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Section and key names that the text may hold, found roughly: whatever looks like "[name]" or
// "name=". Names that are not there simply read as missing, before and after.
void Names(std::string_view text, std::vector<std::string>& sections,
           std::vector<std::string>& keys) {
  constexpr std::size_t kMost = 12;
  while (!text.empty() && (sections.size() < kMost || keys.size() < kMost)) {
    const std::size_t nl = text.find('\n');
    std::string_view line = Trim(text.substr(0, nl));
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    if (line.starts_with('[')) {
      const std::size_t close = line.rfind(']');
      if (close != std::string_view::npos && close > 0 && sections.size() < kMost)
        sections.emplace_back(Trim(line.substr(1, close - 1)));
    } else if (!line.empty() && line.front() != ';' && keys.size() < kMost) {
      keys.emplace_back(Trim(line.substr(0, line.find('='))));
    }
  }
}

using Reads = std::vector<std::optional<std::string>>;

// What every (section, key) pair of the names reads, but the pair being added: names are found
// without regard to case, so a key of the text may well name it.
Reads ReadAll(const ProfileIni& ini, const std::vector<std::string>& sections,
              const std::vector<std::string>& keys, std::string_view addedSection,
              std::string_view addedKey) {
  Reads out;
  for (const auto& s : sections) {
    for (const auto& k : keys) {
      if (EqualNoCase(s, addedSection) && EqualNoCase(k, addedKey)) continue;
      out.push_back(ini.Get(s, k));
    }
  }
  return out;
}

void AddAndCompare(std::string_view input, std::string_view section, std::string_view key) {
  std::vector<std::string> sections, keys;
  Names(input, sections, keys);
  ProfileIni ini(input);
  const Reads before = ReadAll(ini, sections, keys, section, key);
  if (ini.Get(section, key)) return;
  FUZZ_CHECK(ini.Set(section, key, "added value"));
  FUZZ_CHECK(ini.Get(section, key) == "added value");
  FUZZ_CHECK(ReadAll(ini, sections, keys, section, key) == before);
  const ProfileIni reread(ini.Text());
  FUZZ_CHECK(reread.Get(section, key) == "added value");
  FUZZ_CHECK(ReadAll(reread, sections, keys, section, key) == before);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = tvlfuzz::AsText(data, size);
  FUZZ_CHECK(ProfileIni(input).Text() == input);

  AddAndCompare(input, "FuzzAddedSection", "AddedKey");
  std::vector<std::string> sections, keys;
  Names(input, sections, keys);
  for (const auto& section : sections) {
    if (section.find_first_of("\r\n]") != std::string::npos) continue;
    AddAndCompare(input, section, "AddedKey");
    break;
  }
  return 0;
}
