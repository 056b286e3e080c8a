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

// Plain, multi-line, wide and empty values, a W-form value with an extra, labels differing only
// in letter case, a label without strings, a label repeated exactly.
inline std::vector<tvl::CResItem> ImportTableItems() {
  std::vector<tvl::CResItem> items{Label("GUI:OK", {"OK"}),
                                   Label("GUI:Two", {"a\nb", "中文"}),
                                   Label("txt_defense_tab", {"Defense"}),
                                   Label("TXT_DEFENSE_TAB", {"DEFENSE", "second"}),
                                   Label("NAME_Tank", {""}),
                                   Label("Empty", {""}),
                                   Label("GUI:OK", {"again"})};
  items[1].SetExtra("extra", 1);
  items[5].m_nOp = tvl::ITEM_STATE_NO_STRINGS;
  return items;
}

inline tvl::Bytes ImportTableFile() {
  tvl::Bytes out;
  tvl::WriteCsf(ImportTableItems(), {}, out);
  return out;
}

// Where a load puts the edit-information label in this table.
inline constexpr int kImportTableDraw = 2;

}  // namespace tvlfuzz
