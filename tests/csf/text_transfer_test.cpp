#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "csf/csf_file.h"
#include "csf/resource_doc.h"
#include "platform/format.h"
#include "tests/common/temp_dir.h"
#include "tests/csf/doc_fixture.h"

namespace tvl {
namespace {

using tvltest::DocTest;
using tvltest::Join;
using tvltest::Lines;
using tvltest::ToBytes;

const std::string kHeader =
    ";==================================================================\r\n"
    "; 本文件由Tavrel语言编辑器生成，请勿更改文件结构，你可以修改内容，\r\n"
    "; 但不能增删项目！如果需要繁简转换，请使用WORD2000以上版本。\r\n"
    ";==================================================================\r\n"
    "\r\n";

// The comment line after the header: where the edit-information label stood at export time.
std::string Mark(int label) {
  return ";TVLRes_EditInfo=" + (label < 0 ? std::string("-1") : Format("%06d", label)) + "\r\n";
}

// Edit information at position 1.
const std::vector<tvltest::Label> kTable = {
    {"A:1", {"a\nb", "x\r\ny", "p\r\r\nq", ""}},
    {"B_2", {}},
    {"C", {"lone\rcr", "中文"}},
};

TEST_F(DocTest, ExportWritesOneLinePerValue) {
  Load(kTable, 1);
  const std::string text = doc.ExportTextBytes();
  // Then the table the export is made from: its items but the label, and a sum of their labels.
  const std::string table = ";TVLRes_Table=3,198010d6a21b7c0c\r\n";
  EXPECT_EQ(text, kHeader + Mark(1) + table +
                      "0000000000a[TVL_RES]b\r\n"
                      "0000000001x[TVL_RES]y\r\n"
                      "0000000002p[TVL_RES]q\r\n"
                      "0000000003\r\n"
                      "0000020000\r\n"
                      "0000030000lone\rcr\r\n"
                      "0000030001中文\r\n");
  // A table without the label says so.
  CResItem label = doc.GetItems()[1];
  label.m_nOp = ITEM_DELETE;
  ASSERT_EQ(doc.ApplyItemOp(label), 0);
  EXPECT_TRUE(doc.ExportTextBytes().starts_with(kHeader + ";TVLRes_EditInfo=-1\r\n" + table +
                                                "0000000000"));
}

TEST_F(DocTest, ExportThenImportBringsTheValuesBack) {
  Load(kTable, 1);
  const std::string exported = doc.ExportTextBytes();
  for (int pos : {0, 3}) {
    CResItem r = doc.GetItems()[pos];
    for (int i = 0; i < r.GetValueCount(); ++i) {
      r.SetValue("changed", i);
      r.SetWide(0, i);
    }
    r.m_nOp = ITEM_MODIFY;
    ASSERT_EQ(doc.ApplyItemOp(r), 0);
  }
  ASSERT_TRUE(doc.ImportTextBytes(ToBytes(exported)));
  const CResItem& a = doc.GetItems()[0];
  // A CR LF pair comes back as LF alone.
  EXPECT_EQ(a.m_aValues, (std::vector<std::string>{"a\nb", "x\ny", "p\nq", ""}));
  EXPECT_EQ(a.m_aWide, (std::vector<std::uint32_t>{0, 0, 0, 0}));
  const CResItem& c = doc.GetItems()[3];
  EXPECT_EQ(c.m_aValues, (std::vector<std::string>{"lone\rcr", "中文"}));
  EXPECT_EQ(c.m_aWide, (std::vector<std::uint32_t>{1, 1})) << "recomputed for changed values";
  EXPECT_TRUE(TakeBoxes().empty());
}

TEST_F(DocTest, UneditedExportImportedBackChangesNoValue) {
  Load(kTable, 1);
  const auto before = doc.GetItems();
  ASSERT_TRUE(doc.ImportTextBytes(ToBytes(doc.ExportTextBytes())));
  EXPECT_EQ(doc.GetItems(), before) << "CR LF pairs and wide flags stay as stored";
  // An edited line still replaces the value in full.
  ASSERT_TRUE(doc.ImportTextBytes(ToBytes(Mark(1) + "0000000001x[TVL_RES]z\r\n")));
  EXPECT_EQ(doc.GetItems()[0].m_aValues[1], "x\nz");
}

// Text files exported in one session and imported in another, where the edit-information label
// stands elsewhere (or nowhere): exactly the edited values change, each on its own label.
class AcrossSessions : public tvltest::DocTest {
 protected:
  using Values = std::map<std::string, std::vector<std::string>>;

