/*
 * Checks the .CSD import file byte for byte. EncodeImportFile and CsdWriter turn ImportItem
 * records into a 12-byte header followed by length-prefixed records, ParseImportFile reads bytes
 * back with a CsdStatus, and ReadImportFile adds an error box to the parse. The helpers build
 * expected bytes by hand in the record layout kind, label, index, wide flag, value, extra. Format
 * byte 1 marks files this code writes, which are read to their end with UTF-8 values; a file with
 * any other format byte is read for as many records as its count says. A malformed file is refused
 * whole and leaves the output list empty.
 */
#include "compare/csd_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/compare_engine.h"
#include "csf/csf_file.h"
#include "csf/res_item.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"

namespace tvl {
namespace {

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Raw bytes with no length prefix, for trailing data.
Bytes Str(std::string_view s) { return {s.begin(), s.end()}; }

// Four fixed signature bytes, the format byte at offset 4 and the count's two digits at 7 and 8;
// the other bytes are zero here, and a non-zero byte 5, 6, 9 or 11 is refused.
Bytes Header(std::uint8_t format, std::uint8_t countLow, std::uint8_t countHigh) {
  return {0x20, 0x44, 0x53, 0x43, format, 0, 0, countLow, countHigh, 0, 0, 0};
}

// Little-endian, so 0xFFFFFFFE becomes FE FF FF FF.
Bytes U32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

// A record with short strings, as the bytes the format prescribes.
Bytes Record(std::uint32_t kind, std::string_view label, std::uint32_t index, std::uint32_t wide,
             std::string_view value, std::string_view extra) {
  // A single length byte, right only for strings up to 254 bytes; longer ones take the marker
  // forms shown in StringLengthPrefixes.
  auto s = [](std::string_view t) {
    Bytes b{static_cast<std::uint8_t>(t.size())};
    b.insert(b.end(), t.begin(), t.end());
    return b;
  };
  return Concat({U32(kind), s(label), U32(index), U32(wide), s(value), s(extra)});
}

ImportItem Item(int kind, std::string label, int index, int wide, std::string value,
                std::string extra = {}) {
  ImportItem it;
  it.nKind = kind;
  it.strLabel = std::move(label);
  it.nIndex = index;
  it.nWide = wide;
  it.strValue = std::move(value);
  it.strExtra = std::move(extra);
  return it;
}

std::string LoadFailedM0002() {
  return "程序不能识别该文件的格式或内容，载入失败！错误代码：[M0002] 。";
}

TEST(CsdFile, EmptyFileIsHeaderOnly) {
  EXPECT_EQ(EncodeImportFile({}), Header(1, 0, 0));
  std::vector<ImportItem> items{Item(0, "x", 0, 0, "y")};
  // Parsing replaces the list rather than appending to it: the record placed in it beforehand is
  // gone.
  EXPECT_EQ(ParseImportFile(Header(1, 0, 0), items), CsdStatus::Ok);
  EXPECT_TRUE(items.empty());
}

TEST(CsdFile, ThreeRecordsGoldenBytes) {
  const std::vector<ImportItem> records = {
      Item(IMPORT_MISSING, "GUI:OK", 0, 0, "OK"),
      Item(IMPORT_ADDED, "NAME_Tank", 2, 1, "坦克", "tank.wav"),
      Item(IMPORT_DIFFERS, "Other", 1, 0, "a\nb"),
  };
  // String lengths in the expected bytes are byte counts of the UTF-8 text, so the two-character
  // value gets a prefix of 6.
  const Bytes expected = Concat({
      Header(1, 3, 0),
      Record(0, "GUI:OK", 0, 0, "OK", ""),
      Record(1, "NAME_Tank", 2, 1, "坦克", "tank.wav"),
      Record(2, "Other", 1, 0, "a\nb", ""),
  });
  const Bytes file = EncodeImportFile(records);
  EXPECT_EQ(file, expected);

  std::vector<ImportItem> back;
  ASSERT_EQ(ParseImportFile(file, back), CsdStatus::Ok);
  EXPECT_EQ(back, records);
}

TEST(CsdFile, CountFieldHoldsTwoBase512Digits) {
  struct Case {
    std::size_t count;
    std::uint8_t low, high;
  };
  // 600 = 1 * 512 + 88; 300 and 767 + 1 = 768 have a low digit above 255, which the field cannot
  // hold, so it says 0.
  for (const Case c : {Case{255, 255, 0}, Case{256, 0, 0}, Case{300, 0, 0}, Case{511, 0, 0},
                       Case{512, 0, 1}, Case{600, 88, 1}, Case{767, 255, 1}, Case{768, 0, 0}}) {
    SCOPED_TRACE(c.count);
    CsdWriter writer;
    // Labels L0, L1 and so on let the last record read back be identified.
    for (std::size_t i = 0; i < c.count; ++i)
      writer.Add(IMPORT_ADDED, "L" + std::to_string(i), 0, 0, "v", "");
    EXPECT_EQ(writer.Count(), c.count);
    const Bytes file = writer.Finish();
    EXPECT_EQ(file[4], 1);
    // For 767 = 1 * 512 + 255 the low digit is 255 and the high digit 1.
    EXPECT_EQ(file[7], c.low);
    EXPECT_EQ(file[8], c.high);
    // Our own files are read to their end, whatever the count field says.
    std::vector<ImportItem> back;
    ASSERT_EQ(ParseImportFile(file, back), CsdStatus::Ok);
    ASSERT_EQ(back.size(), c.count);
    EXPECT_EQ(back.back().strLabel, "L" + std::to_string(c.count - 1));
  }
}

TEST(CsdFile, StringLengthPrefixes) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  // Up to 254 a single byte; from 255 to 65,533 the marker 0xFF and a little-endian u16 (300 =
  // 0x012C gives 2C 01); beyond that the marker, the u16 0xFFFF and a u32 (70,000 = 0x00011170
  // gives 70 11 01 00). 65,534 takes the u32 form because a u16 0xFFFE marks a Unicode string.
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {300, {0xFF, 0x2C, 0x01}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text(c.length, 'x');
    Bytes out;
    AppendArchiveString(out, text);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(c.prefix.size())), c.prefix);
    EXPECT_EQ(out.size(), c.prefix.size() + c.length);

