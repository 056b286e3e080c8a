// A text export fits the items it was made from: an import into a table whose items changed
// since (inserted, deleted, renamed, the edit-information label renamed) is refused and changes
// nothing, complete file or partial; the same table, also saved and reopened, still imports.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../common/samples.h"
#include "csf/resource_doc.h"
#include "platform/file_io.h"
#include "platform/format.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "tests/csf/doc_fixture.h"

namespace tvl {
namespace {

using tvltest::Join;
using tvltest::Lines;
using tvltest::NewItem;
using tvltest::Request;
using tvltest::ToBytes;

using Values = std::map<std::string, std::vector<std::string>>;

// Every label's values but the edit-information label's.
Values ValuesOf(const CTVLResEditorDoc& doc) {
  Values out;
  // Assigning by key means a label that repeats keeps only the values of its last item; the
  // real-table test relies on this on both sides of its comparison.
  for (const CResItem& item : doc.GetItems())
    if (item.m_strName != kEditInfoLabel) out[item.m_strName] = item.m_aValues;
  return out;
}

// Returns the stored position of the first item with that name, or -1 when none has it; the change
// cases pass the result straight to Request.
int PositionOf(const CTVLResEditorDoc& doc, std::string_view label) {
  for (const CResItem& item : doc.GetItems())
    if (item.m_strName == label) return item.m_nPos;
  return -1;
}

// Fixture around a six-label table. Reload loads it, and Export turns the document's current text
// export into a complete edited text and a partial one, so Export must run after Reload and before
// the change under test.
class TableRecord : public tvltest::DocTest {
 protected:
  // The edit-information label at 2.
  void Reload(int labelAt = 2) { Load(table, labelAt); }

  // The export with the values "2b" and "5a" edited, complete and with only those two lines.
  void Export() {
    const std::vector<std::string> lines = Lines(doc.ExportTextBytes());
    std::vector<std::string> edited;
    std::vector<std::string> partial;
    for (const std::string& line : lines) {
      // A line counts as a value when it is not a ';' comment and has text past its first ten
      // characters. The value starts at index 10, and each line keeps its CRLF, which is why the
      // comparisons include "\r\n".
      const bool value = line[0] != ';' && line.size() > 10;
      std::string out = line;
      if (value && (line.substr(10) == "2b\r\n" || line.substr(10) == "5a\r\n"))
        out.insert(10, "x");
      edited.push_back(out);
      // The partial text keeps every comment line, including any table record, plus the two edited
      // values; unchanged values are dropped.
      if (!value || out != line) partial.push_back(out);
    }
    complete = Join(edited);
    changedOnly = Join(partial);
  }
  // The message box expected on refusal: the table-changed resource string formatted with an empty
  // argument.
  std::string RefusedText() const {
    return Format(LoadResString(IDS_CSF_IMPORT_TABLE_CHANGED), std::string());
  }

