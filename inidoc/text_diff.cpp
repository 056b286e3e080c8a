#include "inidoc/text_diff.h"

#include <algorithm>
#include <cstdint>

namespace tvl {
namespace {

// The most changes a shortest-edit search looks for, and the largest gap it is tried on first:
// its time grows with length times changes and its memory with the changes squared.
constexpr std::size_t kMaxEdits = 512;
constexpr std::size_t kSmallGap = 4096;

struct Region {
  std::size_t a0, a1, b0, b1;
};

class Matcher {
 public:
  Matcher(std::span<const int> a, std::span<const int> b)
      : a_(a), b_(b), budget_(16 * (a.size() + b.size()) + (1u << 20)) {}

  MatchedPairs Run() {
    std::vector<Region> work{{0, a_.size(), 0, b_.size()}};
    while (!work.empty()) {
      const Region r = work.back();
      work.pop_back();
      Split(r, work);
    }
    std::sort(out_.begin(), out_.end());
    return std::move(out_);
  }

 private:
  bool Spend(std::size_t steps) {
    if (steps > budget_) {
      budget_ = 0;
      return false;
    }
    budget_ -= steps;
    return true;
  }

  void Split(Region r, std::vector<Region>& work) {
    while (r.a0 < r.a1 && r.b0 < r.b1 && a_[r.a0] == b_[r.b0]) out_.emplace_back(r.a0++, r.b0++);
    while (r.a0 < r.a1 && r.b0 < r.b1 && a_[r.a1 - 1] == b_[r.b1 - 1])
      out_.emplace_back(--r.a1, --r.b1);
    const std::size_t n = r.a1 - r.a0;
    const std::size_t m = r.b1 - r.b0;
    if (n == 0 || m == 0 || !Spend(n + m)) return;
    const bool small = n + m <= kSmallGap;
    if (small && ShortestEdit(r)) return;
    // A long gap is split at the items unique to it first; one without any (repeated lines, say)
    // may still hold only a few changes.
    if (!Anchor(r, work) && !small) ShortestEdit(r);
  }

  // Myers' search for the fewest insertions and deletions, up to kMaxEdits of them; false when
  // the region needs more (nothing is matched then).
  bool ShortestEdit(const Region& r) {
    const auto n = static_cast<long>(r.a1 - r.a0);
    const auto m = static_cast<long>(r.b1 - r.b0);
    const long maxD = std::min<long>(n + m, static_cast<long>(kMaxEdits));
    const long off = maxD + 1;
    std::vector<long> v(static_cast<std::size_t>(2 * off + 1), 0);
    std::vector<std::vector<long>> trace;  // v after each round d, for the way back
    const auto at = [&](std::vector<long>& vec, long k) -> long& {
      return vec[static_cast<std::size_t>(k + off)];
    };
    for (long d = 0; d <= maxD; ++d) {
      if (!Spend(static_cast<std::size_t>(2 * d + 1))) return false;
      for (long k = -d; k <= d; k += 2) {
        long x = (k == -d || (k != d && at(v, k - 1) < at(v, k + 1))) ? at(v, k + 1)
                                                                       : at(v, k - 1) + 1;
        long y = x - k;
        const long x0 = x;
        while (x < n && y < m && a_[r.a0 + x] == b_[r.b0 + y]) ++x, ++y;
        if (!Spend(static_cast<std::size_t>(x - x0))) return false;
        at(v, k) = x;
        if (x >= n && y >= m) {
          trace.push_back(v);
          Back(r, trace, d, n, m, off);
          return true;
        }
      }
      trace.push_back(v);
    }
    return false;
  }

  void Back(const Region& r, const std::vector<std::vector<long>>& trace, long d, long x, long y,
            long off) {
    const auto at = [&](long round, long k) {
      return trace[static_cast<std::size_t>(round)][static_cast<std::size_t>(k + off)];
    };
    for (; d > 0; --d) {
      const long k = x - y;
      const bool down = k == -d || (k != d && at(d - 1, k - 1) < at(d - 1, k + 1));
      const long prevK = down ? k + 1 : k - 1;
      const long prevX = at(d - 1, prevK);
      const long prevY = prevX - prevK;
      while (x > prevX && y > prevY) {
        --x, --y;
        out_.emplace_back(r.a0 + static_cast<std::size_t>(x), r.b0 + static_cast<std::size_t>(y));
      }
      x = prevX;
      y = prevY;
    }
    while (x > 0 && y > 0) {
      --x, --y;
      out_.emplace_back(r.a0 + static_cast<std::size_t>(x), r.b0 + static_cast<std::size_t>(y));
    }
  }

  // Items that occur once on each side, the longest run of them in the same order on both sides,
  // become matches; the gaps between them are looked at again. False when there are none.
  bool Anchor(const Region& r, std::vector<Region>& work) {
    struct Count {
      std::size_t inA = 0, inB = 0, atA = 0, atB = 0;
    };
    std::unordered_map<int, Count> counts;
    for (std::size_t i = r.a0; i < r.a1; ++i) {
      Count& c = counts[a_[i]];
      ++c.inA;
      c.atA = i;
    }
    for (std::size_t j = r.b0; j < r.b1; ++j) {
      const auto it = counts.find(b_[j]);
      if (it == counts.end()) continue;
      ++it->second.inB;
      it->second.atB = j;
    }
    std::vector<std::pair<std::size_t, std::size_t>> unique;  // in a's order
    for (std::size_t i = r.a0; i < r.a1; ++i) {
      const Count& c = counts[a_[i]];
      if (c.inA == 1 && c.inB == 1) unique.emplace_back(i, c.atB);
    }
    if (unique.empty()) return false;
    // Longest increasing run of b's indices (patience sorting).
    std::vector<std::size_t> tails;  // index into `unique` of the smallest tail of each length
    std::vector<std::size_t> prev(unique.size(), SIZE_MAX);
    for (std::size_t u = 0; u < unique.size(); ++u) {
      const auto pos = std::lower_bound(tails.begin(), tails.end(), unique[u].second,
                                        [&](std::size_t t, std::size_t bj) {
                                          return unique[t].second < bj;
                                        });
      if (pos != tails.begin()) prev[u] = *(pos - 1);
      if (pos == tails.end()) {
        tails.push_back(u);
      } else {
        *pos = u;
      }
    }
    std::vector<std::pair<std::size_t, std::size_t>> chain;
    for (std::size_t u = tails.back(); u != SIZE_MAX; u = prev[u]) chain.push_back(unique[u]);
    std::reverse(chain.begin(), chain.end());
    std::size_t a0 = r.a0, b0 = r.b0;
    for (const auto& [i, j] : chain) {
      out_.emplace_back(i, j);
      work.push_back({a0, i, b0, j});
      a0 = i + 1;
      b0 = j + 1;
    }
    work.push_back({a0, r.a1, b0, r.b1});
    return true;
  }

  std::span<const int> a_, b_;
  std::size_t budget_;
  MatchedPairs out_;
};

}  // namespace

MatchedPairs MatchSequences(std::span<const int> a, std::span<const int> b) {
  return Matcher(a, b).Run();
}

}  // namespace tvl
