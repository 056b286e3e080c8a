// The application shell as the user meets it, offscreen: the main window's bars, boxes, panes and
// menus; the routing of every kind of file; the recent-file list; the main frame's services; the
// output pane; the program-information dialog; the window placement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLibraryInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/about_dialog.h"
#include "app/application.h"
#include "app/file_kind.h"
#include "app/main_frame.h"
#include "app/output_bar.h"
#include "app/program_info_dialog.h"
#include "editor/child_frame.h"
#include "editor/list_view.h"
#include "editor/type_pane.h"
#include "csf/resource_doc.h"
#include "inidoc/gnrl_document.h"
#include "inidoc/gnrl_view.h"
#include "inidoc/text_document.h"
#include "inidoc/text_view.h"
#include "inidoc/text_view_find_dialog.h"
#include "platform/app_paths.h"
#include "platform/command_bars.h"
#include "platform/format.h"
#include "platform/image_painter.h"
#include "platform/look_style.h"
#include "platform/message_box.h"
#include "platform/message_box_widget.h"
#include "platform/path_text.h"
#include "platform/file_dialog_widgets.h"
#include "platform/qt_text.h"
#include "platform/profile.h"
#include "platform/qt_translations.h"
#include "platform/resources.h"
#include "platform/status_bar.h"
#include "res/resource_data.h"
#include "settings/kit_settings.h"
#include "tests/app/app_fixture.h"
#include "tests/common/samples.h"
#include "tests/csf/csf_builder.h"
#include "tests/editor/editor_fixtures.h"
#include "tests/platform/file_dialog_driver.h"
#include "tests/platform/qt_test_app.h"
#include "tests/common/temp_dir.h"

using namespace tvl;

namespace {

// A language INI file of two font settings.
const char kHeaderTemplate[] =
    "HeaderTemplate Title\r\n  Font = \"Arial\"\r\n  Point = 18\r\n  Bold = No\r\nEnd\r\n"
    "HeaderTemplate Button\r\n  Font = \"Arial\"\r\n  Point = 8\r\n  Bold = Yes\r\nEnd\r\n";

class Shell : public tvltest::AppFixture {
 protected:
  // The user meets the window once it is on the screen (and kept inside it).
  void Started() override { ASSERT_TRUE(QTest::qWaitForWindowExposed(main)); }

  std::string WriteCsf(const std::string& name) {
    const Bytes bytes = tvltest::CsfBuilder().Label("GUI:OK", 1).Ascii("OK").Build();
    tvltest::WriteText(dir.File(name), std::string(bytes.begin(), bytes.end()));
    return dir.File(name);
  }
  // A sample language file copied into the test folder, or "" when the samples are absent.
  std::string SampleIni(const std::string& sample, const std::string& name) {
    const auto from = tvltest::SamplesDir() / "ini" / sample;
    std::error_code ec;
    if (!std::filesystem::exists(from, ec)) return {};
    std::filesystem::copy_file(from, dir.path / name, ec);
    return dir.File(name);
  }
  std::vector<unsigned> ToolbarIds(QToolBar* bar) {
    std::vector<unsigned> out;
    for (QAction* a : bar->actions()) out.push_back(CommandManager::CommandOf(a));
    return out;
  }
};

}  // namespace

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

namespace {

// The keys that the entries of a menu show after their tab, with their commands.
void CollectMenuKeys(const std::vector<MenuItem>& items,
                     std::vector<std::pair<unsigned, QKeySequence>>& out) {
  for (const MenuItem& item : items) {
    if (item.kind == MenuItem::Kind::Popup) CollectMenuKeys(item.items, out);
    const auto tab = item.text.find('\t');
    if (item.kind != MenuItem::Kind::Command || tab == std::string::npos) continue;
    out.emplace_back(item.id, QKeySequence::fromString(QString::fromStdString(item.text.substr(tab + 1)),
                                                       QKeySequence::PortableText));
  }
}

// The key presses a widget receives.
class KeyRecorder : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress)
      keys.push_back(static_cast<QKeyEvent*>(event)->keyCombination());
    return QObject::eventFilter(watched, event);
  }
  std::vector<QKeyCombination> keys;
};

