// The Qt half of the user-interface layer, offscreen: menus, toolbars and accelerators from the
// resources with their routing and update rules, dialogs from templates, toolbar boxes, the
// status bar, docking panes, and documents in frames (open, activate, close, save).
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolBar>

#include "platform/command_bars.h"
#include "platform/dock_pane.h"
#include "platform/file_dialog_widgets.h"
#include "platform/file_dialogs.h"
#include "platform/application.h"
#include "platform/child_frame.h"
#include "platform/doc_template.h"
#include "platform/mdi_frame.h"
#include "platform/message_box.h"
#include "platform/message_box_widget.h"
#include "platform/resources.h"
#include "platform/standard_ids.h"
#include "platform/status_bar.h"
#include "platform/template_dialog.h"
#include "res/resource_data.h"
#include "tests/common/modal_guard.h"
#include "tests/common/temp_dir.h"
#include "tests/platform/qt_test_app.h"

using namespace tvl;

namespace {

// Returns the first action whose command id equals id, or nullptr when none carries it.
QAction* FindAction(const QList<QAction*>& actions, unsigned id) {
  for (QAction* a : actions)
    if (CommandManager::CommandOf(a) == id) return a;
  return nullptr;
}

class UiWidgets : public ::testing::Test {
 protected:
  // Every widget test, and the document fixture through its own SetUp, runs tvltest::TestApp()
  // before building any widget.
  void SetUp() override { tvltest::TestApp(); }
};

}  // namespace

TEST_F(UiWidgets, ContextMenuFromDataRoutesToItsOwnerFirst) {
  // The owner map passed to CreatePopupMenu is asked before the chain from SetChainProvider, so
  // the owner's handler and update rule for ID_COPY_ALL win over main's.
  CommandManager cm;
  CommandMap main, owner;
  int mainCopies = 0, ownerCopies = 0;
  bool ownerHasText = false;
  main.On(ID_COPY_ALL, [&] { ++mainCopies; });
  main.On(ID_OUTPUT_BAR, [] {});
  owner.On(ID_COPY_ALL, [&] { ++ownerCopies; },
           [&](CommandUi& ui) { ui.enabled = ownerHasText; });
  cm.SetChainProvider([&] { return CommandChain{&main}; });

  QWidget parent;
  std::unique_ptr<QMenu> menu(cm.CreatePopupMenu(IDR_COPY_MENU, &parent, &owner));
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(texts, (QStringList{"选择复制(&C)", "全部复制(&A)", "-", "输出栏(&O)"}));

  // UpdateMenu runs the update rules; ID_COPY_ALL is disabled because the owner's rule says so
  // while ownerHasText is false, even though main also handles the command.
  cm.UpdateMenu(menu.get());
  QAction* copyAll = FindAction(menu->actions(), ID_COPY_ALL);
  EXPECT_FALSE(copyAll->isEnabled());
  EXPECT_FALSE(FindAction(menu->actions(), ID_COPY_SELECTION)->isEnabled());  // nobody handles it
  // main handles ID_OUTPUT_BAR with no update rule, and a handled command without a rule stays
  // enabled.
  EXPECT_TRUE(FindAction(menu->actions(), ID_OUTPUT_BAR)->isEnabled());
  ownerHasText = true;
  cm.UpdateMenu(menu.get());
  EXPECT_TRUE(copyAll->isEnabled());
  // Triggering reaches only the owner's handler; main's counter must stay at zero.
  copyAll->trigger();
  EXPECT_EQ(ownerCopies, 1);
  EXPECT_EQ(mainCopies, 0);
  // The status tip comes from the command's prompt string in the resources.
  EXPECT_EQ(copyAll->statusTip().toStdString(), "将输出窗口中的所有内容复制到系统剪切板上");
}

