// The INI view as the user meets it, offscreen: the list, the font toolbar, the in-place editors,
// the commands and the context menu.
#include "tests/inidoc/views_fixture.h"

using namespace tvl;

namespace {

using tvltest::kHeaderTemplate;
using tvltest::kLanguage;
using tvltest::S;
using tvltest::ViewsTest;

TEST_F(ViewsTest, IniFileOpensInItsFrameWithSixColumns) {
  dir.Write("TVLResEditor.INI", "[HEADERTEMPLATE]\r\nTitle =Large titles\r\nButton=Buttons\r\n");
  CTVLResGNRLView* v = OpenIni();
  ASSERT_NE(v, nullptr);
  EXPECT_NE(dynamic_cast<CTVLGChildFrame*>(v->GetParentFrame()), nullptr);
  QAbstractItemModel* m = v->List()->model();
  ASSERT_EQ(m->columnCount(), 6);
  const char* headings[] = {"文字设置项目", "字体", "大小(磅)", "样式", "值", "项目用途"};
  for (int c = 0; c < 6; ++c)
    EXPECT_EQ(S(m->headerData(c, Qt::Horizontal).toString()), headings[c]);
  EXPECT_EQ(v->List()->columnWidth(0), 200);
  EXPECT_EQ(v->List()->columnWidth(1), 150);
  EXPECT_EQ(v->List()->columnWidth(4), 100);
  EXPECT_EQ(v->List()->columnWidth(5), std::max(v->width() - 570, 60));
  ASSERT_EQ(m->rowCount(), 2);
  EXPECT_EQ(Cell(v, 0, 0), "HeaderTemplate Title ");
  EXPECT_EQ(Cell(v, 0, 3), "标准");
  EXPECT_EQ(Cell(v, 0, 4), "N/A");
  EXPECT_EQ(Cell(v, 0, 5), "Large titles");
  EXPECT_EQ(Cell(v, 1, 5), "Buttons");
  // The main frame filled its font box.
  ASSERT_NE(FindToolbarComboButton(IDC_FONT_NAME_BOX), nullptr);
  EXPECT_GT(FindToolbarComboButton(IDC_FONT_NAME_BOX)->count(), 0);
}

TEST_F(ViewsTest, CommandsFollowTheSelectedCell) {
  CTVLResGNRLView* v = OpenIni("Language.ini", kLanguage);
  ASSERT_NE(v, nullptr);
  CommandManager& cm = main->Commands();
  main->OnIdle();
  for (unsigned id : {ID_FONT_NAME, ID_FONT_SIZE, ID_FONT_BOLD, ID_FONT_VALUE, ID_EDIT_UNDO,
                      ID_EDIT_REDO, ID_EDIT_COPY, ID_EDIT_PASTE})
    EXPECT_FALSE(cm.Query(id).enabled) << id;
  EXPECT_FALSE(FindToolbarComboButton(IDC_FONT_NAME_BOX)->isEnabled());
  SelectRow(v, 1);  // MilitaryCaptionSpeed: a value only
  main->OnIdle();
  EXPECT_FALSE(cm.Query(ID_FONT_NAME).enabled);
  EXPECT_FALSE(cm.Query(IDC_FONT_SIZE_BOX).enabled);
  EXPECT_TRUE(cm.Query(ID_FONT_VALUE).enabled);
  EXPECT_TRUE(cm.Query(IDC_VALUE_BOX).enabled);
  EXPECT_TRUE(FindToolbarEditButton(IDC_VALUE_BOX)->isEnabled());
  EXPECT_EQ(S(FindToolbarEditButton(IDC_VALUE_BOX)->text()), "1");
  SelectRow(v, 0);  // UnicodeFontName: a font only
  main->OnIdle();
  EXPECT_TRUE(cm.Query(ID_FONT_NAME).enabled);
  EXPECT_TRUE(FindToolbarComboButton(IDC_FONT_NAME_BOX)->isEnabled());
  EXPECT_FALSE(cm.Query(ID_FONT_VALUE).enabled);
  EXPECT_EQ(S(FindToolbarEditButton(IDC_VALUE_BOX)->text()), "");
  EXPECT_FALSE(cm.Query(ID_EDIT_COPY).enabled);
}

TEST_F(ViewsTest, BoldCommandUndoAndRedo) {
  CTVLResGNRLView* v = OpenIni();
  ASSERT_NE(v, nullptr);
  auto* doc = dynamic_cast<CTVLResGNRLDoc*>(v->GetDocument());
  CommandManager& cm = main->Commands();
  SelectRow(v, 1);
  EXPECT_TRUE(cm.Query(ID_FONT_BOLD).checked);
  ASSERT_TRUE(cm.Execute(ID_FONT_BOLD));
  EXPECT_EQ(Cell(v, 1, 3), "标准");
  EXPECT_EQ(doc->GetItems()[1].m_nBold, 0);
  EXPECT_FALSE(cm.Query(ID_FONT_BOLD).checked);
  EXPECT_TRUE(cm.Query(ID_EDIT_UNDO).enabled);
  ASSERT_TRUE(cm.Execute(ID_EDIT_UNDO));
  EXPECT_EQ(Cell(v, 1, 3), "加粗");
  EXPECT_TRUE(cm.Query(ID_EDIT_REDO).enabled);
  ASSERT_TRUE(cm.Execute(ID_EDIT_REDO));
  EXPECT_EQ(Cell(v, 1, 3), "标准");
}

TEST_F(ViewsTest, FontBoxChangesTheSelectedRow) {
  CTVLResGNRLView* v = OpenIni();
  ASSERT_NE(v, nullptr);
  auto* doc = dynamic_cast<CTVLResGNRLDoc*>(v->GetDocument());
  ToolbarComboBox* fonts = FindToolbarComboButton(IDC_FONT_NAME_BOX);
  ASSERT_NE(fonts, nullptr);
  ASSERT_GT(fonts->count(), 1);
  SelectRow(v, 0);
  main->OnIdle();
  // The box's list, opened with a click, and another font picked there.
  const int other = fonts->currentIndex() == 0 ? 1 : 0;
  PickFromBox(fonts, other);
  EXPECT_EQ(Cell(v, 0, 1), S(fonts->itemText(other)));
  EXPECT_EQ(doc->GetItems()[0].m_strFont, S(fonts->itemText(other)));

  ToolbarComboBox* sizes = FindToolbarComboButton(IDC_FONT_SIZE_BOX);
  ASSERT_NE(sizes, nullptr);
  const int at = sizes->findText("36");
  ASSERT_GE(at, 0);
  PickFromBox(sizes, at);
  EXPECT_EQ(Cell(v, 0, 2), "36");
  EXPECT_EQ(doc->GetItems()[0].m_nPoint, 36);
}

TEST_F(ViewsTest, InPlaceEditTakesAPointSize) {
  CTVLResGNRLView* v = OpenIni();
  ASSERT_NE(v, nullptr);
  auto* doc = dynamic_cast<CTVLResGNRLDoc*>(v->GetDocument());
  DoubleClick(v, 0, 2);
  CInPlaceEdit* edit = v->InPlaceEdit();
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(S(edit->text()), "18");
  EXPECT_EQ(edit->selectedText(), edit->text());
  EXPECT_EQ(edit->geometry(), v->EditRect());
  ASSERT_EQ(QApplication::focusWidget(), edit);
  Type(" 24 ");  // over the selected text
  Press(Qt::Key_Return);
  EXPECT_FALSE(edit->isVisible());
  EXPECT_EQ(Cell(v, 0, 2), "24");
  EXPECT_EQ(doc->GetItems()[0].m_nPoint, 24);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ViewsTest, RefusedPointSizeBringsTheEditBack) {
  CTVLResGNRLView* v = OpenIni();
  ASSERT_NE(v, nullptr);
  auto* doc = dynamic_cast<CTVLResGNRLDoc*>(v->GetDocument());
  DoubleClick(v, 1, 2);
  CInPlaceEdit* edit = v->InPlaceEdit();
  ASSERT_TRUE(edit->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), edit);
  Type("73");
  Press(Qt::Key_Return);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "输入的字符无效或超出许可范围，请重新输入！");
  EXPECT_EQ(boxes.shown[0].icon, MbIcon::None);
  EXPECT_EQ(doc->GetItems()[1].m_nPoint, 8);
  // The edit comes back a moment later.
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }, kWaitMs));
  ASSERT_EQ(QApplication::focusWidget(), edit);
  EXPECT_EQ(S(edit->text()), "73");
  EXPECT_EQ(edit->selectedText(), edit->text());
  // Esc brings back the refused text, which is refused again.
  Type("5");
  Press(Qt::Key_Escape);
  EXPECT_EQ(S(edit->text()), "73");
  EXPECT_EQ(boxes.shown.size(), 2u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }, kWaitMs));
  ASSERT_EQ(QApplication::focusWidget(), edit);
  Type("72");
  Press(Qt::Key_Return);
  EXPECT_EQ(doc->GetItems()[1].m_nPoint, 72);
  EXPECT_EQ(boxes.shown.size(), 2u);
}

