// The item commands in the string-table list view, offscreen: a table opened through its
// document template; the commands reached through the view's command chain, the Enter key, a
// double click and the header sort. The dialogs are replaced by scripts.
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "csf/resource_doc.h"
#include "editor/child_frame.h"
#include "editor/csf_views.h"
#include "csf_frame_fixture.h"
#include "editor/item_commands_view.h"
#include "editor/item_edit.h"
#include "editor/list_view.h"
#include "editor_fixtures.h"
#include "items_fixtures.h"
#include "platform/command.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/random_source.h"
#include "res/command_ids.h"
#include "settings/settings_store.h"

namespace tvl {
namespace {

namespace fs = std::filesystem;
using tvltest::Item;

// Builds a four-item table, saves it to a file in the fixture's folder and opens it through the
// document template, so the view, its frame and the command chain are the real ones; the list then
// shows the type GUI:, whose rows in file order are GUI:B, GUI:c and GUI:A, while ZZ_Z is of
// another type and not shown.
class ItemsViewTest : public tvltest::CsfFrameFixture {
 protected:
  void SetUp() override {
    CsfFrameFixture::SetUp();
    CTVLResEditorDoc doc;
    // GUI:A stands last of the GUI: items on purpose: a sort moves it to the top while GUI:B stays
    // first unsorted, so screen rows and list rows differ.
    ASSERT_TRUE(tvltest::LoadItems(doc, {Item("GUI:B", {"b"}), Item("GUI:c", {"c"}),
                                         Item("GUI:A", {"a"}), Item("ZZ_Z", {"z"})}));
    Bytes bytes;
    ASSERT_TRUE(doc.SaveToBytes(bytes));
    const fs::path path = dir / "table.csf";
    ASSERT_TRUE(WriteFileAtomic(path.string(), bytes));
    Document* opened = tmpl->OpenDocumentFile(fs::canonical(path).string());
    ASSERT_NE(opened, nullptr);
    // Events queued by the open are handled before the frame is looked up.
    QApplication::processEvents();
    // The last frame listed for the opened document is taken as the one just made.
    frame = dynamic_cast<CChildFrame*>(tmpl->FramesOf(*opened).back());
    ASSERT_NE(frame, nullptr);
    view = frame->GetView();
    ASSERT_NE(view, nullptr);
    // Commands are queried and routed at the view first, then at the frame.
    chain = {view, frame};
    view->List().FillList("GUI:");
    // Each edit dialog records the name it was given and runs editScript; with no script it
    // returns false, as a cancelled dialog would, so the item stays unchanged.
    view->ItemCommandHandlers().Host().runItemEdit = [this](ItemEditForm& form) {
      edits.push_back(form.m_item.m_strName);
      return editScript ? editScript(form) : false;
    };
  }

  // Reads column 0 of the view's model at a screen row, so it follows the header sort, unlike the
  // list's own row indexes.
  std::string ScreenLabel(int row) const {
    return view->model()->index(row, 0).data().toString().toStdString();
  }
  CTVLResEditorDoc* Doc() const { return view->GetResDocument(); }
  const CResItem* Find(std::string_view label) const {
    for (const auto& item : Doc()->GetItems())
      if (item.m_strName == label) return &item;
    return nullptr;
  }
  // An edit script that types a value and presses OK.
  static std::function<bool(ItemEditForm&)> TypeValue(std::string value) {
    return [value](ItemEditForm& form) {
      tvltest::FakeEditControls controls;
      form.OnInitDialog(controls);
      controls.value = value;
      return form.OnOK();
    };
  }

