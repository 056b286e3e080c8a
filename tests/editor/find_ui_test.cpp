// Find as the user meets it, offscreen: the main window's find box and Find command start a
// search in the active string table, whose frame enables find next and find previous; each open
// table keeps its own search.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <string>
#include <vector>

#include "csf/resource_doc.h"
#include "editor/child_frame.h"
#include "editor/list_view.h"
#include "editor/type_pane.h"
#include "editor_fixtures.h"
#include "platform/command_bars.h"
#include "platform/random_source.h"
#include "res/command_ids.h"
#include "tests/app/app_fixture.h"
#include "tests/csf/doc_fixture.h"

namespace tvl {
namespace {

using tvltest::Label;

class FindUi : public tvltest::AppFixture {
 protected:
  void SetUp() override {
    SetRandomSource(&random);
    AppFixture::SetUp();
  }
  void TearDown() override {
    AppFixture::TearDown();
    SetRandomSource(nullptr);
  }
  void Started() override {
    box = FindToolbarComboButton(IDC_FIND_BOX);
    ASSERT_NE(box, nullptr);
  }

  // Opens a table of `labels` (the edit-information label goes first).
  CChildFrame* Open(const std::string& name, const std::vector<Label>& labels) {
    random.values = {0};
    const Bytes bytes = tvltest::CsfOf(labels);
    tvltest::WriteText(dir.File(name), std::string(bytes.begin(), bytes.end()));
    if (!app->OpenDocumentFile(dir.File(name))) return nullptr;
    QApplication::processEvents();
    return dynamic_cast<CChildFrame*>(main->MDIGetActive());
  }

  // Clicks into the find box, types the text there and presses Enter (the main keyboard's or the
  // keypad's), each key going where the window system sends it.
  void EnterFindText(const char* text, bool keypad = false) {
    QWidget* focus = tvltest::ClickForFocus(box->lineEdit());
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Backspace);
    // Each character as the keyboard (or an input method) delivers it, Chinese ones included.
    for (const QChar c : QString::fromUtf8(text))
      QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
    ASSERT_EQ(box->currentText(), QString::fromUtf8(text));
    if (keypad) {
      QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
    } else {
      QTest::keyClick(focus, Qt::Key_Return);
    }
    QApplication::processEvents();
  }

  bool Enabled(unsigned id) { return main->Commands().Query(id).enabled; }

  static std::string Shown(CChildFrame* frame) {
    const ResList& list = frame->GetView()->List();
    const int row = list.GetFocusRow();
    return row < 0 ? "" : list.Rows()[static_cast<std::size_t>(row)].label;
  }
  static std::string PaneSelection(CChildFrame* frame) {
    QListWidgetItem* item = frame->TypeBar()->TypeListBox()->currentItem();
    return item ? item->text().toStdString() : "";
  }

  FixedRandom random;
  ToolbarComboBox* box = nullptr;
};

TEST_F(FindUi, TheFindBoxSearchesTheActiveTableByNameAndTheFrameStepsOn) {
  CChildFrame* frame = Open("t.csf", {{"GUI:Ok", {"ok"}},
                                      {"NAME:Title", {"tank"}},
                                      {"GUI:TitleBar", {"bar"}},
                                      {"NAME:Jeep", {"jeep"}}});
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(Enabled(ID_FIND_NEXT));
  EXPECT_FALSE(Enabled(ID_FIND_PREV));
  EXPECT_TRUE(Enabled(IDC_FIND_BOX));
  EXPECT_TRUE(Enabled(ID_EDIT_FIND));

  EnterFindText("  title ");
  EXPECT_EQ(Shown(frame), "NAME:Title");
  EXPECT_EQ(PaneSelection(frame), "NAME");
  EXPECT_EQ(frame->GetView()->currentIndex().row(), frame->GetView()->List().GetFocusRow());
  EXPECT_EQ(box->GetText(), "title");
  EXPECT_TRUE(Enabled(ID_FIND_NEXT));
  EXPECT_FALSE(Enabled(ID_FIND_PREV));

  EXPECT_TRUE(main->Commands().Execute(ID_FIND_NEXT));
  EXPECT_EQ(Shown(frame), "GUI:TitleBar");
  EXPECT_EQ(PaneSelection(frame), "GUI");
  EXPECT_TRUE(Enabled(ID_FIND_PREV));

  // Past the last match: the notice, and find next goes off.
  EXPECT_TRUE(main->Commands().Execute(ID_FIND_NEXT));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "查找结束！如果未找到 [ title ]，请确认输入正确！");
  EXPECT_EQ(boxes.shown[0].caption, "信息");
  EXPECT_FALSE(Enabled(ID_FIND_NEXT));
  EXPECT_TRUE(Enabled(ID_FIND_PREV));

