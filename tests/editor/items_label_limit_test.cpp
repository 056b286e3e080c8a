// The item dialog hands back what the user left alone exactly as it went in, and no way of making
// or renaming a label takes one that the CSF format cannot hold (over 255 bytes): New Item,
// Modify, New Type and paste refuse it where it is made, with the save's own words.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "csf/csf_file.h"
#include "editor/item_commands.h"
#include "editor/item_edit.h"
#include "editor/item_name.h"
#include "editor/res_list.h"
#include "editor/type_list.h"
#include "editor_fixtures.h"
#include "items_fixtures.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/standard_ids.h"
#include "res/resource.h"
#include "tests/common/samples.h"

namespace tvl {
namespace {

using tvltest::FakeEditControls;
using tvltest::Item;

// The save's words for a label the format cannot hold.
MessageBoxRequest TooLong(const std::string& label) {
  return {"标签“" + LabelForMessage(label) + "”的名称超过 255 字节，CSF 格式不能容纳。",
          LoadResString(IDS_APP_NAME), MbIcon::Error};
}

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Names that make labels of 255 and 256 bytes after "GUI:" (4 bytes): ASCII, a two-byte
// character and a three-byte one at the end.
struct LimitName {
  const char* what;
  std::string name;
  bool fits;
};

std::vector<LimitName> LimitNames(std::size_t prefix) {
  const int room = static_cast<int>(kCsfMaxNameBytes - prefix);  // bytes left for the name
  return {
      {"ASCII, 255 bytes", std::string(room, 'a'), true},
      {"ASCII, 256 bytes", std::string(room + 1, 'a'), false},
      {"two-byte, 255 bytes", std::string(room % 2, 'a') + Repeat("\xC3\xA9", room / 2), true},
      {"two-byte, 256 bytes", std::string(room % 2 + 1, 'a') + Repeat("\xC3\xA9", room / 2), false},
      {"three-byte, 255 bytes", std::string(room - 3, 'a') + "\xE4\xB8\xAD", true},
      {"three-byte, 256 bytes", std::string(room - 2, 'a') + "\xE4\xB8\xAD", false},
  };
}

class LabelLimit : public tvltest::ItemCommandsFixture {
 protected:
  static constexpr int kAnchor = 1;  // GUI:Anchor

  void SetUp() override { Load(); }
  void Load() {
    ASSERT_TRUE(tvltest::LoadTable(doc, {Item("GUI:Anchor", {"anchor"}), Item("GUI:Other", {"o"}),
                                         Item("LONGERTYPE:Item", {"l"})}));
    Attach();
    boxes.shown.clear();
  }
  // The table refused and kept everything.
  void ExpectRefused(const std::vector<CResItem>& before, const std::string& label) {
    EXPECT_EQ(doc.GetItems(), before) << "nothing changes";
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.IsModified());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], TooLong(label));
  }
};

TEST_F(LabelLimit, NewItemRefusesItWhereItIsTyped) {
  for (const LimitName& c : LimitNames(4)) {
    SCOPED_TRACE(c.what);
    Load();
    list.FillList("GUI:");
    const std::vector<CResItem> before = doc.GetItems();
    Outcome out;
    host.editScripts = {Press(c.name, out)};
    commands.OnNewItem();
    const std::string label = "GUI:" + c.name;
    ASSERT_EQ(label.size(), c.fits ? 255u : 256u);
    if (c.fits) {
      EXPECT_TRUE(out.accepted);
      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_GE(doc.FindLabel(label), 0);
      continue;
    }
    EXPECT_FALSE(out.accepted) << "the dialog stays open";
    EXPECT_EQ(out.nameAfter, c.name) << "with the name typed";
    EXPECT_EQ(out.focus, "name") << "selected";
    ExpectRefused(before, label);
  }
}

TEST_F(LabelLimit, ModifyRefusesARenameWhereItIsTyped) {
  for (const LimitName& c : LimitNames(4)) {
    SCOPED_TRACE(c.what);
    Load();
    ASSERT_TRUE(types.ShowItemAt(kAnchor));
    const std::vector<CResItem> before = doc.GetItems();
    Outcome out;
    host.editScripts = {Press(c.name, out, std::string("a value typed too"))};
    commands.OnModify();
    const std::string label = "GUI:" + c.name;
    if (c.fits) {
      EXPECT_TRUE(out.accepted);
      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_EQ(doc.GetItems()[kAnchor].m_strName, label);
      continue;
    }
    EXPECT_FALSE(out.accepted);
    EXPECT_EQ(out.nameAfter, c.name);
    EXPECT_EQ(out.focus, "name");
    ExpectRefused(before, label);
  }
}

