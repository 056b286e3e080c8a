/*
 * Tests of CTVLResEditorDoc through the DocTest fixture: loading bytes built in the test, applying
 * edit requests with ApplyItemOp, undo and redo, saving and reading back with ReadCsf, and the
 * message box each failure shows. A load puts the edit-information label where the fixed random
 * draw says, so with draw 0 the loaded labels sit at positions 1 onward. A recurring check
 * compares the document's types, each with its last item's position, against types rebuilt from
 * the items. A seeded random walk of requests is then undone and redone state by state, and the
 * last tests cover labels that occur twice, item ids and places.
 */
#include "csf/resource_doc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tests/common/temp_dir.h"
#include "tests/csf/doc_fixture.h"

namespace tvl {
namespace {

using tvltest::DocTest;
using tvltest::Names;
using tvltest::NewItem;
using tvltest::Request;
using tvltest::Types;
using tvltest::TypesFromItems;


// Edit information at 0, then A:1 A:2 B_3 C (no separator) A:5.
const std::vector<tvltest::Label> kTable = {
    {"A:1", {"one"}}, {"A:2", {"two", "deux"}}, {"B_3", {}}, {"C", {"c"}}, {"A:5", {"five"}}};

// Draw 0 puts TVLRes_EditInfo at 0, so the five labels take positions 1 to 5. Types are listed in
// order of first appearance, each with the position of its last item: A: occurs at 1, 2 and 5, so
// its entry is 5, and C, having no separator, gives the empty type at 4.
TEST_F(DocTest, LoadRegistersTypesAtTheirLastItem) {
  Load(kTable, 0);
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"TVLRes_EditInfo", "A:1", "A:2", "B_3", "C", "A:5"}));
  EXPECT_EQ(doc.GetTypes(), (std::vector<std::string>{"TVLRes_", "A:", "B_", ""}));
  EXPECT_EQ(doc.GetTypeLast(), (std::vector<int>{0, 5, 3, 4}));
  EXPECT_TRUE(doc.IsLoaded());
  EXPECT_FALSE(doc.IsModified()) << "the edit-information label alone changes nothing";
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_EQ(doc.GetVersion(), 3);
}

// With true the argument is a label whose type is looked up ("a:zzz" gives A:, "NoSeparator" the
// empty type); with false it is a full type matched ignoring case. Either way the result is that
// type's last position or -1. Here A:1 is at 1, Plain at 2, Other:x at 3 and b_2 at 4.
TEST_F(DocTest, FindTypePositionByLabelOrByFullType) {
  Load({{"A:1", {"x"}}, {"Plain", {"p"}}, {"Other:x", {"o"}}, {"b_2", {"b"}}}, 0);
  EXPECT_EQ(doc.FindTypePosition("a:zzz", true), 1);
  EXPECT_EQ(doc.FindTypePosition("NoSeparator", true), 2);
  EXPECT_EQ(doc.FindTypePosition("", false), 2);
  EXPECT_EQ(doc.FindTypePosition("other:", false), 3) << "a literal Other: is a type of its own";
  EXPECT_EQ(doc.FindTypePosition("B_", false), 4);
  EXPECT_EQ(doc.FindTypePosition("B", false), -1) << "display names are not full types";
  EXPECT_EQ(doc.FindTypePosition("Z:", false), -1);
}

// Modify, delete, insert and rename find no item on an empty table and return -1 with no box and
// no modified mark. Append alone succeeds, and the item takes position 0 although the request
// asked for 5. A new document does not count as loaded.
TEST_F(DocTest, RequestsOnAnEmptyTable) {
  ASSERT_TRUE(doc.OnNewDocument());
  for (int op : {ITEM_MODIFY, ITEM_DELETE, ITEM_INSERT, ITEM_RENAME})
    EXPECT_EQ(doc.ApplyItemOp(NewItem("A:x", "v", op)), -1) << op;
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.ApplyItemOp(NewItem("A:x", "v", ITEM_APPEND, 5)), 0);
  ASSERT_EQ(doc.GetItemCount(), 1);
  EXPECT_EQ(doc.GetItems()[0].m_nPos, 0) << "appended at the end, whatever the request said";
  EXPECT_EQ(doc.GetItems()[0].m_nOp, ITEM_APPEND);
  EXPECT_EQ(doc.FindTypePosition("A:", false), 0);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.IsLoaded());
}

// Each refusal shows exactly one operation error and leaves items, undo stack and modified mark
// alone. A position outside 0..5, so 6 or -1, gives code 6; a name unlike the one stored at that
// position gives 7, for modify and for delete-type alike; an insert into a type the table lacks
// gives 10.
TEST_F(DocTest, RefusedRequestsChangeNothing) {
  Load(kTable, 0);
  const auto items = doc.GetItems();
  struct Case {
    CResItem request;
    int code;
  };
  CResItem badPos = Request(doc, 1, ITEM_MODIFY);
  badPos.m_nPos = 6;
  CResItem negPos = Request(doc, 1, ITEM_DELETE);
  negPos.m_nPos = -1;
  CResItem otherName = Request(doc, 1, ITEM_MODIFY);
  otherName.m_strName = "A:2";
  CResItem otherNameDelete = Request(doc, 2, ITEM_DELETE_TYPE);
  otherNameDelete.m_strName = "A:1";
  const Case cases[] = {
      {badPos, 6},
      {negPos, 6},
      {otherName, 7},
      {otherNameDelete, 7},
      {NewItem("Z:new", "v", ITEM_INSERT), 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(doc.ApplyItemOp(c.request), -1);
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{OpError(c.code)}));
    EXPECT_EQ(doc.GetItems(), items);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_FALSE(doc.IsModified());
  }
  EXPECT_EQ(boxes.shown.size(), 0u);
}