TEST_F(UiWidgets, MenuBarPlaceholdersAndChecks) {
  CommandManager cm;
  CommandMap main;
  bool on = true;
  // The update rule reports the checked state; the menu reads it only when it is about to show.
  main.On(ID_VIEW_STATUS_BAR, [&] { on = !on; }, [&](CommandUi& ui) { ui.checked = on; });
  cm.SetChainProvider([&] { return CommandChain{&main}; });
  // The expander replaces the ID_VIEW_TOOLBARS placeholder with the actions it returns each time
  // the popup opens.
  cm.SetMenuExpander(ID_VIEW_TOOLBARS, [](QMenu* m) {
    auto* a = new QAction(QStringLiteral("标准工具栏"), m);
    return QList<QAction*>{a};
  });
  QMenuBar bar;
  cm.FillMenuBar(&bar, *FindMenuResource(IDR_MAINFRAME));
  ASSERT_EQ(bar.actions().size(), 3);
  QMenu* view = bar.actions()[1]->menu();
  ASSERT_NE(view, nullptr);
  // Emitting aboutToShow by hand runs the update rules as opening the menu would.
  emit view->aboutToShow();
  QAction* status = FindAction(view->actions(), ID_VIEW_STATUS_BAR);
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->isChecked());
  status->trigger();
  emit view->aboutToShow();
  EXPECT_FALSE(status->isChecked());
  // While unchecked the action is not even checkable, so no check mark area is drawn.
  EXPECT_FALSE(status->isCheckable());  // no check mark at all while off

  // actions()[0] of the View popup is the toolbar submenu that holds the placeholder.
  QMenu* toolbars = view->actions()[0]->menu();
  emit toolbars->aboutToShow();
  QStringList shown;
  for (QAction* a : toolbars->actions())
    if (a->isVisible()) shown << a->text();
  EXPECT_EQ(shown, QStringList{"标准工具栏"});
  // Opening again replaces the entries instead of adding more.
  emit toolbars->aboutToShow();
  shown.clear();
  for (QAction* a : toolbars->actions())
    if (a->isVisible()) shown << a->text();
  EXPECT_EQ(shown, QStringList{"标准工具栏"});
}

TEST_F(UiWidgets, ToolbarButtonsStatesAndEmbeddedControls) {
  CommandManager cm;
  CommandMap main;
  bool auto_ = true;
  main.On(ID_AUTO_TRADITIONAL, [&] { auto_ = !auto_; },
          [&](CommandUi& ui) { ui.checked = auto_; });
  // ID_ITEM_NEW is handled but its rule forces it off; ID_ITEM_MODIFY has no handler at all, and
  // both end disabled.
  main.On(ID_ITEM_NEW, [] {}, [](CommandUi& ui) { ui.enabled = false; });
  cm.SetChainProvider([&] { return CommandChain{&main}; });
  QMainWindow w;
  QToolBar* bar = cm.CreateToolBar(*FindToolbarResource(IDR_EDIT_TOOLBAR), "编辑工具栏", &w);
  w.addToolBar(bar);
  w.show();
  std::vector<unsigned> ids;
  for (QAction* a : bar->actions()) ids.push_back(CommandManager::CommandOf(a));
  // The toolbar keeps the resource order, with 0 for the separator.
  EXPECT_EQ(ids, (std::vector<unsigned>{32776, 32775, 32777, 0, 32800, 32801}));
  cm.UpdateToolbars();
  EXPECT_FALSE(FindAction(bar->actions(), ID_ITEM_NEW)->isEnabled());
  EXPECT_FALSE(FindAction(bar->actions(), ID_ITEM_MODIFY)->isEnabled());
  QAction* trad = FindAction(bar->actions(), ID_AUTO_TRADITIONAL);
  EXPECT_TRUE(trad->isChecked());
  // The tooltip comes from the command's prompt as LoadCommandPrompt splits it.
  EXPECT_EQ(trad->toolTip().toStdString(), LoadCommandPrompt(ID_AUTO_TRADITIONAL).tooltip);
  trad->trigger();
  cm.UpdateToolbars();
  EXPECT_FALSE(trad->isChecked());

  // A control in place of a button; its enabled state follows the command's rule.
  auto* edit = new ToolbarEditBox(IDC_VALUE_BOX, 100);
  // The first replacement succeeds; the second finds no ID_ITEM_DELETE button left and returns
  // false.
  EXPECT_TRUE(cm.ReplaceToolbarButton(bar, ID_ITEM_DELETE, edit));
  EXPECT_FALSE(cm.ReplaceToolbarButton(bar, ID_ITEM_DELETE, edit));
  cm.RegisterControl(IDC_VALUE_BOX, edit);
  EXPECT_EQ(FindToolbarEditButton(IDC_VALUE_BOX), edit);
  // Lookup by id is typed: the edit box registered under IDC_VALUE_BOX is not returned as a combo
  // box.
  EXPECT_EQ(FindToolbarComboButton(IDC_VALUE_BOX), nullptr);
  cm.UpdateToolbars();
  // With no handler for IDC_VALUE_BOX yet, the control is disabled like an unhandled button.
  EXPECT_FALSE(edit->isEnabled());
  int values = 0;
  main.On(IDC_VALUE_BOX, [&] { ++values; });
  // A handler added to the map after the control was registered is found on the next update, which
  // enables the box.
  cm.UpdateToolbars();
  EXPECT_TRUE(edit->isEnabled());
  edit->setFocus();
  // Return in the box sends its command once.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(values, 1);
}

