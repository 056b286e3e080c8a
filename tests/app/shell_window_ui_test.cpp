// The main window as the user meets it, offscreen: its bars, boxes and commands, the find box's
// recent texts, the status services, the submenu delay, the owner of a message box.
#include <QCursor>
#include <QMessageBox>
#include <QStatusTipEvent>

#include "tests/app/shell_fixture.h"

using namespace tvl;
using tvltest::kHeaderTemplate;
using tvltest::Shell;

TEST_F(Shell, MainWindowAsTheUserSeesIt) {
  EXPECT_EQ(main->windowTitle().toStdString(), "Tavrel语言编辑器");
  EXPECT_TRUE(main->isVisible());
  // The conversion table loaded without a message.
  EXPECT_FALSE(main->GetConversionTable().empty());
  EXPECT_TRUE(boxes.shown.empty());

  // Four toolbars in one row at the top: 128, 165, 169, 167.
  QToolBar* bars[] = {main->ToolBar(IDR_MAINFRAME), main->ToolBar(IDR_EDIT_TOOLBAR),
                      main->ToolBar(IDR_FONT_TOOLBAR), main->ToolBar(IDR_FIND_TOOLBAR)};
  const char* titles[] = {"标准工具栏", "编辑工具栏", "字体工具栏", "查找工具栏"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(bars[i], nullptr);
    EXPECT_EQ(main->toolBarArea(bars[i]), Qt::TopToolBarArea);
    EXPECT_FALSE(main->toolBarBreak(bars[i]));
    EXPECT_EQ(bars[i]->windowTitle().toStdString(), titles[i]);
    EXPECT_TRUE(bars[i]->isVisible());
    if (i > 0) {
      EXPECT_EQ(bars[i]->y(), bars[0]->y());
      EXPECT_GT(bars[i]->x(), bars[i - 1]->x());
    }
  }
  EXPECT_EQ(ToolbarIds(bars[0]), (std::vector<unsigned>{57601, 57603, 32860, 0, 57635, 57634,
                                                        57637, 0, 57643, 57644, 0, 32804, 0, 57648,
                                                        57651, 57652, 32823, 0, 57664}));
  EXPECT_EQ(ToolbarIds(bars[1]), (std::vector<unsigned>{32776, 32775, 32777, 0, 32800, 32801}));
  // The find box in place of 57636, the font boxes in place of 32861, 32862, 32864.
  EXPECT_EQ(ToolbarIds(bars[3]), (std::vector<unsigned>{0, 32803, 32802}));
  EXPECT_EQ(ToolbarIds(bars[2]), (std::vector<unsigned>{0, 0, 32863, 0}));
  ToolbarComboBox* find = FindToolbarComboButton(IDC_FIND_BOX);
  ASSERT_NE(find, nullptr);
  EXPECT_TRUE(find->isEditable());
  EXPECT_EQ(find->width(), 150);
  EXPECT_EQ(find->parentWidget(), bars[3]);
  ToolbarComboBox* fonts = FindToolbarComboButton(IDC_FONT_NAME_BOX);
  ASSERT_NE(fonts, nullptr);
  EXPECT_FALSE(fonts->isEditable());
  EXPECT_EQ(fonts->width(), 150);
  ToolbarComboBox* sizes = FindToolbarComboButton(IDC_FONT_SIZE_BOX);
  ASSERT_NE(sizes, nullptr);
  EXPECT_EQ(sizes->width(), 50);
  ASSERT_EQ(sizes->GetCount(), 15);
  EXPECT_EQ(sizes->GetItem(0), "8");
  EXPECT_EQ(sizes->GetItem(12), "28");
  EXPECT_EQ(sizes->GetItem(13), "36");
  EXPECT_EQ(sizes->GetItem(14), "48");
  ToolbarEditBox* value = FindToolbarEditButton(IDC_VALUE_BOX);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->width(), 100);
  EXPECT_EQ(value->parentWidget(), bars[2]);

  // The status bar: message, counts (empty), Caps, Num, Scroll.
  StatusBar* status = main->GetStatusBar();
  ASSERT_EQ(status->PaneCount(), 5);
  const unsigned ids[] = {0, 102, 59137, 59138, 59139};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(status->PaneId(i), ids[i]);
  EXPECT_EQ(status->PaneText(1), "");
  EXPECT_EQ(status->Message().toStdString(), "就绪");

  // The panes: file pane left and hidden, output at the bottom, info to its right.
  EXPECT_EQ(main->dockWidgetArea(main->FileBar()), Qt::LeftDockWidgetArea);
  EXPECT_FALSE(main->FileBar()->isVisible());
  EXPECT_EQ(main->FileBar()->windowTitle().toStdString(), "文件栏");
  EXPECT_EQ(main->dockWidgetArea(main->OutputBar()), Qt::BottomDockWidgetArea);
  EXPECT_EQ(main->dockWidgetArea(main->InfoBar()), Qt::BottomDockWidgetArea);
  EXPECT_TRUE(main->OutputBar()->isVisible());
  EXPECT_TRUE(main->InfoBar()->isVisible());
  EXPECT_GT(main->InfoBar()->x(), main->OutputBar()->x());
  EXPECT_EQ(main->InfoBar()->y(), main->OutputBar()->y());
  EXPECT_EQ(main->OutputBar()->windowTitle().toStdString(), "输出栏");
  EXPECT_EQ(main->InfoBar()->windowTitle().toStdString(), "信息栏");
  EXPECT_EQ(main->OutputBar()->Edit()->objectName(), "edit1041");
  EXPECT_EQ(main->InfoBar()->Edit()->objectName(), "edit1043");

  // The docking area's menu lists the toolbars and the panes, checked while shown.
  std::unique_ptr<QMenu> dockMenu(main->createPopupMenu());
  QStringList entries;
  for (QAction* a : dockMenu->actions()) entries << a->text() + (a->isChecked() ? "+" : "-");
  EXPECT_EQ(entries, (QStringList{"标准工具栏+", "查找工具栏+", "编辑工具栏+", "字体工具栏+",
                                  "文件栏-", "输出栏+", "信息栏+"}));
  dockMenu->actions()[6]->trigger();
  EXPECT_FALSE(main->InfoBar()->isVisible());

  // Menu 128 and the accelerator table.
  QStringList menus;
  for (QAction* a : main->menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"文件(&F)", "查看(&V)", "帮助(&H)"}));
  QStringList keys;
  for (QShortcut* s : main->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly))
    keys << s->key().toString(QKeySequence::PortableText);
  EXPECT_EQ(keys.size(), 16);
  for (const char* k : {"Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+Z", "Alt+Backspace", "Ctrl+Y",
                        "Ctrl+X", "Shift+Del", "Ctrl+C", "Ctrl+Ins", "Ctrl+V", "Shift+Ins",
                        "Ctrl+F", "Ctrl+H", "F6", "Shift+F6"})
    EXPECT_TRUE(keys.contains(k)) << k;
}

