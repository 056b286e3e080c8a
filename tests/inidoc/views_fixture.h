// The INI view and the text view as the user meets them, offscreen, in the running shell: the
// fixture of their UI tests, which open files through the application and reach the lists, the
// edit control and the font toolbar as the user does.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <filesystem>
#include <functional>

#include "app/application.h"
#include "app/main_frame.h"
#include "inidoc/gnrl_document.h"
#include "inidoc/gnrl_view.h"
#include "inidoc/inidoc_frames.h"
#include "inidoc/inplace_edit.h"
#include "inidoc/inplace_edit_widget.h"
#include "inidoc/text_document.h"
#include "inidoc/text_view.h"
#include "inidoc/text_view_find_dialog.h"
#include "platform/app_paths.h"
#include "platform/command_bars.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "res/command_ids.h"
#include "res/dialogs_inidoc.h"
#include "tests/app/app_fixture.h"
#include "tests/common/code_page.h"
#include "tests/common/temp_dir.h"
#include "tests/platform/qt_test_app.h"

namespace tvltest {

using namespace tvl;

inline std::string S(const QString& s) { return s.toStdString(); }

inline const std::string kHeaderTemplate =
    "HeaderTemplate Title ;big titles\r\n"
    "  Font = \"Arial\"\r\n"
    "  Point = 18\r\n"
    "  Bold = No\r\n"
    "End\r\n"
    "HeaderTemplate Button\r\n"
    "  Font = \"Courier New\"\r\n"
    "  Point = 8\r\n"
    "  Bold = Yes\r\n"
    "End\r\n";

inline const std::string kLanguage =
    "Language\r\n"
    "  UnicodeFontName = \"Arial Unicode MS\"\r\n"
    "  MilitaryCaptionSpeed = 1\r\n"
    "End\r\n";

// Drops the clipboard's data at position `pos` of a text view, as the window system delivers a
// drop of text dragged there (a copy, or a move when `move`). Returns the action the view took.
inline Qt::DropAction DropClipboardAt(QPlainTextEdit* v, int pos, bool move = false) {
  QMimeData dropped;
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  if (!clip) {
    ADD_FAILURE() << "nothing on the clipboard";
    return Qt::IgnoreAction;
  }
  for (const QString& format : clip->formats()) dropped.setData(format, clip->data(format));
  QTextCursor at(v->document());
  at.setPosition(pos);
  const QPoint point = v->cursorRect(at).center();
  // A drag from a text view offers a copy and a move; Shift asks for the move.
  const Qt::DropActions actions = move ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction;
  const Qt::KeyboardModifiers mods = move ? Qt::ShiftModifier : Qt::NoModifier;
  QDragEnterEvent enter(point, actions, &dropped, Qt::LeftButton, mods);
  QApplication::sendEvent(v->viewport(), &enter);
  QDragMoveEvent dragMove(point, actions, &dropped, Qt::LeftButton, mods);
  QApplication::sendEvent(v->viewport(), &dragMove);
  QDropEvent drop(QPointF(point), actions, &dropped, Qt::LeftButton, mods);
  QApplication::sendEvent(v->viewport(), &drop);
  return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// Drags the selection of `from` to position `pos` of `to` and drops it there as a move, as a
// text view's drag does: the data of the selection, the drop, then, when the drop reports a
// move into another window, the source removes its selection. Returns the action taken.
// The clipboard is as it was before: a drag does not touch it.
inline Qt::DropAction MoveSelectionTo(QPlainTextEdit* from, QPlainTextEdit* to, int pos) {
  auto* before = new QMimeData;
  if (const QMimeData* clip = QApplication::clipboard()->mimeData())
    for (const QString& format : clip->formats()) before->setData(format, clip->data(format));
  from->copy();
  const Qt::DropAction action = DropClipboardAt(to, pos, true);
  QApplication::clipboard()->setMimeData(before);
  if (action == Qt::MoveAction && to != from) {
    QTextCursor c = from->textCursor();
    c.removeSelectedText();
    from->setTextCursor(c);
  }
  return action;
}

class ViewsTest : public tvltest::AppFixture {
 protected:
  void Started() override {
    main->resize(1200, 800);
    // Active, so that a click gives the keyboard focus as it does on screen.
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  }

  template <class V>
  V* Open(const std::string& name, const std::string& bytes) {
    Document* doc = app->OpenDocumentFile(dir.Write(name, bytes));
    if (!doc) return nullptr;
    QApplication::processEvents();
    ChildFrame* frame = main->MDIGetActive();
    return frame ? dynamic_cast<V*>(frame->GetActiveView()) : nullptr;
  }
  CTVLResGNRLView* OpenIni(const std::string& name = "HeaderTemplate.ini",
                           const std::string& bytes = kHeaderTemplate) {
    return Open<CTVLResGNRLView>(name, bytes);
  }

  static std::string Cell(CTVLResGNRLView* v, int row, int col) {
    return S(v->List()->model()->index(row, col).data().toString());
  }
  // What the font toolbar shows of the row once it has followed the selection: its font, size,
  // style and value.
  bool ToolbarShows(CTVLResGNRLView* v, int row) {
    const std::string font = Cell(v, row, 1), size = Cell(v, row, 2), value = Cell(v, row, 4);
    ToolbarComboBox* fonts = FindToolbarComboButton(IDC_FONT_NAME_BOX);
    ToolbarComboBox* sizes = FindToolbarComboButton(IDC_FONT_SIZE_BOX);
    if (font != "N/A" && !EqualNoCase(S(fonts->currentText()), font) &&
        !(fonts->currentIndex() < 0 && S(fonts->placeholderText()) == font))
      return false;
    if (sizes->findText(QString::fromStdString(size)) >= 0 && S(sizes->currentText()) != size)
      return false;
    return main->Commands().Query(ID_FONT_BOLD).checked == (Cell(v, row, 3) != "标准") &&
           S(FindToolbarEditButton(IDC_VALUE_BOX)->text()) == (value == "N/A" ? "" : value);
  }
  // Selects the row as the user does, with a click on its first cell, and waits for the font
  // toolbar, which follows the selection a moment later.
  void SelectRow(CTVLResGNRLView* v, int row) {
    QTest::mouseClick(v->List()->viewport(), Qt::LeftButton, {}, CellCenter(v, row, 0));
    ASSERT_TRUE(v->List()->selectionModel()->isRowSelected(row, {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ToolbarShows(v, row); }, kWaitMs)) << row;
  }
  static QPoint CellCenter(CTVLResGNRLView* v, int row, int col) {
    return v->List()->visualRect(v->List()->model()->index(row, col)).center();
  }
  static void DoubleClick(CTVLResGNRLView* v, int row, int col) {
    QTest::mouseClick(v->List()->viewport(), Qt::LeftButton, {}, CellCenter(v, row, col));
    QTest::mouseDClick(v->List()->viewport(), Qt::LeftButton, {}, CellCenter(v, row, col));
    QApplication::processEvents();
  }
  // Keys as the window system sends them: to the widget that has the keyboard focus.
  static void Type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), text); }
  static void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  // Picks entry `index` of the open drop-down list of `combo` with the keys: to its first entry,
  // down to the one wanted, Enter.
  static void PickInList(QComboBox* combo, int index) {
    ASSERT_TRUE(combo->view()->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), combo->view());
    Press(Qt::Key_Home);
    for (int i = 0; i < index; ++i) Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_FALSE(combo->view()->isVisible());
  }
  // Opens a toolbar box's list with a click, as the user does, and picks entry `index`.
  static void PickFromBox(QComboBox* box, int index) {
    QTest::mouseClick(box, Qt::LeftButton);
    PickInList(box, index);
  }

  // How long a test waits for what the program does by itself (a timer, a deferred deletion):
  // far longer than it takes on a loaded machine.
  static constexpr int kWaitMs = 10000;
};

}  // namespace tvltest