  EXPECT_TRUE(main->Commands().Execute(ID_FIND_PREV));
  EXPECT_EQ(Shown(frame), "NAME:Title");
  EXPECT_FALSE(Enabled(ID_FIND_PREV));
  EXPECT_TRUE(Enabled(ID_FIND_NEXT));
  EXPECT_EQ(boxes.shown.size(), 1u);
}

// Whichever way a search runs (the find box, Find's dialog, find next, find previous), the keys
// go on in the table: Down moves on from the item found without a click in the list.
TEST_F(FindUi, TheTableHasTheKeyboardAfterEverySearch) {
  CChildFrame* frame = Open("t.csf", {{"GUI:Apply", {"a"}},
                                      {"GUI:Delete", {"d"}},
                                      {"GUI:Edit", {"e"}},
                                      {"GUI:Exit", {"x"}}});
  ASSERT_NE(frame, nullptr);
  tvltest::ScriptedPrompt prompt;
  frame->SetItemNamePrompt(&prompt);
  QWidget* view = frame->GetView();
  // Down at the widget with the keyboard, and the item the table then shows.
  const auto down = [&] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    return Shown(frame);
  };
  const auto keysInTheTable = [&] {
    return QTest::qWaitFor([&] { return QApplication::focusWidget() == view; });
  };

  EnterFindText("gui:delete");
  EXPECT_EQ(Shown(frame), "GUI:Delete");
  ASSERT_TRUE(keysInTheTable());
  EXPECT_EQ(down(), "GUI:Edit");

  // Ctrl+F pressed in the find box; the dialog answers (GUI chosen in it) "delete".
  ASSERT_NE(tvltest::ClickForFocus(box->lineEdit()), view);
  prompt.answers.push_back({true, "", "delete"});
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(prompt.received.size(), 1u);
  EXPECT_EQ(Shown(frame), "GUI:Delete");
  ASSERT_TRUE(keysInTheTable());
  EXPECT_EQ(down(), "GUI:Edit");

  // Find next and find previous from the toolbar, the find box holding the keyboard.
  EnterFindText("gui:e");
  EXPECT_EQ(Shown(frame), "GUI:Edit");
  ASSERT_NE(tvltest::ClickForFocus(box->lineEdit()), view);
  EXPECT_TRUE(main->Commands().Execute(ID_FIND_NEXT));
  EXPECT_EQ(Shown(frame), "GUI:Exit");
  ASSERT_TRUE(keysInTheTable());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_EQ(Shown(frame), "GUI:Edit");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(Shown(frame), "GUI:Exit");

  ASSERT_NE(tvltest::ClickForFocus(box->lineEdit()), view);
  EXPECT_TRUE(main->Commands().Execute(ID_FIND_PREV));
  EXPECT_EQ(Shown(frame), "GUI:Edit");
  ASSERT_TRUE(keysInTheTable());
  EXPECT_EQ(down(), "GUI:Exit");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FindUi, EnterAndKeypadEnterInTheFindBoxBothSearch) {
  CChildFrame* frame = Open("t.csf", {{"GUI:Ok", {"ok"}}, {"NAME:Tank", {"tank"}}});
  ASSERT_NE(frame, nullptr);
  for (const bool keypad : {false, true}) {
    SCOPED_TRACE(keypad ? "keypad Enter" : "Enter");
    EnterFindText(keypad ? "name:tank" : "gui:ok", keypad);
    EXPECT_EQ(Shown(frame), keypad ? "NAME:Tank" : "GUI:Ok");
    // The search took the keyboard focus to the table.
    EXPECT_NE(QApplication::focusWidget(), box);
  }
  EXPECT_EQ(box->GetItem(0), "name:tank");
}

