// The search follows the table while the user edits it between two steps: a match that is
// deleted, an item deleted or inserted before the current match, undo. Every match is shown
// once, none is skipped. The edits go through the item commands as the user gives them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "convert/conversion_table.h"
#include "editor/find_engine.h"
#include "editor/item_commands.h"
#include "editor/res_list.h"
#include "editor/type_list.h"
#include "editor_fixtures.h"
#include "items_fixtures.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"

namespace tvl {
namespace {

using tvltest::Item;

class FindAfterEdits : public tvltest::ItemCommandsFixture {
 protected:
  // Positions: 0 the edit-information label, then as listed. The search text
  // "SIDEBARBUTTONSLOT1" matches Slot1 and Slot10 to Slot15, in three types.
  void SetUp() override {
    ASSERT_TRUE(tvltest::LoadTable(
        doc, {Item("GUI:SidebarButtonSlot1", {"one"}), Item("GUI:SidebarButtonSlot2", {"two"}),
              Item("GUI:SidebarButtonSlot10", {"ten"}), Item("GUI:SidebarButtonSlot11", {"x"}),
              Item("NAME:Tank", {"tank"}), Item("TIP:SidebarButtonSlot12", {"tip"}),
              Item("GUI:SidebarButtonSlot13", {"13"}), Item("GUI:SidebarButtonSlot14", {"14"}),
              Item("GUI:SidebarButtonSlot15", {"15"}), Item("Solo", {"solo"})}));
    Attach();
  }

  int Start(std::string_view text, bool byName = true) {
    return find.StartFind(finder, text, byName, prompt, table);
  }
  // The label of the row the list shows selected.
  std::string Shown() const {
    const int row = list.GetFocusRow();
    if (row < 0 || row >= static_cast<int>(list.Rows().size())) return "(none)";
    return list.Rows()[static_cast<std::size_t>(row)].label;
  }
  void SelectLabel(std::string_view label) {
    for (int pos = 0; pos < doc.GetItemCount(); ++pos)
      if (doc.GetItems()[static_cast<std::size_t>(pos)].m_strName == label) {
        ASSERT_TRUE(types.ShowItemAt(pos));
        return;
      }
    FAIL() << label;
  }

  ItemFinder finder{types};
  FindCommands find;
  tvltest::ScriptedPrompt prompt;
  ConversionTable table;
};

const std::vector<std::string> kRun = {"GUI:SidebarButtonSlot1",  "GUI:SidebarButtonSlot10",
                                       "GUI:SidebarButtonSlot11", "TIP:SidebarButtonSlot12",
                                       "GUI:SidebarButtonSlot13", "GUI:SidebarButtonSlot14",
                                       "GUI:SidebarButtonSlot15"};

TEST_F(FindAfterEdits, DeletingEachMatchAsItIsShownThenFindNextShowsEveryMatch) {
  for (const bool byName : {true, false}) {
    SCOPED_TRACE(byName ? "by name" : "by content, the label's value");
    SetUp();
    if (!byName) {
      // The values hold the search text instead.
      for (int pos = 1; pos < doc.GetItemCount(); ++pos) {
        CResItem item = doc.GetItems()[static_cast<std::size_t>(pos)];
        item.SetValue("value of " + item.m_strName, 0);
        item.m_nOp = ITEM_MODIFY;
        ASSERT_EQ(doc.ApplyItemOp(item), 0);
      }
    }
    std::vector<std::string> shown;
    ASSERT_NE(Start("SIDEBARBUTTONSLOT1", byName), FIND_NONE);
    shown.push_back(Shown());
    for (int step = 0; step < 10 && find.IsNextEnabled(); ++step) {
      commands.OnDelete();  // the match shown is the row selected
      if (find.OnFindNext(finder) == FIND_NONE) break;
      shown.push_back(Shown());
    }
    EXPECT_EQ(shown, kRun);
    // The last delete left nothing to find: the search says it is over.
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text,
              Format(LoadResString(IDS_FIND_END), std::string("sidebarbuttonslot1")));
    for (const std::string& label : kRun) EXPECT_LT(doc.FindLabel(label), 0) << label;
  }
}

struct EditCase {
  const char* name;
  const char* at;  // the match shown before the edit
  std::function<void()> edit;
  bool forward;
  const char* next;  // the match the next step shows
};

TEST_F(FindAfterEdits, EditsBetweenStepsNeitherSkipNorRepeatAMatch) {
  const EditCase cases[] = {
      {"delete the match, forward", "GUI:SidebarButtonSlot11", [this] { commands.OnDelete(); },
       true, "TIP:SidebarButtonSlot12"},
      {"delete the match, backward", "GUI:SidebarButtonSlot11", [this] { commands.OnDelete(); },
       false, "GUI:SidebarButtonSlot10"},
      {"delete an item before the match", "GUI:SidebarButtonSlot10",
       [this] {
         SelectLabel("GUI:SidebarButtonSlot2");
         commands.OnDelete();
       },
       true, "GUI:SidebarButtonSlot11"},
      {"delete the item after the match", "GUI:SidebarButtonSlot10",
       [this] {
         SelectLabel("GUI:SidebarButtonSlot11");
         commands.OnDelete();
       },
       true, "TIP:SidebarButtonSlot12"},
      {"a new item before the match", "GUI:SidebarButtonSlot13",
       [this] {
         SelectLabel("NAME:Tank");  // the new item goes after the last NAME item
         host.editScripts = {Type("v", "Jeep")};
         commands.OnNewItem();
       },
       true, "GUI:SidebarButtonSlot14"},
      {"a new item before the match, backward", "GUI:SidebarButtonSlot13",
       [this] {
         SelectLabel("NAME:Tank");
         host.editScripts = {Type("v", "Jeep")};
         commands.OnNewItem();
       },
       false, "TIP:SidebarButtonSlot12"},
      {"delete and undo an item before the match", "GUI:SidebarButtonSlot11",
       [this] {
         SelectLabel("GUI:SidebarButtonSlot2");
         commands.OnDelete();
         commands.OnUndo();
       },
       true, "TIP:SidebarButtonSlot12"},
      {"cut the match and paste it into an earlier type", "GUI:SidebarButtonSlot13",
       [this] {
         commands.OnCut();
         SelectLabel("NAME:Tank");
         commands.OnPaste();  // NAME:SidebarButtonSlot13, before the place the match left
       },
       true, "GUI:SidebarButtonSlot14"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ASSERT_NE(Start("SIDEBARBUTTONSLOT1"), FIND_NONE);
    while (Shown() != c.at) ASSERT_EQ(find.OnFindNext(finder), FIND_MATCH) << Shown();
    if (!c.forward) {
      ASSERT_TRUE(find.IsPrevEnabled());
    }
    c.edit();
    boxes.shown.clear();
    const int result = c.forward ? find.OnFindNext(finder) : find.OnFindPrev(finder);
    EXPECT_NE(result, FIND_NONE);
    EXPECT_EQ(Shown(), c.next);
    EXPECT_TRUE(boxes.shown.empty());
  }
}

TEST_F(FindAfterEdits, ByContentADeletedMatchIsNoOperationError) {
  ASSERT_EQ(Start("15", false), FIND_MATCH);
  ASSERT_EQ(Shown(), "GUI:SidebarButtonSlot15");
  commands.OnDelete();
  boxes.shown.clear();
  // Backward from its place: the items before it hold no "15".
  EXPECT_EQ(find.OnFindPrev(finder), FIND_NONE);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, Format(LoadResString(IDS_FIND_END), std::string("15")));
}

}  // namespace
}  // namespace tvl
