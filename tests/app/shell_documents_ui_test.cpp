// Documents and their windows, offscreen: every kind of file to its template, one window per
// open document, maximised windows, cascade and tile, closing with Ctrl+F4.
#include "tests/app/shell_fixture.h"

#include <QStyleOptionTitleBar>

using namespace tvl;
using tvltest::kHeaderTemplate;
using tvltest::Shell;

TEST_F(Shell, EveryKindOfFileGoesToItsTemplate) {
  const std::string csf = WriteCsf("table.csf");
  tvltest::WriteText(dir.File("readme.TXT"), "text");
  tvltest::WriteText(dir.File("menu.wnd"), "wnd");
  tvltest::WriteText(dir.File("Options.ini"), "[a]\n");

  Document* table = app->OpenDocumentFile(csf);
  ASSERT_NE(table, nullptr);
  EXPECT_NE(dynamic_cast<CTVLResEditorDoc*>(table), nullptr);
  EXPECT_TRUE(app->CsfTemplate()->Owns(*table));
  EXPECT_TRUE(main->MDIGetActive()->SubWindow()->isMaximized());
  EXPECT_EQ(main->MdiArea()->viewMode(), QMdiArea::SubWindowView);  // no tabs

  for (const char* name : {"readme.TXT", "menu.wnd", "Options.ini"}) {
    Document* doc = app->OpenDocumentFile(dir.File(name));
    ASSERT_NE(doc, nullptr) << name;
    EXPECT_NE(dynamic_cast<CTVLResTextDoc*>(doc), nullptr) << name;
  }
  const std::string lang = SampleIni("Language.ini", "Language.ini");
  if (!lang.empty()) {
    Document* doc = app->OpenDocumentFile(lang);
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(dynamic_cast<CTVLResGNRLDoc*>(doc), nullptr);
  }
  // Another extension goes to the string-table template, whose reader refuses it.
  tvltest::WriteText(dir.File("archive.big"), "BIGF....");
  boxes.shown.clear();
  EXPECT_EQ(app->OpenDocumentFile(dir.File("archive.big")), nullptr);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, MbIcon::Error);
}

TEST_F(Shell, AnOpenDocumentIsActivatedNotOpenedTwice) {
  const std::string csf = WriteCsf("table.csf");
  tvltest::WriteText(dir.File("notes.txt"), "text");
  Document* table = app->OpenDocumentFile(csf);
  Document* notes = app->OpenDocumentFile(dir.File("notes.txt"));
  ASSERT_NE(table, nullptr);
  ASSERT_NE(notes, nullptr);
  ASSERT_EQ(main->ChildFrames().size(), 2u);
  EXPECT_EQ(&main->MDIGetActive()->GetDocument(), notes);

  EXPECT_EQ(app->OpenDocumentFile(dir.path.string() + "/./table.csf"), table);
  EXPECT_EQ(&main->MDIGetActive()->GetDocument(), table);
  EXPECT_EQ(app->OpenDocumentFile("\"" + dir.File("notes.txt") + "\""), notes);
  EXPECT_EQ(&main->MDIGetActive()->GetDocument(), notes);
  EXPECT_EQ(main->ChildFrames().size(), 2u);
  // The main window shows the active document's menu and name.
  EXPECT_EQ(main->windowTitle().toStdString(), "Tavrel语言编辑器 - [notes.txt]");
}

