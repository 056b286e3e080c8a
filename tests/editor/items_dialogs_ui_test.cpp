// The item edit and paste-content dialogs as widgets, offscreen: what the controls show and what
// the user's clicks and typing make of the form. No dialog is run modally.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/item_edit_dialog.h"
#include "editor/paste_content_dialog.h"
#include "editor_fixtures.h"
#include "platform/message_box.h"
#include "res/command_ids.h"
#include "res/dialogs_items.h"
#include "tests/platform/qt_test_app.h"

namespace tvl {
namespace {

using tvltest::Item;

class ItemEditDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { tvltest::TestApp(); }

  QPlainTextEdit* ValueEdit(CItemEditDlg& d) {
    return d.ControlAs<QPlainTextEdit>(IDC_EDIT_VALUE);
  }
  QComboBox* ValueList(CItemEditDlg& d) { return d.ControlAs<QComboBox>(IDC_EDIT_VALUE_LIST); }
  QPushButton* Button(CItemEditDlg& d, int id) { return d.ControlAs<QPushButton>(id); }

  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scoped{&boxes};
};

TEST_F(ItemEditDialogTest, ShowsTheItemAndItsValues) {
  ItemEditForm form;
  form.m_item = Item("Foo", {"one\ntwo", "second"}, {"", "extra"});
  form.m_strTitle = "新建项目";
  form.SetNameContext("GUI:", 1, 2, {});
  CItemEditDlg dlg(form);
  dlg.InitDialog();
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("新建项目"));
  EXPECT_EQ(ValueEdit(dlg)->toPlainText(), QStringLiteral("one\ntwo"));
  EXPECT_EQ(dlg.ControlText(IDC_EDIT_NAME), "Foo");
  ASSERT_EQ(ValueList(dlg)->count(), 2);
  EXPECT_EQ(ValueList(dlg)->itemText(1), QStringLiteral("内容02"));
  EXPECT_FALSE(Button(dlg, IDC_EDIT_ADD_VALUE)->isHidden());
  EXPECT_TRUE(Button(dlg, IDC_EDIT_DELETE_VALUE)->isEnabled());

  // The user picks the second value: the first, untouched, is not changed.
  ValueList(dlg)->setCurrentIndex(1);
  EXPECT_EQ(ValueEdit(dlg)->toPlainText(), QStringLiteral("second"));
  EXPECT_EQ(dlg.ControlText(IDC_EDIT_EXTRA), "extra");
  EXPECT_EQ(form.m_item.m_nCur, 1);
  EXPECT_FALSE(form.AnyValueModified());
}

TEST_F(ItemEditDialogTest, VersionThreeHidesTheValueButtons) {
  ItemEditForm form;
  form.m_item = Item("Foo", {"a"});
  form.SetNameContext("GUI:", 1, 3, {});
  CItemEditDlg dlg(form);
  dlg.InitDialog();
  for (int id : {IDC_EDIT_ADD_VALUE, IDC_EDIT_DELETE_VALUE, IDC_EDIT_MOVE_UP, IDC_EDIT_MOVE_DOWN})
    EXPECT_TRUE(Button(dlg, id)->isHidden()) << id;
  dlg.ShowValueButtons(true, false);
  EXPECT_TRUE(Button(dlg, IDC_EDIT_ADD_VALUE)->isEnabled());
  EXPECT_FALSE(Button(dlg, IDC_EDIT_MOVE_UP)->isEnabled());
}

TEST_F(ItemEditDialogTest, UntouchedTextComesBackExactly) {
  // A plain-text widget gives a no-break space back as a blank.
  const std::string value = "a\xC2\xA0" "b\nc";
  ItemEditForm form;
  form.m_item = Item("Foo", {value});
  form.SetNameContext("GUI:", 1, 2, {});
  CItemEditDlg dlg(form);
  dlg.InitDialog();
  EXPECT_EQ(dlg.GetValueText(), "a\xC2\xA0" "b\r\nc");
  ValueEdit(dlg)->setPlainText(QStringLiteral("typed\nlines"));
  EXPECT_EQ(dlg.GetValueText(), "typed\r\nlines");
}

TEST_F(ItemEditDialogTest, ButtonsAndOkDriveTheForm) {
  ItemEditForm form;
  form.m_item = Item("Foo", {"A", "B"});
  form.SetNameContext("GUI:", 1, 2, {"0GUI:Foo", "1GUI:Taken"});
  CItemEditDlg dlg(form);
  dlg.InitDialog();
  ValueEdit(dlg)->setPlainText(QStringLiteral("A2"));
  Button(dlg, IDC_EDIT_ADD_VALUE)->click();
  EXPECT_EQ(ValueList(dlg)->count(), 3);
  EXPECT_EQ(ValueList(dlg)->currentIndex(), 2);
  ValueEdit(dlg)->setPlainText(QStringLiteral("C"));
  Button(dlg, IDC_EDIT_MOVE_UP)->click();
  EXPECT_EQ(form.m_item.m_aValues, (std::vector<std::string>{"A2", "C", "B"}));
  EXPECT_EQ(ValueList(dlg)->currentIndex(), 1);

  // A name the type holds is refused and the old one comes back.
  dlg.ControlAs<QLineEdit>(IDC_EDIT_NAME)->setText(QStringLiteral("taken"));
  dlg.ControlAs<QPushButton>(IDOK)->click();
  EXPECT_EQ(dlg.result(), 0);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(dlg.ControlText(IDC_EDIT_NAME), "Foo");

  dlg.ControlAs<QLineEdit>(IDC_EDIT_NAME)->setText(QStringLiteral(" Fresh "));
  dlg.ControlAs<QPushButton>(IDOK)->click();
  EXPECT_EQ(dlg.result(), IDOK);
  EXPECT_EQ(form.m_item.m_strName, "Fresh");
  EXPECT_EQ(form.m_bNameChanged, 1);
  EXPECT_EQ(form.m_aModified, (std::vector<unsigned>{1, 1, 0}));
}