// Labels of 255 bytes go in; of 256 bytes, ASCII or with a character of several bytes at the
// end, are refused by every request that makes or renames a label, with the save's own words.
TEST_F(DocTest, LabelsTheFormatCannotHoldAreRefused) {
  Load(kTable, 0);
  const std::string e = "\xC3\xA9";  // é, two bytes
  // 126 two-byte characters after "A:" make 2 + 252 = 254 bytes, so one more ASCII byte reaches
  // 255 and one more é reaches 256.
  const std::string wide = "A:" + [&] {
    std::string s;
    for (int i = 0; i < 126; ++i) s += e;
    return s;
  }();  // 254 bytes
  // "A:" plus 250 ASCII bytes plus a three-byte character is 255 bytes; one "x" more makes 256.
  const std::string han = "A:" + std::string(250, 'h') + "\xE4\xB8\xAD";  // 255 bytes
  struct Case {
    std::string label;
    bool fits;
  };
  // "A:" plus 253 bytes is 255 and fits; plus 254 is 256 and is refused.
  const Case cases[] = {
      {"A:" + std::string(253, 'x'), true},  {"A:" + std::string(254, 'x'), false},
      {wide + "x", true},                    {wide + e, false},
      {han, true},                           {han + "x", false},
  };
  for (const Case& c : cases) {
    for (int op : {ITEM_INSERT, ITEM_APPEND, ITEM_RENAME}) {
      SCOPED_TRACE(std::to_string(c.label.size()) + " bytes, op " + std::to_string(op));
      // Reloading for every label and op pair keeps a label that fitted in an earlier pass out of
      // the table and empties the undo stack, so each check starts from the same six items.
      Load(kTable, 0);
      const auto items = doc.GetItems();
      // Rename starts from A:1 at position 1; insert and append start from a new item whose name
      // is then set. Insert works only because the labels use the A: type, which the table has.
      CResItem request = op == ITEM_RENAME ? Request(doc, 1, ITEM_RENAME) : NewItem("", "v", op);
      request.m_strName = c.label;
      const int result = doc.ApplyItemOp(request);
      if (c.fits) {
        EXPECT_GE(result, 0);
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_GE(doc.FindLabel(c.label), 0);
        continue;
      }
      EXPECT_EQ(result, -1);
      ASSERT_EQ(boxes.shown.size(), 1u);
      // The label is named by its first 59 columns (a character of two counts two).
      EXPECT_EQ(boxes.shown[0].text, "标签“" + std::string(CutToWidth(c.label, 59)) +
                                         "…”的名称超过 255 字节，CSF 格式不能容纳。");
      EXPECT_EQ(boxes.shown[0].icon, MbIcon::Error);
      TakeBoxes();
      EXPECT_EQ(doc.GetItems(), items);
      EXPECT_FALSE(doc.CanUndo());
      EXPECT_FALSE(doc.IsModified());
    }
  }
}

// The request writes B_3 as b_3 under ITEM_MODIFY, which passes because names are compared
// ignoring case, and types a value into a label read without strings. The stored item keeps
// ITEM_STATE_NO_STRINGS as its op rather than the request's, yet the save still writes the typed
// value as a string record.
TEST_F(DocTest, ModifyIgnoresCaseOfTheNameAndKeepsTheItemsState) {
  Load(kTable, 0);
  CResItem r = Request(doc, 3, ITEM_MODIFY);  // B_3, a label without strings
  r.m_strName = "b_3";
  r.SetValue("typed", 0);
  r.m_nPos = 3;
  EXPECT_EQ(doc.ApplyItemOp(r), 0);
  const CResItem& item = doc.GetItems()[3];
  EXPECT_EQ(item.m_strName, "b_3");
  EXPECT_EQ(item.GetValue(0), "typed");
  EXPECT_EQ(item.m_nOp, ITEM_STATE_NO_STRINGS);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(doc.CanUndo());

  // ... and the typed value is saved with its string record.
  Bytes out;
  ASSERT_TRUE(doc.SaveToBytes(out));
  CsfTable back;
  ASSERT_EQ(ReadCsf(out, back), CSF_OK);
  // Read back without the edit-information label: b_3 is the third item.
  EXPECT_EQ(back.items[2].m_strName, "b_3");
  EXPECT_EQ(back.items[2].m_aValues, (std::vector<std::string>{"typed"}));
}

// C is the only item of the empty type, so renaming it to D:c removes that type and adds D: at 4.
// Undo restores both, hands back the name to select and sets code to the undone op.
TEST_F(DocTest, RenameMovesTheItemBetweenTypes) {
  Load(kTable, 0);
  CResItem r = Request(doc, 4, ITEM_RENAME);  // C, alone in the no-separator type
  r.m_strName = "D:c";
  EXPECT_EQ(doc.ApplyItemOp(r), 0);
  EXPECT_EQ(doc.FindTypePosition("", false), -1) << "its last item left";
  EXPECT_EQ(doc.FindTypePosition("D:", false), 4);
  EXPECT_EQ(Types(doc), TypesFromItems(doc));

  int code = 0;
  EXPECT_EQ(doc.Undo(code), "C");
  EXPECT_EQ(code, ITEM_RENAME);
  EXPECT_EQ(doc.FindTypePosition("", false), 4);
  EXPECT_EQ(doc.FindTypePosition("D:", false), -1);
  EXPECT_EQ(Types(doc), TypesFromItems(doc));

  // Renaming the last item of A: to B_ moves A:'s last position back to its previous item.
  CResItem last = Request(doc, 5, ITEM_RENAME);
  last.m_strName = "B_5";
  // A:'s items are at 1, 2 and 5. Once 5 becomes B_5, A:'s last falls back to 2 and B_'s moves
  // from 3 to 5.
  EXPECT_EQ(doc.ApplyItemOp(last), 0);
  EXPECT_EQ(doc.FindTypePosition("A:", false), 2);
  EXPECT_EQ(doc.FindTypePosition("B_", false), 5);
  EXPECT_TRUE(TakeBoxes().empty());
}