// A value refused for a character that would break its line, or that code page 936 cannot hold,
// brings the edit back with what the user typed; the cell keeps its text until the value is
// mended.
TEST_F(ViewsTest, RefusedValueBringsTheEditBackWithWhatWasTyped) {
  tvltest::ScopedCodePage codePage(936);
  CTVLResGNRLView* v = OpenIni("Language.ini", kLanguage);
  ASSERT_NE(v, nullptr);
  auto* doc = dynamic_cast<CTVLResGNRLDoc*>(v->GetDocument());
  CInPlaceEdit* edit = v->InPlaceEdit();
  // The edit is shown again, with the keyboard focus.
  const auto editBack = [edit] {
    return edit->isVisible() && QApplication::focusWidget() == edit;
  };
  const struct {
    QString typed;
    bool pasted;  // a line break comes only from the clipboard
  } refused[] = {{QStringLiteral("2;3"), false},
                 {QStringLiteral("2\uD55C"), false},  // a Hangul syllable
                 {QStringLiteral("2\n3"), true}};
  for (const auto& [typed, pasted] : refused) {
    SCOPED_TRACE(S(typed));
    boxes.shown.clear();
    tvltest::ClickForFocus(v->List()->viewport(), CellCenter(v, 1, 4));
    QTest::mouseDClick(v->List()->viewport(), Qt::LeftButton, {}, CellCenter(v, 1, 4));
    ASSERT_EQ(QApplication::focusWidget(), edit);
    // The text replaces the cell's, which the edit opened with selected: each character as the
    // window system's key event brings it, or pasted.
    if (pasted) {
      QGuiApplication::clipboard()->setText(typed);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    } else {
      for (const QChar ch : typed) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
      }
    }
    ASSERT_EQ(edit->text(), typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, MbIcon::Warning);
    EXPECT_EQ(Cell(v, 1, 4), "1");
    EXPECT_EQ(doc->GetItems()[1].m_strValue, "1");
    ASSERT_TRUE(QTest::qWaitFor(editBack, 5000));
    EXPECT_EQ(edit->text(), typed);
    EXPECT_EQ(edit->selectedText(), typed);
    EXPECT_EQ(edit->geometry(), v->EditRect());
    // Esc brings back the refused text, as after a refused size: refused again, it comes back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(boxes.shown.size(), 2u);
    ASSERT_TRUE(QTest::qWaitFor(editBack, 5000));
    EXPECT_EQ(edit->text(), typed);
    // The cell's own text typed over it ends the edit with nothing changed.
    QTest::keyClicks(QApplication::focusWidget(), "1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(boxes.shown.size(), 2u);
  }
  // Mended, the value is taken.
  tvltest::ClickForFocus(v->List()->viewport(), CellCenter(v, 1, 4));
  QTest::mouseDClick(v->List()->viewport(), Qt::LeftButton, {}, CellCenter(v, 1, 4));
  QTest::keyClicks(QApplication::focusWidget(), "23");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Cell(v, 1, 4), "23");
  EXPECT_EQ(doc->GetItems()[1].m_strValue, "23");
}

