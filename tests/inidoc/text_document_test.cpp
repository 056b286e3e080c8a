#include "inidoc/text_document.h"

#include <gtest/gtest.h>

#include "inidoc/text_diff.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"
#include "tests/common/code_page.h"
#include "tests/common/temp_dir.h"

using namespace tvl;
using tvltest::ReadText;
using tvltest::TempDir;

namespace {

struct Fixture {
  TempDir dir;
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope{&boxes};
  CTVLResTextDoc doc;
};

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct FileCase {
  const char* name;
  std::string bytes;
  std::string text;  // what the view is given
  TextEncoding encoding;
  const char* lineEnd;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

const FileCase kFiles[] = {
    {"CrLf", "one\r\ntwo\r\n", "one\ntwo\n", TextEncoding::Legacy, "\r\n"},
    {"Lf", "one\ntwo\n", "one\ntwo\n", TextEncoding::Legacy, "\n"},
    {"NoFinalLineEnd", "one\r\ntwo", "one\ntwo", TextEncoding::Legacy, "\r\n"},
    {"NoLineEndAtAll", "one", "one", TextEncoding::Legacy, "\r\n"},
    {"Empty", "", "", TextEncoding::Legacy, "\r\n"},
    {"Utf8Bom", "\xEF\xBB\xBF中文\r\nx\r\n", "中文\nx\n", TextEncoding::Utf8Bom, "\r\n"},
    {"Utf8", "中文\nx", "中文\nx", TextEncoding::Utf8, "\n"},
    {"Gbk", "\xD6\xD0\xCE\xC4\r\n[Section]\r\n", "中文\n[Section]\n", TextEncoding::Legacy, "\r\n"},
    {"NulByte", std::string("a\0b\r\n", 5), std::string("a\0b\n", 4), TextEncoding::Legacy, "\r\n"},
    {"Utf16Le",
     std::string("\xFF\xFE"
                 "a\0\r\0\n\0\x2D\x4E",
                 10),
     "a\n中", TextEncoding::Utf16Le, "\r\n"},
    {"Utf16Be", std::string("\xFE\xFF\0a\0\n", 6), "a\n", TextEncoding::Utf16Be, "\n"},
    // Bytes that start no character travel as the lone surrogates U+DC00 + byte.
    {"BrokenGbk", "\xD6\xD0\xFF\xCE", "中\xED\xB3\xBF\xED\xB3\x8E", TextEncoding::Legacy, "\r\n"},
    // A UTF-8 file with its mark holding a GBK comment, a Latin-1 é, a real U+EF80 and the bytes
    // of a carrier's own form: only the bytes that are no UTF-8 are carried, each on its own.
    {"Utf8BomWithStrayBytes",
     "\xEF\xBB\xBF" "a;\xD6\xD0\r\n\xE9\xEE\xBE\x80\xED\xB2\x80\r\n",
     "a;\xED\xB3\x96\xED\xB3\x90\n\xED\xB3\xA9\xEE\xBE\x80\xED\xB3\xAD\xED\xB2\xB2\xED\xB2\x80\n",
     TextEncoding::Utf8Bom, "\r\n"},
    {"LoneCr", "a\rb\r\n", "a\rb\n", TextEncoding::Legacy, "\r\n"},
    // A lone CR right before a line end stays a character of the text.
    {"LoneCrBeforeLineEnd", "a\r\r\nb\r\n", "a\r\nb\n", TextEncoding::Legacy, "\r\n"},
};

class TextFiles : public testing::TestWithParam<FileCase> {};

}  // namespace

TEST_P(TextFiles, DecodedForTheViewAndSavedUnchanged) {
  const auto& c = GetParam();
  Fixture f;
  const std::string path = f.dir.Write("a.txt", c.bytes);
  ASSERT_TRUE(f.doc.OnOpenDocument(path));
  EXPECT_EQ(f.doc.GetText(), c.text);
  EXPECT_EQ(f.doc.GetForm().encoding, c.encoding);
  EXPECT_EQ(f.doc.GetForm().lineEnd, c.lineEnd);
  EXPECT_FALSE(f.doc.IsModified());

  const std::string copy = f.dir.File("copy.wnd");
  ASSERT_TRUE(f.doc.OnSaveDocument(copy));
  EXPECT_EQ(ReadText(copy), c.bytes);
  EXPECT_TRUE(f.boxes.shown.empty());
}

TEST_P(TextFiles, EncodedBackTheSameWay) {
  const auto& c = GetParam();
  TextFileForm form;
  const std::string text = DecodeTextFile(ToBytes(c.bytes), form);
  Bytes out;
  ASSERT_TRUE(EncodeTextFile(text, form, out));
  EXPECT_EQ(std::string(out.begin(), out.end()), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFiles, testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Every byte sequence of a code page, decoded and encoded back, with and without a character typed
// in front: the bytes the user did not touch come back as they were. Code page 950 gives ten
// characters for two byte pairs each (F9F9 and A2A4 both read as U+2550).
TEST(TextCodec, EveryByteOfEachCodePageComesBackThroughAnEdit) {
  tvltest::ScopedCodePage codePage(936);
  std::string all = "x";
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0x40; trail <= 0xFF; ++trail) {
      all += static_cast<char>(lead);
      all += static_cast<char>(trail);
    }
    all += "\r\n";
  }
  for (const int codePage : {936, 950}) {
    SCOPED_TRACE(codePage);
    SetLegacyCodePage(codePage);
    TextFileForm form;
    const std::string text = DecodeTextFile(ToBytes(all), form);
    ASSERT_EQ(form.encoding, TextEncoding::Legacy);
    Bytes out;
    ASSERT_TRUE(EncodeTextFile(text, form, out));
    EXPECT_TRUE(std::string(out.begin(), out.end()) == all);
    std::string typed;
    ASSERT_TRUE(Utf8ToLegacy("中", typed));
    ASSERT_TRUE(EncodeTextFile("中" + text, form, out));
    EXPECT_TRUE(std::string(out.begin(), out.end()) == typed + all);
  }
  SetLegacyCodePage(950);
  TextFileForm form;
  EXPECT_EQ(DecodeTextFile(ToBytes("\xA2\xA4\xF9\xF9"), form), "═\xED\xB3\xB9\xED\xB3\xB9");
}

TEST(TextCodec, SurrogateThatCarriesNoByteCannotBeWritten) {
  for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Legacy}) {
    TextFileForm form;
    form.encoding = encoding;
    Bytes out;
    std::string bad;
    EXPECT_FALSE(EncodeTextFile("a\xED\xA0\x80", form, out, &bad));  // U+D800
    EXPECT_EQ(bad, "\xED\xA0\x80");
    ASSERT_TRUE(EncodeTextFile("a\xED\xB2\x80", form, out));          // carries 0x80
    EXPECT_EQ(out.back(), 0x80);
  }
}

