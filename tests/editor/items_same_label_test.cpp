// The item commands on a table whose labels read alike, as real tables hold them: labels that
// differ only in letter case (with different values) and a label that appears twice exactly.
// Every command must show and act on the item the user meant, known by its position.
#include <gtest/gtest.h>

#include <algorithm>

#include "csf/csf_file.h"
#include "editor/item_commands.h"
#include "editor/res_list.h"
#include "editor/type_list.h"
#include "editor_fixtures.h"
#include "items_fixtures.h"
#include "platform/message_box.h"

namespace tvl {
namespace {

using tvltest::FakeEditControls;
using tvltest::Item;
using tvltest::ScriptedHost;

// A label read without strings.
CResItem Blank(std::string name) {
  CResItem item = Item(std::move(name), {""});
  item.m_nOp = ITEM_STATE_NO_STRINGS;
  return item;
}

class SameLabelCommands : public tvltest::ItemCommandsFixture {
 protected:
  // Positions: 0 the edit-information label, then as listed.
  static constexpr int kLower = 1, kUpper = 2, kOk = 3, kOK = 4, kFirst = 5, kSecond = 6,
                       kBlank = 7;

  void SetUp() override {
    ASSERT_TRUE(tvltest::LoadTable(
        doc, {Item("txt_defense_tab", {"lower"}), Item("TXT_DEFENSE_TAB", {"upper"}),
              Item("GUI:Ok", {"ok"}), Item("GUI:OK", {"OK!"}),
              Item("HOTKEYNAME:SLOT13", {"first"}), Item("HOTKEYNAME:SLOT13", {"second"}),
              Blank("GUI:Blank")}));
    Attach();
  }

