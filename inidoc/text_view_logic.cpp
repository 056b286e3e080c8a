#include "inidoc/text_view_logic.h"

#include <algorithm>
#include <span>

#include "inidoc/text_diff.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

char16_t FoldUnit(char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; }

bool EqualAt(std::u16string_view text, std::size_t pos, std::u16string_view find,
             bool matchCase) {
  if (matchCase) return text.compare(pos, find.size(), find) == 0;
  for (std::size_t i = 0; i < find.size(); ++i)
    if (FoldUnit(text[pos + i]) != FoldUnit(find[i])) return false;
  return true;
}

bool IsValidRange(std::u16string_view text, TextRange r) {
  return r.start >= 0 && r.start <= r.end && static_cast<std::size_t>(r.end) <= text.size();
}

}  // namespace

bool SameAsSelected(std::u16string_view text, TextRange selection, std::u16string_view find,
                    bool matchCase) {
  if (!IsValidRange(text, selection)) return false;
  if (static_cast<std::size_t>(selection.end - selection.start) != find.size()) return false;
  return EqualAt(text, static_cast<std::size_t>(selection.start), find, matchCase);
}

std::optional<TextRange> FindInEditText(std::u16string_view text, TextRange selection,
                                        std::u16string_view find, bool forward, bool matchCase) {
  if (find.empty() || !IsValidRange(text, selection) || find.size() > text.size())
    return std::nullopt;
  const std::size_t len = text.size();
  const std::size_t findLen = find.size();
  std::size_t start = static_cast<std::size_t>(selection.start);
  const auto match = [&](std::size_t pos) {
    return TextRange{static_cast<int>(pos), static_cast<int>(pos + findLen)};
  };

  if (!forward) {
    if (start == 0) return std::nullopt;  // nothing lies before the first character
    start = std::min(start - 1, len - findLen);
    for (std::size_t pos = start + 1; pos-- > 0;)
      if (EqualAt(text, pos, find, matchCase)) return match(pos);
    return std::nullopt;
  }

  if (selection.start != selection.end && SameAsSelected(text, selection, find, matchCase))
    ++start;
  if (start + findLen > len) return std::nullopt;
  for (std::size_t pos = start; pos + findLen <= len; ++pos)
    if (EqualAt(text, pos, find, matchCase)) return match(pos);
  return std::nullopt;
}

std::optional<ReplaceAllResult> ReplaceAllInEditText(std::u16string_view text,
                                                     std::u16string_view find,
                                                     std::u16string_view replace,
                                                     bool matchCase) {
  ReplaceAllResult result;
  TextRange caret{0, 0};
  while (const auto hit = FindInEditText(text, caret, find, true, matchCase)) {
    result.matches.push_back(*hit);
    caret = {hit->end, hit->end};
  }
  if (result.matches.empty()) return std::nullopt;
  const int grows = static_cast<int>(replace.size()) - static_cast<int>(find.size());
  result.caret = result.matches.back().start +
                 static_cast<int>(result.matches.size() - 1) * grows +
                 static_cast<int>(replace.size());
  return result;
}

TextFindState& SharedTextFindState() {
  static TextFindState state;
  return state;
}

std::u16string InitialFindText(std::u16string_view text, TextRange selection,
                               const TextFindState& state) {
  if (IsValidRange(text, selection)) {
    std::u16string_view selected =
        text.substr(static_cast<std::size_t>(selection.start),
                    static_cast<std::size_t>(selection.end - selection.start));
    selected = selected.substr(0, std::min(selected.find(u'\n'), selected.find(u'\r')));
    if (!selected.empty()) return std::u16string(selected);
  }
  return state.find;
}

void ShowTextNotFound(const std::string& find) {
  ShowMessage(Format(LoadResString(IDS_TEXT_NOT_FOUND), find), LoadResString(IDS_CAPTION_INFO),
              MbIcon::Information);
}

