// RefPack decoding of a real packed map, in bytes of output per second, beside a plain memcpy
// of the same output as the ceiling this machine allows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "archive/big_archive.h"

namespace {

std::filesystem::path SamplesDir() {
  // Uses the environment variable when it is set and not empty, otherwise the default built into
  // the program.
  if (const char* env = std::getenv("TVL_SAMPLES_DIR"); env && *env) return env;
  return TVL_DEFAULT_SAMPLES_DIR;
}

// The sample: an 8-byte wrapper, then the RefPack block.
struct Sample {
  tvl::Bytes file;
  tvl::ByteSpan stream;
  std::uint32_t size = 0;
  bool ok = false;

  // ok stays false unless the file is read, is at least 8 bytes long, and has a RefPack header
  // after the wrapper. IsRefPack adds the header's length to offset, so offset starts at 0 to give
  // the stream's start within data.
  Sample() {
    const auto path = SamplesDir() / "refpack" / "ear_wrapped_map.map";
    if (!tvl::ReadWholeFile(path.string(), file) || file.size() < 8) return;
    const tvl::ByteSpan data = tvl::ByteSpan(file).subspan(8);
    std::uint32_t offset = 0;
    if (!tvl::CBigArchive::IsRefPack(data, size, offset)) return;
    stream = data.subspan(offset);
    ok = true;
  }
};

const Sample& TheSample() {
  // A function-local static: the file is read once and shared by both benchmarks.
  static const Sample sample;
  return sample;
}

void BM_RefPackDecodeMap(benchmark::State& state) {
  const Sample& s = TheSample();
  if (!s.ok) {
    state.SkipWithError("sample refpack/ear_wrapped_map.map not found");
    return;
  }
  tvl::Bytes out(s.size);
  for (auto _ : state) {
    const bool ok = tvl::CBigArchive::DecodeRefPack(s.stream, out);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // Throughput counts the unpacked output bytes, not the packed stream.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * s.size);
}
BENCHMARK(BM_RefPackDecodeMap);

void BM_MemcpyOfTheOutput(benchmark::State& state) {
  const Sample& s = TheSample();
  if (!s.ok) {
    state.SkipWithError("sample refpack/ear_wrapped_map.map not found");
    return;
  }
  tvl::Bytes from(s.size), to(s.size);
  // The stream is decoded once before timing, so the loop copies the real decoded output.
  tvl::CBigArchive::DecodeRefPack(s.stream, from);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * s.size);
}
BENCHMARK(BM_MemcpyOfTheOutput);

}  // namespace