// Deleting A:2 shifts the later items down one and renumbers m_nPos to match. Undo puts it back
// unchanged except that its op becomes ITEM_DELETE, and leaves the delete on the redo stack.
TEST_F(DocTest, DeleteInTheMiddleAndUndo) {
  Load(kTable, 0);
  const auto before = doc.GetItems();
  EXPECT_EQ(doc.ApplyItemOp(Request(doc, 2, ITEM_DELETE)), 0);
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"TVLRes_EditInfo", "A:1", "B_3", "C", "A:5"}));
  for (int i = 0; i < doc.GetItemCount(); ++i) EXPECT_EQ(doc.GetItems()[i].m_nPos, i);
  EXPECT_EQ(Types(doc), TypesFromItems(doc));

  int code = 0;
  EXPECT_EQ(doc.Undo(code), "A:2");
  EXPECT_EQ(code, ITEM_DELETE);
  auto expected = before;
  expected[2].m_nOp = ITEM_DELETE;
  EXPECT_EQ(doc.GetItems(), expected);
  EXPECT_TRUE(doc.CanRedo());
  EXPECT_FALSE(doc.CanUndo());
}

// ITEM_DELETE_TYPE on B_3 removes the only B_ item and with it the type. Undo puts back
// ITEM_STATE_NO_STRINGS as the op, not the delete's code, so the label is still saved without
// strings.
TEST_F(DocTest, UndoingTheDeleteOfALabelWithoutStringsKeepsItOne) {
  Load(kTable, 0);
  EXPECT_EQ(doc.ApplyItemOp(Request(doc, 3, ITEM_DELETE_TYPE)), 0);  // B_3
  EXPECT_EQ(doc.FindTypePosition("B_", false), -1);
  int code = 0;
  EXPECT_EQ(doc.Undo(code), "B_3");
  EXPECT_EQ(doc.GetItems()[3].m_nOp, ITEM_STATE_NO_STRINGS);
  EXPECT_EQ(doc.FindTypePosition("B_", false), 3);
  Bytes out;
  ASSERT_TRUE(doc.SaveToBytes(out));
  CsfTable back;
  ASSERT_EQ(ReadCsf(out, back), CSF_OK);
  // Read back without the edit-information label: B_3 is the third item.
  EXPECT_EQ(back.items[2].m_strName, "B_3");
  EXPECT_EQ(back.items[2].m_nOp, ITEM_STATE_NO_STRINGS) << "still written without strings";
}

// Position 5 holds A:'s last item, so after the delete A: falls back to 2; undo puts the item at
// the end again, and A: returns to 5.
TEST_F(DocTest, DeleteTheLastItemAndUndoAppendsItAgain) {
  Load(kTable, 0);
  EXPECT_EQ(doc.ApplyItemOp(Request(doc, 5, ITEM_DELETE)), 0);
  EXPECT_EQ(doc.FindTypePosition("A:", false), 2) << "the type's last position follows its items";
  int code = 0;
  EXPECT_EQ(doc.Undo(code), "A:5");
  EXPECT_EQ(doc.GetItems()[5].m_strName, "A:5");
  EXPECT_EQ(doc.FindTypePosition("A:", false), 5);
}

TEST_F(DocTest, DeleteBeforeAnotherTypesLastItemDoesNotMoveItOntoAStranger) {
  // Labels sit at A:1 1, B:1 2, A:2 3, B:2 4. Deleting 3 shifts B:2 to 3 and moves A:'s last back
  // to 1, not to 2 where B:1 now sits; undo restores 3 and 4.
  Load({{"A:1", {"a"}}, {"B:1", {"b"}}, {"A:2", {"a"}}, {"B:2", {"b"}}}, 0);
  // Delete A:2 (position 3), the last of A:, right after B:1.
  EXPECT_EQ(doc.ApplyItemOp(Request(doc, 3, ITEM_DELETE)), 0);
  EXPECT_EQ(doc.FindTypePosition("A:", false), 1);
  EXPECT_EQ(doc.FindTypePosition("B:", false), 3);
  int code = 0;
  doc.Undo(code);
  EXPECT_EQ(doc.FindTypePosition("A:", false), 3);
  EXPECT_EQ(doc.FindTypePosition("B:", false), 4);
  EXPECT_EQ(Types(doc), TypesFromItems(doc));
}