  CChildFrame* frame = nullptr;
  CTVLResEditorView* view = nullptr;
  CommandChain chain;
  // The names handed to each edit dialog, in order; a dialog shows the name without its GUI:
  // prefix, as the Enter test expects "c" for GUI:c.
  std::vector<std::string> edits;
  std::function<bool(ItemEditForm&)> editScript;
};

TEST_F(ItemsViewTest, TheCommandsEnableByTheirRules) {
  view->clearSelection();
  // With nothing selected, only New Item and Sort are enabled; Undo and Redo have nothing to act
  // on yet.
  for (unsigned id : {ID_ITEM_MODIFY, ID_ITEM_DELETE, ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE,
                      ID_PASTE_CONTENT, ID_EDIT_UNDO, ID_EDIT_REDO})
    EXPECT_FALSE(QueryCommand(chain, id).enabled) << id;
  EXPECT_TRUE(QueryCommand(chain, ID_ITEM_NEW).enabled);
  EXPECT_TRUE(QueryCommand(chain, ID_SORT).enabled);
  EXPECT_FALSE(QueryCommand(chain, ID_SORT).checked);
  view->selectRow(0);
  for (unsigned id : {ID_ITEM_MODIFY, ID_ITEM_DELETE, ID_EDIT_COPY, ID_EDIT_CUT})
    EXPECT_TRUE(QueryCommand(chain, id).enabled) << id;
  // Deleting row 0 removes GUI:B; the undo that follows brings it back and only then enables Redo.
  EXPECT_TRUE(RouteCommand(chain, ID_ITEM_DELETE));
  EXPECT_TRUE(QueryCommand(chain, ID_EDIT_UNDO).enabled);
  EXPECT_FALSE(QueryCommand(chain, ID_EDIT_REDO).enabled);
  EXPECT_EQ(Find("GUI:B"), nullptr);
  EXPECT_TRUE(RouteCommand(chain, ID_EDIT_UNDO));
  EXPECT_NE(Find("GUI:B"), nullptr);
  EXPECT_TRUE(QueryCommand(chain, ID_EDIT_REDO).enabled);
}

TEST_F(ItemsViewTest, EnterAndADoubleClickOpenTheEditor) {
  view->selectRow(1);
  editScript = TypeValue("by enter");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(view, &enter);
  ASSERT_EQ(edits, (std::vector<std::string>{"c"}));
  EXPECT_EQ(Find("GUI:c")->GetValue(0), "by enter");

  editScript = TypeValue("by click");
  view->selectRow(0);
  // Emitting the signal drives the same handler a real double click reaches.
  Q_EMIT view->doubleClicked(view->model()->index(0, 0));
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[1], "B");
  EXPECT_EQ(Find("GUI:B")->GetValue(0), "by click");
}

TEST_F(ItemsViewTest, HeaderSortShowsRowsSortedAndCommandsStillFindTheirItems) {
  EXPECT_EQ(ScreenLabel(0), "GUI:B");
  // Sort toggles a checked state but does not reorder the rows until a header sort is asked for.
  EXPECT_TRUE(RouteCommand(chain, ID_SORT));
  EXPECT_TRUE(QueryCommand(chain, ID_SORT).checked);
  // Switching sorting on sorts nothing by itself.
  EXPECT_EQ(ScreenLabel(0), "GUI:B");
  view->sortByColumn(0, Qt::AscendingOrder);
  EXPECT_EQ(ScreenLabel(0), "GUI:A");
  EXPECT_EQ(ScreenLabel(1), "GUI:B");
  EXPECT_EQ(ScreenLabel(2), "GUI:c");  // letter case ignored

  // The row on screen is the item the commands act on.
  view->selectRow(0);
  // Screen row 0 is GUI:A, which is row 2 of the list in file order: the selection is reported in
  // list rows.
  EXPECT_EQ(view->List().GetSelectedRows(), (std::vector<int>{2}));
  editScript = TypeValue("sorted");
  Q_EMIT view->doubleClicked(view->model()->index(0, 0));
  EXPECT_EQ(Find("GUI:A")->GetValue(0), "sorted");
  // The refill keeps the sort and the selection.
  EXPECT_EQ(ScreenLabel(0), "GUI:A");
  EXPECT_TRUE(view->selectionModel()->isRowSelected(0, {}));

  EXPECT_TRUE(RouteCommand(chain, ID_SORT));
  EXPECT_FALSE(QueryCommand(chain, ID_SORT).checked);
  EXPECT_EQ(ScreenLabel(0), "GUI:B");
  // With sorting off the rows return to file order, and GUI:A's selection follows it down to row
  // 2.
  EXPECT_TRUE(view->selectionModel()->isRowSelected(2, {}));
}

TEST_F(ItemsViewTest, WithSortingOnTheLastSelectedRowIsTheLowestOnScreen) {
  EXPECT_TRUE(RouteCommand(chain, ID_SORT));
  view->sortByColumn(0, Qt::AscendingOrder);
  ASSERT_EQ(ScreenLabel(0), "GUI:A");  // the last item of the file stands first
  ASSERT_EQ(ScreenLabel(1), "GUI:B");
  // The user clicks GUI:A and extends the selection one row down with the keyboard.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->visualRect(view->model()->index(0, 0)).center());
  QWidget* focused = QApplication::focusWidget();
  ASSERT_EQ(focused, view);
  // Shift+Down extends the selection from GUI:A to GUI:B, the row below it on screen.
  QTest::keyClick(focused, Qt::Key_Down, Qt::ShiftModifier);
  ASSERT_EQ(view->selectionModel()->selectedRows().size(), 2);
  // GUI:B stands lower on screen, though GUI:A comes later in the file.
  CResItem selected;
  // The single selected item is taken from the lowest selected row on screen, not the latest in
  // the file, and its value "b" is what the host shows.
  ASSERT_TRUE(view->List().GetSelectedItem(selected));
  EXPECT_EQ(selected.m_strName, "GUI:B");
  EXPECT_EQ(host.output.back(), "b");
}

TEST_F(ItemsViewTest, TabLeavesTheListAndNeverMovesTheSelection) {
  for (const auto modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
    SCOPED_TRACE(modifiers == Qt::NoModifier ? "Tab" : "Shift+Tab");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(1, 0)).center());
    // Focus changes arrive through events, so the check polls for up to 5000 ms instead of reading
    // the focus once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view; }, 5000));
    ASSERT_EQ(view->List().GetSelectedRows(), std::vector<int>{1});
    // The count of values shown so far proves that Tab shows no other item's value.
    const std::size_t shown = host.output.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != view; }, 5000))
        << "the focus goes to another control";
    EXPECT_EQ(view->List().GetSelectedRows(), std::vector<int>{1});
    EXPECT_EQ(view->selectionModel()->currentIndex().row(), 1);
    EXPECT_EQ(host.output.size(), shown) << "no other value shown";
  }
  // The arrows and the page keys still move the selection.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->visualRect(view->model()->index(0, 0)).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == view; }, 5000));
  const struct {
    Qt::Key key;
    int row;
  } keys[] = {{Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1},
              {Qt::Key_PageUp, 0}, {Qt::Key_PageDown, 2}};
  for (const auto& k : keys) {
    QTest::keyClick(QApplication::focusWidget(), k.key);
    EXPECT_EQ(view->List().GetSelectedRows(), std::vector<int>{k.row}) << k.key;
  }
}

}  // namespace
}  // namespace tvl
