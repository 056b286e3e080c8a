// Builds BIG archives in memory for the tests, and temporary folders to put them in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "tests/common/bytes.h"
#include "tests/common/temp_dir.h"

namespace tvltest {

struct BigItem {
  std::string name;  // raw bytes
  tvl::Bytes data;
};

// Writes v most significant byte first at b[at] to b[at+3], so 0x12345678 becomes 12 34 56 78. b
// must already hold at+4 bytes, since it indexes rather than appends.
inline void PutBe32(tvl::Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v >> 24);
  b[at + 1] = static_cast<std::uint8_t>(v >> 16);
  b[at + 2] = static_cast<std::uint8_t>(v >> 8);
  b[at + 3] = static_cast<std::uint8_t>(v);
}

// The same write least significant byte first: 0x12345678 becomes 78 56 34 12.
inline void PutLe32(tvl::Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
  b[at + 2] = static_cast<std::uint8_t>(v >> 16);
  b[at + 3] = static_cast<std::uint8_t>(v >> 24);
}

// A well-formed archive: header, directory, then the entries' data in order. The length field
// is little-endian unless `bigEndianLength`.
inline tvl::Bytes BuildBig(const std::vector<BigItem>& items, const char* signature = "BIGF",
                           bool bigEndianLength = false) {
  // Each record is a 4-byte offset, a 4-byte size, the name and its NUL, so "readme.txt" takes 19
  // bytes.
  std::size_t dirSize = 0;
  for (const auto& it : items) dirSize += 8 + it.name.size() + 1;
  // Zero-filled, so every name's NUL terminator is already in place.
  tvl::Bytes b(16 + dirSize);
  std::copy(signature, signature + 4, b.begin());
  std::size_t pos = 16;
  std::size_t dataPos = 16 + dirSize;
  for (const auto& it : items) {
    // Offsets count from the start of the file and run on from the end of the directory in item
    // order.
    PutBe32(b, pos, static_cast<std::uint32_t>(dataPos));
    PutBe32(b, pos + 4, static_cast<std::uint32_t>(it.data.size()));
    std::copy(it.name.begin(), it.name.end(), b.begin() + static_cast<std::ptrdiff_t>(pos + 8));
    pos += 8 + it.name.size() + 1;
    dataPos += it.data.size();
  }
  // Data is appended after the directory in the same order in which the offsets were assigned.
  for (const auto& it : items) b.insert(b.end(), it.data.begin(), it.data.end());
  // The length is written only after the data is appended, so it equals the final file size.
  if (bigEndianLength)
    PutBe32(b, 4, static_cast<std::uint32_t>(b.size()));
  else
    PutLe32(b, 4, static_cast<std::uint32_t>(b.size()));
  PutBe32(b, 8, static_cast<std::uint32_t>(items.size()));
  // The field at 12 gets the end of the directory, which is where the first data begins.
  PutBe32(b, 12, static_cast<std::uint32_t>(16 + dirSize));
  return b;
}

inline tvl::Bytes ReadAll(const std::filesystem::path& p) {
  tvl::Bytes b;
  tvl::ReadWholeFile(p.string(), b);
  return b;
}

// Every path below `root`, relative to it, sorted.
inline std::vector<std::string> ListTree(const std::filesystem::path& root) {
  std::vector<std::string> out;
  // The error_code overloads report failures through ec instead of throwing.
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    out.push_back(std::filesystem::relative(it->path(), root).string());
  }
  // Sorted, so comparisons with expected lists do not depend on the order of directory listing.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tvltest
