// Opening a generated 1 MB string table offscreen through its document template: the document is
// read, the frame with its type pane and list view is made, and the list shows the table's
// largest type (5,000 items), painted once. Aim: 250 ms or less in all.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <filesystem>
#include <unistd.h>

#include "csf/resource_doc.h"
#include "editor/child_frame.h"
#include "editor/csf_views.h"
#include "editor/list_view.h"
#include "editor/type_pane.h"
#include "platform/file_io.h"
#include "platform/application.h"
#include "platform/doc_template.h"
#include "platform/mdi_frame.h"
#include "res/command_ids.h"

namespace tvlbench {
// A generated table of about 1 MB whose largest type, GUI:, holds 5,000 items
// (bench/browse_table.cpp).
tvl::Bytes MakeBrowseTable();
}  // namespace tvlbench

namespace {

namespace fs = std::filesystem;

void BM_OpenTableToLargestTypeOffscreen(benchmark::State& state) {
  const tvl::Bytes bytes = tvlbench::MakeBrowseTable();
  // The process id in the folder name keeps separate runs from sharing a file. The table is
  // written to disk because the template opens documents by path.
  const fs::path dir = fs::temp_directory_path() / ("tvl_browse_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "table.csf").string();
  tvl::WriteFileAtomic(path, bytes);

  tvl::Application app;
  // Created with new and deleted explicitly at the end, after the deferred deletions have been
  // flushed.
  auto* main = new tvl::MdiFrame;
  main->resize(1200, 800);
  app.SetMainFrame(main);
  auto t = std::make_unique<tvl::DocTemplate>(
      tvl::IDR_CSF_TYPE, [] { return std::make_unique<tvl::CTVLResEditorDoc>(); });
  tvl::InstallCsfViews(*t);
  tvl::DocTemplate* tmpl = t.get();
  app.AddDocTemplate(std::move(t));
  main->show();
  // Handles pending events so the frame is already shown before the timed loop begins.
  QApplication::processEvents();

  std::size_t rows = 0;
  for (auto _ : state) {
    tvl::Document* doc = tmpl->OpenDocumentFile(path);
    if (!doc) {
      state.SkipWithError("table not opened");
      break;
    }
    // Takes the document's first frame as a CChildFrame to reach its type bar and view.
    auto* frame = dynamic_cast<tvl::CChildFrame*>(tmpl->FramesOf(*doc).front());
    tvl::CResTypeViewBar* pane = frame->TypeBar();
    const auto& entries = pane->Core().Entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].type == "GUI:") pane->TypeListBox()->setCurrentRow(static_cast<int>(i));
    tvl::CTVLResEditorView* view = frame->GetView();
    // repaint() paints at once rather than queueing an update, so painting the rows counts in the
    // time.
    view->viewport()->repaint();
    rows = view->List().Rows().size();

    // Closing is left out of the timing. Flushing DeferredDelete destroys the objects the close
    // scheduled for deletion, so they do not pile up from one iteration to the next.
    state.PauseTiming();
    tmpl->CloseDocument(*doc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["bytes"] = static_cast<double>(bytes.size());
  // Flushes once more so objects scheduled for deletion are destroyed before the main frame
  // itself.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete main;
  fs::remove_all(dir);
}
BENCHMARK(BM_OpenTableToLargestTypeOffscreen)->Unit(benchmark::kMillisecond);

// The table is opened once, before the loop, so only refilling the GUI: rows and repainting them
// are timed.
void BM_RefillLargestTypeOffscreen(benchmark::State& state) {
  const tvl::Bytes bytes = tvlbench::MakeBrowseTable();
  const fs::path dir = fs::temp_directory_path() / ("tvl_browse_bench_r" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "table.csf").string();
  tvl::WriteFileAtomic(path, bytes);

  tvl::Application app;
  auto* main = new tvl::MdiFrame;
  main->resize(1200, 800);
  app.SetMainFrame(main);
  auto t = std::make_unique<tvl::DocTemplate>(
      tvl::IDR_CSF_TYPE, [] { return std::make_unique<tvl::CTVLResEditorDoc>(); });
  tvl::InstallCsfViews(*t);
  tvl::DocTemplate* tmpl = t.get();
  app.AddDocTemplate(std::move(t));
  main->show();
  tvl::Document* doc = tmpl->OpenDocumentFile(path);
  if (!doc) {
    state.SkipWithError("table not opened");
    return;
  }
  auto* frame = dynamic_cast<tvl::CChildFrame*>(tmpl->FramesOf(*doc).front());
  tvl::CTVLResEditorView* view = frame->GetView();
  for (auto _ : state) {
    view->List().FillList("GUI:");
    view->viewport()->repaint();
  }
  // Reports the row count left by the last fill.
  state.counters["rows"] = static_cast<double>(view->List().Rows().size());
  tmpl->CloseDocument(*doc);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  delete main;
  fs::remove_all(dir);
}
BENCHMARK(BM_RefillLargestTypeOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