std::vector<EditPiece> ToEditPieces(std::string_view docText, bool legacyPairs) {
  std::u16string units;
  if (!Utf8ToUtf16(docText, units)) {
    // Text from the document is always UTF-8 or its generalised form; show what decodes.
    units.clear();
    Utf8ToUtf16(DecodeForDisplay(docText), units);
  }
  std::vector<EditPiece> pieces;
  const auto standIn = [&](char16_t symbol, std::u16string kept) {
    pieces.push_back({std::u16string(1, symbol), symbol, std::move(kept)});
  };
  const auto plain = [&](char16_t u) {
    if (pieces.empty() || pieces.back().symbol != 0) pieces.push_back({});
    pieces.back().shown.push_back(u);
  };
  const auto isHigh = [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
  const auto isLow = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
  const auto isByteCarrier = [](char16_t u) { return u >= 0xDC00 && u <= 0xDCFF; };
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (isHigh(u) && i + 1 < units.size() && isLow(units[i + 1])) {
      plain(u);
      plain(units[++i]);
    } else if (u == u'\r') {
      standIn(u'\x240D', std::u16string(1, u));
    } else if (u == u'\x2029') {
      standIn(u'\xB6', std::u16string(1, u));
    } else if (u == u'\xFDD0' || u == u'\xFDD1') {
      standIn(u'\xFFFD', std::u16string(1, u));
    } else if (isHigh(u) || isLow(u)) {
      char16_t shown = u'\xFFFD';
      std::u16string kept(1, u);
      if (legacyPairs && isByteCarrier(u) && i + 1 < units.size() && isByteCarrier(units[i + 1])) {
        const char pair[2] = {static_cast<char>(u - 0xDC00), static_cast<char>(units[i + 1] - 0xDC00)};
        std::string utf8;
        std::u16string one;
        if (LegacyToUtf8(std::string_view(pair, 2), utf8) && Utf8ToUtf16(utf8, one) &&
            one.size() == 1 && !isHigh(one[0]) && !isLow(one[0]) && one[0] >= 0x20) {
          shown = one[0];
          kept.push_back(units[++i]);
        }
      }
      standIn(shown, std::move(kept));
    } else {
      plain(u);
    }
  }
  return pieces;
}

// The text the control was given: its units, the document's units each stands for (from at[k]
// to at[k + 1]), and where each line begins (then one past the end).
struct EditFileSide {
  std::u16string shown;
  std::u16string units;
  std::vector<std::uint32_t> at;
  std::vector<std::uint32_t> lines;
  std::vector<bool> plain;  // the line's units are the units it shows
};

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

std::vector<std::uint32_t> LineStarts(std::u16string_view shown) {
  std::vector<std::uint32_t> lines{0};
  for (std::size_t k = 0; k < shown.size(); ++k)
    if (shown[k] == u'\n') lines.push_back(static_cast<std::uint32_t>(k + 1));
  lines.push_back(static_cast<std::uint32_t>(shown.size() + 1));
  return lines;
}

// The control's text after an edit: its units, and the units its stand-in formats name, in order.
struct EditedSide {
  std::u16string shown;
  std::vector<std::pair<std::uint32_t, std::u16string_view>> hints;
  std::vector<std::uint32_t> lines;
  std::vector<std::size_t> firstHint;  // of each line, then hints.size()
};

EditedSide MakeEdited(const std::vector<EditPiece>& pieces) {
  EditedSide side;
  std::size_t size = 0;
  for (const EditPiece& piece : pieces) size += piece.shown.size();
  side.shown.reserve(size);
  for (const EditPiece& piece : pieces) {
    if (piece.symbol != 0) {
      for (std::size_t k = 0; k < piece.shown.size(); ++k)
        if (piece.shown[k] == piece.symbol)
          side.hints.emplace_back(static_cast<std::uint32_t>(side.shown.size() + k), piece.kept);
    }
    side.shown += piece.shown;
  }
  side.lines = LineStarts(side.shown);
  std::size_t h = 0;
  for (std::uint32_t start : side.lines) {
    while (h < side.hints.size() && side.hints[h].first < start) ++h;
    side.firstHint.push_back(h);
  }
  return side;
}

// The first look, then a second one within each gap that the first left.
MatchedPairs MatchTwice(const std::vector<int>& a1, const std::vector<int>& b1,
                        const std::vector<int>& a2, const std::vector<int>& b2) {
  MatchedPairs all;
  WalkMatches(
      MatchSequences(a1, b1), a1.size(), b1.size(),
      [&](std::size_t i0, std::size_t i1, std::size_t j0, std::size_t j1) {
        if (i0 == i1 || j0 == j1) return;
        const MatchedPairs more =
            MatchSequences(std::span(a2).subspan(i0, i1 - i0), std::span(b2).subspan(j0, j1 - j0));
        for (const auto& [i, j] : more) all.emplace_back(i0 + i, j0 + j);
      },
      [&](std::size_t i, std::size_t j) { all.emplace_back(i, j); });
  return all;
}

// The keys of the two looks: first what each unit or line stands for (after its format), then
// what it shows, for what carries no stand-in format (a unit or line that does can only be what
// its format says, so it gets a key of its own).
struct Keys {
  std::vector<int> exact, shown;
};

