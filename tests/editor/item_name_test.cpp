/*
 * Tests ItemNameForm without showing a dialog. InitDialog returns a layout whose fields depend on
 * a mode picked from the form's fields: no caption gives FindByName, a caption alone gives
 * NewType, and a caption with m_bNewTypeMode set to 0 gives FindContent. OnOK then checks and
 * trims the typed name.
 */
#include "editor/item_name.h"

#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"

namespace tvl {
namespace {

TEST(ItemNameForm, FindByNameShowsTheEntriesAndSelectsTheFirstWhenNoneIsGiven) {
  ItemNameForm form;
  // Entries are tab-terminated, so the trailing tab adds no empty fourth entry.
  form.m_strTypeList = "GUI\tNAME\tOTHER\t";
  const auto l = form.InitDialog();
  EXPECT_EQ(form.GetMode(), ItemNameForm::Mode::FindByName);
  EXPECT_EQ(l.caption, "");  // the template's caption stays
  EXPECT_EQ(l.okText, "");
  EXPECT_EQ(l.nameLabel, "");
  EXPECT_TRUE(l.comboVisible);
  EXPECT_TRUE(l.comboEnabled);
  EXPECT_FALSE(l.typeEditVisible);
  EXPECT_EQ(l.entries, (std::vector<std::string>{"GUI", "NAME", "OTHER"}));
  // When no selection is given, InitDialog writes index 0 back into the form as well as reporting
  // it in the layout.
  EXPECT_EQ(form.m_nTypeSel, 0);
  EXPECT_EQ(l.selected, 0);

  form.OnSelChangeType(2);
  EXPECT_EQ(form.m_nTypeSel, 2);
}

TEST(ItemNameForm, FindByNameKeepsAGivenSelection) {
  ItemNameForm form;
  form.m_strTypeList = "A\tB\t";
  // A selection set before InitDialog is kept rather than reset to 0.
  form.m_nTypeSel = 1;
  EXPECT_EQ(form.InitDialog().selected, 1);
}

TEST(ItemNameForm, FindContentDisablesTheEmptyCombo) {
  ItemNameForm form;
  form.m_strCaption = LoadResString(IDS_FIND_CONTENT_CAPTION);
  form.m_bNewTypeMode = 0;
  form.m_strTypeList = "GUI\t";
  // In this mode the combo gets no entries and is disabled, even though m_strTypeList holds GUI.
  const auto l = form.InitDialog();
  EXPECT_EQ(form.GetMode(), ItemNameForm::Mode::FindContent);
  EXPECT_EQ(l.caption, "查找项目内容");
  EXPECT_EQ(l.nameLabel, "查找内容:");
  EXPECT_EQ(l.okText, "");
  EXPECT_TRUE(l.comboVisible);
  EXPECT_FALSE(l.comboEnabled);
  EXPECT_TRUE(l.entries.empty());
  EXPECT_FALSE(l.typeEditVisible);
}

TEST(ItemNameForm, NewTypeShowsTheTypeEditWithItsPresetSelected) {
  ItemNameForm form;
  form.m_strCaption = LoadResString(IDS_NEWTYPE_CAPTION);
  form.m_strTypeName = "NewType";
  const auto l = form.InitDialog();
  EXPECT_EQ(form.GetMode(), ItemNameForm::Mode::NewType);
  EXPECT_EQ(l.caption, "新建项目类型");
  EXPECT_EQ(l.okText, "确定");
  EXPECT_EQ(l.nameLabel, "");
  EXPECT_FALSE(l.comboVisible);
  EXPECT_TRUE(l.typeEditVisible);
  EXPECT_EQ(l.typeText, "NewType");
  EXPECT_TRUE(l.focusTypeText);
}

// One row per mode: the flags that pick it and the resource string id the error box must show.
struct EmptyNameCase {
  bool newType;
  bool findContent;
  unsigned message;
};

class ItemNameEmpty : public ::testing::TestWithParam<EmptyNameCase> {};

TEST_P(ItemNameEmpty, BlanksOnlyAreRefusedAndTheDialogStaysOpen) {
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope(&boxes);
  ItemNameForm form;
  if (GetParam().newType) form.m_strCaption = "x";
  if (GetParam().findContent) form.m_strCaption = "x", form.m_bNewTypeMode = 0;
  // Space, tab, CR and LF all count as blank here. A false return keeps the dialog open.
  EXPECT_FALSE(form.OnOK(" \t \r\n", "T"));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, LoadResString(GetParam().message));
  EXPECT_EQ(boxes.shown[0].caption, "错误");
  EXPECT_EQ(boxes.shown[0].icon, MbIcon::Error);
  EXPECT_EQ(boxes.shown[0].buttons, MbButtons::Ok);
}

// The find-by-name and find-content cases expect the same message id; only new-type has its own.
INSTANTIATE_TEST_SUITE_P(Modes, ItemNameEmpty,
                         ::testing::Values(EmptyNameCase{false, false, 61217},
                                           EmptyNameCase{false, true, 61217},
                                           EmptyNameCase{true, false, 61229}));

TEST(ItemNameForm, OkTrimsTheNameAndHandsTheTypeBackAsTyped) {
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope(&boxes);
  ItemNameForm form;
  form.m_strCaption = "x";
  // Only the name is trimmed, tab included; the type comes back with its spaces.
  EXPECT_TRUE(form.OnOK("  名称 x\t", "  gui "));
  EXPECT_EQ(form.m_strItemName, "名称 x");
  EXPECT_EQ(form.m_strTypeName, "  gui ");
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace tvl
