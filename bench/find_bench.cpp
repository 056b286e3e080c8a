// The search of a string table, on the UI thread: a search that scans the whole 10,000-label
// table (aim: 5 ms or less, well below what a user notices after pressing Enter), by name and by
// content, and a search whose match is the table's last item, which is then shown in its type's
// list of 5,000 rows.
#include <benchmark/benchmark.h>

#include "convert/conversion_table.h"
#include "csf/resource_doc.h"
#include "editor/find_engine.h"
#include "editor/item_name.h"
#include "editor/res_list.h"
#include "editor/type_list.h"
#include "platform/message_box.h"

namespace tvlbench {
// The browse benchmarks' table of 10,000 labels (bench/browse_table.cpp).
tvl::Bytes MakeBrowseTable();
}  // namespace tvlbench

namespace {

class NoPrompt : public tvl::IItemNamePrompt {
 public:
  bool Run(tvl::ItemNameForm&) override { return false; }
};

// The end-of-search notice is answered at once and forgotten.
class SilentBoxes : public tvl::IMessageBoxService {
 public:
  tvl::MbAnswer Show(const tvl::MessageBoxRequest&) override { return tvl::MbAnswer::Ok; }
};

void RunSearch(benchmark::State& state, const char* text, bool byName) {
  SilentBoxes boxes;
  tvl::ScopedMessageBoxService scope(&boxes);
  tvl::CTVLResEditorDoc doc;
  if (!doc.LoadFromBytes(tvlbench::MakeBrowseTable())) {
    state.SkipWithError("table not read");
    return;
  }
  tvl::ResList list;
  tvl::TypeList pane;
  pane.Attach(&doc, &list);
  tvl::ItemFinder finder(pane);
  NoPrompt prompt;
  tvl::ConversionTable table;
  tvl::LoadConversionTable(table);
  int result = 0;
  for (auto _ : state) {
    result = finder.FindItem(text, byName, prompt, table);
    benchmark::DoNotOptimize(result);
  }
  state.counters["result"] = result;
}

void BM_ByNameNoMatch(benchmark::State& state) { RunSearch(state, "Missing", true); }
BENCHMARK(BM_ByNameNoMatch)->Unit(benchmark::kMillisecond);

void BM_ByContentNoMatch(benchmark::State& state) { RunSearch(state, "没有这个", false); }
BENCHMARK(BM_ByContentNoMatch)->Unit(benchmark::kMillisecond);

// TYPE49:Name04999 is the last label: the scan crosses the table, then the match is shown.
void BM_ByNameLastItem(benchmark::State& state) { RunSearch(state, "name04999", true); }
BENCHMARK(BM_ByNameLastItem)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