TEST_F(UiWidgets, ToolbarButtonsMoveWithinAndBetweenBars) {
  CommandManager cm;
  QMainWindow w;
  QToolBar* edit = cm.CreateToolBar(*FindToolbarResource(IDR_EDIT_TOOLBAR), "编辑工具栏", &w);
  QToolBar* find = cm.CreateToolBar(*FindToolbarResource(IDR_FIND_TOOLBAR), "查找工具栏", &w);
  auto ids = [](QToolBar* b) {
    std::vector<unsigned> out;
    for (QAction* a : b->actions()) out.push_back(CommandManager::CommandOf(a));
    return out;
  };
  QAction* del = FindAction(edit->actions(), ID_ITEM_DELETE);
  // The last argument is the action to insert before; moving 32777 before 32776 within one bar
  // gives 32777, 32776, 32775.
  CommandManager::MoveToolbarButton(del, edit, edit, FindAction(edit->actions(), ID_ITEM_NEW));
  EXPECT_EQ(ids(edit), (std::vector<unsigned>{32777, 32776, 32775, 0, 32800, 32801}));
  // A null target position appends, so 32777 leaves the edit bar and becomes the last button of
  // the find bar.
  CommandManager::MoveToolbarButton(del, edit, find, nullptr);
  EXPECT_EQ(ids(edit), (std::vector<unsigned>{32776, 32775, 0, 32800, 32801}));
  EXPECT_EQ(ids(find), (std::vector<unsigned>{57636, 32803, 32802, 32777}));
  // The receiving bar accepts drops, so buttons can also be dragged onto it.
  EXPECT_TRUE(find->acceptDrops());
}

TEST_F(UiWidgets, AcceleratorsSendEnabledCommandsOnly) {
  CommandManager cm;
  CommandMap main;
  int opens = 0, saves = 0, undos = 0, redos = 0;
  main.On(ID_FILE_OPEN, [&] { ++opens; });
  main.On(ID_EDIT_REDO, [&] { ++redos; });
  main.On(ID_FILE_SAVE, [&] { ++saves; }, [](CommandUi& ui) { ui.enabled = false; });
  main.On(ID_EDIT_UNDO, [&] { ++undos; });
  cm.SetChainProvider([&] { return CommandChain{&main}; });
  QMainWindow w;
  auto* focus = new QLabel(&w);
  w.setCentralWidget(focus);
  cm.InstallAccelerators(MainAccelerators(), &w);
  // One shortcut per table entry: 16 entries give 16 shortcuts, the two keys of one command
  // included.
  EXPECT_EQ(w.findChildren<QShortcut*>().size(), 16);
  w.show();
  w.activateWindow();
  // Key clicks are only checked once the window is active, since window shortcuts act in the
  // active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
  // Ctrl+S is bound but its rule disables ID_FILE_SAVE, so the key press must not reach the
  // handler.
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
  // Alt+Backspace is the table's second key for the same command as Ctrl+Z, so it counts as one
  // undo.
  QTest::keyClick(&w, Qt::Key_Backspace, Qt::AltModifier);
  QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
  QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);  // nobody handles find here
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(undos, 1);
  EXPECT_EQ(redos, 1);
}

TEST_F(UiWidgets, ComboBoxOfTheKit) {
  ToolbarComboBox box(IDC_FIND_BOX, true, 150);
  // AddItem returns the item's index; for a duplicate it returns the existing index instead of
  // adding.
  EXPECT_EQ(box.AddItem("Alpha"), 0);
  EXPECT_EQ(box.GetText(), "Alpha");  // an empty box takes the first text as its edit text
  EXPECT_EQ(box.AddItem("alpha"), 0);  // equal ignoring case: not added
  EXPECT_EQ(box.AddItem("Beta"), 1);
  EXPECT_EQ(box.GetCount(), 2);
  // Selection matches without case and sets the edit text to the stored spelling; a failed
  // selection leaves the text as it was.
  EXPECT_TRUE(box.SelectItem("BETA"));
  EXPECT_EQ(box.GetText(), "Beta");
  EXPECT_FALSE(box.SelectItem("gamma"));
  EXPECT_EQ(box.GetText(), "Beta");
  // Starting from Alpha and Beta: "c" is added, "C" and "beta" match existing items, "d" is added,
  // giving 4.
  box.AddItems({"c", "C", "beta", "d"});
  EXPECT_EQ(box.GetCount(), 4);
  box.RemoveAllItems();
  EXPECT_EQ(box.GetCount(), 0);
  // Removing all items also clears the edit text.
  EXPECT_EQ(box.GetText(), "");
}