// A toolbar button's prompt shows while the pointer is on the button, and "就绪" comes back once
// it has left: when the button hears it leave, and when it does not (the leave went astray while
// the button was covered or blocked).
TEST_F(Shell, TheStatusBarIsReadyAgainOnceThePointerLeavesAButton) {
  QToolBar* bar = main->ToolBar(IDR_MAINFRAME);
  ASSERT_NE(bar, nullptr);
  QWidget* button = nullptr;
  for (QAction* a : bar->actions())
    if (CommandManager::CommandOf(a) == ID_WINDOW_LIST) button = bar->widgetForAction(a);
  ASSERT_NE(button, nullptr);
  StatusBar* status = main->GetStatusBar();
  const QString prompt = QString::fromUtf8("管理当前打开的窗口");
  QWidget* away = main->MdiArea()->viewport();
  const auto pointTo = [](QWidget* w) {
    QCursor::setPos(w->mapToGlobal(w->rect().center()));
    QTest::mouseMove(w, w->rect().center());
  };
  ASSERT_TRUE(tvltest::ClickForFocus(away));
  for (const bool leaveHeard : {true, false}) {
    SCOPED_TRACE(leaveHeard ? "leave heard" : "leave lost");
    if (leaveHeard) {
      pointTo(button);
    } else {
      pointTo(away);
      QStatusTipEvent tip(button->statusTip());  // as the button sends it when entered
      QApplication::sendEvent(button, &tip);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->Message() == prompt; }))
        << status->Message().toStdString();
    // The prompt stays while the pointer rests on the button.
    if (leaveHeard) {
      main->OnIdle();
      EXPECT_EQ(status->Message(), prompt);
    }
    pointTo(away);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->Message().toStdString() == "就绪"; }))
        << status->Message().toStdString();
  }
}

