#include "compare/compare_engine.h"

#include <algorithm>
#include <unordered_map>

#include "compare/csd_file.h"
#include "platform/format.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

bool IsEditInfo(const CResItem& item) { return EqualNoCase(item.m_strName, kEditInfoLabel); }

// Values and extra values are equal when they differ at most in letter case.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;  // folding keeps the length
  return a == b || EqualNoCase(a, b);
}

// The target labels of each folded name, in table order, linked through `next`; `head` is the
// first one not yet paired. Pairing by taking the head gives the same pairs as searching the
// whole target for the first unpaired label of that name, in time linear in the labels.
class TargetIndex {
 public:
  explicit TargetIndex(std::span<const CResItem> target) : next_(target.size(), -1) {
    byName_.reserve(target.size());
    for (std::size_t t = 0; t < target.size(); ++t) {
      if (IsEditInfo(target[t])) continue;
      const int ti = static_cast<int>(t);
      auto [it, fresh] = byName_.try_emplace(FoldCase(target[t].m_strName), Chain{ti, ti});
      if (!fresh) {
        next_[static_cast<std::size_t>(it->second.tail)] = ti;
        it->second.tail = ti;
      }
    }
  }

  // The first unpaired target label named like `name`, now paired; -1 when there is none.
  int Take(const std::string& name) {
    const auto it = byName_.find(FoldCase(name));
    if (it == byName_.end() || it->second.head < 0) return -1;
    const int t = it->second.head;
    it->second.head = next_[static_cast<std::size_t>(t)];
    return t;
  }

 private:
  struct Chain {
    int head;
    int tail;
  };
  std::unordered_map<std::string, Chain> byName_;
  std::vector<int> next_;
};

// Every value of a label, as one kind.
void AddWhole(const CResItem& item, int kind, CompareResult& r, int& counter) {
  for (int j = 0; j < item.GetValueCount(); ++j) {
    r.differences.push_back({kind, &item, &item, j});
    ++counter;
  }
}

void ComparePair(const CResItem& s, const CResItem& t, CompareResult& r) {
  const int nS = s.GetValueCount(), nT = t.GetValueCount();
  const int n = std::max(nS, nT);
  for (int j = 0; j < n; ++j) {
    if (j >= nS) {
      r.differences.push_back({IMPORT_ADDED, &t, &t, j});
      ++r.counts.added;
    } else if (j >= nT) {
      r.differences.push_back({IMPORT_MISSING, &t, &s, j});
      ++r.counts.missing;
    } else if (!SameText(s.GetValue(j), t.GetValue(j)) || !SameText(s.GetExtra(j), t.GetExtra(j))) {
      r.differences.push_back({IMPORT_DIFFERS, &t, &t, j});
      ++r.counts.differs;
    }
  }
}

unsigned ReportLineId(int kind) {
  switch (kind) {
    case IMPORT_ADDED: return IDS_REPORT_ADDED;
    case IMPORT_DIFFERS: return IDS_REPORT_DIFFERS;
    default: return IDS_REPORT_MISSING;
  }
}

}  // namespace

CompareResult CompareTables(std::span<const CResItem> standard, std::span<const CResItem> target,
                            const CompareProgress& progress) {
  CompareResult r;
  TargetIndex index(target);
  std::vector<bool> paired(target.size(), false);
  const long long labels = static_cast<long long>(standard.size());
  long long done = 0;
  int shown = 0;
  for (const CResItem& s : standard) {
    const int t = index.Take(s.m_strName);  // never the edit-information label
    if (t >= 0) {
      paired[static_cast<std::size_t>(t)] = true;
      ComparePair(s, target[static_cast<std::size_t>(t)], r);
    }
    done += 100;
    const int percent = static_cast<int>(done / labels);
    if (percent > shown) {
      shown = percent;
      if (progress) progress(percent);
    }
    if (t < 0 && !IsEditInfo(s)) AddWhole(s, IMPORT_MISSING, r, r.counts.missing);
  }
  for (std::size_t t = 0; t < target.size(); ++t) {
    if (!paired[t] && !IsEditInfo(target[t])) AddWhole(target[t], IMPORT_ADDED, r, r.counts.added);
  }
  return r;
}

ImportItem MakeImportItem(const Difference& d) {
  ImportItem item;
  item.strLabel = d.named->m_strName;
  item.strValue = d.source->GetValue(d.index);
  item.strExtra = d.source->GetExtra(d.index);
  item.nIndex = d.index;
  item.nKind = d.kind;
  item.nWide = static_cast<int>(d.source->GetWide(d.index));
  return item;
}

Bytes MakeImportFile(const std::vector<Difference>& differences) {
  CsdWriter writer;
  for (const Difference& d : differences) {
    writer.Add(d.kind, d.named->m_strName, d.index, static_cast<int>(d.source->GetWide(d.index)),
               d.source->GetValue(d.index), d.source->GetExtra(d.index));
  }
  return writer.Finish();
}

std::string MakeReport(const std::vector<Difference>& differences) {
  std::string report;
  report.reserve(differences.size() * 48);
  for (const Difference& d : differences) {
    report += Format(LoadResString(ReportLineId(d.kind)), DecodeForDisplay(d.named->m_strName),
                     d.index);
  }
  // The report is a text file with CR LF line ends.
  return ToCrLf(report);
}

std::string CompareProgressText(int percent) {
  return Format(LoadResString(IDS_COMPARE_PROGRESS), percent) + "%：";
}

std::string CompareSummaryText(const CompareCounts& counts) {
  return Format(LoadResString(IDS_COMPARE_SUMMARY), counts.added, counts.missing, counts.differs);
}

}  // namespace tvl