// For each unit of the edited line [b, e), the unit of the file's line [fb, fe) it stays in place
// of, or kNone. `h0` and `h1` bound the line's hints.
std::vector<std::uint32_t> MatchCharacters(const EditFileSide& file, std::size_t fb,
                                           std::size_t fe, const EditedSide& now, std::size_t b,
                                           std::size_t e, std::size_t h0, std::size_t h1) {
  // What a unit stands for: the file's units, or what its stand-in format names, or itself.
  const auto fileUnits = [&](std::size_t k) {
    return std::u16string_view(file.units).substr(file.at[k], file.at[k + 1] - file.at[k]);
  };
  const auto hint = [&](std::size_t k) -> const std::u16string_view* {
    const auto first = now.hints.begin() + static_cast<std::ptrdiff_t>(h0);
    const auto last = now.hints.begin() + static_cast<std::ptrdiff_t>(h1);
    const auto it = std::lower_bound(first, last, k,
                                     [](const auto& hnt, std::size_t at) { return hnt.first < at; });
    return it != last && it->first == k ? &it->second : nullptr;
  };
  const auto nowUnits = [&](std::size_t k) {
    const std::u16string_view* kept = hint(k);
    return kept ? *kept : std::u16string_view(now.shown).substr(k, 1);
  };
  const std::size_t base = b;  // same[k - base] for the unit k
  std::vector<std::uint32_t> same(e - b, kNone);
  // The common start and end need no keys.
  while (fb < fe && b < e && fileUnits(fb) == nowUnits(b))
    same[b++ - base] = static_cast<std::uint32_t>(fb++);
  while (fb < fe && b < e && fileUnits(fe - 1) == nowUnits(e - 1))
    same[--e - base] = static_cast<std::uint32_t>(--fe);
  if (fb == fe || b == e) return same;

  // A unit that stands for itself is its own number; a stand-in for other units gets a number
  // beyond the units'.
  KeyNumbers<std::u16string_view> numbers;
  const auto number = [&](std::u16string_view units) {
    return units.size() == 1 ? static_cast<int>(units[0]) : 0x10000 + numbers(units);
  };
  Keys was, is;
  for (std::size_t k = fb; k < fe; ++k) {
    was.exact.push_back(number(fileUnits(k)));
    was.shown.push_back(file.shown[k]);
  }
  for (std::size_t k = b; k < e; ++k) {
    if (const std::u16string_view* kept = hint(k)) {
      is.exact.push_back(number(*kept));
      is.shown.push_back(-1 - static_cast<int>(k - base));
    } else {
      is.exact.push_back(now.shown[k]);
      is.shown.push_back(now.shown[k]);
    }
  }
  for (const auto& [i, j] : MatchTwice(was.exact, is.exact, was.shown, is.shown))
    same[b - base + j] = static_cast<std::uint32_t>(fb + i);
  return same;
}

}  // namespace

EditTextMap::EditTextMap(std::string_view fileText, bool legacyPairs)
    : fileText_(fileText), legacyPairs_(legacyPairs) {
  auto file = std::make_shared<EditFileSide>();
  for (const EditPiece& piece : ToEditPieces(fileText, legacyPairs)) {
    for (char16_t u : piece.shown) {
      file->at.push_back(static_cast<std::uint32_t>(file->units.size()));
      file->shown.push_back(u);
      if (piece.symbol != 0 && u == piece.symbol) {
        file->units += piece.kept;
      } else {
        file->units.push_back(u);
      }
    }
  }
  file->at.push_back(static_cast<std::uint32_t>(file->units.size()));
  file->lines = LineStarts(file->shown);
  for (std::size_t l = 0; l + 1 < file->lines.size(); ++l) {
    const std::size_t b = file->lines[l], e = file->lines[l + 1] - 1;
    file->plain.push_back(file->at[e] - file->at[b] == e - b &&
                          file->units.compare(file->at[b], e - b, file->shown, b, e - b) == 0);
  }
  file_ = std::move(file);
}

std::u16string EditTextMap::Map(const std::vector<EditPiece>& edit) const {
  return MapUnits(edit, nullptr);
}

std::u16string EditTextMap::MapRange(const std::vector<EditPiece>& edit, std::size_t start,
                                     std::size_t end) const {
  std::vector<std::uint32_t> at;
  std::u16string units = MapUnits(edit, &at);
  if (start > end || end >= at.size()) return {};
  return units.substr(at[start], at[end] - at[start]);
}