// An edited text is compared with the file line by line: every line the user did not change is
// written as it was read, with its own line end; a changed line is encoded with the line end it
// had; a new line gets the file's usual line end.
TEST(TextDocument, EditedTextKeepsEveryLineTheUserDidNotChange) {
  const struct {
    const char* name;
    std::string bytes;
    std::string edited;
    std::string saved;
  } cases[] = {
      {"code page", "\xD6\xD0\r\n", "中文\n新行\n", "\xD6\xD0\xCE\xC4\r\n\xD0\xC2\xD0\xD0\r\n"},
      {"UTF-8", "中\n", "中文\n", "中文\n"},
      {"UTF-8 with its mark, a new line", "\xEF\xBB\xBFx", "y\nz", "\xEF\xBB\xBFy\r\nz"},
      {"a line added to mixed line ends", "a\nb\nc\r\n", "a\nb\nc\nd", "a\nb\nc\r\nd"},
      {"an edited line keeps its line end", "a\r\nb\nc\r\nd\r\n", "a\nbX\nc\nd\n",
       "a\r\nbX\nc\r\nd\r\n"},
      {"lines inserted before others", "a\nb\r\nc\n", "new\na\nb\nc\n", "new\na\nb\r\nc\n"},
      {"lines deleted", "a\r\nb\nc\r\nd\n", "a\nd\n", "a\r\nd\n"},
      {"a line split in two", "ab\nx\r\ny\r\n", "a\nb\nx\ny\n", "a\nb\r\nx\r\ny\r\n"},
      {"two lines joined", "a\nb\r\nc\r\n", "ab\nc\n", "ab\nc\r\n"},
      {"the last line followed by a new one", "a\nb", "a\nb\nc", "a\nb\nc"},
      {"the last line end removed", "a\r\nb\r\n", "a\nb", "a\r\nb"},
      {"a lone CR before a line end in a LF file", "x\na\r\r\nb\n", "x!\na\r\nb\n",
       "x!\na\r\r\nb\n"},
      {"a broken byte survives an edit elsewhere", "\xFFok", "\xED\xB3\xBFok!", "\xFFok!"},
      {"a broken byte in a line left alone", "\xFF\r\nok", "\xED\xB3\xBF\nok!", "\xFF\r\nok!"},
      {"UTF-16", std::string("\xFF\xFE" "a\0", 4), "b", std::string("\xFF\xFE" "b\0", 4)},
      {"UTF-16 line ends", std::string("\xFF\xFE" "a\0\n\0b\0\r\0\n\0", 12), "a\nb\nc",
       std::string("\xFF\xFE" "a\0\n\0b\0\r\0\n\0c\0", 14)},
      {"everything deleted", "a\r\nb\n", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    const std::string path = f.dir.Write("a.txt", c.bytes);
    ASSERT_TRUE(f.doc.OnOpenDocument(path));
    f.doc.SetText(c.edited);
    EXPECT_TRUE(f.doc.IsModified());
    ASSERT_TRUE(f.doc.OnSaveDocument(path));
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(ReadText(path), c.saved);
    EXPECT_EQ(f.doc.GetText(), c.edited);
    EXPECT_EQ(f.doc.GetFileText(), c.edited);
  }
}

// Code page 950 reads F9F9 as the character that A2A4 encodes: a line the user did not change
// keeps its F9F9, an edited line keeps the pair as its carriers.
TEST(TextDocument, CodePageDuplicatesSurviveAnEdit) {
  tvltest::ScopedCodePage codePage(950);
  Fixture f;
  const std::string path = f.dir.Write("a.txt", "\xF9\xF9\xA2\xA4\r\n\xF9\xF9\r\n");
  ASSERT_TRUE(f.doc.OnOpenDocument(path));
  std::string text = f.doc.GetText();
  text.insert(text.find('\n') + 1, "x");
  f.doc.SetText(text);
  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), "\xF9\xF9\xA2\xA4\r\nx\xF9\xF9\r\n");
}

