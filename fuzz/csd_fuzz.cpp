// Import-file reader: whatever it accepts holds values a table can save, and written again by
// the compare's writer it reads back as the same records.
#include <cstdint>
#include <string>
#include <vector>

#include "compare/csd_file.h"
#include "csf/csf_file.h"
#include "fuzz/fuzz_check.h"
#include "platform/text.h"

using namespace tvl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<ImportItem> items;
  if (ParseImportFile(tvlfuzz::AsSpan(data, size), items) != CsdStatus::Ok) {
    FUZZ_CHECK(items.empty());
    return 0;
  }
  for (const ImportItem& item : items) {
    FUZZ_CHECK(item.bSelected == 0);
    std::u16string units;
    FUZZ_CHECK(Utf8ToUtf16(item.strValue, units));
    // Taken into a table, the value never stops a save (a name or an extra value too long for
    // the format is refused by name; this input is far too short for the counts).
    CResItem target;
    target.m_strName = "GUI:Fuzz";
    target.AppendValue("old");
    target.m_nOp = ITEM_STATE_READ;
    target.SetFromImport({item.strLabel, item.strValue, item.strExtra, item.nIndex,
                          static_cast<unsigned>(item.nWide)},
                         ITEM_MODIFY);
    Bytes table;
    CsfWriteProblem problem;
    if (!WriteCsf({&target, 1}, {}, table, &problem))
      FUZZ_CHECK(problem.kind == CsfLimit::NameTooLong || problem.kind == CsfLimit::ExtraTooLong);
  }
  const Bytes written = EncodeImportFile(items);
  std::vector<ImportItem> back;
  FUZZ_CHECK(ParseImportFile(written, back) == CsdStatus::Ok);
  FUZZ_CHECK(back == items);
  FUZZ_CHECK(EncodeImportFile(back) == written);
  return 0;
}
