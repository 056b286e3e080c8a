/*
 * Packs a byte buffer into a RefPack block for the tests. At each position, a greedy search over
 * hash chains finds the longest earlier match that some command form can encode, and writes it
 * with the smallest form that fits. Each copy command carries up to three pending literals; more
 * than that are first flushed as literal-only runs. EncodeRefPack runs a one-shot Packer, then
 * puts the flag bytes and the big-endian size fields in front.
 */
#include "tests/archive/refpack_encoder.h"

#include <algorithm>
#include <vector>

namespace tvltest {
namespace {

// Farthest copy: the four-byte form holds distance minus one in 17 bits, so 131071 + 1.
constexpr std::size_t kWindow = 131072;
// Longest copy: the four-byte form holds count minus 5 in 10 bits, so 1023 + 5.
constexpr std::size_t kMaxCount = 1028;
// Candidates tried per position, which bounds the search on repetitive input.
constexpr int kChainDepth = 48;
constexpr std::size_t kHashBits = 16;

// Maps the next three bytes to a 16-bit bucket (top bits of a multiplicative hash); three bytes
// must remain at p.
std::uint32_t Hash3(const std::uint8_t* p) {
  const std::uint32_t v = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  return (v * 2654435761u) >> (32 - kHashBits);
}

class Packer {
 public:
  Packer(tvl::ByteSpan input, RefPackStats& stats) : in_(input), stats_(stats) {}

  tvl::Bytes Run() {
    // head keeps the newest position per bucket, and prev links each position to the one before
    // it; -1 ends a chain, so chains run newest first and distances grow along them.
    std::vector<std::int64_t> head(std::size_t{1} << kHashBits, -1);
    std::vector<std::int64_t> prev(in_.size(), -1);
    auto insert = [&](std::size_t p) {
      // Too close to the end to hash, though such bytes can still end a match.
      if (p + 3 > in_.size()) return;
      const std::uint32_t h = Hash3(&in_[p]);
      prev[p] = head[h];
      head[h] = static_cast<std::int64_t>(p);
    };

    std::size_t pos = 0;
    std::size_t literalStart = 0;
    while (pos < in_.size()) {
      std::size_t bestCount = 0, bestDistance = 0;
      if (pos + 3 <= in_.size()) {
        std::int64_t cand = head[Hash3(&in_[pos])];
        // Caps the match at the format maximum and at the input end, which keeps both indexes in
        // range because cand < pos.
        const std::size_t limit = std::min(kMaxCount, in_.size() - pos);
        for (int depth = 0; cand >= 0 && depth < kChainDepth; ++depth) {
          const std::size_t distance = pos - static_cast<std::size_t>(cand);
          // Every later candidate is older and so farther away.
          if (distance > kWindow) break;
          std::size_t n = 0;
          while (n < limit && in_[static_cast<std::size_t>(cand) + n] == in_[pos + n]) ++n;
          // Hash collisions give n below 3, which Usable rejects; a match reaching limit cannot be
          // beaten.
          if (n > bestCount && Usable(n, distance)) {
            bestCount = n;
            bestDistance = distance;
            if (n == limit) break;
          }
          cand = prev[static_cast<std::size_t>(cand)];
        }
      }
      // The byte stays pending as a literal, and it is hashed only now, so a position never
      // matches itself.
      if (bestCount == 0) {
        insert(pos);
        ++pos;
        continue;
      }
      std::size_t literals = pos - literalStart;
      // Leaves 0 to 3 literals for the copy command's two literal bits.
      FlushLiteralRuns(literalStart, literals);
      EmitCopy(literalStart, literals, bestCount, bestDistance);
      // Every covered position enters the chains, so later matches may start inside this one.
      for (std::size_t k = 0; k < bestCount; ++k) insert(pos + k);
      pos += bestCount;
      literalStart = pos;
    }
    std::size_t literals = pos - literalStart;
    FlushLiteralRuns(literalStart, literals);
    // The end command is 0xFC plus the last 0 to 3 literals; a one-byte input packs to 0xFD and
    // that byte.
    out_.push_back(static_cast<std::uint8_t>(0xFC | literals));
    Append(literalStart, literals);
    return std::move(out_);
  }