std::u16string EditTextMap::MapUnits(const std::vector<EditPiece>& edit,
                                     std::vector<std::uint32_t>* at) const {
  const EditFileSide& file = *file_;
  const EditedSide now = MakeEdited(edit);
  const std::size_t fileLines = file.lines.size() - 1;
  const std::size_t lines = now.lines.size() - 1;
  const auto lineOf = [](const std::vector<std::uint32_t>& starts, std::size_t l) {
    return std::pair<std::size_t, std::size_t>(starts[l], starts[l + 1] - 1);
  };
  const std::u16string_view fileShown(file.shown), fileUnits(file.units), shown(now.shown);

  // Lines first: which line of the file each of the control's lines is (kept) or replaces (in a
  // gap, line by line), if any.
  KeyNumbers<std::u16string_view> numbers;
  Keys was, is;
  for (std::size_t l = 0; l < fileLines; ++l) {
    const auto [b, e] = lineOf(file.lines, l);
    const int shownKey = numbers(fileShown.substr(b, e - b));
    was.shown.push_back(shownKey);
    was.exact.push_back(file.plain[l] ? shownKey
                                      : numbers(fileUnits.substr(file.at[b], file.at[e] - file.at[b])));
  }
  std::vector<std::u16string> resolved;  // the units of lines with stand-in formats
  resolved.reserve(lines);
  for (std::size_t l = 0; l < lines; ++l) {
    const auto [b, e] = lineOf(now.lines, l);
    if (now.firstHint[l] == now.firstHint[l + 1]) {
      is.exact.push_back(numbers(shown.substr(b, e - b)));
      is.shown.push_back(is.exact.back());
      continue;
    }
    std::u16string& units = resolved.emplace_back();
    for (std::size_t k = b, h = now.firstHint[l]; k < e; ++k) {
      if (h < now.firstHint[l + 1] && now.hints[h].first == k) {
        units += now.hints[h++].second;
      } else {
        units.push_back(shown[k]);
      }
    }
    is.exact.push_back(numbers(units));
    is.shown.push_back(-1 - static_cast<int>(l));
  }
  std::vector<std::uint32_t> from(lines, kNone);
  WalkMatches(
      MatchTwice(was.exact, is.exact, was.shown, is.shown), fileLines, lines,
      [&](std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        for (; a0 < a1 && b0 < b1; ++a0, ++b0) from[b0] = static_cast<std::uint32_t>(a0);
      },
      [&](std::size_t i, std::size_t j) { from[j] = static_cast<std::uint32_t>(i); });

  std::u16string out;
  out.reserve(file.units.size() + now.shown.size() / 8);
  if (at) at->reserve(now.shown.size() + 1);
  for (std::size_t l = 0; l < lines; ++l) {
    const auto [b, e] = lineOf(now.lines, l);
    std::vector<std::uint32_t> same;
    if (from[l] != kNone) {
      const auto [fb, fe] = lineOf(file.lines, from[l]);
      if (fileShown.substr(fb, fe - fb) == shown.substr(b, e - b)) {
        // Every unit stays in place of the file's: the file's units.
        if (at)
          for (std::size_t k = fb; k < fe; ++k) at->push_back(static_cast<std::uint32_t>(out.size() + file.at[k] - file.at[fb]));
        out += fileUnits.substr(file.at[fb], file.at[fe] - file.at[fb]);
        if (l + 1 < lines) {
          if (at) at->push_back(static_cast<std::uint32_t>(out.size()));
          out.push_back(u'\n');
        }
        continue;
      }
      same = MatchCharacters(file, fb, fe, now, b, e, now.firstHint[l], now.firstHint[l + 1]);
    }
    for (std::size_t k = b, h = now.firstHint[l]; k < e; ++k) {
      if (at) at->push_back(static_cast<std::uint32_t>(out.size()));
      while (h < now.firstHint[l + 1] && now.hints[h].first < k) ++h;
      const std::uint32_t f = same.empty() ? kNone : same[k - b];
      if (f != kNone) {
        out += fileUnits.substr(file.at[f], file.at[f + 1] - file.at[f]);
      } else if (h < now.firstHint[l + 1] && now.hints[h].first == k) {
        out += now.hints[h].second;
      } else {
        out.push_back(shown[k]);
      }
    }
    if (l + 1 < lines) {
      if (at) at->push_back(static_cast<std::uint32_t>(out.size()));
      out.push_back(u'\n');
    }
  }
  if (at) at->push_back(static_cast<std::uint32_t>(out.size()));
  return out;
}

}  // namespace tvl
