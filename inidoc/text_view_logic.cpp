#include "inidoc/text_view_logic.h"

#include <algorithm>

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
  std::optional<ReplaceAllResult> result;
  TextRange caret{0, 0};
  std::size_t copied = 0;  // the text before this position is in result->text or before first
  while (const auto hit = FindInEditText(text, caret, find, true, matchCase)) {
    if (!result) {
      result.emplace();
      result->first = hit->start;
      copied = static_cast<std::size_t>(hit->start);
    }
    result->text.append(text.substr(copied, static_cast<std::size_t>(hit->start) - copied));
    result->text.append(replace);
    copied = static_cast<std::size_t>(hit->end);
    ++result->count;
    caret = {hit->end, hit->end};
  }
  if (!result) return result;
  result->last = static_cast<int>(copied);
  result->caret = result->first + static_cast<int>(result->text.size());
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

std::string FromEditPieces(const std::vector<EditPiece>& pieces) {
  std::u16string units;
  for (const EditPiece& piece : pieces) {
    if (piece.symbol == 0) {
      units += piece.shown;
      continue;
    }
    for (char16_t u : piece.shown) {
      if (u == piece.symbol) {
        units += piece.kept;
      } else {
        units.push_back(u);
      }
    }
  }
  return Utf16ToUtf8(units);
}

}  // namespace tvl