 private:
  // Usable keeps each count to a form that can hold it, so the three-byte branch below only sees
  // counts of 4 or more, and the four-byte branch only 5 or more.
  static bool Usable(std::size_t count, std::size_t distance) {
    if (count >= 5) return true;  // the four-byte form reaches the whole window
    if (count == 4) return distance <= 16384;
    return count == 3 && distance <= 1024;
  }

  void Append(std::size_t from, std::size_t n) {
    out_.insert(out_.end(), in_.begin() + static_cast<std::ptrdiff_t>(from),
                in_.begin() + static_cast<std::ptrdiff_t>(from + n));
  }

  // Emits literal-only commands until at most 3 literals are left for the next command.
  void FlushLiteralRuns(std::size_t& start, std::size_t& literals) {
    while (literals >= 4) {
      // Largest multiple of four up to 112, stored as (n - 4) / 4: 10 pending literals give n = 8
      // and byte 0xE1, and leave 2; 112 gives 0xFB.
      const std::size_t n = std::min<std::size_t>(112, literals & ~std::size_t{3});
      out_.push_back(static_cast<std::uint8_t>(0xE0 | ((n - 4) >> 2)));
      Append(start, n);
      start += n;
      literals -= n;
      ++stats_.literalRuns;
    }
  }

  void EmitCopy(std::size_t literalStart, std::size_t literals, std::size_t count,
                std::size_t distance) {
    const std::size_t d = distance - 1;
    if (count <= 10 && distance <= 1024) {
      // Distance bits 8-9 go in bits 5-6, count - 3 in bits 2-4, literals in bits 0-1; count 10 at
      // distance 1 with one literal gives 0x1D 0x00.
      out_.push_back(static_cast<std::uint8_t>(((d >> 8) << 5) | ((count - 3) << 2) | literals));
      out_.push_back(static_cast<std::uint8_t>(d & 0xFF));
      ++stats_.shortCopies;
    } else if (count <= 67 && distance <= 16384) {
      // count - 4 fills six bits, and the literals take the top two bits of the next byte, above
      // 14 distance bits.
      out_.push_back(static_cast<std::uint8_t>(0x80 | (count - 4)));
      out_.push_back(static_cast<std::uint8_t>((literals << 6) | (d >> 8)));
      out_.push_back(static_cast<std::uint8_t>(d & 0xFF));
      ++stats_.mediumCopies;
    } else {
      const std::size_t c = count - 5;
      // Distance bit 16 goes in bit 4, count bits 8-9 in bits 2-3: 1028 bytes at distance 131072
      // with 3 literals give 0xDF FF FF FF.
      out_.push_back(static_cast<std::uint8_t>(0xC0 | ((d >> 16) << 4) | ((c >> 8) << 2) | literals));
      out_.push_back(static_cast<std::uint8_t>((d >> 8) & 0xFF));
      out_.push_back(static_cast<std::uint8_t>(d & 0xFF));
      out_.push_back(static_cast<std::uint8_t>(c & 0xFF));
      ++stats_.longCopies;
    }
    // The literals follow their command and come out before the copy, which is why distance was
    // measured from pos, after them.
    Append(literalStart, literals);
  }

  tvl::ByteSpan in_;
  RefPackStats& stats_;
  tvl::Bytes out_;
};

void PutSize(tvl::Bytes& out, std::size_t value, std::size_t width) {
  for (std::size_t i = width; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

tvl::Bytes EncodeRefPack(tvl::ByteSpan input, std::uint16_t flags, RefPackStats* stats) {
  RefPackStats local;
  // A local counter takes the counts when the caller passes no stats.
  const tvl::Bytes stream = Packer(input, stats ? *stats : local).Run();
  const std::size_t width = (flags & 0x8000) ? 4 : 3;
  tvl::Bytes out;
  out.push_back(static_cast<std::uint8_t>(flags >> 8));
  out.push_back(static_cast<std::uint8_t>(flags & 0xFF));
  // With 0x0100, a leading field holds the whole block's length, header included: for 0x11FB the
  // header is 2 + 3 + 3 = 8 bytes.
  const std::size_t headerSize = 2 + width * ((flags & 0x0100) ? 2 : 1);
  if (flags & 0x0100) PutSize(out, headerSize + stream.size(), width);
  PutSize(out, input.size(), width);
  out.insert(out.end(), stream.begin(), stream.end());
  return out;
}

}  // namespace tvltest