TEST_F(ViewsTest, EscapeRightAfterOpeningChangesNothing) {
  CTVLResGNRLView* v = OpenIni();
  ASSERT_NE(v, nullptr);
  SelectRow(v, 0);
  ASSERT_TRUE(main->Commands().Execute(ID_FONT_SIZE));
  CInPlaceEdit* edit = v->InPlaceEdit();
  ASSERT_TRUE(edit->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), edit);
  Type("30");
  Press(Qt::Key_Escape);
  EXPECT_FALSE(edit->isVisible());
  EXPECT_EQ(Cell(v, 0, 2), "18");
  EXPECT_FALSE(main->Commands().Query(ID_EDIT_UNDO).enabled);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ViewsTest, EditCommitsIntoItsOwnCellWhenACommandOpensTheCombo) {
  CTVLResGNRLView* v = OpenIni();
  ASSERT_NE(v, nullptr);
  auto* doc = dynamic_cast<CTVLResGNRLDoc*>(v->GetDocument());
  SelectRow(v, 0);
  ASSERT_TRUE(main->Commands().Execute(ID_FONT_SIZE));
  ASSERT_TRUE(v->InPlaceEdit()->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), v->InPlaceEdit());
  Type("20");
  // The font command from the menu, while the size is still being typed: the combo takes the
  // focus and drops its list down; Esc closes the list without a choice.
  ASSERT_TRUE(main->Commands().Execute(ID_FONT_NAME));
  ASSERT_TRUE(v->InPlaceCombo()->view()->isVisible());
  Press(Qt::Key_Escape);
  EXPECT_FALSE(v->InPlaceEdit()->isVisible());
  EXPECT_TRUE(v->InPlaceCombo()->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), v->InPlaceCombo());
  EXPECT_EQ(doc->GetItems()[0].m_nPoint, 20);
  EXPECT_EQ(doc->GetItems()[0].m_strFont, "Arial");
  EXPECT_EQ(Cell(v, 0, 2), "20");
  EXPECT_EQ(Cell(v, 0, 1), "Arial");
}

