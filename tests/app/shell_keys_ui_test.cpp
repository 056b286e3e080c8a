// The keys the menus promise, offscreen: each reaches its command wherever the menu is.
#include "tests/app/shell_fixture.h"

using namespace tvl;
using tvltest::kHeaderTemplate;
using tvltest::Shell;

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
  ASSERT_TRUE(QTest::qWaitFor([main] { return QApplication::activeWindow() == main; }));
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
  auto* ini = OpenIniAndClickRow(dir.File("HeaderTemplate.ini"), 1);
  ASSERT_NE(ini, nullptr);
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

// Ctrl+C and Ctrl+V through the main window's item clipboard: the copy of the second of two
// items bearing one label, pasted with Yes, overwrites that item, with the CR LF it holds.
TEST_F(Shell, APastedCopyOverwritesTheItemCopied) {
  const Bytes bytes = tvltest::CsfBuilder()
                          .Label("NAME:Slot", 1)
                          .Ascii("Slot 13")
                          .Label("GUI:X", 1)
                          .Ascii("x")
                          .Label("NAME:Slot", 1)
                          .Ascii("two\r\nlines")
                          .Build();
  tvltest::WriteText(dir.File("dup.csf"), std::string(bytes.begin(), bytes.end()));
  auto* table = dynamic_cast<CTVLResEditorDoc*>(app->OpenDocumentFile(dir.File("dup.csf")));
  ASSERT_NE(table, nullptr);
  // The edit-information label stands anywhere: the second item is the one after GUI:X.
  int second = -1;
  for (int pos = 0; pos < table->GetItemCount(); ++pos)
    if (table->GetItems()[static_cast<std::size_t>(pos)].m_strName == "NAME:Slot") second = pos;
  ASSERT_GE(second, 0);
  Bytes before;
  ASSERT_TRUE(table->SaveToBytes(before));
  auto* frame = dynamic_cast<CChildFrame*>(main->MDIGetActive());
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->ShowItem(second));
  CTVLResEditorView* view = frame->GetView();
  const int row = view->List().RowOfPosition(second);
  ASSERT_GE(row, 0);
  ASSERT_NE(tvltest::ClickForFocus(view->viewport(),
                                   view->visualRect(view->model()->index(row, 0)).center()),
            nullptr);
  PressAtFocus(QKeySequence(Qt::CTRL | Qt::Key_C), main);
  ASSERT_TRUE(main->IsClipFull());
  boxes.shown.clear();
  boxes.script = {MbAnswer::Yes};
  PressAtFocus(QKeySequence(Qt::CTRL | Qt::Key_V), main);
  EXPECT_EQ(boxes.shown.size(), 1u) << "asked whether to overwrite";
  EXPECT_TRUE(table->CanUndo()) << "the paste went in";
  Bytes after;
  ASSERT_TRUE(table->SaveToBytes(after));
  EXPECT_EQ(after, before) << "both items as they were";
}

// After each modal dialog, whichever way it closes, the keys go where they went before it came
// up: the main window is active again and its table takes them without a click.
TEST_F(Shell, TheKeyboardComesBackAfterEveryModalDialog) {
  ASSERT_NE(app->OpenDocumentFile(WriteCsf("table.csf")), nullptr);
  auto* frame = dynamic_cast<CChildFrame*>(main->MDIGetActive());
  ASSERT_NE(frame, nullptr);
  QWidget* view = tvltest::ClickForFocus(frame->GetView());
  ASSERT_EQ(view, frame->GetView());
  KeyRecorder recorder;
  view->installEventFilter(&recorder);
  struct Dialog {
    unsigned command;
    bool escCloses;  // Esc switches the program-information dialog's view
  } const dialogs[] = {{ID_PROGRAM_INFO, false},
                       {ID_APP_ABOUT, true},
                       {ID_WINDOW_LIST, true},
                       {ID_COMPARE, true}};
  for (const auto& [command, escCloses] : dialogs) {
    SCOPED_TRACE(command);
    for (const bool byKey : {true, false}) {
      if (byKey && !escCloses) continue;
      // The user closes the dialog with Esc, or with its window's close box.
      tvltest::ModalScript<QDialog> script([byKey](QDialog* dlg) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
        ASSERT_TRUE(QTest::qWaitFor([dlg] {
          return QApplication::focusWidget() && QApplication::focusWidget()->window() == dlg;
        }));
        if (byKey) {
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
          dlg->close();
        }
      });
      ASSERT_TRUE(main->Commands().Execute(command));
      ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == main; }));
      EXPECT_EQ(QApplication::focusWidget(), view);
      recorder.keys.clear();
      PressAtFocus(QKeySequence(Qt::Key_End), main);
      EXPECT_EQ(recorder.keys.size(), 1u);
    }
  }
}