TEST_F(UiWidgets, DialogFromTemplate) {
  const DialogTemplate& t = *FindDialogTemplate(IDD_PROGRAM_INFO);
  TemplateDialog dlg(t);
  // Template sizes are in dialog units; X() and Y() convert them to pixels with the base units of
  // this dialog.
  const DialogBaseUnits u = dlg.BaseUnits();
  EXPECT_GT(u.cx, 0);
  // The 223 by 203 unit template becomes u.X(223) by u.Y(203) pixels.
  EXPECT_EQ(dlg.size(), QSize(u.X(223), u.Y(203)));
  auto* ok = dlg.ControlAs<QPushButton>(IDOK);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->geometry(), QRect(u.X(160), u.Y(183), u.X(58), u.Y(15)));
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(dlg.ControlText(IDC_PROGRAM_TITLE), "Tavrel语言编辑器 For Win9x/Win2000/WinXP");
  auto* box = dlg.ControlAs<QPlainTextEdit>(IDC_PROGRAM_TEXT);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isReadOnly());
  EXPECT_EQ(box->frameShape(), QFrame::NoFrame);
  // The template's missing tab stop becomes a focus policy other than StrongFocus.
  EXPECT_NE(box->focusPolicy(), Qt::StrongFocus);
  dlg.SetControlText(IDC_PROGRAM_TEXT, "a\r\nb");
  // Text set with Windows line breaks is shown with "\r\n" turned into "\n".
  EXPECT_EQ(box->toPlainText(), "a\nb");
  // An id absent from the template gives nullptr rather than a stray widget.
  EXPECT_EQ(dlg.Control(4242), nullptr);
  // The template lacks the system-menu style, so the window has no close button.
  EXPECT_FALSE(dlg.windowFlags() & Qt::WindowCloseButtonHint);

  // OK ends the dialog with IDOK; Esc and IDCANCEL with IDCANCEL.
  int result = -1;
  QObject::connect(&dlg, &QDialog::finished, [&](int r) { result = r; });
  dlg.show();
  ok->click();
  EXPECT_EQ(result, 1);
  dlg.show();
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(result, 2);
}

TEST_F(UiWidgets, FileDialogFiltersMatchWithoutCase) {
  // Each letter becomes a bracket of both cases so Qt filters match regardless of case; "*.*"
  // collapses to "*".
  EXPECT_EQ(CaseFreePattern("*.BIG"), "*.[bB][iI][gG]");
  EXPECT_EQ(CaseFreePattern("*.*"), "*");
  // Pairs of description|pattern become one Qt filter each, with the converted pattern appended in
  // parentheses; the trailing "||" ends the list and adds no entry.
  EXPECT_EQ(QtNameFilters("资源 BIG 文件 (*.BIG)|*.BIG||"),
            QStringList{"资源 BIG 文件 (*.BIG) (*.[bB][iI][gG])"});
}