TEST_F(Shell, CommandsWithoutTheirPartAreDisabled) {
  CommandManager& cm = main->Commands();
  EXPECT_FALSE(cm.Query(ID_SAVE_ALL).enabled);
  EXPECT_FALSE(cm.Query(ID_BIG_EXTRACT_TO_GAME).enabled);
  EXPECT_FALSE(cm.Query(ID_TYPE_NEW).enabled);  // the new-type switch is off
  EXPECT_TRUE(cm.Query(ID_FILE_OPEN).enabled);
  EXPECT_TRUE(cm.Query(ID_APP_ABOUT).enabled);
  EXPECT_TRUE(cm.Query(ID_PROGRAM_INFO).enabled);
  EXPECT_FALSE(cm.Query(ID_FILE_SAVE).enabled);  // no document
  // The options start on and show their check marks; the command flips them.
  EXPECT_TRUE(cm.Query(ID_AUTO_TRADITIONAL).checked);
  EXPECT_TRUE(cm.Query(ID_FIND_BY_NAME).checked);
  cm.Execute(ID_AUTO_TRADITIONAL);
  EXPECT_FALSE(cm.Query(ID_AUTO_TRADITIONAL).checked);
  EXPECT_EQ(main->IsAutoTraditional(), 0);
  main->OnIdle();
  QAction* button = nullptr;
  for (QAction* a : main->ToolBar(IDR_EDIT_TOOLBAR)->actions())
    if (CommandManager::CommandOf(a) == ID_AUTO_TRADITIONAL) button = a;
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isChecked());
  cm.Execute(ID_AUTO_TRADITIONAL);
  main->OnIdle();
  EXPECT_TRUE(button->isChecked());
  // Pane toggles carry their check marks.
  EXPECT_TRUE(cm.Query(ID_OUTPUT_BAR).checked);
  cm.Execute(ID_OUTPUT_BAR);
  EXPECT_FALSE(main->OutputBar()->isVisible());
  EXPECT_FALSE(cm.Query(ID_OUTPUT_BAR).checked);
  cm.Execute(ID_OUTPUT_BAR);
  EXPECT_TRUE(main->OutputBar()->isVisible());
  EXPECT_FALSE(cm.Query(ID_FILE_BAR).checked);
}

TEST_F(Shell, ASwitchedOnToolbarButtonIsPlainToSee) {
  // A switch of the toolbars (繁, 名, and B for an INI file): on and off differ at a glance, not
  // by a faint frame.
  main->resize(1600, 1000);
  QApplication::processEvents();
  for (const auto& [bar, id] : {std::pair{IDR_EDIT_TOOLBAR, ID_AUTO_TRADITIONAL},
                                std::pair{IDR_EDIT_TOOLBAR, ID_FIND_BY_NAME}}) {
    QToolBar* toolbar = main->ToolBar(bar);
    QToolButton* button = nullptr;
    for (QAction* a : toolbar->actions())
      if (CommandManager::CommandOf(a) == id) button = qobject_cast<QToolButton*>(toolbar->widgetForAction(a));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isVisible()) << id;
    main->OnIdle();
    ASSERT_TRUE(button->isChecked()) << id;  // both options start on
    const QImage on = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(main->Commands().Execute(id));
    main->OnIdle();
    ASSERT_FALSE(button->isChecked()) << id;
    const QImage off = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(on.size(), off.size());
    // Pixels whose colour changes clearly (by more than a quarter of the range over R, G, B).
    int changed = 0;
    for (int y = 0; y < on.height(); ++y) {
      for (int x = 0; x < on.width(); ++x) {
        const QRgb a = on.pixel(x, y), b = off.pixel(x, y);
        const int d = std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                      std::abs(qBlue(a) - qBlue(b));
        if (d > 3 * 64) ++changed;
      }
    }
    EXPECT_GT(changed, on.width() * on.height() / 4)
        << id << ": " << changed << " of " << on.width() << "x" << on.height();
  }
}

TEST_F(Shell, FindBoxKeepsTenRecentTexts) {
  ToolbarComboBox* box = FindToolbarComboButton(IDC_FIND_BOX);
  auto enter = [&](const char* text) {
    box->setEditText(QString::fromUtf8(text));
    return main->GetFindText(false);
  };
  auto items = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < box->GetCount(); ++i) out.push_back(box->GetItem(i));
    return out;
  };
  EXPECT_EQ(enter("  a \t"), "a");
  enter("b");
  enter("c");
  EXPECT_EQ(items(), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(enter("B"), "B");
  EXPECT_EQ(items(), (std::vector<std::string>{"B", "c", "a"}));
  EXPECT_EQ(box->GetText(), "B");
  for (int i = 0; i < 11; ++i) enter(std::to_string(i).c_str());
  EXPECT_EQ(box->GetCount(), 10);
  EXPECT_EQ(box->GetItem(0), "10");
  // Searching returns nothing and, without a string-table frame, changes nothing else.
  box->setEditText("x");
  EXPECT_EQ(main->GetFindText(true), "");
}