// A save is what the next one compares with: its lines and their places in the bytes written.
TEST(TextDocument, SavedFileIsWhatTheNextEditIsComparedWith) {
  Fixture f;
  const std::string path = f.dir.Write("a.txt", "a\r\nb\n");
  ASSERT_TRUE(f.doc.OnOpenDocument(path));
  f.doc.SetText("aaaa\nb\n");
  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), "aaaa\r\nb\n");
  f.doc.SetText("aaaa\nb\nc");
  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), "aaaa\r\nb\nc");
  f.doc.SetText("aaaa\nb\nc\nd");
  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), "aaaa\r\nb\nc\r\nd");
}

// The places of a file's lines in its bytes, in every encoding.
TEST(TextCodec, LinesAreFoundInTheBytes) {
  TextFile file = ReadTextFile(ToBytes("\xEF\xBB\xBF" "a\r\n\rb\nc"));
  EXPECT_EQ(file.text, "a\n\rb\nc");
  ASSERT_EQ(file.lines.size(), 3u);
  EXPECT_EQ((std::vector<std::size_t>{file.lines[0].begin, file.lines[0].end, file.lines[0].next}),
            (std::vector<std::size_t>{3, 4, 6}));
  EXPECT_EQ((std::vector<std::size_t>{file.lines[1].begin, file.lines[1].end, file.lines[1].next}),
            (std::vector<std::size_t>{6, 8, 9}));
  EXPECT_EQ((std::vector<std::size_t>{file.lines[2].begin, file.lines[2].end, file.lines[2].next}),
            (std::vector<std::size_t>{9, 10, 10}));
  // In UTF-16 a line ends at a unit 0x000A, not at a byte 0A of another unit.
  file = ReadTextFile(ToBytes(std::string("\xFE\xFF\0a\0\r\0\n\x0A\x0D", 10)));
  EXPECT_EQ(file.form.encoding, TextEncoding::Utf16Be);
  EXPECT_EQ(file.text, "a\n\xE0\xA8\x8D");
  ASSERT_EQ(file.lines.size(), 2u);
  EXPECT_EQ((std::vector<std::size_t>{file.lines[0].begin, file.lines[0].end, file.lines[0].next}),
            (std::vector<std::size_t>{2, 4, 8}));
  EXPECT_EQ((std::vector<std::size_t>{file.lines[1].begin, file.lines[1].end, file.lines[1].next}),
            (std::vector<std::size_t>{8, 10, 10}));
}