TEST_F(ItemEditDialogTest, TheKeepBlanksBoxFollowsTheValue) {
  ItemEditForm form;
  form.m_item = Item("Foo", {" lead"});
  form.SetNameContext("GUI:", 1, 2, {});
  CItemEditDlg dlg(form);
  dlg.InitDialog();
  EXPECT_TRUE(dlg.ControlAs<QCheckBox>(IDC_EDIT_KEEP_BLANKS)->isChecked());
}

// A label read from a real table keeps its blanks and its value's line end through OK.
TEST_F(ItemEditDialogTest, OkWithoutAnEditChangesNothing) {
  ItemEditForm form;
  form.m_item = Item(" DsrtMrch", {"Desert March\r\n", "two  "});
  form.SetNameContext("NAME:", 1, 2, {"0NAME: DsrtMrch"});
  form.checkLabel = [](const std::string&) { return LabelProblem::None; };
  CItemEditDlg dlg(form);
  dlg.show();
  ValueList(dlg)->setCurrentIndex(1);
  dlg.ControlAs<QPushButton>(IDOK)->click();
  EXPECT_EQ(dlg.result(), IDOK);
  EXPECT_FALSE(form.IsModified());
  EXPECT_EQ(form.m_item.m_strName, " DsrtMrch");
  EXPECT_EQ(form.m_item.m_aValues, (std::vector<std::string>{"Desert March\r\n", "two  "}));
  EXPECT_TRUE(boxes.shown.empty());
}

// A name that makes a label the format cannot hold: the dialog stays open, the name typed
// selected in its field, ready to be shortened or typed over.
TEST_F(ItemEditDialogTest, ANameTooLongKeepsTheDialogOpenWithTheNameSelected) {
  ItemEditForm form;
  form.m_item = Item("Foo", {"a"});
  form.SetNameContext("GUI:", 1, 2, {"0GUI:Foo"});
  std::vector<std::string> asked;
  form.checkLabel = [&](const std::string& name) {
    asked.push_back(name);
    return name.size() + 4 > 255 ? LabelProblem::TooLong : LabelProblem::None;
  };
  CItemEditDlg dlg(form);
  auto* name = dlg.ControlAs<QLineEdit>(IDC_EDIT_NAME);
  tvltest::ClickForFocus(name);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == name; }, 5000));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  const std::string typed(252, 'n');
  QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(typed));
  QTest::mouseClick(dlg.ControlAs<QPushButton>(IDOK), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), 0);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(asked, std::vector<std::string>{typed});
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == name; }, 5000));
  EXPECT_EQ(name->text().toStdString(), typed);
  EXPECT_EQ(name->selectedText().toStdString(), typed);
  EXPECT_EQ(form.m_item.m_strName, "Foo");
  EXPECT_EQ(form.m_bNameChanged, 0);
}

class PasteContentDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { tvltest::TestApp(); }
};

TEST_F(PasteContentDialogTest, ClicksBuildThePlan) {
  PasteContentForm form;
  form.m_source = Item("GUI:Src", {"X", "Y\nY"});
  form.m_target = Item("GUI:Dst", {"A", "B"});
  CPasteContentDlg dlg(form);
  dlg.InitDialog();
  auto* target = dlg.ControlAs<QListWidget>(IDC_PASTE_TARGET_LIST);
  auto* source = dlg.ControlAs<QListWidget>(IDC_PASTE_SOURCE_LIST);
  ASSERT_EQ(target->count(), 2);
  EXPECT_EQ(source->item(1)->text(), QStringLiteral("Y\u21B5Y"));
  EXPECT_FALSE(dlg.Control(IDC_PASTE_DELETE)->isEnabled());

  target->setCurrentRow(1);
  source->setCurrentRow(1);
  EXPECT_EQ(dlg.ControlAs<QPlainTextEdit>(IDC_PASTE_SOURCE_TEXT)->toPlainText(),
            QStringLiteral("Y\nY"));
  dlg.ControlAs<QPushButton>(IDC_PASTE_INSERT)->click();
  EXPECT_EQ(target->count(), 3);
  EXPECT_EQ(target->currentRow(), 1);
  EXPECT_TRUE(dlg.Control(IDC_PASTE_DELETE)->isEnabled());
  dlg.ControlAs<QPushButton>(IDOK)->click();
  EXPECT_EQ(dlg.result(), IDOK);
  EXPECT_EQ(form.m_bChanged, 1);
  EXPECT_EQ(form.m_target.m_aValues, (std::vector<std::string>{"A", "Y\nY", "B"}));
  EXPECT_EQ(form.m_target.m_nCur, 1);
}

TEST_F(PasteContentDialogTest, CancelLeavesTheForm) {
  PasteContentForm form;
  form.m_source = Item("GUI:Src", {"X"});
  form.m_target = Item("GUI:Dst", {"A"});
  CPasteContentDlg dlg(form);
  dlg.InitDialog();
  dlg.ControlAs<QPushButton>(IDC_PASTE_ADD)->click();
  dlg.ControlAs<QPushButton>(IDCANCEL)->click();
  EXPECT_EQ(dlg.result(), IDCANCEL);
  EXPECT_EQ(form.m_bChanged, 0);
  EXPECT_EQ(form.m_target.m_aValues, (std::vector<std::string>{"A"}));
}

}  // namespace
}  // namespace tvl
