// Which items of two sequences an edit left in place. The text document's save compares the text
// as edited with the text as read line by line, and the text view compares its control's text
// with the text it was given, by lines and, in a changed line, by characters: what an edit left in
// place keeps what it was, whatever path the edit took.
#pragma once

#include <cstddef>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tvl {

// Index pairs (i, j), increasing in both, with a[i] == b[j]: the items that an edit turning `a`
// into `b` kept. The common start and end are kept; in between, the fewest changes where there are
// few; where there are many, the items that occur once on each side, in order, and then the same
// within each gap. Work is bounded by the sequences' length: what a pathological input leaves
// unmatched counts as changed.
using MatchedPairs = std::vector<std::pair<std::size_t, std::size_t>>;
MatchedPairs MatchSequences(std::span<const int> a, std::span<const int> b);

// Walks two sequences along their matched pairs, in order: gap(a0, a1, b0, b1) for the unmatched
// stretches [a0, a1) and [b0, b1) before each pair and after the last (either may be empty), and
// kept(i, j) for each pair.
template <class Gap, class Kept>
void WalkMatches(const MatchedPairs& pairs, std::size_t n, std::size_t m, Gap gap, Kept kept) {
  std::size_t i = 0, j = 0;
  for (const auto& [ki, kj] : pairs) {
    gap(i, ki, j, kj);
    kept(ki, kj);
    i = ki + 1;
    j = kj + 1;
  }
  gap(i, n, j, m);
}

// Numbers for keys: equal keys get the same number, so that sequences of lines or characters are
// compared as sequences of numbers.
template <class Key>
class KeyNumbers {
 public:
  int operator()(const Key& key) {
    return map_.try_emplace(key, static_cast<int>(map_.size())).first->second;
  }

 private:
  std::unordered_map<Key, int> map_;
};

}  // namespace tvl
