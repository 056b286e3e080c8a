// Compare of two generated string tables of 8,000 labels each, about a third of the labels
// differing (changed, extra or missing values, changed extra values, labels only one table has),
// plus labels whose names or values differ only in letter case. Aim: 20 ms or less for the whole
// comparison with its report and import file.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "compare/compare_engine.h"
#include "platform/text.h"

namespace {

using tvl::CResItem;

constexpr int kLabels = 8000;

std::string Value(std::mt19937& rng, int n) {
  static const char* const words[] = {"Attack", "move", "the", "Tank", "坦克", "部队", "进攻",
                                      "建造", "Harvester", "ore", "电厂", "\n"};
  std::string v;
  const int count = 3 + static_cast<int>(rng() % 12);
  for (int i = 0; i < count; ++i) {
    v += words[rng() % std::size(words)];
    v += ' ';
  }
  return v + std::to_string(n);
}

CResItem Label(std::string name, int values, std::mt19937& rng, int n) {
  CResItem item;
  item.m_strName = std::move(name);
  item.m_nOp = 1;
  for (int j = 0; j < values; ++j) {
    const std::string v = Value(rng, n + j);
    item.AppendValue(v, rng() % 8 == 0 ? "speech_" + std::to_string(n) : "", v.find('\xe5') != std::string::npos);
  }
  return item;
}

struct Tables {
  std::vector<CResItem> standard, target;
};

Tables Generate() {
  static const char* const types[] = {"GUI:", "NAME:", "TXT_", "DESC:", "TOOLTIP:", "MSG_", ""};
  std::mt19937 rng(12345);
  Tables t;
  for (int i = 0; i < kLabels; ++i) {
    std::string name = std::string(types[i % std::size(types)]) + "Label" + std::to_string(i);
    CResItem s = Label(name, 1 + static_cast<int>(rng() % 3), rng, i);
    CResItem g = s;
    switch (i % 12) {
      case 0: g.m_aValues[0] += " changed"; break;                       // differs
      case 1: g.AppendValue("extra value", "", 0); break;                // added value
      case 2: if (g.GetValueCount() > 1) g.RemoveValue(1); else g.m_aValues[0] = "x"; break;
      case 3: g.m_aExtras[0] = "other.wav"; break;                       // extra differs
      case 4: g.m_strName = tvl::FoldCase(g.m_strName); break;          // case only: pairs
      case 5: for (auto& v : g.m_aValues) v = tvl::UpperCase(v); break;  // case only: equal
      default: break;
    }
    t.standard.push_back(std::move(s));
    if (i % 97 == 7) continue;  // missing from the target
    t.target.push_back(std::move(g));
    if (i % 89 == 3) t.target.push_back(Label("NEW:Label" + std::to_string(i), 2, rng, i));
  }
  for (std::size_t k = 0; k < t.standard.size(); ++k) t.standard[k].m_nPos = static_cast<int>(k);
  for (std::size_t k = 0; k < t.target.size(); ++k) t.target[k].m_nPos = static_cast<int>(k);
  return t;
}

const Tables& Data() {
  static const Tables t = Generate();
  return t;
}

void BM_CompareTables(benchmark::State& state) {
  const Tables& t = Data();
  int differences = 0;
  for (auto _ : state) {
    const auto r = tvl::CompareTables(t.standard, t.target, [](int p) { benchmark::DoNotOptimize(p); });
    differences = r.counts.Total();
    benchmark::DoNotOptimize(r.differences.data());
  }
  state.counters["differences"] = differences;
}
BENCHMARK(BM_CompareTables)->Unit(benchmark::kMillisecond);

// What one run of the compare command computes: the pairs, the report and the import file.
void BM_CompareWithReportAndImportFile(benchmark::State& state) {
  const Tables& t = Data();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto r = tvl::CompareTables(t.standard, t.target, [](int p) { benchmark::DoNotOptimize(p); });
    const std::string report = tvl::MakeReport(r.differences);
    const tvl::Bytes csd = tvl::MakeImportFile(r.differences);
    bytes = report.size() + csd.size();
    benchmark::DoNotOptimize(report.data());
    benchmark::DoNotOptimize(csd.data());
  }
  state.counters["output_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CompareWithReportAndImportFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
