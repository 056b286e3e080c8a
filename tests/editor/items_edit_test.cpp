#include <gtest/gtest.h>

#include "editor/item_edit.h"
#include "editor_fixtures.h"
#include "items_fixtures.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/standard_ids.h"
#include "platform/text.h"

namespace tvl {
namespace {

using tvltest::FakeEditControls;
using tvltest::Item;

class ItemEditFormTest : public ::testing::Test {
 protected:
  // Opens the dialog on an item named `name` with the given values.
  void Open(std::string name, std::vector<std::string> values, int version = 2, int cur = 0) {
    form.m_item = Item(std::move(name), std::move(values));
    form.m_item.m_nCur = cur;
    form.SetNameContext("GUI:", 2, version, {"00GUI:Foo", "01GUI:CANCEL", "02gui:Other"});
    opened = form.OnInitDialog(ctl);
  }

  std::vector<std::string> Values() const { return form.m_item.m_aValues; }

  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scoped{&boxes};
  ItemEditForm form;
  FakeEditControls ctl;
  bool opened = false;
};

TEST_F(ItemEditFormTest, OpensOnTheCurrentValue) {
  form.m_strTitle = "新建项目";
  form.m_item = Item("Foo", {"first", "second\nline"}, {"", "ex"});
  form.m_item.m_nCur = 1;
  form.SetNameContext("GUI:", 2, 2, {});
  ASSERT_TRUE(form.OnInitDialog(ctl));
  EXPECT_EQ(ctl.entries, (std::vector<std::string>{"内容01", "内容02"}));
  EXPECT_EQ(ctl.selected, 1);
  EXPECT_EQ(ctl.value, "second\r\nline");
  EXPECT_EQ(ctl.extra, "ex");
  EXPECT_EQ(ctl.name, "Foo");
  EXPECT_EQ(ctl.caption, "新建项目");
  EXPECT_EQ(ctl.buttonsVisible, true);
  EXPECT_EQ(ctl.buttonsSeveral, true);
  // OK without touching anything changes nothing.
  EXPECT_TRUE(form.OnOK());
  EXPECT_FALSE(form.IsModified());
  EXPECT_EQ(form.m_item.GetValue(1), "second\nline");
}

TEST_F(ItemEditFormTest, ValueButtonsFollowTheVersionAndTheCount) {
  Open("Foo", {"a"}, 3);
  EXPECT_EQ(ctl.buttonsVisible, false);
  EXPECT_TRUE(ctl.caption.empty());
  ItemEditForm two;
  FakeEditControls ctl2;
  two.m_item = Item("Foo", {"a"});
  two.SetNameContext("GUI:", 2, 2, {});
  two.OnInitDialog(ctl2);
  EXPECT_EQ(ctl2.buttonsVisible, true);
  EXPECT_EQ(ctl2.buttonsSeveral, false);
}

TEST_F(ItemEditFormTest, AnItemWithoutNameOrValuesFillsNothingAndOkNeedsAName) {
  form.m_item = Item("", {"x"});
  EXPECT_FALSE(form.OnInitDialog(ctl));
  EXPECT_TRUE(ctl.entries.empty());
  EXPECT_TRUE(ctl.value.empty());
  EXPECT_FALSE(form.OnOK());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "请输入有效的项目名称或内容。");
  EXPECT_EQ(boxes.shown[0].caption, LoadResString(IDS_APP_NAME));
  EXPECT_EQ(boxes.shown[0].icon, MbIcon::Error);

