/*
 * Checks the GNRL INI reader and writer through GNRLKindFromFileName, LeadingInt, ReadGNRLFile and
 * WriteGNRLFile. Reading gives a GNRLFile with two parts: its lines, each kept as tagged stored
 * text, and its items, each holding key, font, point, bold and value. Writing joins those lines
 * with a list of items, which may differ from the ones that were read. The parameterised read
 * suites compare the stored texts and the items of each read. The write suites check that a
 * written file, read back and written again, gives the same bytes.
 */
#include "inidoc/gnrl_format.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/inidoc/gnrl_items.h"

using namespace tvl;
using tvltest::Item;

namespace {

// Turns the file's lines into their stored strings, the form the read cases compare against.
std::vector<std::string> Stored(const GNRLFile& file) {
  std::vector<std::string> out;
  for (const auto& line : file.lines) out.push_back(line.Stored());
  return out;
}

// Writes the file's own items back. A failed write counts as a test failure, but the text it
// produced is still returned, so the caller's comparison shows it too.
std::string Write(const GNRLFile& file) {
  std::string out;
  EXPECT_TRUE(WriteGNRLFile(file, file.items, out));
  return out;
}

}  // namespace

// The kind comes from the file name after the last '/' and ignores case. A name matches when it
// begins with HeaderTemplate or Language and has an extension, so HEADERTEMPLATE2.INI and
// Language9x.ini count. The dots in /x.y/ do not matter, and MyLanguage.ini does not begin with
// the word.
TEST(GnrlKind, FromFileNameWithoutExtensionCaseIgnored) {
  const struct {
    const char* path;
    int kind;
  } cases[] = {
      {"headertemplate.ini", kGnrlHeaderTemplate},
      {"/games/Data/English/HeaderTemplate.ini", kGnrlHeaderTemplate},
      {"HEADERTEMPLATE2.INI", kGnrlHeaderTemplate},
      {"LanguageEnglish.ini", kGnrlLanguage},
      {"Language9x.ini", kGnrlLanguage},
      {"/x.y/language.ini", kGnrlLanguage},
      {"Header.ini", kGnrlNone},
      {"GameData.ini", kGnrlNone},
      {"/Language.dir/HeaderTemplate", kGnrlNone},  // no '.', no name
      {"Language", kGnrlNone},
      {".ini", kGnrlNone},
      {"MyLanguage.ini", kGnrlNone},
  };
  // The path is added to any failure message, so a failing row names itself.
  for (const auto& c : cases) EXPECT_EQ(GNRLKindFromFileName(c.path), c.kind) << c.path;
}

// With kind kGnrlNone nothing is parsed, even text that would make an item in a header template. A
// write fails and leaves the output empty, clearing what it held before.
TEST(GnrlKind, NoneReadsNothingAndWritesNothing) {
  const GNRLFile file = ReadGNRLFile(kGnrlNone, "HeaderTemplate X\nFont = A\nEnd\n");
  EXPECT_TRUE(file.lines.empty());
  EXPECT_TRUE(file.items.empty());
  std::string out = "old";
  EXPECT_FALSE(WriteGNRLFile(file, file.items, out));
  EXPECT_EQ(out, "");
}