  // B_three is loaded with no values, while A:two and D:five carry two each.
  const std::vector<tvltest::Label> table = {{"A:one", {"1"}},  {"A:two", {"2a", "2b"}},
                                             {"B_three", {}},   {"C", {"3"}},
                                             {"D:four", {"4"}}, {"D:five", {"5a", "5b"}}};
  // After an import, B_three is expected to hold one empty value rather than none.
  Values Edited() const {
    Values v = {{"A:one", {"1"}}, {"A:two", {"2a", "x2b"}}, {"B_three", {""}},
                {"C", {"3"}},     {"D:four", {"4"}},        {"D:five", {"x5a", "5b"}}};
    return v;
  }
  // Both texts are filled by Export from the export taken at that moment.
  std::string complete;
  std::string changedOnly;
};

// A description for the trace, plus the edit applied to the document after the export was taken.
struct ChangeCase {
  const char* what;
  std::function<void(CTVLResEditorDoc&)> change;
};

TEST_F(TableRecord, AnImportIntoATableWhoseItemsChangedIsRefused) {
  const ChangeCase cases[] = {
      {"an item inserted in a middle type",
       [](CTVLResEditorDoc& doc) {
         // An insertion only has to return a non-negative result, while the deletes and renames
         // below must return exactly 0.
         ASSERT_GE(doc.ApplyItemOp(NewItem("A:new", "n", ITEM_INSERT)), 0);
       }},
      {"an item appended under a new type",
       [](CTVLResEditorDoc& doc) {
         ASSERT_GE(doc.ApplyItemOp(NewItem("Z:new", "z", ITEM_APPEND)), 0);
       }},
      {"an item deleted",
       [](CTVLResEditorDoc& doc) {
         ASSERT_EQ(doc.ApplyItemOp(Request(doc, PositionOf(doc, "C"), ITEM_DELETE)), 0);
       }},
      {"the first item deleted",
       [](CTVLResEditorDoc& doc) { ASSERT_EQ(doc.ApplyItemOp(Request(doc, 0, ITEM_DELETE)), 0); }},
      {"an item renamed",
       [](CTVLResEditorDoc& doc) {
         CResItem r = Request(doc, PositionOf(doc, "D:four"), ITEM_RENAME);
         r.m_strName = "D:vier";
         ASSERT_EQ(doc.ApplyItemOp(r), 0);
       }},
      // The sum covers every label, the first and the last as well as those between.
      {"the first item renamed",
       [](CTVLResEditorDoc& doc) {
         // Position 0 is asserted to be A:one, since Reload puts the edit-information label at 2.
         CResItem r = Request(doc, 0, ITEM_RENAME);
         ASSERT_EQ(r.m_strName, "A:one");
         r.m_strName = "A:uno";
         ASSERT_EQ(doc.ApplyItemOp(r), 0);
       }},
      {"the last item renamed",
       [](CTVLResEditorDoc& doc) {
         // The last index, count minus one, is asserted to be D:five.
         CResItem r = Request(doc, doc.GetItemCount() - 1, ITEM_RENAME);
         ASSERT_EQ(r.m_strName, "D:five");
         r.m_strName = "D:fuenf";
         ASSERT_EQ(doc.ApplyItemOp(r), 0);
       }},
      {"the edit-information label renamed",
       [](CTVLResEditorDoc& doc) {
         CResItem r = Request(doc, PositionOf(doc, kEditInfoLabel), ITEM_RENAME);
         r.m_strName = "TVLRes_EditInfo2";
         ASSERT_EQ(doc.ApplyItemOp(r), 0);
       }},
      {"the edit-information label cut and pasted into another type",
       [](CTVLResEditorDoc& doc) {
         // The same item is removed with ITEM_DELETE_TYPE and then inserted again as ITEM_INSERT
         // under a name in the D type.
         CResItem label = Request(doc, PositionOf(doc, kEditInfoLabel), ITEM_DELETE_TYPE);
         ASSERT_EQ(doc.ApplyItemOp(label), 0);
         label.m_strName = "D:EditInfo";
         label.m_nOp = ITEM_INSERT;
         ASSERT_GE(doc.ApplyItemOp(label), 0);
       }},
  };
  for (const auto& c : cases) {
    for (const bool partial : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (partial ? ", only the changed lines" : ", complete"));
      // Each case and each text variant starts from a fresh table, and the export is taken before
      // the change so the text describes the unchanged items.
      Reload();
      Export();
      c.change(doc);
      const std::vector<CResItem> before = doc.GetItems();
      // The flag is cleared after the change so that IsModified afterwards reflects only the
      // refused import.
      doc.SetModifiedFlag(false);
      // Drains message boxes raised so far, so the next TakeBoxes sees only the import's box.
      TakeBoxes();
      EXPECT_FALSE(doc.ImportTextBytes(ToBytes(partial ? changedOnly : complete)));
      EXPECT_EQ(TakeBoxes(), std::vector<std::string>{RefusedText()});
      EXPECT_EQ(doc.GetItems(), before) << "every value as before";
      EXPECT_FALSE(doc.IsModified());
    }
  }
}

TEST_F(TableRecord, TheSameTableImportsWhereverTheLabelStandsNow) {
  const ChangeCase cases[] = {
      {"nothing changed", [](CTVLResEditorDoc&) {}},
      {"the label deleted",
       [](CTVLResEditorDoc& doc) {
         // Removing the label entirely must not prevent the import.
         ASSERT_EQ(doc.ApplyItemOp(Request(doc, PositionOf(doc, kEditInfoLabel), ITEM_DELETE_TYPE)),
                   0);
       }},
      // Cut and pasted back under its own name: it moves, the items keep their order.
      {"the label moved to the end",
       [](CTVLResEditorDoc& doc) {
         CResItem label = Request(doc, PositionOf(doc, kEditInfoLabel), ITEM_DELETE_TYPE);
         ASSERT_EQ(doc.ApplyItemOp(label), 0);
         label.m_nOp = ITEM_APPEND;
         // Appending the cut item back under its own name moves the label to the end without
         // reordering the other items.
         ASSERT_EQ(doc.ApplyItemOp(label), 0);
       }},
  };
  for (const auto& c : cases) {
    for (const bool partial : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (partial ? ", only the changed lines" : ", complete"));
      Reload();
      Export();
      c.change(doc);
      ASSERT_TRUE(doc.ImportTextBytes(ToBytes(partial ? changedOnly : complete)));
      EXPECT_EQ(ValuesOf(doc), Edited());
      EXPECT_TRUE(TakeBoxes().empty());
    }
  }
  // Saved and read again, the label at another place each time.
  for (int labelNow : {0, 3, 5}) {
    for (const bool partial : {false, true}) {
      SCOPED_TRACE("reopened with the label at " + std::to_string(labelNow) +
                   (partial ? ", only the changed lines" : ", complete"));
      Reload();
      Export();
      Bytes saved;
      ASSERT_TRUE(doc.SaveToBytes(saved));
      // The value placed in random.values before LoadFromBytes decides where the reopened document
      // puts the label, as the next assertion checks.
      random.values = {labelNow};
      ASSERT_TRUE(doc.LoadFromBytes(saved));
      ASSERT_EQ(PositionOf(doc, kEditInfoLabel), labelNow);
      ASSERT_TRUE(doc.ImportTextBytes(ToBytes(partial ? changedOnly : complete)));
      EXPECT_EQ(ValuesOf(doc), Edited());
      EXPECT_TRUE(TakeBoxes().empty());
    }
  }
}

