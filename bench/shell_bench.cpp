// Start-up of the main window offscreen: the application object, the three templates, the main
// frame with its bars, boxes and panes, the conversion table, and the first show.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>

#include "app/application.h"
#include "app/main_frame.h"
#include "platform/app_paths.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"

namespace {

void BM_MainFrameStartUp(benchmark::State& state) {
  char folder[] = "/tmp/tvlshellbenchXXXXXX";
  const std::string dir = ::mkdtemp(folder);
  tvl::SetProgramLocation({dir, "TVLResEditor"});
  tvl::RecordingMessageBoxes boxes;
  tvl::ScopedMessageBoxService scope(&boxes);
  for (auto _ : state) {
    tvl::CTVLResEditorApp app;
    app.installDialogServices = false;
    if (!app.InitInstance({})) state.SkipWithError("start-up failed");
    QApplication::processEvents();
    benchmark::DoNotOptimize(app.MainFrame());
    state.PauseTiming();
    app.MainFrame()->close();
    app.ExitInstance();
    state.ResumeTiming();
  }
  if (!boxes.shown.empty()) state.SkipWithError(boxes.shown.front().text.c_str());
  tvl::SetProgramLocation({});
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_MainFrameStartUp)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  if (!::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