  // Shows the item's type with the item selected, as a search does.
  void ShowAt(int pos) { ASSERT_TRUE(types.ShowItemAt(pos)); }
  std::vector<int> SelectedPositions() const {
    std::vector<int> out;
    for (int r : list.GetSelectedRows()) out.push_back(list.Rows()[static_cast<std::size_t>(r)].pos);
    return out;
  }
  const CResItem& At(int pos) const { return doc.GetItems()[static_cast<std::size_t>(pos)]; }
  int Count(std::string_view label) const {
    return static_cast<int>(std::count_if(doc.GetItems().begin(), doc.GetItems().end(),
                                          [&](const CResItem& i) { return i.m_strName == label; }));
  }
  // The item as a save writes it and a load reads it back (the edit-information label stays).
  CResItem Saved(int pos) const {
    Bytes bytes;
    EXPECT_TRUE(doc.SaveToBytes(bytes));
    CsfTable table;
    EXPECT_EQ(ReadCsf(bytes, table), CSF_OK);
    for (const CResItem& item : table.items)
      if (item.m_strName == At(pos).m_strName) return item;
    ADD_FAILURE() << "not saved: " << At(pos).m_strName;
    return {};
  }
  void CopyOrCut(int pos, bool cut) {
    ShowAt(pos);
    if (cut)
      commands.OnCut();
    else
      commands.OnCopy();
  }
};

TEST_F(SameLabelCommands, ModifyKeepsActingOnTheSameCopyAndDeleteTakesOnlyIt) {
  for (const int pos : {kSecond, kUpper}) {
    SCOPED_TRACE(pos);
    SetUp();
    const int other = pos == kSecond ? kFirst : kLower;
    const std::string otherValue = At(other).GetValue(0);
    ShowAt(pos);
    host.editScripts = {Type("changed")};
    commands.OnModify();
    EXPECT_EQ(At(pos).GetValue(0), "changed");
    EXPECT_EQ(At(other).GetValue(0), otherValue);
    // Only the item changed stays selected, so Modify works again, on it.
    EXPECT_EQ(SelectedPositions(), std::vector<int>{pos});
    EXPECT_EQ(editorHost.output.back(), "changed");
    host.editScripts = {Type("again")};
    commands.OnModify();
    EXPECT_EQ(At(pos).GetValue(0), "again");
    EXPECT_EQ(At(other).GetValue(0), otherValue);
    // Delete takes that one item.
    const int before = doc.GetItemCount();
    commands.OnDelete();
    EXPECT_EQ(doc.GetItemCount(), before - 1);
    EXPECT_EQ(At(other).GetValue(0), otherValue);
  }
}

TEST_F(SameLabelCommands, UndoAndRedoShowTheItemTheyChangedNotANamesake) {
  ShowAt(kUpper);
  host.editScripts = {Type("changed")};
  commands.OnModify();
  ShowAt(kFirst);
  commands.OnUndo();
  EXPECT_EQ(At(kUpper).GetValue(0), "upper");
  EXPECT_EQ(SelectedPositions(), std::vector<int>{kUpper});
  EXPECT_EQ(editorHost.output.back(), "upper");
  ShowAt(kFirst);
  commands.OnRedo();
  EXPECT_EQ(SelectedPositions(), std::vector<int>{kUpper});
  EXPECT_EQ(editorHost.output.back(), "changed");

  // Delete of the second copy: undo shows it back, redo the type's last item left.
  ShowAt(kSecond);
  commands.OnDelete();
  commands.OnUndo();
  EXPECT_EQ(At(kSecond).GetValue(0), "second");
  EXPECT_EQ(SelectedPositions(), std::vector<int>{kSecond});
  commands.OnRedo();
  EXPECT_EQ(SelectedPositions(), std::vector<int>{kFirst});
}

TEST_F(SameLabelCommands, PasteYesOverwritesTheLabelBearingTheNameExactly) {
  const struct {
    std::string clipName;
    int target;
    std::string nameAfter;
  } cases[] = {{"OK", kOK, "GUI:OK"},
               {"Ok", kOk, "GUI:Ok"},
               // No exact label: the first in other letter case, which takes the name pasted.
               {"ok", kOk, "GUI:ok"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clipName);
    SetUp();
    const std::vector<CResItem> before = doc.GetItems();
    ShowAt(kOk);
    host.clip = Item(c.clipName, {"pasted"});
    host.clip->m_nOp = ITEM_COPY;
    boxes.script = {MbAnswer::Yes};
    commands.OnPaste();
    for (int pos = 0; pos < doc.GetItemCount(); ++pos) {
      if (pos == c.target) continue;
      EXPECT_EQ(At(pos), before[static_cast<std::size_t>(pos)]) << "nothing else changes";
    }
    EXPECT_EQ(At(c.target).GetValue(0), "pasted");
    EXPECT_EQ(At(c.target).m_strName, c.nameAfter);
    EXPECT_EQ(Count(c.nameAfter), 1);
    EXPECT_EQ(SelectedPositions(), std::vector<int>{c.target});
  }
}

TEST_F(SameLabelCommands, APasteThatMakesANewTypeAppendsItAndShowsItThere) {
  ShowAt(kLower);  // the type txt_
  host.clip = Item("NAME:GUI:Players:", {"players"});
  host.clip->m_nOp = ITEM_DELETE;  // cut
  commands.OnPaste();
  EXPECT_TRUE(boxes.shown.empty()) << "no refusal";
  const int pos = doc.GetItemCount() - 1;
  EXPECT_EQ(At(pos).m_strName, "txt_GUI:Players:");
  EXPECT_EQ(At(pos).GetValue(0), "players");
  EXPECT_EQ(doc.FindTypePosition("txt_GUI:", false), pos);
  EXPECT_EQ(list.ShownType(), "txt_GUI:");
  EXPECT_EQ(SelectedPositions(), std::vector<int>{pos});
  EXPECT_EQ(types.Entries()[static_cast<std::size_t>(types.GetCurSel())].type, "txt_GUI:");
  // The cut label is in the table again, so it leaves the clipboard.
  EXPECT_FALSE(host.clip);
  int code = 0;
  doc.Undo(code);
  EXPECT_EQ(code, ITEM_APPEND);
}

TEST_F(SameLabelCommands, ANewItemWhoseNameMakesANewTypeIsAppendedUnderIt) {
  ShowAt(kLower);
  host.editScripts = {Type("v", "GUI:Fresh")};
  commands.OnNewItem();
  const int pos = doc.GetItemCount() - 1;
  EXPECT_EQ(At(pos).m_strName, "txt_GUI:Fresh");
  EXPECT_EQ(At(pos).m_nOp, ITEM_APPEND);
  EXPECT_EQ(list.ShownType(), "txt_GUI:");
  EXPECT_EQ(SelectedPositions(), std::vector<int>{pos});
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SameLabelCommands, ANewItemAfterNoKeepsTheCutItemUntilItIsInTheTable) {
  ShowAt(kOK);
  commands.OnCut();  // GUI:OK leaves; GUI:Ok stays, so the paste asks
  ASSERT_EQ(host.clip->m_strName, "GUI:OK");
  const int count = doc.GetItemCount();
  boxes.script = {MbAnswer::No, MbAnswer::No};
  host.editScripts = {[](ItemEditForm&, FakeEditControls&) { return false; }};
  commands.OnPaste();
  EXPECT_EQ(doc.GetItemCount(), count);
  ASSERT_TRUE(host.clip) << "a cancelled dialog puts nothing in: the clipboard keeps it";
  host.editScripts = {Type(std::nullopt, "OK2")};
  commands.OnPaste();
  EXPECT_EQ(doc.GetItemCount(), count + 1);
  EXPECT_EQ(Count("GUI:OK2"), 1);
  EXPECT_FALSE(host.clip);
}

TEST_F(SameLabelCommands, APastedLabelWithoutStringsIsSavedWithoutStrings) {
  for (const bool cut : {true, false}) {
    SCOPED_TRACE(cut ? "cut" : "copy");
    SetUp();
    CopyOrCut(kBlank, cut);
    ASSERT_TRUE(host.clip);
    EXPECT_TRUE(host.clip->m_bNoStrings);
    // Into its own type again (after a cut), or into another type (after a copy).
    ShowAt(cut ? kOk : kLower);
    commands.OnPaste();
    const std::string name = cut ? "GUI:Blank" : "txt_Blank";
    int pos = -1;
    for (const auto& item : doc.GetItems())
      if (item.m_strName == name) pos = item.m_nPos;
    ASSERT_GE(pos, 0);
    EXPECT_EQ(At(pos).m_nOp, ITEM_STATE_NO_STRINGS);
    EXPECT_EQ(Saved(pos).m_nOp, ITEM_STATE_NO_STRINGS);
    EXPECT_EQ(Saved(pos).m_aValues, std::vector<std::string>{""});
  }
  // A label with one empty string stays one with a string.
  SetUp();
  CResItem empty = Item("GUI:Empty", {""});
  empty.m_nOp = ITEM_INSERT;
  ASSERT_GE(doc.ApplyItemOp(empty), 0);
  doc.UpdateAllViews();
  ShowAt(kBlank + 1);
  commands.OnCopy();
  EXPECT_FALSE(host.clip->m_bNoStrings);
}

TEST(ItemEditRefusal, AnItemTheCallerRefusesKeepsTheDialogOpenWithWhatWasTyped) {
  ItemEditForm form;
  form.m_item = Item("NewItem", {""});
  FakeEditControls controls;
  ASSERT_TRUE(form.OnInitDialog(controls));
  int asked = 0;
  form.onAccept = [&] { return ++asked > 1; };
  controls.name = "Typed";
  controls.value = "typed value";
  EXPECT_FALSE(form.OnOK());
  EXPECT_EQ(controls.name, "Typed");
  EXPECT_EQ(controls.value, "typed value");
  // OK again: the same item is offered, and this time taken.
  EXPECT_TRUE(form.OnOK());
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(form.m_item.m_strName, "Typed");
  EXPECT_EQ(form.m_item.GetValue(0), "typed value");
}

}  // namespace
}  // namespace tvl
