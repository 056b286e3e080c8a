/*
 * Checks NormalizeValue, which drops carriage returns from a value, reports its wide flag and,
 * when forced or when the auto-traditional option is on, rewrites simplified characters as
 * traditional ones by a ConversionTable. A two-record fixture table pins down the byte-level rules
 * case by case. The shipped table is loaded through LoadConversionTable, with message boxes
 * recorded, and is then checked pair by pair, for idempotence, for the expected traditional forms
 * and against a real traditional sample table.
 */
#include "editor/normalizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "csf/csf_file.h"
#include "csf/wide_flag.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "tests/common/samples.h"
#include "platform/message_box.h"
#include "tools/conversion_pairs.h"

using namespace tvl;

namespace {

// A small table: 后, 发 and 里 are simplified characters of the first record; 干 is found there
// first as a traditional character, so the second record's 干 -> 幹 never counts.
ConversionTable FixtureTable() {
  std::vector<std::string> records;
  for (const auto& list : std::vector<std::vector<ConversionPair>>{
           {{"后", "後"}, {"发", "發"}, {"里", "裏"}, {"乾", "干"}},
           {{"干", "幹"}, {"台", "臺"}}}) {
    // Each list is packed on its own and only its first packed record is kept, so the table holds
    // two records in this order. That order is what lets 干 be met as traditional before the second
    // record is reached.
    records.push_back(PackConversionRecords(list)->front());
  }
  return *ConversionTable::FromRecords(records);
}

// One row of the table-driven test: the raw value, the two switches passed to NormalizeValue, and
// the wide flag and text it must return.
struct Case {
  const char* name;
  const char* value;
  bool forced;
  bool autoTraditional;
  unsigned wide;
  const char* text;
};

TEST(NormalizeValue, Cases) {
  const ConversionTable table = FixtureTable();
  // Worked examples: "one\r\ntwo\r\n" loses both CRs, and a lone CR goes even with conversion off.
  // "尤\r里" gives "尤裏", so the CR that parted 尤 from 里 still breaks the 尤里 exception although it is
  // gone from the output.
  const Case cases[] = {
      {"empty", "", false, true, 0, ""},
      {"ascii", "Hello, world!", false, true, 0, "Hello, world!"},
      {"line feed", "one\ntwo", false, true, 0, "one\ntwo"},
      {"tab", "one\ttwo", false, true, 1, "one\ttwo"},
      {"crlf", "one\r\ntwo\r\n", false, true, 1, "one\ntwo\n"},
      {"lone cr", "one\rtwo", false, false, 1, "onetwo"},
      {"other control byte", "a\x01z", false, true, 1, "a\x01z"},
      {"option on", "以后发言", false, true, 1, "以後發言"},
      {"option off", "以后发言\r\n", false, false, 1, "以后发言\n"},
      {"forced with option off", "以后发言", true, false, 1, "以後發言"},
      {"forced with option on", "后", true, true, 1, "後"},
      {"crlf with conversion", "后\r\n发", false, true, 1, "後\n發"},
      {"tab before a character", "\t后", false, true, 1, "\t後"},
      {"control byte before a character", "\x01后", false, true, 1, "\x01後"},
      {"traditional already", "後發臺", false, true, 1, "後發臺"},
      {"found first as simplified", "台", false, true, 1, "臺"},
      {"found first as traditional", "干杯", false, true, 1, "干杯"},
      {"converted once only", "乾", false, true, 1, "干"},
      {"not in the table", "中文ÀЖ😀", false, true, 1, "中文ÀЖ😀"},
      {"exception", "尤里", false, true, 1, "尤里"},
      {"exception inside text", "A尤里B", false, true, 1, "A尤里B"},
      {"exception twice", "尤里尤里", false, true, 1, "尤里尤里"},
      {"li alone", "里", false, true, 1, "裏"},
      {"li after another character", "千里", false, true, 1, "千裏"},
      {"li before you", "里尤", false, true, 1, "裏尤"},
      {"li after a line break after you", "尤\n里", false, true, 1, "尤\n裏"},
      {"li after a carriage return after you", "尤\r里", false, true, 1, "尤裏"},
      {"li after a space after you", "尤 里", false, true, 1, "尤 裏"},
      {"li after you-li", "尤里里", false, true, 1, "尤里裏"},
      {"bytes that are no character", "\x80后\xFF", false, true, 1, "\x80後\xFF"},
      {"truncated character at the end", "后\xE5\x90", false, true, 1, "後\xE5\x90"},
      // A stray lead byte and the bytes after it are never read as one character.
      {"stray lead bytes before a character", "\xE5\x90后\xE5发", false, true, 1,
       "\xE5\x90後\xE5發"},
      {"lone surrogate", "\xED\xA0\x80后", false, true, 1, "\xED\xA0\x80後"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NormalizedValue r = NormalizeValue(c.value, c.forced, c.autoTraditional, table);
    EXPECT_EQ(r.wide, c.wide);
    EXPECT_EQ(r.text, c.text);
    // The flag is that of the raw input, not of the result. "one\r\ntwo\r\n" reports 1, while its
    // output holds only the bytes that report 0 in the line-feed case.
    EXPECT_EQ(r.wide, ValueWideFlag(c.value));
  }
}

TEST(NormalizeValue, EmptyTableOnlyRemovesCarriageReturns) {
  // Both switches are on, yet an empty table converts nothing and only the CR goes.
  const NormalizedValue r = NormalizeValue("以后\r\n里", true, true, ConversionTable());
  EXPECT_EQ(r.wide, 1u);
  EXPECT_EQ(r.text, "以后\n里");
}

// With the shipped table every listed simplified character becomes its traditional one, and
// converted text stays as it is when normalised again.
TEST(NormalizeValue, ShippedTableConvertsEveryPairAndIsIdempotent) {
  // Message boxes raised while loading go to a recorder for this scope.
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scoped(&boxes);
  ConversionTable table;
  ASSERT_TRUE(LoadConversionTable(table));
  std::string all;
  std::string expected;
  for (const auto& record : table.Pairs()) {
    for (const ConversionPair& p : record) {
      EXPECT_EQ(NormalizeValue(p.simplified, false, true, table).text, p.traditional);
      EXPECT_EQ(NormalizeValue(p.traditional, false, true, table).text, p.traditional);
      all += p.simplified;
      expected += p.traditional;
    }
  }
  const NormalizedValue once = NormalizeValue(all, false, true, table);
  EXPECT_EQ(once.text, expected);
  // Forced conversion with the option off must leave already converted text unchanged.
  EXPECT_EQ(NormalizeValue(once.text, true, false, table).text, once.text);
  EXPECT_EQ(NormalizeValue("尤里", false, true, table).text, "尤里");
  // Here the shipped table gives 里 as 裡, not the fixture's 裏.
  EXPECT_EQ(NormalizeValue("这里", false, true, table).text, "這裡");
}

// Uses EXPECT_TRUE because gtest's fatal ASSERT macros work only in functions returning void. A
// failed load marks the calling test failed but still returns.
ConversionTable ShippedTable() {
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scoped(&boxes);
  ConversionTable table;
  EXPECT_TRUE(LoadConversionTable(table));
  return table;
}

// Simplified game text comes out as the traditional games write it (Taiwan standard), and correct
// traditional text goes through unchanged.
TEST(NormalizeValue, ShippedTableWritesTaiwanStandardTraditional) {
  const ConversionTable table = ShippedTable();
  // The second half is traditional input that must pass through unchanged, including 干擾, 幹 and 乾,
  // which the table must neither merge nor split.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"为什么启动", "為什麼啟動"},
      {"这里有敌人", "這裡有敵人"},
      {"群峰之间", "群峰之間"},
      {"吃掉它", "吃掉它"},
      {"钟声响起", "鐘聲響起"},
      {"长征", "長征"},
      {"征服世界", "征服世界"},
      {"托盘", "托盤"},
      {"摩托车", "摩托車"},
      {"接着进攻", "接著進攻"},
      {"以后发展", "以後發展"},
      {"干扰器", "干擾器"},
      {"平台", "平台"},
      {"尤里的部队", "尤里的部隊"},
      {"提升防御力", "提升防禦力"},
      {"卷轴卷动", "捲軸捲動"},
      {"棱镜坦克", "稜鏡坦克"},
      {"猛犸坦克", "猛瑪坦克"},
      {"硷性", "鹼性"},
      // 干 stays whatever it stands for: 干 -> 幹 would break 干擾 (the override list says why).
      {"干掉他们", "干掉他們"},
      // Correct traditional text in, unchanged out.
      {"長征", "長征"},
      {"為什麼啟動", "為什麼啟動"},
      {"這裡有敵人", "這裡有敵人"},
      {"時鐘", "時鐘"},
      {"委託", "委託"},
      {"徵兵", "徵兵"},
      {"終極動員令：紅色警戒3", "終極動員令：紅色警戒3"},
      {"提升防禦力", "提升防禦力"},
      {"捲軸捲動", "捲軸捲動"},
      {"稜鏡坦克", "稜鏡坦克"},
      {"猛瑪坦克", "猛瑪坦克"},
      {"鹼性", "鹼性"},
      {"干擾器", "干擾器"},
      {"幹得好", "幹得好"},
      {"乾杯", "乾杯"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeValue(c.in, false, true, table).text, c.out) << c.in;
  }
}

// A real traditional string table: every value goes through the conversion unchanged.
TEST(NormalizeValue, ShippedTableLeavesATraditionalGameTableAlone) {
  const auto path = tvltest::SamplesDir() / "csf" / "launcher_zh_hant.csf";
  Bytes bytes;
  // A missing or unreadable sample skips the test instead of failing it.
  if (!std::filesystem::exists(path) || !ReadWholeFile(path.string(), bytes))
    GTEST_SKIP() << "no sample " << path;
  CsfTable csf;
  ASSERT_EQ(ReadCsf(bytes, csf), CSF_OK);
  const ConversionTable table = ShippedTable();
  int values = 0;
  for (const CResItem& item : csf.items) {
    for (int i = 0; i < item.GetValueCount(); ++i, ++values) {
      const std::string& value = item.GetValue(i);
      // Forced conversion with the option off may change a traditional value only as RemoveCr
      // does, and the item name tags any mismatch.
      EXPECT_EQ(NormalizeValue(value, true, false, table).text, RemoveCr(value)) << item.m_strName;
    }
  }
  // Requires more than 100 checked values so that a near-empty sample cannot pass the test.
  EXPECT_GT(values, 100);
}

}  // namespace