  const std::vector<tvltest::Label> table = {{"A:one", {"1"}},
                                             {"A:two", {"2a", "2b"}},
                                             {"B_three", {}},
                                             {"C", {"3"}},
                                             {"D:four", {"4"}},
                                             {"D:five", {"5a", "5b"}}};

  // The line of the value that reads `value`.
  static std::size_t LineOf(const std::vector<std::string>& lines, const std::string& value) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].size() > 10 && lines[i][0] != ';' && lines[i].substr(10) == value + "\r\n")
        return i;
    ADD_FAILURE() << value;
    return 0;
  }
  // Reloads the table with the label at `labelNow` (-1: the label deleted, as a user may).
  void Reload(int labelNow) {
    Load(table, labelNow < 0 ? 0 : labelNow);
    if (labelNow < 0) {
      CResItem label = doc.GetItems()[0];
      label.m_nOp = ITEM_DELETE;
      ASSERT_EQ(doc.ApplyItemOp(label), 0);
    }
  }
  Values Now() const {
    Values out;
    for (const CResItem& item : doc.GetItems())
      if (item.m_strName != "TVLRes_EditInfo") out[item.m_strName] = item.m_aValues;
    return out;
  }
  const Values unchanged = {{"A:one", {"1"}},  {"A:two", {"2a", "2b"}}, {"B_three", {""}},
                            {"C", {"3"}},      {"D:four", {"4"}},       {"D:five", {"5a", "5b"}}};
};

TEST_F(AcrossSessions, EveryLineFindsItsLabel) {
  // The values edited outside: "2b" and "5a".
  Values edited = unchanged;
  edited["A:two"][1] = "x2b";
  edited["D:five"][0] = "x5a";
  for (int labelThen : {-1, 0, 3, 5}) {
    Reload(labelThen);
    std::vector<std::string> lines = Lines(doc.ExportTextBytes());
    for (const char* value : {"2b", "5a"}) lines[LineOf(lines, value)].insert(10, "x");
    const long head = 6;  // the header's five lines and the label's line
    std::vector<std::string> missingOne = lines;
    missingOne.erase(missingOne.begin() + static_cast<long>(LineOf(missingOne, "4")));
    std::vector<std::string> changedOnly(lines.begin(), lines.begin() + head);
    changedOnly.push_back(lines[LineOf(lines, "x5a")]);
    changedOnly.push_back(lines[LineOf(lines, "x2b")]);
    const struct {
      const char* what;
      std::string text;
    } files[] = {{"(a) the complete file", Join(lines)},
                 {"(b) one line missing", Join(missingOne)},
                 {"(c) only the changed lines", Join(changedOnly)}};
    for (int labelNow : {0, 2, 5, -1}) {  // (d): -1, no label now
      for (const auto& f : files) {
        SCOPED_TRACE(std::string(f.what) + ", label then " + std::to_string(labelThen) +
                     ", now " + std::to_string(labelNow));
        Reload(labelNow);
        const bool undoable = doc.CanUndo();
        ASSERT_TRUE(doc.ImportTextBytes(ToBytes(f.text)));
        EXPECT_EQ(Now(), edited);
        EXPECT_TRUE(TakeBoxes().empty());
        EXPECT_EQ(doc.CanUndo(), undoable) << "the import records no undo";
        if (labelNow >= 0) {
          EXPECT_EQ(doc.GetItems()[labelNow].m_aValues,
                    (std::vector<std::string>{"Tavrel语言编辑器", "3.00"}));
        }
      }
    }
  }
}

