/*
 * Tests how a text document turns a file's bytes into the pieces a view shows and writes the same
 * bytes back. The document keeps the file's encoding, its usual line end and every byte it cannot
 * show as a character. The free functions behind this are tested directly: reading and writing a
 * TextFile, the characters pieces stand for, recoding pieces for another encoding, and encoding
 * tags. Document tests run through a Fixture that owns a temporary folder and sends every message
 * box to a recorder, so shown errors can be compared. The legacy code page is a process-wide
 * setting that each codec test pins with ScopedCodePage and sets per case with SetLegacyCodePage.
 */
#include "inidoc/text_document.h"

#include <gtest/gtest.h>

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

// Members are built in declaration order and destroyed in reverse. The recorder is therefore
// installed before doc is built and still installed while doc is destroyed, so every box the
// document shows is recorded.
struct Fixture {
  TempDir dir;
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope{&boxes};
  CTVLResTextDoc doc;
};

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string ToString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// T builds a run of new text that has no bytes, so a write encodes it.
TextPiece T(std::u16string shown) { return {TextPiece::Kind::Text, std::move(shown), {}}; }
// K builds one shown unit together with the exact file bytes it was read from; a write copies
// those bytes instead of encoding the unit.
TextPiece K(char16_t symbol, std::string bytes) {
  return {TextPiece::Kind::Kept, std::u16string(1, symbol), std::move(bytes)};
}
// L builds a line end; empty bytes mark a new one, which is written as the form's usual line end.
TextPiece L(std::string bytes = {}) { return {TextPiece::Kind::LineEnd, {}, std::move(bytes)}; }

struct FileCase {
  const char* name;
  std::string bytes;
  std::u16string shown;  // what the view shows
  TextEncoding encoding;
  const char* lineEnd;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Each case gives the bytes on disk, the text the view shows with every line end as "\n", the
// detected encoding and the usual line end. An empty file, or one with no line end, gets "\r\n".
// The majority decides, so MoreLfThanCrLf, with two LF and one CR LF, gets "\n". A lone CR is
// shown as a visible character, not a break. Bytes that are no character show as U+FFFD, including
// the odd last byte of the 17-byte UTF-16 file.
const FileCase kFiles[] = {
    {"CrLf", "one\r\ntwo\r\n", u"one\ntwo\n", TextEncoding::Legacy, "\r\n"},
    {"Lf", "one\ntwo\n", u"one\ntwo\n", TextEncoding::Legacy, "\n"},
    {"NoFinalLineEnd", "one\r\ntwo", u"one\ntwo", TextEncoding::Legacy, "\r\n"},
    {"NoLineEndAtAll", "one", u"one", TextEncoding::Legacy, "\r\n"},
    {"Empty", "", u"", TextEncoding::Legacy, "\r\n"},
    {"Utf8Bom", "\xEF\xBB\xBF中文\r\nx\r\n", u"中文\nx\n", TextEncoding::Utf8Bom, "\r\n"},
    {"Utf8", "中文\nx", u"中文\nx", TextEncoding::Utf8, "\n"},
    {"Gbk", "\xD6\xD0\xCE\xC4\r\n[Section]\r\n", u"中文\n[Section]\n", TextEncoding::Legacy, "\r\n"},
    {"NulByte", std::string("a\0b\r\n", 5), std::u16string(u"a\0b\n", 4), TextEncoding::Legacy,
     "\r\n"},
    {"Utf16Le", std::string("\xFF\xFE" "a\0\r\0\n\0\x2D\x4E", 10), u"a\n中",
     TextEncoding::Utf16Le, "\r\n"},
    {"Utf16Be", std::string("\xFE\xFF\0a\0\n", 6), u"a\n", TextEncoding::Utf16Be, "\n"},
    {"Utf16LeOfOddLength",
     std::string("\xFF\xFE" "A\0B\0\x2D\x4E\r\0\n\0C\0D\0\x41", 17), u"AB中\nCD\xFFFD",
     TextEncoding::Utf16Le, "\r\n"},
    {"Utf16BeMarkAndOneByte", "\xFE\xFF\x41", u"\xFFFD", TextEncoding::Utf16Be, "\r\n"},
    {"BrokenGbk", "\xD6\xD0\xFF\xCE", u"中\xFFFD\xFFFD", TextEncoding::Legacy, "\r\n"},
    {"Utf8BomWithStrayBytes", "\xEF\xBB\xBF" "a;\xD6\xD0\r\n\xE9\xEE\xBE\x80\xED\xB2\x80\r\n",
     u"a;\xFFFD\xFFFD\n\xFFFD\xEF80\xFFFD\xFFFD\xFFFD\n", TextEncoding::Utf8Bom, "\r\n"},
    {"LoneCr", "a\rb\r\n", u"a\x240D" u"b\n", TextEncoding::Legacy, "\r\n"},
    {"LoneCrBeforeLineEnd", "a\r\r\nb\r\n", u"a\x240D\nb\n", TextEncoding::Legacy, "\r\n"},
    {"MoreLfThanCrLf", "a\nb\nc\r\n", u"a\nb\nc\n", TextEncoding::Legacy, "\n"},
};

class TextFiles : public testing::TestWithParam<FileCase> {};

}  // namespace

