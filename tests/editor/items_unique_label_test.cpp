// No command makes a second label of one name: New Item and Modify refuse a label the table holds
// in any letter case, whatever its type, and a paste into the item's own type keeps its name.
// The tables hold what real ones do: labels that differ only in letter case, a label twice
// exactly, labels with neither ':' nor '_' (the type OTHER).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "editor/item_commands.h"
#include "editor/item_edit.h"
#include "editor/res_list.h"
#include "editor/type_list.h"
#include "editor_fixtures.h"
#include "items_fixtures.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

using tvltest::FakeEditControls;
using tvltest::Item;

MessageBoxRequest NameExists(const std::string& name) {
  return {Format(LoadResString(IDS_ITEM_NAME_EXISTS), name), "错误", MbIcon::Error};
}

class UniqueLabels : public tvltest::ItemCommandsFixture {
 protected:
  // Positions: 0 the edit-information label, then as listed.
  static constexpr int kGameOptions = 1, kLower = 4, kUpper = 5, kFirst = 6, kSecond = 7,
                       kLonely = 8;

  void SetUp() override { Load(); }
  void Load() {
    ASSERT_TRUE(tvltest::LoadTable(
        doc,
        {Item("GUI:GameOptions", {"game"}), Item("GUI:NEWITEM", {"n"}),
         Item("MISSION:Objective1", {"obj"}), Item("txt_defense_tab", {"lower"}),
         Item("TXT_DEFENSE_TAB", {"upper"}), Item("HOTKEY:SLOT13", {"first"}),
         Item("HOTKEY:SLOT13", {"second"}), Item("Lonely", {"alone"}), Item("Solo", {"solo"})}));
    Attach();
    boxes.shown.clear();
  }
  const CResItem& At(int pos) const { return doc.GetItems()[static_cast<std::size_t>(pos)]; }
};

struct NewItemCase {
  const char* shownType;
  std::optional<std::string> typed;  // none: the default name kept
  const char* added;                 // the label that goes in, or "" when refused
};

TEST_F(UniqueLabels, NewItemRefusesALabelTheTableHoldsInAnyCaseAndType) {
  const NewItemCase cases[] = {
      // In OTHER a typed name is a whole label, of whatever type it names.
      {"", "gui:gameoptions", ""},
      {"", "GUI:GameOptions", ""},
      {"", "mission:oBJECTIVE1", ""},
      {"", "TXT_defense_TAB", ""},  // both case-only twins bear it
      {"", "hotkey:slot13", ""},    // both exact copies bear it
      {"", "SOLO", ""},
      {"", "Fresh", "Fresh"},
      {"", "gui:Fresh", "gui:Fresh"},
      {"GUI:", "gameOPTIONS", ""},
      {"GUI:", std::nullopt, ""},  // "NewItem", and the type holds GUI:NEWITEM
      {"GUI:", "Fresh", "GUI:Fresh"},
      {"MISSION:", "Objective2", "MISSION:Objective2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shownType) + " / " + c.typed.value_or("(default)"));
    Load();
    list.FillList(c.shownType);
    const std::vector<CResItem> before = doc.GetItems();
    Outcome out;
    host.editScripts = {Press(c.typed, out)};
    commands.OnNewItem();
    if (*c.added == '\0') {
      EXPECT_FALSE(out.accepted);
      EXPECT_EQ(doc.GetItems(), before) << "nothing changes";
      EXPECT_FALSE(doc.CanUndo());
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0], NameExists(c.typed.value_or("NewItem")));
      // The name edit gets the item's name back, selected, with the focus.
      EXPECT_EQ(out.nameAfter, "NewItem");
      EXPECT_EQ(out.focus, "name");
    } else {
      EXPECT_TRUE(out.accepted);
      EXPECT_TRUE(boxes.shown.empty());
      ASSERT_EQ(doc.GetItemCount(), static_cast<int>(before.size()) + 1);
      int found = 0;
      for (const CResItem& item : doc.GetItems()) found += EqualNoCase(item.m_strName, c.added);
      EXPECT_EQ(found, 1);
      EXPECT_GE(doc.FindLabel(c.added), 0);
      EXPECT_EQ(doc.GetItems()[static_cast<std::size_t>(doc.FindLabel(c.added))].m_strName,
                c.added);
    }
  }
}

