// BIG reader and extraction: the input is written as an archive file and every entry extracted
// into a fresh folder. Every file written lies inside that folder, holds what its entry holds
// (unpacked when RefPack-packed), and nothing else is left there: no temporary file, no link,
// nothing beside the folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "archive/big_archive.h"
#include "fuzz/fuzz_check.h"

using namespace tvl;
namespace fs = std::filesystem;

namespace {

Bytes ReadFile(const fs::path& p) {
  Bytes out;
  FUZZ_CHECK(ReadWholeFile(p.string(), out));
  return out;
}

// What extracting the entry must write: its bytes, unpacked when they carry a RefPack header.
// False when nothing may be written: a packed stream that does not decode.
bool Expected(ByteSpan stored, Bytes& out) {
  std::uint32_t size = 0, offset = 0;
  if (!CBigArchive::IsRefPack(stored, size, offset)) {
    out.assign(stored.begin(), stored.end());
    return true;
  }
  const ByteSpan stream = stored.subspan(offset);
  if (!CBigArchive::RefPackSizeIsPossible(stream.size(), size)) return false;
  out.assign(size, 0);
  return CBigArchive::DecodeRefPack(stream, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes archive(data, data + size);
  // The length field must match the file: set it when it matches in neither byte order, so that
  // the directory is what gets explored.
  if (archive.size() >= 8) {
    const auto n = static_cast<std::uint32_t>(archive.size());
    const std::uint32_t le = archive[4] | archive[5] << 8 | archive[6] << 16 |
                             static_cast<std::uint32_t>(archive[7]) << 24;
    const std::uint32_t be = archive[7] | archive[6] << 8 | archive[5] << 16 |
                             static_cast<std::uint32_t>(archive[4]) << 24;
    if (le != n && be != n) {
      for (int k = 0; k < 4; ++k) archive[4 + k] = static_cast<std::uint8_t>(n >> (8 * k));
    }
  }

  const fs::path dir = tvlfuzz::WorkDir();
  const fs::path bigPath = dir / "in.big";
  const fs::path out = dir / "out";
  FUZZ_CHECK(WriteFileAtomic(bigPath.string(), archive));
  fs::create_directory(out);

  CBigArchive big;
  if (big.Open(bigPath.string())) {
    const std::string outCanonical = fs::canonical(out).string() + "/";
    std::map<std::string, Bytes> files;  // what each written path must hold (the last writer)
    for (std::uint32_t i = 0; i < big.GetEntryCount(); ++i) {
      const BigEntry& entry = big.GetEntries()[i];
      FUZZ_CHECK(std::uint64_t{entry.dwOffset} + entry.dwSize <= archive.size());
      std::string target;
      ExtractError error = ExtractError::None;
      const bool ok = big.ExtractEntry(i, out.string(), target, &error);
      Bytes expected;
      const bool writable =
          Expected(ByteSpan(archive).subspan(entry.dwOffset, entry.dwSize), expected);
      if (!ok) {
        FUZZ_CHECK(error != ExtractError::None);
        FUZZ_CHECK(error != ExtractError::BadData || !writable);
        continue;
      }
      FUZZ_CHECK(writable);
      FUZZ_CHECK(target.starts_with(out.string() + "/"));
      const std::string canonical = fs::canonical(target).string();
      FUZZ_CHECK(canonical.starts_with(outCanonical));
      files[canonical] = std::move(expected);
    }
    for (const auto& e : fs::recursive_directory_iterator(out)) {
      FUZZ_CHECK(!e.is_symlink());
      if (e.is_directory()) continue;
      const auto found = files.find(fs::canonical(e.path()).string());
      FUZZ_CHECK(found != files.end());  // no temporary or stray file
      FUZZ_CHECK(ReadFile(e.path()) == found->second);
    }
    std::size_t written = 0;
    for (const auto& e : fs::recursive_directory_iterator(out))
      if (e.is_regular_file()) ++written;
    FUZZ_CHECK(written == files.size());
  }
  // Nothing lands beside the folder.
  std::size_t beside = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    FUZZ_CHECK(e.path() == bigPath || e.path() == out);
    ++beside;
  }
  FUZZ_CHECK(beside == 2);
  fs::remove_all(out);
  fs::remove(bigPath);
  return 0;
}
