// The string-table frame, its type pane, the list view and the item-name dialog as widgets,
// offscreen: a table opened through its document template, the pane, the rows, the commands.
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "../common/samples.h"
#include "csf/resource_doc.h"
#include "editor/child_frame.h"
#include "editor/csf_views.h"
#include "csf_frame_fixture.h"
#include "editor/item_commands_view.h"
#include "editor/item_edit.h"
#include "editor/item_name_dialog.h"
#include "editor/list_view.h"
#include "editor/type_pane.h"
#include "editor_fixtures.h"
#include "platform/command.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/random_source.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"
#include "res/command_ids.h"
#include "res/dialogs_editor.h"
#include "settings/settings_store.h"

namespace tvl {
namespace {

namespace fs = std::filesystem;

// Qt's toStdString gives UTF-8, so the Chinese window titles, headers and counts compare directly
// with the UTF-8 literals in these tests.
std::string S(const QString& s) { return s.toStdString(); }

// Adds scripted file dialogs to the fixture: a test queues answers in dialogs.answers and reads
// what the code asked for in dialogs.requests.
class CsfFrameTest : public tvltest::CsfFrameFixture {
 protected:
  // A small table opened from a file.
  CChildFrame* OpenTable(std::vector<CResItem> items) {
    // Builds the table in a separate document, then saves and reopens it, so the frame, pane and
    // view are made by the template just as for a user's file. A load failure returns nullptr,
    // which each test's ASSERT_NE then catches.
    CTVLResEditorDoc doc;
    if (!tvltest::LoadItems(doc, std::move(items), 1)) return nullptr;
    // The edit-information label is written too: the file holds what the document held.
    Bytes bytes;
    doc.SaveToBytes(bytes);
    const fs::path path = dir / "table.csf";
    // The file goes into the test's own folder under a fixed name, which the layout test opens
    // again after closing its frame.
    WriteFileAtomic(path.string(), bytes);
    return OpenPath(path);
  }

  CChildFrame* OpenPath(const fs::path& path) {
    // fs::canonical throws if the file does not exist, so callers must pass a path that is already
    // there.
    Document* doc = tmpl->OpenDocumentFile(fs::canonical(path).string());
    if (!doc) return nullptr;
    const auto frames = tmpl->FramesOf(*doc);
    // Lets posted events run (the sub-window showing, the pane filling) before a test looks at the
    // widgets.
    QApplication::processEvents();
    // Takes the newest frame of the document; the cast gives nullptr if that frame is not a table
    // frame.
    return frames.empty() ? nullptr : dynamic_cast<CChildFrame*>(frames.back());
  }

  static std::vector<std::string> PaneTexts(CChildFrame* f) {
    std::vector<std::string> out;
    // Reads the pane's list box rows top to bottom, which is the order of the pane's entries.
    QListWidget* box = f->TypeBar()->TypeListBox();
    for (int i = 0; i < box->count(); ++i) out.push_back(S(box->item(i)->text()));
    return out;
  }

  static std::string Cell(CTVLResEditorView* v, int row, int column) {
    // Reads the display text of one cell through the model, not the painted text;
    // ShownTextDelegate below records what is actually painted.
    return S(v->model()->index(row, column).data().toString());
  }

  ScriptedFileDialogs dialogs;
  // Declared after dialogs, so the scope is built with a live object and is destroyed before it.
  ScopedFileDialogs dialogScope{&dialogs};
};

using tvltest::Item;

TEST_F(CsfFrameTest, ASampleTableOpensMaximisedWithItsTypesAndRows) {
  const auto sample = tvltest::SamplesDir() / "csf" / "launcher_zh_hans.csf";
  // The sample is optional; it is copied so that opening and any save touch only the temporary
  // folder.
  if (!fs::exists(sample)) GTEST_SKIP() << "no sample " << sample;
  fs::copy_file(sample, dir / "launcher_zh_hans.csf");
  CChildFrame* frame = OpenPath(dir / "launcher_zh_hans.csf");
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->SubWindow(), nullptr);
  EXPECT_TRUE(frame->SubWindow()->isMaximized());
  EXPECT_TRUE(frame->IsViewAttached());