TEST_F(TableRecord, AFileWithoutTheRecordKeepsTheEarlierRule) {
  Reload();
  Export();
  std::vector<std::string> lines = Lines(complete);
  // The table record is found by its prefix, removed, and the rest of the export is imported
  // without it.
  const auto record = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.starts_with(";TVLRes_Table=");
  });
  ASSERT_NE(record, lines.end());
  lines.erase(record);
  // An item renamed since: the file cannot tell, and its lines are placed by position.
  CResItem r = Request(doc, PositionOf(doc, "D:four"), ITEM_RENAME);
  r.m_strName = "D:vier";
  ASSERT_EQ(doc.ApplyItemOp(r), 0);
  ASSERT_TRUE(doc.ImportTextBytes(ToBytes(Join(lines))));
  Values expected = Edited();
  // Placed by position, the D:four values land on the renamed D:vier.
  expected["D:vier"] = expected["D:four"];
  expected.erase("D:four");
  EXPECT_EQ(ValuesOf(doc), expected);
  // A damaged record is an ordinary comment too.
  for (std::string damaged : {";TVLRes_Table=7\r\n", ";TVLRes_Table=6,12345\r\n",
                              ";TVLRes_Table=x,0123456789abcdef\r\n"}) {
    SCOPED_TRACE(damaged);
    // Each malformed record is inserted at index 6 of the record-less text; it must be skipped
    // like any comment, so the import still succeeds.
    std::vector<std::string> with = lines;
    with.insert(with.begin() + 6, damaged);
    EXPECT_TRUE(doc.ImportTextBytes(ToBytes(Join(with))));
  }
}

