// Byte images of objects and collections kept as binary settings values. The program reads back
// only what it writes itself: little-endian fixed-width numbers, texts and counts as a 32-bit
// length followed by the items. Loading checks every length against the bytes left.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_io.h"

namespace tvl {

class StoreArchive {
 public:
  // An archive that collects what is written into it.
  StoreArchive();
  // An archive that reads `bytes` (not copied: they must outlive the archive).
  explicit StoreArchive(ByteSpan bytes);

  bool IsStoring() const { return storing_; }
  bool IsLoading() const { return !storing_; }
  // True once a read ran past the end of the bytes or the image was otherwise wrong; every
  // later read then fails too and leaves its target alone.
  bool Failed() const { return failed_; }
  void SetFailed() { failed_ = true; }

  const Bytes& StoredBytes() const { return out_; }
  std::size_t BytesLeft() const { return in_.size() - pos_; }

  StoreArchive& operator<<(std::uint8_t v);
  StoreArchive& operator<<(std::uint16_t v);
  StoreArchive& operator<<(std::uint32_t v);
  StoreArchive& operator<<(std::int32_t v);
  StoreArchive& operator<<(double v);
  StoreArchive& operator<<(std::string_view v);

  StoreArchive& operator>>(std::uint8_t& v);
  StoreArchive& operator>>(std::uint16_t& v);
  StoreArchive& operator>>(std::uint32_t& v);
  StoreArchive& operator>>(std::int32_t& v);
  StoreArchive& operator>>(double& v);
  StoreArchive& operator>>(std::string& v);

  // Reads a 32-bit element count and checks that `count * minItemSize` bytes are left, so no
  // count can make the reader allocate more than the image holds. False (and Failed()) if not.
  bool ReadCount(std::uint32_t& count, std::size_t minItemSize);

 private:
  bool Take(void* dst, std::size_t n);
  void Put(const void* src, std::size_t n);

  bool storing_;
  bool failed_ = false;
  Bytes out_;
  ByteSpan in_;
  std::size_t pos_ = 0;
};

// An object that keeps itself in a binary settings value.
class StoreObject {
 public:
  virtual ~StoreObject() = default;
  // Writes the object when `ar` is storing, reads it when loading.
  virtual void Serialize(StoreArchive& ar) = 0;
  // The name its class is registered under (RegisterStoreClass), for values written with their
  // class; empty for classes that are not registered.
  virtual std::string_view StoreClassName() const { return {}; }
};

using StoreObjectFactory = std::unique_ptr<StoreObject> (*)();

// Registers a class so that values written with class information can create its objects.
// False when the name is empty or taken.
bool RegisterStoreClass(std::string_view name, StoreObjectFactory factory);
// A new object of the registered class, or nullptr for an unknown name.
std::unique_ptr<StoreObject> CreateStoreObject(std::string_view name);

}  // namespace tvl