// Which items an edit kept: always equal items, in order on both sides; every item an edit left
// alone is found, also among many changes.
TEST(TextDiff, MatchSequences) {
  const auto kept = [](const std::vector<int>& a, const std::vector<int>& b) {
    const MatchedPairs pairs = MatchSequences(a, b);
    for (std::size_t k = 0; k < pairs.size(); ++k) {
      EXPECT_EQ(a[pairs[k].first], b[pairs[k].second]);
      if (k > 0) {
        EXPECT_LT(pairs[k - 1].first, pairs[k].first);
        EXPECT_LT(pairs[k - 1].second, pairs[k].second);
      }
    }
    return pairs;
  };
  using P = MatchedPairs;
  EXPECT_EQ(kept({1, 2, 3}, {1, 2, 3}), (P{{0, 0}, {1, 1}, {2, 2}}));
  EXPECT_EQ(kept({}, {1}), P{});
  EXPECT_EQ(kept({1}, {}), P{});
  EXPECT_EQ(kept({1, 2, 3}, {1, 9, 2, 3}), (P{{0, 0}, {1, 2}, {2, 3}}));
  EXPECT_EQ(kept({1, 2, 3, 4}, {1, 4}), (P{{0, 0}, {3, 1}}));
  EXPECT_EQ(kept({1, 2, 3}, {1, 8, 3}), (P{{0, 0}, {2, 2}}));
  EXPECT_EQ(kept({1, 2, 3, 4, 5, 6}, {5, 1, 2, 3, 4, 6}).size(), 5u);
  EXPECT_EQ(kept({7, 7, 1, 7, 7}, {7, 1, 7, 2, 7, 7}).size(), 4u);

  // Every third of 30,000 items changed: far more changes than a shortest edit is looked for.
  std::vector<int> a(30000), b;
  for (int i = 0; i < 30000; ++i) a[i] = i;
  b = a;
  for (std::size_t i = 1; i < b.size(); i += 3) b[i] = -1 - static_cast<int>(i);
  EXPECT_EQ(kept(a, b).size(), 20000u);
  // A line inserted in each of many stretches of the same repeated lines.
  a.assign(20000, 0);
  for (std::size_t i = 0; i < a.size(); i += 2) a[i] = 1;
  b = a;
  b.insert(b.begin() + 10000, 5);
  b.insert(b.begin() + 15000, 6);
  EXPECT_EQ(kept(a, b).size(), 20000u);
  // No two alike: whatever is matched is matched right.
  std::vector<int> c(50000), d(50000);
  unsigned seed = 1;
  for (auto* v : {&c, &d})
    for (int& x : *v) x = static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 4;
  kept(c, d);
}