TEST_F(Shell, DocumentWindowsStayMaximisedUntilTheUserArrangesThem) {
  Document* a = app->OpenDocumentFile(WriteCsf("a.csf"));
  Document* b = app->OpenDocumentFile(WriteCsf("b.csf"));
  tvltest::WriteText(dir.File("c.txt"), "text");
  Document* c = app->OpenDocumentFile(dir.File("c.txt"));
  ASSERT_TRUE(a && b && c);
  ChildFrame* fa = app->CsfTemplate()->FramesOf(*a).front();
  ChildFrame* fb = app->CsfTemplate()->FramesOf(*b).front();
  auto title = [this] { return main->windowTitle().toStdString(); };

  // Closing the active window: the one that becomes active is maximised, its name in the title.
  ASSERT_TRUE(main->MDIGetActive()->CloseFrame());
  QApplication::processEvents();
  ASSERT_EQ(main->ChildFrames().size(), 2u);
  ASSERT_NE(main->MDIGetActive(), nullptr);
  EXPECT_TRUE(main->MDIGetActive()->SubWindow()->isMaximized());
  EXPECT_EQ(title(), "Tavrel语言编辑器 - [" + main->MDIGetActive()->windowTitle().toStdString() + "]");

  // The Window menu's entries and the keyboard's next window keep them maximised too.
  for (ChildFrame* f : {fa, fb, fa}) {
    f->ActivateFrame();
    QApplication::processEvents();
    EXPECT_EQ(main->MDIGetActive(), f);
    EXPECT_TRUE(f->SubWindow()->isMaximized());
  }
  main->MdiArea()->activateNextSubWindow();
  QApplication::processEvents();
  EXPECT_EQ(main->MDIGetActive(), fb);
  EXPECT_TRUE(fb->SubWindow()->isMaximized());

  // Tiled by the user: they stay as he put them, until he maximises one.
  ASSERT_TRUE(main->Commands().Execute(ID_WINDOW_TILE_HORZ));
  fa->ActivateFrame();
  QApplication::processEvents();
  EXPECT_EQ(main->MDIGetActive(), fa);
  EXPECT_FALSE(fa->SubWindow()->isMaximized());
  EXPECT_FALSE(fb->SubWindow()->isMaximized());
  fa->SubWindow()->showMaximized();
  fb->ActivateFrame();
  QApplication::processEvents();
  EXPECT_TRUE(fb->SubWindow()->isMaximized());
}

TEST_F(Shell, CascadeAndTileGiveEveryWindowAUsableSize) {
  tvltest::WriteText(dir.File("notes.txt"), "some text");
  tvltest::WriteText(dir.File("HeaderTemplate.ini"), kHeaderTemplate);
  for (const std::string& file :
       {WriteCsf("a.csf"), WriteCsf("b.csf"), dir.File("notes.txt"), dir.File("HeaderTemplate.ini")})
    ASSERT_NE(app->OpenDocumentFile(file), nullptr) << file;
  main->showNormal();
  main->resize(1600, 1000);
  QApplication::processEvents();
  const QRect area = main->MdiArea()->viewport()->rect();
  ASSERT_GT(area.height(), 600);
  ChildFrame* active = main->MDIGetActive();
  const QList<QMdiSubWindow*> subs = main->MdiArea()->subWindowList();
  ASSERT_EQ(subs.size(), 4);
  const int n = static_cast<int>(subs.size());
  // Cascaded, each window covers two thirds of the area each way at least; tiled, none overlaps
  // another and each has its share of the area.
  for (const unsigned command : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT}) {
    ASSERT_TRUE(main->Commands().Execute(command));
    QApplication::processEvents();
    for (QMdiSubWindow* s : subs) {
      const std::string what = std::to_string(command) + " " + s->windowTitle().toStdString();
      EXPECT_FALSE(s->isMaximized()) << what;
      EXPECT_TRUE(area.contains(s->geometry())) << what;
      EXPECT_GE(s->width(), s->minimumSizeHint().width()) << what;
      EXPECT_GE(s->height(), s->minimumSizeHint().height()) << what;
      if (command == ID_WINDOW_CASCADE) {
        EXPECT_GE(s->width(), area.width() * 2 / 3) << what;
        EXPECT_GE(s->height(), area.height() * 2 / 3) << what;
      } else {
        EXPECT_GE(s->width() * s->height(), area.width() * area.height() / n - area.width()) << what;
        for (QMdiSubWindow* other : subs)
          EXPECT_TRUE(other == s || !other->geometry().intersects(s->geometry())) << what;
      }
      // Its view shows rows of its content below the title bar.
      QWidget* view = qobject_cast<ChildFrame*>(s->widget())->GetActiveView()->GetWidget();
      EXPECT_GE(view->height(), 100) << what;
      EXPECT_GE(view->width(), 200) << what;
    }
    EXPECT_EQ(main->MDIGetActive(), active);
  }
  // Cascaded, the windows step down from the top left, the active one in front and last.
  ASSERT_TRUE(main->Commands().Execute(ID_WINDOW_CASCADE));
  const QList<QMdiSubWindow*> stack = main->MdiArea()->subWindowList(QMdiArea::StackingOrder);
  EXPECT_EQ(stack.back(), active->SubWindow());
  for (int i = 1; i < n; ++i) EXPECT_GT(stack[i]->y(), stack[i - 1]->y());
}

