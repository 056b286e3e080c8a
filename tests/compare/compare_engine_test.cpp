/*
 * Tests the table comparison engine. CompareTables pairs standard labels with target labels, and
 * the tests check what comes out of it: the report text from MakeReport, the added, missing and
 * differing counts, and the import records from MakeImportItem. The records are also written with
 * MakeImportFile and read back with ParseImportFile. Further tests cover the per-label progress
 * callback, the progress and summary texts, and how SetFromImport applies an import record back
 * onto a label. Table numbers each label's position, so a case only lists both sides and the
 * report lines it expects.
 */
#include "compare/compare_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/csd_file.h"

namespace tvl {
namespace {

// One value of a label: its text, an optional extra text and a wide flag. The converting
// constructor lets a braced {"text"} stand for a value with an empty extra and wide 0.
struct V {
  V(std::string v, std::string e = {}, unsigned w = 0)
      : value(std::move(v)), extra(std::move(e)), wide(w) {}
  std::string value;
  std::string extra;
  unsigned wide;
};

// Unlike the shared fixture's Label, this one takes an extra and a wide flag for each value.
// Values are appended in the order given.
CResItem Label(std::string name, std::vector<V> values) {
  CResItem item;
  item.m_strName = std::move(name);
  item.m_nOp = 1;
  for (auto& v : values) item.AppendValue(v.value, v.extra, v.wide);
  return item;
}

// Gives each item its index as m_nPos, so the engine sees document order; three items get
// positions 0, 1 and 2.
std::vector<CResItem> Table(std::vector<CResItem> items) {
  for (std::size_t i = 0; i < items.size(); ++i) items[i].m_nPos = static_cast<int>(i);
  return items;
}

// Ends each expected line with CRLF, as MakeReport does. No lines give an empty string, which is
// what identical tables expect.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// The first value is flagged wide 1 and the version is the second value. The cases check that this
// label is never reported, whatever its version or letter case.
CResItem EditInfo(std::string version = "3.00") {
  return Label("TVLRes_EditInfo", {{"Tavrel语言编辑器", "", 1}, {std::move(version)}});
}

TEST(CompareEngine, ReportsEachKindOfDifference) {
  struct Case {
    const char* what;
    std::vector<CResItem> standard, target;
    std::vector<std::string> lines;
  };
  // Duplicate names pair with the first unmatched label in document order. DUP pairs with Dup,
  // whose values are equal. dup pairs with DUP, whose value differs, so it is reported under the
  // target's name. dUp is left over and reported as added.
  const Case cases[] = {
      {"identical tables", {Label("GUI:OK", {{"OK"}})}, {Label("GUI:OK", {{"OK"}})}, {}},
      {"labels pair across letter case, reported under the target's name",
       {Label("GUI:OK", {{"OK"}, {"Yes"}})},
       {Label("gui:ok", {{"Ok!"}, {"yes"}})},
       {"异值项目：gui:ok - 0000"}},
      {"values equal apart from letter case are not reported",
       {Label("A", {{"Hello World", "x.wav"}})},
       {Label("A", {{"HELLO world", "X.WAV"}})},
       {}},
      {"a differing extra value",
       {Label("A", {{"same", "a.wav"}, {"v"}})},
       {Label("A", {{"same", "b.wav"}, {"v"}})},
       {"异值项目：A - 0000"}},
      {"the target has more values",
       {Label("A", {{"1"}})},
       {Label("A", {{"1"}, {"2"}, {"3"}})},
       {"新建项目：A - 0001", "新建项目：A - 0002"}},
      {"the target has fewer values",
       {Label("a", {{"1"}, {"2"}, {"3"}})},
       {Label("A", {{"one"}})},
       {"异值项目：A - 0000", "缺少项目：A - 0001", "缺少项目：A - 0002"}},
      {"an unmatched standard label with three values",
       {Label("GUI:Gone", {{"x"}, {"y"}, {"z"}}), Label("GUI:Kept", {{"k"}})},
       {Label("GUI:Kept", {{"k"}})},
       {"缺少项目：GUI:Gone - 0000", "缺少项目：GUI:Gone - 0001", "缺少项目：GUI:Gone - 0002"}},
      {"unmatched target labels come last, in target order",
       {Label("S1", {{"a"}}), Label("S2", {{"b"}})},
       {Label("T2", {{"t"}, {"u"}}), Label("S2", {{"B"}}), Label("T1", {{"v"}}),
        Label("S1", {{"changed"}})},
       {"异值项目：S1 - 0000", "新建项目：T2 - 0000", "新建项目：T2 - 0001", "新建项目：T1 - 0000"}},
      {"duplicate labels pair in document order; the target's extra copy is added",
       {Label("DUP", {{"first"}}), Label("dup", {{"second"}})},
       {Label("Dup", {{"first"}}), Label("DUP", {{"2nd"}}), Label("dUp", {{"third"}})},
       {"异值项目：DUP - 0000", "新建项目：dUp - 0000"}},
      {"the standard's extra copy of a duplicate is missing",
       {Label("X", {{"1"}}), Label("X", {{"2"}})},
       {Label("x", {{"1"}})},
       {"缺少项目：X - 0000"}},
      {"the edit-information label is never reported",
       {EditInfo(), Label("A", {{"a"}})},
       {Label("A", {{"a"}}), EditInfo("2.10"), Label("tvlres_editinfo", {{"stray"}})},
       {}},
      {"nor when only one table has it",
       {Label("A", {{"a"}}), EditInfo()},
       {Label("A", {{"a"}})},
       {}},
      {"a raw legacy name is decoded for the report",
       {},
       {Label("GUI:\xD6\xD0", {{"中"}})},
       {"新建项目：GUI:中 - 0000"}},
  };
  // Each case checks the report, the counts and the number of differences.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto standard = Table(c.standard), target = Table(c.target);
    const CompareResult r = CompareTables(standard, target);
    EXPECT_EQ(MakeReport(r.differences), Lines(c.lines));

    // The counts come from the expected lines' prefixes, so a case only lists lines. The case
    // where the target has fewer values gives one differing value and two missing ones.
    CompareCounts expected;
    for (const auto& l : c.lines) {
      if (l.starts_with("新建")) ++expected.added;
      if (l.starts_with("缺少")) ++expected.missing;
      if (l.starts_with("异值")) ++expected.differs;
    }
    EXPECT_EQ(r.counts, expected);
    // There is one difference for each reported line.
    ASSERT_EQ(r.differences.size(), c.lines.size());
  }
}

// For a differing value the record takes the target's value, extra and wide flag; here wide is 1
// although the standard's is 0. A value missing from a paired label takes the standard's value
// under the target's name. Equal values, such as std1, give no record.
TEST(CompareEngine, RecordsCarryTheRightSidesValue) {
  const auto standard = Table({
      Label("GUI:A", {{"std0", "s.wav", 0}, {"std1", "", 1}, {"std2", "e2", 1}}),
      Label("GUI:Only", {{"only", "o", 1}}),
  });
  const auto target = Table({
      Label("gui:a", {{"tgt0", "t.wav", 1}, {"std1", "", 1}}),
      Label("New", {{"新", "n", 1}}),
  });
  const CompareResult r = CompareTables(standard, target);
  std::vector<ImportItem> records;
  for (const auto& d : r.differences) records.push_back(MakeImportItem(d));

  auto rec = [](int kind, std::string label, int index, int wide, std::string value,
                std::string extra) {
    ImportItem it;
    it.nKind = kind, it.strLabel = std::move(label), it.nIndex = index, it.nWide = wide;
    it.strValue = std::move(value), it.strExtra = std::move(extra);
    return it;
  };
  // Paired and missing labels come in standard order, then the target's unmatched labels.
  const std::vector<ImportItem> expected = {
      rec(IMPORT_DIFFERS, "gui:a", 0, 1, "tgt0", "t.wav"),  // the target's value
      rec(IMPORT_MISSING, "gui:a", 2, 1, "std2", "e2"),     // the standard's value, target's name
      rec(IMPORT_MISSING, "GUI:Only", 0, 1, "only", "o"),
      rec(IMPORT_ADDED, "New", 0, 1, "新", "n"),
  };
  EXPECT_EQ(records, expected);
  // The fields are braced in the order added, missing, differs: one added, two missing, one
  // differing value.
  EXPECT_EQ(r.counts, (CompareCounts{1, 2, 1}));

  // The import file holds exactly these records, in this order.
  std::vector<ImportItem> back;
  ASSERT_EQ(ParseImportFile(MakeImportFile(r.differences), back), CsdStatus::Ok);
  EXPECT_EQ(back, expected);
}

// With 3 labels the percentages are truncated: 1*100/3 gives 33, then 66, then 100. With 200
// labels the first label reaches 0, which is not shown, and each later percentage is shown once,
// when it is first reached.
TEST(CompareEngine, ProgressGrowsPerStandardLabel) {
  std::vector<int> oneToHundred;
  for (int p = 1; p <= 100; ++p) oneToHundred.push_back(p);
  struct Case {
    std::size_t labels;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {1, {100}},
      {3, {33, 66, 100}},
      {200, oneToHundred},  // half a percent per label: each percentage once, when reached
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.labels);
    std::vector<CResItem> standard;
    for (std::size_t i = 0; i < c.labels; ++i)
      standard.push_back(Label("L" + std::to_string(i), {{"v"}}));
    std::vector<int> shown;
    // The target is empty, so progress depends only on the number of standard labels.
    CompareTables(Table(standard), {}, [&](int p) { shown.push_back(p); });
    EXPECT_EQ(shown, c.shown);
  }
}