TEST_F(DocTest, RedoOfARenameChecksTheNameTheUndoLeft) {
  Load(kTable, 0);
  // The load's boxes are cleared first, so the later empty checks count only boxes from undo and
  // redo.
  TakeBoxes();
  CResItem r = Request(doc, 1, ITEM_RENAME);  // A:1
  r.m_strName = "Z:renamed";
  ASSERT_EQ(doc.ApplyItemOp(r), 0);
  int code = 0;
  ASSERT_EQ(doc.Undo(code), "A:1");
  // The redo finds the name the undo put back, not the one it is about to give.
  code = 0;
  EXPECT_EQ(doc.Redo(code), "Z:renamed");
  EXPECT_EQ(code, ITEM_RENAME);
  EXPECT_EQ(doc.GetItems()[1].m_strName, "Z:renamed");
  EXPECT_TRUE(TakeBoxes().empty());
  EXPECT_EQ(Types(doc), TypesFromItems(doc));
  // And back once more: each side checks the name the other side left.
  EXPECT_EQ(doc.Undo(code), "A:1");
  EXPECT_EQ(doc.GetItems()[1].m_strName, "A:1");
  EXPECT_TRUE(TakeBoxes().empty());
}

// An insert goes right after the last item of its type, matched ignoring case: A:'s last is 5, so
// a:new lands at 6 and 6 is returned, whatever m_nPos 99 asked. Undo hands back A:5, the type's
// last item once more. B_new then goes after B_3, returns 4 and pushes a:new down to 7.
TEST_F(DocTest, InsertAfterTheLastItemOfItsType) {
  Load(kTable, 0);
  EXPECT_EQ(doc.ApplyItemOp(NewItem("a:new", "v", ITEM_INSERT, 99)), 6);
  EXPECT_EQ(doc.GetItems()[6].m_strName, "a:new");
  EXPECT_EQ(doc.GetItems()[6].m_nPos, 6);
  EXPECT_EQ(doc.GetItems()[6].m_nOp, ITEM_INSERT);
  EXPECT_EQ(doc.FindTypePosition("A:", false), 6);

  int code = 0;
  EXPECT_EQ(doc.Undo(code), "A:5") << "the type's last item is selected";
  EXPECT_EQ(code, ITEM_INSERT);
  EXPECT_EQ(doc.GetItemCount(), 6);
  code = 0;
  EXPECT_EQ(doc.Redo(code), "a:new");
  EXPECT_EQ(code, ITEM_INSERT);
  EXPECT_EQ(doc.GetItems()[6].m_strName, "a:new");
  EXPECT_EQ(doc.FindTypePosition("A:", false), 6);

  EXPECT_EQ(doc.ApplyItemOp(NewItem("B_new", "v", ITEM_INSERT)), 4);
  EXPECT_EQ(doc.GetItems()[7].m_nPos, 7);
  EXPECT_EQ(doc.FindTypePosition("A:", false), 7);
  EXPECT_EQ(Types(doc), TypesFromItems(doc));
}

// The append puts N:new at 6, the end. Its undo names no item to select and returns nullopt, but
// still sets code.
TEST_F(DocTest, AppendUndoRedo) {
  Load(kTable, 0);
  CResItem r = NewItem("N:new", "", ITEM_APPEND, doc.GetItemCount());
  EXPECT_EQ(doc.ApplyItemOp(r), 0);
  EXPECT_EQ(doc.FindTypePosition("N:", false), 6);
  int code = 0;
  EXPECT_EQ(doc.Undo(code), std::nullopt);
  EXPECT_EQ(code, ITEM_APPEND);
  EXPECT_EQ(doc.FindTypePosition("N:", false), -1);
  EXPECT_EQ(doc.Redo(code), "N:new");
  EXPECT_TRUE(doc.CanUndo());
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ(doc.FindTypePosition("N:", false), 6);
  EXPECT_TRUE(TakeBoxes().empty());
}

// C is the last item of its type. After undo, the redo still deletes it again, leaving five items,
// but returns nullopt and shows operation error 23.
TEST_F(DocTest, RedoOfADeleteThatEmptiedItsTypeSaysSo) {
  Load(kTable, 0);
  EXPECT_EQ(doc.ApplyItemOp(Request(doc, 4, ITEM_DELETE)), 0);  // C, the last of its type
  int code = 0;
  doc.Undo(code);
  EXPECT_EQ(doc.Redo(code), std::nullopt);
  EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{OpError(23)}));
  EXPECT_EQ(doc.GetItemCount(), 5) << "the redo is done";
}

// A new request after an undo clears the redo stack, so the later Redo has nothing to do, returns
// nullopt and does not touch code.
TEST_F(DocTest, AnAppliedRequestEmptiesTheRedoStack) {
  Load(kTable, 0);
  EXPECT_EQ(doc.ApplyItemOp(Request(doc, 1, ITEM_DELETE)), 0);
  int code = 0;
  doc.Undo(code);
  ASSERT_TRUE(doc.CanRedo());
  EXPECT_EQ(doc.ApplyItemOp(Request(doc, 1, ITEM_MODIFY)), 0);
  EXPECT_FALSE(doc.CanRedo());
  code = 0;
  EXPECT_EQ(doc.Redo(code), std::nullopt);
  EXPECT_EQ(code, 0) << "nothing to redo leaves the code alone";
}

// Saving clears the modified mark; undo sets it again, and so does redo even after
// SetModifiedFlag(false).
TEST_F(DocTest, ModifiedMarkFollowsChangesAndSaves) {
  Load(kTable, 0);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.ApplyItemOp(Request(doc, 1, ITEM_MODIFY)), 0);
  EXPECT_TRUE(doc.IsModified());
  tvltest::TempDir temp;
  const auto& dir = temp.path;
  ASSERT_TRUE(doc.OnSaveDocument((dir / "t.csf").string()));
  EXPECT_FALSE(doc.IsModified());
  int code = 0;
  doc.Undo(code);
  EXPECT_TRUE(doc.IsModified());
  doc.SetModifiedFlag(false);
  doc.Redo(code);
  EXPECT_TRUE(doc.IsModified());
}

