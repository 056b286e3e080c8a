/*
 * Tests ItemCommands against a loaded table. A ResList shows one type prefix at a time, and a
 * scripted host answers the edit and paste dialogs, holds the clipboard and records each type-list
 * refresh and item show. Each test either calls the command handlers directly or goes through a
 * CommandMap after RegisterOnce. The checks cover the document's items, the undo codes those
 * commands leave, and the list's selection afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/item_commands.h"
#include "editor/res_list.h"
#include "editor/type_list.h"
#include "editor_fixtures.h"
#include "items_fixtures.h"
#include "platform/command.h"
#include "platform/message_box.h"
#include "res/command_ids.h"
#include "tools/conversion_pairs.h"

namespace tvl {
namespace {

using tvltest::FakeEditControls;
using tvltest::Item;
using tvltest::ScriptedHost;

class ItemCommandsTest : public tvltest::ItemCommandsFixture {
 protected:
  // Each test starts from a version 3 table; the paste-content tests depend on this version.
  void SetUp() override { Load(3); }

  void Load(int version) {
    // The GUI labels are not contiguous, and one uses a lower-case prefix. ABC_One has an
    // underscore prefix, Lonely has none, and SOLO has a single item. The Labels() results below
    // show that an edit-info item precedes these seven.
    ASSERT_TRUE(tvltest::LoadTable(doc, {Item("GUI:Foo", {"foo"}),
                                         Item("GUI:Bar", {"l1\nl2", "second"}, {"e0", "e1"}),
                                         Item("ABC_One", {"one"}),
                                         Item("gui:baz", {"baz"}),
                                         Item("Lonely", {"alone"}),
                                         Item("SOLO:Only", {"only"}),
                                         Item("GUI:CANCEL", {"c"})},
                                   version));
    Attach();
  }

  // An empty type shows the labels with no prefix, such as Lonely.
  void Show(const std::string& type) { list.FillList(type); }
  // Selects the rows of the labels, the last one focused.
  void Select(std::vector<std::string> labels) {
    std::vector<int> rows;
    for (const auto& label : labels) rows.push_back(Row(label));
    // The last label gets the focus; with no labels, -1 leaves no focused row.
    list.SetSelection(rows, rows.empty() ? -1 : rows.back());
  }
  int Row(std::string_view label) const {
    const auto& rows = list.Rows();
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [&](const ResRow& r) { return r.label == label; });
    // A label not shown in the list gives -1, and Select passes that on unchanged.
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
  }
  // Searches the document, not the list, so items of every type are found. The name must match
  // exactly, letter case included.
  const CResItem* Find(std::string_view label) const {
    for (const auto& item : doc.GetItems())
      if (item.m_strName == label) return &item;
    return nullptr;
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (const auto& item : doc.GetItems()) out.push_back(item.m_strName);
    return out;
  }
  std::vector<std::string> SelectedLabels() const {
    std::vector<std::string> out;
    for (int r : list.GetSelectedRows())
      out.push_back(list.Rows()[static_cast<std::size_t>(r)].label);
    return out;
  }
  // OnUpdateCommand returns false for an id the map does not handle, so querying before
  // RegisterOnce fails the expectation.
  CommandUi Query(unsigned id) {
    CommandUi ui;
    EXPECT_TRUE(map.OnUpdateCommand(id, ui));
    return ui;
  }
  // Performs a real undo. Calling it twice therefore reads two steps back, and the undone change
  // is gone from the table afterwards.
  int LastUndoCode() {
    int code = 0;
    doc.Undo(code);
    return code;
  }

  CommandMap map;
  void RegisterOnce() { commands.Register(map); }
};

TEST_F(ItemCommandsTest, UpdateRulesFollowSelectionClipboardAndDocument) {
  RegisterOnce();
  Show("GUI:");
  list.SetSelection({}, -1);
  // With no selection, an empty clipboard and no edits yet, every one of these is off, while New
  // and Sort stay on.
  for (unsigned id : {ID_ITEM_MODIFY, ID_ITEM_DELETE, ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE,
                      ID_PASTE_CONTENT, ID_EDIT_UNDO, ID_EDIT_REDO})
    EXPECT_FALSE(Query(id).enabled) << id;
  EXPECT_TRUE(Query(ID_ITEM_NEW).enabled);
  EXPECT_TRUE(Query(ID_SORT).enabled);
  EXPECT_FALSE(Query(ID_SORT).checked);

  Select({"GUI:Foo"});
  for (unsigned id : {ID_ITEM_MODIFY, ID_ITEM_DELETE, ID_EDIT_COPY, ID_EDIT_CUT})
    EXPECT_TRUE(Query(id).enabled) << id;
  // A selection alone is not enough: paste content also needs something on the clipboard.
  EXPECT_FALSE(Query(ID_PASTE_CONTENT).enabled);
  ASSERT_TRUE(map.OnCommand(ID_EDIT_COPY, kCodeCommand));
  EXPECT_TRUE(Query(ID_EDIT_PASTE).enabled);
  EXPECT_TRUE(Query(ID_PASTE_CONTENT).enabled);

  ASSERT_TRUE(map.OnCommand(ID_SORT, kCodeCommand));
  EXPECT_TRUE(Query(ID_SORT).checked);
  EXPECT_EQ(host.sort, true);

  ASSERT_TRUE(map.OnCommand(ID_ITEM_DELETE, kCodeCommand));
  EXPECT_TRUE(Query(ID_EDIT_UNDO).enabled);
  ASSERT_TRUE(map.OnCommand(ID_EDIT_UNDO, kCodeCommand));
  EXPECT_TRUE(Query(ID_EDIT_REDO).enabled);
  // The delete was the only step, so after one undo there is nothing left to undo.
  EXPECT_FALSE(Query(ID_EDIT_UNDO).enabled);
}

TEST_F(ItemCommandsTest, NewItemIsOffForATableNeverRead) {
  // A document from OnNewDocument that was filled by appending was never loaded, so New Item stays
  // off. The fixture's loaded table has it on.
  CTVLResEditorDoc fresh;
  fresh.OnNewDocument();
  tvltest::AppendItems(fresh, {Item("GUI:A", {"a"})});
  ResList freshList{editorHost};
  freshList.SetDocument(&fresh);
  ItemCommands freshCommands{freshList, host};
  EXPECT_FALSE(freshCommands.CanNewItem());
  EXPECT_TRUE(commands.CanNewItem());
}

TEST_F(ItemCommandsTest, ModifyStoresTheEditedValueInStoredForm) {
  Show("GUI:");
  Select({"GUI:Bar"});
  // The CRLF typed in the dialog is stored as a bare LF.
  host.editScripts.push_back(Type("new\r\nvalue"));
  commands.OnModify();
  ASSERT_EQ(host.editsShown.size(), 1u);
  // The dialog receives the label without its GUI: prefix, and an empty caption, unlike New
  // Item's.
  EXPECT_EQ(host.editsShown[0].name, "Bar");
  EXPECT_EQ(host.editsShown[0].caption, "");
  const CResItem* bar = Find("GUI:Bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->m_aValues, (std::vector<std::string>{"new\nvalue", "second"}));
  // Wide stays 0 for this plain value; converted values below get 1.
  EXPECT_EQ(bar->GetWide(0), 0u);
  EXPECT_EQ(bar->m_nOp, ITEM_STATE_READ);
  EXPECT_EQ(list.Rows()[static_cast<std::size_t>(Row("GUI:Bar"))].value, "new\nvalue");
  EXPECT_EQ(SelectedLabels(), (std::vector<std::string>{"GUI:Bar"}));
  EXPECT_EQ(LastUndoCode(), ITEM_MODIFY);
}

TEST_F(ItemCommandsTest, EditingTheSecondValueKeepsAMultiLineCurrentValue) {
  Show("GUI:");
  Select({"GUI:Bar"});
  host.editScripts.push_back([](ItemEditForm& form, FakeEditControls& c) {
    // Picking the second value leaves the multi-line first value untouched, and the value being
    // edited becomes the current one.
    c.Pick(form, 1);
    c.value = "changed";
    return true;
  });
  commands.OnModify();
  const CResItem* bar = Find("GUI:Bar");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->m_aValues, (std::vector<std::string>{"l1\nl2", "changed"}));
  EXPECT_EQ(bar->m_nCur, 1);
}

TEST_F(ItemCommandsTest, ModifyWithTwoRowsSelectedDoesNothing) {
  Show("GUI:");
  // With two rows selected no dialog opens and no undo step is recorded.
  Select({"GUI:Foo", "GUI:Bar"});
  host.editScripts.push_back(Type("x"));
  commands.OnModify();
  EXPECT_TRUE(host.editsShown.empty());
  EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ItemCommandsTest, RenameKeepsThePrefixAndMovesTheKey) {
  Show("GUI:");
  Select({"GUI:Foo"});
  // A rename keeps the item's place in the document: the same m_nPos is now found under the new
  // key only.
  const int pos = Find("GUI:Foo")->m_nPos;
  host.editScripts.push_back(Type(std::nullopt, "New"));
  commands.OnModify();
  const CResItem* renamed = Find("GUI:New");
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(renamed->m_nPos, pos);
  EXPECT_EQ(Find("GUI:Foo"), nullptr);
  EXPECT_EQ(list.FindPosition("GUI:New", true), pos);
  EXPECT_EQ(list.FindPosition("GUI:Foo", true), -1);
  EXPECT_EQ(SelectedLabels(), (std::vector<std::string>{"GUI:New"}));
  EXPECT_EQ(LastUndoCode(), ITEM_RENAME);
  // LastUndoCode undid the rename, so the old label is back.
  EXPECT_NE(Find("GUI:Foo"), nullptr);
}

TEST_F(ItemCommandsTest, RenamingInTheOwnPrefixCaseKeepsIt) {
  Show("GUI:");
  Select({"gui:baz"});
  // The item's own lower-case prefix is kept instead of the prefix of the shown type.
  host.editScripts.push_back(Type(std::nullopt, "qux"));
  commands.OnModify();
  EXPECT_NE(Find("gui:qux"), nullptr);
}

TEST_F(ItemCommandsTest, LetterCaseAloneStoresNothing) {
  Show("GUI:");
  Select({"GUI:Foo"});
  // The value and the name differ from foo and Foo only in letter case, so nothing is stored.
  host.editScripts.push_back(Type("FOO", "FOO"));
  commands.OnModify();
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_NE(Find("GUI:Foo"), nullptr);
}

TEST_F(ItemCommandsTest, ADuplicateRenameIsRefusedInTheDialog) {
  Show("GUI:");
  Select({"GUI:Foo"});
  // The name clashes with GUI:CANCEL when case is ignored. The dialog refuses it with a message
  // box and stores nothing.
  host.editScripts.push_back(Type(std::nullopt, "cancel"));
  commands.OnModify();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "已有一个同名的 cancel 存在，请重新输入项目名称！");
  EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ItemCommandsTest, ModifiedValuesAreConvertedWhenTheOptionIsOn) {
  // A one-pair conversion table. With the host's conversion option on, the stored value is
  // converted and its wide flag is set to 1.
  host.table = *ConversionTable::FromRecords({PackConversionRecords({{"后", "後"}})->front()});
  Show("GUI:");
  Select({"GUI:Foo"});
  host.editScripts.push_back(Type("以后"));
  commands.OnModify();
  EXPECT_EQ(Find("GUI:Foo")->GetValue(0), "以後");
  EXPECT_EQ(Find("GUI:Foo")->GetWide(0), 1u);

  host.autoTraditional = false;
  Select({"GUI:Foo"});
  host.editScripts.push_back(Type("后来"));
  commands.OnModify();
  EXPECT_EQ(Find("GUI:Foo")->GetValue(0), "后来");
}

TEST_F(ItemCommandsTest, NewItemGoesAfterTheLastOfItsTypeAndIsSelected) {
  Show("GUI:");
  // The new item lands after GUI:CANCEL, the last GUI item, even though ABC_One, Lonely and
  // SOLO:Only sit between the GUI rows.
  host.editScripts.push_back(Type("fresh value", "Fresh"));
  commands.OnNewItem();
  ASSERT_EQ(host.editsShown.size(), 1u);
  EXPECT_EQ(host.editsShown[0].name, "NewItem");
  EXPECT_EQ(host.editsShown[0].caption, "新建项目");
  const CResItem* fresh = Find("GUI:Fresh");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->m_nPos, Find("GUI:CANCEL")->m_nPos + 1);
  EXPECT_EQ(fresh->m_aValues, (std::vector<std::string>{"fresh value"}));
  // A new item is recorded with ITEM_INSERT, while a modified one is reset to ITEM_STATE_READ.
  EXPECT_EQ(fresh->m_nOp, ITEM_INSERT);
  EXPECT_EQ(SelectedLabels(), (std::vector<std::string>{"GUI:Fresh"}));
}

TEST_F(ItemCommandsTest, NewItemNormalisesItsValueWithTheCarriageReturns) {
  Show("GUI:");
  host.editScripts.push_back(Type("two\r\nlines", "Multi"));
  commands.OnNewItem();
  const CResItem* multi = Find("GUI:Multi");
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(multi->GetValue(0), "two\nlines");
  // The new-item command hands the value to the normaliser with its carriage returns.
  EXPECT_EQ(multi->GetWide(0), 1u);
}

TEST_F(ItemCommandsTest, NewItemInOtherKeepsTheNameTyped) {
  // In the no-prefix view the typed name is stored as it stands.
  Show("");
  host.editScripts.push_back(Type("v", "Solo2"));
  commands.OnNewItem();
  EXPECT_NE(Find("Solo2"), nullptr);
  EXPECT_EQ(SelectedLabels(), (std::vector<std::string>{"Solo2"}));
}

TEST_F(ItemCommandsTest, CancelledNewItemChangesNothing) {
  Show("GUI:");
  // A script that returns false stands for Cancel in the dialog.
  host.editScripts.push_back([](ItemEditForm&, FakeEditControls&) { return false; });
  commands.OnNewItem();
  EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ItemCommandsTest, DeletingTheOnlyRowOfATypeRemovesTheType) {
  Show("SOLO:");
  Select({"SOLO:Only"});
  commands.OnDelete();
  EXPECT_EQ(Find("SOLO:Only"), nullptr);
  // Removing the last item of a type removes the type, asks the host for one type-list refresh,
  // and records ITEM_DELETE_TYPE.
  EXPECT_EQ(doc.FindTypePosition("SOLO:", false), -1);
  EXPECT_EQ(host.refreshes, (std::vector<bool>{true}));
  EXPECT_EQ(LastUndoCode(), ITEM_DELETE_TYPE);
}

TEST_F(ItemCommandsTest, DeletingSelectedRowsDeletesExactlyThose) {
  Show("GUI:");
  // The focus moves to GUI:Bar, the one GUI row left; no refresh is asked because the type
  // survives.
  Select({"GUI:Foo", "gui:baz", "GUI:CANCEL"});
  commands.OnDelete();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"TVLRes_EditInfo", "GUI:Bar", "ABC_One", "Lonely",
                                                "SOLO:Only"}));
  EXPECT_TRUE(host.refreshes.empty());
  EXPECT_EQ(SelectedLabels(), (std::vector<std::string>{"GUI:Bar"}));
  // Each deletion is one undo step; undoing all three restores the table.
  int code = 0;
  for (int i = 0; i < 3; ++i) doc.Undo(code);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"TVLRes_EditInfo", "GUI:Foo", "GUI:Bar",
                                                "ABC_One", "gui:baz", "Lonely", "SOLO:Only",
                                                "GUI:CANCEL"}));
}

TEST_F(ItemCommandsTest, DeletingAllRowsOfATypeEndsWithTheTypeDelete) {
  // ABC_ is deleted first so that its type-delete step lies deeper in the history than the GUI
  // steps. The last two undo codes then show that clearing GUI ends with a type delete preceded by
  // an item delete.
  Show("ABC_");
  Select({"ABC_One"});
  commands.OnDelete();
  Show("GUI:");
  Select({"GUI:Foo", "GUI:Bar", "gui:baz", "GUI:CANCEL"});
  commands.OnDelete();
  EXPECT_EQ(Labels(), (std::vector<std::string>{"TVLRes_EditInfo", "Lonely", "SOLO:Only"}));
  EXPECT_EQ(LastUndoCode(), ITEM_DELETE_TYPE);
  EXPECT_EQ(LastUndoCode(), ITEM_DELETE);
}

TEST_F(ItemCommandsTest, CutTakesTheLastSelectedRowAndDeletesAll) {
  Show("GUI:");
  Select({"GUI:Foo", "GUI:Bar"});
  // Only the focused row, GUI:Bar, goes to the clipboard, marked ITEM_DELETE, yet both selected
  // rows are deleted.
  commands.OnCut();
  ASSERT_TRUE(host.clip);
  EXPECT_EQ(host.clip->m_strName, "GUI:Bar");
  EXPECT_EQ(host.clip->m_nOp, ITEM_DELETE);
  EXPECT_EQ(Find("GUI:Foo"), nullptr);
  EXPECT_EQ(Find("GUI:Bar"), nullptr);
}

TEST_F(ItemCommandsTest, CopyPutsTheFullNameOnTheClipboard) {
  Show("GUI:");
  Select({"GUI:Bar"});
  commands.OnCopy();
  ASSERT_TRUE(host.clip);
  EXPECT_EQ(host.clip->m_strName, "GUI:Bar");
  EXPECT_EQ(host.clip->m_nOp, ITEM_COPY);
  EXPECT_EQ(host.clip->m_aValues, (std::vector<std::string>{"l1\nl2", "second"}));
  EXPECT_EQ(host.clip->m_aExtras, (std::vector<std::string>{"e0", "e1"}));

  // An item with no prefix is copied under its full name.
  Show("");
  Select({"Lonely"});
  commands.OnCopy();
  EXPECT_EQ(host.clip->m_strName, "Lonely");
}

TEST_F(ItemCommandsTest, PasteIntoAnotherTypeInsertsUnderItsPrefix) {
  Show("GUI:");
  Select({"GUI:Foo"});
  commands.OnCopy();
  Show("ABC_");
  // The copied GUI: prefix is replaced by the shown ABC_ prefix, and the item goes after ABC_One.
  // A copy, unlike a cut, stays on the clipboard.
  commands.OnPaste();
  const CResItem* pasted = Find("ABC_Foo");
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->m_aValues, (std::vector<std::string>{"foo"}));
  EXPECT_EQ(pasted->m_nPos, Find("ABC_One")->m_nPos + 1);
  EXPECT_EQ(SelectedLabels(), (std::vector<std::string>{"ABC_Foo"}));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_TRUE(host.clip);  // a copied item stays for further pastes
}

TEST_F(ItemCommandsTest, PasteOverAnExistingLabelAsks) {
  Show("GUI:");
  Select({"GUI:Bar"});
  commands.OnCopy();
  Select({"GUI:Foo"});
  // A clipboard name without a prefix is pasted under the shown GUI: prefix, so it collides with
  // GUI:Foo.
  host.clip->m_strName = "Foo";  // as if Bar's values had been copied under the name Foo
  boxes.script = {MbAnswer::Yes};
  commands.OnPaste();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "项目 Foo 已存在，要覆盖吗？\n\n是，覆盖原项目；\n否，重命名新建项目。");
  EXPECT_EQ(boxes.shown[0].caption, "警告");
  EXPECT_EQ(boxes.shown[0].icon, MbIcon::Warning);
  EXPECT_EQ(boxes.shown[0].buttons, MbButtons::YesNoCancel);
  const CResItem* foo = Find("GUI:Foo");
  ASSERT_NE(foo, nullptr);
  EXPECT_EQ(foo->m_aValues, (std::vector<std::string>{"l1\nl2", "second"}));
  EXPECT_EQ(SelectedLabels(), (std::vector<std::string>{"GUI:Foo"}));
  // Yes overwrites the existing item's values in place, which records ITEM_MODIFY.
  EXPECT_EQ(LastUndoCode(), ITEM_MODIFY);
}

TEST_F(ItemCommandsTest, PasteOfANameDifferingInCaseAsksToo) {
  Show("GUI:");
  // FOO becomes GUI:FOO, which clashes with GUI:Foo when case is ignored. Cancel then leaves the
  // history empty.
  host.clip = Item("FOO", {"x"});
  host.clip->m_nOp = ITEM_COPY;
  boxes.script = {MbAnswer::Cancel};
  commands.OnPaste();
  EXPECT_EQ(boxes.shown.size(), 1u);
  EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ItemCommandsTest, NoAtThePromptOpensTheNewItemDialog) {
  Show("GUI:");
  Select({"GUI:Bar"});
  commands.OnCut();
  EXPECT_EQ(Find("GUI:Bar"), nullptr);
  EXPECT_EQ(host.clip->m_nOp, ITEM_DELETE);
  // Paste it back where a label of that name exists again.
  int code = 0;
  // Undoing the cut restores GUI:Bar, and UpdateAllViews puts it back in the list so that the
  // paste collides with it.
  doc.Undo(code);
  doc.UpdateAllViews();
  boxes.script = {MbAnswer::No};
  host.editScripts.push_back([](ItemEditForm&, FakeEditControls&) { return false; });
  commands.OnPaste();
  ASSERT_EQ(host.editsShown.size(), 1u);
  const FakeEditControls& shown = host.editsShown[0];
  EXPECT_EQ(shown.name, "NewItem");
  EXPECT_EQ(shown.caption, "新建项目");
  // GUI:Bar has two values, but the dialog offers three entries. Its first value is shown with
  // CRLF line ends.
  EXPECT_EQ(shown.entries.size(), 3u);
  EXPECT_EQ(shown.value, "l1\r\nl2");
  // The dialog was cancelled: nothing went into the table, so the cut item stays on the
  // clipboard instead of being lost.
  EXPECT_TRUE(host.clip);
}

TEST_F(ItemCommandsTest, NoThenOkInsertsUnderTheNewNameWithoutDisplayForm) {
  Show("GUI:");
  Select({"GUI:Bar"});
  commands.OnCopy();
  boxes.script = {MbAnswer::No};
  host.editScripts.push_back([](ItemEditForm& form, FakeEditControls& c) {
    c.name = "Bar2";
    c.Pick(form, 1);  // leave the multi-line value untouched, as a non-current value
    return true;
  });
  commands.OnPaste();
  const CResItem* copy = Find("GUI:Bar2");
  ASSERT_NE(copy, nullptr);
  // The third, empty value and extra come from the dialog's added entry. Picking entry 1 made the
  // second value current.
  EXPECT_EQ(copy->m_aValues, (std::vector<std::string>{"l1\nl2", "second", ""}));
  EXPECT_EQ(copy->m_aExtras, (std::vector<std::string>{"e0", "e1", ""}));
  EXPECT_EQ(copy->m_nCur, 1);
  EXPECT_TRUE(host.clip);
}

TEST_F(ItemCommandsTest, CancelAtThePromptKeepsTheCutItem) {
  Show("GUI:");
  Select({"GUI:Foo"});
  commands.OnCut();
  int code = 0;
  doc.Undo(code);
  doc.UpdateAllViews();
  boxes.script = {MbAnswer::Cancel};
  // Cancel opens no dialog and keeps the cut item on the clipboard.
  commands.OnPaste();
  EXPECT_TRUE(host.clip);
  EXPECT_TRUE(host.editsShown.empty());
}

TEST_F(ItemCommandsTest, PasteOfACutItemEmptiesTheClipboard) {
  Show("GUI:");
  Select({"GUI:Foo"});
  commands.OnCut();
  Show("ABC_");
  // The cut item pastes into ABC_ without any clash and is then taken off the clipboard.
  commands.OnPaste();
  EXPECT_NE(Find("ABC_Foo"), nullptr);
  EXPECT_FALSE(host.clip);
}

TEST_F(ItemCommandsTest, PasteContentNeedsAVersionTwoTable) {
  Show("GUI:");
  Select({"GUI:Foo"});
  commands.OnCopy();
  host.pasteScript = [](PasteContentForm& form, tvltest::FakePasteControls&) {
    form.OnAddContent();
    return true;
  };
  // The fixture's version 3 table gets no paste dialog at all, so nothing changes.
  commands.OnPasteContent();
  EXPECT_EQ(host.pasteDialogs, 0);
  EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ItemCommandsTest, PasteContentAppliesTheRebuiltItem) {
  CTVLResEditorDoc v2;
  // A separate version 2 table with its own list, type list and commands. In it, GetItems()[2] is
  // GUI:B, after the edit-info item and GUI:A.
  ASSERT_TRUE(tvltest::LoadTable(v2, {Item("GUI:A", {"a0", "a1"}), Item("GUI:B", {"b\nb"})}, 2));
  ResList v2list{editorHost};
  TypeList v2types;
  ASSERT_TRUE(v2types.Attach(&v2, &v2list));
  ItemCommands v2commands{v2list, host};
  v2list.FillList("GUI:");
  // GUI:A is copied first; GUI:B is then selected as the target.
  v2list.SetSelection({0}, 0);
  v2commands.OnCopy();
  v2list.SetSelection({1}, 1);
  host.pasteScript = [](PasteContentForm& form, tvltest::FakePasteControls& c) {
    // The target's own value in stored form.
    EXPECT_EQ(c.targetRows, (std::vector<std::string>{"b\nb"}));
    // Source entry 1, a1, is appended to B's values and becomes B's current value.
    c.sourceSel = 1;
    form.OnAddContent();
    return true;
  };
  v2commands.OnPasteContent();
  EXPECT_EQ(host.pasteDialogs, 1);
  const CResItem& b = v2.GetItems()[2];
  EXPECT_EQ(b.m_strName, "GUI:B");
  EXPECT_EQ(b.m_aValues, (std::vector<std::string>{"b\nb", "a1"}));
  EXPECT_EQ(b.m_nCur, 1);
  int code = 0;
  v2.Undo(code);
  EXPECT_EQ(code, ITEM_PASTE_CONTENT);
}

TEST_F(ItemCommandsTest, UndoAndRedoShowTheChangedItemByItsPositionWithoutASearch) {
  Show("GUI:");
  Select({"GUI:Foo"});
  host.editScripts.push_back(Type("changed"));
  commands.OnModify();
  Show("ABC_");
  const int pos = Find("GUI:Foo")->m_nPos;
  // The undo runs while ABC_ is shown. It shows the item by its position, switches the list back
  // to GUI:, and selects GUI:Foo. Redo does the same.
  commands.OnUndo();
  EXPECT_EQ(Find("GUI:Foo")->GetValue(0), "foo");
  EXPECT_EQ(host.shows, (std::vector<int>{pos}));
  EXPECT_EQ(list.ShownType(), "GUI:");
  EXPECT_EQ(SelectedLabels(), (std::vector<std::string>{"GUI:Foo"}));
  commands.OnRedo();
  EXPECT_EQ(Find("GUI:Foo")->GetValue(0), "changed");
  EXPECT_EQ(host.shows, (std::vector<int>{pos, pos}));
  EXPECT_EQ(SelectedLabels(), (std::vector<std::string>{"GUI:Foo"}));
}

TEST_F(ItemCommandsTest, UndoOfAnAppendRefreshesTheTypeList) {
  // An ITEM_APPEND at the end creates the new NEW: type. Undoing it removes that type, so the host
  // refreshes the type list and shows no item.
  CResItem item = Item("NEW:First", {""});
  item.m_nOp = ITEM_APPEND;
  item.m_nPos = doc.GetItemCount();
  doc.ApplyItemOp(item);
  doc.UpdateAllViews();
  commands.OnUndo();
  EXPECT_EQ(host.refreshes, (std::vector<bool>{true}));
  EXPECT_TRUE(host.shows.empty());
  EXPECT_EQ(doc.FindTypePosition("NEW:", false), -1);
}

TEST_F(ItemCommandsTest, RedoOfATypeDeleteRefreshesTheTypeList) {
  Show("SOLO:");
  Select({"SOLO:Only"});
  commands.OnDelete();
  // Clears the delete's own refresh so that only the redo's refresh is counted.
  host.refreshes.clear();
  commands.OnUndo();
  ASSERT_NE(Find("SOLO:Only"), nullptr);
  EXPECT_EQ(host.shows, (std::vector<int>{Find("SOLO:Only")->m_nPos}));
  EXPECT_EQ(SelectedLabels(), (std::vector<std::string>{"SOLO:Only"}));
  commands.OnRedo();
  EXPECT_EQ(host.refreshes, (std::vector<bool>{true}));
  EXPECT_EQ(Find("SOLO:Only"), nullptr);
}

TEST_F(ItemCommandsTest, ADoubleClickOpensTheEditorOnTheRow) {
  Show("GUI:");
  Select({"GUI:Foo"});
  // The commands installed this callback on the list. An index of -1, off the rows, opens nothing.
  ASSERT_TRUE(list.onEditItem);
  host.editScripts.push_back(Type("by click"));
  list.onEditItem(Row("GUI:Foo"));
  EXPECT_EQ(Find("GUI:Foo")->GetValue(0), "by click");
  // Off the rows nothing opens.
  list.onEditItem(-1);
  EXPECT_EQ(host.editsShown.size(), 1u);
}

TEST_F(ItemCommandsTest, AFillThatOpensTheEditorRunsEditItem) {
  // A fill whose third argument is true opens the editor on the shown row ABC_One, passing its
  // name without the prefix.
  list.FillList("ABC_", std::nullopt, true);
  ASSERT_EQ(host.editsShown.size(), 1u);
  EXPECT_EQ(host.editsShown[0].name, "One");
}

}  // namespace
}  // namespace tvl