TEST_F(UiWidgets, FileDialogStartsInAFolderGivenAsItsInitialPath) {
  tvltest::TempDir dir;
  const QString folder = QString::fromStdString(dir.path.string());
  using Kind = FileDialogRequest::Kind;
  const struct {
    Kind kind;
    std::string initial;
    QString directory;  // where the dialog starts
    QString name;       // its file-name box
  } cases[] = {
      {Kind::Open, dir.path.string() + "/", folder, ""},  // the import file's folder
      {Kind::Open, dir.path.string(), folder, ""},
      {Kind::Save, dir.File("table.csf"), folder, "table.csf"},
      {Kind::Save, "字符表1.csf", "", "字符表1.csf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.initial);
    FileDialogRequest request;
    request.kind = c.kind;
    request.filter = "CSF (*.csf)|*.csf||";
    request.initialPath = c.initial;
    QString directory, name;
    // ModalScript runs its callback on the modal file dialog once it opens; rejecting it makes Run
    // return nullopt.
    tvltest::ModalScript<QFileDialog> script([&](QFileDialog* dlg) {
      directory = dlg->directory().absolutePath();
      if (auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name = edit->text();
      dlg->reject();
    });
    QtFileDialogs dialogs;
    EXPECT_EQ(dialogs.Run(request), std::nullopt);
    ASSERT_TRUE(script.Ran());
    // An empty expected directory means the start folder is not checked, as for the bare file
    // name.
    if (!c.directory.isEmpty()) {
      EXPECT_EQ(directory, c.directory);
    }
    EXPECT_EQ(name, c.name);
  }
}

// Enter presses the box's default button: the one asked for, else the first; a file name with a
// carried byte shows it as one mark.
TEST_F(UiWidgets, MessageBoxEnterPressesTheDefaultButton) {
  const struct {
    MbButtons buttons;
    std::optional<MbAnswer> byDefault;
    MbAnswer answer;
  } cases[] = {
      {MbButtons::YesNoCancel, MbAnswer::No, MbAnswer::No},
      {MbButtons::YesNoCancel, std::nullopt, MbAnswer::Yes},
      {MbButtons::OkCancel, MbAnswer::Cancel, MbAnswer::Cancel},
      {MbButtons::Ok, std::nullopt, MbAnswer::Ok},
  };
  for (const auto& c : cases) {
    QString text;
    // The zero-delay timer fires once Show has entered the box's modal loop, finds the box,
    // focuses it and presses Return.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text();
      box->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(box));
      ASSERT_NE(QApplication::focusWidget(), nullptr);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QtMessageBoxes boxes;
    EXPECT_EQ(boxes.Show({"caf\xED\xB3\xA9.csf", "caption", MbIcon::Question, c.buttons,
                          c.byDefault}),
              c.answer);
    // The test expects the box text to be the string it builds here.
    EXPECT_EQ(text, QString("caf") + QChar(0xDCE9) + ".csf");
  }
}

TEST_F(UiWidgets, StatusBarPanesAndProgress) {
  StatusBar bar;
  bar.SetIndicators({ID_INDICATOR_MESSAGE, ID_INDICATOR_COUNTS, ID_INDICATOR_CAPS,
                     ID_INDICATOR_NUM, ID_INDICATOR_SCRL});
  // Pane indexes run 0 to 4; SetPaneText returns false for 5 and for -1.
  EXPECT_EQ(bar.PaneCount(), 5);
  EXPECT_EQ(bar.PaneId(1), ID_INDICATOR_COUNTS);
  EXPECT_EQ(bar.Message().toStdString(), LoadResString(IDS_IDLE_MESSAGE));
  EXPECT_TRUE(bar.SetPaneText(1, "x"));
  EXPECT_EQ(bar.PaneText(1), "x");
  EXPECT_FALSE(bar.SetPaneText(5, "y"));
  EXPECT_FALSE(bar.SetPaneText(-1, "y"));
  bar.SetMessage("提示");
  EXPECT_EQ(bar.Message(), "提示");
  // An empty message brings back the idle message from the resources.
  bar.SetMessage({});
  EXPECT_EQ(bar.Message().toStdString(), LoadResString(IDS_IDLE_MESSAGE));

  bar.EnableProgress(0, 100, false, Qt::cyan, Qt::darkBlue, Qt::blue);
  ASSERT_TRUE(bar.Progress(0)->shown);
  // With the range 0 to 100 set by EnableProgress, values clamp to it: 140 shows as 100 and -5 as
  // 0.
  bar.SetProgress(0, 140);
  EXPECT_EQ(bar.ProgressBar(0)->value(), 100);
  bar.SetProgress(0, -5);
  EXPECT_EQ(bar.ProgressBar(0)->value(), 0);
  // A maximum of -1 hides the progress bar again.
  bar.EnableProgress(0, -1, false, {}, {}, {});
  EXPECT_FALSE(bar.Progress(0)->shown);
  bar.EnableProgress(9, 100, false, {}, {}, {});  // outside the bar: nothing
  bar.SetProgress(9, 5);
  EXPECT_EQ(bar.Progress(9), nullptr);
  // Where the platform does not report the lock keys, their panes stay empty.
  if (!QueryKeyLocks().known) {
    EXPECT_EQ(bar.PaneText(2), "");
    EXPECT_EQ(bar.PaneText(4), "");
  }
}

TEST_F(UiWidgets, DockPaneAutoHidesToItsTitle) {
  QMainWindow w;
  auto* pane = new DockPane(ID_OUTPUT_BAR, "输出栏", &w);
  auto* content = new QLabel("text", pane);
  pane->setWidget(content);
  w.addDockWidget(Qt::BottomDockWidgetArea, pane);
  w.resize(600, 400);
  w.show();
  // The object name is "pane" followed by the command id in decimal, here 32804 for ID_OUTPUT_BAR.
  EXPECT_EQ(pane->objectName(), "pane32804");
  EXPECT_TRUE(pane->features() & QDockWidget::DockWidgetFloatable);
  EXPECT_TRUE(pane->features() & QDockWidget::DockWidgetClosable);
  // Auto-hide collapses the pane to its title at once, hiding the content.
  pane->SetAutoHide(true);
  EXPECT_TRUE(pane->IsAutoHide());
  EXPECT_FALSE(pane->IsExpanded());
  EXPECT_FALSE(content->isVisible());
  QEvent enter(QEvent::Enter);
  // An Enter event expands the pane and shows its content.
  QApplication::sendEvent(pane, &enter);
  EXPECT_TRUE(pane->IsExpanded());
  EXPECT_TRUE(content->isVisible());
  // Turning auto-hide off keeps the content visible.
  pane->SetAutoHide(false);
  EXPECT_TRUE(content->isVisible());
  pane->ShowPane(false, false);
  EXPECT_FALSE(pane->isVisible());
  pane->ShowPane(true, false);
  EXPECT_TRUE(pane->isVisible());
}

// ---- Documents in frames --------------------------------------------------------------------

namespace {

// A document that reads and writes its file as text; a file whose name contains "bad" fails.
class TextDoc : public Document {
 public:
  // Counts live TextDoc objects so tests can check that failed opens and closed frames destroy
  // their documents.
  static inline int alive = 0;
  TextDoc() { ++alive; }
  ~TextDoc() override { --alive; }
  // A failing open shows an error box, which the fixture records, and returns false.
  bool OnOpenDocument(const std::string& path) override {
    if (path.find("bad") != std::string::npos) {
      AppMessageBox("cannot open", MbIcon::Error);
      return false;
    }
    text = tvltest::ReadText(path);
    return true;
  }
  bool OnSaveDocument(const std::string& path) override {
    tvltest::WriteText(path, text);
    savedTo = path;
    return true;
  }
  std::string text;
  std::string savedTo;
};

class DocumentsInFrames : public UiWidgets {
 protected:
  void SetUp() override {
    UiWidgets::SetUp();
    app = std::make_unique<Application>();
    // Templates are added in this order, and Csf() and Text() rely on it as index 0 and 1.
    app->AddDocTemplate(std::make_unique<DocTemplate>(IDR_CSF_TYPE, [] {
      return std::make_unique<TextDoc>();
    }));
    app->AddDocTemplate(std::make_unique<DocTemplate>(IDR_TEXT_TYPE, [] {
      return std::make_unique<TextDoc>();
    }));
    main = std::make_unique<MdiFrame>();
    main->SetDefaultMenu(IDR_MAINFRAME);
    app->SetMainFrame(main.get());
    main->resize(800, 600);
    main->show();
    tvltest::WriteText(dir.File("a.csf"), "A");
    tvltest::WriteText(dir.File("b.txt"), "B");
    tvltest::WriteText(dir.File("bad.csf"), "");
  }
  void TearDown() override {
    // Documents are closed and posted deletes flushed before the frame and then the application
    // are destroyed.
    app->CloseAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main.reset();
    app.reset();
  }
  DocTemplate& Csf() { return *app->Templates()[0]; }
  DocTemplate& Text() { return *app->Templates()[1]; }

  tvltest::TempDir dir;
  RecordingMessageBoxes boxes;
  // Each scope routes message boxes or file dialogs to the object declared just before it, so it
  // is destroyed before that object.
  ScopedMessageBoxService boxScope{&boxes};
  ScriptedFileDialogs dialogs;
  ScopedFileDialogs dialogScope{&dialogs};
  std::unique_ptr<Application> app;
  std::unique_ptr<MdiFrame> main;
};

}  // namespace

TEST_F(DocumentsInFrames, OpenByExtensionActivateInsteadOfTwice) {
  Document* a = app->OpenDocumentFile(dir.File("a.csf"));
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(Csf().Owns(*a));
  // The stored path is the canonical form, which lets another spelling of the same file be
  // recognised below.
  EXPECT_EQ(a->GetPathName(), CanonicalDocumentPath(dir.File("a.csf")));
  Document* b = app->OpenDocumentFile(dir.File("b.txt"));
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(Text().Owns(*b));
  // No template's extension: the first template takes it.
  tvltest::WriteText(dir.File("c.big"), "C");
  // No template claims .big, so the first one, the CSF template, takes the file.
  Document* c = app->OpenDocumentFile(dir.File("c.big"));
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(Csf().Owns(*c));
  EXPECT_EQ(main->ChildFrames().size(), 3u);

  // The same file by another spelling of its path: activated, not opened again.
  Document* again = app->OpenDocumentFile(dir.File("./a.csf"));
  EXPECT_EQ(again, a);
  EXPECT_EQ(main->ChildFrames().size(), 3u);
  ASSERT_NE(main->MDIGetActive(), nullptr);
  EXPECT_EQ(&main->MDIGetActive()->GetDocument(), a);
  // The activated frame is maximised.
  EXPECT_TRUE(main->MDIGetActive()->SubWindow()->isMaximized());
  // Its frame shows the placeholder view, the template's menu and the title.
  EXPECT_NE(main->MDIGetActive()->findChild<QWidget*>("placeholderView"), nullptr);
  // A document frame replaces the main menu's three items with the template's menu of five.
  EXPECT_EQ(main->menuBar()->actions().size(), 5);  // menu 129
  EXPECT_EQ(main->windowTitle().toStdString(), "Tavrel语言编辑器 - [a.csf]");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DocumentsInFrames, FailedOpenLeavesNothing) {
  const int before = TextDoc::alive;
  // A failed open leaves no TextDoc alive, no frame, one recorded error box and the main menu
  // unchanged.
  EXPECT_EQ(app->OpenDocumentFile(dir.File("bad.csf")), nullptr);
  EXPECT_EQ(TextDoc::alive, before);
  EXPECT_TRUE(main->ChildFrames().empty());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(main->menuBar()->actions().size(), 3);  // still menu 128
}

TEST_F(DocumentsInFrames, ClosingTheLastFrameEndsTheDocument) {
  const int before = TextDoc::alive;
  Document* a = app->OpenDocumentFile(dir.File("a.csf"));
  ASSERT_NE(a, nullptr);
  ChildFrame* first = main->MDIGetActive();
  // ID_WINDOW_NEW opens a second frame on the active document.
  main->Commands().Execute(ID_WINDOW_NEW);
  ASSERT_EQ(Csf().FramesOf(*a).size(), 2u);
  // With two frames each title gets ":1" or ":2"; once one closes, the other goes back to the
  // plain name.
  EXPECT_EQ(Csf().FramesOf(*a)[0]->windowTitle(), "a.csf:1");
  EXPECT_EQ(Csf().FramesOf(*a)[1]->windowTitle(), "a.csf:2");
  EXPECT_TRUE(first->CloseFrame());
  // Frame deletion is posted, so the frame counts drop only after DeferredDelete events are
  // flushed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(Csf().FramesOf(*a).size(), 1u);
  EXPECT_EQ(Csf().FramesOf(*a)[0]->windowTitle(), "a.csf");
  // The document outlives its first frame and dies with the last one.
  EXPECT_EQ(TextDoc::alive, before + 1);
  EXPECT_TRUE(Csf().FramesOf(*a)[0]->CloseFrame());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(TextDoc::alive, before);
  EXPECT_TRUE(main->ChildFrames().empty());
}

TEST_F(DocumentsInFrames, ClosingAModifiedDocumentAsksToSave) {
  Document* a = app->OpenDocumentFile(dir.File("a.csf"));
  ASSERT_NE(a, nullptr);
  a->SetModifiedFlag(true);
  boxes.script = {MbAnswer::Cancel};
  // Cancel at the save prompt makes CloseFrame return false and keeps the frame.
  EXPECT_FALSE(main->MDIGetActive()->CloseFrame());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "是否保存对 a.csf 的更改？");
  EXPECT_EQ(boxes.shown[0].buttons, MbButtons::YesNoCancel);
  EXPECT_EQ(main->ChildFrames().size(), 1u);

  // Yes saves, then closes.
  static_cast<TextDoc*>(a)->text = "changed";
  boxes.script = {MbAnswer::Yes};
  // Yes writes the changed text through OnSaveDocument before closing.
  EXPECT_TRUE(main->MDIGetActive()->CloseFrame());
  EXPECT_EQ(tvltest::ReadText(dir.File("a.csf")), "changed");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(main->ChildFrames().empty());

  // Closing the program asks about every modified document; Cancel keeps them.
  Document* b = app->OpenDocumentFile(dir.File("b.txt"));
  b->SetModifiedFlag(true);
  boxes.script = {MbAnswer::Cancel};
  // SaveAllModified returns false on Cancel and true on No, which skips saving.
  EXPECT_FALSE(app->SaveAllModified());
  boxes.script = {MbAnswer::No};
  EXPECT_TRUE(app->SaveAllModified());
}