  // The pane is docked at the frame's left and lists every type.
  CResTypeViewBar* pane = frame->TypeBar();
  EXPECT_EQ(frame->dockWidgetArea(pane), Qt::LeftDockWidgetArea);
  EXPECT_FALSE(pane->isHidden());
  EXPECT_EQ(S(pane->windowTitle()), "项目类型");
  auto* doc = dynamic_cast<CTVLResEditorDoc*>(&frame->GetDocument());
  ASSERT_NE(doc, nullptr);
  // One pane row per document type, with the same text as the pane core's entries.
  ASSERT_EQ(pane->TypeListBox()->count(), static_cast<int>(doc->GetTypes().size()));
  for (int i = 0; i < pane->TypeListBox()->count(); ++i)
    EXPECT_EQ(PaneTexts(frame)[i], pane->Core().Entries()[i].text);
  EXPECT_EQ(pane->TypeListBox()->currentRow(), 0);

  // The view shows the first type; headers and cells as the list computes them.
  CTVLResEditorView* view = frame->GetView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(S(view->model()->headerData(0, Qt::Horizontal).toString()), "项目");
  EXPECT_EQ(S(view->model()->headerData(1, Qt::Horizontal).toString()), "内容");
  EXPECT_EQ(S(view->model()->headerData(2, Qt::Horizontal).toString()), "附加数据");
  EXPECT_EQ(S(view->model()->headerData(3, Qt::Horizontal).toString()), "内容索引");
  // The three fixed widths add up to 300, and column 1 takes what is left: in a 900-pixel viewport
  // it would be 600 wide.
  EXPECT_EQ(view->columnWidth(0), 160);
  EXPECT_EQ(view->columnWidth(2), 80);
  EXPECT_EQ(view->columnWidth(3), 60);
  EXPECT_EQ(view->columnWidth(1), view->viewport()->width() - 300);
  const ResList& list = view->List();
  ASSERT_EQ(view->model()->rowCount(), static_cast<int>(list.Rows().size()));
  for (int r = 0; r < view->model()->rowCount(); ++r) {
    // Labels are compared in display form, and the index column holds the value index in decimal.
    EXPECT_EQ(Cell(view, r, 0), DecodeForDisplay(list.Rows()[r].label));
    EXPECT_EQ(Cell(view, r, 3), std::to_string(list.Rows()[r].index));
  }
  // The host's latest counts text is the one the list computes for what it shows.
  EXPECT_EQ(host.counts.back(), list.CountsText());

  // Choosing each entry shows its rows; a multi-line value goes to the output pane in display
  // form when its row is selected.
  bool shownMultiLine = false;
  for (int e = 0; e < pane->TypeListBox()->count(); ++e) {
    pane->TypeListBox()->setCurrentRow(e);
    EXPECT_EQ(*list.ShownType(), pane->Core().Entries()[e].type);
    EXPECT_EQ(view->model()->rowCount(), static_cast<int>(list.Rows().size()));
    // The search stops at the first multi-line value found; GetValue(-1) reads the item's current
    // value.
    for (int r = 0; r < view->model()->rowCount() && !shownMultiLine; ++r) {
      const CResItem& item = doc->GetItems()[list.Rows()[r].pos];
      if (item.GetValue(-1).find('\n') == std::string::npos) continue;
      view->selectRow(r);
      // The output pane gets the value with each LF written as CR LF.
      EXPECT_EQ(host.output.back(), ToCrLf(item.GetValue(-1)));
      // The row shows one line, its breaks marked.
      EXPECT_EQ(Cell(view, r, 1).find('\n'), std::string::npos);
      shownMultiLine = true;
    }
  }
  // The sample must hold at least one multi-line value, or this test would check nothing about the
  // output pane.
  EXPECT_TRUE(shownMultiLine);
}

namespace {

// Paints as the view's own delegate does, and keeps the text each cell shows: its text cut to the
// cell's width the way the cell's elide mode cuts it.
class ShownTextDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // initStyleOption fills in the text, font and elide mode for the index, so the cut below uses
    // the same inputs as the real paint.
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QStyle* style = o.widget ? o.widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget);
    // The style leaves a margin on each side of the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1;
    shown[{index.row(), index.column()}] =
        o.fontMetrics.elidedText(o.text, o.textElideMode, textRect.width() - 2 * margin);
    // Painting still goes to the base delegate, so recording changes nothing on screen.
    QStyledItemDelegate::paint(painter, option, index);
  }
  // Mutable because paint is const; keyed by (row, column).
  mutable std::map<std::pair<int, int>, QString> shown;
};

}  // namespace