TEST_F(LabelLimit, TheCommandsRefuseItEvenWhereTheDialogDidNotAsk) {
  const std::string name(252, 'a');  // GUI: + 252 = 256 bytes
  list.FillList("GUI:");
  const std::vector<CResItem> before = doc.GetItems();
  Outcome out;
  host.editScripts = {Press(name, out, std::nullopt, false)};
  commands.OnNewItem();
  EXPECT_FALSE(out.accepted);
  ExpectRefused(before, "GUI:" + name);

  boxes.shown.clear();
  ASSERT_TRUE(types.ShowItemAt(kAnchor));
  host.editScripts = {[&](ItemEditForm& form, FakeEditControls& c) {
    form.checkLabel = nullptr;
    c.name = name;
    return true;
  }};
  commands.OnModify();
  ExpectRefused(before, "GUI:" + name);
}

// The item-name dialog in new-type mode, with the result of its OK kept. Like the real dialog it
// works on a copy of the form, which goes back to the caller only after OK.
class RecordingNamePrompt : public IItemNamePrompt {
 public:
  bool Run(ItemNameForm& form) override {
    ItemNameForm dialog = form;
    ok = dialog.OnOK(itemName, typeName);
    nameRefused = dialog.nameRefused;
    if (ok) form = dialog;
    return ok;
  }
  std::string typeName, itemName;
  bool ok = false, nameRefused = false;
};

TEST_F(LabelLimit, NewTypeRefusesItWhereItIsTyped) {
  for (const LimitName& c : LimitNames(4)) {
    SCOPED_TRACE(c.what);
    Load();
    const std::vector<CResItem> before = doc.GetItems();
    RecordingNamePrompt prompt;
    prompt.typeName = "NEW";
    prompt.itemName = c.name;
    types.NewType(prompt);
    const std::string label = "NEW:" + c.name;
    if (c.fits) {
      EXPECT_TRUE(prompt.ok);
      EXPECT_TRUE(boxes.shown.empty());
      EXPECT_GE(doc.FindLabel(label), 0);
      continue;
    }
    EXPECT_FALSE(prompt.ok) << "the dialog stays open";
    EXPECT_TRUE(prompt.nameRefused) << "with the name field selected";
    ExpectRefused(before, label);
  }
}

TEST_F(LabelLimit, APasteIntoATypeWithALongerPrefixIsRefused) {
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "cut" : "copy");
    Load();
    // GUI: + 251 = 255 bytes; under LONGERTYPE: it takes 262.
    list.FillList("GUI:");
    const std::string name(251, 'p');
    Outcome out;
    host.editScripts = {Press(name, out)};
    commands.OnNewItem();
    ASSERT_TRUE(out.accepted);
    ASSERT_TRUE(types.ShowItemAt(doc.FindLabel("GUI:" + name)));
    if (cut)
      commands.OnCut();
    else
      commands.OnCopy();
    ASSERT_TRUE(host.clip);
    list.FillList("LONGERTYPE:");
    const std::vector<CResItem> before = doc.GetItems();
    const bool couldUndo = doc.CanUndo();
    boxes.shown.clear();
    commands.OnPaste();
    EXPECT_EQ(doc.GetItems(), before);
    EXPECT_EQ(doc.CanUndo(), couldUndo);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], TooLong("LONGERTYPE:" + name));
    EXPECT_TRUE(host.clip) << "the clipboard keeps the item, cut or copied";
    if (!cut) continue;
    // Into its own type the cut item goes back.
    boxes.shown.clear();
    list.FillList("GUI:");
    commands.OnPaste();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_GE(doc.FindLabel("GUI:" + name), 0);
    EXPECT_FALSE(host.clip);
  }
}

// ---- what the user left alone ----

class LeftAlone : public tvltest::ItemCommandsFixture {
 protected:
  // The labels and values of real tables that a trim would change.
  void LoadBuilt() {
    ASSERT_TRUE(tvltest::LoadTable(
        doc,
        {Item("NAME: DsrtMrch", {"Desert March"}), Item("NAME: Cntrpunch", {"Counterpunch "}),
         Item("NAME: DeathMrch", {"Death March\r\n"}), Item("GUI:  both ends  ", {"  both  "}),
         Item("GUI:trail\t", {"tab\t"}), Item(" lead in OTHER", {"\r\nleading line"}),
         Item("GUI:values", {" one", "two  ", "three\r\nline\r\n", "four\n", "\tfive"}),
         Item("GUI:plain", {"plain"}), Item("HOTKEY:", {"&H"})},
        2));
    Attach();
    boxes.shown.clear();
  }

