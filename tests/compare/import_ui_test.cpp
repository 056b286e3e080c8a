// The import of selected items as the user meets it, offscreen: the item-selection dialog over a
// real import file, the overwrite dialog's answers, and the string-table frame's import-items
// command from the file dialog to the item shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <deque>

#include "compare/csd_file.h"
#include "compare/import_item_dialog.h"
#include "compare/overwrite_dialog.h"
#include "editor/list_view.h"
#include "editor/type_pane.h"
#include "platform/command.h"
#include "res/command_ids.h"
#include "res/dialogs_compare.h"
#include "tests/common/modal_guard.h"
#include "tests/compare/editor_app_fixture.h"
#include "tests/platform/qt_test_app.h"

namespace tvl {
namespace {

using tvltest::Label;

// The parameter order is label, index, value; bSelected is not set here.
ImportItem Record(std::string label, int index, std::string value) {
  ImportItem r;
  r.nKind = IMPORT_ADDED;
  r.strLabel = std::move(label);
  r.nIndex = index;
  r.strValue = std::move(value);
  return r;
}

// Builds on the whole offscreen program. WriteCsd always writes items.csd in the test folder, so
// each call replaces the file from the previous one.
class ImportDialogs : public tvltest::EditorApp {
 protected:
  std::string WriteCsd(const std::vector<ImportItem>& records) {
    // EXPECT rather than ASSERT lets the path still come back; a failed write then shows up when
    // the file is read.
    EXPECT_TRUE(WriteFileAtomic(dir.File("items.csd"), EncodeImportFile(records)));
    return dir.File("items.csd");
  }
  // Select | Rows adds whole rows without clearing earlier ones, so the given rows build up a
  // multi-row selection.
  static void SelectRows(QTreeWidget* list, std::vector<int> rows) {
    for (int r : rows)
      list->selectionModel()->select(list->model()->index(r, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
};

TEST_F(ImportDialogs, SelectionDialogListsTheRecordsAndMarksTheSelectedRows) {
  CImportItemDlg dlg;
  dlg.m_strPath = WriteCsd({Record("GUI:OK", 0, "OK"), Record("GUI:Long", 1, std::string(60, 'v')),
                            Record("NAME_Tank", 0, "坦克"),
                            Record("THEME:MapSelectionWithALongerName", 0, "m")});
  ASSERT_TRUE(dlg.OnInitDialog());
  EXPECT_EQ(dlg.windowTitle().toStdString(), "导入字符表项目");
  QTreeWidget* list = dlg.List();
  ASSERT_EQ(list->topLevelItemCount(), 4);
  EXPECT_EQ(list->headerItem()->text(0).toStdString(), "项目");
  EXPECT_EQ(list->headerItem()->text(1).toStdString(), "内容");
  // The label column shows the longest label whole; the values take the rest of the row.
  const QFontMetrics fm(list->font());
  // The label column must be wider than the longest label's pixel width and at least the view's
  // own size hint for that column.
  EXPECT_GT(list->columnWidth(0), fm.horizontalAdvance("THEME:MapSelectionWithALongerName"));
  EXPECT_GE(list->columnWidth(0), static_cast<QAbstractItemView*>(list)->sizeHintForColumn(0));
  // Together the two columns must fill at least the viewport, so no blank strip is left on the
  // right.
  EXPECT_GE(list->columnWidth(0) + list->columnWidth(1), list->viewport()->width());
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(list->topLevelItem(1)->text(0).toStdString(), "GUI:Long");
  EXPECT_EQ(list->topLevelItem(1)->text(1).toStdString(), std::string(48, 'v') + "...");
  EXPECT_EQ(list->topLevelItem(2)->text(1).toStdString(), "坦克");

  // The rows are selected out of order; after OK, records 0 and 2 are marked and record 1 is not.
  SelectRows(list, {2, 0});
  dlg.ControlAs<QPushButton>(IDOK)->click();
  EXPECT_EQ(dlg.result(), IDOK);
  ASSERT_EQ(dlg.m_items.size(), 4u);
  EXPECT_EQ(dlg.m_items[0].bSelected, 1);
  EXPECT_EQ(dlg.m_items[1].bSelected, 0);
  EXPECT_EQ(dlg.m_items[2].bSelected, 1);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ImportDialogs, SelectedRowsAreShownSelected) {
  CImportItemDlg dlg;
  // Two rows that look alike until one is selected.
  dlg.m_strPath = WriteCsd({Record("GUI:Same", 0, "same"), Record("GUI:Same", 0, "same")});
  ASSERT_TRUE(dlg.OnInitDialog());
  QTreeWidget* list = dlg.List();
  const QRect first = list->visualRect(list->model()->index(0, 0)).united(
      list->visualRect(list->model()->index(0, 1)));
  // The second row's rectangle is the first one moved down by one row height; the assertion
  // confirms equal row heights, so the two grabs compare regions of the same size.
  const QRect second = first.translated(0, first.height());
  ASSERT_EQ(second, list->visualRect(list->model()->index(1, 0)).united(
                        list->visualRect(list->model()->index(1, 1))));
  auto grab = [list](const QRect& r) { return list->viewport()->grab(r).toImage(); };
  dlg.show();
  // Before any click the two identical rows paint alike, so any later difference comes from the
  // selection alone.
  ASSERT_EQ(grab(first), grab(second));

  // The user clicks the first row: it is painted in the look's highlight, the other is not.
  tvltest::ClickForFocus(list->viewport(), first.center());
  ASSERT_EQ(list->selectionModel()->selectedRows().size(), 1);
  ASSERT_EQ(list->selectionModel()->selectedRows()[0].row(), 0);
  const QImage selected = grab(first);
  const QImage unselected = grab(second);
  EXPECT_NE(selected, unselected);
  const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
  // A point of the row beyond its short texts and clear of the grid lines.
  const QPoint blank(first.width() - 4, first.height() / 2);
  // Each channel may differ from the palette colour by up to 4, so slight shading still counts as
  // the highlight.
  auto near = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4 &&
           std::abs(a.blue() - b.blue()) <= 4;
  };
  EXPECT_TRUE(near(selected.pixelColor(blank), highlight))
      << selected.pixelColor(blank).name().toStdString();
  EXPECT_FALSE(near(unselected.pixelColor(blank), highlight));
}

TEST_F(ImportDialogs, OkWithoutASelectionAsksForOne) {
  CImportItemDlg dlg;
  dlg.m_strPath = WriteCsd({Record("GUI:OK", 0, "OK")});
  ASSERT_TRUE(dlg.OnInitDialog());
  dlg.show();
  dlg.ControlAs<QPushButton>(IDOK)->click();
  // OK without a selection leaves the dialog open with the information box; Cancel then closes it,
  // and the record stays unselected.
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(boxes.shown.back(), (MessageBoxRequest{"没有项目被选定，请单击进行导入项目的选择！", "信息",
                                                   MbIcon::Information, MbButtons::Ok}));
  dlg.ControlAs<QPushButton>(IDCANCEL)->click();
  EXPECT_EQ(dlg.result(), IDCANCEL);
  EXPECT_EQ(dlg.m_items[0].bSelected, 0);
}

TEST_F(ImportDialogs, FileThatCannotBeReadEndsTheDialogBeforeItShows) {
  // Should the dialog come up all the same, it is closed at once and the test fails.
  tvltest::ModalGuard noDialog(std::chrono::milliseconds(0));
  {
    CImportItemDlg dlg;
    dlg.m_strPath = dir.File("missing.csd");
    // A missing file ends DoModal with IDCANCEL after the exception box, so the dialog never runs.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(boxes.shown.back(), (MessageBoxRequest{"Exception Error No. 013", "TVLResEditor",
                                                     MbIcon::None, MbButtons::Ok}));
  }
  // The text cannot be parsed as an import file, so the load error is shown and the list stays
  // empty.
  tvltest::WriteText(dir.File("bad.csd"), " DSC and nothing else");
  CImportItemDlg dlg;
  dlg.m_strPath = dir.File("bad.csd");
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(boxes.shown.back().text,
            "程序不能识别该文件的格式或内容，载入失败！错误代码：[M0002] 。");
  EXPECT_EQ(dlg.List()->topLevelItemCount(), 0);
}

TEST_F(ImportDialogs, OverwriteDialogAnswers) {
  const struct {
    int button;
    int answer;
  } cases[] = {{IDC_OVERWRITE_YES, 1}, {IDC_OVERWRITE_NO, 0}, {IDC_OVERWRITE_ALL, 2},
               {IDC_SKIP_ALL, 3}, {IDCANCEL, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    COverwriteDlg dlg;
    // The <b> markup must appear literally, because the label is set to plain-text format.
    dlg.m_strText = "项目 GUI:<b>OK</b> 已存在，要覆盖吗？";
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.windowTitle().toStdString(), "警告");
    auto* text = dlg.ControlAs<QLabel>(IDC_OVERWRITE_TEXT);
    EXPECT_EQ(text->text().toStdString(), dlg.m_strText);
    EXPECT_EQ(text->textFormat(), Qt::PlainText);
    EXPECT_TRUE(dlg.ControlAs<QPushButton>(IDC_OVERWRITE_YES)->isDefault());
    // The question shows a non-empty icon pixmap.
    EXPECT_FALSE(dlg.ControlAs<QLabel>(IDC_OVERWRITE_ICON)->pixmap().isNull());
    if (c.button == IDCANCEL) {
      dlg.reject();  // Esc
    } else {
      dlg.ControlAs<QPushButton>(c.button)->click();
    }
    EXPECT_EQ(dlg.m_nChoice, c.answer);
  }
}

// The overwrite question takes a plain Y or N at whichever button has the keyboard, as a message
// box does; a letter that no button underlines does nothing.
TEST_F(ImportDialogs, PlainLettersAnswerTheOverwriteQuestion) {
  const struct {
    Qt::Key key;
    OverwriteAnswer answer;
  } cases[] = {{Qt::Key_Y, OVERWRITE_YES}, {Qt::Key_N, OVERWRITE_NO}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Runs once the overwrite dialog is up. It waits until the keyboard focus is inside that
    // dialog, checks that the letter A leaves it open, tabs to the next button and presses the
    // case's letter.
    tvltest::ModalScript<COverwriteDlg> script([&c](COverwriteDlg* dlg) {
      ASSERT_TRUE(QTest::qWaitFor([dlg] {
        return QApplication::focusWidget() && QApplication::focusWidget()->window() == dlg;
      }));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
      EXPECT_TRUE(dlg->isVisible());
      // Tab moves the keyboard on to the second button: the letter works from any of them.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QTest::keyClick(QApplication::focusWidget(), c.key);
      // Waiting until the dialog is hidden lets AskOverwrite return before the answer is checked.
      ASSERT_TRUE(QTest::qWaitFor([dlg] { return !dlg->isVisible(); }));
    });
    DialogImportPrompts prompts(main);
    EXPECT_EQ(prompts.AskOverwrite("项目 THEME:Intro 已存在，要覆盖吗？"), c.answer);
  }
}

// A list keeps its letters: they find a row, and the dialog stays open.
TEST_F(ImportDialogs, TheSelectionListKeepsItsTypeAhead) {
  CImportItemDlg dlg;
  dlg.m_strPath = WriteCsd({Record("GUI:OK", 0, "OK"), Record("NAME_Tank", 0, "坦克")});
  ASSERT_TRUE(dlg.OnInitDialog());
  dlg.show();
  QTreeWidget* list = dlg.List();
  // The click has to give the list the keyboard focus, so that the key goes to the list and not to
  // a button.
  QWidget* focus = tvltest::ClickForFocus(
      list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
  ASSERT_EQ(focus, list);
  QTest::keyClick(focus, Qt::Key_N);
  // N moves the current row to NAME_Tank, row 1, and the dialog stays open.
  ASSERT_TRUE(QTest::qWaitFor([list] { return list->currentIndex().row() == 1; }));
  EXPECT_TRUE(dlg.isVisible());
  dlg.reject();
}

// The selection dialog and the overwrite questions of the frame's command, scripted.
class ScriptedImportDialogs : public IImportDialogs {
 public:
  // Reads the file through the real dialog's OnInitDialog without running it modally; a file that
  // cannot be read returns false, otherwise every record is marked.
  bool SelectItems(const std::string& path, std::vector<ImportItem>& items) override {
    CImportItemDlg dlg;  // the real dialog reads the file; every row is selected
    dlg.m_strPath = path;
    if (!dlg.OnInitDialog()) return false;
    for (auto& r : dlg.m_items) r.bSelected = 1;
    items = dlg.m_items;
    return true;
  }
  // Records each question and answers Yes every time.
  OverwriteAnswer AskOverwrite(const std::string& question) override {
    questions.push_back(question);
    return OVERWRITE_YES;
  }
  std::vector<std::string> questions;
};

class ImportCommand : public ImportDialogs {
 protected:
  // Opens a two-label table; its import command is given the scripted dialogs only if the frame
  // opened, otherwise null is returned.
  CChildFrame* OpenTable() {
    CChildFrame* frame =
        Open(WriteTable("table.csf", {Label("GUI:OK", {"OK"}), Label("NAME_Tank", {"Tank"})}));
    if (frame) frame->SetImportDialogs(&dialogs);
    return frame;
  }
  // Collects the type list box texts in display order.
  static std::vector<std::string> PaneEntries(CChildFrame* frame) {
    std::vector<std::string> out;
    QListWidget* box = frame->TypeBar()->TypeListBox();
    for (int i = 0; i < box->count(); ++i) out.push_back(box->item(i)->text().toStdString());
    return out;
  }
  ScriptedImportDialogs dialogs;
};

TEST_F(ImportCommand, ImportsTheRecordsAndShowsTheLastOne) {
  CChildFrame* frame = OpenTable();
  ASSERT_TRUE(frame);
  files.answers = {WriteCsd({Record("GUI:OK", 0, "Okay"), Record("MAP:First", 0, "m"),
                             Record("NAME_Jeep", 0, "Jeep")})};
  const CommandChain chain = main->StandardChain();
  // The command must be enabled before it is routed through the standard chain.
  EXPECT_TRUE(QueryCommand(chain, ID_IMPORT_ITEMS).enabled);
  EXPECT_TRUE(RouteCommand(chain, ID_IMPORT_ITEMS));
  // Lets queued updates reach the view and the type list before they are checked.
  QApplication::processEvents();

  // Only GUI:OK already exists, so it gets the only question; the summary counts 3: two new labels
  // and one overwritten.
  EXPECT_EQ(dialogs.questions, (std::vector<std::string>{"项目 GUI:OK 已存在，要覆盖吗？"}));
  EXPECT_EQ(boxes.shown.back(), (MessageBoxRequest{"导入完成！成功导入 3 个项目。", "信息",
                                                   MbIcon::Information, MbButtons::Ok}));
  CTVLResEditorDoc* doc = DocOf(frame);
  std::vector<std::string> names;
  for (const auto& item : doc->GetItems()) names.push_back(item.m_strName);
  // NAME_Jeep goes after NAME_Tank within its own type, and MAP:First, a new type, goes at the
  // end; the edit-information label stays first.
  EXPECT_EQ(names, (std::vector<std::string>{"TVLRes_EditInfo", "GUI:OK", "NAME_Tank",
                                             "NAME_Jeep", "MAP:First"}));
  EXPECT_EQ(doc->GetItems()[1].m_aValues, (std::vector<std::string>{"Okay"}));
  // The type list knows the new type; the list shows the last record's item, selected.
  const std::vector<std::string> pane = PaneEntries(frame);
  EXPECT_NE(std::find(pane.begin(), pane.end(), "MAP"), pane.end());
  CTVLResEditorView* view = frame->GetView();
  ASSERT_TRUE(view->List().ShownType());
  // The list shows the type of the last record, NAME_Jeep, and selects that item.
  EXPECT_EQ(*view->List().ShownType(), "NAME_");
  CResItem selected;
  ASSERT_TRUE(view->List().GetSelectedItem(selected));
  EXPECT_EQ(selected.m_strName, "NAME_Jeep");
  // Each record is one step of undo.
  int code = 0;
  EXPECT_TRUE(doc->Undo(code));
  // The last step undone is NAME_Jeep's insertion, so the code is ITEM_INSERT.
  EXPECT_EQ(code, ITEM_INSERT);
}

TEST_F(ImportCommand, CancelledChangesNothing) {
  CChildFrame* frame = OpenTable();
  ASSERT_TRUE(frame);
  const std::vector<CResItem> before = DocOf(frame)->GetItems();
  // With no answer queued, the file dialog is cancelled: no change, no undo step and no box.
  EXPECT_TRUE(RouteCommand(main->StandardChain(), ID_IMPORT_ITEMS));  // file dialog cancelled
  EXPECT_EQ(DocOf(frame)->GetItems(), before);
  EXPECT_FALSE(DocOf(frame)->CanUndo());
  EXPECT_TRUE(boxes.shown.empty());
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_EQ(files.requests[0].filter, "红警Ⅱ语言项目导入文件 (*.CSD)|*.CSD||");
  // The one file request uses the import filter and the test folder followed by "/".
  EXPECT_EQ(files.requests[0].initialPath, dir.path.string() + "/");
}

TEST_F(ImportCommand, OverwritesTheExactLabelAndShowsItWhereTheSearchLeftOff) {
  // GUI:Ok and GUI:OK differ only in case; only the exact match at position 2 is overwritten, and
  // GUI:Ok at position 1 keeps "ok".
  CChildFrame* frame = Open(WriteTable(
      "same.csf", {Label("GUI:Ok", {"ok"}), Label("GUI:OK", {"OK"}), Label("NAME_Tank", {"t"})}));
  ASSERT_TRUE(frame);
  frame->SetImportDialogs(&dialogs);
  // A nonzero result means the search found an item; its state is saved so it can be compared
  // after the import.
  ASSERT_NE(frame->StartFind("tank", true), 0);
  const FindState search = *frame->TypeBar()->Finder().State();
  files.answers = {WriteCsd({Record("GUI:OK", 0, "Overwritten")})};
  EXPECT_TRUE(RouteCommand(main->StandardChain(), ID_IMPORT_ITEMS));
  QApplication::processEvents();

  CTVLResEditorDoc* doc = DocOf(frame);
  EXPECT_EQ(doc->GetItems()[1].m_strName, "GUI:Ok");
  EXPECT_EQ(doc->GetItems()[1].m_aValues, (std::vector<std::string>{"ok"}));
  EXPECT_EQ(doc->GetItems()[2].m_strName, "GUI:OK");
  EXPECT_EQ(doc->GetItems()[2].m_aValues, (std::vector<std::string>{"Overwritten"}));
  // The item imported is shown by its position; the user's search is left as it was.
  const ResList& list = frame->GetView()->List();
  ASSERT_EQ(list.GetSelectedRows().size(), 1u);
  // The selected row is the overwritten item's document position, 2, and the saved search state
  // must come back unchanged.
  EXPECT_EQ(list.Rows()[static_cast<std::size_t>(list.GetSelectedRows()[0])].pos, 2);
  EXPECT_EQ(*frame->TypeBar()->Finder().State(), search);
}

}  // namespace
}  // namespace tvl