// A zero-byte file is refused with format code C0001 and a missing file with a box naming its
// path; in both cases the loaded items stay as they were.
TEST_F(DocTest, OpenFailuresShowWhyAndKeepTheDocument) {
  Load(kTable, 0);
  const auto items = doc.GetItems();
  tvltest::TempDir temp;
  const auto& dir = temp.path;
  const auto empty = (dir / "empty.csf").string();
  ASSERT_TRUE(WriteFileAtomic(empty, {}));
  EXPECT_FALSE(doc.OnOpenDocument(empty));
  EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{
                             "程序不能识别该文件的格式或内容，载入失败！错误代码：[C0001] 。"}));
  EXPECT_EQ(doc.GetItems(), items);

  EXPECT_FALSE(doc.OnOpenDocument((dir / "missing.csf").string()));
  const auto texts = TakeBoxes();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("missing.csf"), std::string::npos);
  EXPECT_EQ(doc.GetItems(), items);
  ASSERT_EQ(boxes.shown.size(), 0u);
}

TEST_F(DocTest, LoadErrorsUseTheApplicationBox) {
  // The label declares one string but no string follows, which fails with code C0004 in an error
  // box captioned TVLResEditor with an OK button and leaves the document empty and not loaded.
  EXPECT_FALSE(doc.LoadFromBytes(tvltest::CsfBuilder().Label("A:a", 1).Build()));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "程序不能识别该文件的格式或内容，载入失败！错误代码：[C0004] 。");
  EXPECT_EQ(boxes.shown[0].caption, "TVLResEditor");
  EXPECT_EQ(boxes.shown[0].icon, MbIcon::Error);
  EXPECT_EQ(boxes.shown[0].buttons, MbButtons::Ok);
  EXPECT_FALSE(doc.IsLoaded());
  EXPECT_EQ(doc.GetItemCount(), 0);
}

TEST_F(DocTest, SavedFileReadsBackAndRefusedSaveKeepsTheOldFile) {
  // Draw 2 puts the edit information at 2. The saved file reads back as the document's items
  // without that label, renumbered from 0.
  Load(kTable, 2);
  tvltest::TempDir temp;
  const auto& dir = temp.path;
  const auto path = (dir / "t.csf").string();
  ASSERT_TRUE(doc.OnSaveDocument(path));
  Bytes saved;
  ASSERT_TRUE(ReadWholeFile(path, saved));
  CsfTable back;
  ASSERT_EQ(ReadCsf(saved, back), CSF_OK);
  std::vector<CResItem> expected = doc.GetItems();
  ASSERT_EQ(expected[2].m_strName, kEditInfoLabel);
  expected.erase(expected.begin() + 2);
  for (std::size_t i = 0; i < expected.size(); ++i) expected[i].m_nPos = static_cast<int>(i);
  EXPECT_EQ(back.items, expected);

  // A value longer than a string record holds: the save refuses, naming it.
  CResItem big = NewItem("A:big", std::string(70000, 'x'), ITEM_INSERT);
  ASSERT_EQ(doc.ApplyItemOp(big), 6);
  EXPECT_FALSE(doc.OnSaveDocument(path));
  const auto texts = TakeBoxes();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("“A:big”的内容01超过 65535"), std::string::npos) << texts[0];
  Bytes after;
  ASSERT_TRUE(ReadWholeFile(path, after));
  EXPECT_TRUE(after == saved);
  EXPECT_TRUE(doc.IsModified());

  EXPECT_FALSE(doc.OnSaveDocument((dir / "no-such-dir" / "t.csf").string()));
  EXPECT_EQ(TakeBoxes().size(), 1u);
}

// An extra set on a value that was read without one, and a second value appended with its own
// extra, both survive the save and the read back.
TEST_F(DocTest, ExtraValuesAddedByAnEditAreSavedAndReadBack) {
  Load(kTable, 0);
  CResItem r = Request(doc, 1, ITEM_MODIFY);  // A:1, read with one plain string record
  ASSERT_EQ(r.m_strName, "A:1");
  r.SetExtra("speech.wav", 0);
  r.AppendValue("un", "added.wav");
  ASSERT_EQ(doc.ApplyItemOp(r), 0);
  Bytes out;
  ASSERT_TRUE(doc.SaveToBytes(out));
  CsfTable back;
  ASSERT_EQ(ReadCsf(out, back), CSF_OK);
  // Read back without the edit-information label: A:1 is the first item.
  ASSERT_EQ(back.items[0].m_strName, "A:1");
  EXPECT_EQ(back.items[0].m_aValues, (std::vector<std::string>{"one", "un"}));
  EXPECT_EQ(back.items[0].m_aExtras, (std::vector<std::string>{"speech.wav", "added.wav"}));
}

TEST_F(DocTest, NewTableIsEmptyVersionThree) {
  Load(kTable, 0);
  // OnNewDocument drops the loaded table, and an empty table saves as the header alone,
  // kCsfHeaderSize bytes.
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.GetItemCount(), 0);
  EXPECT_TRUE(doc.GetTypes().empty());
  EXPECT_FALSE(doc.IsLoaded());
  EXPECT_EQ(doc.GetVersion(), 3);
  Bytes out;
  ASSERT_TRUE(doc.SaveToBytes(out));
  EXPECT_EQ(out.size(), kCsfHeaderSize);
}