TEST(CompareEngine, PairsLikeTheFirstUnmatchedSearch) {
  // The Part's rule, searched the slow way, against the engine on shuffled duplicate-heavy names.
  std::vector<CResItem> standard, target;
  // The strides 7 and 3 are coprime with 10, so each side's index walks all ten names, repeats
  // included. At i = 0 the standard gets "a" and the target gets "A".
  const char* names[] = {"a", "A", "b", "B", "c", "a", "b", "x", "A", "a"};
  for (int i = 0; i < 40; ++i) {
    standard.push_back(Label(names[(i * 7) % 10], {{"s" + std::to_string(i)}}));
    target.push_back(Label(names[(i * 3 + 1) % 10], {{"t" + std::to_string(i)}}));
  }
  standard = Table(standard);
  target = Table(target);

  std::vector<std::string> expected;
  std::vector<bool> taken(target.size(), false);
  for (const auto& s : standard) {
    // This scans for the first target label not yet taken whose name matches under IsSameName(...,
    // true).
    std::size_t t = 0;
    while (t < target.size() && (taken[t] || !s.IsSameName(target[t], true))) ++t;
    if (t < target.size()) {
      taken[t] = true;
      // Every value is unique ("s" or "t" plus the index), so each pair differs at index 0. Each
      // pairing therefore shows up as a differing record carrying the target's name.
      expected.push_back("异值项目：" + target[t].m_strName + " - 0000 " + target[t].m_aValues[0]);
    } else {
      expected.push_back("缺少项目：" + s.m_strName + " - 0000 " + s.m_aValues[0]);
    }
  }
  // Target labels left unpaired follow, in target order.
  for (std::size_t t = 0; t < target.size(); ++t)
    if (!taken[t]) expected.push_back("新建项目：" + target[t].m_strName + " - 0000 " + target[t].m_aValues[0]);

  std::vector<std::string> got;
  for (const auto& d : CompareTables(standard, target).differences) {
    const ImportItem it = MakeImportItem(d);
    // Any kind other than added or missing is read as a differing value.
    const char* kind = d.kind == IMPORT_ADDED ? "新建项目：" : d.kind == IMPORT_MISSING ? "缺少项目：" : "异值项目：";
    got.push_back(kind + it.strLabel + " - 0000 " + it.strValue);
  }
  EXPECT_EQ(got, expected);
}

