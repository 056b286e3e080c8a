// A main window offscreen with the string-table document template installed, for the tests of
// the table's frame and views; each test has a folder of its own for the files it opens.
#pragma once

#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "csf/resource_doc.h"
#include "editor/csf_views.h"
#include "editor/editor_host.h"
#include "editor_fixtures.h"
#include "platform/application.h"
#include "platform/doc_template.h"
#include "platform/mdi_frame.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/random_source.h"
#include "res/command_ids.h"
#include "settings/settings_store.h"
#include "tests/common/temp_dir.h"
#include "tests/platform/qt_test_app.h"

namespace tvltest {

class CsfFrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    profile = std::make_unique<tvl::Profile>((dir / "TVLResEditor.INI").string());
    workspace = std::make_unique<tvl::CTVLPWorkspace>(*profile);
    tvl::SetEditorHost(&host);
    app = std::make_unique<tvl::Application>();
    main = new tvl::MdiFrame;
    main->resize(1000, 700);
    app->SetMainFrame(main);
    auto t = std::make_unique<tvl::DocTemplate>(
        tvl::IDR_CSF_TYPE, [] { return std::make_unique<tvl::CTVLResEditorDoc>(); });
    tvl::InstallCsfViews(*t);
    tmpl = t.get();
    app->AddDocTemplate(std::move(t));
    main->show();
  }

  void TearDown() override {
    for (tvl::Document* d : tmpl->GetDocuments()) tmpl->CloseDocument(*d);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    delete main;
    app.reset();
    tvl::SetEditorHost(nullptr);
    workspace.reset();
  }

  TempDir temp;
  const std::filesystem::path dir = temp.path;
  std::unique_ptr<tvl::Profile> profile;
  std::unique_ptr<tvl::CTVLPWorkspace> workspace;
  RecordingHost host;
  tvl::RecordingMessageBoxes boxes;
  tvl::ScopedMessageBoxService boxScope{&boxes};
  // The edit-information label always goes first when a table is opened.
  tvl::FixedRandom random;
  struct RandomScope {
    explicit RandomScope(tvl::IRandomSource* r) { tvl::SetRandomSource(r); }
    ~RandomScope() { tvl::SetRandomSource(nullptr); }
  } randomScope{&random};
  std::unique_ptr<tvl::Application> app;
  tvl::MdiFrame* main = nullptr;
  tvl::DocTemplate* tmpl = nullptr;
};

}  // namespace tvltest