// Presses the key at the widget that has the keyboard focus, as the window system delivers it.
void PressAtFocus(const QKeySequence& key, QWidget* fallback) {
  QWidget* focus = QApplication::focusWidget();
  const QKeyCombination k = key[0];
  QTest::keyClick(focus ? focus : fallback, k.key(), k.keyboardModifiers());
  QApplication::processEvents();
}

// Closes the text view's find dialog; the main window gets the keyboard back, as the window
// manager gives it back (the offscreen platform leaves the activation with the closed dialog).
void CloseFindDialog(QWidget* main) {
  CTextFindDialog* dlg = CTextFindDialog::Current();
  if (!dlg) return;
  dlg->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  main->windowHandle()->requestActivate();
  (void)QTest::qWaitFor([main] { return QApplication::activeWindow() == main; });
}

}  // namespace

TEST_F(Shell, EveryKeyAMenuShowsReachesItsCommandWhereTheMenuIs) {
  // Which accelerator each key press set off.
  std::vector<unsigned> fired;
  for (QShortcut* s : main->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly)) {
    const unsigned id = s->objectName().mid(5).toUInt();  // "accel<id>"
    QObject::connect(s, &QShortcut::activated, [&fired, id] { fired.push_back(id); });
  }
  // No key leaves a dialog waiting on the user: File New is cancelled, the string table's find
  // prompt answers Cancel, the text view's find dialog is closed after each key, and a guard
  // closes any other modal window.
  app->chooseNewTemplate = [](const std::vector<DocTemplate*>&) { return nullptr; };
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  guard.start(1000);

  struct Place {
    const char* name;
    std::string file;  // empty: no document
    std::vector<unsigned> menus;
  };
  tvltest::WriteText(dir.File("notes.txt"), "some text");
  tvltest::WriteText(dir.File("HeaderTemplate.ini"), kHeaderTemplate);
  const std::vector<Place> places = {
      {"no document", "", {IDR_MAINFRAME}},
      {"string table", WriteCsf("a.csf"), {IDR_CSF_TYPE, IDR_ITEM_MENU}},
      {"text", dir.File("notes.txt"), {IDR_TEXT_TYPE, IDR_TEXT_MENU}},
      {"language INI", dir.File("HeaderTemplate.ini"), {IDR_INI_TYPE, IDR_FONT_MENU}}};
  tvltest::ScriptedPrompt prompt;
  KeyRecorder recorder;
  qApp->installEventFilter(&recorder);
  for (const Place& place : places) {
    QWidget* view = nullptr;
    if (!place.file.empty()) {
      ASSERT_NE(app->OpenDocumentFile(place.file), nullptr) << place.name;
      ChildFrame* frame = main->MDIGetActive();
      ASSERT_NE(frame, nullptr);
      if (auto* table = dynamic_cast<CChildFrame*>(frame)) table->SetItemNamePrompt(&prompt);
      view = frame->GetActiveView()->GetWidget();
    }
    std::vector<std::pair<unsigned, QKeySequence>> keys;
    for (unsigned menu : place.menus) CollectMenuKeys(FindMenuResource(menu)->items, keys);
    ASSERT_FALSE(keys.empty());
    for (const auto& [id, key] : keys) {
      const QString shown = key.toString(QKeySequence::PortableText);
      // The user clicks into the document (or the empty window) and presses the key.
      QWidget* focus = tvltest::ClickForFocus(view ? view : main->MdiArea()->viewport());
      if (view) {
        ASSERT_TRUE(focus && (focus == view || view->isAncestorOf(focus))) << place.name;
      }
      fired.clear();
      recorder.keys.clear();
      PressAtFocus(key, main);
      CloseFindDialog(main);
      const bool reached = std::find(fired.begin(), fired.end(), id) != fired.end();
      // The text view's edit answers the standard editing keys itself, as its commands would.
      const bool ownKey =
          qobject_cast<QPlainTextEdit*>(focus) && fired.empty() &&
          std::find(recorder.keys.begin(), recorder.keys.end(), key[0]) != recorder.keys.end() &&
          (key == QKeySequence::Undo || key == QKeySequence::Cut || key == QKeySequence::Copy ||
           key == QKeySequence::Paste || key == QKeySequence::SelectAll);
      EXPECT_TRUE(reached || ownKey) << place.name << ": " << shown.toStdString() << " for "
                                     << id;
    }
  }
  qApp->removeEventFilter(&recorder);
}