    // In a record, as the value: label "L", the value, an empty extra (one byte 0x00).
    const ImportItem rec = Item(IMPORT_DIFFERS, "L", 0, 0, text);
    const Bytes file = EncodeImportFile({rec});
    // Kind 2, the label with a one-byte prefix, index 0, wide flag 0, then the value exactly as
    // AppendArchiveString wrote it, then the empty extra.
    const Bytes expected =
        Concat({Header(1, 1, 0), U32(2), {0x01, 'L'}, U32(0), U32(0), out, {0x00}});
    EXPECT_EQ(file, expected);
    // A value holds at most 65,535 units; a longer one is refused (below).
    if (c.length > 65535) continue;
    std::vector<ImportItem> back;
    ASSERT_EQ(ParseImportFile(file, back), CsdStatus::Ok);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], rec);
  }
}

TEST(CsdFile, LongerLengthFormsThanNeededAreRead) {
  // The old archive reader takes any form; "abc" with a u16 and with a u32 length.
  const Bytes file = Concat({Header(1, 0, 0), U32(1), {0xFF, 0x01, 0x00, 'L'}, U32(0), U32(0),
                             {0xFF, 0xFF, 0xFF, 0x03, 0, 0, 0, 'a', 'b', 'c'}, {0x00}});
  std::vector<ImportItem> back;
  ASSERT_EQ(ParseImportFile(file, back), CsdStatus::Ok);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0], Item(IMPORT_ADDED, "L", 0, 0, "abc"));
}

TEST(CsdFile, KindAndWideFlagAreKeptAsRead) {
  // A kind outside the three named ones and a negative wide flag are written and read back
  // unchanged.
  const std::vector<ImportItem> records = {Item(7, "M", 254, -2, "w"),
                                           Item(IMPORT_ADDED, "L", 0, 7, "v")};
  const Bytes file = EncodeImportFile(records);
  // The first wide flag, -2, goes out as the u32 0xFFFFFFFE after the kind, "M" and the index.
  EXPECT_EQ(Bytes(file.begin() + 12 + 4 + 2 + 4, file.begin() + 12 + 4 + 2 + 4 + 4),
            U32(0xFFFFFFFEu));
  std::vector<ImportItem> back;
  ASSERT_EQ(ParseImportFile(file, back), CsdStatus::Ok);
  EXPECT_EQ(back, records);
}

TEST(CsdFile, ValuesOfOurFilesAreUtf8AndNamesStayRawBytes) {
  // A label and an extra value in the legacy code page stay bytes; the value is UTF-8.
  const ImportItem rec = Item(IMPORT_DIFFERS, "GUI:\xD6\xD0", 0, 1, "中文\r\n", "\xB0\xA1");
  std::vector<ImportItem> back;
  ASSERT_EQ(ParseImportFile(EncodeImportFile({rec}), back), CsdStatus::Ok);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0], rec);
}