TEST_F(DocumentsInFrames, FileOpenNewAndSaveAs) {
  dialogs.answers.push_back(dir.File("b.txt"));
  app->OnFileOpen();
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].title, "打开");
  // The open filter is built from the templates in order, followed by an all-files entry.
  EXPECT_EQ(dialogs.requests[0].filter,
            "C&C 语言文件 (*.CSF)|*.csf|C&C 文本文件 (*.TXT)|*.txt|所有文件 (*.*)|*.*||");
  ASSERT_EQ(main->ChildFrames().size(), 1u);

  // File New with two templates: the chosen one makes an untitled document.
  app->chooseNewTemplate = [](const std::vector<DocTemplate*>& t) { return t[0]; };
  app->OnFileNew();
  ASSERT_EQ(main->ChildFrames().size(), 2u);
  ChildFrame* fresh = main->MDIGetActive();
  // An untitled document is named by its template's name plus a counter starting at 1.
  EXPECT_EQ(fresh->windowTitle(), "C&CCSF1");

  // Saving it asks for a name.
  dialogs.answers.push_back(dir.File("new.csf"));
  // Saving an untitled document turns into a save-as request whose initial path is the untitled
  // name plus ".csf".
  EXPECT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
  ASSERT_EQ(dialogs.requests.size(), 2u);
  EXPECT_EQ(dialogs.requests[1].kind, FileDialogRequest::Kind::Save);
  EXPECT_EQ(dialogs.requests[1].initialPath, "C&CCSF1.csf");
  EXPECT_EQ(static_cast<TextDoc&>(fresh->GetDocument()).savedTo,
            CanonicalDocumentPath(dir.File("new.csf")));
  // After saving, the frame title shows the new file name.
  EXPECT_EQ(fresh->windowTitle(), "new.csf");
  // A cancelled save-as changes nothing.
  EXPECT_TRUE(main->Commands().Execute(ID_FILE_SAVE_AS));
  EXPECT_EQ(fresh->GetDocument().GetPathName(), CanonicalDocumentPath(dir.File("new.csf")));
}

