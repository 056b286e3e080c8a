// HeaderTemplate and Language INI files: every input is read as either kind. What the writer
// makes of a file reads back as the same items (no item appears or goes), and writing that again
// gives the same bytes.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "inidoc/gnrl_format.h"

using namespace tvl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = tvlfuzz::AsText(data, size);
  for (const int kind : {kGnrlHeaderTemplate, kGnrlLanguage}) {
    const GNRLFile file = ReadGNRLFile(kind, input);
    FUZZ_CHECK(file.kind == kind);
    for (const GNRLLine& line : file.lines)
      FUZZ_CHECK(line.item < static_cast<int>(file.items.size()));
    std::string out;
    if (!WriteGNRLFile(file, file.items, out)) {
      FUZZ_CHECK(file.lines.empty() && out.empty());
      continue;
    }
    const GNRLFile again = ReadGNRLFile(kind, out);
    FUZZ_CHECK(again.items == file.items);
    FUZZ_CHECK(again.bom == file.bom);
    std::string twice;
    FUZZ_CHECK(WriteGNRLFile(again, again.items, twice));
    FUZZ_CHECK(twice == out);
  }
  return 0;
}