TEST_F(Shell, PromisedKeysDoWhatTheirMenusSay) {
  // The string table: Ctrl+Z takes a deletion back, Ctrl+Y does it again.
  const Bytes bytes =
      tvltest::CsfBuilder().Label("GUI:A", 1).Ascii("a").Label("GUI:B", 1).Ascii("b").Build();
  tvltest::WriteText(dir.File("t.csf"), std::string(bytes.begin(), bytes.end()));
  auto* table = dynamic_cast<CTVLResEditorDoc*>(app->OpenDocumentFile(dir.File("t.csf")));
  ASSERT_NE(table, nullptr);
  const std::size_t items = table->GetItems().size();
  auto* list = qobject_cast<QTableView*>(main->MDIGetActive()->GetActiveView()->GetWidget());
  ASSERT_NE(list, nullptr);
  ASSERT_NE(tvltest::ClickForFocus(list->viewport(),
                                   list->visualRect(list->model()->index(0, 0)).center()),
            nullptr);
  ASSERT_TRUE(main->Commands().Execute(ID_ITEM_DELETE));
  ASSERT_EQ(table->GetItems().size(), items - 1);
  PressAtFocus(QKeySequence(Qt::CTRL | Qt::Key_Z), main);
  EXPECT_EQ(table->GetItems().size(), items);
  PressAtFocus(QKeySequence(Qt::CTRL | Qt::Key_Y), main);
  EXPECT_EQ(table->GetItems().size(), items - 1);

  // The text view: Ctrl+F opens its find dialog, Ctrl+H its replace dialog, Ctrl+A selects all.
  tvltest::WriteText(dir.File("notes.txt"), "find me");
  ASSERT_NE(app->OpenDocumentFile(dir.File("notes.txt")), nullptr);
  auto* text = dynamic_cast<CTVLResTextView*>(main->MDIGetActive()->GetActiveView());
  ASSERT_NE(text, nullptr);
  for (const auto& [key, replace] : {std::pair{Qt::Key_F, false}, std::pair{Qt::Key_H, true}}) {
    ASSERT_NE(tvltest::ClickForFocus(text), nullptr);
    PressAtFocus(QKeySequence(Qt::CTRL | key), main);
    CTextFindDialog* dlg = CTextFindDialog::Current();
    ASSERT_NE(dlg, nullptr) << replace;
    EXPECT_EQ(dlg->IsReplace(), replace);
    EXPECT_EQ(dlg->View(), text);
    CloseFindDialog(main);
  }
  ASSERT_NE(tvltest::ClickForFocus(text), nullptr);
  PressAtFocus(QKeySequence(Qt::CTRL | Qt::Key_A), main);
  EXPECT_EQ(text->textCursor().selectedText().toStdString(), "find me");

  // The language INI file: Ctrl+Z and Ctrl+Y take a change back and do it again.
  tvltest::WriteText(dir.File("HeaderTemplate.ini"), kHeaderTemplate);
  auto* ini = dynamic_cast<CTVLResGNRLDoc*>(app->OpenDocumentFile(dir.File("HeaderTemplate.ini")));
  ASSERT_NE(ini, nullptr);
  auto* iniView = dynamic_cast<CTVLResGNRLView*>(main->MDIGetActive()->GetActiveView());
  ASSERT_NE(iniView, nullptr);
  QTableView* rows = iniView->List();
  ASSERT_NE(tvltest::ClickForFocus(rows->viewport(),
                                   rows->visualRect(rows->model()->index(1, 0)).center()),
            nullptr);
  ASSERT_EQ(ini->GetItems()[1].m_nBold, 1);
  // The font toolbar shows the row the user clicked (the bold button pressed) a moment later.
  ASSERT_TRUE(QTest::qWaitFor([this] { return main->Commands().Query(ID_FONT_BOLD).checked; }));
  ASSERT_TRUE(main->Commands().Execute(ID_FONT_BOLD));
  ASSERT_EQ(ini->GetItems()[1].m_nBold, 0);
  PressAtFocus(QKeySequence(Qt::CTRL | Qt::Key_Z), main);
  EXPECT_EQ(ini->GetItems()[1].m_nBold, 1);
  PressAtFocus(QKeySequence(Qt::CTRL | Qt::Key_Y), main);
  EXPECT_EQ(ini->GetItems()[1].m_nBold, 0);
}