TEST_F(DocumentsInFrames, NewTypeDialogAndWindowList) {
  // File New with several templates asks for the kind of document.
  QStringList offered;
  tvltest::ModalScript<TemplateDialog> newType([&](TemplateDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), "新建");
    auto* list = dlg->ControlAs<QListWidget>(IDC_NEW_TYPE_LIST);
    for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
    // Row 1 is the second template, so the new document is named "C&CTXT1".
    list->setCurrentRow(1);
    dlg->ControlAs<QPushButton>(IDOK)->click();
  });
  app->OnFileNew();
  EXPECT_EQ(offered, (QStringList{"C&CCSF", "C&CTXT"}));
  ASSERT_EQ(main->ChildFrames().size(), 1u);
  EXPECT_EQ(main->MDIGetActive()->windowTitle(), "C&CTXT1");

  // The window list activates the chosen window and closes others.
  ASSERT_NE(app->OpenDocumentFile(dir.File("a.csf")), nullptr);
  QStringList listed;
  tvltest::ModalScript<TemplateDialog> windowList([&](TemplateDialog* dlg) {
    // It speaks the program's language; its caption stays the kit's.
    EXPECT_EQ(dlg->windowTitle(), "Windows");
    QStringList texts;
    for (const auto* label : dlg->findChildren<QLabel*>()) texts << label->text();
    for (const int id :
         {int{IDC_WINDOW_ACTIVATE}, int{IDOK}, int{IDC_WINDOW_SAVE}, int{IDC_WINDOW_CLOSE}})
      texts << QString::fromStdString(dlg->ControlText(id));
    EXPECT_EQ(texts, (QStringList{"选择窗口(&W)：", "激活(&A)", "确定", "保存(&S)", "关闭窗口(&C)"}));
    auto* list = dlg->ControlAs<QListWidget>(IDC_WINDOW_LIST);
    for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
    list->clearSelection();
    // Item 0 is selected although a.csf was opened last, so activation must switch frames.
    list->item(0)->setSelected(true);
    dlg->ControlAs<QPushButton>(IDC_WINDOW_ACTIVATE)->click();
  });
  main->Commands().Execute(ID_WINDOW_LIST);
  // The list shows the frames in this order, the untitled document first.
  EXPECT_EQ(listed, (QStringList{"C&CTXT1", "a.csf"}));
  EXPECT_EQ(main->MDIGetActive()->windowTitle(), "C&CTXT1");
}

