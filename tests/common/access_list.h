// Access lists in the form the kernel keeps in `system.posix_acl_access` (and `_default`): a
// version, then one tag, permission and id per entry, little-endian.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace tvltest {

struct AccessEntry {
  enum Tag : std::uint16_t { kOwner = 0x01, kUser = 0x02, kOwningGroup = 0x04, kGroup = 0x08,
                             kMask = 0x10, kOther = 0x20 };
  std::uint16_t tag;
  std::uint16_t perm;
  std::uint32_t id = ~0u;  // a named user's or group's id; none for the others
};

inline std::string AccessListBytes(std::initializer_list<AccessEntry> entries) {
  std::string out;
  auto add32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  };
  add32(2);  // the format's version
  for (const AccessEntry& e : entries) {
    add32(e.tag | (std::uint32_t(e.perm) << 16));
    add32(e.id);
  }
  return out;
}

}  // namespace tvltest
