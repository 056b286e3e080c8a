// A generated string table of about 1 MB for the browse benchmarks: 10,000 labels, the largest
// type (GUI:) holding 5,000 of them, the rest spread over 50 smaller types; values of mixed ASCII
// and Chinese text, some with line breaks.

#include <string>
#include <vector>

#include "csf/csf_file.h"
#include "platform/format.h"

namespace tvlbench {

constexpr int kLargestType = 5000;
constexpr int kOtherTypes = 50;
constexpr int kOtherItems = 5000;

tvl::Bytes MakeBrowseTable() {
  static const char* const kWords[] = {"Build ", "部队", "the ", "基地", "power ", "电厂",
                                       "unit ", "已准备", "ready ", "\n"};
  std::vector<tvl::CResItem> items;
  items.reserve(kLargestType + kOtherItems);
  unsigned seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  auto value = [&] {
    std::string v;
    const unsigned words = 6 + next() % 14;
    for (unsigned w = 0; w < words; ++w) v += kWords[next() % 10];
    return v;
  };
  auto add = [&](std::string name) {
    tvl::CResItem item;
    item.m_strName = std::move(name);
    const std::string v = value();
    item.AppendValue(v, next() % 8 == 0 ? "sound" : "", 1, false);
    item.m_nOp = tvl::ITEM_STATE_READ;
    item.m_nPos = static_cast<int>(items.size());
    items.push_back(std::move(item));
  };
  // The big type interleaved with the others, as real tables mix them.
  int gui = 0;
  int other = 0;
  while (gui < kLargestType || other < kOtherItems) {
    if (gui < kLargestType) add(tvl::Format("GUI:Label%05d", gui++));
    if (other < kOtherItems) {
      add(tvl::Format("TYPE%02d:Name%05d", other % kOtherTypes, other));
      ++other;
    }
  }
  tvl::Bytes bytes;
  tvl::WriteCsf(items, tvl::CsfHeader{}, bytes);
  return bytes;
}

}  // namespace tvlbench