TEST_F(AcrossSessions, AnOlderFileIsPlacedOnlyWhenItNamesTheWholeTable) {
  // Files of an older program have neither the label line nor the table line.
  auto older = [](std::vector<std::string> lines) {
    lines.erase(lines.begin() + 5, lines.begin() + 7);
    return lines;
  };
  Values edited = unchanged;
  edited["C"][0] = "x3";
  Reload(2);
  std::vector<std::string> lines = older(Lines(doc.ExportTextBytes()));
  lines[LineOf(lines, "3")].insert(10, "x");

  // Every item but one named: the gap is where the label stood, wherever it is now. At 3 the
  // label stands at the edited line's rank (C is the fourth item written): the edit goes to the
  // item after it, its own, not to the label.
  for (int labelNow = 0; labelNow < static_cast<int>(table.size()); ++labelNow) {
    SCOPED_TRACE(labelNow);
    Reload(labelNow);
    ASSERT_EQ(doc.GetItems()[labelNow].m_strName, "TVLRes_EditInfo");
    ASSERT_TRUE(doc.ImportTextBytes(ToBytes(Join(lines))));
    EXPECT_EQ(Now(), edited);
    EXPECT_EQ(doc.GetItems()[labelNow].m_aValues,
              (std::vector<std::string>{"Tavrel语言编辑器", "3.00"}));
  }

  // Every item named: taken as it is (exported and imported without the label).
  Reload(-1);
  std::vector<std::string> whole = older(Lines(doc.ExportTextBytes()));
  whole[LineOf(whole, "3")].insert(10, "x");
  Reload(-1);
  ASSERT_TRUE(doc.ImportTextBytes(ToBytes(Join(whole))));
  EXPECT_EQ(Now(), edited);

  // Anything else cannot be placed: C0017, nothing changes.
  std::vector<std::string> twoMissing = lines;
  twoMissing.erase(twoMissing.begin() + static_cast<long>(LineOf(twoMissing, "1")));
  std::vector<std::string> changedOnly(lines.begin(), lines.begin() + 5);
  changedOnly.push_back(lines[LineOf(lines, "x3")]);
  const struct {
    const char* what;
    std::vector<std::string> lines;
    int labelNow;
  } cases[] = {{"two lines missing", twoMissing, 4},
               {"only the changed line", changedOnly, 4},
               {"a line past the end now that the label is gone", lines, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reload(c.labelNow);
    const auto before = doc.GetItems();
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(doc.ImportTextBytes(ToBytes(Join(c.lines))));
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{OpError(17)}));
    EXPECT_EQ(doc.GetItems(), before);
    EXPECT_FALSE(doc.IsModified());
  }
}

TEST_F(DocTest, ImportReadsLinesAsTheExportWritesThem) {
  Load({{"A:1", {"one", "two"}}, {"A:2", {"é", "x"}}, {"A:3", {"keep"}}}, 0);
  // Items: 0 edit information, 1 A:1, 2 A:2, 3 A:3.
  doc.SetCurrentValue(2, 1);
  const std::string text =
      "; a comment\r\n"
      "   ; an indented comment\r\n"
      ";TVLRes_EditInfo=1x\r\n"           // no position: only a comment
      "\r\n"
      "   \t\r\n"
      "  ;TVLRes_EditInfo=000000\r\n"     // the label stood first, as it does now
      "0000010007last[TVL_RES]line\r\n"  // index past the end: the last value
      "  0000020000é\r\n"                 // leading blanks go; same text: flag kept
      "000002-001cur\r\n"                 // -1: the current value
      "0000030000a\r[TVL_RES]b\n"         // the first CR LF pair made goes
      "0000010000";                       // no text: empty value, no line end at the end
  ASSERT_TRUE(doc.ImportTextBytes(ToBytes(text)));
  EXPECT_EQ(doc.GetItems()[1].m_aValues, (std::vector<std::string>{"", "last\nline"}));
  EXPECT_EQ(doc.GetItems()[2].m_aValues, (std::vector<std::string>{"é", "cur"}));
  EXPECT_EQ(doc.GetItems()[2].m_aWide, (std::vector<std::uint32_t>{0, 0}));
  EXPECT_EQ(doc.GetItems()[3].m_aValues, (std::vector<std::string>{"ab"}));
  EXPECT_EQ(doc.GetItems()[0].m_aValues,
            (std::vector<std::string>{"Tavrel语言编辑器", "3.00"}));
}

TEST_F(DocTest, WideFlagOfChangedValuesFollowsTheNormalisersRule) {
  Load({{"A:1", {"a", "b", "c", "d"}}}, 0);
  ASSERT_TRUE(doc.ImportTextBytes(ToBytes("0000010000中\r\n0000010001x\ty\r\n"
                                          "0000010002l\r[TVL_RES]f\r\n0000010003line[TVL_RES]feed\r\n")));
  EXPECT_EQ(doc.GetItems()[1].m_aWide, (std::vector<std::uint32_t>{1, 1, 0, 0}));
  EXPECT_EQ(doc.GetItems()[1].m_aValues[2], "lf");
}