TEST_F(Shell, QtsOwnButtonsSpeakChinese) {
  // A folder without Qt's translation: nothing is installed from it, and nothing fails.
  EXPECT_FALSE(InstallQtTranslations(QString::fromStdString(dir.path.string())));
  const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm";
  if (!QFileInfo::exists(qm)) GTEST_SKIP() << "Qt's Chinese translation is not installed";
  // The program installed it at start-up.
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "取消");
  EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text().toStdString(), "确定");
  EXPECT_TRUE(InstallQtTranslations());
}

namespace {

// Runs in a process of its own, where no QApplication exists yet: the program's QApplication made
// under a locale that is not Chinese, then a file dialog's list of a known file. Says on standard
// error what it found wrong, and returns how many checks failed.
int QtDialogsUnderTheCLocale() {
  int failures = 0;
  auto check = [&failures](bool ok, const std::string& what) {
    if (!ok) {
      ++failures;
      std::fprintf(stderr, "%s\n", what.c_str());
    }
  };
  setenv("LANG", "C.UTF-8", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  for (const char* name : {"LANGUAGE", "LC_TIME", "LC_MESSAGES", "LC_NUMERIC"}) unsetenv(name);
  static int argc = 1;
  static char name[] = "tvl_locale_check";
  static char* argv[] = {name, nullptr};
  const auto app = CreateQtApplication(argc, argv);

  // The environment and the C library's locale are the user's again: numbers in files keep
  // their form.
  const char* all = std::getenv("LC_ALL");
  check(all && std::string(all) == "C.UTF-8", "LC_ALL not restored");
  for (const char* unset : {"LANGUAGE", "LC_TIME", "LC_MESSAGES", "LC_NUMERIC"})
    check(std::getenv(unset) == nullptr, std::string(unset) + " left set");
  const std::string cLocale = std::setlocale(LC_ALL, nullptr);
  check(cLocale == "C.UTF-8", "C library locale " + cLocale);
  char number[16];
  std::snprintf(number, sizeof number, "%.1f", 1.5);
  check(std::string(number) == "1.5", std::string("number written as ") + number);

  // A file of 11 bytes changed on 14 December 2023 at 13:05, as the file dialog lists it.
  tvltest::TempDir dir;
  const std::string file = dir.Write("notes.txt", "hello text\n");
  std::tm when{};
  when.tm_year = 2023 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 14;
  when.tm_hour = 13;
  when.tm_min = 5;
  when.tm_isdst = -1;
  const std::time_t t = std::mktime(&when);
  const utimbuf times{t, t};
  check(utime(file.c_str(), &times) == 0, "cannot set the file's time");
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setDirectory(QString::fromStdString(dir.path.string()));
  auto* model = dialog.findChild<QFileSystemModel*>();
  check(model != nullptr, "the dialog has no file model");
  if (model) {
    const QModelIndex name = model->index(QString::fromStdString(file));
    auto cell = [&](int column) { return model->index(name.row(), column, name.parent()).data().toString(); };
    (void)QTest::qWaitFor([&] { return name.isValid() && !cell(3).isEmpty(); }, 30000);
    const QString size = cell(1), type = cell(2), date = cell(3);
    check(size == QStringLiteral("11 字节"), "size " + size.toStdString());
    check(date == QStringLiteral("2023/12/14 13:05"), "date " + date.toStdString());
    check(!type.isEmpty() && std::none_of(type.begin(), type.end(),
                                          [](QChar c) { return c.isLetter() && c.unicode() < 128; }),
          "type " + type.toStdString());
  }
  return failures;
}

[[noreturn]] void CheckQtDialogsSpeakChineseUnderTheCLocale() {
  const int failures = QtDialogsUnderTheCLocale();
  std::fflush(stderr);
  std::_Exit(failures == 0 ? 0 : 1);
}

}  // namespace

TEST(QtLocale, QtsDialogsShowChineseDatesSizesAndTypesUnderTheCLocale) {
  // In a fresh process: Qt reads the locale once, when its application object is made.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CheckQtDialogsSpeakChineseUnderTheCLocale(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Shell, RecentFilesKeptInTheProfile) {
  std::vector<std::string> opened;
  for (const char* name : {"1.csf", "2.csf", "3.csf", "4.csf", "5.csf", "6.csf"}) {
    ASSERT_NE(app->OpenDocumentFile(WriteCsf(name)), nullptr);
    opened.push_back(CanonicalDocumentPath(dir.File(name)));
  }
  ASSERT_EQ(app->RecentFiles().Entries().size(), 5u);
  EXPECT_EQ(app->RecentFiles().Entries().front(), opened.back());
  Stop();
  // Written when the program ends; read back at the next start.
  const std::string ini = tvltest::ReadText(ProfilePath());
  EXPECT_NE(ini.find("[Recent File List]"), std::string::npos);
  EXPECT_NE(ini.find("File1=" + opened.back()), std::string::npos);
  EXPECT_EQ(ini.find(opened.front()), std::string::npos);
  Start();
  ASSERT_EQ(app->RecentFiles().Entries().size(), 5u);
  EXPECT_EQ(app->RecentFiles().Entries()[4], opened[1]);

  // The File menu lists them; choosing one opens it; one that no longer opens leaves the list.
  QMenu* file = main->menuBar()->actions()[0]->menu();
  emit file->aboutToShow();
  QStringList recent;
  for (QAction* a : file->actions()) {
    const unsigned id = CommandManager::CommandOf(a);
    if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST && a->isVisible()) recent << a->text();
  }
  ASSERT_EQ(recent.size(), 5);
  EXPECT_TRUE(recent[0].startsWith("&1 "));
  EXPECT_TRUE(recent[0].endsWith("6.csf"));
  std::filesystem::remove(dir.path / "2.csf");
  EXPECT_TRUE(main->Commands().Execute(ID_FILE_MRU_FIRST + 4));
  EXPECT_EQ(app->RecentFiles().Entries().size(), 4u);
  EXPECT_TRUE(main->Commands().Execute(ID_FILE_MRU_FIRST));
  ASSERT_NE(main->MDIGetActive(), nullptr);
  EXPECT_EQ(main->MDIGetActive()->GetDocument().GetPathName(), opened.back());
}