TEST_F(CsfFrameTest, ALabelOrValueWiderThanItsColumnEndsInAnEllipsis) {
  const std::string label = "RA3BarLauncher:EASupportSiteLinkTextForTheLauncher";
  // A 60-character value in a 200-pixel column, and a label longer than column 0's 160 pixels,
  // both overflow; the second row's short texts fit.
  CChildFrame* frame = OpenTable({Item(label, {std::string(60, 'v')}), Item("RA3BarLauncher:A", {"a"})});
  ASSERT_NE(frame, nullptr);
  CTVLResEditorView* view = frame->GetView();
  ASSERT_NE(view, nullptr);
  view->List().FillList("RA3BarLauncher:");
  // FillList shows the RA3BarLauncher type before the widths are set, so both rows are on screen.
  view->setColumnWidth(1, 200);
  auto* delegate = new ShownTextDelegate(view);
  view->setItemDelegate(delegate);
  (void)view->grab();
  const QString cutLabel = delegate->shown[{0, 0}];
  const QString cutValue = delegate->shown[{0, 1}];
  // U+2026 is the ellipsis character.
  EXPECT_TRUE(cutLabel.endsWith(QChar(0x2026))) << S(cutLabel);
  // With the ellipsis removed, what remains must be the start of the label: the cut is made at the
  // end.
  EXPECT_TRUE(QString::fromStdString(label).startsWith(cutLabel.chopped(1))) << S(cutLabel);
  EXPECT_TRUE(cutValue.endsWith(QChar(0x2026))) << S(cutValue);
  // A text that fits is shown whole.
  EXPECT_EQ(S(delegate->shown[{1, 0}]), "RA3BarLauncher:A");
  EXPECT_EQ(S(delegate->shown[{1, 1}]), "a");
}

TEST_F(CsfFrameTest, SelectingRowsInTheViewShowsTheLastOnesValue) {
  CChildFrame* frame =
      OpenTable({Item("GUI:A", {"first"}), Item("GUI:B", {"second\nline"}), Item("Z_C", {"z"})});
  ASSERT_NE(frame, nullptr);
  CTVLResEditorView* view = frame->GetView();
  auto* pane = frame->TypeBar();
  // Entries: GUI, TVLRES, Z.
  EXPECT_EQ(PaneTexts(frame), (std::vector<std::string>{"GUI", "TVLRES", "Z"}));
  ASSERT_EQ(view->model()->rowCount(), 2);
  view->selectAll();
  // selectAll selects both GUI rows, and the output pane shows the value of the last row, with CR
  // LF.
  EXPECT_EQ(view->List().GetSelectedRows(), (std::vector<int>{0, 1}));
  EXPECT_EQ(host.output.back(), "second\r\nline");
  // Switching entries refills the view and selects its first row, which sends that value to the
  // output pane.
  pane->TypeListBox()->setCurrentRow(2);
  ASSERT_EQ(view->model()->rowCount(), 1);
  EXPECT_EQ(Cell(view, 0, 0), "Z_C");
  EXPECT_TRUE(view->selectionModel()->isRowSelected(0, {}));
  EXPECT_EQ(host.output.back(), "z");
  // Three types, one item shown, four items in all: the three given plus the label.
  EXPECT_EQ(host.counts.back(), " 类型数:3  当前项目数:1  总计:4");
}

