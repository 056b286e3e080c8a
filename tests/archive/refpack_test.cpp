/*
 * Tests the RefPack reading in CBigArchive. The cases cover header parsing in every flag form,
 * hand-built streams for each command form, the longest copy reach and count, and a real sample
 * when one is present. Round trips go through the test packer over data shaped to drive it to each
 * command form, and malformed, cut or random streams must fail within exact buffers. Every input
 * comes from a fixed seed, so any failure repeats. Unpack runs the header check, the size bound
 * and the decode in the order a reader would.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "archive/big_archive.h"
#include "tests/archive/refpack_encoder.h"
#include "tests/common/samples.h"

using tvl::ByteSpan;
using tvl::Bytes;
using tvl::CBigArchive;

namespace {

// Decodes a whole RefPack block (header and stream) into a buffer of exactly the declared size.
bool Unpack(const Bytes& packed, Bytes& out, std::size_t* used = nullptr) {
  std::uint32_t size = 0, offset = 0;
  if (!CBigArchive::IsRefPack(packed, size, offset)) return false;
  const ByteSpan stream = ByteSpan(packed).subspan(offset);
  // Rejects a declared size this stream cannot produce before a buffer of that size is allocated.
  if (!CBigArchive::RefPackSizeIsPossible(stream.size(), size)) return false;
  // The buffer is exactly the declared size, so the decoder must fill it without overrun.
  out.assign(size, 0);
  return CBigArchive::DecodeRefPack(stream, out, used);
}

// Random bytes seldom repeat, so they mostly pack into literal runs.
Bytes RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

// Repeated words with a fixed seed give many short repeats at small distances.
Bytes TextBytes(std::size_t n) {
  static const char* words[] = {"GUI:", "Command", "Conquer", " the ", "unit", "_", "Generals",
                                "\r\n", "OBJECT:", "harvester", "Tiberium", "Kane", "Zero Hour"};
  std::mt19937 rng(7);
  std::string s;
  while (s.size() < n) s += words[rng() % std::size(words)];
  s.resize(n);
  return Bytes(s.begin(), s.end());
}

// Runs of 1 to 3000 equal bytes pack into copies at distance 1, the long ones into four-byte
// commands.
Bytes RunBytes(std::size_t n) {
  Bytes b;
  std::mt19937 rng(3);
  while (b.size() < n) b.insert(b.end(), 1 + rng() % 3000, static_cast<std::uint8_t>(rng()));
  b.resize(n);
  return b;
}

// Random blocks repeated from far back (up to the whole 128 KiB window) with small changes.
Bytes FarRepeatBytes(std::size_t n) {
  // Starts with 140000 bytes, so b.size() - back never drops below zero: back is at most 130999.
  Bytes b = RandomBytes(140000, 11);
  std::mt19937 rng(5);
  while (b.size() < n) {
    // Distances of 1000 to 130999 stay inside the 131072 window, and lengths of 5 or more let far
    // matches use four-byte copies.
    const std::size_t back = 1000 + rng() % 130000;
    const std::size_t len = 5 + rng() % 1500;
    const std::size_t from = b.size() - back;
    // Indexes rather than iterators, because push_back may reallocate while the block is copied.
    for (std::size_t i = 0; i < len; ++i) b.push_back(b[from + i]);
    // One random byte ends each repeated block.
    b.push_back(static_cast<std::uint8_t>(rng()));
  }
  b.resize(n);
  return b;
}

}  // namespace

TEST(RefPackHeader, ReadsEveryHeaderForm) {
  struct Case {
    Bytes bytes;
    std::uint32_t size;
    std::uint32_t offset;
  };
  // Sizes are big-endian; in the 0x0100 forms, a packed-size field (AA BB CC, or AA BB CC DD)
  // comes before the size, which moves the offset to 8 or 10.
  const Case cases[] = {
      {{0x10, 0xFB, 0x01, 0x02, 0x03}, 0x010203, 5},
      {{0x90, 0xFB, 0x01, 0x02, 0x03, 0x04}, 0x01020304, 6},
      {{0x11, 0xFB, 0xAA, 0xBB, 0xCC, 0x01, 0x02, 0x03}, 0x010203, 8},
      {{0x91, 0xFB, 0xAA, 0xBB, 0xCC, 0xDD, 0x01, 0x02, 0x03, 0x04}, 0x01020304, 10},
      {{0x50, 0xFB, 0x00, 0x00, 0x07}, 7, 5},  // 0x4000 is ignored
      {{0xD1, 0xFB, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFF, 10},
  };
  for (const Case& c : cases) {
    std::uint32_t size = 0, offset = 0;
    EXPECT_TRUE(CBigArchive::IsRefPack(c.bytes, size, offset)) << int(c.bytes[0]);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(offset, c.offset);
    // Each header counts only when it lies wholly within the data.
    std::uint32_t keptSize = 77, keptOffset = 3;
    // The outputs must keep the sentinels 77 and 3 when the header is cut short.
    EXPECT_FALSE(CBigArchive::IsRefPack(ByteSpan(c.bytes).first(c.bytes.size() - 1), keptSize,
                                        keptOffset));
    EXPECT_EQ(keptSize, 77u);
    EXPECT_EQ(keptOffset, 3u);
  }
}

TEST(RefPackHeader, RejectsOtherFlags) {
  // Near misses of a valid header: other first bytes, other second bytes, the two bytes swapped,
  // and data too short for any header.
  const Bytes notRefPack[] = {
      {0x12, 0xFB, 0, 0, 1}, {0x10, 0xFC, 0, 0, 1}, {0x30, 0xFB, 0, 0, 1},
      {0x10, 0x7B, 0, 0, 1}, {0xFB, 0x10, 0, 0, 1}, {0x10},
      {},
  };
  for (const Bytes& b : notRefPack) {
    std::uint32_t size = 9, offset = 4;
    EXPECT_FALSE(CBigArchive::IsRefPack(b, size, offset));
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(offset, 4u);
  }
}

TEST(RefPackDecode, CommandForms) {
  struct Case {
    const char* what;
    Bytes stream;
    Bytes expected;
  };
  Bytes elevenX(11, 'X');
  Bytes lit112;
  for (int i = 0; i < 112; ++i) lit112.push_back(static_cast<std::uint8_t>(i));
  Bytes withLit112;
  withLit112.push_back(0xFB);
  for (const std::uint8_t b : lit112) withLit112.push_back(b);
  withLit112.push_back(0xFC);
  // Reading 0x12 0x01 as an example: literals 0x12 & 3 = 2, count ((0x12 >> 2) & 7) + 3 = 7,
  // distance 0x01 + 1 = 2.
  const Case cases[] = {
      // one literal X, then 10 bytes from 1 back
      {"distance 1 repeats", {0x1D, 0x00, 'X', 0xFC}, elevenX},
      {"112 literals", withLit112, lit112},
      {"end at once", {0xFC}, {}},
      {"end with 3 literals", {0xFF, 'a', 'b', 'c'}, {'a', 'b', 'c'}},
      // two literals "ab", then 7 bytes from 2 back: an overlapping copy
      {"overlap 2", {0x12, 0x01, 'a', 'b', 0xFC}, {'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a'}},
      // three-byte form: 3 literals, 4 bytes from 3 back
      {"three-byte", {0x80, 0xC0, 0x02, 'x', 'y', 'z', 0xFC}, {'x', 'y', 'z', 'x', 'y', 'z', 'x'}},
      // three-byte form at its nearest: 1 literal, 4 bytes from 1 back
      {"three-byte, distance 1", {0x80, 0x40, 0x00, 'm', 0xFC}, Bytes(5, 'm')},
      // four-byte form: 1 literal, 5 bytes from 1 back
      {"four-byte", {0xC1, 0x00, 0x00, 0x00, 'q', 0xFC}, Bytes(6, 'q')},
      // a stream that stops once the output is complete, without an end command
      {"no end command", {0xE0, '1', '2', '3', '4'}, {'1', '2', '3', '4'}},
  };
  for (const Case& c : cases) {
    // The 0xEE fill shows any byte the decoder leaves unwritten.
    Bytes out(c.expected.size(), 0xEE);
    std::size_t used = 0;
    EXPECT_TRUE(CBigArchive::DecodeRefPack(c.stream, out, &used)) << c.what;
    EXPECT_EQ(out, c.expected) << c.what;
    // The decoder must consume the whole stream, end command included.
    EXPECT_EQ(used, c.stream.size()) << c.what;
  }
}

TEST(RefPackDecode, LongestReachAndCount) {
  // 131072 bytes of literals (1170 runs of 112 and one of 32), then 0xDF FF FF FF: 3 literals,
  // then 1028 bytes from 131072 back.
  const Bytes data = RandomBytes(131072, 1);
  Bytes stream;
  std::size_t pos = 0;
  while (pos < data.size()) {
    const std::size_t n = std::min<std::size_t>(112, data.size() - pos);
    // Uses the packer's literal-run command: 112 bytes give 0xFB, and the last run of 32 gives
    // 0xE7.
    stream.push_back(static_cast<std::uint8_t>(0xE0 | ((n - 4) >> 2)));
    stream.insert(stream.end(), data.begin() + pos, data.begin() + pos + n);
    pos += n;
  }
  stream.insert(stream.end(), {0xDF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 0xFC});
  Bytes expected = data;
  expected.insert(expected.end(), {'a', 'b', 'c'});
  // from = 131075 - 131072 = 3, so the copy starts at data[3], and all 1028 source bytes are
  // already written.
  const std::size_t from = expected.size() - 131072;
  for (std::size_t i = 0; i < 1028; ++i) expected.push_back(expected[from + i]);

  Bytes out(expected.size());
  ASSERT_TRUE(CBigArchive::DecodeRefPack(stream, out));
  EXPECT_EQ(out, expected);
}

TEST(RefPackDecode, SampleMap) {
  const auto path = tvltest::SamplesDir() / "refpack" / "ear_wrapped_map.map";
  Bytes file;
  // Skips, without failing, when the sample file is absent.
  if (!tvl::ReadWholeFile(path.string(), file)) GTEST_SKIP() << "no sample at " << path;
  ASSERT_GT(file.size(), 8u);
  // Layout: an "EAR\0" tag, a little-endian 32-bit size, then a RefPack block.
  ASSERT_EQ(std::memcmp(file.data(), "EAR\0", 4), 0);
  // file[7] is widened first, because a byte promoted to int and shifted by 24 could reach the
  // sign bit.
  const std::uint32_t wrapped = file[4] | file[5] << 8 | file[6] << 16 | std::uint32_t{file[7]} << 24;
  EXPECT_EQ(wrapped, 1998548u);

  const ByteSpan data = ByteSpan(file).subspan(8);
  std::uint32_t size = 0, offset = 0;
  ASSERT_TRUE(CBigArchive::IsRefPack(data, size, offset));
  EXPECT_EQ(size, 1998548u);
  // Offset 5 is the form with a single 3-byte size field.
  EXPECT_EQ(offset, 5u);
  const ByteSpan stream = data.subspan(offset);
  ASSERT_TRUE(CBigArchive::RefPackSizeIsPossible(stream.size(), size));
  Bytes out(size);
  std::size_t used = 0;
  ASSERT_TRUE(CBigArchive::DecodeRefPack(stream, out, &used));
  EXPECT_EQ(used, stream.size());
  EXPECT_EQ(std::string(out.begin(), out.begin() + 4), "CkMp");
}

TEST(RefPackDecode, RoundTripsThroughTheTestPacker) {
  struct Case {
    const char* what;
    Bytes data;
  };
  // Empty input packs to 0xFC alone, and one byte packs to 0xFD followed by that byte.
  const Case cases[] = {
      {"empty", {}},
      {"one byte", {0x42}},
      {"random", RandomBytes(5000, 2)},
      {"runs", RunBytes(100000)},
      {"text", TextBytes(60000)},
      {"far repeats over 128 KiB", FarRepeatBytes(400000)},
      {"zeros", Bytes(300000, 0)},
  };
  const std::uint16_t flagForms[] = {0x10FB, 0x90FB, 0x11FB, 0x91FB};
  // One stats object is shared by every call, so the counts add up across all cases and flag
  // forms.
  tvltest::RefPackStats stats;
  for (const Case& c : cases) {
    for (const std::uint16_t flags : flagForms) {
      const Bytes packed = tvltest::EncodeRefPack(c.data, flags, &stats);
      Bytes out;
      std::size_t used = 0;
      // ASSERT stops at the first failure, so the message names its data and flags.
      ASSERT_TRUE(Unpack(packed, out, &used)) << c.what << " flags " << std::hex << flags;
      EXPECT_EQ(out, c.data) << c.what;
    }
  }
  // The cases together use every form of command.
  EXPECT_GT(stats.shortCopies, 0u);
  EXPECT_GT(stats.mediumCopies, 0u);
  EXPECT_GT(stats.longCopies, 0u);
  EXPECT_GT(stats.literalRuns, 0u);
}

TEST(RefPackDecode, MalformedStreamsFail) {
  struct Case {
    const char* what;
    Bytes stream;
    std::size_t outSize;
  };
  // For example, 0x1C 0x00 after four literals asks for 10 bytes at distance 1, 14 in all, in an
  // 8-byte buffer; 0x00 0x00 at the start asks for a copy with nothing behind it.
  const Case cases[] = {
      {"copy before any output", {0x00, 0x00, 0xFC}, 3},
      {"copy further back than produced", {0xE0, 1, 2, 3, 4, 0x00, 0x04, 0xFC}, 7},
      {"far copy further back than produced", {0xE0, 1, 2, 3, 4, 0xC0, 0x00, 0x04, 0x00, 0xFC}, 9},
      {"copy past the output", {0xE0, 1, 2, 3, 4, 0x1C, 0x00, 0xFC}, 8},
      {"literals past the output", {0xE1, 1, 2, 3, 4, 5, 6, 7, 8, 0xFC}, 4},
      {"end literals past the output", {0xFF, 1, 2, 3}, 2},
      {"literals past the stream", {0xE1, 1, 2, 3}, 8},
      {"end literals past the stream", {0xFF, 1}, 3},
      {"copy literals past the stream", {0x03, 0x00, 1}, 6},
      {"two-byte command cut", {0xE0, 1, 2, 3, 4, 0x00}, 7},
      {"three-byte command cut", {0xE0, 1, 2, 3, 4, 0x80, 0x00}, 8},
      {"four-byte command cut", {0xE0, 1, 2, 3, 4, 0xC0, 0x00, 0x00}, 9},
      {"end before the declared size", {0xFD, 'a'}, 2},
      {"stream runs out before the declared size", {0xE0, 1, 2, 3, 4}, 5},
      {"empty stream, something declared", {}, 1},
      {"output full, then a copy", {0xE0, 1, 2, 3, 4, 0x00, 0x00, 0xFC}, 4},
  };
  for (const Case& c : cases) {
    // Exactly sized buffers, so that AddressSanitizer sees any access outside them.
    Bytes stream = c.stream;
    Bytes out(c.outSize);
    // Only the result is checked; the output is not.
    EXPECT_FALSE(CBigArchive::DecodeRefPack(stream, out)) << c.what;
  }
}

TEST(RefPackDecode, CutStreamsNeverClaimWrongOutput) {
  const Bytes data = TextBytes(3000);
  const Bytes packed = tvltest::EncodeRefPack(data, 0x10FB);
  // Skips the 5-byte 0x10FB header: two flag bytes and a 3-byte size.
  const ByteSpan stream = ByteSpan(packed).subspan(5);
  // Tries every proper prefix, the empty one included.
  for (std::size_t n = 0; n < stream.size(); ++n) {
    Bytes cut(stream.begin(), stream.begin() + n);
    Bytes out(data.size());
    // Success is allowed: cutting only a trailing 0xFC leaves a complete output, which the decoder
    // may accept without an end command. A successful decode must still give the exact data.
    if (CBigArchive::DecodeRefPack(cut, out)) {
      EXPECT_EQ(out, data) << n;
    }
  }
}

TEST(RefPackDecode, GarbageStaysInBounds) {
  std::mt19937 rng(99);
  // The decode result is ignored; 3000 random streams of 0 to 63 bytes against outputs of 0 to 599
  // only have to stay inside both buffers.
  for (int i = 0; i < 3000; ++i) {
    Bytes stream = RandomBytes(rng() % 64, static_cast<unsigned>(i));
    Bytes out(rng() % 600);
    CBigArchive::DecodeRefPack(stream, out);
  }
}

TEST(RefPackDecode, SizeThatNoStreamCanProduce) {
  // Four bytes hold at most one four-byte command, whose longest copy is 1028 bytes, so 1029 bytes
  // are out of reach.
  EXPECT_TRUE(CBigArchive::RefPackSizeIsPossible(4, 1028));
  EXPECT_FALSE(CBigArchive::RefPackSizeIsPossible(4, 1029));
  // An empty stream can only produce empty output.
  EXPECT_FALSE(CBigArchive::RefPackSizeIsPossible(0, 1));
  EXPECT_TRUE(CBigArchive::RefPackSizeIsPossible(0, 0));
  // The largest 32-bit size must still count as possible for a 16 MiB stream.
  EXPECT_TRUE(CBigArchive::RefPackSizeIsPossible(16777216, 0xFFFFFFFF));
  // The densest stream the packer makes stays within the bound.
  const Bytes zeros(2000000, 0);
  // All zeros give one literal, then a four-byte command per 1028 bytes at distance 1. That is the
  // densest stream the packer writes; the 5-byte header is taken off below.
  const Bytes packed = tvltest::EncodeRefPack(zeros, 0x10FB);
  EXPECT_TRUE(CBigArchive::RefPackSizeIsPossible(packed.size() - 5, 2000000));
}
