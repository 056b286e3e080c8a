// CSF reader: whatever it accepts is written by the writer and read back as the same items, and
// writing those again gives the same bytes. An input already in the writer's own form is written
// back byte for byte, so every unit of every value reads as it is stored (a reader that replaced
// a lone surrogate, say, would write other bytes). With the edit-information label placed as a
// load places it, the table still saves and reads back as the user's items.
#include <cstdint>
#include <cstring>

#include "csf/csf_file.h"
#include "csf/res_item.h"
#include "fuzz/fuzz_check.h"
#include "platform/text.h"

using namespace tvl;

namespace {

unsigned U16At(const Bytes& b, std::size_t p) { return b[p] | b[p + 1] << 8; }

// The input in the writer's own form, walked here without the reader: the bytes the reader
// ignores (the high bytes of the header's version and counts, of each extra value's length) set
// as the writer sets them. False when the writer cannot give these bytes back whatever the values
// hold: the file holds an edit-information label, which the reader drops.
bool WritersForm(ByteSpan input, Bytes& out) {
  out.assign(input.begin(), input.end());
  if (out.size() < kCsfHeaderSize) return false;
  for (const std::size_t p : {5, 6, 7, 10, 11, 14, 15}) out[p] = 0;
  std::size_t p = kCsfHeaderSize;
  while (p < out.size()) {
    if (out.size() - p < 12) return false;
    const unsigned strings = out[p + 4];
    const std::size_t nameLength = out[p + 8];
    p += 12;
    if (out.size() - p < nameLength) return false;
    const std::string_view name(reinterpret_cast<const char*>(out.data() + p), nameLength);
    if (EqualNoCase(name, kEditInfoLabel)) return false;
    p += nameLength;
    for (unsigned k = 0; k < strings; ++k) {
      if (out.size() - p < 8) return false;
      const bool wForm = out[p] == 'W';
      const std::size_t units = U16At(out, p + 4);
      p += 8 + 2 * units;
      if (wForm) {
        if (p + 4 > out.size()) return false;
        const std::size_t extraLength = out[p];
        std::memset(out.data() + p + 1, 0, 3);
        p += 4 + extraLength;
      }
    }
  }
  return p == out.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteSpan input = tvlfuzz::AsSpan(data, size);
  CsfTable table;
  if (ReadCsf(input, table) != CSF_OK) return 0;

  Bytes written;
  CsfWriteProblem problem;
  FUZZ_CHECK(WriteCsf(table.items, table.header, written, &problem));
  Bytes own;
  if (WritersForm(input, own)) FUZZ_CHECK(written == own);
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