// LeadingInt skips leading blanks, takes an optional sign, then reads digits up to the first
// non-digit. It gives 0 when no digit follows or when the number leaves the 32-bit range. So
// 2147483648 gives 0, not a wrapped or clamped value.
TEST(GnrlNumbers, LeadingIntLikeTheGamesButNeverOverflowing) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"12", 12},
      {"12pt", 12},
      {"  7", 7},
      {"-3", -3},
      {"+8", 8},
      {"", 0},
      {"pt12", 0},
      {"-", 0},
      {"2147483647", std::numeric_limits<std::int32_t>::max()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", 0},
      {"-2147483649", 0},
      {"99999999999999999999999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LeadingInt(c.text), c.value) << c.text;
}

// One read case: the file kind, the input, the stored line texts expected in order and the items
// expected in order.
struct ReadCase {
  const char* name;
  int kind;
  std::string input;
  std::vector<std::string> stored;
  std::vector<GNRLItem> items;
};
// Gives GoogleTest the case name, so a failing parameter is reported by name rather than as bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class GnrlRead : public testing::TestWithParam<ReadCase> {};

// Each case compares both the stored line texts and the items, so a change in either is caught.
TEST_P(GnrlRead, StoresTaggedLinesAndItems) {
  const auto& c = GetParam();
  const GNRLFile file = ReadGNRLFile(c.kind, c.input);
  EXPECT_EQ(Stored(file), c.stored);
  EXPECT_EQ(file.items, c.items);
}

// Each kept line becomes a two-digit tag plus what must survive a rewrite. ";// header" stays
// whole and empty lines vanish. "HeaderTemplate Title ; big" becomes "00 big", and "Font =
// \"Arial\" ;\"Courier\"" becomes "01\"Courier\"", its value moving into the item. Bold yes gives
// 1 and True gives 0, while a block with no Bold line gets 10. A quoted or overflowing Point gives
// 0, and a block missing its End still makes an item.
INSTANTIATE_TEST_SUITE_P(
    HeaderTemplate, GnrlRead,
    testing::Values(
        ReadCase{
            "BlockWithCommentsAndOutsideLines",
            kGnrlHeaderTemplate,
            ";// header\r\n\r\nHeaderTemplate Title ; big\r\n  Font = \"Arial\" ;\"Courier\"\r\n"
            "  Point = 12pt\t;14\r\n  Bold = yes\r\nEnd ;done\r\nouter line\r\n",
            {";// header", "00 big", "01\"Courier\"", "0214", "03", "05done", "99outer line"},
            {Item("HeaderTemplate Title ", "Arial", 12, 1)}},
        ReadCase{"UnquotedFontBoldTrueNoBoldLineNoPoint",
                 kGnrlHeaderTemplate,
                 "HeaderTemplate A\nFont = Times New Roman\nBold = True\nEnd\n"
                 "HeaderTemplate B\nPoint = 9\nEnd\n",
                 {"00", "01", "03", "05", "00", "02", "05"},
                 {Item("HeaderTemplate A", "Times New Roman", 0, 0),
                  Item("HeaderTemplate B", "", 9, 10)}},
        ReadCase{"OtherKeysCommentsAndLinesWithoutEquals",
                 kGnrlHeaderTemplate,
                 "HeaderTemplate A\n  Color = 1 2 3 ; rgb\n  ;Font = \"Old\"\n  Shadow ; later\n"
                 "  Endurance = 5\nEND\n",
                 {"00", "97Color = 1 2 3 ; rgb", ";Font = \"Old\"", "98Shadow ; later",
                  "97Endurance = 5", "05"},
                 {Item("HeaderTemplate A", "", 0, 10)}},
        ReadCase{"LastBlockWithoutEnd",
                 kGnrlHeaderTemplate,
                 "HeaderTemplate A\nFont = X\nEnd\nHeaderTemplate B\nPoint = 7",
                 {"00", "01", "05", "00", "02"},
                 {Item("HeaderTemplate A", "X", 0, 10), Item("HeaderTemplate B", "", 7, 10)}},
        ReadCase{"HeaderInsideBlockIsABlockLine",
                 kGnrlHeaderTemplate,
                 "HeaderTemplate A\nHeaderTemplate B\nPoint = 7\nEnd\n",
                 {"00", "98HeaderTemplate B", "02", "05"},
                 {Item("HeaderTemplate A", "", 7, 10)}},
        ReadCase{"QuotesAndNumbersOfValues",
                 kGnrlHeaderTemplate,
                 "HeaderTemplate A\nFont = \"\nPoint = \"16\"\nPoint = 99999999999\nEnd",
                 {"00", "01", "02", "02", "05"},
                 {Item("HeaderTemplate A", "", 0, 10)}},
        ReadCase{"EmptyFile", kGnrlHeaderTemplate, "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A key with a font, a size and Yes or No makes a font item. UnicodeFontName, in any case, takes
// only the font. A single value makes a value item with bold 10. "Shadow = Arial 10" fits none of
// these and is kept as a whole line, like "Orphan" with no '='. Header and End lines keep their
// whole text here. Only whole words count, so LanguageFont is an item and not a header, and
// Endurance is not End.
INSTANTIATE_TEST_SUITE_P(
    Language, GnrlRead,
    testing::Values(
        ReadCase{"EveryKindOfLine",
                 kGnrlLanguage,
                 ";// Language.ini\nLanguage\n  UnicodeFontName = \"Arial Unicode MS\"\n"
                 "  CopyrightFont = Courier 12 Yes   ; copyright\n"
                 "  MilitaryCaptionFont = \"Courier New\" 12 no ; briefing\n"
                 "  MilitaryCaptionSpeed = 1 ; speed\n  Shadow = Arial 10\n  Orphan\nEnd\n",
                 {";// Language.ini", "00Language", "01", "02 copyright", "02 briefing", "04 speed",
                  "97Shadow = Arial 10", "98Orphan", "05End"},
                 {Item("UnicodeFontName", "Arial Unicode MS", 0, 10),
                  Item("CopyrightFont", "Courier", 12, 1),
                  Item("MilitaryCaptionFont", "Courier New", 12, 0),
                  Item("MilitaryCaptionSpeed", "", 0, 10, "1")}},
        ReadCase{"WordsAreWholeWords",
                 kGnrlLanguage,
                 "Endurance = 5\nLanguageFont = Arial 10 YES\nEND ; last\nlanguage english\n",
                 {"04", "02", "05END ; last", "00language english"},
                 {Item("Endurance", "", 0, 10, "5"), Item("LanguageFont", "Arial", 10, 1)}},
        ReadCase{"TokensBlanksAndQuotes",
                 kGnrlLanguage,
                 "unicodefontname = SimSun\nA = \"Times New Roman\"  14   Yes\nB = \"open 12 No\n"
                 "C = \"x\" 9 Yes please\nD =\nE = Arial 99999999999 No\n= x\n",
                 {"01", "02", "02", "02", "04", "02", "04"},
                 {Item("unicodefontname", "SimSun", 0, 10), Item("A", "Times New Roman", 14, 1),
                  Item("B", "", 0, 0), Item("C", "x", 9, 0), Item("D", "", 0, 10, ""),
                  Item("E", "Arial", 0, 0), Item("", "", 0, 10, "x")}},
        ReadCase{"UnclosedQuoteWithoutSize", kGnrlLanguage, "A = \"open\n", {"97A = \"open"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// One write case: the kind, the input, and the exact bytes the first write must give.
struct WriteCase {
  const char* name;
  int kind;
  std::string input;
  std::string output;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class GnrlWrite : public testing::TestWithParam<WriteCase> {};

// The first write must equal the expected text. Reading and writing that text again must give the
// same bytes, so each layout the writer makes is one the reader takes back unchanged.
TEST_P(GnrlWrite, WritesAndWritesTheSameAgain) {
  const auto& c = GetParam();
  const std::string first = Write(ReadGNRLFile(c.kind, c.input));
  EXPECT_EQ(first, c.output);
  EXPECT_EQ(Write(ReadGNRLFile(c.kind, first)), first);
}

// Header-template files are written in a fixed layout with CRLF ends. Items get two blanks of
// indent, quoted fonts, plain-number sizes and Bold as Yes or No, and empty lines are dropped. A
// kept comment follows two blanks, so "12pt\t;14" comes out as "12  ;14". Other lines inside a
// block lose their indent but keep their comments.
INSTANTIATE_TEST_SUITE_P(
    HeaderTemplate, GnrlWrite,
    testing::Values(
        WriteCase{"FixedLayoutKeepsCommentsAndOtherLines", kGnrlHeaderTemplate,
                  ";// top\n\nHeaderTemplate Title ; big\n  Font = Arial ;\"Courier\"\n"
                  "\tPoint = 12pt\t;14\n  Bold = yes\nEnd ;done\n\nouter line\n",
                  ";// top\r\nHeaderTemplate Title ; big\r\n  Font = \"Arial\"  ;\"Courier\"\r\n"
                  "  Point = 12  ;14\r\n  Bold = Yes\r\nEnd  ;done\r\nouter line\r\n"},
        WriteCase{
            "HeaderWithoutBlankOrComment", kGnrlHeaderTemplate,
            "HeaderTemplate A;x\nBold = True\nEnd\nHeaderTemplate B;\nEnd\nHeaderTemplate C\n",
            "HeaderTemplate A;x\r\n  Bold = No\r\nEnd\r\nHeaderTemplate B;\r\nEnd\r\n"
            "HeaderTemplate C\r\n"},
        WriteCase{
            "BlockLinesKeepTheirComments", kGnrlHeaderTemplate,
            "HeaderTemplate A\n  ;Font = \"Old\"\n  Shadow ; later\n  Color = 1 ; rgb\nEnd\n",
            "HeaderTemplate A\r\n;Font = \"Old\"\r\nShadow ; later\r\nColor = 1 ; rgb\r\nEnd\r\n"},
        WriteCase{"OnlyCommentsAndOutsideLines", kGnrlHeaderTemplate, ";a\r\nb\r\n", ";a\r\nb\r\n"},
        WriteCase{"Utf8BomKept", kGnrlHeaderTemplate,
                  "\xEF\xBB\xBFHeaderTemplate A\nFont = \xE5\xAE\x8B\nEnd",
                  "\xEF\xBB\xBFHeaderTemplate A\r\n  Font = \"\xE5\xAE\x8B\"\r\nEnd\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Language files are written line by line as read, trimmed at both ends, with empty lines dropped.
// Each line keeps its own line end, so CRLF and LF stay mixed and a last line without one stays
// without. Non-ASCII bytes in values and comments pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Language, GnrlWrite,
    testing::Values(
        WriteCase{"UnchangedLinesAsReadTrimmedWithTheirLineEnds", kGnrlLanguage,
                  ";// top\r\n\r\nLanguage\n  UnicodeFontName = \"Arial Unicode MS\"\r\n"
                  "  CopyrightFont = Courier 12 Yes      ; copyright\n  Shadow = Arial 10\n"
                  "  Orphan ; x\n\tSpeed = 1\nEnd  ",
                  ";// top\r\nLanguage\nUnicodeFontName = \"Arial Unicode MS\"\r\n"
                  "CopyrightFont = Courier 12 Yes      ; copyright\nShadow = Arial 10\n"
                  "Orphan ; x\nSpeed = 1\nEnd"},
        WriteCase{"GbkBytesUntouched", kGnrlLanguage,
                  "A = \"\xCB\xCE\xCC\xE5\" 12 No ; \xD7\xD6\r\n",
                  "A = \"\xCB\xCE\xCC\xE5\" 12 No ; \xD7\xD6\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the file's first bytes can be its byte-order mark. A mark that begins a later line stays
// there on save, even where the lines before it were blank: moved to the start it would become
// the file's mark, and the line after it could turn into an item that was not there.
TEST(GnrlWrite, AByteOrderMarkOnALaterLineStaysThere) {
  // Each case states how many items are read. A marked header on a later line is thus no header,
  // while later blocks and Language items still count.
  const struct {
    const char* what;
    int kind;
    std::string input;
    std::string output;
    std::size_t items;
  } cases[] = {
      {"after an empty line and blanks", kGnrlHeaderTemplate,
       "\r\n  \xEF\xBB\xBFHeaderTemplate A\nEnd\nHeaderTemplate B\nEnd\n",
       "\r\n  \xEF\xBB\xBFHeaderTemplate A\r\nEnd\r\nHeaderTemplate B\r\nEnd\r\n", 1},
      {"after the file's own mark", kGnrlHeaderTemplate,
       "\xEF\xBB\xBF\n\xEF\xBB\xBFHeaderTemplate A\nEnd",
       "\xEF\xBB\xBF\n\xEF\xBB\xBFHeaderTemplate A\r\nEnd\r\n", 0},
      {"after a line", kGnrlHeaderTemplate, "; top\n\xEF\xBB\xBFHeaderTemplate A\nEnd\n",
       "; top\r\n\xEF\xBB\xBFHeaderTemplate A\r\nEnd\r\n", 0},
      {"Language file", kGnrlLanguage, "\n\xEF\xBB\xBFLanguage\nA = 1\n",
       "\n\xEF\xBB\xBFLanguage\nA = 1\n", 1},
  };
  // Each case is written, read again and compared with the first read in items, stored lines and
  // the file's mark. So across a save the mark neither moves nor appears nor vanishes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GNRLFile read = ReadGNRLFile(c.kind, c.input);
    EXPECT_EQ(read.items.size(), c.items);
    const std::string out = Write(read);
    EXPECT_EQ(out, c.output);
    const GNRLFile again = ReadGNRLFile(c.kind, out);
    EXPECT_EQ(again.items, read.items);
    EXPECT_EQ(Stored(again), Stored(read));
    EXPECT_EQ(again.bom, read.bom);
  }
}

TEST(GnrlWriteLanguage, ChangedItemsAreRebuiltOthersKept) {
  GNRLFile file = ReadGNRLFile(
      kGnrlLanguage,
      "Language\r\n  UnicodeFontName = \"Arial Unicode MS\"\r\n"
      "  CopyrightFont = Courier 12 Yes     ; copyright\r\n"
      "  MessageFont = \"Arial\" 10 No\r\n  Speed = 1    ; speed\r\n  Ratio = 0.7\r\nEnd\n");
  ASSERT_EQ(file.items.size(), 5u);
  auto items = file.items;
  items[0].m_strFont = "SimSun";       // was quoted: stays quoted
  items[1].m_strFont = "Courier New";  // holds a blank: quoted
  items[1].m_nPoint = 14;
  items[2].m_nBold = 1;               // was quoted
  items[3].m_strValue = "two words";  // a value with a blank is quoted too
  items[4].m_strValue = "";           // an empty value stays a value
  std::string out;
  ASSERT_TRUE(WriteGNRLFile(file, items, out));
  EXPECT_EQ(out,
            "Language\r\nUnicodeFontName = \"SimSun\"\r\n"
            "CopyrightFont = \"Courier New\" 14 Yes  ; copyright\r\n"
            "MessageFont = \"Arial\" 10 Yes\r\nSpeed = \"two words\"  ; speed\r\n"
            "Ratio = \"\"\r\nEnd\n");

  // Read back, the changed items are what was written.
  const GNRLFile again = ReadGNRLFile(kGnrlLanguage, out);
  // The read-back items equal the edited list, so the quoted "two words" and the empty quoted
  // value survive a round trip.
  EXPECT_EQ(again.items, items);

  // An item changed back to what was read is written as it was read.
  items = file.items;
  // The font is set twice and ends equal to the read one. Only that final state decides the
  // output, as the original five-blank padding in the expected line shows.
  items[1].m_strFont = "Arial";
  items[1].m_strFont = "Courier";
  ASSERT_TRUE(WriteGNRLFile(file, items, out));
  EXPECT_NE(out.find("CopyrightFont = Courier 12 Yes     ; copyright\r\n"), std::string::npos);

  // An unquoted font without a blank stays unquoted.
  items[1].m_strFont = "Tahoma";
  ASSERT_TRUE(WriteGNRLFile(file, items, out));
  // Tahoma has no blank, so it stays unquoted, but the line is rebuilt with two blanks before the
  // comment.
  EXPECT_NE(out.find("CopyrightFont = Tahoma 12 Yes  ; copyright\r\n"), std::string::npos);
}

// Rebuilding a header-template block writes each field over the line that held it. A's Font, Point
// and Bold take the new values, and Bold keeps its ";No" comment. B's Point takes -1 as given, and
// B gets no Bold line.
TEST(GnrlWriteHeaderTemplate, ItemsAsTheyNowStand) {
  GNRLFile file = ReadGNRLFile(
      kGnrlHeaderTemplate,
      "HeaderTemplate A\nFont = \"Arial\"\nPoint = 8\nBold = Yes ;No\nEnd\nHeaderTemplate B\n"
      "Point = 9\nEnd\n");
  auto items = file.items;
  items[0].m_strFont = "Courier New";
  items[0].m_nPoint = 10;
  items[0].m_nBold = 0;
  items[1].m_nPoint = -1;
  items[1].m_nBold = 1;  // B has no Bold line: none is made up
  std::string out;
  ASSERT_TRUE(WriteGNRLFile(file, items, out));
  EXPECT_EQ(out,
            "HeaderTemplate A\r\n  Font = \"Courier New\"\r\n  Point = 10\r\n  Bold = No  ;No\r\n"
            "End\r\nHeaderTemplate B\r\n  Point = -1\r\nEnd\r\n");
}
