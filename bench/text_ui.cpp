// The text view offscreen, through the view's own handling of keys and commands: a character
// typed into a 100-line file and into a 100,000-line file of 900 KB, with one window of the text
// and with two (aim: 5 ms of CPU or less per key, whatever the size); Replace All of 100,000
// matches and the save of the edited file (aim: 1 s of CPU or less each); and the opening of the
// large file into its window.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <filesystem>
#include <string>

#include "inidoc/inidoc_views.h"
#include "inidoc/text_document.h"
#include "inidoc/text_view.h"
#include "platform/application.h"
#include "platform/child_frame.h"
#include "platform/doc_template.h"
#include "platform/file_io.h"
#include "platform/mdi_frame.h"
#include "res/command_ids.h"

namespace {

namespace fs = std::filesystem;

// `lines` lines of 9 bytes in code page 936, each with one 中 and every tenth with a stray byte.
std::string TextFile(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "%05d", i % 100000);
    text += line;
    text += i % 10 == 0 ? "\xD6\xD0\xFF" : "\xD6\xD0";
    text += "\r\n";
  }
  return text;
}

// A shell with the text template, the file open in `windows` windows, the caret in the middle.
class Session {
 public:
  Session(int lines, int windows) {
    dir_ = fs::temp_directory_path() / ("tvl_text_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "large.txt").string();
    const std::string text = TextFile(lines);
    tvl::WriteFileAtomic(path_, tvl::AsBytes(text));
    main_ = new tvl::MdiFrame;
    main_->resize(1200, 800);
    app_.SetMainFrame(main_);
    auto t = std::make_unique<tvl::DocTemplate>(tvl::IDR_TEXT_TYPE,
                                                [] { return std::make_unique<CTVLResTextDoc>(); });
    tvl::InstallTextViews(*t);
    tmpl_ = t.get();
    app_.AddDocTemplate(std::move(t));
    main_->show();
    doc_ = dynamic_cast<CTVLResTextDoc*>(tmpl_->OpenDocumentFile(path_));
    if (!doc_) return;
    for (int w = 1; w < windows; ++w) tmpl_->CreateNewFrame(*doc_);
    QApplication::processEvents();
    view_ = dynamic_cast<tvl::CTVLResTextView*>(tmpl_->FramesOf(*doc_).back()->GetActiveView());
    if (!view_) return;
    view_->setFocus();
    QTextCursor c = view_->textCursor();
    c.setPosition(view_->document()->characterCount() / 2);
    view_->setTextCursor(c);
    QApplication::processEvents();
  }
  ~Session() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  CTVLResTextDoc* Doc() const { return doc_; }
  tvl::DocTemplate* Template() const { return tmpl_; }
  tvl::CTVLResTextView* View() const { return view_; }
  const std::string& Path() const { return path_; }

 private:
  tvl::Application app_;
  tvl::MdiFrame* main_ = nullptr;
  tvl::DocTemplate* tmpl_ = nullptr;
  CTVLResTextDoc* doc_ = nullptr;
  tvl::CTVLResTextView* view_ = nullptr;
  fs::path dir_;
  std::string path_;
};

void BM_TypeOneCharacter(benchmark::State& state) {
  Session session(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!session.View()) {
    state.SkipWithError("text not opened");
    return;
  }
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(session.View(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(session.View(), &release);
    // The windows repaint what changed.
    QApplication::processEvents();
  }
}

void BM_OpenLargeFile(benchmark::State& state) {
  Session session(100000, 1);
  if (!session.Doc()) {
    state.SkipWithError("text not opened");
    return;
  }
  session.Template()->CloseDocument(*session.Doc());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (auto _ : state) {
    tvl::Document* doc = session.Template()->OpenDocumentFile(session.Path());
    QApplication::processEvents();
    state.PauseTiming();
    if (doc) session.Template()->CloseDocument(*doc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
  }
}

void BM_ReplaceAll100000Matches(benchmark::State& state) {
  Session session(100000, 1);
  if (!session.View()) {
    state.SkipWithError("text not opened");
    return;
  }
  tvl::TextFindState& find = tvl::SharedTextFindState();
  find.matchCase = true;
  bool forth = true;
  for (auto _ : state) {
    find.find = forth ? u"中" : u"文";
    find.replace = forth ? u"文" : u"中";
    forth = !forth;
    session.View()->OnReplaceAll();
    QApplication::processEvents();
  }
}

void BM_SaveEditedLargeFile(benchmark::State& state) {
  Session session(100000, 1);
  if (!session.View()) {
    state.SkipWithError("text not opened");
    return;
  }
  for (auto _ : state) {
    session.View()->insertPlainText(QStringLiteral("x"));
    if (!session.Doc()->OnSaveDocument(session.Path())) state.SkipWithError("not saved");
  }
}

}  // namespace

BENCHMARK(BM_TypeOneCharacter)
    ->ArgNames({"lines", "windows"})
    ->Args({100, 1})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLargeFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplaceAll100000Matches)->Unit(benchmark::kMillisecond)->Iterations(4);
BENCHMARK(BM_SaveEditedLargeFile)->Unit(benchmark::kMillisecond)->Iterations(5);
