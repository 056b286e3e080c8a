// The whole program offscreen for the compare and import tests: the application object with its
// main window and templates, tables opened as the user opens them, every message box and file
// dialog scripted.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/main_frame.h"
#include "csf/csf_file.h"
#include "csf/resource_doc.h"
#include "editor/child_frame.h"
#include "platform/app_paths.h"
#include "platform/file_dialogs.h"
#include "platform/file_io.h"
#include "platform/message_box.h"
#include "platform/random_source.h"
#include "tests/platform/qt_test_app.h"
#include "tests/common/temp_dir.h"

namespace tvltest {

inline tvl::CResItem Label(std::string name, std::vector<std::string> values) {
  tvl::CResItem item;
  item.m_strName = std::move(name);
  item.m_nOp = tvl::ITEM_STATE_READ;
  for (auto& v : values) item.AppendValue(v);
  return item;
}

class EditorApp : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    tvl::SetProgramLocation({dir.path.string(), "TVLResEditor"});
    tvl::SetRandomSource(&random);  // the edit-information label goes first
    app = std::make_unique<tvl::CTVLResEditorApp>();
    app->installDialogServices = false;
    ASSERT_TRUE(app->InitInstance({}));
    main = app->MainFrame();
  }
  void TearDown() override {
    if (main) main->close();
    app->ExitInstance();
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    tvl::SetRandomSource(nullptr);
    tvl::SetProgramLocation({});
  }

  // Writes a table into the test folder; returns its canonical path.
  std::string WriteTable(const std::string& name, const std::vector<tvl::CResItem>& items) {
    tvl::Bytes bytes;
    EXPECT_TRUE(tvl::WriteCsf(items, tvl::CsfHeader{}, bytes));
    EXPECT_TRUE(tvl::WriteFileAtomic(dir.File(name), bytes));
    return std::filesystem::canonical(dir.File(name)).string();
  }

  // Opens a table as File Open does; its frame becomes the active one.
  tvl::CChildFrame* Open(const std::string& path) {
    tvl::Document* doc = app->OpenDocumentFile(path);
    QApplication::processEvents();
    if (!doc) return nullptr;
    return dynamic_cast<tvl::CChildFrame*>(main->MDIGetActive());
  }

  static tvl::CTVLResEditorDoc* DocOf(tvl::CChildFrame* frame) {
    return dynamic_cast<tvl::CTVLResEditorDoc*>(&frame->GetDocument());
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> out;
    for (const auto& b : boxes.shown) out.push_back(b.text);
    return out;
  }

  TempDir dir;
  tvl::RecordingMessageBoxes boxes;
  tvl::ScopedMessageBoxService boxScope{&boxes};
  tvl::ScriptedFileDialogs files;
  tvl::ScopedFileDialogs fileScope{&files};
  tvl::FixedRandom random;
  std::unique_ptr<tvl::CTVLResEditorApp> app;
  tvl::CMainFrame* main = nullptr;
};

}  // namespace tvltest
