/*
 * Tests ReadCsf and WriteCsf on files that CsfBuilder lays out record by record and on sample
 * files, and requires each table that is read to write back byte for byte. On reading, any label
 * the file holds under the edit-information name, in any letter case, is dropped. When
 * CsfReadOptions::editInfoDraw is set and the file has labels, one such label is inserted at a
 * position taken from that draw. Malformed files must fail with their own error code and leave the
 * target table unchanged. Writing refuses what the format cannot hold and reports it in a
 * CsfWriteProblem. The Read and Write helpers fail the test on any error and return the table or
 * the bytes.
 */
#include "csf/csf_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/common/samples.h"
#include "tests/csf/csf_builder.h"

namespace tvl {
namespace {

using tvltest::CsfBuilder;
using tvltest::ToBytes;

// The default draw of -1 inserts no edit-information label, so the items match the file's labels
// one for one. On a failing code the test fails, but the table is still returned.
CsfTable Read(const Bytes& data, int draw = -1) {
  CsfTable table;
  CsfReadOptions options;
  options.editInfoDraw = draw;
  const int code = ReadCsf(data, table, options);
  EXPECT_EQ(code, CSF_OK);
  return table;
}

// Passing the header that was read lets its reserved bytes be written back. On a refusal, the
// failure message is DescribeCsfProblem's text.
Bytes Write(const CsfTable& table) {
  Bytes out;
  CsfWriteProblem problem;
  EXPECT_TRUE(WriteCsf(table.items, table.header, out, &problem)) << DescribeCsfProblem(problem);
  return out;
}

// Every .csf of the shared samples and, when set, of $TVL_SAMPLES_DIR/csf.
std::vector<std::filesystem::path> RoundTripFiles() { return tvltest::AllSampleFiles("csf", ".csf"); }

// Each sample is read with two draws, and the inserted label is removed before writing. A sample
// with no labels gets no inserted label, so zero labels are dropped in that case.
TEST(CsfFile, RealFilesRoundTripByteForByte) {
  const auto files = RoundTripFiles();
  if (files.empty()) GTEST_SKIP() << "no sample CSF files";
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    Bytes input;
    ASSERT_TRUE(ReadWholeFile(path.string(), input));
    for (int draw : {0, 12345}) {
      CsfTable table;
      CsfReadOptions options;
      options.editInfoDraw = draw;
      ASSERT_EQ(ReadCsf(input, table, options), CSF_OK);
      const auto dropped =
          std::erase_if(table.items, [](const CResItem& i) { return i.m_strName == kEditInfoLabel; });
      EXPECT_EQ(dropped, table.items.empty() ? 0u : 1u) << "one edit-information label inserted";
      // Removing the inserted label leaves a gap in m_nPos. Renumbering gives the positions 0 to
      // n-1 again, as every read gives them.
      for (std::size_t i = 0; i < table.items.size(); ++i) table.items[i].m_nPos = static_cast<int>(i);
      EXPECT_TRUE(Write(table) == input);
    }
  }
}

TEST(CsfFile, ReadsItemsInFileOrder) {
  const Bytes data = CsfBuilder()
                         .Label("GUI:Ok", 1).Ascii("OK")
                         .Label("Empty", 0)
                         .Label("NAME_Tank", 2).Ascii("a\nb").String(u"\u5766\u514b", "ex")
                         .Build();
  const CsfTable t = Read(data);
  ASSERT_EQ(t.items.size(), 3u);
  EXPECT_EQ(t.header.version, 3);
  const CResItem& ok = t.items[0];
  EXPECT_EQ(ok.m_strName, "GUI:Ok");
  EXPECT_EQ(ok.m_aValues, (std::vector<std::string>{"OK"}));
  EXPECT_EQ(ok.m_nOp, ITEM_STATE_READ);
  const CResItem& empty = t.items[1];
  // A label with no string records still reads as one empty value, marked ITEM_STATE_NO_STRINGS.
  // That marking is what lets it write back as a label with no strings, rather than as a label
  // with one empty string.
  EXPECT_EQ(empty.m_aValues, (std::vector<std::string>{""}));
  EXPECT_EQ(empty.m_nOp, ITEM_STATE_NO_STRINGS);
  EXPECT_EQ(empty.m_nPos, 1);
  const CResItem& tank = t.items[2];
  EXPECT_EQ(tank.m_aValues, (std::vector<std::string>{"a\nb", "坦克"}));
  EXPECT_EQ(tank.m_aExtras, (std::vector<std::string>{"", "ex"}));
  // m_aWide is 1 for the value holding a unit above U+00FF (坦克) and 0 for the plain ASCII one.
  // m_aWForm marks the value read from a W record.
  EXPECT_EQ(tank.m_aWide, (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(tank.m_aWForm, (std::vector<std::uint8_t>{0, 1}));
  EXPECT_EQ(tank.m_nCur, 0);
  EXPECT_EQ(tank.m_nPos, 2);
  EXPECT_TRUE(Write(t) == data);
}

// Version 2 uses " rtS" and "WrtS" for its string tags where version 3 uses " RTS" and "WRTS".
// Offset 39 is the first string tag: 24 bytes of header, 12 of label header and 3 of name.
TEST(CsfFile, VersionTwoUsesItsOwnTags) {
  // Version field 258: only the byte at offset 4 counts, so this is version 2.
  CsfBuilder b(2);
  b.Label("A:a", 2).Ascii("x").String(u"y", "extra");
  Bytes data = b.Build();
  const CsfTable t = Read(data);
  EXPECT_EQ(t.header.version, 2);
  EXPECT_TRUE(Write(t) == data);
  EXPECT_EQ(tvltest::ToString(data).substr(39, 4), " rtS");

  // Byte 5 is the second byte of the version field, so this makes it 2 + 1 × 256.
  data[5] = 1;  // 258
  EXPECT_EQ(Read(data).header.version, 2);

  CsfTable none;
  // Version 1 with the version-2 tags, and version 2 with the plain ones, are refused.
  EXPECT_EQ(ReadCsf(CsfBuilder(1).Label("A:a", 1).Append(" rtS").U32(0).Build(), none),
            CSF_BAD_STRING);
  EXPECT_EQ(ReadCsf(CsfBuilder(2).Label("A:a", 1).Append(" RTS").U32(0).Build(), none),
            CSF_BAD_STRING);
}

// Each value keeps its own W flag and extra value. An empty extra in a W record stays a W record,
// which is why "third" reads with flag 1 and "".
TEST(CsfFile, WFormAndExtraValuesStayAsRead) {
  const std::string extraWithNul("ab\0cd", 5);
  const Bytes data = CsfBuilder()
                         .Label("A:a", 3)
                         .String(u"first", "sound")
                         .Ascii("second")               // the W form does not carry over
                         .String(u"third", "")          // W form with an empty extra value
                         .Label("A:b", 1)
                         .String(u"x", extraWithNul)    // kept whole, bytes after a NUL included
                         .Build();
  const CsfTable t = Read(data);
  EXPECT_EQ(t.items[0].m_aExtras, (std::vector<std::string>{"sound", "", ""}));
  EXPECT_EQ(t.items[0].m_aWForm, (std::vector<std::uint8_t>{1, 0, 1}));
  EXPECT_EQ(t.items[1].m_aExtras[0], extraWithNul);
  EXPECT_TRUE(Write(t) == data);
}

// Extra values the table gains after it was read (an item import, a new value, a new item) are
// written, in the W form, though the records they join were read plain or not at all.
TEST(CsfFile, ExtraValuesAddedAfterReadingAreWrittenAndReadBack) {
  // Both tag families are checked. SetFromImport with index 0 gives "x" an extra value, and index
  // -1 adds "y" as a second value. On the label read with no strings, it fills the placeholder
  // with an empty value and the extra "e".
  for (const std::uint32_t version : {3u, 2u}) {
    SCOPED_TRACE(version);
    CsfTable t = Read(CsfBuilder(version).Label("A:a", 1).Ascii("x").Label("A:b", 0).Build());
    ASSERT_EQ(t.items.size(), 2u);
    t.items[0].SetFromImport({"A:a", "x", "sound.wav", 0, 0}, ITEM_MODIFY);
    t.items[0].SetFromImport({"A:a", "y", "added.wav", -1, 0}, ITEM_MODIFY);
    t.items[1].SetFromImport({"A:b", "", "e", 0, 0}, ITEM_MODIFY);
    CResItem added;
    added.m_strName = "A:c";
    added.AppendValue("z", "new.wav");
    added.m_nOp = ITEM_APPEND;
    t.items.push_back(added);

    const Bytes written = Write(t);
    const std::string wTag = version == 2 ? "WrtS" : "WRTS";
    std::size_t wRecords = 0;
    // Counts occurrences of the W tag, searching again from one byte past each hit. The four
    // expected are x, y, the empty value of A:b, and z.
    for (std::size_t at = 0; (at = tvltest::ToString(written).find(wTag, at)) != std::string::npos;
         ++at)
      ++wRecords;
    EXPECT_EQ(wRecords, 4u);
    const CsfTable back = Read(written);
    ASSERT_EQ(back.items.size(), 3u);
    EXPECT_EQ(back.items[0].m_aValues, (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(back.items[0].m_aExtras, (std::vector<std::string>{"sound.wav", "added.wav"}));
    EXPECT_EQ(back.items[1].m_aValues, (std::vector<std::string>{""}));
    EXPECT_EQ(back.items[1].m_aExtras, (std::vector<std::string>{"e"}));
    // Once it has a string record, the label read with no strings reads back as an ordinary label.
    EXPECT_EQ(back.items[1].m_nOp, ITEM_STATE_READ);
    EXPECT_EQ(back.items[2].m_aExtras, (std::vector<std::string>{"new.wav"}));
    EXPECT_TRUE(Write(back) == written);
  }
}

// The name length comes from the label header, not from a terminator, so the NUL and the byte
// after it stay in the name.
TEST(CsfFile, NameWithNulIsKeptWhole) {
  const std::string name("A:x\0y", 5);
  const Bytes data = CsfBuilder().Label(name, 1).Ascii("v").Build();
  const CsfTable t = Read(data);
  EXPECT_EQ(t.items[0].m_strName, name);
  EXPECT_TRUE(Write(t) == data);
}

TEST(CsfFile, LabelWithoutStringsAndLabelWithOneEmptyString) {
  const Bytes data = CsfBuilder().Label("A:none", 0).Label("A:one", 1).String(u"").Build();
  CsfTable t = Read(data);
  EXPECT_EQ(t.items[0].m_nOp, ITEM_STATE_NO_STRINGS);
  EXPECT_EQ(t.items[1].m_nOp, ITEM_STATE_READ);
  EXPECT_EQ(t.items[1].m_aValues, (std::vector<std::string>{""}));
  EXPECT_TRUE(Write(t) == data);

  // A value typed into the placeholder is stored: the label gets its string record.
  t.items[0].SetValue("typed", 0);
  const CsfTable again = Read(Write(t));
  EXPECT_EQ(again.items[0].m_aValues, (std::vector<std::string>{"typed"}));
  EXPECT_EQ(again.items[0].m_nOp, ITEM_STATE_READ);
}

// Each value is decoded to UTF-8 in full, and it must write back to the same units. Lone
// surrogates become three-byte sequences of their own, and U+0000 stays inside the string. The
// "wide" field is whether any unit is above U+00FF, not a count of such units.
TEST(CsfFile, ValuesDecodeWholeAndLosslessly) {
  std::u16string chunked(600, u'a');
  chunked[550] = u'\u4E2D';  // only the second 512-unit chunk holds a wide unit
  std::u16string emoji(511, u'b');
  emoji += u"\U0001F600";    // a pair across units 511 and 512
  emoji += u"c";
  struct Case {
    const char* what;
    std::u16string units;
    std::string text;
    unsigned wide;
  };
  const Case cases[] = {
      {"e acute alone", u"\u00E9", "\xC3\xA9", 0},
      {"latin-1 only", u"caf\u00E9 \u00FF", "caf\xC3\xA9 \xC3\xBF", 0},
      {"600 units", chunked, std::string(550, 'a') + "中" + std::string(49, 'a'), 1},
      {"emoji across 512", emoji, std::string(511, 'b') + "\xF0\x9F\x98\x80" + "c", 1},
      {"lone high surrogate", std::u16string(1, char16_t(0xD800)), "\xED\xA0\x80", 1},
      {"lone low then high", std::u16string{char16_t(0xDC00), char16_t(0xD800)},
       "\xED\xB0\x80\xED\xA0\x80", 1},
      {"U+0000 inside", std::u16string(u"a\0b", 3), std::string("a\0b", 3), 0},
      {"control and line feed", u"\t1\n2", "\t1\n2", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes data = CsfBuilder().Label("A:v", 1).String(c.units).Build();
    const CsfTable t = Read(data);
    EXPECT_EQ(t.items[0].m_aValues[0], c.text);
    EXPECT_EQ(t.items[0].m_aWide[0], c.wide);
    EXPECT_TRUE(Write(t) == data);
  }
}

// Bytes 16-23 of the header are kept in header.reserved. A table built with a default header
// writes zeros there.
TEST(CsfFile, HeaderFieldsAfterTheCountsAreWrittenBack) {
  const std::string reserved("\x01\x02\x03\x04\xFF\xFE\xFD\x00", 8);
  const Bytes data = CsfBuilder().Label("A:a", 1).Ascii("x").Build({}, {}, reserved);
  const CsfTable t = Read(data);
  EXPECT_EQ(std::string(t.header.reserved.begin(), t.header.reserved.end()), reserved);
  EXPECT_TRUE(Write(t) == data);

  CsfTable fresh;
  fresh.items = t.items;
  const Bytes written = Write(fresh);
  EXPECT_EQ(tvltest::ToString(written).substr(16, 8), std::string(8, '\0'));
}

// With no items, the output is exactly the header: signature, version 3, then zero label and
// string counts. No edit-information label is inserted even with a draw, because there are no
// labels.
TEST(CsfFile, EmptyTableIsTheHeaderAlone) {
  CsfTable empty;
  const Bytes written = Write(empty);
  ASSERT_EQ(written.size(), kCsfHeaderSize);
  EXPECT_EQ(tvltest::ToString(written).substr(0, 16), std::string(" FSC\3\0\0\0\0\0\0\0\0\0\0\0", 16));
  EXPECT_TRUE(Read(written, 777).items.empty()) << "no edit-information label without labels";
}

// The inserted label goes at draw modulo the number of labels in the file, which is 3 here. So
// draw 3 goes to 0 and draw 32767 goes to 1, since 32767 = 3 × 10922 + 1. Positions are renumbered
// 0-3 around it.
TEST(CsfFile, EditInformationLabelGoesToTheDrawnPosition) {
  const Bytes data =
      CsfBuilder().Label("A:0", 1).Ascii("0").Label("A:1", 1).Ascii("1").Label("B:2", 0).Build();
  for (int draw : {0, 1, 2, 3, 32767}) {
    const CsfTable t = Read(data, draw);
    ASSERT_EQ(t.items.size(), 4u);
    const int at = draw % 3;
    const CResItem& info = t.items[at];
    EXPECT_EQ(info.m_strName, "TVLRes_EditInfo");
    EXPECT_EQ(info.m_aValues, (std::vector<std::string>{"Tavrel语言编辑器", "3.00"}));
    EXPECT_EQ(info.m_aWide, (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(info.m_nOp, ITEM_STATE_READ);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.items[i].m_nPos, i);
  }
  // The default draw of -1 inserts nothing.
  EXPECT_EQ(Read(data).items.size(), 3u) << "no draw, no label";
}

// Both old labels are dropped whatever the draw. A draw of -1 leaves two items, and the other
// draws leave three.
TEST(CsfFile, EditInformationLabelsOfTheFileAreDropped) {
  // Two old labels in any case; their strings still count towards the header's string count.
  const Bytes data = CsfBuilder()
                         .Label("tvlres_editinfo", 1).Ascii("old")
                         .Label("A:a", 1).Ascii("a")
                         .Label("TVLRES_EDITINFO", 2).Ascii("x").Ascii("y")
                         .Label("A:b", 1).Ascii("b")
                         .Build();
  for (int draw : {-1, 0, 1, 2, 3}) {
    SCOPED_TRACE(draw);
    const CsfTable t = Read(data, draw);
    int infos = 0;
    for (const auto& item : t.items) {
      if (item.m_strName == kEditInfoLabel) ++infos;
      EXPECT_NE(item.m_strName, "tvlres_editinfo");
      EXPECT_NE(item.m_strName, "TVLRES_EDITINFO");
    }
    EXPECT_LE(infos, 1);
    EXPECT_EQ(t.items.size(), 2u + infos);
  }
}

TEST(CsfFile, MalformedFilesAreRefusedWithTheirCode) {
  const CsfBuilder good = CsfBuilder().Label("A:a", 1).String(u"xy", "e");
  const std::string whole = tvltest::ToString(good.Build());
  // Offsets in `whole`: header 0-23, label header 24-35, name 36-38, string header 39-46,
  // value 47-50, extra length 51-54, extra 55.
  auto with = [&whole](std::size_t at, char byte) {
    std::string s = whole;
    s[at] = byte;
    return ToBytes(s);
  };
  auto cut = [&whole](std::size_t size) { return ToBytes(whole.substr(0, size)); };
  // A plain string record whose value ends the file: a reader that takes one byte too many reads
  // past the end (a 48-byte file whose 2-unit value has 3 bytes). Value at 45-48.
  const std::string plain = tvltest::ToString(CsfBuilder().Label("A", 1).String(u"xy").Build());
  auto cutPlain = [&plain](std::size_t size) { return ToBytes(plain.substr(0, size)); };
  struct Case {
    const char* what;
    Bytes data;
    int code;
  };
  const Case cases[] = {
      {"empty file", {}, CSF_BAD_HEADER},
      {"shorter than the header", cut(23), CSF_BAD_HEADER},
      {"wrong signature", with(0, 'X'), CSF_BAD_HEADER},
      {"cut in a label header", cut(30), CSF_BAD_LABEL},
      {"no LBL tag", with(25, 'X'), CSF_BAD_LABEL},
      {"string count above 255", with(29, 1), CSF_BAD_LABEL},
      {"name length above 255", with(33, 1), CSF_BAD_LABEL},
      {"cut in the name", cut(37), CSF_BAD_LABEL},
      {"cut in a string header", cut(42), CSF_BAD_STRING},
      {"unknown string tag", with(40, 'X'), CSF_BAD_STRING},
      {"value length above 65535", with(45, 1), CSF_BAD_STRING},
      {"cut in the value", cut(49), CSF_BAD_STRING},
      {"value one byte short, extra after it", cut(50), CSF_BAD_STRING},
      {"value one byte short at the end of the file", cutPlain(48), CSF_BAD_STRING},
      {"value one unit short at the end of the file", cutPlain(47), CSF_BAD_STRING},
      {"cut in the extra length", cut(53), CSF_BAD_STRING},
      {"cut in the extra value", cut(55), CSF_BAD_STRING},
      {"one label too many announced", ToBytes(tvltest::ToString(good.Build(2))), CSF_BAD_COUNT},
      {"one string too many announced", ToBytes(tvltest::ToString(good.Build(1, 2))),
       CSF_BAD_COUNT},
      {"a label too few announced", ToBytes(tvltest::ToString(good.Build(0, 1))), CSF_BAD_COUNT},
  };
  // These sizes fix the offsets above. For whole: 24 + 12 + 3 + 8 + 4 + 4 + 1 = 56. For plain,
  // with its 1-byte name: 24 + 12 + 1 + 8 + 4 = 49.
  ASSERT_EQ(whole.size(), 56u);
  ASSERT_EQ(plain.size(), 49u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CsfTable table;
    // The table already holds an item before each read, so a failing read that kept anything of
    // the file, or cleared the table, would show up as a difference.
    table.items.push_back(MakeEditInfoItem(0));
    const CsfTable before = table;
    CsfReadOptions options;
    options.editInfoDraw = 0;
    EXPECT_EQ(ReadCsf(c.data, table, options), c.code);
    EXPECT_EQ(table.items, before.items) << "nothing of the file is kept";
  }
}

// Records each progress call as text, so the whole sequence of calls can be compared at once.
struct RecordingProgress : IProgressSink {
  void EnableStatusProgress(int range) override { events.push_back("range " + std::to_string(range)); }
  void SetStatusProgress(int pos) override { events.push_back(std::to_string(pos)); }
  std::vector<std::string> events;
};

TEST(CsfFile, ProgressGrowsAndIsTakenAwayAtTheEnd) {
  CsfBuilder b;
  for (int i = 0; i < 3; ++i) b.Label("A:" + std::to_string(i), 1).Ascii("x");
  const Bytes data = b.Build();
  RecordingProgress progress;
  CsfTable t;
  CsfReadOptions options;
  options.editInfoDraw = 1;
  options.progress = &progress;
  ASSERT_EQ(ReadCsf(data, t, options), CSF_OK);
  // H is 3, then 4 once the edit-information label is in: 100/3, 200/4, 300/4.
  EXPECT_EQ(progress.events,
            (std::vector<std::string>{"range 100", "33", "50", "75", "range -1"}));

  progress.events.clear();
  EXPECT_EQ(ReadCsf(ToBytes(" FSC"), t, options), CSF_BAD_HEADER);
  // Even a read that fails at the header first enables the progress range and then takes it away
  // with -1.
  EXPECT_EQ(progress.events, (std::vector<std::string>{"range 100", "range -1"}));
}

// Builds a label as if it had been read: one value per string, each value added with no extra, and
// state ITEM_STATE_READ.
CResItem Label(std::string name, std::vector<std::string> values) {
  CResItem item;
  item.m_strName = std::move(name);
  for (auto& v : values) item.AppendValue(v);
  item.m_nOp = ITEM_STATE_READ;
  return item;
}

// The limits are 255 bytes of name, 255 values per label, 255 bytes of extra value, 65535 units
// per value, and 65535 labels or strings in the table. Just at those limits, the write succeeds.
TEST(CsfFile, WhatTheFormatCannotHoldIsRefusedNamingTheLabel) {
  const std::string name255(255, 'n');
  const std::string big(65535, 'v');
  // At the limits everything is written.
  {
    std::vector<CResItem> items{Label(name255, std::vector<std::string>(255, "v")),
                                Label("A:big", {big})};
    items[0].SetExtra(std::string(255, 'e'), 0);
    Bytes out;
    EXPECT_TRUE(WriteCsf(items, {}, out));
  }
  struct Case {
    const char* what;
    std::vector<CResItem> items;
    CsfLimit kind;
    int item;
    int value;
  };
  std::vector<Case> cases;
  cases.push_back({"256 values", {Label("A:ok", {"x"}), Label("A:many", std::vector<std::string>(256, "v"))},
                   CsfLimit::TooManyValues, 1, -1});
  cases.push_back({"name of 256 bytes", {Label(name255 + "n", {"x"})}, CsfLimit::NameTooLong, 0, -1});
  {
    CResItem item = Label("A:extra", {"a", "b"});
    item.SetExtra(std::string(256, 'e'), 1);
    cases.push_back({"extra of 256 bytes", {item}, CsfLimit::ExtraTooLong, 0, 1});
  }
  cases.push_back({"value of 65536 units", {Label("A:long", {"x", big + "v"})},
                   CsfLimit::ValueTooLong, 0, 1});
  // 65534 single units plus one character that needs a surrogate pair make 65536 units, although
  // the string has fewer characters than that.
  cases.push_back({"value of 65536 units, some of them pairs",
                   {Label("A:pairs", {std::string(65534, 'v') + "\xF0\x9F\x98\x80"})},
                   CsfLimit::ValueTooLong, 0, 0});
  cases.push_back({"value that is not UTF-8", {Label("A:bad", {"ok", "\xC3("})}, CsfLimit::NotText, 0, 1});
  {
    // Labels with no values, so only the label count goes over. The item named is the first one
    // past 65535, at index 65535.
    std::vector<CResItem> many(65536, Label("A:x", {}));
    many[65535].m_strName = "A:last";
    cases.push_back({"65536 labels", std::move(many), CsfLimit::TooManyLabels, 65535, -1});
  }
  {
    // 257 labels of 255 strings make 65,535; the 258th goes over.
    std::vector<CResItem> many(258, Label("A:x", std::vector<std::string>(255, "")));
    many[257].m_strName = "A:over";
    cases.push_back({"65536 strings", std::move(many), CsfLimit::TooManyStrings, 257, -1});
  }
  // Every refusal clears the output, here preloaded with "old", and reports the kind, the item,
  // the label and the value. The value is -1 when the whole label is at fault.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes out = ToBytes("old");
    CsfWriteProblem problem;
    EXPECT_FALSE(WriteCsf(c.items, {}, out, &problem));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(problem.kind, c.kind);
    EXPECT_EQ(problem.item, c.item);
    EXPECT_EQ(problem.label, c.items[c.item].m_strName);
    EXPECT_EQ(problem.value, c.value);
    const std::string message = DescribeCsfProblem(problem);
    // A count past the format's limit is the table's, not one label's: the message gives it.
    const bool tableWide = c.kind == CsfLimit::TooManyLabels || c.kind == CsfLimit::TooManyStrings;
    // For table-wide limits, the message must carry the total count padded with spaces. Otherwise
    // it must carry the first 20 bytes of the label's name.
    std::size_t strings = 0;
    for (const auto& item : c.items) strings += item.m_aValues.size();
    const std::size_t count = c.kind == CsfLimit::TooManyLabels ? c.items.size() : strings;
    const std::string named =
        tableWide ? " " + std::to_string(count) + " " : c.items[c.item].m_strName.substr(0, 20);
    EXPECT_NE(message.find(named), std::string::npos) << message;
  }
}

// A table at the format's limits, read from a file, gets its edit-information label like any
// other; the save leaves that label out rather than refuse the user's labels.
TEST(CsfFile, EditInformationLabelIsLeftOutWhereItWouldPassALimit) {
  // Each file is written at a limit and read with draw 12345. That puts the inserted label at
  // 12345 % 65535 = 12345 in the first case and 12345 % 257 = 9 in the second.
  struct Case {
    const char* what;
    std::vector<CResItem> items;  // what the file holds
  };
  std::vector<Case> cases;
  cases.push_back({"65535 labels", std::vector<CResItem>(65535, Label("A:x", {"v"}))});
  // 257 labels of 255 strings: 65,535 strings in 257 labels, the edit-information label's two
  // strings would make 65,537.
  cases.push_back({"65535 strings", std::vector<CResItem>(257, Label("A:x", std::vector<std::string>(255, "s")))});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file;
    ASSERT_TRUE(WriteCsf(c.items, {}, file));
    const CsfTable loaded = Read(file, 12345);
    ASSERT_EQ(loaded.items.size(), c.items.size() + 1);
    ASSERT_EQ(loaded.items[12345 % c.items.size()].m_strName, "TVLRes_EditInfo");

    Bytes saved;
    CsfWriteProblem problem;
    ASSERT_TRUE(WriteCsf(loaded.items, loaded.header, saved, &problem)) << DescribeCsfProblem(problem);
    // The write leaves the inserted label out, so neither count goes past its limit and the output
    // matches the file that was read.
    EXPECT_EQ(saved, file);  // exactly the user's labels, the counts in the header included
  }

  // Below the limits the label is written, as in every saved table.
  std::vector<CResItem> small{Label("A:x", {"v"}), MakeEditInfoItem(1)};
  Bytes out;
  ASSERT_TRUE(WriteCsf(small, {}, out));
  // Byte 8 is the label count, user label plus edit-information label. Byte 12 is the string
  // count: one string plus the label's two.
  EXPECT_EQ(out[8], 2);
  EXPECT_EQ(out[12], 3);

  // With one label of the user's too many, the refusal counts the user's labels, not the
  // edit-information label, and names no label the user never touched.
  std::vector<CResItem> over(65536, Label("A:x", {"v"}));
  over.insert(over.begin() + 7, MakeEditInfoItem(7));
  CsfWriteProblem problem;
  EXPECT_FALSE(WriteCsf(over, {}, out, &problem));
  EXPECT_EQ(problem.kind, CsfLimit::TooManyLabels);
  EXPECT_EQ(problem.count, 65536u);
  EXPECT_EQ(DescribeCsfProblem(problem),
            "文件没有保存：表中共有 65536 个标签，超过 CSF 格式能容纳的 65535 个。");

  // 258 labels of 254 strings make 65532. The four appended values bring the user's strings to
  // 65536, which is refused without counting the edit-information label's two.
  std::vector<CResItem> strings(258, Label("A:x", std::vector<std::string>(254, "s")));
  strings.push_back(MakeEditInfoItem(258));  // 258 x 254 = 65,532 strings of the user's
  strings[0].AppendValue("1");
  strings[1].AppendValue("2");
  strings[2].AppendValue("3");
  strings[3].AppendValue("4");  // 65,536
  EXPECT_FALSE(WriteCsf(strings, {}, out, &problem));
  EXPECT_EQ(problem.kind, CsfLimit::TooManyStrings);
  EXPECT_EQ(DescribeCsfProblem(problem),
            "文件没有保存：表中的字串共有 65536 个，超过 CSF 格式能容纳的 65535 个。");
}

}  // namespace
}  // namespace tvl
