#include "inidoc/text_view_logic.h"

#include <algorithm>
#include <span>

#include "inidoc/text_diff.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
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

namespace {

using Side = EditTextMap::Side;

Side MakeSide(const std::vector<EditPiece>& pieces) {
  Side side;
  side.lines.push_back(0);
  for (const EditPiece& piece : pieces) {
    for (char16_t u : piece.shown) {
      side.at.push_back(side.units.size());
      side.shown.push_back(u);
      const bool standIn = piece.symbol != 0 && u == piece.symbol;
      side.hinted.push_back(standIn);
      if (standIn) {
        side.units += piece.kept;
      } else {
        side.units.push_back(u);
      }
      if (u == u'\n' && !standIn) side.lines.push_back(side.shown.size());
    }
  }
  side.at.push_back(side.units.size());
  side.lines.push_back(side.shown.size() + 1);
  return side;
}

std::size_t LineCount(const Side& s) { return s.lines.size() - 1; }
// A line's units in `shown`, without its '\n'.
std::size_t LineBegin(const Side& s, std::size_t line) { return s.lines[line]; }
std::size_t LineEnd(const Side& s, std::size_t line) { return s.lines[line + 1] - 1; }

std::u16string_view Shown(const Side& s, std::size_t b, std::size_t e) {
  return std::u16string_view(s.shown).substr(b, e - b);
}
std::u16string_view Units(const Side& s, std::size_t b, std::size_t e) {
  return std::u16string_view(s.units).substr(s.at[b], s.at[e] - s.at[b]);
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
// what it shows, for what carries no format of a stand-in (a unit or line that does can only be
// what its format says).
struct Keys {
  std::vector<int> exact, shown;
};

// The characters of the control's line [b, e) of `now` compared with the file's line [fb, fe).
MatchedPairs MatchCharacters(const Side& file, std::size_t fb, std::size_t fe, const Side& now,
                             std::size_t b, std::size_t e) {
  // A unit that stands for itself is its own number; a stand-in for other units gets a number
  // beyond the units'.
  KeyNumbers<std::u16string_view> numbers;
  const auto exact = [&](const Side& s, std::size_t k) {
    const std::u16string_view units = Units(s, k, k + 1);
    return units.size() == 1 ? static_cast<int>(units[0]) : 0x10000 + numbers(units);
  };
  Keys was, is;
  for (std::size_t k = fb; k < fe; ++k) {
    was.exact.push_back(exact(file, k));
    was.shown.push_back(file.shown[k]);
  }
  for (std::size_t k = b; k < e; ++k) {
    is.exact.push_back(exact(now, k));
    is.shown.push_back(now.hinted[k] ? -1 - static_cast<int>(k - b) : now.shown[k]);
  }
  return MatchTwice(was.exact, is.exact, was.shown, is.shown);
}

}  // namespace

EditTextMap::EditTextMap(std::string_view fileText, bool legacyPairs)
    : fileText_(fileText),
      legacyPairs_(legacyPairs),
      file_(MakeSide(ToEditPieces(fileText, legacyPairs))) {}

EditTextMap::Mapped EditTextMap::Map(const std::vector<EditPiece>& edit) const {
  const Side now = MakeSide(edit);
  const std::size_t fileLines = LineCount(file_);
  const std::size_t lines = LineCount(now);

  // Lines first: which line of the file each of the control's lines is (kept) or replaces (in a
  // gap, line by line), if any.
  KeyNumbers<std::u16string_view> numbers;
  Keys was, is;
  for (std::size_t l = 0; l < fileLines; ++l) {
    const std::size_t b = LineBegin(file_, l), e = LineEnd(file_, l);
    was.exact.push_back(numbers(Units(file_, b, e)));
    was.shown.push_back(numbers(Shown(file_, b, e)));
  }
  for (std::size_t l = 0; l < lines; ++l) {
    const std::size_t b = LineBegin(now, l), e = LineEnd(now, l);
    is.exact.push_back(numbers(Units(now, b, e)));
    const bool hinted = std::any_of(now.hinted.begin() + static_cast<std::ptrdiff_t>(b),
                                    now.hinted.begin() + static_cast<std::ptrdiff_t>(e),
                                    [](bool h) { return h; });
    is.shown.push_back(hinted ? -1 - static_cast<int>(l) : numbers(Shown(now, b, e)));
  }
  constexpr std::size_t kNone = SIZE_MAX;
  std::vector<std::size_t> from(lines, kNone);
  WalkMatches(
      MatchTwice(was.exact, is.exact, was.shown, is.shown), fileLines, lines,
      [&](std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        for (; a0 < a1 && b0 < b1; ++a0, ++b0) from[b0] = a0;
      },
      [&](std::size_t i, std::size_t j) { from[j] = i; });

  Mapped out;
  out.units.reserve(now.units.size());
  out.at.reserve(now.shown.size() + 1);
  const auto take = [&](std::u16string_view units) {
    out.at.push_back(out.units.size());
    out.units += units;
  };
  for (std::size_t l = 0; l < lines; ++l) {
    const std::size_t b = LineBegin(now, l), e = LineEnd(now, l);
    // Every unit of the line: its own units, or those of the file's unit it stays in place of.
    std::vector<std::size_t> same(e - b, kNone);
    if (from[l] != kNone) {
      const std::size_t fb = LineBegin(file_, from[l]), fe = LineEnd(file_, from[l]);
      if (Shown(file_, fb, fe) == Shown(now, b, e)) {
        for (std::size_t k = 0; k < e - b; ++k) same[k] = fb + k;
      } else {
        for (const auto& [i, j] : MatchCharacters(file_, fb, fe, now, b, e)) same[j] = fb + i;
      }
    }
    for (std::size_t k = b; k < e; ++k) {
      const std::size_t f = same[k - b];
      take(f == kNone ? Units(now, k, k + 1) : Units(file_, f, f + 1));
    }
    if (l + 1 < lines) take(u"\n");
  }
  out.at.push_back(out.units.size());
  return out;
}

}  // namespace tvl
