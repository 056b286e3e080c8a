// The main window's placement, offscreen: saved and restored, kept inside the screen, maximised,
// the first run's size.
#include "tests/app/shell_fixture.h"

using namespace tvl;
using tvltest::kHeaderTemplate;
using tvltest::Shell;

TEST_F(Shell, WindowPlacementSavedAndRestored) {
  main->showNormal();
  main->setGeometry(40, 50, 700, 500);
  const QRect before = main->geometry();
  Stop();
  // Only the placement is kept, in [TVLSETING]: left, right, top, bottom in six digits each.
  const std::string ini = tvltest::ReadText(ProfilePath());
  const std::string rect = Format("%06d%06d%06d%06d", before.left(), before.right() + 1,
                                  before.top(), before.bottom() + 1);
  EXPECT_NE(ini.find("[TVLSETING]"), std::string::npos);
  EXPECT_NE(ini.find("MainWindowRect=" + rect), std::string::npos) << ini;
  EXPECT_NE(ini.find("ShowCmd=1"), std::string::npos);
  EXPECT_NE(ini.find("Flags=0"), std::string::npos);
  Start();
  EXPECT_EQ(main->geometry().size(), before.size());

  // A placement off every screen comes back on the primary one.
  Stop();
  tvltest::WriteText(ProfilePath(), "[TVLSETING]\nMainWindowRect=020000020700020000020500\n"
                                    "Flags=0\nShowCmd=1\n");
  Start();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.intersects(main->geometry()));
  EXPECT_EQ(main->geometry().size(), QSize(700, 500));
}

TEST_F(Shell, RestoredPlacementNeverExceedsTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect firstRun = main->geometry();
  // Saved on a larger monitor: clipped to this screen's available area.
  Stop();
  tvltest::WriteText(ProfilePath(), Format("[TVLSETING]\nMainWindowRect=%06d%06d%06d%06d\n"
                                           "Flags=0\nShowCmd=1\n",
                                           screen.left() + 10, screen.left() + 10 + 3840,
                                           screen.top() + 5, screen.top() + 5 + 2160));
  Start();
  EXPECT_TRUE(screen.contains(main->frameGeometry()));
  EXPECT_EQ(main->frameGeometry().size(), screen.size());
  // Damaged values: the first-run placement, never a window larger than the screen.
  for (const char* rect : {"000000999999000000000500", "000500000100000000000500"}) {
    SCOPED_TRACE(rect);
    Stop();
    tvltest::WriteText(ProfilePath(), std::string("[TVLSETING]\nMainWindowRect=") + rect +
                                          "\nFlags=0\nShowCmd=3\n");
    Start();
    EXPECT_EQ(main->geometry(), firstRun);
    EXPECT_FALSE(main->isMaximized());
  }
}

// A window closed maximised starts maximised, also when its normal placement is a tiny one; that
// placement is kept for it run after run.
TEST_F(Shell, AWindowClosedMaximisedStartsMaximised) {
  Stop();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const std::string rect = Format("%06d%06d%06d%06d", screen.left() + 100, screen.left() + 160,
                                  screen.top() + 100, screen.top() + 140);
  tvltest::WriteText(ProfilePath(),
                     "[TVLSETING]\nMainWindowRect=" + rect + "\nFlags=0\nShowCmd=3\n");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return main->isMaximized(); }, 10000));
    Stop();
    const std::string ini = tvltest::ReadText(ProfilePath());
    EXPECT_NE(ini.find("MainWindowRect=" + rect), std::string::npos) << ini;
    EXPECT_NE(ini.find("ShowCmd=3"), std::string::npos) << ini;
  }
}

