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