TEST_F(Shell, CtrlF4ClosesTheActiveDocumentWindowAskingToSave) {
  Document* table = app->OpenDocumentFile(WriteCsf("a.csf"));
  tvltest::WriteText(dir.File("notes.txt"), "text");
  Document* notes = app->OpenDocumentFile(dir.File("notes.txt"));
  ASSERT_TRUE(table && notes);
  // The user types into the text, then presses Ctrl+F4 there.
  QWidget* view = main->MDIGetActive()->GetActiveView()->GetWidget();
  QWidget* focus = tvltest::ClickForFocus(view);
  ASSERT_NE(focus, nullptr);
  QTest::keyClicks(focus, QStringLiteral("x"));
  ASSERT_TRUE(notes->IsModified());
  // Cancel keeps the window; No closes it without saving.
  boxes.script = {MbAnswer::Cancel, MbAnswer::No};
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
  QApplication::processEvents();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "是否保存对 notes.txt 的更改？");
  EXPECT_EQ(main->ChildFrames().size(), 2u);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(boxes.shown.size(), 2u);
  ASSERT_EQ(main->ChildFrames().size(), 1u);
  EXPECT_EQ(tvltest::ReadText(dir.File("notes.txt")), "text");
  // The string table is left, maximised; Ctrl+F4 from its list closes it without a question.
  ChildFrame* left = main->MDIGetActive();
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(&left->GetDocument(), table);
  EXPECT_TRUE(left->SubWindow()->isMaximized());
  focus = tvltest::ClickForFocus(left->GetActiveView()->GetWidget());
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, Qt::Key_F4, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_TRUE(main->ChildFrames().empty());
  EXPECT_EQ(boxes.shown.size(), 2u);
}

// In a small main window (the first run's on a 1280 x 720 screen, and a little larger, with the
// file pane and without) tiling keeps every window inside the document area, at its usable size:
// rows and columns where the windows do not fit side by side, and those beyond the grid cascaded
// inside the cells, so that no two windows share a spot and every title bar shows.
TEST_F(Shell, TilingInASmallWindowShowsEveryTitleBar) {
  std::vector<std::string> files;
  for (int i = 0; i < 8; ++i) files.push_back(WriteCsf("t" + std::to_string(i) + ".csf"));
  main->showNormal();
  ASSERT_NE(main->FileBar(), nullptr);
  for (int count = 1; count <= 8; ++count) {
    ASSERT_NE(app->OpenDocumentFile(files[static_cast<std::size_t>(count - 1)]), nullptr);
    for (const QSize size : {QSize(1120, 600), QSize(1115, 666), QSize(1280, 800)})
      for (const bool filePane : {true, false}) {
        main->FileBar()->setVisible(filePane);
        main->resize(size);
        QApplication::processEvents();
        for (const unsigned command : {ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT}) {
          ASSERT_TRUE(main->Commands().Execute(command));
          QApplication::processEvents();
          // The area once no window reaches beyond it (no scroll bar left from before).
          const QRect area = main->MdiArea()->viewport()->rect();
          // Bottom first: each window's title bar clear of every window in front of it.
          const QList<QMdiSubWindow*> stack =
              main->MdiArea()->subWindowList(QMdiArea::StackingOrder);
          ASSERT_EQ(stack.size(), count);
          for (qsizetype i = 0; i < stack.size(); ++i) {
            QMdiSubWindow* s = stack[i];
            const std::string what =
                std::to_string(count) + " in " + std::to_string(size.width()) + "x" +
                std::to_string(size.height()) + (filePane ? " with the file pane, " : ", ") +
                std::to_string(command) + " " + s->windowTitle().toStdString();
            EXPECT_TRUE(area.contains(s->geometry()))
                << what << " at " << s->x() << "," << s->y() << " " << s->width() << "x"
                << s->height() << " in " << area.width() << "x" << area.height();
            EXPECT_GE(s->width(), s->minimumSizeHint().width()) << what;
            EXPECT_GE(s->height(), s->minimumSizeHint().height()) << what;
            QStyleOptionTitleBar option;
            option.initFrom(s);
            const int titleHeight = s->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, s);
            const QRect title(s->geometry().topLeft(), QSize(s->width(), titleHeight));
            for (qsizetype j = 0; j < stack.size(); ++j) {
              if (j == i) continue;
              EXPECT_NE(stack[j]->pos(), s->pos()) << what << " shares its spot";
              if (j > i) {
                EXPECT_FALSE(stack[j]->geometry().intersects(title))
                    << what << ": its title bar is under " << stack[j]->windowTitle().toStdString();
              }
            }
          }
        }
      }
  }
}