TEST_F(Shell, FirstRunWindowHoldsTheWholeToolbarRow) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // No placement saved: as wide as the toolbar row where the screen allows, centred, on screen.
  const int row = main->ToolbarRowWidth();
  const int wanted = std::max(row, screen.width() * 2 / 3);
  const int frame = main->frameGeometry().width() - main->geometry().width();
  if (wanted + frame <= screen.width()) {
    EXPECT_EQ(main->geometry().width(), wanted);
  } else {
    EXPECT_EQ(main->frameGeometry().width(), screen.width());
  }
  EXPECT_TRUE(screen.contains(main->frameGeometry()));
  // At that width no toolbar hides a button behind its overflow arrow; narrower, one does.
  auto overflowing = [this] {
    int n = 0;
    for (unsigned id : {IDR_MAINFRAME, IDR_EDIT_TOOLBAR, IDR_FONT_TOOLBAR, IDR_FIND_TOOLBAR}) {
      auto* more = main->ToolBar(id)->findChild<QToolButton*>("qt_toolbar_ext_button");
      if (more && more->isVisible()) ++n;
    }
    return n;
  };
  main->resize(row, 600);
  QApplication::processEvents();
  EXPECT_EQ(overflowing(), 0);
  main->resize(row - 60, 600);
  QApplication::processEvents();
  EXPECT_GT(overflowing(), 0);
}

namespace {

// Runs in a process of its own, where no QApplication exists yet: the program at a scale factor
// of 1.5 reads a placement saved in device pixels and keeps its size on the screen, then saves
// its own placement in device pixels. Says on standard error what it found wrong and returns how
// many checks failed.
int PlacementAtAScaleFactor() {
  int failures = 0;
  auto check = [&failures](bool ok, const std::string& what) {
    if (!ok) {
      ++failures;
      std::fprintf(stderr, "%s\n", what.c_str());
    }
  };
  setenv("QT_SCALE_FACTOR", "1.5", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  tvltest::TestApp();
  tvltest::TempDir dir;
  SetProgramLocation({dir.path.string(), "TVLResEditor"});
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  check(QGuiApplication::primaryScreen()->devicePixelRatio() == 1.5, "not at scale 1.5");
  // Saved by a run at scale 1: 750 x 450 device pixels, 30 pixels into the screen.
  const int left = screen.left() * 3 / 2 + 30, top = screen.top() * 3 / 2 + 30;
  tvltest::WriteText(ProfilePath(), Format("[TVLSETING]\nMainWindowRect=%06d%06d%06d%06d\n"
                                           "Flags=0\nShowCmd=1\n",
                                           left, left + 750, top, top + 450));
  {
    RecordingMessageBoxes boxes;
    ScopedMessageBoxService boxScope(&boxes);
    ScriptedFileDialogs dialogs;
    ScopedFileDialogs dialogScope(&dialogs);
    CTVLResEditorApp app;
    app.installDialogServices = false;
    check(app.InitInstance({}), "the program did not start");
    CMainFrame* main = app.MainFrame();
    const QRect g = main->geometry();
    check(g == QRect(left * 2 / 3, top * 2 / 3, 500, 300),
          Format("restored at %d,%d %dx%d on %d,%d %dx%d", g.x(), g.y(), g.width(), g.height(),
                 screen.x(), screen.y(), screen.width(), screen.height()));
    main->setGeometry(screen.left() + 10, screen.top() + 20, 500, 300);
    main->close();
    app.ExitInstance();
  }
  const std::string ini = tvltest::ReadText(ProfilePath());
  const std::string saved =
      Format("MainWindowRect=%06d%06d%06d%06d", (screen.left() + 10) * 3 / 2,
             (screen.left() + 510) * 3 / 2, (screen.top() + 20) * 3 / 2, (screen.top() + 320) * 3 / 2);
  check(ini.find(saved) != std::string::npos, "saved " + ini);
  SetProgramLocation({});
  return failures;
}

[[noreturn]] void CheckPlacementAtAScaleFactor() {
  const int failures = PlacementAtAScaleFactor();
  std::fflush(stderr);
  std::_Exit(failures == 0 ? 0 : 1);
}

}  // namespace

// The placement is kept in device pixels: a window keeps its size on the screen whatever the
// scale factor of the run that saved it.
TEST(Placement, KeptInDevicePixelsAtAnyScaleFactor) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CheckPlacementAtAScaleFactor(), ::testing::ExitedWithCode(0), "");
}