struct RenameCase {
  int pos;            // the item modified
  std::string typed;  // the name typed (without the shown type's prefix)
  const char* after;  // the item's label afterwards
  bool refused;
};

TEST_F(UniqueLabels, ModifyRefusesToRenameOntoALabelTheTableHolds) {
  const RenameCase cases[] = {
      {kLonely, "mission:oBJECTIVE1", "Lonely", true},
      {kLonely, "MISSION:Objective1", "Lonely", true},
      {kLonely, "gui:GAMEOPTIONS", "Lonely", true},
      {kLonely, "solo", "Lonely", true},
      {kLonely, "Fresh", "Fresh", false},
      // The item's own name in other letter case is no new name: nothing is stored, nothing said.
      {kLonely, "LONELY", "Lonely", false},
      {kLower, "DEFENSE_TAB", "txt_defense_tab", false},
      {kUpper, "defense_tab", "TXT_DEFENSE_TAB", false},
      {kLower, "other_tab", "txt_other_tab", false},
      {kSecond, "slot13", "HOTKEY:SLOT13", false},
      {kSecond, "SLOT14", "HOTKEY:SLOT14", false},
      {kFirst, "gameoptions", "HOTKEY:gameoptions", false},  // a label of its own type
      {kGameOptions, "newitem", "GUI:GameOptions", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pos) + " -> " + c.typed);
    Load();
    ASSERT_TRUE(types.ShowItemAt(c.pos));
    const std::vector<CResItem> before = doc.GetItems();
    Outcome out;
    host.editScripts = {Press(c.typed, out)};
    commands.OnModify();
    EXPECT_EQ(At(c.pos).m_strName, c.after);
    if (c.refused) {
      EXPECT_FALSE(out.accepted);
      EXPECT_EQ(doc.GetItems(), before) << "nothing changes";
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0], NameExists(c.typed));
      ASSERT_FALSE(host.editsShown.empty());
      EXPECT_EQ(out.nameAfter, host.editsShown.back().name) << "the old name back";
      EXPECT_EQ(out.focus, "name");
    } else {
      EXPECT_TRUE(out.accepted);
      EXPECT_TRUE(boxes.shown.empty());
    }
    EXPECT_EQ(doc.GetItemCount(), static_cast<int>(before.size()));
  }
}

TEST_F(UniqueLabels, ValuesOfAnItemWithANamesakeStillChange) {
  for (int pos : {kLower, kUpper, kFirst, kSecond}) {
    SCOPED_TRACE(pos);
    Load();
    ASSERT_TRUE(types.ShowItemAt(pos));
    const std::string name = At(pos).m_strName;
    host.editScripts = {Type("changed")};
    commands.OnModify();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(At(pos).m_strName, name);
    EXPECT_EQ(At(pos).GetValue(0), "changed");
  }
}

TEST_F(UniqueLabels, TheCommandsRefuseATakenLabelEvenWhereTheDialogDidNotAsk) {
  // New item in OTHER.
  list.FillList("");
  std::vector<CResItem> before = doc.GetItems();
  Outcome out;
  host.editScripts = {Press("gui:gameoptions", out, std::nullopt, false)};
  commands.OnNewItem();
  EXPECT_FALSE(out.accepted) << "the dialog stays open";
  EXPECT_EQ(doc.GetItems(), before);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], NameExists("gui:gameoptions"));

  // Rename in OTHER, through a dialog that closes with OK.
  boxes.shown.clear();
  ASSERT_TRUE(types.ShowItemAt(kLonely));
  host.editScripts = {[](ItemEditForm& form, FakeEditControls& c) {
    form.checkLabel = nullptr;
    c.name = "mission:oBJECTIVE1";
    c.value = "with a value too";
    return true;
  }};
  commands.OnModify();
  EXPECT_EQ(doc.GetItems(), before) << "neither the name nor the value";
  EXPECT_FALSE(doc.CanUndo());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], NameExists("mission:oBJECTIVE1"));
}

