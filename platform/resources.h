// Access to the program's resources (res/): the string table by id.
#pragma once

#include <span>
#include <string>

#include "res/resource.h"

namespace tvl {

struct StringEntry {
  unsigned id;
  std::string text;
};

// The text of a string-table entry, or an empty text when the id has none.
const std::string& LoadResString(unsigned id);

// Every entry, sorted by id (for checks that each id is listed once).
std::span<const StringEntry> StringTable();

}  // namespace tvl
