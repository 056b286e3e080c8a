// Opening the extraction's folder picker offscreen on a deep folder, as its first opening in a
// process does: the dialog is made, shown, and has its initial folder selected and scrolled into
// view. Two folders: one under hidden folders among 2,000 siblings, and the benchmark's own
// folder. Aim: 500 ms or less.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "archive/folder_picker_dialog.h"

namespace {

namespace fs = std::filesystem;

void OpenPickerOn(benchmark::State& state, const std::string& folder) {
  for (auto _ : state) {
    tvl::CFolderDialog picker(folder, tvl::CFolderDialog::BIF_STATUSTEXT);
    tvl::CFolderBrowserDialog dialog(picker);
    dialog.show();
    QApplication::processEvents();
    if (dialog.SelectedPath() != folder) {
      state.SkipWithError("the initial folder is not selected");
      break;
    }
    dialog.Tree()->viewport()->repaint();
    dialog.hide();
  }
}

void BM_PickerOnAFolderAmongManyUnderHiddenOnes(benchmark::State& state) {
  const fs::path dir =
      fs::temp_directory_path() / ("tvl_picker_bench_" + std::to_string(::getpid()));
  const fs::path siblings = dir / ".wine" / "drive_c" / "Program Files";
  for (int i = 0; i < 2000; ++i) fs::create_directories(siblings / ("game " + std::to_string(i)));
  const fs::path folder = siblings / "game 1500" / ".data" / "Lang";
  fs::create_directories(folder);
  OpenPickerOn(state, folder.string());
  fs::remove_all(dir);
}
BENCHMARK(BM_PickerOnAFolderAmongManyUnderHiddenOnes)->Unit(benchmark::kMillisecond);

void BM_PickerOnTheProgramFolder(benchmark::State& state) {
  OpenPickerOn(state, QCoreApplication::applicationDirPath().toStdString());
}
BENCHMARK(BM_PickerOnTheProgramFolder)->Unit(benchmark::kMillisecond);

}  // namespace