TEST_F(ViewsTest, ClosingTheFrameWhileEditingChangesAndSaysNothing) {
  CTVLResGNRLView* v = OpenIni();
  ASSERT_NE(v, nullptr);
  DoubleClick(v, 0, 2);
  ASSERT_TRUE(v->InPlaceEdit()->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), v->InPlaceEdit());
  Type("3");  // a size that would be refused
  const QPointer<CTVLResGNRLView> view(v);
  ASSERT_TRUE(main->Commands().Execute(ID_FILE_CLOSE));
  // Once the view is gone, with its timers, nothing of it can come back or speak.
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.isNull(); }, kWaitMs));
  EXPECT_EQ(main->MDIGetActive(), nullptr);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ViewsTest, InPlaceComboHoldsTheListItsColumnNeeds) {
  CTVLResGNRLView* v = OpenIni();
  ASSERT_NE(v, nullptr);
  auto* doc = dynamic_cast<CTVLResGNRLDoc*>(v->GetDocument());
  CInPlaceComboBox* combo = v->InPlaceCombo();
  DoubleClick(v, 0, 3);
  ASSERT_TRUE(combo->isVisible());
  ASSERT_EQ(combo->count(), 2);
  EXPECT_EQ(S(combo->currentText()), "标准");
  // The list is down: "加粗" picked there with the keys.
  PickInList(combo, 1);
  EXPECT_EQ(Cell(v, 0, 3), "加粗");
  EXPECT_EQ(doc->GetItems()[0].m_nBold, 1);
  // The combo keeps the keyboard focus until the user leaves it; a click elsewhere ends it.
  EXPECT_TRUE(combo->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), combo);
  QTest::mouseClick(v->List()->viewport(), Qt::LeftButton, {}, CellCenter(v, 1, 0));
  EXPECT_FALSE(combo->isVisible());

  DoubleClick(v, 0, 1);
  ASSERT_TRUE(combo->view()->isVisible());
  Press(Qt::Key_Escape);
  EXPECT_EQ(combo->count(), static_cast<int>(combo->FontNames().size()));
  DoubleClick(v, 0, 3);
  ASSERT_TRUE(combo->view()->isVisible());
  Press(Qt::Key_Escape);
  EXPECT_EQ(combo->count(), 2);
}

// Both font lists hold the same plain family names, once each, sorted; a font the system does not
// have shows as the file writes it and stays until the user picks another.
TEST_F(ViewsTest, FontListsHoldPlainNamesAndKeepAFontThatIsNotInstalled) {
  ToolbarComboBox* fonts = FindToolbarComboButton(IDC_FONT_NAME_BOX);
  ASSERT_NE(fonts, nullptr);
  ASSERT_GT(fonts->count(), 0);
  const std::string installed = S(fonts->itemText(0));
  const std::string missing = "No Such Font Anywhere";
  CTVLResGNRLView* v = OpenIni("HeaderTemplate.ini",
                               "HeaderTemplate Title\r\n  Font = \"" + missing + "\"\r\nEnd\r\n"
                               "HeaderTemplate Button\r\n  Font = \"" + installed +
                                   "\"\r\nEnd\r\n");
  ASSERT_NE(v, nullptr);
  auto* doc = dynamic_cast<CTVLResGNRLDoc*>(v->GetDocument());

  std::vector<std::string> entries;
  for (int i = 0; i < fonts->count(); ++i) entries.push_back(S(fonts->itemText(i)));
  EXPECT_EQ(entries, PlainFontFamilies(entries));  // nothing to strip, drop or reorder
  for (const std::string& e : entries) {
    EXPECT_FALSE(e.find('[') != std::string::npos && e.back() == ']') << e;
    EXPECT_NE(FoldCase(e), "sans serif");
    EXPECT_NE(FoldCase(e), "monospace");
  }
  EXPECT_EQ(v->InPlaceCombo()->FontNames(), entries);

  SelectRow(v, 1);
  EXPECT_EQ(S(fonts->currentText()), installed);
  SelectRow(v, 0);
  EXPECT_EQ(fonts->currentIndex(), -1);
  EXPECT_EQ(S(fonts->placeholderText()), missing);

  CInPlaceComboBox* combo = v->InPlaceCombo();
  DoubleClick(v, 1, 1);
  ASSERT_TRUE(combo->isVisible());
  EXPECT_EQ(S(combo->currentText()), installed);
  Press(Qt::Key_Escape);
  DoubleClick(v, 0, 1);
  ASSERT_TRUE(combo->isVisible());
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(S(combo->placeholderText()), missing);
  // Closing the list without a choice, then leaving the combo with a click elsewhere, keeps the
  // font.
  Press(Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), combo);
  QTest::mouseClick(v->List()->viewport(), Qt::LeftButton, {}, CellCenter(v, 0, 0));
  EXPECT_FALSE(combo->isVisible());
  EXPECT_EQ(doc->GetItems()[0].m_strFont, missing);
  EXPECT_EQ(Cell(v, 0, 1), missing);
  EXPECT_FALSE(doc->HasUndoStep());

  // Refilled for the style column and back: nothing selected until a font is shown.
  DoubleClick(v, 0, 3);
  Press(Qt::Key_Escape);
  combo->FillItems(true);
  EXPECT_EQ(combo->currentIndex(), -1);
}

