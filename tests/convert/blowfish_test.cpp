/*
 * Checks CBlowfish against published Blowfish vectors, checks its length rules, and checks that
 * each 8-byte block is handled on its own. The published vectors are given as hex text. FromHex
 * turns them into bytes, and ReverseHalves flips each 4-byte half into the cipher's byte order
 * before the cipher runs and back again afterwards. Every vector is run both ways: enciphering
 * must give the cipher column and deciphering must give back the clear column.
 */
#include "convert/blowfish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "convert/conversion_table.h"

namespace {

// Reads two hex digits per byte. A trailing odd digit is dropped because the loop needs both
// digits, so "F0" gives one byte 0xF0 and "F0E" also gives one byte.
std::string FromHex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

// The published vectors read each half of a block big-endian; the cipher reads them
// little-endian. Reversing the bytes of each half converts between the two.
std::string ReverseHalves(std::string block) {
  // Steps 4 bytes at a time, so the size must be a multiple of 4, as every 8-byte block here is.
  // For example, bytes 01 02 03 04 05 06 07 08 become 04 03 02 01 08 07 06 05.
  for (std::size_t i = 0; i < block.size(); i += 4)
    std::reverse(block.begin() + static_cast<std::ptrdiff_t>(i),
                 block.begin() + static_cast<std::ptrdiff_t>(i + 4));
  return block;
}

struct Vector {
  const char* key;
  const char* clear;
  const char* cipher;
};

// Eric Young's Blowfish test vectors: the ECB set and part of the key-length set.
const Vector kVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
    {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
    {"F0E1D2C3B4A5", "FEDCBA9876543210", "9457AA83B1928C0D"},
    {"F0E1D2C3B4A59687", "FEDCBA9876543210", "E87A244E2CC85E82"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210",
     "05044B62FA52D080"},
};

// Key lengths in the table run from 1 byte ("F0") to 24 bytes (the last row), so the key schedule
// is exercised at several lengths, not just at 8.
TEST(Blowfish, PublishedVectorsThroughTheByteReversalOfEachHalf) {
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(v.key);
    const std::string key = FromHex(v.key);
    const CBlowfish cipher(key.data(), static_cast<int>(key.size()));

    std::string block = ReverseHalves(FromHex(v.clear));
    ASSERT_TRUE(cipher.Encrypt(block.data(), 8));
    EXPECT_EQ(ReverseHalves(block), FromHex(v.cipher));

    block = ReverseHalves(FromHex(v.cipher));
    ASSERT_TRUE(cipher.Decrypt(block.data(), 8));
    EXPECT_EQ(ReverseHalves(block), FromHex(v.clear));
  }
}

// This is the fifth vector of the table, deciphered with no reversal of the halves. The mismatch
// shows that the reversal in the test above is needed.
TEST(Blowfish, WithoutTheByteReversalAVectorDoesNotMatch) {
  const std::string key = FromHex("0123456789ABCDEF");
  const CBlowfish cipher(key.data(), 8);
  std::string block = FromHex("61F9C3802281B096");
  ASSERT_TRUE(cipher.Decrypt(block.data(), 8));
  EXPECT_NE(block, FromHex("1111111111111111"));
}

// A 12-byte buffer is not a whole number of 8-byte blocks. Encrypt and Decrypt refuse it without
// touching even the first whole block, while a length of 0 succeeds and changes nothing.
TEST(Blowfish, DecryptTakesWholeBlocksOnly) {
  const CBlowfish cipher("any key", 7);
  const std::string original = "twelve bytes";
  std::string buffer = original;
  EXPECT_TRUE(cipher.Decrypt(buffer.data(), 0));
  EXPECT_EQ(buffer, original);
  EXPECT_FALSE(cipher.Decrypt(buffer.data(), 12));
  EXPECT_EQ(buffer, original);
  EXPECT_FALSE(cipher.Encrypt(buffer.data(), 12));
  EXPECT_EQ(buffer, original);
}

// Deciphering is done block by block, with no chaining. Swapping the first block with the block at
// offset 64 swaps only their deciphered results, and the bytes between and after them come out
// equal. This needs a record of at least 72 bytes.
TEST(Blowfish, EachBlockOfARecordIsDecipheredOnItsOwn) {
  const std::string_view key = tvl::ConversionTableKey();
  const CBlowfish cipher(key.data(), static_cast<int>(key.size()));
  std::string record(tvl::kConversionRecordSize, '\0');
  // The pattern i * 7 + 1 makes the two swapped blocks differ. The first block starts with byte 1,
  // and the block at offset 64 starts with 449, which wraps to 193.
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<char>(i * 7 + 1);
  std::string swapped = record;
  std::swap_ranges(swapped.begin(), swapped.begin() + 8, swapped.begin() + 64);

  ASSERT_TRUE(cipher.Decrypt(record.data(), static_cast<unsigned>(record.size())));
  ASSERT_TRUE(cipher.Decrypt(swapped.data(), static_cast<unsigned>(swapped.size())));
  EXPECT_EQ(swapped.substr(0, 8), record.substr(64, 8));
  EXPECT_EQ(swapped.substr(64, 8), record.substr(0, 8));
  EXPECT_EQ(swapped.substr(8, 56), record.substr(8, 56));
  EXPECT_EQ(swapped.substr(72), record.substr(72));
}

// A length of 6 + 0x10000 keys the same as 6, so only the low 16 bits are used.
TEST(Blowfish, OnlyTheLow16BitsOfTheKeyLengthCount) {
  const char key[] = "F0E1D2C3";
  std::string a(8, 'x'), b(8, 'x');
  CBlowfish(key, 6).Encrypt(a.data(), 8);
  CBlowfish(key, 6 + 0x10000).Encrypt(b.data(), 8);
  EXPECT_EQ(a, b);

  // A length that is below 1 as a 16-bit number keys nothing, and does not fail.
  std::string c(8, 'x'), d(8, 'x');
  // As a 16-bit number, 0x8000 is -32768, below 1, just as 0 is. Both give the same output, and
  // that output differs from the 6-byte key's.
  CBlowfish(key, 0).Encrypt(c.data(), 8);
  CBlowfish(key, 0x8000).Encrypt(d.data(), 8);
  EXPECT_EQ(c, d);
  EXPECT_NE(a, c);
}

}  // namespace
