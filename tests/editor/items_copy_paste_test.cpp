// A copied or cut item goes back into the table as the table holds it: the carriage returns
// stored in its values stay through the paste's Yes and No, undo and redo, byte for byte in the
// saved file (only those the display form adds are never stored). A paste over a label that the
// table holds twice overwrites the very item that was copied while it is still there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "csf/csf_file.h"
#include "editor/item_commands.h"
#include "editor/item_edit.h"
#include "editor/res_list.h"
#include "editor/type_list.h"
#include "editor_fixtures.h"
#include "items_fixtures.h"
#include "platform/message_box.h"
#include "tests/common/samples.h"

namespace tvl {
namespace {

using tvltest::FakeEditControls;
using tvltest::Item;

class CopyPaste : public tvltest::ItemCommandsFixture {
 protected:
  void Load(std::vector<CResItem> items) {
    ASSERT_TRUE(tvltest::LoadTable(doc, std::move(items)));
    Attach();
    host.clip.reset();
    host.editScripts.clear();
    boxes.shown.clear();
    boxes.script.clear();
  }
  Bytes Saved() const {
    Bytes out;
    EXPECT_TRUE(doc.SaveToBytes(out));
    return out;
  }
  const CResItem& At(int pos) const { return doc.GetItems()[static_cast<std::size_t>(pos)]; }
  int SelectedPosition() const { return list.ResolveRow(list.LastSelectedRow()); }
  void Modify(int pos, const std::string& value) {
    ASSERT_TRUE(types.ShowItemAt(pos));
    host.editScripts = {Type(value)};
    commands.OnModify();
  }

