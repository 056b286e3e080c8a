// Blowfish, the 64-bit block cipher with 16 rounds, in electronic-codebook mode. The conversion
// table ships enciphered with it.
//
// Byte order: the left half of a block is the little-endian 32-bit word at offset 0 of the 8 bytes,
// the right half the little-endian word at offset 4. The published test vectors read both halves
// big-endian, so they match only with the bytes of each half reversed on the way in and out.
#pragma once

#include <cstdint>

class CBlowfish {
 public:
  // Starts from the standard initial tables and runs the key schedule over `key`. Only the low
  // 16 bits of `keyLength` count, as a signed number; a length below 1 leaves the tables unkeyed.
  CBlowfish(const char* key, int keyLength);

  // Deciphers `buffer` in place, 8 bytes at a time. False, with the buffer untouched, when
  // `length` is not a multiple of 8; true otherwise (also for 0, which does nothing).
  bool Decrypt(void* buffer, unsigned length) const;
  // The inverse of Decrypt. The program itself enciphers nothing; the build's table tool does.
  bool Encrypt(void* buffer, unsigned length) const;

 private:
  std::uint32_t F(std::uint32_t x) const;
  void EncryptBlock(std::uint32_t& left, std::uint32_t& right) const;
  void DecryptBlock(std::uint32_t& left, std::uint32_t& right) const;

  std::uint32_t P[18];      // the subkeys
  std::uint32_t S[4][256];  // the substitution boxes S0 to S3
};
