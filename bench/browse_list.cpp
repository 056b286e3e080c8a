// The list of a string table: filling the rows of a type of 5,000 items (aim: 20 ms or less),
// and a table read into its document, its type list and the rows of its largest type (the core
// part of opening a table; the widgets are measured in browse_ui).
#include <benchmark/benchmark.h>

#include "csf/resource_doc.h"
#include "editor/res_list.h"
#include "editor/type_list.h"
#include "platform/file_io.h"

namespace tvlbench {
// A generated table of about 1 MB whose largest type, GUI:, holds 5,000 items
// (bench/browse_table.cpp).
tvl::Bytes MakeBrowseTable();
}  // namespace tvlbench

namespace {

void BM_FillLargestType(benchmark::State& state) {
  const tvl::Bytes bytes = tvlbench::MakeBrowseTable();
  tvl::CTVLResEditorDoc doc;
  if (!doc.LoadFromBytes(bytes)) {
    state.SkipWithError("table not read");
    return;
  }
  tvl::ResList list;
  list.SetDocument(&doc);
  for (auto _ : state) {
    list.FillList("GUI:");
    benchmark::DoNotOptimize(list.Rows().data());
  }
  state.counters["rows"] = static_cast<double>(list.Rows().size());
}
BENCHMARK(BM_FillLargestType)->Unit(benchmark::kMillisecond);

void BM_RefillKeepingSelection(benchmark::State& state) {
  const tvl::Bytes bytes = tvlbench::MakeBrowseTable();
  tvl::CTVLResEditorDoc doc;
  if (!doc.LoadFromBytes(bytes)) {
    state.SkipWithError("table not read");
    return;
  }
  tvl::ResList list;
  list.SetDocument(&doc);
  list.FillList("GUI:");
  // Every row selected: the worst case of keeping a selection.
  std::vector<int> rows(list.Rows().size());
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
  list.SetSelection(rows, rows.back());
  for (auto _ : state) {
    list.Refill();
    benchmark::DoNotOptimize(list.Rows().data());
  }
}
BENCHMARK(BM_RefillKeepingSelection)->Unit(benchmark::kMillisecond);

void BM_OpenTableToLargestType(benchmark::State& state) {
  const tvl::Bytes bytes = tvlbench::MakeBrowseTable();
  for (auto _ : state) {
    tvl::CTVLResEditorDoc doc;
    if (!doc.LoadFromBytes(bytes)) {
      state.SkipWithError("table not read");
      return;
    }
    tvl::ResList list;
    tvl::TypeList pane;
    pane.Attach(&doc, &list);
    for (std::size_t i = 0; i < pane.Entries().size(); ++i) {
      if (pane.Entries()[i].type == "GUI:") pane.OnSelChange(static_cast<int>(i));
    }
    benchmark::DoNotOptimize(list.Rows().data());
    pane.Detach();
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_OpenTableToLargestType)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