TEST_F(DocTest, ABadLineStopsTheWholeImport) {
  Load({{"A:1", {"one", "two"}}, {"A:2", {"x"}}}, 0);
  // Without a bad line the file is taken.
  ASSERT_TRUE(doc.ImportTextBytes(ToBytes(Mark(0) + "0000020000y\r\n")));
  EXPECT_EQ(doc.GetItems()[2].m_aValues[0], "y");
  const auto items = doc.GetItems();
  const std::string good = "0000010000new\r\n";
  const char* bad[] = {
      "0000030000x",       // position = item count
      "0000000000x",       // the label's place at export time: no item had a line there
      "9999990000x",       // far past the end
      "000002-002x",       // index below -1
      "00000a0000x",       // not digits
      "0000010 00x",       // a blank among the digits
      "-000010000x",       // a sign in the position
      "000001000",         // fewer than ten characters
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(doc.ImportTextBytes(ToBytes(Mark(0) + good + line + "\r\n" + good)));
    EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{OpError(17)}));
    EXPECT_EQ(doc.GetItems(), items) << "not even the lines before it";
    EXPECT_FALSE(doc.IsModified());
  }
}

TEST_F(DocTest, ImportLeavesUndoAndRedoAlone) {
  Load({{"A:1", {"one"}}, {"A:2", {"two"}}, {"A:3", {"three"}}}, 0);
  CResItem r = doc.GetItems()[3];
  r.SetValue("edited", 0);
  r.m_nOp = ITEM_MODIFY;
  ASSERT_EQ(doc.ApplyItemOp(r), 0);
  ASSERT_EQ(doc.ApplyItemOp([&] {
              CResItem d = doc.GetItems()[2];
              d.m_nOp = ITEM_DELETE;
              return d;
            }()),
            0);
  int code = 0;
  doc.Undo(code);  // the delete
  ASSERT_TRUE(doc.CanRedo());
  doc.SetModifiedFlag(false);

  ASSERT_TRUE(doc.ImportTextBytes(ToBytes(Mark(0) + "0000010000imported\r\n")));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_TRUE(doc.CanUndo());
  EXPECT_TRUE(doc.CanRedo());
  code = 0;
  EXPECT_EQ(doc.Undo(code), "A:3");
  EXPECT_EQ(code, ITEM_MODIFY) << "the undo undoes the edit made before the import";
  EXPECT_EQ(doc.GetItems()[3].m_aValues[0], "three");
  EXPECT_EQ(doc.GetItems()[1].m_aValues[0], "imported");
}

TEST_F(DocTest, ImportReadsUtf8Utf16AndTheLegacyCodePage) {
  const std::string line = "0000010000中文\r\n";
  std::u16string units;
  ASSERT_TRUE(Utf8ToUtf16(line, units));
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  for (char16_t u : units) {
    le += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    be += {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
  }
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"UTF-8", line},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + line},
      {"UTF-16LE", le},
      {"UTF-16BE", be},
      {"code page 936", "0000010000\xD6\xD0\xCE\xC4\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Load({{"A:1", {"x"}}}, 0);
    ASSERT_TRUE(doc.ImportTextBytes(ToBytes(c.bytes)));
    EXPECT_EQ(doc.GetItems()[1].m_aValues[0], "中文");
  }
  Load({{"A:1", {"x"}}}, 0);
  EXPECT_FALSE(doc.ImportTextBytes(ToBytes("0000010000\xFF\xFF\r\n"), "in.txt"));
  const auto texts = TakeBoxes();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NE(texts[0].find("in.txt"), std::string::npos);
  EXPECT_EQ(doc.GetItems()[1].m_aValues[0], "x");
}

