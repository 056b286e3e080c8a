#include "convert/conversion_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "tools/conversion_pairs.h"

namespace tvl {
// Pairs print as their characters in failure messages.
void PrintTo(const ConversionPair& p, std::ostream* os) {
  *os << p.simplified << "->" << p.traditional;
}
}  // namespace tvl

using namespace tvl;

namespace {

std::vector<ConversionPair> CommittedPairs() {
  Bytes bytes;
  std::string error;
  EXPECT_TRUE(ReadWholeFile(TVL_CONVERSION_PAIRS_FILE, bytes, &error)) << error;
  auto pairs = ParsePairList(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error);
  EXPECT_TRUE(pairs) << error;
  return pairs ? *pairs : std::vector<ConversionPair>{};
}

std::vector<ConversionPair> Flatten(const ConversionTable& table) {
  std::vector<ConversionPair> out;
  for (const auto& record : table.Pairs()) out.insert(out.end(), record.begin(), record.end());
  return out;
}

// A key that is certainly not the built-in one, without spelling either out.
std::string WrongKey() { return std::string(ConversionTableKey()) + "x"; }

// Records in code page 936 from UTF-8 pairs, one record per inner list.
std::vector<std::string> Records(const std::vector<std::vector<ConversionPair>>& lists) {
  std::vector<std::string> records;
  for (const auto& list : lists) {
    const auto packed = PackConversionRecords(list);
    EXPECT_TRUE(packed);
    records.push_back(packed && !packed->empty() ? packed->front() : std::string());
  }
  return records;
}

const MessageBoxRequest kLoadFailedBox{
    "加载简繁体转换库失败，不能初始化简繁转换代码！", "文件错误", MbIcon::Error, MbButtons::Ok};

TEST(ConversionTable, EmbeddedTableRoundTripsTheCommittedPairList) {
  const auto pairs = CommittedPairs();
  ASSERT_FALSE(pairs.empty());
  const auto records = PackConversionRecords(pairs);
  ASSERT_TRUE(records);

  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scoped(&boxes);
  ConversionTable table;
  ASSERT_TRUE(LoadConversionTable(table));
  EXPECT_TRUE(boxes.shown.empty());

  EXPECT_EQ(Flatten(table), pairs);
  EXPECT_EQ(table.Records(), *records);
  EXPECT_EQ(ConversionTableResource().size(), records->size() * kConversionRecordSize);
  // Full records hold no zero byte, so each is read as all its 240 bytes.
  ASSERT_GT(table.Records().size(), 1u);
  EXPECT_EQ(table.Records().front().size(), kConversionRecordSize);
}

TEST(ConversionTable, CommittedListPairsDistinctCharactersNoneBothSourceAndTarget) {
  const auto pairs = CommittedPairs();
  std::set<std::string> sources, targets;
  for (const ConversionPair& p : pairs) {
    EXPECT_NE(p.simplified, p.traditional);
    EXPECT_TRUE(sources.insert(p.simplified).second) << "listed twice: " << p.simplified;
    targets.insert(p.traditional);
  }
  for (const std::string& s : sources) EXPECT_FALSE(targets.contains(s)) << s;
}

TEST(ConversionTable, CommittedListIsWhatTheGeneratorMakesOfOpenccData) {
  const std::string program = TVL_OPENCC_DICT_PROGRAM;
  const std::string characters = TVL_OPENCC_ST_CHARACTERS_FILE;
  const std::string variants = TVL_OPENCC_TW_VARIANTS_FILE;
  for (const std::string& file : {program, characters, variants}) {
    if (file.empty() || !std::filesystem::exists(file))
      GTEST_SKIP() << "opencc_dict or OpenCC's STCharacters.ocd2 or TWVariants.ocd2 is missing";
  }
  std::string error;
  const auto generated = GenerateConversionPairs(program, characters, variants, &error);
  ASSERT_TRUE(generated) << error;
  EXPECT_EQ(*generated, CommittedPairs());
}

TEST(ConversionTable, EveryTargetIsACharacterOfTheTraditionalGamesCodePage) {
  const auto pairs = CommittedPairs();
  ASSERT_FALSE(pairs.empty());
  for (const ConversionPair& p : pairs) {
    std::string big5, back;
    EXPECT_TRUE(Utf8ToLegacy(p.traditional, big5, nullptr, 950) && big5.size() == 2 &&
                LegacyToUtf8(big5, back, 950) && back == p.traditional)
        << p.simplified << " -> " << p.traditional;
  }
}

// The generator's rules over small dictionaries in OpenCC's text form.
TEST(ConversionTable, GeneratorFollowsTheTaiwanChainAndItsOverrides) {
  const std::string characters =
      "为\t爲\n"          // then its Taiwan variant 為
      "群\t羣\n"          // the Taiwan variant is the character itself: no pair
      "后\t後 后\n"       // first form
      "钟\t鍾 鐘 鈡\n"    // override
      "征\t徵 征\n"       // override: stays itself
      "御\t御 禦\n"       // override: a later form
      "干\t幹 乾 干\n"    // override: stays itself, though its first form differs
      "犸\t獁\n"          // override: its only form is no character of code page 950
      "长\t長\n"
      "锃\t鋥\n"          // the target is no character of code page 950
      "锫\t錇 鉳\n"       // no form is a character of code page 950
      "镎\t鎿 錼\n"       // the first form is not, the later one is: the later one
      "铘\t鋣 羣\n"       // (made up) a later form, as Taiwan writes it
      "面\t面 麪\n"       // first form is itself
      "𠀾\t丟\n"          // four bytes in UTF-8, no character of code page 936
      "后\t后\n";         // listed twice: the first line counts
  const std::string variants =
      "爲\t為\n"
      "羣\t群\n"
      "着\t著\n"          // not listed above, not in code page 950: taken
      "污\t汙\n"          // not listed above, in code page 950: left alone
      "棱\t稜\n";         // the same, but an override takes it
  std::string error;
  const auto pairs = SelectConversionPairs(characters, variants, &error);
  ASSERT_TRUE(pairs) << error;
  EXPECT_EQ(*pairs, (std::vector<ConversionPair>{{"为", "為"},
                                                 {"后", "後"},
                                                 {"御", "禦"},
                                                 {"棱", "稜"},
                                                 {"爲", "為"},
                                                 {"犸", "瑪"},
                                                 {"着", "著"},
                                                 {"羣", "群"},
                                                 {"钟", "鐘"},
                                                 {"铘", "群"},
                                                 {"镎", "錼"},
                                                 {"长", "長"}}));

  EXPECT_FALSE(SelectConversionPairs("为爲\n", "", &error));
  EXPECT_EQ(error.rfind("line 1:", 0), 0u) << error;
  EXPECT_FALSE(SelectConversionPairs("", "爲\t\n", &error));
  EXPECT_FALSE(SelectConversionPairs("为\t \n", "", &error));
}

// Each choice made by hand is what the shipped list does: its pair, or no pair for a character
// that stays (no rule of the generator may drop one quietly).
TEST(ConversionTable, CommittedListHoldsEveryOverride) {
  const auto pairs = CommittedPairs();
  for (const ConversionOverride& o : kConversionOverrides) {
    const auto it = std::find_if(pairs.begin(), pairs.end(), [&](const ConversionPair& p) {
      return p.simplified == o.simplified;
    });
    if (o.simplified == o.traditional) {
      EXPECT_EQ(it, pairs.end()) << o.simplified << " should stay";
    } else {
      ASSERT_NE(it, pairs.end()) << o.simplified << " has no pair";
      EXPECT_EQ(it->traditional, o.traditional) << o.simplified;
    }
    EXPECT_FALSE(o.reason.empty()) << o.simplified;
  }
}

TEST(ConversionTable, PairListTextRoundTrips) {
  const std::vector<ConversionPair> pairs = {{"后", "後"}, {"发", "發"}, {"里", "裏"}};
  const std::string text = FormatPairList(pairs, "test data");
  const auto parsed = ParsePairList(text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, pairs);
  EXPECT_NE(text.find("Apache License, Version 2.0"), std::string::npos);
}

TEST(ConversionTable, MalformedPairListLinesAreRefusedWithTheirNumber) {
  for (const char* text : {"后後\n", "后\t\n", "后\t後\t\n", "后发\t後\n", "\t後\n", "后\t\xE5\x90\n"}) {
    std::string error;
    EXPECT_FALSE(ParsePairList(std::string("# header\n") + text, &error)) << text;
    EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
  }
  std::string error;
  EXPECT_FALSE(PackConversionRecords({{"a", "後"}}, &error));
  EXPECT_FALSE(PackConversionRecords({{"后", "😀"}}, &error));
}

TEST(ConversionTable, WrongKeyFailsWithTheErrorBoxAndAnEmptyTable) {
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scoped(&boxes);
  ConversionTable table = *ConversionTable::FromRecords(Records({{{"后", "後"}}}));
  EXPECT_FALSE(LoadConversionTable(table, ConversionTableResource(), WrongKey()));
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.Convert(U'后'), U'后');
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], kLoadFailedBox);
  EXPECT_FALSE(DecipherConversionTable(ConversionTableResource(), ""));
}