TEST_P(TextFiles, ShownByTheViewAndSavedUnchanged) {
  // Opening and then saving without an edit must reproduce the bytes exactly and show no box.
  // Saving under another name and extension must not change the form.
  const auto& c = GetParam();
  Fixture f;
  const std::string path = f.dir.Write("a.txt", c.bytes);
  ASSERT_TRUE(f.doc.OnOpenDocument(path));
  EXPECT_EQ(ShownText(f.doc.GetPieces()), c.shown);
  EXPECT_EQ(f.doc.GetForm().encoding, c.encoding);
  EXPECT_EQ(f.doc.GetForm().lineEnd, c.lineEnd);
  EXPECT_FALSE(f.doc.IsModified());

  const std::string copy = f.dir.File("copy.wnd");
  ASSERT_TRUE(f.doc.OnSaveDocument(copy));
  EXPECT_EQ(ReadText(copy), c.bytes);
  EXPECT_TRUE(f.boxes.shown.empty());
}

// Written piece by piece, the pieces give the very bytes, whether or not the document thinks it
// was edited.
TEST_P(TextFiles, PiecesWriteBackTheSameBytes) {
  const auto& c = GetParam();
  const TextFile file = ReadTextFile(ToBytes(c.bytes));
  Bytes out;
  ASSERT_TRUE(WriteTextFile(file.pieces, file.form, out));
  EXPECT_EQ(ToString(out), c.bytes);
  Fixture f;
  const std::string path = f.dir.Write("a.txt", c.bytes);
  ASSERT_TRUE(f.doc.OnOpenDocument(path));
  // Setting the same pieces still marks the document modified, so the save below really writes the
  // file.
  f.doc.SetPieces(f.doc.GetPieces());
  EXPECT_TRUE(f.doc.IsModified());
  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFiles, testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// What the edit control would turn into line breaks or cannot show stands in as a visible
// character that carries the file's bytes; so does a line end, and a character that the code
// page reads as one that encodes back to other bytes.
TEST(TextCodec, StandInsAndLineEndsCarryTheirBytes) {
  tvltest::ScopedCodePage codePage(936);
  // Each case gives the code page in force while reading, the file's bytes and the pieces expected
  // from them. Writing those pieces back must give the very same bytes.
  const struct {
    const char* name;
    int codePage;
    std::string bytes;
    TextPieces pieces;
  } cases[] = {
      {"a lone CR and line ends", 936, "a\rb\r\nc\n", {T(u"a"), K(u'\x240D', "\r"), T(u"b"),
                                                         L("\r\n"), T(u"c"), L("\n")}},
      {"UTF-8 separators and noncharacters", 936,
       "a\xE2\x80\xA9\xE2\x80\xA8\xEF\xB7\x90\xEF\xB7\x91\xEF\xBF\xBD",
       {T(u"a"), K(u'\xB6', "\xE2\x80\xA9"), T(u"\x2028"), K(u'\xFFFD', "\xEF\xB7\x90"),
        K(u'\xFFFD', "\xEF\xB7\x91"), T(u"\xFFFD")}},
      {"stray bytes of a UTF-8 file with its mark", 936, "\xEF\xBB\xBF\xC0\xAF\r\nz",
       {K(u'\xFFFD', "\xC0"), K(u'\xFFFD', "\xAF"), L("\r\n"), T(u"z")}},
      {"UTF-16 lone surrogates, a pair and a CR", 936,
       std::string("\xFF\xFE\x00\xD8" "a\0\x3D\xD8\x00\xDE\r\0\r\0\n\0", 16),
       {K(u'\xFFFD', std::string("\x00\xD8", 2)), T(u"a\xD83D\xDE00"),
        K(u'\x240D', std::string("\r\0", 2)), L(std::string("\r\0\n\0", 4))}},
      {"code page 950 duplicates", 950, "\xF9\xF9\xA2\xA4\xFF",
       {K(u'\x2550', "\xF9\xF9"), T(u"\x2550"), K(u'\xFFFD', "\xFF")}},
      {"a GBK lead byte before a line end", 936, "a\x81\r\n",
       {T(u"a"), K(u'\xFFFD', "\x81"), L("\r\n")}},
      {"the odd last byte of a UTF-16 file", 936, std::string("\xFF\xFE" "a\0\r\0\xD8", 7),
       {T(u"a"), K(u'\x240D', std::string("\r\0", 2)), K(u'\xFFFD', "\xD8")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLegacyCodePage(c.codePage);
    const TextFile file = ReadTextFile(ToBytes(c.bytes));
    EXPECT_EQ(file.pieces, c.pieces);
    Bytes out;
    ASSERT_TRUE(WriteTextFile(file.pieces, file.form, out));
    EXPECT_TRUE(ToString(out) == c.bytes);
  }
}

// Other programs get the character each stand-in stands for in its file's encoding; only bytes
// that are no character give U+FFFD.
TEST(TextCodec, StandInsGiveTheCharactersTheyStandFor) {
  // CharactersOf gives what a kept piece stands for in its file's encoding. For example, the UTF-8
  // bytes of U+FDD0 come back as U+FDD0 and a lone CR as "\r", while a stray C0 byte gives U+FFFD.
  tvltest::ScopedCodePage codePage(936);
  const struct {
    const char* name;
    int codePage;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"UTF-8 with its mark", 936, "\xEF\xBB\xBF" "a\r\xE2\x80\xA9\xEF\xB7\x90\xEF\xB7\x91\xC0\r\n\xEF\xBF\xBD",
       u"a\r\x2029\xFDD0\xFDD1\xFFFD\n\xFFFD"},
      {"UTF-16 BE, an odd last byte", 936,
       std::string("\xFE\xFF\0\r\x20\x29\xFD\xD0\xD8\x00\xD8\x3D\xDE\x00\0\n\x41", 17),
       u"\r\x2029\xFDD0\xFFFD\xD83D\xDE00\n\xFFFD"},
      {"GBK", 936, "\xD6\xD0\r\x81\xFF", u"中\r\xFFFD\xFFFD"},
      {"Big5", 950, "\xF9\xF9\r\n\xFF", u"\x2550\n\xFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLegacyCodePage(c.codePage);
    const TextFile file = ReadTextFile(ToBytes(c.bytes));
    EXPECT_EQ(CharactersOf(file.pieces, file.form), c.text);
    // The file's code page, not the setting's.
    SetLegacyCodePage(c.codePage == 936 ? 950 : 936);
    EXPECT_EQ(CharactersOf(file.pieces, file.form), c.text);
  }
}

// Pieces carry bytes only into a file of the same encoding and code page; into another they are
// the characters they stand for, in that file's encoding.
TEST(TextCodec, PiecesRecodedForAnotherEncoding) {
  tvltest::ScopedCodePage codePage(936);
  // A tag made from a form must read back to a form with the same tag. The refused list shows a
  // tag needs a known number after a lower-case "cp", and "utf-16" must state its byte order.
  for (const TextFileForm& form :
       {TextFileForm{TextEncoding::Utf8Bom, "\r\n", 0}, TextFileForm{TextEncoding::Utf16Be, "\n", 0},
        TextFileForm{TextEncoding::Legacy, "\r\n", 950}}) {
    TextFileForm back;
    ASSERT_TRUE(FormOfEncodingTag(EncodingTag(form), back));
    EXPECT_EQ(EncodingTag(back), EncodingTag(form));
  }
  EXPECT_EQ(EncodingTag({TextEncoding::Legacy, "\r\n", 950}), "cp950");
  TextFileForm none;
  for (const char* tag : {"", "cp", "cp0", "cpx", "utf-16", "cp9999999", "CP936"})
    EXPECT_FALSE(FormOfEncodingTag(tag, none)) << tag;

  // A little-endian UTF-16 file with a lone CR, separators, a noncharacter, a lone surrogate, a CR
  // LF and an odd last byte, recoded for three other forms.
  const TextFile le = ReadTextFile(
      ToBytes(std::string("\xFF\xFE" "a\0\r\0\x29\x20\xD0\xFD\x00\xDC\r\0\n\0" "b\0\x41", 19)));
  const TextFileForm gbk{TextEncoding::Legacy, "\r\n", 936};
  const struct {
    const char* name;
    TextFileForm to;
    TextPieces pieces;
  } cases[] = {
      {"UTF-8", {TextEncoding::Utf8, "\n", 0},
       {T(u"a"), K(u'\x240D', "\r"), K(u'\xB6', "\xE2\x80\xA9"), K(u'\xFFFD', "\xEF\xB7\x90"),
        T(u"\xFFFD"), L(), T(u"b\xFFFD")}},
      {"UTF-16 BE", {TextEncoding::Utf16Be, "\n", 0},
       {T(u"a"), K(u'\x240D', std::string("\0\r", 2)), K(u'\xB6', "\x20\x29"),
        K(u'\xFFFD', "\xFD\xD0"), T(u"\xFFFD"), L(), T(u"b\xFFFD")}},
      {"code page 936", gbk, {T(u"a"), K(u'\x240D', "\r"), L(), T(u"\xFFFD\xFFFD"), L(), T(u"b\xFFFD")}},
  };
  // Recoded for UTF-8 or UTF-16 BE, a kept piece keeps its shown unit but takes the bytes of its
  // character in the new encoding. Bytes that were no character become plain U+FFFD text, and the
  // line end loses its bytes so that the new form's usual one is written. Code page 936 cannot
  // hold the separator or the noncharacter, so they become U+FFFD text too.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecodePieces(le.pieces, le.form, c.to), c.pieces);
  }
  // Between code pages: what code page 950 reads as U+2550 is that character in 936.
  SetLegacyCodePage(950);
  const TextFile big5 = ReadTextFile(ToBytes("\xF9\xF9\xFF\r"));
  EXPECT_EQ(RecodePieces(big5.pieces, big5.form, gbk),
            (TextPieces{T(u"\x2550\xFFFD"), K(u'\x240D', "\r")}));
}

// Every byte sequence of a code page comes back as it was, with and without a character typed in
// front.
TEST(TextCodec, EveryByteOfEachCodePageComesBackThroughAnEdit) {
  tvltest::ScopedCodePage codePage(936);
  // The leading "x" is followed by 128 lines, one per lead byte from 0x80 to 0xFF. Each line pairs
  // that lead with every trail byte from 0x40 to 0xFF, 192 pairs or 384 bytes, and then CR LF.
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
    TextFile file = ReadTextFile(ToBytes(all));
    ASSERT_EQ(file.form.encoding, TextEncoding::Legacy);
    Bytes out;
    ASSERT_TRUE(WriteTextFile(file.pieces, file.form, out));
    EXPECT_TRUE(ToString(out) == all);
    std::string typed;
    // typed is computed in the code page in force, so the check that only those bytes are
    // prepended holds for both 936 and 950.
    ASSERT_TRUE(Utf8ToLegacy("中", typed));
    // A new character in front must not join with the kept bytes after it; writing must prepend
    // only its own encoding.
    file.pieces.insert(file.pieces.begin(), T(u"中"));
    ASSERT_TRUE(WriteTextFile(file.pieces, file.form, out));
    EXPECT_TRUE(ToString(out) == typed + all);
  }
}

// A file keeps the code page it was read with: a change of the setting while it is open neither
// re-encodes its characters nor writes what the user types in the new one.
TEST(TextCodec, AFileKeepsTheCodePageItWasReadWith) {
  tvltest::ScopedCodePage codePage(936);
  const std::string gbk = "\xD6\xD0\xCE\xC4\r\n";  // 中文 in GBK
  TextFile file = ReadTextFile(ToBytes(gbk));
  ASSERT_EQ(file.form.encoding, TextEncoding::Legacy);
  // The form read with code page 936 keeps that page, so after the switch to 950 the typed 文 is
  // still written as its 936 bytes CE C4.
  SetLegacyCodePage(950);
  file.pieces.insert(file.pieces.begin(), T(u"文"));
  Bytes out;
  ASSERT_TRUE(WriteTextFile(file.pieces, file.form, out));
  EXPECT_TRUE(ToString(out) == "\xCE\xC4" + gbk);
  // The name shown to the user carries the page number stored in the form, not the current
  // setting's.
  EXPECT_EQ(EncodingName(file.form), "代码页 936");
}

// Only what is new is encoded: a new line end is the file's usual one, a new character is
// encoded, and one the encoding cannot hold refuses the whole text. A lone surrogate is new text
// like any other: it is no byte, whatever its number.
TEST(TextCodec, NewTextIsEncodedAndRefusedWhenItCannotBe) {
  tvltest::ScopedCodePage codePage(936);
  const struct {
    const char* name;
    TextEncoding encoding;
    const char* lineEnd;
    TextPieces pieces;
    // An empty string here marks a case whose write must fail; bad then holds the UTF-8 of the
    // first character that could not be encoded.
    std::string bytes;  // empty: refused
    std::string bad;
  } cases[] = {
      {"code page, kept and new line ends", TextEncoding::Legacy, "\n",
       {T(u"中"), L("\r\n"), T(u"文"), L(), K(u'\xFFFD', "\xFF")},
       "\xD6\xD0\r\n\xCE\xC4\n\xFF", ""},
      {"UTF-8 with its mark", TextEncoding::Utf8Bom, "\r\n", {T(u"中"), L()},
       "\xEF\xBB\xBF\xE4\xB8\xAD\r\n", ""},
      {"UTF-16 BE holds a lone surrogate", TextEncoding::Utf16Be, "\r\n", {T(u"\xDC80"), L()},
       std::string("\xFE\xFF\xDC\x80\0\r\0\n", 8), ""},
      {"UTF-8 refuses a lone surrogate", TextEncoding::Utf8, "\n", {T(u"a\xDC80")}, "",
       "\xED\xB2\x80"},
      {"the code page refuses a lone surrogate", TextEncoding::Legacy, "\r\n", {T(u"\xDCFF")}, "",
       "\xED\xB3\xBF"},
      {"the code page refuses what it lacks", TextEncoding::Legacy, "\r\n",
       {T(u"a"), K(u'\xFFFD', "\xFF"), T(u"\xD83D\xDE00")}, "", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out;
    std::string bad;
    // A failed write reports the offending character through the optional last argument.
    const bool ok = WriteTextFile(c.pieces, {c.encoding, c.lineEnd}, out, &bad);
    EXPECT_EQ(ok, !c.bytes.empty());
    if (ok) {
      EXPECT_TRUE(ToString(out) == c.bytes);
    } else {
      EXPECT_EQ(bad, c.bad);
    }
  }
}

TEST(TextDocument, CharacterTheEncodingCannotHoldRefusesTheSave) {
  // The refused save must leave the file's bytes and the modified flag as they were and show
  // exactly one box. That box names the character in UTF-8 and the encoding's display name, under
  // the application's caption.
  Fixture f;
  const std::string path = f.dir.Write("a.ini", "[Section]\r\n");
  ASSERT_TRUE(f.doc.OnOpenDocument(path));
  f.doc.SetPieces({T(u"[Section]"), L(), T(u"; 中文 \xD83D\xDE00"), L()});
  EXPECT_FALSE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), "[Section]\r\n");
  EXPECT_TRUE(f.doc.IsModified());
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0].text,
            Format(LoadResString(IDS_INIDOC_CANNOT_ENCODE), "\xF0\x9F\x98\x80", "代码页 936"));
  EXPECT_EQ(f.boxes.shown[0].caption, LoadResString(IDS_APP_NAME));

  // Once the character is gone the save goes through.
  f.doc.SetPieces({T(u"[Section]"), L("\r\n"), T(u"; 中文"), L()});
  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  // The kept line end and the new one both come out as CR LF, and 中文 is written in code page 936.
  EXPECT_EQ(ReadText(path), "[Section]\r\n; \xD6\xD0\xCE\xC4\r\n");
}

