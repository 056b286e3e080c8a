// A small RefPack packer for the tests only: the program itself never packs. Greedy matching over
// hash chains, choosing the shortest command form that holds each match, so text, runs and data
// with far repeats exercise every form the decoder knows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/file_io.h"

namespace tvltest {

// How many commands of each form a packed stream holds.
struct RefPackStats {
  std::size_t shortCopies = 0;   // two-byte commands
  std::size_t mediumCopies = 0;  // three-byte commands
  std::size_t longCopies = 0;    // four-byte commands
  std::size_t literalRuns = 0;   // literal-only commands
};

// Packs `input` behind a header with the given flags (0x10FB, 0x90FB, 0x11FB or 0x91FB: the
// 0x8000 bit makes size fields 4 bytes wide, the 0x0100 bit adds the packed-size field).
tvl::Bytes EncodeRefPack(tvl::ByteSpan input, std::uint16_t flags = 0x10FB,
                         RefPackStats* stats = nullptr);

}  // namespace tvltest
