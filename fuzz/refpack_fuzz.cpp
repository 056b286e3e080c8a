// RefPack decoder, against a plain decoder written here that follows the command table one byte
// at a time: both accept the same streams and produce the same bytes from them. Neither may read
// or write outside its buffers (the sanitizers watch).
#include <cstdint>
#include <vector>

#include "archive/big_archive.h"
#include "fuzz/fuzz_check.h"

using namespace tvl;

namespace {

// The largest unpacked size tried, so that a run stays fast.
constexpr std::uint32_t kMaxUnpacked = 1u << 22;

bool ReferenceDecode(ByteSpan in, std::vector<std::uint8_t>& out, std::size_t& used) {
  std::size_t i = 0;
  std::size_t o = 0;
  for (;;) {
    used = i;
    if (i == in.size()) return o == out.size();
    const unsigned a = in[i];
    std::size_t commandBytes = a < 0x80 ? 2 : a < 0xC0 ? 3 : a < 0xE0 ? 4 : 1;
    if (in.size() - i < commandBytes) return false;
    const unsigned b = commandBytes > 1 ? in[i + 1] : 0;
    const unsigned c = commandBytes > 2 ? in[i + 2] : 0;
    const unsigned d = commandBytes > 3 ? in[i + 3] : 0;
    std::size_t literals = 0, count = 0, distance = 0;
    bool last = false;
    if (a < 0x80) {
      literals = a & 3;
      count = ((a >> 2) & 7) + 3;
      distance = ((a & 0x60) << 3) + b + 1;
    } else if (a < 0xC0) {
      literals = b >> 6;
      count = (a & 0x3F) + 4;
      distance = ((b & 0x3F) << 8) + c + 1;
    } else if (a < 0xE0) {
      literals = a & 3;
      count = ((a & 0x0C) << 6) + d + 5;
      distance = ((a & 0x10) << 12) + (b << 8) + c + 1;
    } else if ((a & 0x1F) <= 27) {
      literals = ((a & 0x1F) << 2) + 4;
    } else {
      literals = a & 3;
      last = true;
    }
    i += commandBytes;
    for (std::size_t k = 0; k < literals; ++k) {
      if (i >= in.size() || o >= out.size()) return false;
      out[o++] = in[i++];
    }
    used = i;
    if (last) return o == out.size();
    for (std::size_t k = 0; k < count; ++k) {
      if (distance > o || o >= out.size()) return false;
      out[o] = out[o - distance];
      ++o;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteSpan entry = tvlfuzz::AsSpan(data, size);
  std::uint32_t unpacked = 0;
  std::uint32_t offset = 0;
  if (!CBigArchive::IsRefPack(entry, unpacked, offset)) return 0;
  FUZZ_CHECK(offset >= 5 && offset <= 10 && offset <= size);
  const ByteSpan stream = entry.subspan(offset);
  if (!CBigArchive::RefPackSizeIsPossible(stream.size(), unpacked) || unpacked > kMaxUnpacked)
    return 0;

  std::vector<std::uint8_t> fast(unpacked), plain(unpacked);
  std::size_t fastUsed = 0, plainUsed = 0;
  const bool fastOk = CBigArchive::DecodeRefPack(stream, fast, &fastUsed);
  const bool plainOk = ReferenceDecode(stream, plain, plainUsed);
  FUZZ_CHECK(fastOk == plainOk);
  FUZZ_CHECK(fastUsed <= stream.size());
  if (fastOk) {
    FUZZ_CHECK(fast == plain);
    FUZZ_CHECK(fastUsed == plainUsed);
  }
  return 0;
}