TEST_F(Shell, StatusServices) {
  main->SetCountsText(" 类型数:1  当前项目数:2  总计:3");
  EXPECT_EQ(main->GetStatusBar()->PaneText(1).toStdString(), " 类型数:1  当前项目数:2  总计:3");
  // The reader's progress: pane 0, clamped, taken away with -1.
  StatusProgress().EnableStatusProgress(100);
  ASSERT_TRUE(main->GetStatusBar()->Progress(0)->shown);
  StatusProgress().SetStatusProgress(150);
  EXPECT_EQ(main->GetStatusBar()->Progress(0)->pos, 100);
  StatusProgress().EnableStatusProgress(-1);
  EXPECT_FALSE(main->GetStatusBar()->Progress(0)->shown);
  main->EnableStatusProgress(12, 100, false, Qt::cyan, Qt::blue, Qt::blue);  // no such pane
  main->SetStatusProgress(12, 5);
  // The edit toolbar comes back when a string table asks for it.
  main->ToolBar(IDR_EDIT_TOOLBAR)->hide();
  main->ShowEditToolBar(IDR_FIND_TOOLBAR);
  EXPECT_FALSE(main->ToolBar(IDR_EDIT_TOOLBAR)->isVisible());
  main->ShowEditToolBar(IDR_EDIT_TOOLBAR);
  EXPECT_TRUE(main->ToolBar(IDR_EDIT_TOOLBAR)->isVisible());
  // The font box is filled once.
  main->FillFontCombo();
  const int fonts = FindToolbarComboButton(IDC_FONT_NAME_BOX)->GetCount();
  main->FillFontCombo();
  EXPECT_EQ(FindToolbarComboButton(IDC_FONT_NAME_BOX)->GetCount(), fonts);
  // The clipboard item survives documents and is the main frame's.
  CResItem item;
  item.m_strName = "Foo";
  item.m_nOp = ITEM_COPY;
  main->SetClipItem(item);
  EXPECT_TRUE(main->IsClipFull());
  main->ClearClipItem();
  EXPECT_FALSE(main->IsClipFull());
  // The new-type switch enables command 32778.
  main->SetNewTypeEnabled(true);
  EXPECT_TRUE(main->Commands().Query(ID_TYPE_NEW).enabled);
}

TEST_F(Shell, SubmenuDelayFromTheProfile) {
  EXPECT_EQ(SubmenuDelay(), 500);  // no MenuShowDelay: 500 ms
  Stop();
  tvltest::WriteText(ProfilePath(), "[Control Panel]\nMenuShowDelay=9000\n");
  Start();
  EXPECT_EQ(SubmenuDelay(), 5000);
  Stop();
  tvltest::WriteText(ProfilePath(), "[Control Panel]\nMenuShowDelay=120\n");
  Start();
  EXPECT_EQ(SubmenuDelay(), 120);
  EXPECT_EQ(QApplication::style()->styleHint(QStyle::SH_Menu_SubMenuPopupDelay), 120);
}

// A message box belongs to the window the user is in: the open dialog, else the main window, also
// right after a dialog closed and before the window system has made another window active. It is
// centred on its owner and carries its icon.
TEST_F(Shell, MessageBoxesBelongToTheWindowTheUserIsIn) {
  QtMessageBoxes real;
  ScopedMessageBoxService scope(&real);
  const auto expectOwned = [](QWidget* owner) {
    return tvltest::ModalScript<QMessageBox>([owner](QMessageBox* box) {
      EXPECT_TRUE(tvltest::OwnedModalDialog(box, owner));
      EXPECT_FALSE(box->icon() == QMessageBox::NoIcon);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
      const QPoint off = box->frameGeometry().center() - owner->frameGeometry().center();
      EXPECT_LE(off.manhattanLength(), 40) << off.x() << "," << off.y();
      box->buttons().front()->click();
    });
  };
  // A dialog has just gone: nothing is active.
  {
    QDialog passing(main);
    passing.show();
    passing.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&passing));
    passing.hide();
  }
  {
    auto script = expectOwned(main);
    ShowMessage("找不到", "信息", MbIcon::Information);
  }
  // While a dialog is open, its messages belong to it.
  tvltest::ModalScript<CProgramInfoDlg> dialog([&](CProgramInfoDlg* dlg) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    {
      auto script = expectOwned(dlg);
      ShowMessage("文件错误", "错误", MbIcon::Error);
    }
    dlg->EndDialog(1);
  });
  ASSERT_TRUE(main->Commands().Execute(ID_PROGRAM_INFO));
}