TEST(ConversionTable, ResourceWithoutAWholeRecordFails) {
  for (std::size_t size : {std::size_t{0}, std::size_t{8}, kConversionRecordSize - 8}) {
    RecordingMessageBoxes boxes;
    ScopedMessageBoxService scoped(&boxes);
    const ByteSpan resource = ConversionTableResource().first(size);
    ConversionTable table;
    EXPECT_FALSE(LoadConversionTable(table, resource, ConversionTableKey())) << size;
    EXPECT_EQ(boxes.shown.size(), 1u);
  }
}

TEST(ConversionTable, TrailingPartialRecordIsIgnored) {
  const std::string key = "abc";
  Bytes resource = EncipherConversionRecords(Records({{{"后", "後"}}, {{"发", "發"}}}), key);
  resource.resize(resource.size() + 100, 0x5A);
  const auto table = DecipherConversionTable(resource, key);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->Records().size(), 2u);
  EXPECT_EQ(Flatten(*table), (std::vector<ConversionPair>{{"后", "後"}, {"发", "發"}}));
}

TEST(ConversionTable, RecordBeginningWithZeroGivesAnEmptyString) {
  const std::string key = "abc";
  const Bytes resource = EncipherConversionRecords({"", Records({{{"后", "後"}}})[0]}, key);
  const auto table = DecipherConversionTable(resource, key);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->Records().size(), 2u);
  EXPECT_EQ(table->Records()[0], "");
  EXPECT_EQ(table->Records()[1], "\xBA\xF3\xE1\xE1");
  EXPECT_EQ(table->Convert(U'后'), U'後');
}