TEST(DocumentMessages, OperationErrorFormat) {
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scoped(&boxes);
  // The code is printed as four digits after the given prefix, so 1 with "M" gives M0001.
  CTVLResEditorDoc::ShowOperationError(1, "M");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "当前操作失败！错误代码：[M0001] 。");
  EXPECT_EQ(boxes.shown[0].caption, "TVLResEditor");
  EXPECT_EQ(boxes.shown[0].icon, MbIcon::Error);
}

// Random requests, then undo to the start and redo to the end: every state on the way back and
// forth equals the one recorded when the request was applied.
struct State {
  // Items with their positions, values and ops, plus types as key to last position; the defaulted
  // == compares both.
  std::vector<CResItem> items;
  std::map<std::string, int> types;
  bool operator==(const State&) const = default;
};

State Snapshot(const CTVLResEditorDoc& doc) { return {doc.GetItems(), Types(doc)}; }

// The state equals the recorded one. An item that undo brought back after a delete carries the
// delete's code in place of its earlier code for a label with strings; a label without strings
// must stay one.
void ExpectState(const CTVLResEditorDoc& doc, const State& expected, const std::string& where) {
  ASSERT_EQ(Types(doc), expected.types) << where;
  ASSERT_EQ(doc.GetItemCount(), static_cast<int>(expected.items.size())) << where;
  for (std::size_t i = 0; i < expected.items.size(); ++i) {
    CResItem item = doc.GetItems()[i];
    // Undo of a delete leaves ITEM_DELETE or ITEM_DELETE_TYPE on the item it brings back. The
    // recorded op is copied in before the comparison, except where the recorded op was
    // ITEM_STATE_NO_STRINGS, which the restored item must carry itself.
    const bool restored = item.m_nOp == ITEM_DELETE || item.m_nOp == ITEM_DELETE_TYPE;
    if (restored && expected.items[i].m_nOp != ITEM_STATE_NO_STRINGS)
      item.m_nOp = expected.items[i].m_nOp;
    ASSERT_EQ(item, expected.items[i]) << where << ", item " << i;
  }
}

// The parameter is the seed of the random walk.
class RandomEdits : public DocTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomEdits, UndoToTheStartAndRedoToTheEndReproduceEveryState) {
  // Seven labels with draw 3 put the edit information at position 3. They include a label without
  // strings (B_1), B_1 and b_2 sharing a type across case, Plain of the empty type and a literal
  // Other: type.
  Load({{"A:1", {"a1"}},
        {"B_1", {}},
        {"A:2", {"a2", "a2b"}},
        {"Plain", {"p"}},
        {"Other:1", {"o"}},
        {"b_2", {"b2"}},
        {"A:3", {"a3"}}},
       3);
  std::mt19937 rng(GetParam());
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // The prefixes mix case (A: and a:), the empty type and types the table lacks; fresh adds a
  // serial number, so every generated name is new.
  const std::vector<std::string> names = {"A:", "a:", "B_", "C:", "Other:", "", "d_", "E:"};
  int serial = 0;
  auto fresh = [&] { return names[pick(static_cast<int>(names.size()))] + "n" + std::to_string(serial++); };

  std::vector<State> states{Snapshot(doc)};
  // Eighty steps, each picking one of eight kinds. Kinds that need an item skip the step on an
  // empty table, and a skipped or refused step records no state.
  for (int step = 0; step < 80; ++step) {
    const int count = doc.GetItemCount();
    const int pos = count > 0 ? pick(count) : 0;
    CResItem r;
    switch (pick(8)) {
      case 0:
      case 1: {
        if (count == 0) continue;
        r = Request(doc, pos, ITEM_MODIFY);
        // An index past the item's values writes its last one, per the clamping rule, and an
        // upper-cased name still matches because modify ignores case.
        r.SetValue("v" + std::to_string(step), pick(3));
        r.SetWide(pick(2), -1);
        r.m_nCur = pick(r.GetValueCount());
        if (pick(2)) r.m_strName = UpperCase(r.m_strName);
        break;
      }
      case 2: {
        if (count == 0) continue;
        r = Request(doc, pos, ITEM_PASTE_CONTENT);
        // The item copies its first value onto its own end, which is the paste request.
        r.MoveValueFrom(r, 0);
        r.m_nOp = ITEM_PASTE_CONTENT;
        break;
      }
      case 3: {
        if (count == 0) continue;
        r = Request(doc, pos, ITEM_RENAME);
        r.m_strName = fresh();
        break;
      }
      case 4: {
        if (count == 0) continue;
        // Either kind of delete, chosen at random.
        r = Request(doc, pos, pick(2) ? ITEM_DELETE : ITEM_DELETE_TYPE);
        break;
      }
      case 5: {
        if (count == 0) continue;
        // Into the type of an existing item.
        r = NewItem(std::string(ItemType(doc.GetItems()[pos].m_strName)) + "i" + std::to_string(serial++),
                    "new", ITEM_INSERT);
        break;
      }
      case 6:
        r = NewItem(fresh(), "app", ITEM_APPEND, count);
        break;
      case 7: {
        if (count == 0) continue;
        // A request the document refuses: nothing may change.
        r = Request(doc, pos, ITEM_MODIFY);
        r.m_strName += "?";
        const State before = Snapshot(doc);
        EXPECT_EQ(doc.ApplyItemOp(r), -1);
        EXPECT_EQ(Snapshot(doc), before);
        continue;
      }
    }
    // Every accepted request must keep the types equal to those rebuilt from the items and the
    // positions running 0 to n-1.
    ASSERT_GE(doc.ApplyItemOp(r), 0) << "step " << step;
    states.push_back(Snapshot(doc));
    ASSERT_EQ(Types(doc), TypesFromItems(doc)) << "step " << step;
    for (int i = 0; i < doc.GetItemCount(); ++i) ASSERT_EQ(doc.GetItems()[i].m_nPos, i);
  }
  // Boxes from refused requests are dropped, so the check at the end sees only those from undo and
  // redo.
  TakeBoxes();

