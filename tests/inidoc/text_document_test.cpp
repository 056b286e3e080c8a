#include "inidoc/text_document.h"

#include <gtest/gtest.h>

#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/resources.h"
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
    // Bytes that start no character of the code page travel as U+EF80 + (byte - 0x80).
    {"BrokenGbk", "\xD6\xD0\xFF\xCE", "中\xEE\xBF\xBF\xEE\xBF\x8E", TextEncoding::Legacy, "\r\n"},
    {"LoneCr", "a\rb\r\n", "a\rb\n", TextEncoding::Legacy, "\r\n"},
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

TEST(TextDocument, EditedTextIsWrittenInTheFilesEncodingAndLineEnds) {
  const struct {
    std::string bytes;
    std::string edited;
    std::string saved;
  } cases[] = {
      {"\xD6\xD0\r\n", "中文\n新行\n", "\xD6\xD0\xCE\xC4\r\n\xD0\xC2\xD0\xD0\r\n"},
      {"中\n", "中文\n", "中文\n"},
      {"\xEF\xBB\xBFx", "y\nz", "\xEF\xBB\xBFy\r\nz"},
      // Mixed line ends: the more frequent one wins for an edited text.
      {"a\nb\nc\r\n", "a\nb\nc\nd", "a\nb\nc\nd"},
      // A broken byte survives an edit elsewhere in the text.
      {"\xFFok", "\xEE\xBF\xBFok!", "\xFFok!"},
      {std::string("\xFF\xFE"
                   "a\0",
                   4),
       "b",
       std::string("\xFF\xFE"
                   "b\0",
                   4)},
  };
  for (const auto& c : cases) {
    Fixture f;
    const std::string path = f.dir.Write("a.txt", c.bytes);
    ASSERT_TRUE(f.doc.OnOpenDocument(path));
    f.doc.SetText(c.edited);
    EXPECT_TRUE(f.doc.IsModified());
    ASSERT_TRUE(f.doc.OnSaveDocument(path));
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(ReadText(path), c.saved) << c.edited;
    EXPECT_EQ(f.doc.GetText(), c.edited);
  }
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