TEST(CsdFile, LegacyFilesKeepTheirCountAndCodePage) {
  // Format byte 0: the count says how many records; what follows is ignored. Wide flag 0 means one
  // byte per character (0xE9 is U+00E9), wide flag 1 the legacy code page (GBK).
  const Bytes file = Concat({
      Header(0, 2, 0),
      Record(1, "GUI:\xD6\xD0", 0, 0, "caf\xE9", "\xB0\xA1"),
      Record(2, "GUI:B", 3, 1, "\xD6\xD0\xCE\xC4", ""),
      Record(0, "GUI:C", 0, 0, "ignored", ""),
      Str("trailing bytes that are not a record"),
  });
  // The third record and the trailing bytes are never read, as the count of 2 is reached first.
  std::vector<ImportItem> back;
  ASSERT_EQ(ParseImportFile(file, back), CsdStatus::Ok);
  // Values come back as UTF-8 text; the label and the extra keep their raw bytes.
  const std::vector<ImportItem> expected = {
      Item(IMPORT_ADDED, "GUI:\xD6\xD0", 0, 0, "café", "\xB0\xA1"),
      Item(IMPORT_DIFFERS, "GUI:B", 3, 1, "中文"),
  };
  EXPECT_EQ(back, expected);
}

TEST(CsdFile, LegacyCountUsesBothDigitsAndAnyFormatByteButOne) {
  // 513 records: low digit 1, high digit 1. Format byte 7 is not ours, so the file is legacy.
  Bytes file = Header(7, 1, 1);
  // One record more than the count, 1 + 1 * 512 = 513, to show that reading stops at the count.
  for (int i = 0; i < 514; ++i) {
    const Bytes r = Record(1, "L" + std::to_string(i), 0, 0, "v", "");
    file.insert(file.end(), r.begin(), r.end());
  }
  std::vector<ImportItem> back;
  ASSERT_EQ(ParseImportFile(file, back), CsdStatus::Ok);
  ASSERT_EQ(back.size(), 513u);
  EXPECT_EQ(back.back().strLabel, "L512");
}

// The header cases: no bytes, 11 bytes, one changed signature byte, or a non-zero byte where the
// header needs zero.
TEST(CsdFile, MalformedFilesAreRefusedWhole) {
  const Bytes good = Record(1, "GUI:OK", 0, 0, "OK", "");
  struct Case {
    const char* what;
    Bytes file;
    CsdStatus status;
  };
  Bytes badSig = Header(1, 0, 0);
  badSig[3] = 'D';
  // A legacy file must hold its full count, so one record short fails; files of our format are
  // read to the end, so a cut record or a single stray byte fails; string lengths past the end of
  // the file and the FF FE FF Unicode marker fail too.
  const Case cases[] = {
      {"empty", {}, CsdStatus::BadHeader},
      {"short header", Bytes{0x20, 0x44, 0x53, 0x43, 1, 0, 0, 0, 0, 0, 0}, CsdStatus::BadHeader},
      {"signature", badSig, CsdStatus::BadHeader},
      {"byte 5", Bytes{0x20, 0x44, 0x53, 0x43, 0, 1, 0, 0, 0, 0, 0, 0}, CsdStatus::BadHeader},
      {"byte 6", Bytes{0x20, 0x44, 0x53, 0x43, 0, 0, 1, 0, 0, 0, 0, 0}, CsdStatus::BadHeader},
      {"byte 9", Bytes{0x20, 0x44, 0x53, 0x43, 0, 0, 0, 0, 0, 1, 0, 0}, CsdStatus::BadHeader},
      {"byte 11", Bytes{0x20, 0x44, 0x53, 0x43, 0, 0, 0, 0, 0, 0, 0, 1}, CsdStatus::BadHeader},
      {"legacy count 2, one record", Concat({Header(0, 2, 0), good}), CsdStatus::BadRecord},
      {"our file cut inside a record",
       Concat({Header(1, 2, 0), good, Bytes(good.begin(), good.end() - 1)}), CsdStatus::BadRecord},
      {"our file with a stray byte", Concat({Header(1, 1, 0), good, {0}}), CsdStatus::BadRecord},
      {"string longer than the file",
       Concat({Header(1, 1, 0), U32(1), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, Str("abc")}),
       CsdStatus::BadRecord},
      {"u16 length past the end", Concat({Header(1, 1, 0), U32(1), {0xFF, 0x00, 0x01}, Str("ab")}),
       CsdStatus::BadRecord},
      {"Unicode string marker", Concat({Header(1, 1, 0), U32(1), {0xFF, 0xFE, 0xFF, 0x01, 'L'}}),
       CsdStatus::BadRecord},
      {"legacy value not in the code page",
       Concat({Header(0, 1, 0), Record(1, "L", 0, 1, "\xFF\xFF", "")}), CsdStatus::BadRecord},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The list starts non-empty so each failure is seen to clear it.
    std::vector<ImportItem> items{Item(0, "old", 0, 0, "old")};
    EXPECT_EQ(ParseImportFile(c.file, items), c.status);
    EXPECT_TRUE(items.empty());
  }
}