TEST_F(FindUi, ChoosingARecentTextFromTheBoxSearchesForIt) {
  CChildFrame* frame = Open("t.csf", {{"GUI:Ok", {"ok"}}, {"NAME:Tank", {"tank"}}});
  ASSERT_NE(frame, nullptr);
  EnterFindText("tank");
  EnterFindText("gui:ok");
  EXPECT_EQ(Shown(frame), "GUI:Ok");
  ASSERT_EQ(box->GetCount(), 2);
  ASSERT_EQ(box->GetItem(1), "tank");
  box->setCurrentIndex(1);
  emit box->activated(1);
  QApplication::processEvents();
  EXPECT_EQ(Shown(frame), "NAME:Tank");
  EXPECT_EQ(box->GetItem(0), "tank");
  EXPECT_TRUE(Enabled(ID_FIND_NEXT));
}

TEST_F(FindUi, WithTheFindByNameOptionOffTheBoxSearchesTheValues) {
  CChildFrame* frame = Open("t.csf", {{"GUI:Ok", {"ok"}},
                                      {"NAME:Tank", {"坦克", "发动机 ready"}},
                                      {"NAME:Jeep", {"發動機"}}});
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(main->Commands().Execute(ID_FIND_BY_NAME));
  EnterFindText("发动机");
  EXPECT_EQ(Shown(frame), "NAME:Tank");
  // The row shows the value that matched.
  EXPECT_EQ(frame->GetView()->List().Rows()[0].index, 1);
  // The traditional form, made with the program's table, is found too.
  EXPECT_TRUE(main->Commands().Execute(ID_FIND_NEXT));
  EXPECT_EQ(Shown(frame), "NAME:Jeep");
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FindUi, FindWithoutTextAsksWithTheItemNameDialog) {
  CChildFrame* frame = Open("t.csf", {{"GUI:Title", {"a"}}, {"NAME:Title", {"b"}}});
  ASSERT_NE(frame, nullptr);
  tvltest::ScriptedPrompt prompt;
  frame->SetItemNamePrompt(&prompt);

  prompt.answers.push_back({false, "", ""});
  EXPECT_TRUE(main->Commands().Execute(ID_EDIT_FIND));
  ASSERT_EQ(prompt.received.size(), 1u);
  EXPECT_EQ(prompt.received[0].GetMode(), ItemNameForm::Mode::FindByName);
  EXPECT_FALSE(Enabled(ID_FIND_NEXT));

  // Ctrl+F, pressed in the list, asks too.
  QWidget* focus = tvltest::ClickForFocus(frame->GetView()->viewport(), QPoint(5, 5));
  ASSERT_TRUE(focus && frame->isAncestorOf(focus));
  prompt.answers.push_back({false, "", ""});
  QTest::keyClick(focus, Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(prompt.received.size(), 2u);
  EXPECT_EQ(prompt.received[1].GetMode(), ItemNameForm::Mode::FindByName);

  // An empty find box asks as well; the entry chosen there (GUI, selected) prefixes the name.
  prompt.answers.push_back({true, "", "title"});
  EnterFindText("");
  ASSERT_EQ(prompt.received.size(), 3u);
  EXPECT_EQ(Shown(frame), "GUI:Title");
  EXPECT_TRUE(Enabled(ID_FIND_NEXT));
}

TEST_F(FindUi, EachTableKeepsItsOwnSearch) {
  CChildFrame* first = Open("a.csf", {{"GUI:A1", {"x"}}, {"GUI:A2", {"y"}}});
  CChildFrame* second = Open("b.csf", {{"GUI:B1", {"x"}}});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(main->MDIGetActive(), second);
  EnterFindText("gui:a");  // the second table has no such label
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(Enabled(ID_FIND_NEXT));

  first->ActivateFrame();
  QApplication::processEvents();
  EnterFindText("gui:a");
  EXPECT_EQ(Shown(first), "GUI:A1");
  EXPECT_TRUE(Enabled(ID_FIND_NEXT));
  second->ActivateFrame();
  QApplication::processEvents();
  EXPECT_FALSE(Enabled(ID_FIND_NEXT));
  first->ActivateFrame();
  QApplication::processEvents();
  EXPECT_TRUE(main->Commands().Execute(ID_FIND_NEXT));
  EXPECT_EQ(Shown(first), "GUI:A2");
}

}  // namespace
}  // namespace tvl