TEST(CompareEngine, ProgressAndSummaryTexts) {
  // The percentage is right-aligned in three places, so 5 gets two leading spaces.
  EXPECT_EQ(CompareProgressText(5), "完成  5%：");
  EXPECT_EQ(CompareProgressText(100), "完成100%：");
  // Each count is right-aligned in three places: 12 gets one leading space, 3 gets two.
  EXPECT_EQ(CompareSummaryText({12, 3, 450}),
            "文件比较完成！\n\n新增项目  12 个，\n缺少项目   3 个，\n异值项目 450 个。");
}

TEST(CompareEngine, ImportRecordsApplyToItemsAsRead) {
  // A record replaces the value at its index, or appends past the end or at an index read as
  // negative; a wide flag other than 0 or 1 counts as 1.
  ImportItem rec;
  rec.strLabel = "GUI:OK";
  rec.strValue = "新";
  rec.strExtra = "e";
  rec.nWide = 7;

  CResItem item = Label("gui:ok", {{"old"}, {"keep"}});
  rec.nIndex = 0;
  item.SetFromImport(AsImportedValue(rec), ITEM_MODIFY);
  // The label takes the record's spelling of the name, so gui:ok becomes GUI:OK.
  EXPECT_EQ(item.m_strName, "GUI:OK");
  EXPECT_EQ(item.m_aValues, (std::vector<std::string>{"新", "keep"}));
  EXPECT_EQ(item.GetExtra(0), "e");
  EXPECT_EQ(item.GetWide(0), 1u);

  rec.nIndex = -1;  // 0xFFFFFFFF in the file
  item.SetFromImport(AsImportedValue(rec), ITEM_MODIFY);
  // Index -1 appends a third value, and the current index m_nCur moves onto it.
  EXPECT_EQ(item.GetValueCount(), 3);
  EXPECT_EQ(item.m_nCur, 2);
}

}  // namespace
}  // namespace tvl
