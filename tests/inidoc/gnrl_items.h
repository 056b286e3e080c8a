// Building and printing INI items in tests.
#pragma once

#include <ostream>
#include <string>

#include "inidoc/gnrl_format.h"

namespace tvltest {

inline GNRLItem Item(std::string key, std::string font, int point, int bold,
                     std::string value = "") {
  GNRLItem item;
  item.m_strKey = std::move(key);
  item.m_strFont = std::move(font);
  item.m_nPoint = point;
  item.m_nBold = bold;
  item.m_strValue = std::move(value);
  return item;
}

}  // namespace tvltest

// Found by GoogleTest through the item's namespace, so failures show the fields.
inline void PrintTo(const GNRLItem& i, std::ostream* os) {
  *os << "{\"" << i.m_strKey << "\", \"" << i.m_strFont << "\", " << i.m_nPoint << ", " << i.m_nBold
      << ", \"" << i.m_strValue << "\"}";
}
