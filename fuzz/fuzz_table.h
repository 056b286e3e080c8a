// The small table the text-import target imports into, shared with the corpus generator so that
// the seed exports name its items.
#pragma once

#include <string>
#include <vector>

#include "csf/csf_file.h"
#include "csf/res_item.h"

namespace tvlfuzz {

inline tvl::CResItem Label(const char* name, std::vector<std::string> values) {
  tvl::CResItem item;
  item.m_strName = name;
  for (auto& v : values) item.AppendValue(std::move(v));
  item.m_nOp = tvl::ITEM_STATE_READ;
  return item;
}

// Plain, multi-line, wide and empty values, a W-form value with an extra, a label without
// strings.
inline tvl::Bytes ImportTableFile() {
  std::vector<tvl::CResItem> items{Label("GUI:OK", {"OK"}), Label("GUI:Two", {"a\nb", "中文"}),
                                   Label("NAME_Tank", {""}), Label("Empty", {""})};
  items[1].SetExtra("extra", 1);
  items[3].m_nOp = tvl::ITEM_STATE_NO_STRINGS;
  tvl::Bytes out;
  tvl::WriteCsf(items, {}, out);
  return out;
}

// Where a load puts the edit-information label in this table.
inline constexpr int kImportTableDraw = 2;

}  // namespace tvlfuzz
