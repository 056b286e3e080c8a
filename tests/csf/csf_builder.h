// Builds CSF bytes record by record, so each test shows the exact file it reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "tests/common/bytes.h"

namespace tvltest {

class CsfBuilder {
 public:
  explicit CsfBuilder(std::uint32_t version = 3) : version_(version) {}

  // A label record announcing `strings` string records.
  CsfBuilder& Label(std::string_view name, std::uint32_t strings) {
    Append(" LBL");
    U32(strings);
    U32(static_cast<std::uint32_t>(name.size()));
    Append(name);
    ++labels_;
    return *this;
  }

  // A string record with the given UTF-16 units; the W form when `extra` is given.
  CsfBuilder& String(std::u16string_view units, std::optional<std::string_view> extra = {}) {
    const bool v2 = (version_ & 0xFF) == 2;
    Append(extra ? (v2 ? "WrtS" : "WRTS") : (v2 ? " rtS" : " RTS"));
    U32(static_cast<std::uint32_t>(units.size()));
    for (char16_t u : units) {
      body_.push_back(static_cast<char>(~u & 0xFF));
      body_.push_back(static_cast<char>(~(u >> 8) & 0xFF));
    }
    if (extra) {
      U32(static_cast<std::uint32_t>(extra->size()));
      Append(*extra);
    }
    ++strings_;
    return *this;
  }
  CsfBuilder& Ascii(std::string_view text) {
    std::u16string units(text.begin(), text.end());
    return String(units);
  }

  // Raw bytes, for records the helpers above do not make.
  CsfBuilder& Append(std::string_view bytes) {
    body_.append(bytes);
    return *this;
  }
  CsfBuilder& U32(std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) body_.push_back(static_cast<char>(v >> s));
    return *this;
  }

  // The file: header with the counts of the records made (unless given) and `reserved` in bytes
  // 16-23, then the records.
  tvl::Bytes Build(std::optional<std::uint32_t> labels = {},
                   std::optional<std::uint32_t> strings = {},
                   std::string_view reserved = std::string_view("\0\0\0\0\0\0\0\0", 8)) const {
    std::string head = " FSC";
    auto u32 = [&head](std::uint32_t v) {
      for (int s = 0; s < 32; s += 8) head.push_back(static_cast<char>(v >> s));
    };
    u32(version_);
    u32(labels.value_or(labels_));
    u32(strings.value_or(strings_));
    head.append(reserved.substr(0, 8));
    const std::string all = head + body_;
    return tvl::Bytes(all.begin(), all.end());
  }

 private:
  std::uint32_t version_;
  std::uint32_t labels_ = 0;
  std::uint32_t strings_ = 0;
  std::string body_;
};

inline std::string ToString(const tvl::Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace tvltest