  // Undo from the last state back to state 0; each undo must report its op in code.
  for (std::size_t k = states.size() - 1; k > 0; --k) {
    int code = 0;
    doc.Undo(code);
    ASSERT_NE(code, 0);
    ASSERT_NO_FATAL_FAILURE(ExpectState(doc, states[k - 1], "undo to state " + std::to_string(k - 1)));
  }
  EXPECT_FALSE(doc.CanUndo());
  for (std::size_t k = 1; k < states.size(); ++k) {
    int code = 0;
    doc.Redo(code);
    ASSERT_NE(code, 0);
    ASSERT_NO_FATAL_FAILURE(ExpectState(doc, states[k], "redo to state " + std::to_string(k)));
  }
  EXPECT_FALSE(doc.CanRedo());
  // No undo or redo may show operation error 11 or 14.
  for (const auto& text : TakeBoxes()) {
    EXPECT_NE(text, OpError(11));
    EXPECT_NE(text, OpError(14));
  }
}

// Seeds 1 to 40.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Range(1u, 41u));

// ---- items that bear the same label ----

// Edit information at 0, then two labels that differ only in letter case (with other values) and
// one label twice exactly.
const std::vector<tvltest::Label> kSameLabels = {
    {"txt_defense_tab", {"lower"}}, {"TXT_DEFENSE_TAB", {"upper"}},
    {"HOTKEYNAME:SLOT13", {"first"}}, {"HOTKEYNAME:SLOT13", {"second"}},
    {"TXT_OTHER", {"other"}}};

