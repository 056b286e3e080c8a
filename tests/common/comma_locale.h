// A C locale whose decimal point is a comma, for the tests that numbers never follow the C
// locale. The machine's own German, French or Russian locale serves; without one, the build makes
// de_DE.UTF-8 in a folder of its own (TVL_TEST_LOCALE_DIR), found through LOCPATH.
#pragma once

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace tvltest {

// Switches `category` of the C locale to a comma-decimal locale and returns true; false, with
// `category` left as it was, when neither the machine nor the build has one.
inline bool UseCommaDecimalLocale(int category) {
  const char* current = std::setlocale(category, nullptr);
  const std::string saved = current ? current : "C";
  auto comma = [category](const char* name) {
    return std::setlocale(category, name) && *std::localeconv()->decimal_point == ',';
  };
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
    if (comma(name)) return true;
#ifdef TVL_TEST_LOCALE_DIR
  // LOCPATH is read while a locale loads; the loaded locale stays without it.
  const char* old = std::getenv("LOCPATH");
  const std::optional<std::string> oldPath = old ? std::optional<std::string>(old) : std::nullopt;
  ::setenv("LOCPATH", TVL_TEST_LOCALE_DIR, 1);
  const bool made = comma("de_DE.UTF-8");
  if (oldPath) {
    ::setenv("LOCPATH", oldPath->c_str(), 1);
  } else {
    ::unsetenv("LOCPATH");
  }
  if (made) return true;
#endif
  std::setlocale(category, saved.c_str());
  return false;
}

// Why a test that needs the locale skips.
inline constexpr char kNoCommaLocale[] =
    "no locale with a decimal comma: the machine has none, and the build could not make one "
    "(localedef and Debian's locales package are needed)";

}  // namespace tvltest