TEST(CsdFile, ReaderShowsItsOwnLoadFailureAndKeepsNothing) {
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope(&boxes);
  std::vector<ImportItem> items;
  // Legacy count 2 with only one record, so the parse fails.
  const Bytes file = Concat({Header(0, 2, 0), Record(1, "GUI:OK", 0, 0, "OK", "")});
  EXPECT_FALSE(ReadImportFile(file, items));
  EXPECT_TRUE(items.empty());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, LoadFailedM0002());
  // The caption comes from the resource table; the text is the M0002 load failure.
  EXPECT_EQ(boxes.shown[0].caption, LoadResString(IDS_CAPTION_ERROR));
  EXPECT_EQ(boxes.shown[0].icon, MbIcon::Error);

  boxes.shown.clear();
  // A file that parses fills the list and shows no box.
  EXPECT_TRUE(ReadImportFile(EncodeImportFile({Item(1, "A", 0, 0, "a")}), items));
  EXPECT_EQ(items.size(), 1u);
  EXPECT_TRUE(boxes.shown.empty());
}

// A record of our own files must be one a table can hold and save: its value UTF-8, or the
// generalised form for lone surrogates, and everything within the CSF writer's limits. Anything
// else is refused at load with the reader's box, the whole file with it, nothing kept: applied, it
// would stop every later save of the table. Labels and extra values stay raw bytes.
TEST(CsdFile, RecordsNoTableCanHoldAreRefusedAtLoad) {
  const std::string high = "\xED\xA0\xBD", low = "\xED\xB8\x80";  // U+D83D, U+DE00 alone
  const std::string astral = "\xF0\x9F\x98\x80";                   // U+1F600: two units
  // The label's 0xFF byte and the legacy extra are never checked as text; only the value is.
  auto value = [](std::string v) {
    return Item(IMPORT_DIFFERS, "GUI:\xFF", 1, 1, std::move(v), "\xB0\xA1");
  };
  struct Case {
    const char* what;
    ImportItem record;
    bool accepted;
  };
  // Lone surrogates are kept, a high one followed by a four-byte character included; a high and
  // low surrogate each encoded as three bytes are refused, as are bytes that are not UTF-8,
  // overlong forms and code points above U+10FFFF.
  const Case cases[] = {
      {"Chinese", value("中文"), true},
      {"lone high surrogate", value("a" + high + "b"), true},
      {"lone low surrogate", value(low), true},
      {"low then high: two lone surrogates", value(low + high), true},
      {"high surrogate before a character above U+FFFF", value(high + astral), true},
      {"character above U+FFFF", value(astral), true},
      {"surrogate pair in CESU-8", value(high + low), false},
      {"CESU-8 pair inside text", value("ab" + high + low + "cd"), false},
      {"legacy bytes", value("\xD6\xD0\xCE\xC4"), false},
      {"cut character", value("ok\xE4\xB8"), false},
      {"overlong NUL", value("\xC0\x80"), false},
      {"above U+10FFFF", value("\xF4\x90\x80\x80"), false},
      {"stray byte", value("\xFF"), false},
      {"label of 255 bytes", Item(1, std::string(255, 'L'), 0, 0, "v"), true},
      {"label of 256 bytes", Item(1, std::string(256, 'L'), 0, 0, "v"), false},
      {"label of 304 bytes", Item(1, "GUI:" + std::string(300, 'L'), 0, 0, "v"), false},
      {"extra value of 255 bytes", Item(1, "L", 0, 0, "v", std::string(255, 'x')), true},
      {"extra value of 256 bytes", Item(1, "L", 0, 0, "v", std::string(256, 'x')), false},
      {"extra value of 300 bytes", Item(1, "L", 0, 0, "v", std::string(300, 'x')), false},
      {"value of 65,535 units", Item(1, "L", 0, 0, std::string(65533, 'v') + astral), true},
      {"value of 65,536 units", Item(1, "L", 0, 0, std::string(65534, 'v') + astral), false},
      {"value of 70,000 units", Item(1, "L", 0, 0, std::string(70000, 'v')), false},
      {"value of 40,000 characters above U+FFFF", Item(1, "L", 0, 1, [&] {
         // 40,000 four-byte characters make 160,000 bytes and 80,000 units, over the 65,535-unit
         // limit.
         std::string v;
         for (int i = 0; i < 40000; ++i) v += astral;
         return v;
       }()), false},
      {"the 255th value", Item(1, "L", 254, 0, "v"), true},
      {"the 256th value", Item(1, "L", 255, 0, "v"), false},
      {"the 300th value", Item(1, "L", 299, 0, "v"), false},
      {"value index -1", Item(1, "L", -1, 0, "v"), false},
  };
  // The limits probed: labels and extras up to 255 bytes, values up to 65,535 UTF-16 units (65,533
  // single-byte characters plus one character counting 2 make 65,535), indexes from 0 to 254, so a
  // label holds at most 255 values.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The record under test follows a good one, so a refusal shows that the whole file is dropped.
    const Bytes file = EncodeImportFile({Item(1, "GUI:A", 0, 0, "fine"), c.record});
    RecordingMessageBoxes boxes;
    ScopedMessageBoxService scope(&boxes);
    std::vector<ImportItem> items{Item(0, "old", 0, 0, "old")};
    ASSERT_EQ(ReadImportFile(file, items), c.accepted);
    if (c.accepted) {
      ASSERT_EQ(items.size(), 2u);
      EXPECT_EQ(items[1], c.record);
      EXPECT_TRUE(boxes.shown.empty());
      // What is accepted saves, and reads back as it was.
      CResItem item;
      item.m_strName = c.record.strLabel;
      for (int i = 0; i <= c.record.nIndex; ++i)
        item.AppendValue(c.record.strValue, c.record.strExtra, c.record.nWide);
      Bytes table;
      ASSERT_TRUE(WriteCsf({&item, 1}, {}, table));
      CsfTable back;
      ASSERT_EQ(ReadCsf(table, back), CSF_OK);
      ASSERT_EQ(back.items.size(), 1u);
      EXPECT_EQ(back.items[0].m_aValues.back(), c.record.strValue);
      EXPECT_EQ(back.items[0].m_aExtras.back(), c.record.strExtra);
    } else {
      EXPECT_TRUE(items.empty());
      ASSERT_EQ(boxes.shown.size(), 1u);
      EXPECT_EQ(boxes.shown[0], (MessageBoxRequest{LoadFailedM0002(), "错误", MbIcon::Error,
                                                   MbButtons::Ok}));
    }
  }
  // The older format's files are held to the same limits.
  auto legacy = [](std::string_view label, std::uint32_t index, std::string_view extra) {
    Bytes file = Concat({Header(0, 1, 0), U32(1)});
    AppendArchiveString(file, label);
    file = Concat({file, U32(index), U32(0), {0x01, 'v'}});
    AppendArchiveString(file, extra);
    return file;
  };
  std::vector<ImportItem> items;
  // At every limit at once: a 255-byte label, index 254 and a 255-byte extra.
  EXPECT_EQ(ParseImportFile(legacy(std::string(255, 'L'), 254, std::string(255, 'x')), items),
            CsdStatus::Ok);
  // One step over each limit in turn.
  for (const Bytes& file : {legacy(std::string(256, 'L'), 0, ""), legacy("L", 255, ""),
                            legacy("L", 0, std::string(256, 'x'))}) {
    EXPECT_EQ(ParseImportFile(file, items), CsdStatus::BadRecord);
    EXPECT_TRUE(items.empty());
  }
}

// Every import file the compare writes reads back, lone surrogates in table values included.
TEST(CsdFile, WhatTheCompareWritesReadsBack) {
  CResItem standard;
  standard.m_strName = "GUI:A";
  standard.AppendValue("a");
  CResItem target = standard;
  // Value 0 now differs from the standard's "a"; the appended value 1 is added, with extra bytes
  // and wide flag 1.
  target.SetValue("\xED\xA0\x80 \xED\xBF\xBF", 0);  // a lone high and a lone low surrogate
  target.AppendValue("中\xF0\x9F\x98\x80", "\xB0", 1);
  const CompareResult result = CompareTables({&standard, 1}, {&target, 1}, nullptr);
  std::vector<ImportItem> items;
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope(&boxes);
  // Each difference the compare produces must pass the reader's checks, with no box shown.
  ASSERT_TRUE(ReadImportFile(MakeImportFile(result.differences), items));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].strValue, target.m_aValues[0]);
  EXPECT_EQ(items[1].strValue, target.m_aValues[1]);
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace tvl
