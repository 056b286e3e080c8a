// The whole program offscreen, for every test that meets it as the user does: the application
// object with its main window and templates, its program folder a fresh test folder, every
// message box and file dialog scripted. A test's own fixture derives from it and adds what its
// theme needs (a window on the screen, a fixed random source, files of its kind). Like every UI
// test it runs under the guard that TestApp() installs: a modal window that no script expects
// fails the test and is closed.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "app/application.h"
#include "app/main_frame.h"
#include "platform/app_paths.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "tests/common/temp_dir.h"
#include "tests/platform/qt_test_app.h"

namespace tvltest {

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    tvl::SetProgramLocation({dir.path.string(), "TVLResEditor"});
    Start();
  }
  void TearDown() override {
    Stop();
    tvl::SetProgramLocation({});
  }

  // Starts the program as the user does; a test may stop and start it again.
  void Start() {
    app = std::make_unique<tvl::CTVLResEditorApp>();
    app->installDialogServices = false;
    ASSERT_TRUE(app->InitInstance({}));
    main = app->MainFrame();
    Started();
  }
  void Stop() {
    if (!app) return;
    if (main) main->close();
    app->ExitInstance();
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    main = nullptr;
  }
  // What a theme needs of the main window once the program has started.
  virtual void Started() {}

  TempDir dir;
  tvl::RecordingMessageBoxes boxes;
  tvl::ScopedMessageBoxService boxScope{&boxes};
  tvl::ScriptedFileDialogs dialogs;
  tvl::ScopedFileDialogs dialogScope{&dialogs};
  std::unique_ptr<tvl::CTVLResEditorApp> app;
  tvl::CMainFrame* main = nullptr;
};

}  // namespace tvltest