TEST_F(Shell, AFileNameThatIsNotUtf8KeepsItsBytes) {
  // "中文.csf" in the legacy code page, as unpacked Chinese archives name files.
  const std::string name = "\xD6\xD0\xCE\xC4.csf";
  const std::string path = CanonicalDocumentPath(WriteCsf(name));
  const QString shown = QString::fromUtf8("中文.csf");
  auto listedNames = [&] {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
      if (e.path().extension() == ".csf") out.push_back(e.path().filename().string());
    return out;
  };
  // The window's title, the main window's title and the Window menu show the name decoded.
  auto expectShown = [&] {
    ChildFrame* frame = main->MDIGetActive();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetDocument().GetPathName(), path);
    EXPECT_EQ(frame->windowTitle(), shown);
    EXPECT_EQ(frame->SubWindow()->windowTitle(), shown);
    EXPECT_EQ(main->windowTitle(), QString::fromUtf8("Tavrel语言编辑器 - [中文.csf]"));
    QStringList windows;
    for (QAction* top : main->menuBar()->actions()) {
      if (!top->menu()) continue;
      emit top->menu()->aboutToShow();
      for (QAction* a : top->menu()->actions())
        if (a->isCheckable() && a->text().startsWith("&1 ")) windows << a->text();
    }
    EXPECT_EQ(windows, QStringList{"&1 " + shown});
  };

  // From the command line.
  Stop();
  app = std::make_unique<CTVLResEditorApp>();
  app->installDialogServices = false;
  ASSERT_TRUE(app->InitInstance({dir.path.string() + "/" + name}));
  main = app->MainFrame();
  expectShown();
  // Saved under its own name, not a UTF-8 one.
  std::filesystem::remove(path);
  EXPECT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(listedNames(), std::vector<std::string>{name});

  // Kept in the recent-file list as bytes, shown decoded, opened from there.
  Stop();
  EXPECT_NE(tvltest::ReadText(ProfilePath()).find("File1=" + path), std::string::npos);
  Start();
  ASSERT_EQ(app->RecentFiles().Entries(), std::vector<std::string>{path});
  QMenu* file = main->menuBar()->actions()[0]->menu();
  emit file->aboutToShow();
  QStringList recent;
  for (QAction* a : file->actions())
    if (CommandManager::CommandOf(a) == ID_FILE_MRU_FIRST && a->isVisible()) recent << a->text();
  ASSERT_EQ(recent.size(), 1);
  EXPECT_TRUE(recent[0].endsWith("/" + shown)) << recent[0].toStdString();
  EXPECT_TRUE(main->Commands().Execute(ID_FILE_MRU_FIRST));
  expectShown();
  EXPECT_EQ(app->RecentFiles().Entries(), std::vector<std::string>{path});
  EXPECT_TRUE(boxes.shown.empty());
}