TEST_F(CsfFrameTest, ADocumentChangeRefillsTheViewKeepingTheSelection) {
  CChildFrame* frame = OpenTable({Item("GUI:A", {"a"}), Item("GUI:B", {"b"})});
  ASSERT_NE(frame, nullptr);
  CTVLResEditorView* view = frame->GetView();
  view->selectRow(1);
  auto* doc = view->GetResDocument();
  // FindPosition maps the label to the item's position in the document, which is the index
  // GetItems expects.
  CResItem a = doc->GetItems()[view->List().FindPosition("GUI:A", false)];
  a.SetValue("changed", 0);
  a.m_nOp = ITEM_MODIFY;
  ASSERT_EQ(doc->ApplyItemOp(a), 0);
  // The refill after the change must keep the selection on row 1 and must not add row 0 to it.
  doc->UpdateAllViews();
  EXPECT_EQ(Cell(view, 0, 1), "changed");
  EXPECT_TRUE(view->selectionModel()->isRowSelected(1, {}));
  EXPECT_FALSE(view->selectionModel()->isRowSelected(0, {}));
}

TEST_F(CsfFrameTest, CommandsOfLaterPartsShowDisabledAndTheFramesOwnEnabled) {
  CChildFrame* frame = OpenTable({Item("GUI:A", {"a"})});
  ASSERT_NE(frame, nullptr);
  CTVLResEditorView* view = frame->GetView();
  // Commands are asked of the view first, then the frame, as they would be routed in the running
  // program.
  const CommandChain chain = {view, frame};
  for (unsigned id :
       {ID_EXPORT_TEXT, ID_IMPORT_TEXT, ID_TYPE_BAR, ID_EDIT_FIND, IDC_FIND_BOX, ID_IMPORT_ITEMS})
    EXPECT_TRUE(QueryCommand(chain, id).enabled) << id;
  // Find next and find previous wait for a search.
  // The item commands have rules of their own (tests/editor/items_view_ui_test.cpp).
  for (unsigned id : {ID_FIND_NEXT, ID_FIND_PREV})
    EXPECT_FALSE(QueryCommand(chain, id).enabled) << id;
  // The pane is visible here, yet the command is expected to report unchecked.
  EXPECT_FALSE(QueryCommand(chain, ID_TYPE_BAR).checked);
}

TEST_F(CsfFrameTest, TheTypePaneCommandHidesAndShowsThePane) {
  CChildFrame* frame = OpenTable({Item("GUI:A", {"a"})});
  ASSERT_NE(frame, nullptr);
  const CommandChain chain = {frame->GetView(), frame};
  ASSERT_FALSE(frame->TypeBar()->isHidden());
  // RouteCommand returns true when a handler in the chain takes the command; each call toggles the
  // pane.
  EXPECT_TRUE(RouteCommand(chain, ID_TYPE_BAR));
  EXPECT_TRUE(frame->TypeBar()->isHidden());
  EXPECT_TRUE(RouteCommand(chain, ID_TYPE_BAR));
  EXPECT_FALSE(frame->TypeBar()->isHidden());
}

TEST_F(CsfFrameTest, ExportAndImportCommandsGoThroughTheDocument) {
  CChildFrame* frame = OpenTable({Item("GUI:A", {"a\nb"}), Item("GUI:B", {"b"})});
  ASSERT_NE(frame, nullptr);
  const CommandChain chain = {frame->GetView(), frame};
  auto* doc = frame->GetView()->GetResDocument();
  const auto before = doc->GetItems();
  // The export writes next to the table, with the table's name and a .TXT extension.
  const fs::path text = fs::path(doc->GetPathName()).replace_extension(".TXT");

  EXPECT_TRUE(RouteCommand(chain, ID_EXPORT_TEXT));
  // Exporting shows one message box naming the file it wrote.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "导出的文本文件将保存为：\n" + text.string() + "。");
  EXPECT_TRUE(fs::exists(text));

  dialogs.answers = {text.string()};
  // The import dialog starts at the exported file; reading back the unedited export leaves every
  // item equal.
  EXPECT_TRUE(RouteCommand(chain, ID_IMPORT_TEXT));
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].initialPath, text.string());
  EXPECT_EQ(doc->GetItems(), before);

  // A cancelled import changes nothing.
  EXPECT_TRUE(RouteCommand(chain, ID_IMPORT_TEXT));
  EXPECT_EQ(doc->GetItems(), before);
}

