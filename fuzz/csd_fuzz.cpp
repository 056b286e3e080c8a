// Import-file reader: whatever it accepts a table can hold: taken into a table as the import
// takes it, each record saves and reads back as it was. Written again by the compare's writer,
// the records read back as the same records.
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
    CResItem target;
    target.m_strName = "GUI:Fuzz";
    target.AppendValue("old");
    target.m_nOp = ITEM_STATE_READ;
    target.SetFromImport({item.strLabel, item.strValue, item.strExtra, item.nIndex,
                          static_cast<unsigned>(item.nWide)},
                         ITEM_MODIFY);
    Bytes table;
    FUZZ_CHECK(WriteCsf({&target, 1}, {}, table));
    // The edit-information label is the program's own: a table read drops it.
    if (EqualNoCase(item.strLabel, kEditInfoLabel)) continue;
    CsfTable back;
    FUZZ_CHECK(ReadCsf(table, back) == CSF_OK);
    FUZZ_CHECK(back.items.size() == 1);
    FUZZ_CHECK(back.items[0].m_strName == item.strLabel);
    FUZZ_CHECK(back.items[0].m_aValues == target.m_aValues);
    FUZZ_CHECK(back.items[0].m_aExtras == target.m_aExtras);
  }
  const Bytes written = EncodeImportFile(items);
  std::vector<ImportItem> back;
  FUZZ_CHECK(ParseImportFile(written, back) == CsdStatus::Ok);
  FUZZ_CHECK(back == items);
  FUZZ_CHECK(EncodeImportFile(back) == written);
  return 0;
}