  // Modify on every item, OK without an edit (on every value shown in turn): nothing changes
  // and nothing is recorded. A label whose name is empty after its type (`HOTKEY:`) opens the
  // dialog with every control empty: OK refuses it with 61217, as often as it is pressed, and
  // only Cancel closes the dialog.
  void ExpectOkWithoutEditChangesNothing() {
    const std::vector<CResItem> before = doc.GetItems();
    const MessageBoxRequest noName{"请输入有效的项目名称或内容。", LoadResString(IDS_APP_NAME),
                                   MbIcon::Error};
    for (int pos = 0; pos < doc.GetItemCount(); ++pos) {
      const std::string& label = before[static_cast<std::size_t>(pos)].m_strName;
      SCOPED_TRACE(label);
      // Each item's own boxes: a fault is named once, on the item that shows it.
      boxes.shown.clear();
      const bool nameless = ItemType(label).size() == label.size();
      ASSERT_TRUE(types.ShowItemAt(pos));
      const std::size_t opened = host.editsShown.size();
      host.editScripts = {[nameless](ItemEditForm& form, FakeEditControls& c) {
        if (nameless) {
          EXPECT_FALSE(form.OnOK()) << "OK keeps the dialog open";
          EXPECT_FALSE(form.OnOK());
          return false;  // Cancel
        }
        for (int i = 0; i < form.m_item.GetValueCount(); ++i) c.Pick(form, i);
        return true;
      }};
      commands.OnModify();
      ASSERT_EQ(host.editsShown.size(), opened + 1) << "the dialog opened";
      if (nameless) {
        const FakeEditControls& shown = host.editsShown.back();
        EXPECT_TRUE(shown.entries.empty() && shown.value.empty() && shown.name.empty() &&
                    shown.extra.empty())
            << "every control empty";
      }
      EXPECT_EQ(doc.GetItems(), before);
      EXPECT_FALSE(doc.CanUndo()) << "undo has nothing new";
      EXPECT_FALSE(doc.IsModified());
      const std::vector<MessageBoxRequest> expected =
          nameless ? std::vector<MessageBoxRequest>{noName, noName}
                   : std::vector<MessageBoxRequest>{};
      EXPECT_EQ(boxes.shown, expected);
    }
  }

  // Renames every item (typing a fresh name): every value keeps its bytes.
  void ExpectRenameKeepsTheValues() {
    const std::vector<CResItem> before = doc.GetItems();
    for (int pos = 0; pos < doc.GetItemCount(); ++pos) {
      const CResItem& item = before[static_cast<std::size_t>(pos)];
      SCOPED_TRACE(item.m_strName);
      ASSERT_TRUE(types.ShowItemAt(pos));
      const std::string fresh = "Renamed" + std::to_string(pos);
      boxes.shown.clear();
      host.editScripts = {Type(std::nullopt, fresh)};
      commands.OnModify();
      const CResItem& after = doc.GetItems()[static_cast<std::size_t>(pos)];
      EXPECT_EQ(after.m_strName, std::string(ItemType(item.m_strName)) + fresh);
      EXPECT_EQ(after.m_aValues, item.m_aValues);
      EXPECT_EQ(after.m_aExtras, item.m_aExtras);
      EXPECT_EQ(after.m_aWide, item.m_aWide);
      EXPECT_TRUE(boxes.shown.empty());
    }
  }
};

TEST_F(LeftAlone, OkWithoutAnEditChangesNothing) {
  LoadBuilt();
  ExpectOkWithoutEditChangesNothing();
}

TEST_F(LeftAlone, ARenameKeepsEveryValuesBytes) {
  LoadBuilt();
  ExpectRenameKeepsTheValues();
}

TEST_F(LeftAlone, ATypedNameIsTrimmedAndAValueKeepsItsBytes) {
  LoadBuilt();
  ASSERT_TRUE(types.ShowItemAt(1));  // NAME: DsrtMrch
  host.editScripts = {Type(std::nullopt, "  Desert  ")};
  commands.OnModify();
  EXPECT_EQ(doc.GetItems()[1].m_strName, "NAME:Desert");
  EXPECT_EQ(doc.GetItems()[1].m_aValues, std::vector<std::string>{"Desert March"});
  ASSERT_TRUE(types.ShowItemAt(2));  // NAME: Cntrpunch, its value ending in a blank
  host.editScripts = {Type("typed  ")};
  commands.OnModify();
  EXPECT_EQ(doc.GetItems()[2].m_strName, "NAME: Cntrpunch");
  EXPECT_EQ(doc.GetItems()[2].GetValue(0), "typed");
}

TEST_F(LeftAlone, RealTables) {
  const auto files = tvltest::SampleFiles("csf", ".csf");
  if (files.empty()) GTEST_SKIP() << "no sample tables";
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    ASSERT_TRUE(LoadFile(file));
    ExpectOkWithoutEditChangesNothing();
    ExpectRenameKeepsTheValues();
  }
}

}  // namespace
}  // namespace tvl