TEST_F(DocTest, ALoneSurrogateSurvivesExportAndImport) {
  Load({{"A:1", {"x"}}}, 0);
  CResItem r = doc.GetItems()[1];
  r.SetValue("a\xED\xA0\x80" "b", 0);  // a b with a lone U+D800 between, as the reader keeps it
  r.m_nOp = ITEM_MODIFY;
  ASSERT_EQ(doc.ApplyItemOp(r), 0);
  const std::string exported = doc.ExportTextBytes();
  r.SetValue("changed", 0);
  ASSERT_EQ(doc.ApplyItemOp(r), 0);
  ASSERT_TRUE(doc.ImportTextBytes(ToBytes(exported)));
  EXPECT_EQ(doc.GetItems()[1].m_aValues[0], "a\xED\xA0\x80" "b");
}

// The two halves of a surrogate pair each in its three-byte form (CESU-8) are not the export's
// text: as UTF-8 the value would be saved as other bytes than it holds. The file is read in the
// legacy code page, as any file that is not UTF-8, and the table saves what it shows.
TEST_F(DocTest, APairInHalvesIsNotTakenForUtf8) {
  Load({{"A:1", {"x"}}}, 0);
  const std::string cesu = "\xED\xA0\xBD\xED\xB8\x80";  // U+1F600 in halves
  ASSERT_TRUE(doc.ImportTextBytes(ToBytes("0000010000" + cesu + "\r\n")));
  const std::string value = doc.GetItems()[1].m_aValues[0];
  EXPECT_NE(value, cesu);
  std::string legacy;
  ASSERT_TRUE(LegacyToUtf8(cesu, legacy));
  EXPECT_EQ(value, legacy);
  Bytes saved;
  ASSERT_TRUE(doc.SaveToBytes(saved));
  CsfTable back;
  ASSERT_EQ(ReadCsf(saved, back), CSF_OK);
  EXPECT_EQ(back.items[0].m_aValues[0], value);
}

TEST_F(DocTest, ExportAndImportThroughFiles) {
  Load(kTable, 1);
  tvltest::TempDir temp;
  const auto& dir = temp.path;
  const auto path = (dir / "values.txt").string();
  ASSERT_TRUE(doc.ExportText(path));
  Bytes written;
  ASSERT_TRUE(ReadWholeFile(path, written));
  EXPECT_EQ(tvltest::ToString(written), doc.ExportTextBytes());
  EXPECT_TRUE(doc.ImportText(path));
  EXPECT_TRUE(TakeBoxes().empty());

  EXPECT_FALSE(doc.ImportText((dir / "missing.txt").string()));
  EXPECT_FALSE(doc.ExportText((dir / "no-such-dir" / "v.txt").string()));
  EXPECT_EQ(TakeBoxes().size(), 2u);
}

TEST_F(DocTest, AnImportAsksForASaveOnlyWhenItChangedAValue) {
  const struct {
    const char* what;
    // The file, from the table's own export.
    std::string (*file)(const std::string& exported);
    bool modified;
  } cases[] = {
      {"the export read back unchanged", [](const std::string& e) { return e; }, false},
      {"one line, the value it holds",
       [](const std::string&) { return Mark(1) + "0000030001中文\r\n"; }, false},
      {"one line changed",
       [](const std::string& e) {
         const std::string line = "0000030001中文";
         const std::size_t at = e.find(line);
         return e.substr(0, at) + line + "!" + e.substr(at + line.size());
       },
       true},
      {"a CR LF value's line as the export writes it",
       [](const std::string&) { return Mark(1) + "0000000001x[TVL_RES]y\r\n"; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Load(kTable, 1);
    ASSERT_FALSE(doc.IsModified());
    const auto before = doc.GetItems();
    ASSERT_TRUE(doc.ImportTextBytes(ToBytes(c.file(doc.ExportTextBytes()))));
    EXPECT_EQ(doc.IsModified(), c.modified);
    EXPECT_EQ(doc.GetItems() != before, c.modified);
    EXPECT_TRUE(TakeBoxes().empty());
  }
}

TEST_F(DocTest, AnUnchangedImportLeavesAnEarlierEditsMarkAlone) {
  Load(kTable, 1);
  CResItem r = doc.GetItems()[0];
  r.SetValue("edited", 0);
  r.m_nOp = ITEM_MODIFY;
  ASSERT_EQ(doc.ApplyItemOp(r), 0);
  ASSERT_TRUE(doc.IsModified());
  ASSERT_TRUE(doc.ImportTextBytes(ToBytes(doc.ExportTextBytes())));
  EXPECT_TRUE(doc.IsModified()) << "the edit still waits for a save";
}

}  // namespace
}  // namespace tvl