// Undo and Redo write the position of the item to select through the optional pointer. The edit
// information is at 0, txt_defense_tab at 1, TXT_DEFENSE_TAB at 2, the two HOTKEYNAME:SLOT13
// copies at 3 and 4 and TXT_OTHER at 5, so each position must point at the exact copy rather than
// the first item bearing a matching name. After deleting 2, the type shared by the TXT_ labels has
// its last item at 4, TXT_OTHER moved down.
TEST_F(DocTest, UndoAndRedoNameThePositionOfTheItemToSelect) {
  const struct {
    const char* name;
    int pos;      // the item the request is made from
    int op;
    int undoPos;  // what undo hands back: the item changed, restored, or the type's last item
    int redoPos;
  } cases[] = {
      {"modify the upper-case one", 2, ITEM_MODIFY, 2, 2},
      {"modify the second copy", 4, ITEM_MODIFY, 4, 4},
      {"rename the second copy", 4, ITEM_RENAME, 4, 4},
      // Redo of a delete selects the last item left in the type.
      {"delete the second copy", 4, ITEM_DELETE, 4, 3},
      {"delete the upper-case one", 2, ITEM_DELETE, 2, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load(kSameLabels, 0);
    CResItem request = Request(doc, c.pos, c.op);
    if (c.op == ITEM_RENAME) request.m_strName = "HOTKEYNAME:SLOT14";
    request.SetValue("changed", 0);
    ASSERT_EQ(doc.ApplyItemOp(request), 0);
    int code = 0;
    int pos = -2;
    ASSERT_TRUE(doc.Undo(code, &pos));
    EXPECT_EQ(pos, c.undoPos);
    pos = -2;
    ASSERT_TRUE(doc.Redo(code, &pos));
    EXPECT_EQ(pos, c.redoPos);
  }
  // Undo of an insert selects the last item of the type: the second copy, not the first.
  Load(kSameLabels, 0);
  // hotkeyname:new goes after copy 4, at 5; its undo names copy 4 by name and by position.
  ASSERT_EQ(doc.ApplyItemOp(NewItem("hotkeyname:new", "n", ITEM_INSERT)), 5);
  int code = 0;
  int pos = -2;
  EXPECT_EQ(doc.Undo(code, &pos), "HOTKEYNAME:SLOT13");
  EXPECT_EQ(pos, 4);
  pos = -2;
  EXPECT_EQ(doc.Redo(code, &pos), "hotkeyname:new");
  EXPECT_EQ(pos, 5);
  // Nothing to select: -1.
  ASSERT_EQ(doc.ApplyItemOp(NewItem("NEW:x", "x", ITEM_APPEND)), 0);
  pos = -2;
  EXPECT_EQ(doc.Undo(code, &pos), std::nullopt);
  EXPECT_EQ(pos, -1);
}

// GetItemId gives each item a non-zero number that stays with it as positions shift and content
// changes, and gives 0 for a position out of range. Deleting 1 moves copy 4 to 3 and
// TXT_DEFENSE_TAB to 1; TVLRes_x then goes after the edit information, at 1, and moves both back.
// After everything is undone, the item at 1 has a number.
TEST_F(DocTest, AnItemKeepsItsNumberWhileOthersComeAndGo) {
  Load(kSameLabels, 0);
  const std::uint64_t second = doc.GetItemId(4);
  const std::uint64_t upper = doc.GetItemId(2);
  EXPECT_NE(second, 0u);
  EXPECT_NE(second, doc.GetItemId(3)) << "two copies of a label are two items";
  EXPECT_EQ(doc.GetItemId(-1), 0u);
  EXPECT_EQ(doc.GetItemId(doc.GetItemCount()), 0u);

  ASSERT_EQ(doc.ApplyItemOp(Request(doc, 1, ITEM_DELETE)), 0);  // an item before both goes
  EXPECT_EQ(doc.GetItemId(3), second);
  EXPECT_EQ(doc.GetItemId(1), upper);
  ASSERT_EQ(doc.ApplyItemOp(NewItem("TVLRes_x", "n", ITEM_INSERT)), 1);  // one comes before
  EXPECT_EQ(doc.GetItemId(4), second);
  EXPECT_EQ(doc.GetItemId(2), upper);
  CResItem modify = Request(doc, 4, ITEM_MODIFY);
  modify.SetValue("changed", 0);
  ASSERT_EQ(doc.ApplyItemOp(modify), 0);
  EXPECT_EQ(doc.GetItemId(4), second) << "a change of content keeps the item";

  // Undone back to the start: the deleted item returns as a new one, the others keep theirs.
  int code = 0;
  while (doc.CanUndo()) doc.Undo(code);
  EXPECT_EQ(doc.GetItemId(4), second);
  EXPECT_EQ(doc.GetItemId(2), upper);
  EXPECT_NE(doc.GetItemId(1), 0u);
}

// PlaceOf captures an item and FollowPlace turns it into that item's current position, or -1 once
// the item is deleted, when it was brought back by undo, when asked of another document, or after
// the table is loaded again.
TEST_F(DocTest, APlaceFollowsItsItemWhileItStaysInItsTable) {
  Load(kSameLabels, 0);
  const ItemPlace place = doc.PlaceOf(4);
  EXPECT_EQ(doc.FollowPlace(place), 4);
  ASSERT_EQ(doc.ApplyItemOp(Request(doc, 1, ITEM_DELETE)), 0);  // an item before it goes
  EXPECT_EQ(doc.FollowPlace(place), 3);
  ASSERT_EQ(doc.ApplyItemOp(NewItem("TVLRes_x", "n", ITEM_INSERT)), 1);  // one comes before
  EXPECT_EQ(doc.FollowPlace(place), 4);
  CResItem modify = Request(doc, 4, ITEM_MODIFY);
  modify.SetValue("changed", 0);
  ASSERT_EQ(doc.ApplyItemOp(modify), 0);
  EXPECT_EQ(doc.FollowPlace(place), 4) << "a change of content keeps the item";
  const ItemPlace before = doc.PlaceOf(2);

  ASSERT_EQ(doc.ApplyItemOp(Request(doc, 4, ITEM_DELETE)), 0);
  EXPECT_EQ(doc.FollowPlace(place), -1);
  int code = 0;
  doc.Undo(code);
  EXPECT_EQ(doc.FollowPlace(place), -1) << "an item brought back by undo is another one";
  EXPECT_EQ(doc.FollowPlace(before), 2);

  CTVLResEditorDoc other;
  EXPECT_EQ(other.FollowPlace(before), -1) << "another table";
  Load(kSameLabels, 0);
  EXPECT_EQ(doc.FollowPlace(before), -1) << "the table read again";
}

// m_bNoStrings on a new item becomes the stored state: an empty placeholder is stored with the
// flag cleared yet writes without strings, while one holding a value writes one string.
TEST_F(DocTest, ANewItemMarkedWithoutStringsIsStoredAndWrittenAsOne) {
  const struct {
    const char* name;
    int op;
    std::string value;  // the placeholder
    bool withoutStrings;
  } cases[] = {
      {"inserted", ITEM_INSERT, "", true},
      {"appended", ITEM_APPEND, "", true},
      // A value in the placeholder makes it a label with one string.
      {"with a value", ITEM_INSERT, "typed", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load(kTable, 0);
    CResItem item = NewItem(c.op == ITEM_APPEND ? "NEW:empty" : "A:empty", c.value, c.op,
                            doc.GetItemCount());
    item.m_bNoStrings = true;
    const int result = doc.ApplyItemOp(item);
    ASSERT_GE(result, 0);
    // Append returns 0 rather than the new position, so the appended item is found as the last
    // one.
    const int pos = c.op == ITEM_APPEND ? doc.GetItemCount() - 1 : result;
    const CResItem& stored = doc.GetItems()[static_cast<std::size_t>(pos)];
    EXPECT_FALSE(stored.m_bNoStrings) << "the document marks it by its state";
    EXPECT_EQ(stored.WritesWithoutStrings(), c.withoutStrings);
    // Undo and redo bring back the same.
    int code = 0;
    doc.Undo(code);
    doc.Redo(code);
    Bytes out;
    ASSERT_TRUE(doc.SaveToBytes(out));
    CsfTable back;
    ASSERT_EQ(ReadCsf(out, back), CSF_OK);
    // The read-back index is one lower because the edit information at 0 is not saved.
    const CResItem& read = back.items[static_cast<std::size_t>(pos - 1)];
    EXPECT_EQ(read.m_strName, stored.m_strName);
    EXPECT_EQ(read.m_nOp == ITEM_STATE_NO_STRINGS, c.withoutStrings);
  }
}

}  // namespace
}  // namespace tvl
