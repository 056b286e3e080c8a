// Reading and writing a generated table of about 1 MB (8,000 labels, ASCII and CJK values, some
// in the W form), beside a plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "csf/csf_file.h"
#include "csf/resource_doc.h"
#include "platform/text.h"

namespace {

// Makes 8,000 items over 40 types. Every fifth item has two values, and each value is ASCII or CJK
// by the parity of i+k. Items with i%10 == 3 take the W form with a sound name.
std::vector<tvl::CResItem> GenerateItems() {
  const std::string ascii = "The quick brown fox jumps over the lazy dog; 0123456789. ";
  const std::u16string cjk = u"建造更多的矿石精炼厂以获得资金，注意保护你的基地不受攻击。";
  std::vector<tvl::CResItem> items;
  items.reserve(8000);
  for (int i = 0; i < 8000; ++i) {
    tvl::CResItem item;
    item.m_strName = "TYPE" + std::to_string(i % 40) + ":Label_" + std::to_string(i);
    const int values = i % 5 == 0 ? 2 : 1;
    for (int k = 0; k < values; ++k) {
      std::string value;
      if ((i + k) % 2 == 0) {
        // Two ASCII prefixes joined together: i=0 gives 12+12 = 24 characters, and i=2 gives 26+18
        // = 44.
        value = ascii.substr(0, 12 + (i * 7) % 30) + ascii.substr(0, 12 + (i * 3) % 24);
      } else {
        // A CJK prefix of 10 to 27 characters, a line break, then 12 characters starting at i%10,
        // each converted to UTF-8.
        value = tvl::Utf16ToUtf8(cjk.substr(0, 10 + i % 18)) + "\n" +
                tvl::Utf16ToUtf8(cjk.substr(i % 10, 12));
      }
      const bool wForm = i % 10 == 3;
      // The third argument is 1 exactly for the CJK values, which have odd i+k.
      item.AppendValue(value, wForm ? "sound_" + std::to_string(i) : std::string(),
                       (i + k) % 2 ? 1 : 0, wForm);
    }
    item.m_nOp = tvl::ITEM_STATE_READ;
    item.m_nPos = i;
    items.push_back(std::move(item));
  }
  return items;
}

const tvl::Bytes& TableBytes() {
  // A lambda-initialised static: the table is generated and written once, then shared by every
  // benchmark in the file.
  static const tvl::Bytes bytes = [] {
    tvl::Bytes out;
    tvl::WriteCsf(GenerateItems(), {}, out);
    return out;
  }();
  return bytes;
}

void BM_ReadCsf(benchmark::State& state) {
  const tvl::Bytes& data = TableBytes();
  tvl::CsfReadOptions options;
  options.editInfoDraw = 4321;
  for (auto _ : state) {
    tvl::CsfTable table;
    if (tvl::ReadCsf(data, table, options) != tvl::CSF_OK) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(table.items.data());
  }
  // Throughput is counted in bytes of the file read.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
  state.counters["file_bytes"] = static_cast<double>(data.size());
}
BENCHMARK(BM_ReadCsf);

// The document's load: the read, the type list and the edit-information label.
void BM_LoadDocument(benchmark::State& state) {
  const tvl::Bytes& data = TableBytes();
  for (auto _ : state) {
    tvl::CTVLResEditorDoc doc;
    if (!doc.LoadFromBytes(data)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(doc.GetItemCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_LoadDocument);

void BM_WriteCsf(benchmark::State& state) {
  const tvl::Bytes& data = TableBytes();
  tvl::CsfTable table;
  // Read once outside the loop. Each iteration writes into the same out buffer.
  tvl::ReadCsf(data, table);
  tvl::Bytes out;
  for (auto _ : state) {
    if (!tvl::WriteCsf(table.items, table.header, out)) state.SkipWithError("write failed");
    benchmark::DoNotOptimize(out.data());
  }
  // After timing, checks that writing the table read back reproduces the original bytes.
  if (out != data) state.SkipWithError("written bytes differ from the table read");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_WriteCsf);

// Copies the same number of bytes as a baseline for the read and write rates.
void BM_Memcpy(benchmark::State& state) {
  const tvl::Bytes& data = TableBytes();
  tvl::Bytes copy(data.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), data.data(), data.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Memcpy);

}  // namespace

BENCHMARK_MAIN();