// ---- paste into the item's own type ----

struct PasteCase {
  const char* name;
  bool namesake;  // a case-only namesake stands before the item in its type
  bool cut;
  int answers;         // questions asked
  const char* target;  // the label that ends up with the pasted value
};

TEST_F(UniqueLabels, APasteIntoItsOwnTypeKeepsTheItemsName) {
  const PasteCase cases[] = {
      {"copy, no namesake", false, false, 1, "Desc:AbilityRepairVehicle"},
      {"copy, namesake before it", true, false, 1, "Desc:AbilityRepairVehicle"},
      // A cut item is gone: with no label of its name it goes in under its own name...
      {"cut, no namesake", false, true, 0, "Desc:AbilityRepairVehicle"},
      // ...and otherwise the first in other letter case is asked for and takes its name.
      {"cut, namesake before it", true, true, 1, "Desc:AbilityRepairVehicle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CResItem> items = {Item("DESC:Header", {"registers the type as DESC:"})};
    if (c.namesake) items.push_back(Item("DESC:AbilityRepairVehicle", {"namesake"}));
    items.push_back(Item("Desc:AbilityRepairVehicle", {"own"}));
    items.push_back(Item("DESC:Tail", {"tail"}));
    ASSERT_TRUE(tvltest::LoadTable(doc, items));
    Attach();
    boxes.shown.clear();
    const int own = c.namesake ? 3 : 2;
    ASSERT_TRUE(types.ShowItemAt(own));
    if (c.cut)
      commands.OnCut();
    else
      commands.OnCopy();
    ASSERT_TRUE(host.clip);
    EXPECT_EQ(host.clip->m_strName, "Desc:AbilityRepairVehicle") << "the full name kept";
    host.clip->SetValue("pasted", 0);
    boxes.script = {MbAnswer::Yes};
    commands.OnPaste();
    ASSERT_EQ(static_cast<int>(boxes.shown.size()), c.answers);
    if (c.answers) {
      EXPECT_EQ(
          boxes.shown[0].text,
          "项目 AbilityRepairVehicle 已存在，要覆盖吗？\n\n是，覆盖原项目；\n否，重命名新建项目。");
    }
    // Exactly one label took the value, under the item's own name; a namesake that is not
    // overwritten keeps its name and value.
    std::vector<std::string> pasted;
    for (const CResItem& item : doc.GetItems())
      if (item.GetValue(0) == "pasted") pasted.push_back(item.m_strName);
    EXPECT_EQ(pasted, std::vector<std::string>{c.target});
    int named = 0, namesakes = 0;
    for (const CResItem& item : doc.GetItems()) {
      named += item.m_strName == "Desc:AbilityRepairVehicle";
      namesakes += item.m_strName == "DESC:AbilityRepairVehicle";
    }
    EXPECT_EQ(named, 1);
    EXPECT_EQ(namesakes, c.namesake && !c.cut ? 1 : 0);
    if (c.namesake && !c.cut) {
      EXPECT_EQ(doc.GetItems()[2].m_strName, "DESC:AbilityRepairVehicle");
      EXPECT_EQ(doc.GetItems()[2].GetValue(0), "namesake");
    }
    EXPECT_EQ(doc.GetItems()[1].m_strName, "DESC:Header");
  }
}

TEST_F(UniqueLabels, APasteIntoAnotherTypeTakesThatTypesPrefix) {
  ASSERT_TRUE(types.ShowItemAt(kLower));
  commands.OnCopy();
  list.FillList("GUI:");
  commands.OnPaste();
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_GE(doc.FindLabel("GUI:defense_tab"), 0);
  EXPECT_EQ(doc.GetItems()[static_cast<std::size_t>(doc.FindLabel("GUI:defense_tab"))].m_strName,
            "GUI:defense_tab");
}

}  // namespace
}  // namespace tvl