TEST_F(TableRecord, RealTablesImportAfterReopeningAndRefuseAfterAnInsert) {
  const auto files = tvltest::SampleFiles("csf", ".csf");
  // Without sample tables there is nothing to check, so the test is skipped rather than failed.
  if (files.empty()) GTEST_SKIP() << "no sample tables";
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    Bytes bytes;
    ASSERT_TRUE(ReadWholeFile(file.string(), bytes));
    // Puts the label at 3, which is why more than three items are required.
    random.values = {3};
    ASSERT_TRUE(doc.LoadFromBytes(bytes));
    ASSERT_GT(doc.GetItemCount(), 3);
    // Every third value edited outside.
    std::vector<std::string> lines = Lines(doc.ExportTextBytes());
    int n = 0;
    for (std::string& line : lines)
      if (line[0] != ';' && line.size() > 10 && n++ % 3 == 0) line.insert(10, "译");
    const std::string edited = Join(lines);
    // What the import must give: every third value with the mark before it.
    Values expected;
    n = 0;
    // The counter walks values in item order, skipping the label, mirroring the line counter above
    // so the same values receive the mark.
    for (const CResItem& item : doc.GetItems()) {
      if (item.m_strName == kEditInfoLabel) continue;
      std::vector<std::string> values;
      for (const std::string& v : item.m_aValues) {
        // A run of CRs before a line feed does not come back.
        std::string back;
        for (std::size_t i = 0; i < v.size(); ++i) {
          std::size_t end = i;
          while (end < v.size() && v[end] == '\r') ++end;
          // A run of CRs directly followed by LF is skipped up to the LF, so "a\r\r\nb" becomes
          // "a\nb". A CR not followed by LF is kept, since end then points elsewhere and i does
          // not move.
          if (end > i && end < v.size() && v[end] == '\n') i = end;
          back += v[i];
        }
        // Only marked values are expected in this collapsed form; unmarked ones are compared
        // exactly as loaded.
        values.push_back(n++ % 3 == 0 ? "译" + back : v);
      }
      expected[item.m_strName] = values;
    }

    Bytes saved;
    ASSERT_TRUE(doc.SaveToBytes(saved));
    // Reopens the saved table with the label placed near the end, away from position 3, where it
    // stood in the export.
    random.values = {doc.GetItemCount() - 2};
    ASSERT_TRUE(doc.LoadFromBytes(saved));
    ASSERT_TRUE(doc.ImportTextBytes(ToBytes(edited)));
    EXPECT_TRUE(TakeBoxes().empty());
    // Labels may repeat in a real table: the map keeps the last of each, as both sides do.
    EXPECT_EQ(ValuesOf(doc), expected);

    // Reopened with the label at 1, a new label is built from ItemType of the middle item's name.
    random.values = {1};
    ASSERT_TRUE(doc.LoadFromBytes(saved));
    const std::string middle =
        doc.GetItems()[static_cast<std::size_t>(doc.GetItemCount() / 2)].m_strName;
    // A new label in the middle item's own type.
    const std::string label = std::string(ItemType(middle)) + "InsertedByTheTest";
    ASSERT_GE(doc.ApplyItemOp(NewItem(label, "new", ITEM_INSERT)), 0);
    const std::vector<CResItem> before = doc.GetItems();
    // The edited text predates the insertion, so the import must be refused and leave every item
    // as it was.
    EXPECT_FALSE(doc.ImportTextBytes(ToBytes(edited)));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{RefusedText()});
    EXPECT_EQ(doc.GetItems(), before);
  }
}

}  // namespace
}  // namespace tvl
