// The text document's file side on a text of nearly 1 MB (100,000 lines, every tenth with a byte
// that is no character): reading it into pieces, and writing an edited text back, which encodes
// the characters and writes the bytes each stand-in and line end carries (aim: 1 s or less).
#include <benchmark/benchmark.h>

#include <string>

#include "inidoc/text_codec.h"
#include "tests/common/code_page.h"

namespace {

tvl::Bytes LargeFile() {
  std::string text;
  for (int i = 0; i < 100000; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "%05d", i % 100000);
    text += line;
    text += i % 10 == 0 ? "\xD6\xFF" : "\xD6\xD0";
    text += i % 3 == 0 ? "\n" : "\r\n";
  }
  return tvl::Bytes(text.begin(), text.end());
}

void BM_ReadLargeFile(benchmark::State& state) {
  tvltest::ScopedCodePage codePage(936);
  const tvl::Bytes bytes = LargeFile();
  for (auto _ : state) benchmark::DoNotOptimize(tvl::ReadTextFile(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_WriteEditedLargeFile(benchmark::State& state) {
  tvltest::ScopedCodePage codePage(936);
  tvl::TextFile file = tvl::ReadTextFile(LargeFile());
  file.pieces.insert(file.pieces.begin() + static_cast<std::ptrdiff_t>(file.pieces.size() / 2),
                     {tvl::TextPiece::Kind::Text, u"新", {}});
  for (auto _ : state) {
    tvl::Bytes out;
    benchmark::DoNotOptimize(tvl::WriteTextFile(file.pieces, file.form, out));
  }
}

}  // namespace

BENCHMARK(BM_ReadLargeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteEditedLargeFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