// Save As of a table whose name holds a byte no decode accepts (Latin-1, or GBK with a stray
// byte), then Enter in Qt's dialog: that very file is replaced, no file named with U+FFFD
// appears beside it, and the recent-file list holds each name once.
TEST_F(Shell, SaveAsOfANameWithACarriedByteReplacesThatFile) {
  QtFileDialogs qtDialogs;
  ScopedFileDialogs scope(&qtDialogs);
  std::vector<std::string> names = {"caf\xE9.csf", "\xD6\xD0\xCE\xC4\xFF.csf"};
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    const std::string path = CanonicalDocumentPath(WriteCsf(name));
    paths.insert(paths.begin(), path);
    ASSERT_NE(app->OpenDocumentFile(path), nullptr);
    // The user turns to Save As once the table's window has the focus.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
          QWidget* focus = QApplication::focusWidget();
          return focus && main->MDIGetActive() && main->MDIGetActive()->isAncestorOf(focus);
        },
        10000));
    const auto before = std::filesystem::last_write_time(path);
    std::filesystem::last_write_time(path, before - std::chrono::hours(1));
    QString shown, asked;
    {
      tvltest::AcceptFileDialog accept(shown, asked, true);
      EXPECT_TRUE(main->Commands().Execute(ID_FILE_SAVE_AS));
    }
    EXPECT_EQ(shown, QtText(PathForDisplay(name)));
    EXPECT_FALSE(shown.contains(QChar(0xFFFD))) << "the byte is carried, not replaced";
    EXPECT_TRUE(asked.contains(shown)) << asked.toStdString();
    EXPECT_GT(std::filesystem::last_write_time(path), before - std::chrono::hours(1));
    EXPECT_EQ(main->MDIGetActive()->GetDocument().GetPathName(), path);
  }
  std::vector<std::string> listed;
  for (const auto& e : std::filesystem::directory_iterator(dir.path))
    if (e.path().extension() == ".csf") listed.push_back(e.path().filename().string());
  std::sort(listed.begin(), listed.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(listed, names);
  EXPECT_EQ(app->RecentFiles().Entries(), paths);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Shell, FileOpenOffersEveryTemplateAndAllFiles) {
  dialogs.answers.push_back(WriteCsf("t.csf"));
  EXPECT_TRUE(main->Commands().Execute(ID_FILE_OPEN));
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].title, "打开");
  EXPECT_EQ(dialogs.requests[0].filter,
            "C&C 语言文件 (*.CSF)|*.csf|C&C 文本文件 (*.TXT)|*.txt|C&C 资源文件 (*.INI)|*.ini|"
            "所有文件 (*.*)|*.*||");
  EXPECT_EQ(main->ChildFrames().size(), 1u);
  // File New: the chosen template's new, empty document.
  app->chooseNewTemplate = [](const std::vector<DocTemplate*>& t) { return t[1]; };
  EXPECT_TRUE(main->Commands().Execute(ID_FILE_NEW));
  ASSERT_EQ(main->ChildFrames().size(), 2u);
  EXPECT_NE(dynamic_cast<CTVLResTextDoc*>(&main->MDIGetActive()->GetDocument()), nullptr);
  EXPECT_EQ(main->MDIGetActive()->windowTitle(), "C&CTXT1");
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