TEST(TextDocument, SizeLimitIsOneMegabyteLessOne) {
  // 0xFFFFF bytes (1,048,575) still open. 0x100000 bytes (1,048,576) is refused with a warning,
  // and the document keeps the pieces and path of the file it had before.
  Fixture f;
  const std::string fits = f.dir.Write("fits.txt", std::string(0xFFFFF, 'a'));
  ASSERT_TRUE(f.doc.OnOpenDocument(fits));
  EXPECT_EQ(ShownText(f.doc.GetPieces()).size(), 0xFFFFFu);
  EXPECT_TRUE(f.boxes.shown.empty());

  const std::string big = f.dir.Write("big.txt", std::string(0x100000, 'b'));
  EXPECT_FALSE(f.doc.OnOpenDocument(big));
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0], (MessageBoxRequest{"该文件太大，无法打开。", "TVLResEditor",
                                                 MbIcon::Warning, MbButtons::Ok}));
  EXPECT_EQ(ShownText(f.doc.GetPieces()).size(), 0xFFFFFu);  // nothing of the refused file
  EXPECT_EQ(f.doc.GetPathName(), fits);
}

TEST(TextDocument, ReadAndWriteFailuresAreReported) {
  // Each failure shows one box holding the path and the reason. The failed save below leaves the
  // document modified.
  Fixture f;
  EXPECT_FALSE(f.doc.OnOpenDocument(f.dir.File("missing.txt")));
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_NE(f.boxes.shown[0].text.find("missing.txt"), std::string::npos);

  ASSERT_TRUE(f.doc.OnNewDocument());
  f.doc.SetPieces({T(u"x")});
  EXPECT_FALSE(f.doc.OnSaveDocument(f.dir.File("no/such/folder.txt")));
  ASSERT_EQ(f.boxes.shown.size(), 2u);
  // The path once, then the reason in Chinese.
  EXPECT_EQ(f.boxes.shown[0].text,
            "无法读取文件“" + f.dir.File("missing.txt") + "”：文件或文件夹不存在");
  EXPECT_EQ(f.boxes.shown[1].text, "无法保存文件“" + f.dir.File("no/such/folder.txt") +
                                       "”：文件或文件夹不存在\n原有文件没有改动。");
  EXPECT_TRUE(f.doc.IsModified());
}

TEST(TextDocument, NewDocumentSavesInTheCodePageWithCrLf) {
  // A new document starts with no pieces. Its new line ends are written as CR LF, and a successful
  // save sets the document's path to the saved file.
  Fixture f;
  ASSERT_TRUE(f.doc.OnNewDocument());
  EXPECT_TRUE(f.doc.GetPieces().empty());
  f.doc.SetPieces({T(u"中"), L(), T(u"文")});
  const std::string path = f.dir.File("new.txt");
  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), "\xD6\xD0\r\n\xCE\xC4");
  EXPECT_EQ(f.doc.GetPathName(), path);
}
