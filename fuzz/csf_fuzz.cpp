// CSF reader: whatever it accepts is written by the writer and read back as the same items, and
// writing those again gives the same bytes; with the edit-information label placed as a load
// places it, the table still saves and reads back as the user's items.
#include <cstdint>

#include "csf/csf_file.h"
#include "fuzz/fuzz_check.h"

using namespace tvl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteSpan input = tvlfuzz::AsSpan(data, size);
  CsfTable table;
  if (ReadCsf(input, table) != CSF_OK) return 0;

  Bytes written;
  CsfWriteProblem problem;
  FUZZ_CHECK(WriteCsf(table.items, table.header, written, &problem));
  CsfTable back;
  FUZZ_CHECK(ReadCsf(written, back) == CSF_OK);
  FUZZ_CHECK(back.header == table.header);
  FUZZ_CHECK(back.items == table.items);
  Bytes again;
  FUZZ_CHECK(WriteCsf(back.items, back.header, again));
  FUZZ_CHECK(again == written);

  CsfTable loaded;
  CsfReadOptions options;
  options.editInfoDraw = static_cast<int>((size * 2654435761u) % 32768);
  FUZZ_CHECK(ReadCsf(input, loaded, options) == CSF_OK);
  FUZZ_CHECK(loaded.items.size() == table.items.size() ||
             loaded.items.size() == table.items.size() + 1);
  for (std::size_t i = 0; i < loaded.items.size(); ++i)
    FUZZ_CHECK(loaded.items[i].m_nPos == static_cast<int>(i));
  Bytes saved;
  FUZZ_CHECK(WriteCsf(loaded.items, loaded.header, saved));
  CsfTable reread;
  FUZZ_CHECK(ReadCsf(saved, reread) == CSF_OK);
  FUZZ_CHECK(reread.items == table.items);
  return 0;
}