TEST_F(Shell, ProgramInformationDialog) {
  CProgramInfoDlg dlg(main);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "程序信息");
  EXPECT_EQ(dlg.ControlText(IDCANCEL), "游戏支持信息");
  EXPECT_EQ(dlg.ControlText(IDC_PROGRAM_TEXT).rfind("程序声明：\n    一、", 0), 0u);
  int result = -1;
  QObject::connect(&dlg, &QDialog::finished, [&](int r) { result = r; });
  dlg.show();
  // Esc switches the view and does not close the dialog.
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.windowTitle().toStdString(), "游戏支持信息");
  EXPECT_EQ(dlg.ControlText(IDCANCEL), "程序信息");
  EXPECT_EQ(dlg.ControlText(IDC_PROGRAM_TEXT).rfind("目前只支持编辑语言CSF文件的游戏：\n    NOX\n", 0),
            0u);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "程序信息");
  EXPECT_EQ(dlg.ControlText(IDCANCEL), "游戏支持信息");
  EXPECT_EQ(result, -1);
  // The window manager's close button ends it as OK does.
  dlg.close();
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(Shell, ProgramInformationBelongsToTheMainWindow) {
  // Help > 程序信息: modal, owned by the main window (so the window manager keeps it in front
  // of it), with the program's icon; OK ends it.
  EXPECT_EQ(main->windowIcon().pixmap(16).toImage(), ImageIcon(IDI_MAINFRAME).pixmap(16).toImage());
  tvltest::ModalScript<CProgramInfoDlg> script([&](CProgramInfoDlg* dlg) {
    EXPECT_TRUE(tvltest::OwnedModalDialog(dlg, main));
    dlg->ControlAs<QAbstractButton>(IDOK)->click();
    EXPECT_FALSE(dlg->isVisible());
  });
  EXPECT_TRUE(main->Commands().Execute(ID_PROGRAM_INFO));
}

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

TEST_F(Shell, AboutBox) {
  // Built from its template with the link to the program's folder.
  CAboutDlg about(main);
  EXPECT_EQ(about.windowTitle().toStdString(), "关于 TVLResEditor");
  EXPECT_EQ(about.ControlText(IDC_ABOUT_VERSION), "TVLResEditor 版本 3.00 Alpha");
  EXPECT_NE(about.ControlText(IDC_ABOUT_LINK).find("file://"), std::string::npos);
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