TEST_F(CsfFrameTest, NewTypeThroughTheFrameShowsTheNewEntry) {
  CChildFrame* frame = OpenTable({Item("GUI:A", {"a"})});
  ASSERT_NE(frame, nullptr);
  tvltest::ScriptedPrompt prompt;
  // The scripted prompt accepts, with type "Fresh" and item "First".
  prompt.answers.push_back({true, "Fresh", "First"});
  frame->SetItemNamePrompt(&prompt);
  // The item edit dialog opens on the new item; here it is cancelled.
  std::vector<std::string> edited;
  // The edit dialog is replaced by a recorder that returns false, as a cancel would; the new item
  // still stays in the table.
  frame->GetView()->ItemCommandHandlers().Host().runItemEdit = [&](ItemEditForm& form) {
    edited.push_back(form.m_item.m_strName);
    return false;
  };
  frame->NewType();
  EXPECT_EQ(edited, (std::vector<std::string>{"First"}));
  CResTypeViewBar* pane = frame->TypeBar();
  ASSERT_GE(pane->TypeListBox()->currentRow(), 0);
  // The pane selects the new type's entry, in upper case; the view shows its one row, type and
  // item joined by a colon, and selects it.
  EXPECT_EQ(S(pane->TypeListBox()->currentItem()->text()), "FRESH");
  CTVLResEditorView* view = frame->GetView();
  ASSERT_EQ(view->model()->rowCount(), 1);
  EXPECT_EQ(Cell(view, 0, 0), "Fresh:First");
  EXPECT_TRUE(view->selectionModel()->isRowSelected(0, {}));
}

TEST_F(CsfFrameTest, TheLayoutIsStoredWhenTheFrameGoesAndReadWhenOneIsMade) {
  CChildFrame* frame = OpenTable({Item("GUI:A", {"a"})});
  ASSERT_NE(frame, nullptr);
  // The pane is hidden before closing, so the stored layout says not visible.
  frame->OnTypeBar();  // hidden
  ASSERT_TRUE(frame->CloseFrame());
  QApplication::processEvents();
  // Closing the frame empties the output pane once.
  EXPECT_EQ(host.clears, 1);  // closing with the close box empties the output pane
  const std::string stored = profile->GetProfileString("TVLSETING", "TypeBar");
  ASSERT_GE(stored.size(), 88u);
  // Of the stored text, the two characters before the last are the visible and auto-hidden flags,
  // both 0 here.
  EXPECT_EQ(stored.substr(stored.size() - 3, 2), "00");  // not visible, not auto-hidden

  // A frame opened after the close reads the stored layout, so its pane starts hidden until the
  // command shows it again.
  CChildFrame* again = OpenPath(dir / "table.csf");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->TypeBar()->isHidden());
  again->OnTypeBar();
  EXPECT_FALSE(again->TypeBar()->isHidden());
}

// Only the application and recorded message boxes: the dialog is tested on its own, without a
// frame or document.
class ItemNameDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { tvltest::TestApp(); }
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope{&boxes};
};

TEST_F(ItemNameDialogTest, TheNewTypeModeShowsTheTypeEditWithItsPresetSelected) {
  CFindItemDlg dlg;
  // The new-type caption puts the dialog in new-type mode: the type combo is hidden and the type
  // line edit shown with the preset fully selected.
  dlg.m_strCaption = LoadResString(IDS_NEWTYPE_CAPTION);
  dlg.m_strTypeName = "NewType";
  dlg.show();
  QApplication::processEvents();
  EXPECT_EQ(S(dlg.windowTitle()), "新建项目类型");
  EXPECT_EQ(S(dlg.ControlAs<QPushButton>(IDOK)->text()), "确定");
  EXPECT_TRUE(dlg.Control(IDC_TYPE_COMBO)->isHidden());
  auto* type = dlg.ControlAs<QLineEdit>(IDC_TYPE_NAME);
  ASSERT_NE(type, nullptr);
  EXPECT_FALSE(type->isHidden());
  EXPECT_EQ(S(type->text()), "NewType");
  EXPECT_EQ(S(type->selectedText()), "NewType");

  // Blanks only: refused, the dialog stays.
  dlg.SetControlText(IDC_ITEM_NAME, "   ");
  dlg.ControlAs<QPushButton>(IDOK)->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, LoadResString(IDS_NEWTYPE_NAME_EMPTY));
  EXPECT_TRUE(dlg.isVisible());

  dlg.SetControlText(IDC_ITEM_NAME, " Title ");
  dlg.SetControlText(IDC_TYPE_NAME, " gui ");
  dlg.ControlAs<QPushButton>(IDOK)->click();
  EXPECT_EQ(dlg.result(), IDOK);
  // The item name is trimmed, but the type name is kept exactly as typed, blanks included.
  EXPECT_EQ(dlg.m_strItemName, "Title");
  EXPECT_EQ(dlg.m_strTypeName, " gui ");
}

