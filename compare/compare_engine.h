// The comparison of two string tables, a standard and a target, label by label and value by
// value. Labels pair up ignoring letter case: each standard label, in order, takes the first
// target label of that name not yet taken. For a pair, every value index that only the target
// has is "added", every index that only the standard has is "missing", and an index whose values
// or extra values differ (ignoring letter case) "differs". Unpaired standard labels are missing
// whole; unpaired target labels are added whole, after everything else.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "compare/import_item.h"
#include "csf/res_item.h"
#include "platform/file_io.h"

namespace tvl {

inline constexpr char kReportDefaultName[] = "Ra2csrpt.txt";

// One value that the target added, lacks or holds differently. The pointers lead into the two
// compared item lists, which must outlive the result.
struct Difference {
  int kind = IMPORT_MISSING;        // ImportKind
  const CResItem* named = nullptr;  // the label whose name is reported: the target's for a pair
  const CResItem* source = nullptr; // the label whose value, extra value and wide flag are recorded
  int index = 0;                    // the value index
};

struct CompareCounts {
  int added = 0;
  int missing = 0;
  int differs = 0;
  int Total() const { return added + missing + differs; }
  bool operator==(const CompareCounts&) const = default;
};

struct CompareResult {
  std::vector<Difference> differences;  // in the order found
  CompareCounts counts;                 // each counter equals the differences of its kind
};

// Told the percentage of standard labels done (1-100) each time it grows.
using CompareProgress = std::function<void(int percent)>;

// Compares the tables. Time grows about linearly with the number of labels. The
// edit-information label of either table takes no part: it is the editor's own mark, never a
// difference between the tables.
CompareResult CompareTables(std::span<const CResItem> standard, std::span<const CResItem> target,
                            const CompareProgress& progress = {});

// The import record of a difference.
ImportItem MakeImportItem(const Difference& d);
// The import file of the differences, in their order.
Bytes MakeImportFile(const std::vector<Difference>& differences);
// The report: one line per difference (61244 added, 61245 differs, 61246 missing), UTF-8 with
// CR LF line ends, label names decoded for display.
std::string MakeReport(const std::vector<Difference>& differences);

// The progress text beside the bar: string 61247 with the percentage, then "%：".
std::string CompareProgressText(int percent);
// The closing summary, string 61241 with the three counts.
std::string CompareSummaryText(const CompareCounts& counts);

}  // namespace tvl