  ItemEditForm empty;
  FakeEditControls ctl2;
  empty.m_item.m_strName = "Foo";
  EXPECT_FALSE(empty.OnInitDialog(ctl2));
  ctl2.value = "typed";
  EXPECT_FALSE(empty.OnOK());  // no name shown, none typed
}

TEST_F(ItemEditFormTest, AnEmptyValueIsAccepted) {
  Open("Foo", {"a"});
  ctl.value = "";
  EXPECT_TRUE(form.OnOK());
  EXPECT_EQ(form.m_item.GetValue(0), "");
  EXPECT_EQ(form.m_aModified, (std::vector<unsigned>{1}));
  EXPECT_EQ(form.m_item.m_nOp, ITEM_MODIFY);
}

struct BlankCase {
  const char* value;   // as the item holds it
  bool keepTicked;     // box 1031 as the dialog opens
  const char* typed;   // what the user types over it
  const char* stored;  // what a typed value is stored as; nullptr: nothing stored
};

class LeadingBlanksTest : public ItemEditFormTest,
                          public ::testing::WithParamInterface<BlankCase> {};

TEST_P(LeadingBlanksTest, AValueLeftAloneComesBackAsItCame) {
  const BlankCase& c = GetParam();
  Open("Foo", {c.value});
  EXPECT_EQ(ctl.keepBlanks, c.keepTicked);
  ASSERT_TRUE(form.OnOK());
  EXPECT_EQ(form.m_item.GetValue(0), c.value);
  EXPECT_EQ(form.m_aModified[0], 0u);
  EXPECT_FALSE(form.IsModified());
}

TEST_P(LeadingBlanksTest, ATypedValueLosesItsBlanks) {
  const BlankCase& c = GetParam();
  Open("Foo", {c.value});
  ctl.value = c.typed;
  ASSERT_TRUE(form.OnOK());
  if (c.stored) {
    EXPECT_EQ(form.m_item.GetValue(0), c.stored);
    EXPECT_EQ(form.m_aModified[0], 1u);
  } else {
    EXPECT_EQ(form.m_item.GetValue(0), c.value);
    EXPECT_EQ(form.m_aModified[0], 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, LeadingBlanksTest,
    ::testing::Values(BlankCase{"  lead", true, "  lead2 ", "  lead2"},
                      BlankCase{"\nlead", true, "\r\nlead2", "\r\nlead2"},
                      BlankCase{"\r\nlead", true, "\r\nlead", nullptr},
                      BlankCase{"\tlead", false, "\tlead2", "lead2"},
                      BlankCase{"\tlead", false, " \tlead", "lead"},
                      BlankCase{"end  ", false, "end2  ", "end2"},
                      BlankCase{"end\n\n", false, "end2\r\n\r\n", "end2"},
                      BlankCase{"end\r\n", false, "end ", "end"},
                      BlankCase{"中文 ", false, "中文字 ", "中文字"},
                      BlankCase{"plain", false, "plain\t", nullptr}));

TEST_F(ItemEditFormTest, ClearingTheBoxDropsLeadingBlanks) {
  Open("Foo", {"  lead"});
  ctl.keepBlanks = false;
  ASSERT_TRUE(form.OnOK());
  EXPECT_EQ(form.m_item.GetValue(0), "lead");
}

TEST_F(ItemEditFormTest, LetterCaseAloneIsNoChange) {
  Open("Foo", {"Hello"});
  ctl.value = "HELLO";
  ctl.name = "FOO";
  ASSERT_TRUE(form.OnOK());
  EXPECT_FALSE(form.IsModified());
  EXPECT_EQ(form.m_item.GetValue(0), "Hello");
  EXPECT_EQ(form.m_item.m_strName, "Foo");
  EXPECT_EQ(form.m_bNameChanged, 0);
}

TEST_F(ItemEditFormTest, MovingToAnotherValueStoresAndFlagsTheEditedOne) {
  Open("Foo", {"a", "b", "c"});
  ctl.value = "edited  ";
  ctl.Pick(form, 2);
  EXPECT_EQ(Values(), (std::vector<std::string>{"edited", "b", "c"}));
  // The flag goes with the value that was stored, not with the entry now selected.
  EXPECT_EQ(form.m_aModified, (std::vector<unsigned>{1, 0, 0}));
  EXPECT_EQ(form.m_item.m_nCur, 2);
  EXPECT_EQ(ctl.value, "c");
  ctl.Pick(form, 0);
  EXPECT_EQ(ctl.value, "edited");
  EXPECT_TRUE(form.OnOK());
  EXPECT_TRUE(form.AnyValueModified());
}

TEST_F(ItemEditFormTest, AnUntouchedMultiLineValueInStoredFormIsNoChange) {
  Open("Foo", {"one\ntwo", "x"});
  EXPECT_EQ(ctl.value, "one\r\ntwo");
  ctl.Pick(form, 1);
  ctl.Pick(form, 0);
  ASSERT_TRUE(form.OnOK());
  EXPECT_FALSE(form.IsModified());
  EXPECT_EQ(form.m_item.GetValue(0), "one\ntwo");
}

TEST_F(ItemEditFormTest, AddAppendsAnEmptyFlaggedValue) {
  Open("Foo", {"a"});
  ctl.value = "a2";
  form.OnAddValue();
  EXPECT_EQ(Values(), (std::vector<std::string>{"a2", ""}));
  EXPECT_EQ(form.m_aModified, (std::vector<unsigned>{1, 1}));
  EXPECT_EQ(form.m_item.m_nCur, 1);
  EXPECT_EQ(ctl.entries.back(), "内容02");
  EXPECT_EQ(ctl.selected, 1);
  EXPECT_EQ(ctl.buttonsSeveral, true);
  EXPECT_EQ(ctl.value, "");
  EXPECT_EQ(ctl.focus, "value");
  EXPECT_EQ(form.m_item.GetExtra(1), "");
  EXPECT_EQ(form.m_item.GetWide(1), 0u);
}

TEST_F(ItemEditFormTest, TheHundredthEntryReadsContent100) {
  Open("Foo", {"a"});
  for (int i = 1; i < 100; ++i) form.OnAddValue();
  ASSERT_EQ(ctl.entries.size(), 100u);
  EXPECT_EQ(ctl.entries[98], "内容99");
  EXPECT_EQ(ctl.entries[99], "内容100");
}

struct MoveCase {
  int selected;
  bool down;
  std::vector<std::string> expected;
  int current;
};

class MoveValueTest : public ItemEditFormTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveValueTest, MovesWithWrapAround) {
  const MoveCase& c = GetParam();
  Open("Foo", {"A", "B", "C"});
  ctl.Pick(form, c.selected);
  form.m_item.SetExtra("x" + form.m_item.GetValue(c.selected), c.selected);
  if (c.down)
    form.OnMoveDown();
  else
    form.OnMoveUp();
  EXPECT_EQ(Values(), c.expected);
  EXPECT_EQ(form.m_item.m_nCur, c.current);
  EXPECT_EQ(ctl.selected, c.current);
  // The extra value moved with its value.
  EXPECT_EQ(form.m_item.GetExtra(c.current), "x" + form.m_item.GetValue(c.current));
  EXPECT_TRUE(form.OnOK());
  EXPECT_TRUE(form.IsModified());
  EXPECT_EQ(form.m_aModified, (std::vector<unsigned>{0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveValueTest,
    ::testing::Values(MoveCase{2, true, {"C", "A", "B"}, 0}, MoveCase{0, false, {"B", "C", "A"}, 2},
                      MoveCase{0, true, {"B", "A", "C"}, 1},
                      MoveCase{2, false, {"A", "C", "B"}, 1}));

TEST_F(ItemEditFormTest, AChangedFlagMovesWithItsValue) {
  Open("Foo", {"A", "B", "C"});
  ctl.value = "A!";
  form.OnMoveDown();
  EXPECT_EQ(Values(), (std::vector<std::string>{"B", "A!", "C"}));
  EXPECT_EQ(form.m_aModified, (std::vector<unsigned>{0, 1, 0}));
}

struct DeleteCase {
  int count;
  int selected;
  int current;
};

class DeleteValueTest : public ItemEditFormTest,
                        public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteValueTest, TheValueBeforeBecomesCurrent) {
  const DeleteCase& c = GetParam();
  std::vector<std::string> values;
  for (int i = 0; i < c.count; ++i) values.push_back(std::string(1, static_cast<char>('A' + i)));
  Open("Foo", values);
  ctl.Pick(form, c.selected);
  ctl.value = "typed and discarded";
  form.OnDeleteValue();
  values.erase(values.begin() + c.selected);
  EXPECT_EQ(Values(), values);
  EXPECT_EQ(form.m_item.m_nCur, c.current);
  EXPECT_EQ(ctl.selected, c.current);
  EXPECT_EQ(ctl.value, values[static_cast<std::size_t>(c.current)]);
  EXPECT_EQ(ctl.entries.size(), values.size());
  EXPECT_EQ(ctl.buttonsSeveral, values.size() > 1);
  ASSERT_TRUE(form.OnOK());
  EXPECT_TRUE(form.IsModified());
  EXPECT_EQ(form.m_aModified, std::vector<unsigned>(values.size(), 0));
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteValueTest,
                         ::testing::Values(DeleteCase{2, 0, 0}, DeleteCase{5, 2, 1},
                                           DeleteCase{3, 2, 1}));

TEST_F(ItemEditFormTest, TheOnlyValueIsNotDeleted) {
  Open("Foo", {"A"});
  form.OnDeleteValue();
  EXPECT_EQ(Values(), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(form.OnOK());
  EXPECT_FALSE(form.IsModified());
}

struct NameCase {
  std::string type;
  std::vector<std::string> keys;
  std::string typed;
  bool refused;
};

class DuplicateNameTest : public ItemEditFormTest,
                          public ::testing::WithParamInterface<NameCase> {};

TEST_P(DuplicateNameTest, ANameTheTypeHoldsIsRefused) {
  const NameCase& c = GetParam();
  form.m_item = Item("Old", {"v"});
  form.SetNameContext(c.type, 2, 3, c.keys);
  ASSERT_TRUE(form.OnInitDialog(ctl));
  ctl.name = c.typed;
  EXPECT_EQ(form.OnOK(), !c.refused);
  if (c.refused) {
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string trimmed(TrimBlanks(c.typed));
    EXPECT_EQ(boxes.shown[0].text, "已有一个同名的 " + trimmed + " 存在，请重新输入项目名称！");
    EXPECT_EQ(boxes.shown[0].caption, "错误");
    EXPECT_EQ(boxes.shown[0].icon, MbIcon::Error);
    EXPECT_EQ(ctl.name, "Old");
    EXPECT_EQ(ctl.focus, "name");
    EXPECT_EQ(form.m_bNameChanged, 0);
  } else {
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(form.m_bNameChanged, 1);
    EXPECT_EQ(form.m_item.m_strName, TrimBlanks(c.typed));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DuplicateNameTest,
    ::testing::Values(NameCase{"GUI:", {"00GUI:CANCEL", "01GUI:Old"}, " Cancel ", true},
                      NameCase{"GUI:", {"00GUI:CANCEL", "01GUI:Old"}, "Cancelled", false},
                      NameCase{"GUI:", {"00GUI:CANCEL", "01GUI:Old"}, "GUI:CANCEL", false},
                      // Labels without a separator compare whole.
                      NameCase{"", {"00Cancel", "01Old"}, "CANCEL", true},
                      NameCase{"", {"00Cancel", "01Old"}, "Cancel2", false},
                      // The key width comes from the list: the position never joins the name.
                      NameCase{"NAME_", {"07NAME_Tank", "08NAME_Old"}, "tank", true}));

TEST_F(ItemEditFormTest, AnUnchangedNewItemNameIsNotTestedForDuplicates) {
  form.m_item = Item("NewItem", {""});
  form.SetNameContext("GUI:", 1, 3, {"0GUI:NewItem"});
  ASSERT_TRUE(form.OnInitDialog(ctl));
  EXPECT_TRUE(form.OnOK());
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(form.m_bNameChanged, 0);
}

TEST(EditBoxForm, LineBreaksBecomeCrLf) {
  EXPECT_EQ(EditBoxForm(""), "");
  EXPECT_EQ(EditBoxForm("a\nb"), "a\r\nb");
  EXPECT_EQ(EditBoxForm("a\r\nb"), "a\r\nb");
  EXPECT_EQ(EditBoxForm("a\rb\n"), "ab\r\n");
}

}  // namespace
}  // namespace tvl