TEST_F(ViewsTest, DoubleClickOnKeyDescriptionOrNAOpensNothing) {
  CTVLResGNRLView* v = OpenIni();
  ASSERT_NE(v, nullptr);
  for (int col : {0, 4, 5}) {
    DoubleClick(v, 0, col);
    EXPECT_FALSE(v->InPlaceEdit()->isVisible()) << col;
    EXPECT_FALSE(v->InPlaceCombo()->isVisible()) << col;
  }
}

TEST_F(ViewsTest, FontContextMenu) {
  CTVLResGNRLView* v = OpenIni();
  ASSERT_NE(v, nullptr);
  // A right click on a row: the press, then the context-menu event the window system sends.
  QWidget* viewport = v->List()->viewport();
  const QPoint at = CellCenter(v, 0, 0);
  QTest::mousePress(viewport, Qt::RightButton, {}, at);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
  QApplication::sendEvent(viewport, &event);
  QMenu* menu = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
  ASSERT_NE(menu, nullptr);
  std::vector<unsigned> ids;
  for (QAction* a : menu->actions()) ids.push_back(CommandManager::CommandOf(a));
  EXPECT_EQ(ids, (std::vector<unsigned>{ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_EDIT_COPY,
                                        ID_EDIT_PASTE, 0, ID_FONT_NAME, ID_FONT_SIZE,
                                        ID_FONT_BOLD, ID_FONT_VALUE, 0, ID_FILE_CLOSE,
                                        ID_FILE_SAVE}));
  menu->close();
}

TEST_F(ViewsTest, SavedIniFileHoldsTheChange) {
  CTVLResGNRLView* v = OpenIni();
  ASSERT_NE(v, nullptr);
  SelectRow(v, 1);
  ASSERT_TRUE(main->Commands().Execute(ID_FONT_BOLD));
  ASSERT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
  const std::string saved = tvltest::ReadText(dir.File("HeaderTemplate.ini"));
  EXPECT_NE(saved.find("  Bold = No\r\nEnd\r\n", saved.find("HeaderTemplate Button")),
            std::string::npos);
}

TEST_F(ViewsTest, TabLeavesTheListAndNeverMovesTheSelection) {
  CTVLResGNRLView* v = OpenIni();
  ASSERT_NE(v, nullptr);
  QTableView* list = v->List();
  for (const auto modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
    SCOPED_TRACE(modifiers == Qt::NoModifier ? "Tab" : "Shift+Tab");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCenter(v, 0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == list; }, 5000));
    ASSERT_TRUE(list->selectionModel()->isRowSelected(0, {}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
    // The frame holds no other control: the focus goes on to one of the main window's.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != list; }, 5000));
    EXPECT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_FALSE(v->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(list->selectionModel()->isRowSelected(0, {}));
    EXPECT_FALSE(list->selectionModel()->isRowSelected(1, {}));
  }
  // An arrow still moves it.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCenter(v, 0, 0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == list; }, 5000));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_TRUE(list->selectionModel()->isRowSelected(1, {}));
}

}  // namespace