TEST(TextDocument, SameTextIsNoChange) {
  Fixture f;
  ASSERT_TRUE(f.doc.OnOpenDocument(f.dir.Write("a.txt", "a\nb\r\n")));
  f.doc.SetText(f.doc.GetText());
  EXPECT_FALSE(f.doc.IsModified());
  ASSERT_TRUE(f.doc.OnSaveDocument(f.dir.File("a.txt")));
  EXPECT_EQ(ReadText(f.dir.File("a.txt")), "a\nb\r\n");  // mixed line ends kept
}

TEST(TextDocument, CharacterTheEncodingCannotHoldRefusesTheSave) {
  Fixture f;
  const std::string path = f.dir.Write("a.ini", "[Section]\r\n");
  ASSERT_TRUE(f.doc.OnOpenDocument(path));
  f.doc.SetText("[Section]\n; 中文 \xF0\x9F\x98\x80\n");
  EXPECT_FALSE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), "[Section]\r\n");
  EXPECT_TRUE(f.doc.IsModified());
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0].text,
            Format(LoadResString(IDS_INIDOC_CANNOT_ENCODE), "\xF0\x9F\x98\x80", "代码页 936"));
  EXPECT_EQ(f.boxes.shown[0].caption, LoadResString(IDS_APP_NAME));

  // Once the character is gone the save goes through.
  f.doc.SetText("[Section]\n; 中文\n");
  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), "[Section]\r\n; \xD6\xD0\xCE\xC4\r\n");
}

TEST(TextDocument, SizeLimitIsOneMegabyteLessOne) {
  Fixture f;
  const std::string fits = f.dir.Write("fits.txt", std::string(0xFFFFF, 'a'));
  ASSERT_TRUE(f.doc.OnOpenDocument(fits));
  EXPECT_EQ(f.doc.GetText().size(), 0xFFFFFu);
  EXPECT_TRUE(f.boxes.shown.empty());

  const std::string big = f.dir.Write("big.txt", std::string(0x100000, 'b'));
  EXPECT_FALSE(f.doc.OnOpenDocument(big));
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0], (MessageBoxRequest{"该文件太大，无法打开。", "TVLResEditor",
                                                 MbIcon::Warning, MbButtons::Ok}));
  EXPECT_EQ(f.doc.GetText().size(), 0xFFFFFu);  // the document holds nothing of the refused file
  EXPECT_EQ(f.doc.GetPathName(), fits);
}

TEST(TextDocument, ReadAndWriteFailuresAreReported) {
  Fixture f;
  EXPECT_FALSE(f.doc.OnOpenDocument(f.dir.File("missing.txt")));
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_NE(f.boxes.shown[0].text.find("missing.txt"), std::string::npos);

  ASSERT_TRUE(f.doc.OnNewDocument());
  f.doc.SetText("x");
  EXPECT_FALSE(f.doc.OnSaveDocument(f.dir.File("no/such/folder.txt")));
  ASSERT_EQ(f.boxes.shown.size(), 2u);
  // The path once, then the reason in Chinese.
  EXPECT_EQ(f.boxes.shown[0].text,
            "无法读取文件“" + f.dir.File("missing.txt") + "”：文件或文件夹不存在");
  EXPECT_EQ(f.boxes.shown[1].text, "无法保存文件“" + f.dir.File("no/such/folder.txt") +
                                       "”：文件或文件夹不存在\n原文件未被改动。");
  EXPECT_TRUE(f.doc.IsModified());
}

TEST(TextDocument, NewDocumentSavesInTheCodePageWithCrLf) {
  Fixture f;
  ASSERT_TRUE(f.doc.OnNewDocument());
  EXPECT_EQ(f.doc.GetText(), "");
  f.doc.SetText("中\n文");
  const std::string path = f.dir.File("new.txt");
  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), "\xD6\xD0\r\n\xCE\xC4");
  EXPECT_EQ(f.doc.GetPathName(), path);
}