TEST_F(DocumentsInFrames, WindowCommandsNeedAChild) {
  // Window commands are disabled with no child frame, except the window list.
  EXPECT_FALSE(main->Commands().Query(ID_WINDOW_NEW).enabled);
  EXPECT_FALSE(main->Commands().Query(ID_WINDOW_TILE_HORZ).enabled);
  EXPECT_TRUE(main->Commands().Query(ID_WINDOW_LIST).enabled);
  ASSERT_NE(app->OpenDocumentFile(dir.File("a.csf")), nullptr);
  ASSERT_NE(app->OpenDocumentFile(dir.File("b.txt")), nullptr);
  EXPECT_TRUE(main->Commands().Query(ID_WINDOW_CASCADE).enabled);
  main->Commands().Execute(ID_WINDOW_TILE_VERT);
  const auto subs = main->MdiArea()->subWindowList();
  ASSERT_EQ(subs.size(), 2);
  // Tiling vertically puts the frames side by side at the same top; tiling horizontally stacks
  // them at the same left.
  EXPECT_EQ(subs[0]->geometry().top(), subs[1]->geometry().top());
  EXPECT_LT(subs[0]->geometry().left(), subs[1]->geometry().left());
  main->Commands().Execute(ID_WINDOW_TILE_HORZ);
  EXPECT_EQ(subs[0]->geometry().left(), subs[1]->geometry().left());
  EXPECT_LT(subs[0]->geometry().top(), subs[1]->geometry().top());
  // The status bar starts visible, so the command is checked, and executing it hides the bar.
  EXPECT_TRUE(main->Commands().Query(ID_VIEW_STATUS_BAR).checked);
  main->Commands().Execute(ID_VIEW_STATUS_BAR);
  EXPECT_FALSE(main->GetStatusBar()->isVisible());
}
