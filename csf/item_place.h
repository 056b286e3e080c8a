// Where an item of a string table stood, kept so that the same item can be found again after
// later edits moved it (CTVLResEditorDoc::PlaceOf and FollowPlace).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tvl {

struct ItemPlace {
  std::uint64_t table = 0;     // the table it stood in (CTVLResEditorDoc::GetTableNumber)
  int pos = -1;                // its position then
  std::size_t shiftsSeen = 0;  // the table's position shifts made before then
  bool operator==(const ItemPlace&) const = default;
};

}  // namespace tvl
