// The text view on a text of nearly 1 MB (20,000 lines with stand-ins): the comparison of the
// edit control's text with the file's runs after every change the user makes (aim: well below
// 50 ms, so that typing never lags), after one character typed and after a Replace All that
// changed every line; and the save of an edited file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "inidoc/text_codec.h"
#include "inidoc/text_view_logic.h"

namespace {

// 20,000 lines of about 50 bytes; every tenth holds a lone CR and a byte that is no character.
std::string LargeText() {
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    text += "Line " + std::to_string(i) + " = some value, some more text here";
    if (i % 10 == 0) text += "\r\xFF";
    text += "\r\n";
  }
  return text;
}

std::vector<tvl::EditPiece> Edited(const std::string& docText, bool everyLine) {
  std::vector<tvl::EditPiece> pieces = tvl::ToEditPieces(docText, true);
  if (everyLine) {
    for (tvl::EditPiece& p : pieces)
      if (p.symbol == 0)
        for (char16_t& u : p.shown)
          if (u == u'=') u = u':';
  } else {
    pieces[pieces.size() / 2].shown.insert(0, u"X");
  }
  return pieces;
}

void MapEdit(benchmark::State& state, bool everyLine) {
  const tvl::TextFile file = tvl::ReadTextFile([] {
    const std::string t = LargeText();
    return tvl::Bytes(t.begin(), t.end());
  }());
  const tvl::EditTextMap map(file.text, true);
  const std::vector<tvl::EditPiece> edit = Edited(file.text, everyLine);
  for (auto _ : state) benchmark::DoNotOptimize(map.Map(edit));
}

void BM_MapOneCharacterTyped(benchmark::State& state) { MapEdit(state, false); }
void BM_MapEveryLineReplaced(benchmark::State& state) { MapEdit(state, true); }

void BM_SaveOneLineEdited(benchmark::State& state) {
  const std::string t = LargeText();
  const tvl::TextFile file = tvl::ReadTextFile(tvl::Bytes(t.begin(), t.end()));
  std::string text = file.text;
  text.insert(text.size() / 2, "X");
  for (auto _ : state) {
    tvl::TextFile written;
    benchmark::DoNotOptimize(tvl::WriteTextFile(text, file, written));
  }
}

}  // namespace

BENCHMARK(BM_MapOneCharacterTyped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapEveryLineReplaced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOneLineEdited)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
