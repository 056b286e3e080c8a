// The shell's panes, offscreen: the output pane, the pane context menu, the counts pane.
#include "tests/app/shell_fixture.h"

using namespace tvl;
using tvltest::kHeaderTemplate;
using tvltest::Shell;

TEST_F(Shell, OutputPaneRefusesTypingAndCopies) {
  COutputBar* out = main->OutputBar();
  main->SetOutputText("first line\r\nsecond line");
  COutputEdit* edit = out->Edit();
  EXPECT_EQ(edit->toPlainText(), "first line\nsecond line");
  edit->setFocus();
  const int beeps = BeepCount();
  QTest::keyClicks(edit, "xy");
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->toPlainText(), "first line\nsecond line");
  EXPECT_EQ(BeepCount() - beeps, 7);
  // The caret keys move and select; Ctrl+C copies the selection.
  QTextCursor c = edit->textCursor();
  c.setPosition(0);
  edit->setTextCursor(c);
  for (int i = 0; i < 5; ++i) QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_TRUE(out->HasSelection());
  QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "first");
  // Copy all: the whole text, then no selection and the caret at the start.
  out->CopyAll();
  EXPECT_EQ(QApplication::clipboard()->text(), "first line\nsecond line");
  EXPECT_FALSE(out->HasSelection());
  EXPECT_EQ(edit->textCursor().position(), 0);
  EXPECT_TRUE(out->HasText());
  main->SetOutputText(" \r\n \t");
  EXPECT_FALSE(out->HasText());
  EXPECT_FALSE(main->Commands().Query(ID_COPY_ALL).enabled);
  main->ClearOutputIfNoDocument();
  EXPECT_EQ(edit->toPlainText(), "");
}

TEST_F(Shell, OutputPaneCopiesTheCharactersAsTheyAre) {
  COutputBar* out = main->OutputBar();
  // No-break spaces, a line separator and a tab inside the value; a line break between lines.
  const std::string value = "a\u00A0b\u2028c\td\r\n\u00A0second\u00A0";
  const QString copied = QString::fromStdString("a\u00A0b\u2028c\td\n\u00A0second\u00A0");
  main->SetOutputText(value);
  COutputEdit* edit = out->Edit();
  QTest::mouseClick(edit->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit; }, 5000));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End,
                  Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(out->HasSelection());
  QApplication::clipboard()->clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), copied);
  // Part of a line, and the whole text through Copy all.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
  for (int i = 0; i < 3; ++i)
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
  out->Copy();
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString("a\u00A0b"));
  QApplication::clipboard()->clear();
  out->CopyAll();
  EXPECT_EQ(QApplication::clipboard()->text(), copied);
}

TEST_F(Shell, PaneContextMenuActsOnItsOwnPane) {
  main->SetOutputText("output text");
  main->InfoBar()->SetText("info text");
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                          main->InfoBar()->Edit()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(main->InfoBar()->Edit()->viewport(), &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QAction* copyAll = nullptr;
  QAction* copySel = nullptr;
  for (QAction* a : menu->actions()) {
    if (CommandManager::CommandOf(a) == ID_COPY_ALL) copyAll = a;
    if (CommandManager::CommandOf(a) == ID_COPY_SELECTION) copySel = a;
  }
  ASSERT_NE(copyAll, nullptr);
  EXPECT_TRUE(copyAll->isEnabled());
  EXPECT_FALSE(copySel->isEnabled());  // the info pane has no selection
  copyAll->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "info text");
  menu->close();
}

TEST_F(Shell, OpenedTableFillsTheCountsAndOutputPanes) {
  ASSERT_NE(app->OpenDocumentFile(WriteCsf("table.csf")), nullptr);
  QCoreApplication::processEvents();
  // The table and its edit-information label: two types, the first one shown.
  const QString counts = main->GetStatusBar()->PaneText(1);
  EXPECT_TRUE(counts.contains(QStringLiteral("类型数:2"))) << counts.toStdString();
  EXPECT_TRUE(counts.contains(QStringLiteral("总计:2"))) << counts.toStdString();
  EXPECT_TRUE(main->OutputBar()->HasText());
}

