/*
 * Gathers every TVL_STRING entry of the strings_*.inc files into one table, built once on first
 * use and sorted by id, which StringTable exposes whole and LoadResString searches.
 */
#include "platform/resources.h"

#include <algorithm>
#include <vector>

namespace tvl {
namespace {

const std::vector<StringEntry>& SortedTable() {
  static const std::vector<StringEntry> table = [] {
    std::vector<StringEntry> t = {
#define TVL_STRING(name, id, text) {id, text},
#include "res/strings_layer.inc"
#include "res/strings_common.inc"
#include "res/strings_csf.inc"
#include "res/strings_shell.inc"
#include "res/strings_editor.inc"
#include "res/strings_compare.inc"
#include "res/strings_archive.inc"
#include "res/strings_inidoc.inc"
#include "res/strings_settings.inc"
#undef TVL_STRING
    };
    // A stable sort keeps include order among equal ids, so the layer's entry, listed first, comes
    // before any program entry with the same id.
    std::stable_sort(t.begin(), t.end(),
                     [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
    return t;
  }();
  return table;
}

}  // namespace

std::span<const StringEntry> StringTable() { return SortedTable(); }

const std::string& LoadResString(unsigned id) {
  static const std::string empty;
  const auto& t = SortedTable();
  const auto it = std::lower_bound(t.begin(), t.end(), id,
                                   [](const StringEntry& e, unsigned v) { return e.id < v; });
  // lower_bound finds the first entry with the id, so that one wins; an unknown id gives a
  // reference to a static empty string.
  return it != t.end() && it->id == id ? it->text : empty;
}

}  // namespace tvl
