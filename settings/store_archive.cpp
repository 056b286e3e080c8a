/*
 * Serializes values into an owned byte buffer when storing, or reads them from a borrowed span
 * with a cursor when loading. Also keeps a table that maps registered names to object factories.
 * Every typed operator goes through Put or Take, and any wrong-mode or short access sets a sticky
 * failure flag. Readers assign their target only when Take succeeds. Numbers are written least
 * significant byte first, whatever the host order; doubles go as their 64-bit pattern, and strings
 * as a 32-bit length followed by raw bytes.
 */
#include "settings/store_archive.h"

#include <array>
#include <bit>
#include <cstring>
#include <map>

namespace tvl {
namespace {

// The table is built on first use, so registrations made during other files' static initialization
// still find it. std::less<> lets find take a string_view without building a string.
std::map<std::string, StoreObjectFactory, std::less<>>& ClassTable() {
  static std::map<std::string, StoreObjectFactory, std::less<>> table;
  return table;
}

template <typename T>
std::array<std::uint8_t, sizeof(T)> ToLittleEndian(T v) {
  std::array<std::uint8_t, sizeof(T)> b{};
  // For a uint16_t of 0x1234, b becomes {0x34, 0x12}.
  for (std::size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<std::uint8_t>(v >> (8 * i));
  return b;
}

template <typename T>
T FromLittleEndian(const std::uint8_t* p) {
  T v = 0;
  // Each byte is widened to T before the shift, so for uint32_t the byte 0xFF at i=3 lands as
  // 0xFF000000.
  for (std::size_t i = 0; i < sizeof(T); ++i) v = static_cast<T>(v | static_cast<T>(p[i]) << (8 * i));
  return v;
}

}  // namespace

StoreArchive::StoreArchive() : storing_(true) {}

StoreArchive::StoreArchive(ByteSpan bytes) : storing_(false), in_(bytes) {}

bool StoreArchive::Take(void* dst, std::size_t n) {
  // Once failed, the archive refuses every later read, even one that would fit.
  if (failed_ || storing_ || n > BytesLeft()) {
    failed_ = true;
    return false;
  }
  // The n > 0 guard avoids calling memcpy with a possibly null span pointer when nothing is read.
  if (n > 0) std::memcpy(dst, in_.data() + pos_, n);
  pos_ += n;
  return true;
}

void StoreArchive::Put(const void* src, std::size_t n) {
  if (!storing_) {
    failed_ = true;
    return;
  }
  const auto* p = static_cast<const std::uint8_t*>(src);
  out_.insert(out_.end(), p, p + n);
}

StoreArchive& StoreArchive::operator<<(std::uint8_t v) {
  Put(&v, 1);
  return *this;
}

StoreArchive& StoreArchive::operator<<(std::uint16_t v) {
  const auto b = ToLittleEndian(v);
  Put(b.data(), b.size());
  return *this;
}

StoreArchive& StoreArchive::operator<<(std::uint32_t v) {
  const auto b = ToLittleEndian(v);
  Put(b.data(), b.size());
  return *this;
}

StoreArchive& StoreArchive::operator<<(std::int32_t v) {
  // The same bits as unsigned: -1 is written as FF FF FF FF.
  return *this << static_cast<std::uint32_t>(v);
}

StoreArchive& StoreArchive::operator<<(double v) {
  const auto b = ToLittleEndian(std::bit_cast<std::uint64_t>(v));
  Put(b.data(), b.size());
  return *this;
}

StoreArchive& StoreArchive::operator<<(std::string_view v) {
  *this << static_cast<std::uint32_t>(v.size());
  // No terminator is written: "ab" becomes 02 00 00 00 61 62.
  Put(v.data(), v.size());
  return *this;
}

StoreArchive& StoreArchive::operator>>(std::uint8_t& v) {
  Take(&v, 1);
  return *this;
}

StoreArchive& StoreArchive::operator>>(std::uint16_t& v) {
  std::uint8_t b[2];
  if (Take(b, sizeof b)) v = FromLittleEndian<std::uint16_t>(b);
  return *this;
}

StoreArchive& StoreArchive::operator>>(std::uint32_t& v) {
  std::uint8_t b[4];
  if (Take(b, sizeof b)) v = FromLittleEndian<std::uint32_t>(b);
  return *this;
}

StoreArchive& StoreArchive::operator>>(std::int32_t& v) {
  std::uint8_t b[4];
  if (Take(b, sizeof b)) v = static_cast<std::int32_t>(FromLittleEndian<std::uint32_t>(b));
  return *this;
}

StoreArchive& StoreArchive::operator>>(double& v) {
  std::uint8_t b[8];
  if (Take(b, sizeof b)) v = std::bit_cast<double>(FromLittleEndian<std::uint64_t>(b));
  return *this;
}

StoreArchive& StoreArchive::operator>>(std::string& v) {
  std::uint32_t size;
  // A minimum item size of 1 rejects any length beyond the remaining bytes before the string is
  // allocated; on failure, v keeps its old value.
  if (!ReadCount(size, 1)) return *this;
  std::string text(size, '\0');
  if (Take(text.data(), size)) v = std::move(text);
  return *this;
}

bool StoreArchive::ReadCount(std::uint32_t& count, std::size_t minItemSize) {
  std::uint8_t b[4];
  if (!Take(b, sizeof b)) return false;
  const std::uint32_t n = FromLittleEndian<std::uint32_t>(b);
  // Division avoids overflowing n * minItemSize: with 3 bytes left and an item size of 2, at most
  // 1 item passes. An item size of 0 skips the check.
  if (minItemSize > 0 && n > BytesLeft() / minItemSize) {
    failed_ = true;
    return false;
  }
  count = n;
  return true;
}

bool RegisterStoreClass(std::string_view name, StoreObjectFactory factory) {
  if (name.empty() || !factory) return false;
  // emplace never replaces an entry, so a duplicate name returns false and keeps the first
  // factory.
  return ClassTable().emplace(std::string(name), factory).second;
}

std::unique_ptr<StoreObject> CreateStoreObject(std::string_view name) {
  const auto& table = ClassTable();
  const auto it = table.find(name);
  // Each call runs the factory again and returns a new object.
  return it == table.end() ? nullptr : it->second();
}

}  // namespace tvl