TEST_F(Shell, CountsPaneFollowsTheTableTheUserSwitchesTo) {
  const Bytes big = tvltest::CsfBuilder()
                        .Label("GUI:OK", 1).Ascii("OK")
                        .Label("GUI:Cancel", 1).Ascii("Cancel")
                        .Label("MSG:Hi", 1).Ascii("Hi")
                        .Build();
  tvltest::WriteText(dir.File("big.csf"), std::string(big.begin(), big.end()));
  Document* small = app->OpenDocumentFile(WriteCsf("small.csf"));
  Document* large = app->OpenDocumentFile(dir.File("big.csf"));
  ASSERT_TRUE(small && large);
  auto* fs = dynamic_cast<CChildFrame*>(app->CsfTemplate()->FramesOf(*small).front());
  auto* fl = dynamic_cast<CChildFrame*>(app->CsfTemplate()->FramesOf(*large).front());
  ASSERT_TRUE(fs && fl);
  const std::string smallCounts = fs->GetView()->List().CountsText();
  const std::string largeCounts = fl->GetView()->List().CountsText();
  ASSERT_NE(smallCounts, largeCounts);
  auto counts = [this] { return main->GetStatusBar()->PaneText(1).toStdString(); };
  auto ctrlTab = [] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
  };
  auto windowMenuEntry = [this](ChildFrame* target) {
    for (QAction* top : main->menuBar()->actions()) {
      if (!top->menu()) continue;
      emit top->menu()->aboutToShow();
      for (QAction* a : top->menu()->actions())
        if (a->isCheckable() && a->text().endsWith(" " + target->windowTitle())) {
          a->trigger();
          QApplication::processEvents();
          return true;
        }
    }
    return false;
  };

  // The user works in the list of the large table, then switches with Ctrl+Tab and the Window
  // menu; the focus may have been left in either window's list or type pane.
  ASSERT_NE(tvltest::ClickForFocus(fl->GetView()), nullptr);
  EXPECT_EQ(counts(), largeCounts);
  struct Step {
    const char* how;
    CChildFrame* clickPaneOf;  // the type pane clicked before switching, or none
    CChildFrame* to;
  } const steps[] = {
      {"ctrl+tab", nullptr, fs},
      {"ctrl+tab", nullptr, fl},
      {"menu", nullptr, fs},
      {"ctrl+tab", fs, fl},
      {"ctrl+tab", nullptr, fs},
      {"menu", nullptr, fl},
      {"menu", fl, fs},
      {"ctrl+tab", nullptr, fl},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.how) + " to " + s.to->windowTitle().toStdString());
    if (s.clickPaneOf) {
      QListWidget* box = s.clickPaneOf->TypeBar()->TypeListBox();
      ASSERT_EQ(tvltest::ClickForFocus(box->viewport(), box->visualItemRect(box->item(0)).center()),
                box);
    }
    if (std::string(s.how) == "ctrl+tab") ctrlTab();
    else ASSERT_TRUE(windowMenuEntry(s.to));
    ASSERT_EQ(main->MDIGetActive(), s.to);
    EXPECT_EQ(counts(), s.to == fs ? smallCounts : largeCounts);
    // The keys go on to the window switched to.
    EXPECT_TRUE(s.to->isAncestorOf(QApplication::focusWidget()));
  }
}

// The status bar's counts and the output pane show the active window: a string table's counts
// and selected value, nothing while a language INI or text window is active; the font toolbar
// follows an undo at once.
TEST_F(Shell, PanesShowTheActiveWindowAfterEverySwitchAndUndo) {
  tvltest::WriteText(dir.File("HeaderTemplate.ini"), kHeaderTemplate);
  tvltest::WriteText(dir.File("notes.txt"), "some text\n");
  Document* table = app->OpenDocumentFile(WriteCsf("table.csf"));
  ASSERT_NE(table, nullptr);
  auto* frame = dynamic_cast<CChildFrame*>(app->CsfTemplate()->FramesOf(*table).front());
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(tvltest::ClickForFocus(frame->GetView()), nullptr);
  CResItem selected;
  ASSERT_TRUE(frame->GetView()->List().GetSelectedItem(selected));
  const std::string value = selected.GetValue(-1);
  const std::string tableCounts = frame->GetView()->List().CountsText();
  auto counts = [this] { return main->GetStatusBar()->PaneText(1).toStdString(); };
  auto output = [this] { return main->OutputBar()->GetText(); };
  ASSERT_EQ(counts(), tableCounts);
  ASSERT_EQ(output(), value);

  for (const char* other : {"HeaderTemplate.ini", "notes.txt"}) {
    SCOPED_TRACE(other);
    ASSERT_NE(app->OpenDocumentFile(dir.File(other)), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(counts(), "");
    EXPECT_EQ(output(), "");
    frame->ActivateFrame();
    QApplication::processEvents();
    EXPECT_EQ(counts(), tableCounts);
    EXPECT_EQ(output(), value);
  }
  // Ctrl+Tab through the windows: each shows its own state.
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
    const bool isTable = main->MDIGetActive() == frame;
    EXPECT_EQ(counts(), isTable ? tableCounts : "") << i;
    EXPECT_EQ(output(), isTable ? value : "") << i;
  }

  // The INI view: Bold, then Undo; the toolbar's B button shows the row as it is again.
  auto* ini = OpenIniAndClickRow(dir.File("HeaderTemplate.ini"), 1);
  ASSERT_NE(ini, nullptr);
  auto bold = [this] { return main->Commands().Query(ID_FONT_BOLD).checked; };
  ASSERT_TRUE(QTest::qWaitFor(bold));
  ASSERT_TRUE(main->Commands().Execute(ID_FONT_BOLD));
  ASSERT_FALSE(bold());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(ini->GetItems()[1].m_nBold, 1);
  EXPECT_TRUE(bold());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(ini->GetItems()[1].m_nBold, 0);
  EXPECT_FALSE(bold());
}
