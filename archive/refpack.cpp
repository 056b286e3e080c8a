// RefPack, the byte-oriented LZ77 packing of the games' archive entries: a header with the
// unpacked size, then commands that each copy up to 112 literal bytes from the stream and up to
// 1028 bytes from earlier output.
#include <algorithm>
#include <cstring>

#include "archive/big_archive.h"

namespace tvl {
namespace {

constexpr unsigned kFlagLongSizes = 0x8000;   // size fields are 4 bytes wide, not 3
constexpr unsigned kFlagPackedSize = 0x0100;  // a packed-size field precedes the unpacked size
constexpr unsigned kFlagMask = 0x3EFF;        // 0x4000 is ignored; the two flags above vary
constexpr unsigned kMagic = 0x10FB;

// The most output one command byte can stand for: a four-byte command copies up to 1028 bytes.
constexpr std::uint64_t kMaxExpansion = 257;

// Copies `count` bytes from `distance` bytes back (1 or more). A run whose source ends before it
// begins is copied whole; an overlapping run repeats the last `distance` bytes, as a byte-by-byte
// copy would, by copying pieces that each reach only over bytes already written (they double).
inline std::uint8_t* CopyMatch(std::uint8_t* o, std::size_t distance, std::size_t count) {
  const std::uint8_t* src = o - distance;
  if (distance >= count) {
    std::memcpy(o, src, count);
    return o + count;
  }
  if (distance == 1) {
    std::memset(o, *src, count);
    return o + count;
  }
  std::uint8_t* const end = o + count;
  while (o < end) {
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(end - o),
                                                static_cast<std::size_t>(o - src));
    std::memcpy(o, src, n);
    o += n;
  }
  return end;
}

}  // namespace

bool CBigArchive::IsRefPack(ByteSpan data, std::uint32_t& unpackedSize, std::uint32_t& offset) {
  if (data.size() < 2) return false;
  const unsigned flags = (unsigned{data[0]} << 8) | data[1];
  if ((flags & kFlagMask) != kMagic) return false;
  const std::size_t width = (flags & kFlagLongSizes) ? 4 : 3;
  std::size_t pos = 2;
  if (flags & kFlagPackedSize) pos += width;  // the packed size is not needed
  if (data.size() < pos + width) return false;
  std::uint32_t size = 0;
  for (std::size_t i = 0; i < width; ++i) size = (size << 8) | data[pos + i];
  unpackedSize = size;
  offset += static_cast<std::uint32_t>(pos + width);
  return true;
}

bool CBigArchive::RefPackSizeIsPossible(std::size_t streamLength, std::uint32_t unpackedSize) {
  return unpackedSize <= kMaxExpansion * streamLength;
}

bool CBigArchive::DecodeRefPack(ByteSpan stream, std::span<std::uint8_t> out, std::size_t* used) {
  const std::uint8_t* in = stream.data();
  const std::uint8_t* const inEnd = in + stream.size();
  std::uint8_t* const outBegin = out.data();
  std::uint8_t* o = outBegin;
  std::uint8_t* const outEnd = outBegin + out.size();
  bool ok = false;

  for (;;) {
    std::uint8_t* const commandStart = o;
    if (in == inEnd) {
      // A stream may stop without an end command once it has produced everything.
      ok = o == outEnd;
      break;
    }
    const unsigned a = in[0];
    const std::size_t inLeft = static_cast<std::size_t>(inEnd - in);
    std::size_t literals;
    std::size_t count = 0;
    std::size_t distance = 0;
    bool last = false;
    if (a < 0x80) {
      if (inLeft < 2) break;
      const unsigned b = in[1];
      literals = a & 3;
      count = ((a >> 2) & 7) + 3;
      distance = ((a & 0x60) << 3) + b + 1;
      in += 2;
    } else if (a < 0xC0) {
      if (inLeft < 3) break;
      const unsigned b = in[1], c = in[2];
      literals = b >> 6;
      count = (a & 0x3F) + 4;
      distance = ((b & 0x3F) << 8) + c + 1;
      in += 3;
    } else if (a < 0xE0) {
      if (inLeft < 4) break;
      const unsigned b = in[1], c = in[2], d = in[3];
      literals = a & 3;
      count = ((a & 0x0C) << 6) + d + 5;
      distance = ((a & 0x10) << 12) + (b << 8) + c + 1;
      in += 4;
    } else if (a < 0xFC) {
      literals = ((a & 0x1F) << 2) + 4;
      in += 1;
    } else {
      literals = a & 3;
      last = true;
      in += 1;
    }

    if (literals > static_cast<std::size_t>(inEnd - in) ||
        literals > static_cast<std::size_t>(outEnd - o))
      break;
    if (literals != 0) std::memcpy(o, in, literals);
    in += literals;
    o += literals;

    if (last) {
      ok = o == outEnd;
      break;
    }
    if (count != 0) {
      // A copy from no distance back has nothing to copy from and would never move on.
      if (distance == 0 || distance > static_cast<std::size_t>(o - outBegin) ||
          count > static_cast<std::size_t>(outEnd - o))
        break;
      o = CopyMatch(o, distance, count);
    }
    // Every command but the end makes output; one that makes none is a fault, not a stream to
    // follow further.
    if (o == commandStart) break;
  }
  if (used) *used = static_cast<std::size_t>(in - stream.data());
  return ok;
}

}  // namespace tvl