  // Copy and Paste-Yes of every item into its own type, one after the other: every paste asks,
  // and the table saves as it did before.
  void ExpectEveryItemPastesOntoItself() {
    const std::vector<CResItem> before = doc.GetItems();
    const Bytes original = Saved();
    for (int pos = 0; pos < doc.GetItemCount(); ++pos) {
      SCOPED_TRACE(before[static_cast<std::size_t>(pos)].m_strName);
      boxes.shown.clear();
      ASSERT_TRUE(types.ShowItemAt(pos));
      commands.OnCopy();
      boxes.script = {MbAnswer::Yes};
      commands.OnPaste();
      EXPECT_EQ(boxes.shown.size(), 1u) << "the paste asked to overwrite";
      EXPECT_EQ(SelectedPosition(), pos);
      EXPECT_EQ(At(pos), before[static_cast<std::size_t>(pos)]);
    }
    EXPECT_EQ(doc.GetItems(), before);
    EXPECT_EQ(Saved(), original);
  }
};

// ---- stored line ends ----

TEST_F(CopyPaste, StoredCarriageReturnsSurviveEveryWayBack) {
  const struct {
    const char* what;
    std::string value;
  } values[] = {{"CR LF", "one\r\ntwo"},
                {"bare LF", "one\ntwo"},
                {"both", "one\r\ntwo\nthree\r\n"}};
  // How the item goes back: Copy or Cut, then the paste's question answered Yes or No (after a
  // Cut, Undo brings the label back for the paste to ask about), or no question at all (a cut
  // item pasted where its label is gone).
  enum class Way { CopyYes, CopyNo, CutInsert, CutYes, CutNo };
  const struct {
    const char* what;
    Way way;
  } ways[] = {{"Copy, Yes", Way::CopyYes},
              {"Copy, No", Way::CopyNo},
              {"Cut, paste", Way::CutInsert},
              {"Cut, Undo, Yes", Way::CutYes},
              {"Cut, Undo, No", Way::CutNo}};
  constexpr int kMulti = 2;  // the last item of its type: a cut one goes back to its place
  for (const auto& v : values) {
    for (const auto& w : ways) {
      SCOPED_TRACE(std::string(v.what) + "; " + w.what);
      Load({Item("GUI:Before", {"b"}),
            Item("GUI:Multi", {v.value, "second\r\nline", "third\nline"}, {"x0", "", "x2"}),
            Item("NAME:Other", {"o"})});
      const Bytes original = Saved();
      const CResItem stored = At(kMulti);
      ASSERT_EQ(stored.GetValue(0), v.value);
      ASSERT_TRUE(types.ShowItemAt(kMulti));
      const bool cut = w.way == Way::CutInsert || w.way == Way::CutYes || w.way == Way::CutNo;
      if (cut) {
        commands.OnCut();
        if (w.way != Way::CutInsert) commands.OnUndo();
      } else {
        commands.OnCopy();
      }
      ASSERT_TRUE(host.clip);
      EXPECT_EQ(host.clip->m_strName, stored.m_strName);
      EXPECT_EQ(host.clip->m_aValues, stored.m_aValues) << "the clipboard holds the stored values";
      EXPECT_EQ(host.clip->m_aExtras, stored.m_aExtras);
      EXPECT_EQ(host.clip->m_aWide, stored.m_aWide);

      const bool no = w.way == Way::CopyNo || w.way == Way::CutNo;
      if (w.way != Way::CutInsert) boxes.script = {no ? MbAnswer::No : MbAnswer::Yes};
      // No: the new-item dialog, a new name typed and the values left alone.
      if (no) host.editScripts = {Type(std::nullopt, "Copy")};
      const Bytes beforePaste = Saved();
      boxes.shown.clear();
      commands.OnPaste();
      EXPECT_EQ(boxes.shown.size(), w.way == Way::CutInsert ? 0u : 1u);
      const Bytes pasted = Saved();
      if (no) {
        ASSERT_FALSE(host.editsShown.empty());
        EXPECT_EQ(host.editsShown.back().value, EditBoxForm(v.value)) << "the dialog shows it";
        CsfTable back;
        ASSERT_EQ(ReadCsf(pasted, back), CSF_OK);
        const CResItem* copy = nullptr;
        for (const CResItem& item : back.items)
          if (item.m_strName == "GUI:Copy") copy = &item;
        ASSERT_NE(copy, nullptr);
        std::vector<std::string> expected = stored.m_aValues;
        expected.push_back("");  // the new-item dialog's value
        EXPECT_EQ(copy->m_aValues, expected);
        EXPECT_EQ(At(kMulti).m_aValues, stored.m_aValues) << "the original stays";
      } else {
        EXPECT_EQ(pasted, original) << "the item is back as it was";
      }
      commands.OnUndo();
      EXPECT_EQ(Saved(), beforePaste) << "undo";
      commands.OnRedo();
      EXPECT_EQ(Saved(), pasted) << "redo";
      EXPECT_EQ(host.clip.has_value(), !cut) << "a cut item leaves the clipboard once back";
    }
  }
}

TEST_F(CopyPaste, ATypedValueInTheNewItemDialogIsNormalisedTheOthersNot) {
  Load({Item("GUI:Multi", {"one\r\ntwo", "three\r\nfour"})});
  ASSERT_TRUE(types.ShowItemAt(1));
  commands.OnCopy();
  boxes.script = {MbAnswer::No};
  host.editScripts = {[](ItemEditForm& form, FakeEditControls& c) {
    c.name = "Copy";
    c.Pick(form, 1);
    c.value = "typed\r\nvalue";
    return true;
  }};
  commands.OnPaste();
  const int copy = doc.FindLabel("GUI:Copy");
  ASSERT_GE(copy, 0);
  EXPECT_EQ(At(copy).m_aValues, (std::vector<std::string>{"one\r\ntwo", "typed\nvalue", ""}));
}

TEST_F(CopyPaste, EveryItemOfABuiltTablePastesOntoItself) {
  CResItem blank = Item("GUI:Blank", {""});
  blank.m_nOp = ITEM_STATE_NO_STRINGS;
  Load({Item("GUI:crlf", {"a\r\nb"}), Item("HOTKEYNAME:SLOT13", {"Slot 13"}),
        Item("GUI:both", {"a\r\nb\nc", "lone\rcr"}, {"", "extra"}), Item("GUI:lf", {"a\nb"}),
        Item("HOTKEYNAME:SLOT13", {"second"}), Item("gui:LF", {"case"}), blank,
        Item("HOTKEY:", {"&H"}), Item("Plain", {"p\r\n"})});
  ExpectEveryItemPastesOntoItself();
}

TEST_F(CopyPaste, EveryItemOfARealTablePastesOntoItself) {
  const auto files = tvltest::SampleFiles("csf", ".csf");
  if (files.empty()) GTEST_SKIP() << "no sample tables";
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    ASSERT_TRUE(LoadFile(file));
    ExpectEveryItemPastesOntoItself();
  }
}

// ---- a label the table holds twice ----

TEST_F(CopyPaste, APasteOverADuplicateOverwritesTheItemCopied) {
  // Positions: 0 the edit-information label, then as listed; 2 and 4 bear the same label.
  constexpr int kFirst = 2, kSecond = 4;
  const std::vector<CResItem> table = {
      Item("txt_a", {"a"}), Item("HOTKEYNAME:SLOT13", {"Slot 13"}), Item("GUI:x", {"x"}),
      Item("HOTKEYNAME:SLOT13", {"Slot 13 again"}), Item("GUI:y", {"y"})};
  const struct {
    const char* what;
    int copied;
    std::function<void()> before;  // before the copy
    std::function<void()> after;   // between the copy and the paste
    int target;                    // the item overwritten, where it stands then
  } cases[] = {
      {"the first", kFirst, nullptr, nullptr, kFirst},
      {"the second", kSecond, nullptr, nullptr, kSecond},
      {"the second, edited", kSecond, [this] { Modify(kSecond, "Second copy edited"); },
       nullptr, kSecond},
      {"the first, edited", kFirst, [this] { Modify(kFirst, "First edited"); },
       nullptr, kFirst},
      {"the second, edited after the copy", kSecond, nullptr,
       [this] { Modify(kSecond, "changed since"); }, kSecond},
      {"the second, deleted since: the first exact match", kSecond, nullptr,
       [this] {
         ASSERT_TRUE(types.ShowItemAt(kSecond));
         commands.OnDelete();
       },
       kFirst},
      {"the second, items inserted and deleted before it", kSecond, nullptr,
       [this] {
         for (const char* name : {"new1", "new2"}) {
           ASSERT_TRUE(types.ShowItemAt(1));
           host.editScripts = {Type("v", name)};
           commands.OnNewItem();
         }
         ASSERT_TRUE(types.ShowItemAt(1));  // txt_a
         commands.OnDelete();
       },
       kSecond + 1},
      {"the second, the table read again: the first exact match", kSecond, nullptr,
       [this, &table] {
         ASSERT_TRUE(tvltest::LoadTable(doc, table));
         Attach();
       },
       kFirst},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Load(table);
    if (c.before) c.before();
    ASSERT_TRUE(types.ShowItemAt(c.copied));
    commands.OnCopy();
    ASSERT_TRUE(host.clip);
    const std::vector<std::string> copiedValues = host.clip->m_aValues;
    if (c.after) c.after();
    const std::vector<CResItem> beforePaste = doc.GetItems();
    ASSERT_EQ(At(c.target).m_strName, "HOTKEYNAME:SLOT13");
    // Pasted in the label's own type, from the row of the other namesake where there is one.
    int from = c.target;
    for (int pos = 0; pos < doc.GetItemCount(); ++pos)
      if (pos != c.target && At(pos).m_strName == "HOTKEYNAME:SLOT13") from = pos;
    ASSERT_TRUE(types.ShowItemAt(from));
    boxes.shown.clear();
    boxes.script = {MbAnswer::Yes};
    commands.OnPaste();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("项目 SLOT13 已存在"), std::string::npos)
        << "the question names the label";
    for (int pos = 0; pos < doc.GetItemCount(); ++pos) {
      if (pos == c.target) continue;
      EXPECT_EQ(At(pos), beforePaste[static_cast<std::size_t>(pos)]) << "nothing else changes";
    }
    EXPECT_EQ(At(c.target).m_aValues, copiedValues);
    EXPECT_EQ(SelectedPosition(), c.target);
    commands.OnUndo();
    EXPECT_EQ(doc.GetItems(), beforePaste);
  }
}

}  // namespace
}  // namespace tvl