// A new type's label that the table refuses keeps the dialog open with the name field selected.
TEST_F(ItemNameDialogTest, ARefusedLabelKeepsTheNewTypeDialogOpenWithTheNameSelected) {
  CFindItemDlg dlg;
  dlg.m_strCaption = LoadResString(IDS_NEWTYPE_CAPTION);
  dlg.m_strTypeName = "NewType";
  std::vector<std::string> asked;
  // The accept hook gets the item name and the type name; it refuses the first call and accepts
  // the second.
  dlg.onAccept = [&](const std::string& itemName, const std::string& typeName) {
    asked.push_back(typeName + "|" + itemName);
    return asked.size() > 1;
  };
  auto* name = dlg.ControlAs<QLineEdit>(IDC_ITEM_NAME);
  tvltest::ClickForFocus(name);
  // Waits up to five seconds for the name field to get focus, so the typed keys reach it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == name; }, 5000));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Title"));
  QTest::mouseClick(dlg.ControlAs<QPushButton>(IDOK), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  // A refused OK leaves the result at 0, with the dialog open and the focus back on the name with
  // its whole text selected.
  EXPECT_EQ(dlg.result(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == name; }, 5000));
  EXPECT_EQ(S(name->selectedText()), "Title");
  // Typing replaces the name; the next OK passes.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Short"));
  QTest::mouseClick(dlg.ControlAs<QPushButton>(IDOK), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), IDOK);
  EXPECT_EQ(asked, (std::vector<std::string>{"NewType|Title", "NewType|Short"}));
}

TEST_F(ItemNameDialogTest, TheFindModesShowTheComboAndTheirTexts) {
  {
    CFindItemDlg dlg;
    // Tab-separated type names; the trailing tab adds no empty entry, leaving three in the combo.
    dlg.m_strTypeList = "GUI\tNAME\tOTHER\t";
    dlg.show();
    QApplication::processEvents();
    EXPECT_EQ(S(dlg.windowTitle()), "输入查找的项目名称");
    EXPECT_EQ(S(dlg.ControlAs<QPushButton>(IDOK)->text()), "查找");
    auto* combo = dlg.ControlAs<QComboBox>(IDC_TYPE_COMBO);
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isHidden());
    EXPECT_TRUE(combo->isEnabled());
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(dlg.Control(IDC_TYPE_NAME)->isHidden());
    combo->setCurrentIndex(2);
    // Choosing a combo row is copied into m_nTypeSel straight away.
    EXPECT_EQ(dlg.m_nTypeSel, 2);
    dlg.SetControlText(IDC_ITEM_NAME, "Ok");
    dlg.ControlAs<QPushButton>(IDOK)->click();
    EXPECT_EQ(dlg.result(), IDOK);
    EXPECT_EQ(dlg.m_strItemName, "Ok");
  }
  {
    CFindItemDlg dlg;
    // The find-content caption, with new-type mode off, relabels the name field and disables the
    // type combo.
    dlg.m_strCaption = LoadResString(IDS_FIND_CONTENT_CAPTION);
    dlg.m_bNewTypeMode = 0;
    dlg.show();
    QApplication::processEvents();
    EXPECT_EQ(S(dlg.windowTitle()), "查找项目内容");
    EXPECT_EQ(S(dlg.ControlAs<QLabel>(IDC_NAME_LABEL)->text()), "查找内容:");
    EXPECT_FALSE(dlg.Control(IDC_TYPE_COMBO)->isEnabled());
    // An empty search text is refused with its own message, and the dialog stays open.
    dlg.ControlAs<QPushButton>(IDOK)->click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, LoadResString(IDS_FIND_NAME_EMPTY));
    EXPECT_TRUE(dlg.isVisible());
  }
}

}  // namespace
}  // namespace tvl
