// Opening an archive of 20,000 generated entries: the directory only, as the file list needs it.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "archive/big_archive.h"

namespace {

// Writes v into b[at..at+3] with the most significant byte first, so 20000 (0x4E20) becomes 00 00
// 4E 20; b must already hold at+4 bytes.
void PutBe32(tvl::Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// A BIGF archive of `count` entries of 16 bytes each, named like the games' own.
struct GeneratedArchive {
  std::filesystem::path dir;
  std::string path;

  // Builds a 16-byte header, then one directory record per name, then 16 bytes of data per entry,
  // and writes it all to a fresh folder made by mkdtemp.
  explicit GeneratedArchive(std::uint32_t count) {
    char templ[] = "/tmp/tvlbenchXXXXXX";
    dir = ::mkdtemp(templ);
    path = (dir / "generated.big").string();
    std::vector<std::string> names;
    std::size_t dirSize = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      names.push_back("Art\\Textures\\Folder" + std::to_string(i % 50) + "\\texture_" +
                      std::to_string(i) + ".dds");
      // A record is an 8-byte offset and size, the name, and a terminating zero:
      // "Art\Textures\Folder0\texture_0.dds" has 34 characters, so it takes 43 bytes.
      dirSize += 8 + names.back().size() + 1;
    }
    // The vector starts zeroed, so each name's terminating zero and the length field are already
    // in place before anything is copied in.
    tvl::Bytes b(16 + dirSize);
    std::memcpy(b.data(), "BIGF", 4);
    PutBe32(b, 8, count);
    PutBe32(b, 12, static_cast<std::uint32_t>(16 + dirSize));
    std::size_t pos = 16;
    // The first entry's data starts right after the directory, and each later entry starts 16
    // bytes further on.
    std::uint32_t data = static_cast<std::uint32_t>(16 + dirSize);
    for (const auto& name : names) {
      PutBe32(b, pos, data);
      PutBe32(b, pos + 4, 16);
      std::memcpy(b.data() + pos + 8, name.data(), name.size());
      pos += 8 + name.size() + 1;
      data += 16;
    }
    // Adds 16 bytes of data per entry, 320,000 bytes for 20,000 entries.
    b.resize(b.size() + std::size_t{16} * count, 0x5A);
    const auto length = static_cast<std::uint32_t>(b.size());
    // The total length is stored least significant byte first, unlike the big-endian fields. It
    // can only be taken once the data has been appended.
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    tvl::WriteFileAtomic(path, b);
  }
  // Uses the error_code overload of remove_all, so a failed removal does not throw out of the
  // destructor.
  ~GeneratedArchive() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_OpenArchive20000(benchmark::State& state) {
  const GeneratedArchive generated(20000);
  for (auto _ : state) {
    tvl::CBigArchive archive;  // a new object each time, so the directory is really read
    const bool ok = archive.Open(generated.path);
    if (!ok || archive.GetEntryCount() != 20000) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(archive);
  }
}
BENCHMARK(BM_OpenArchive20000)->Unit(benchmark::kMillisecond);

// The archive is opened once, outside the loop, so only the building of the display names is
// timed.
void BM_DisplayNames20000(benchmark::State& state) {
  const GeneratedArchive generated(20000);
  tvl::CBigArchive archive;
  if (!archive.Open(generated.path)) {
    state.SkipWithError("open failed");
    return;
  }
  for (auto _ : state) {
    auto names = archive.GetDisplayNames();
    benchmark::DoNotOptimize(names);
  }
}
BENCHMARK(BM_DisplayNames20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