TEST(ConversionTable, RecordsThatAreNotRunsOfDoubleBytePairsAreRefused) {
  const std::string good = "\xBA\xF3\xE1\xE1";  // 后 後
  const char* const bad[] = {
      "\xBA\xF3\xE1",              // not whole pairs
      "\xBA\xF3\xE1\xE1\xBA\xF3",  // a simplified character without its traditional one
      "abcd",                      // single-byte characters
      "\xBA\xF3" "a" "\xE1",       // a single-byte character inside a pair
      "\xBA\x7F\xE1\xE1",          // a trail byte no character has
      "\xD7\xFA\xE1\xE1",          // a well-formed pair of bytes that is no character
  };
  for (const char* record : bad) {
    EXPECT_FALSE(ConversionTable::FromRecords({good, record})) << record;
    // The same record enciphered and deciphered: the whole table cannot be loaded.
    const Bytes resource = EncipherConversionRecords({good, record}, "abc");
    EXPECT_FALSE(DecipherConversionTable(resource, "abc")) << record;
  }
  EXPECT_TRUE(ConversionTable::FromRecords({good, ""}));
}

TEST(ConversionTable, FirstRecordHoldingACharacterDecidesByItsFirstPlace) {
  // 干 is listed as a traditional character before a later record lists it as simplified; 蠓 is
  // the character formed by the trail byte of 后 and the lead byte of 发, which never counts.
  const auto table = ConversionTable::FromRecords(Records({
      {{"后", "发"}, {"里", "裏"}, {"乾", "干"}, {"里", "哩"}},
      {{"干", "幹"}, {"蠓", "發"}, {"后", "後"}},
  }));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->Convert(U'后'), U'发');
  EXPECT_EQ(table->Convert(U'里'), U'裏');
  EXPECT_EQ(table->Convert(U'干'), U'干');
  EXPECT_EQ(table->Convert(U'乾'), U'干');
  EXPECT_EQ(table->Convert(U'发'), U'发');
  EXPECT_EQ(table->Convert(U'幹'), U'幹');
  EXPECT_EQ(table->Convert(U'蠓'), U'發');
  EXPECT_EQ(table->Convert(U'A'), U'A');
}

}  // namespace
