/*
 * Tests the document for two general ini kinds, HeaderTemplate and Language, where the kind comes
 * from the file name, case-insensitively. Opening parses lines into GNRLItem rows, and ModifyItem
 * or ApplyCellText change one row by index. Each change records an undo step that UndoRedo walks
 * in both directions, keeping at most fifty. OnSaveDocument writes through a replace-by-rename and
 * refuses when nothing was read. Text cells are decoded from the legacy code page for display and
 * encoded back on edit, while UTF-8 files stay UTF-8. Fixture ties a temporary folder, captured
 * message boxes and one document together.
 */
#include "inidoc/gnrl_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>


#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"
#include "settings/code_page.h"
#include "tests/common/samples.h"
#include "tests/inidoc/gnrl_items.h"
#include "tests/common/code_page.h"
#include "tests/common/temp_dir.h"

using namespace tvl;
using tvltest::Item;
using tvltest::ReadText;
using tvltest::TempDir;
namespace fs = std::filesystem;

namespace {

// Kept as raw bytes so tests can check that the document stores the encoded form, not the
// displayed text.
const std::string kSong = "\xCB\xCE\xCC\xE5";  // 宋体 in GBK
const std::string kHei = "\xBA\xDA\xCC\xE5";   // 黑体 in GBK

// boxes is declared before scope so the recording service exists before it is installed.
struct Fixture {
  TempDir dir;
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope{&boxes};
  CTVLResGNRLDoc doc;

  // Opens a file of the given name and bytes; fails the test when it does not open.
  std::string Open(const std::string& name, const std::string& bytes) {
    const std::string path = dir.Write(name, bytes);
    EXPECT_TRUE(doc.OnOpenDocument(path));
    return path;
  }
};

// Every .ini of the shared samples and of $TVL_SAMPLES_DIR, each once.
std::vector<fs::path> SampleInis() { return tvltest::AllSampleFiles("ini", ".ini"); }

}  // namespace

// The first save may normalise the file. Reading it again must give the same items, and saving
// that must give byte-identical text. Samples of neither kind are skipped, and tried turns an
// empty run into a skip.
TEST(GnrlSamples, ReadSaveReadSaveGivesTheSameBytesAndItems) {
  int tried = 0;
  for (const auto& sample : SampleInis()) {
    const std::string name = sample.filename().string();
    if (GNRLKindFromFileName(name) == kGnrlNone) continue;
    SCOPED_TRACE(sample.string());
    ++tried;
    Fixture f;
    ASSERT_TRUE(f.doc.OnOpenDocument(sample.string()));
    const auto items = f.doc.GetItems();
    // Separate folders let both copies keep the sample's file name, which the kind depends on.
    const std::string first = f.dir.File("1/" + name);
    const std::string second = f.dir.File("2/" + name);
    fs::create_directories(f.dir.path / "1");
    fs::create_directories(f.dir.path / "2");
    ASSERT_TRUE(f.doc.OnSaveDocument(first));

    CTVLResGNRLDoc again;
    ASSERT_TRUE(again.OnOpenDocument(first));
    EXPECT_EQ(again.GetItems(), items);
    ASSERT_TRUE(again.OnSaveDocument(second));
    EXPECT_EQ(ReadText(second), ReadText(first));
    EXPECT_TRUE(f.boxes.shown.empty());
  }
  if (tried == 0) GTEST_SKIP() << "no HeaderTemplate or Language sample";
}

TEST(GnrlSamples, SharedHeaderTemplateItems) {
  const auto path = tvltest::SamplesDir() / "ini" / "HeaderTemplate.ini";
  if (!fs::exists(path)) GTEST_SKIP() << path;
  CTVLResGNRLDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path.string()));
  EXPECT_EQ(doc.GetKind(), kGnrlHeaderTemplate);
  const std::string placard = "Placard MT Condensed";
  // From the column test below: style 1 shows bold, 0 normal, 10 no style, and a point of 0 shows
  // N/A.
  const std::vector<GNRLItem> expected = {
      Item("HeaderTemplate Title", placard, 18, 0),
      Item("HeaderTemplate MainButton", placard, 14, 0),
      Item("HeaderTemplate Button", "Arial", 8, 1),
      Item("HeaderTemplate ButtonSmall", "Arial", 7, 1),
      Item("HeaderTemplate TextEntry", "Arial", 8, 1),
      Item("HeaderTemplate ComboBoxEntry", "Arial", 8, 1),
      Item("HeaderTemplate MinorTitle", placard, 11, 0),
      Item("HeaderTemplate LabelRegular", "Arial", 7, 1),
      Item("HeaderTemplate LabelSmall", "Arial", 6, 1),
      Item("HeaderTemplate LoadScreenCameos", "Arial", 7, 1),
      Item("HeaderTemplate LoadScreenMissionLocation", "Arial", 12, 1),
      Item("HeaderTemplate Arial10BoldTemplate", "Arial", 8, 1),
      Item("HeaderTemplate Arial12BoldTemplate", "Arial", 10, 1),
      Item("HeaderTemplate Arial14Template", "Arial", 12, 0),
      Item("HeaderTemplate Arial14BoldTemplate", "Arial", 12, 1),
  };
  EXPECT_EQ(doc.GetItems(), expected);
}

// Saving unchanged must reproduce the file with each line trimmed and empty lines dropped.
TEST(GnrlSamples, SharedLanguageItemsAndUnchangedSave) {
  const auto path = tvltest::SamplesDir() / "ini" / "Language.ini";
  if (!fs::exists(path)) GTEST_SKIP() << path;
  CTVLResGNRLDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path.string()));
  EXPECT_EQ(doc.GetKind(), kGnrlLanguage);
  const std::vector<GNRLItem> expected = {
      Item("UnicodeFontName", "Arial Unicode MS", 0, 10),
      Item("CopyrightFont", "Courier", 12, 1),
      Item("MessageFont", "Arial", 10, 1),
      Item("MilitaryCaptionSpeed", "", 0, 10, "1"),
      Item("MilitaryCaptionTitleFont", "Courier New", 12, 1),
      Item("MilitaryCaptionFont", "Courier New", 12, 0),
      Item("MilitaryCaptionDelayMS", "", 0, 10, "750"),
      Item("SuperweaponCountdownNormalFont", "Arial", 10, 0),
      Item("SuperweaponCountdownReadyFont", "Arial", 10, 1),
      Item("NamedTimerCountdownNormalFont", "Arial", 10, 0),
      Item("NamedTimerCountdownReadyFont", "Arial", 10, 0),
      Item("DrawableCaptionFont", "Arial", 10, 0),
      Item("DefaultWindowFont", "Times New Roman", 14, 0),
      Item("DefaultDisplayStringFont", "Times New Roman", 12, 0),
      Item("TooltipFontName", "Arial", 8, 0),
      Item("NativeDebugDisplay", "FixedSys", 8, 0),
      Item("DrawGroupInfoFont", "Arial", 10, 0),
      Item("CreditsTitleFont", "Arial", 22, 0),
      Item("CreditsMinorTitleFont", "Arial", 16, 1),
      Item("CreditsNormalFont", "Arial", 14, 0),
      Item("ResolutionFontAdjustment", "", 0, 10, "0.7"),
  };
  EXPECT_EQ(doc.GetItems(), expected);

  // Saved without a change, it comes back as it was read: each line trimmed, empty lines gone.
  const std::string original = ReadText(path.string());
  std::string trimmed;
  std::size_t start = 0;
  // Rebuilds the expected text. "  A = 1 \r\n\r\nB\n" gives "A = 1\nB\n". A final line without
  // newline gets none.
  while (start < original.size()) {
    auto nl = original.find('\n', start);
    if (nl == std::string::npos) nl = original.size();
    std::string line = original.substr(start, nl - start);
    line.erase(0, line.find_first_not_of(" \t\r"));
    // For an all-blank line, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // line is erased and then dropped.
    line.erase(line.find_last_not_of(" \t\r") + 1);
    if (!line.empty()) trimmed += line + (nl < original.size() ? "\n" : "");
    start = nl + 1;
  }
  TempDir dir;
  const std::string out = dir.File("Language.ini");
  ASSERT_TRUE(doc.OnSaveDocument(out));
  EXPECT_EQ(ReadText(out), trimmed);
}

// GameData.ini is neither kind, so nothing is read. A lower-case headertemplate.ini is still read,
// and a block without Point or Bold gives 0 and 10.
TEST(GnrlDocument, KindFromNameAndAnEmptyDocumentForOtherNames) {
  Fixture f;
  f.Open("GameData.ini", "HeaderTemplate X\nFont = A\nEnd\n");
  EXPECT_EQ(f.doc.GetKind(), kGnrlNone);
  EXPECT_TRUE(f.doc.GetItems().empty());
  f.Open("headertemplate.ini", "HeaderTemplate X\nFont = A\nEnd\n");
  EXPECT_EQ(f.doc.GetKind(), kGnrlHeaderTemplate);
  EXPECT_EQ(f.doc.GetItems(), (std::vector<GNRLItem>{Item("HeaderTemplate X", "A", 0, 10)}));
  EXPECT_TRUE(f.boxes.shown.empty());
}

// After 51 changes, only the last 50 can be undone. Undoing walks back from "50" to "1", and the
// change from "0" to "1" is gone. Redo then climbs back to "51".
TEST(GnrlDocument, UndoKeepsTheLastFiftyChanges) {
  Fixture f;
  f.Open("Language.ini", "A = 0\n");
  for (int n = 1; n <= 51; ++n) {
    ASSERT_TRUE(f.doc.ModifyItem(0, Item("A", "", 0, 10, std::to_string(n))));
  }
  GNRLItem out;
  int index = -1;
  for (int n = 50; n >= 1; --n) {
    // True undoes. out receives the item now in place and index its row.
    ASSERT_TRUE(f.doc.UndoRedo(out, index, true)) << n;
    EXPECT_EQ(index, 0);
    EXPECT_EQ(out.m_strValue, std::to_string(n));
    EXPECT_EQ(f.doc.GetItems()[0], out);
  }
  // The 51st undo finds nothing: the first change can no longer be undone.
  EXPECT_FALSE(f.doc.HasUndoStep());
  EXPECT_FALSE(f.doc.UndoRedo(out, index, true));
  EXPECT_EQ(f.doc.GetItems()[0].m_strValue, "1");
  for (int n = 2; n <= 51; ++n) {
    ASSERT_TRUE(f.doc.UndoRedo(out, index, false)) << n;
    EXPECT_EQ(out.m_strValue, std::to_string(n));
  }
  EXPECT_FALSE(f.doc.HasRedoStep());
  EXPECT_FALSE(f.doc.UndoRedo(out, index, false));
  EXPECT_EQ(f.doc.GetItems()[0].m_strValue, "51");
}

// Rows with the same key are told apart by index, so undo and redo restore the exact row edited.
// Saving writes each row in place.
TEST(GnrlDocument, DuplicateKeysChangeTheRowThatWasEdited) {
  Fixture f;
  const std::string path = f.Open("Language.ini", "A = 1\nA = 2\nA = 3\n");
  ASSERT_TRUE(f.doc.ModifyItem(1, Item("A", "", 0, 10, "9")));
  EXPECT_EQ(f.doc.GetItems()[0].m_strValue, "1");
  EXPECT_EQ(f.doc.GetItems()[1].m_strValue, "9");
  ASSERT_TRUE(f.doc.ModifyItem(2, Item("A", "", 0, 10, "8")));

  GNRLItem out;
  int index = -1;
  ASSERT_TRUE(f.doc.UndoRedo(out, index, true));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(out.m_strValue, "3");
  ASSERT_TRUE(f.doc.UndoRedo(out, index, true));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(out.m_strValue, "2");
  ASSERT_TRUE(f.doc.UndoRedo(out, index, false));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(out.m_strValue, "9");

  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), "A = 1\nA = 9\nA = 3\n");
}

// Only an index without an item is refused. Re-applying the identical item succeeds but records no
// step and does not mark the document modified.
TEST(GnrlDocument, ModifyRefusesOnlyAnIndexWithoutItem) {
  Fixture f;
  EXPECT_FALSE(f.doc.ModifyItem(0, Item("A", "", 0, 10, "1")));  // a new, empty document
  f.Open("Language.ini", "A = 1\n");
  EXPECT_FALSE(f.doc.ModifyItem(-1, Item("A", "", 0, 10, "2")));
  EXPECT_FALSE(f.doc.ModifyItem(1, Item("A", "", 0, 10, "2")));
  // The same item again: accepted, nothing recorded, nothing modified.
  EXPECT_TRUE(f.doc.ModifyItem(0, Item("A", "", 0, 10, "1")));
  EXPECT_FALSE(f.doc.HasUndoStep());
  EXPECT_FALSE(f.doc.IsModified());
  GNRLItem out;
  int index = 0;
  EXPECT_FALSE(f.doc.UndoRedo(out, index, true));
  EXPECT_FALSE(f.doc.UndoRedo(out, index, false));
}

// A new change after an undo keeps the redo record. Redo restores "b", and the next undo returns
// to "c".
TEST(GnrlDocument, RedoRecordOutlivesANewChange) {
  Fixture f;
  f.Open("Language.ini", "A = a\n");
  ASSERT_TRUE(f.doc.ModifyItem(0, Item("A", "", 0, 10, "b")));
  GNRLItem out;
  int index = 0;
  ASSERT_TRUE(f.doc.UndoRedo(out, index, true));
  ASSERT_TRUE(f.doc.ModifyItem(0, Item("A", "", 0, 10, "c")));
  ASSERT_TRUE(f.doc.HasRedoStep());
  ASSERT_TRUE(f.doc.UndoRedo(out, index, false));
  EXPECT_EQ(f.doc.GetItems()[0].m_strValue, "b");
  ASSERT_TRUE(f.doc.UndoRedo(out, index, true));
  EXPECT_EQ(f.doc.GetItems()[0].m_strValue, "c");
}

// Undo or redo after a save marks the document modified again.
TEST(GnrlDocument, ChangesMarkModifiedAndSavingClearsIt) {
  Fixture f;
  const std::string path = f.Open("Language.ini", "A = a\n");
  EXPECT_FALSE(f.doc.IsModified());
  ASSERT_TRUE(f.doc.ModifyItem(0, Item("A", "", 0, 10, "b")));
  EXPECT_TRUE(f.doc.IsModified());
  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  EXPECT_FALSE(f.doc.IsModified());
  GNRLItem out;
  int index = 0;
  ASSERT_TRUE(f.doc.UndoRedo(out, index, true));
  EXPECT_TRUE(f.doc.IsModified());
  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), "A = a\n");
  ASSERT_TRUE(f.doc.UndoRedo(out, index, false));
  EXPECT_TRUE(f.doc.IsModified());
}

// Each case leaves nothing to write: save fails, the file keeps its bytes, and one box explains
// why. A new, empty document also refuses without touching an existing file.
TEST(GnrlDocument, NothingToWriteLeavesTheFileAlone) {
  const struct {
    const char* name;
    const char* bytes;
  } cases[] = {
      {"GameData.ini", "[Section]\nKey = 1\n"},  // neither kind: nothing was read
      {"Language.ini", "\r\n   \r\n\t\n"},       // only empty lines
      {"HeaderTemplate.ini", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    const std::string path = f.Open(c.name, c.bytes);
    EXPECT_FALSE(f.doc.OnSaveDocument(path));
    EXPECT_EQ(ReadText(path), c.bytes);
    ASSERT_EQ(f.boxes.shown.size(), 1u);
    EXPECT_EQ(f.boxes.shown[0].text, LoadResString(IDS_INIDOC_NOTHING_TO_SAVE));
  }
  Fixture f;
  ASSERT_TRUE(f.doc.OnNewDocument());
  const std::string path = f.dir.Write("HeaderTemplate.ini", "keep");
  EXPECT_FALSE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), "keep");
}

// With no blocks, the lines still come back on save, now ending in CRLF although they were read
// with LF.
TEST(GnrlDocument, HeaderTemplateWithoutBlocksWritesItsLines) {
  Fixture f;
  const std::string path = f.Open("HeaderTemplate.ini", ";only a comment\nand a line\n");
  EXPECT_TRUE(f.doc.GetItems().empty());
  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), ";only a comment\r\nand a line\r\n");
}

// A failed open shows one box and keeps the earlier items and kind.
TEST(GnrlDocument, OpenFailureKeepsTheDocumentAsItWas) {
  Fixture f;
  f.Open("Language.ini", "A = 1\n");
  EXPECT_FALSE(f.doc.OnOpenDocument(f.dir.File("missing/Language.ini")));
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0].caption, LoadResString(IDS_APP_NAME));
  EXPECT_EQ(f.boxes.shown[0].text,
            "无法读取文件“" + f.dir.File("missing/Language.ini") + "”：文件或文件夹不存在");
  EXPECT_EQ(f.doc.GetItems().size(), 1u);
  EXPECT_EQ(f.doc.GetKind(), kGnrlLanguage);
}

// The changed inode shows the file was replaced by rename. The folder count of 1 shows no
// temporary file remains.
TEST(GnrlDocument, SaveReplacesTheFileThroughARename) {
  Fixture f;
  const std::string path = f.Open("Language.ini", "A = 1\n");
  struct stat before {}, after {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  ASSERT_TRUE(f.doc.ModifyItem(0, Item("A", "", 0, 10, "2")));
  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), "A = 2\n");
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // the old file was replaced, not overwritten
  EXPECT_EQ(std::distance(fs::directory_iterator(f.dir.path), fs::directory_iterator()), 1);

  // A save into a missing folder fails with a message saying the old file is untouched, and the
  // modified flag is left as it was.
  EXPECT_FALSE(f.doc.OnSaveDocument(f.dir.File("missing/Language.ini")));
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0].text, "无法保存文件“" + f.dir.File("missing/Language.ini") +
                                       "”：文件或文件夹不存在\n原有文件没有改动。");
  EXPECT_FALSE(f.doc.IsModified());
}

// The five columns are key, font, point, style and value, with N/A where a row has no such field.
// An index past the end gives empty text.
TEST(GnrlDocument, WhatEachColumnShows) {
  Fixture f;
  f.Open("Language.ini",
         "UnicodeFontName = \"Arial Unicode MS\"\nSpeed = 1\nFont = \"Courier New\" 12 Yes\n"
         "Other = Arial 0 No\n");
  const char* NA = "N/A";
  const struct {
    int index;
    std::vector<std::string> cells;
  } cases[] = {
      {0, {"UnicodeFontName", "Arial Unicode MS", NA, NA, NA}},
      {1, {"Speed", NA, NA, NA, "1"}},
      {2, {"Font", "Courier New", "12", "加粗", NA}},
      {3, {"Other", "Arial", NA, "标准", NA}},
  };
  for (const auto& c : cases) {
    for (int col = 0; col < 5; ++col)
      EXPECT_EQ(f.doc.CellText(c.index, col), c.cells[col]) << c.index << "," << col;
    EXPECT_EQ(f.doc.DescriptionKey(c.index), c.cells[0]);
  }
  EXPECT_EQ(f.doc.DescriptionSection(), "LANGUAGE");
  EXPECT_EQ(f.doc.CellText(4, 0), "");

  f.Open("HeaderTemplate.ini",
         "HeaderTemplate  Title ;c\nFont = Arial\nPoint = 9\nEnd\nHeaderTemplate Plain\nBold = "
         "Yes\nEnd\n");
  EXPECT_EQ(f.doc.DescriptionSection(), "HEADERTEMPLATE");
  // For a HeaderTemplate block, the key is the text after the keyword and the extra blank.
  // Trailing blanks before a comment are kept.
  EXPECT_EQ(f.doc.DescriptionKey(0), "Title ");  // the blank before the ';' stays
  EXPECT_EQ(f.doc.CellText(0, CTVLResGNRLDoc::kColStyle), "N/A");
  EXPECT_EQ(f.doc.CellText(0, CTVLResGNRLDoc::kColValue), "N/A");
  EXPECT_EQ(f.doc.CellText(1, CTVLResGNRLDoc::kColFont), "N/A");
  EXPECT_EQ(f.doc.CellText(1, CTVLResGNRLDoc::kColStyle), "加粗");
}

// MakeEditedItem builds the changed item without applying it. " 14pt" reads as 14, empty point as
// 0, and empty style as 10.
TEST(GnrlDocument, RowEditsChangeOneFieldOfTheItem) {
  Fixture f;
  f.Open("Language.ini", "Font = Arial 12 Yes ; c\nSpeed = 1\n");
  const struct {
    int col;
    const char* text;
    GNRLItem expected;
  } cases[] = {
      {CTVLResGNRLDoc::kColFont, "Courier New", Item("Font", "Courier New", 12, 1)},
      {CTVLResGNRLDoc::kColPoint, " 14pt", Item("Font", "Arial", 14, 1)},
      {CTVLResGNRLDoc::kColPoint, "", Item("Font", "Arial", 0, 1)},
      {CTVLResGNRLDoc::kColStyle, "标准", Item("Font", "Arial", 12, 0)},
      {CTVLResGNRLDoc::kColStyle, "加粗", Item("Font", "Arial", 12, 1)},
      {CTVLResGNRLDoc::kColStyle, "", Item("Font", "Arial", 12, 10)},
      {CTVLResGNRLDoc::kColValue, "v", Item("Font", "Arial", 12, 1, "v")},
  };
  for (const auto& c : cases) {
    GNRLItem out;
    ASSERT_TRUE(f.doc.MakeEditedItem(0, c.col, c.text, out)) << c.text;
    EXPECT_EQ(out, c.expected) << c.col << " " << c.text;
  }
  GNRLItem out;
  EXPECT_FALSE(f.doc.MakeEditedItem(0, CTVLResGNRLDoc::kColDescription, "x", out));
  EXPECT_FALSE(f.doc.MakeEditedItem(2, CTVLResGNRLDoc::kColFont, "x", out));
  // Text the line could not hold reads back as something else: refused, nothing changes.
  for (const auto& [col, text] : std::vector<std::pair<int, const char*>>{
           {CTVLResGNRLDoc::kColValue, "a;b"}, {CTVLResGNRLDoc::kColValue, "a\"b"},
           {CTVLResGNRLDoc::kColFont, "Ari\nal"}, {CTVLResGNRLDoc::kColKey, "K=ey"}}) {
    EXPECT_FALSE(f.doc.MakeEditedItem(0, col, text, out)) << text;
    bool textRefused = false;
    EXPECT_FALSE(f.doc.ApplyCellText(0, col, text, &textRefused)) << text;
    EXPECT_TRUE(textRefused) << text;
    ASSERT_EQ(f.boxes.shown.size(), 1u) << text;
    EXPECT_EQ(f.boxes.shown[0].icon, MbIcon::Warning);
    f.boxes.shown.clear();
  }
  EXPECT_FALSE(f.doc.HasUndoStep());
  // '=' inside a value parses back unchanged, so it is accepted.
  EXPECT_TRUE(f.doc.MakeEditedItem(0, CTVLResGNRLDoc::kColValue, "a=b", out));

  ASSERT_TRUE(f.doc.ApplyCellText(1, CTVLResGNRLDoc::kColValue, "2"));
  EXPECT_EQ(f.doc.GetItems()[1].m_strValue, "2");
  EXPECT_TRUE(f.doc.HasUndoStep());
  // A change the document refuses is no fault of the text.
  bool textRefused = true;
  // Row 5 does not exist. The document refuses the change, textRefused is reset to false, and a
  // plain failure box appears instead of a warning.
  EXPECT_FALSE(f.doc.ApplyCellText(5, CTVLResGNRLDoc::kColValue, "2", &textRefused));
  EXPECT_FALSE(textRefused);
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0], (MessageBoxRequest{"Modify item failed!", "TVLResEditor",
                                                 MbIcon::None, MbButtons::Ok}));
}

// Legacy bytes show decoded in the cells, and a typed font is stored encoded in the code page.
TEST(GnrlDocument, LegacyTextShownDecodedAndEditsEncodedBack) {
  Fixture f;
  const std::string path = f.Open(
      "Language.ini", "UnicodeFontName = " + kSong + "\r\nA = Arial 10 No ; \xCB\xB5\xC3\xF7\r\n");
  EXPECT_EQ(f.doc.CellText(0, CTVLResGNRLDoc::kColFont), "宋体");
  ASSERT_TRUE(f.doc.ApplyCellText(1, CTVLResGNRLDoc::kColFont, "黑体"));
  EXPECT_EQ(f.doc.GetItems()[1].m_strFont, kHei);

  // A character the code page cannot hold is refused before it reaches the document.
  bool textRefused = false;
  // An emoji cannot be held by code page 936. It is refused before the document changes, and the
  // message names the character and the code page.
  EXPECT_FALSE(
      f.doc.ApplyCellText(0, CTVLResGNRLDoc::kColFont, "A\xF0\x9F\x98\x80", &textRefused));
  EXPECT_TRUE(textRefused);
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0].text, Format(LoadResString(IDS_INIDOC_CANNOT_ENCODE_INPUT),
                                          "\xF0\x9F\x98\x80", "代码页 936"));
  EXPECT_EQ(f.doc.GetItems()[0].m_strFont, kSong);

  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  // The saved line gets two blanks before its comment where the file had one.
  EXPECT_EQ(ReadText(path),
            "UnicodeFontName = " + kSong + "\r\nA = " + kHei + " 10 No  ; \xCB\xB5\xC3\xF7\r\n");
}

// A file that was already UTF-8 stores text as typed, emoji included. A plain ASCII file takes the
// legacy code page, so the same typed name is stored as GBK bytes.
TEST(GnrlDocument, Utf8FilesStayUtf8AndPlainAsciiTakesTheCodePage) {
  Fixture f;
  f.Open("Language.ini", "UnicodeFontName = 宋体\n");
  EXPECT_EQ(f.doc.CellText(0, CTVLResGNRLDoc::kColFont), "宋体");
  ASSERT_TRUE(f.doc.ApplyCellText(0, CTVLResGNRLDoc::kColFont, "黑体\xF0\x9F\x98\x80"));
  EXPECT_EQ(f.doc.GetItems()[0].m_strFont, "黑体\xF0\x9F\x98\x80");

  f.Open("Language.ini", "UnicodeFontName = Arial\n");
  ASSERT_TRUE(f.doc.ApplyCellText(0, CTVLResGNRLDoc::kColFont, "黑体"));
  EXPECT_EQ(f.doc.GetItems()[0].m_strFont, kHei);
  EXPECT_TRUE(f.boxes.shown.empty());
}

// The traditional-Chinese games' Language file is in Big5: with the code page set to 950 in the
// profile its names show right, and a typed name is written in Big5.
TEST(GnrlDocument, Big5FileUnderCodePage950) {
  // Starts from 936 so the test shows the profile's CodePage=950 taking over.
  tvltest::ScopedCodePage codePage(936);
  Fixture f;
  const Profile profile(f.dir.Write("TVLResEditor.INI", "[TVLSETING]\r\nCodePage=950\r\n"));
  ASSERT_EQ(ApplyLegacyCodePageSetting(profile), 950);

  const std::string kMing = "\xB2\xD3\xA9\xFA\xC5\xE9";      // 細明體
  const std::string kNewMing = "\xB7\x73" + kMing;              // 新細明體: a trail byte 's'
  const std::string kKai = "\xBC\xD0\xB7\xA2\xC5\xE9";       // 標楷體
  const std::string path =
      f.Open("Language.ini", "UnicodeFontName = \"" + kNewMing + "\"\r\n"
                             "A = \"" + kMing + "\" 10 No ; \xBB\xA1\xA9\xFA\r\n");
  EXPECT_EQ(f.doc.CellText(0, CTVLResGNRLDoc::kColFont), "新細明體");
  EXPECT_EQ(f.doc.CellText(1, CTVLResGNRLDoc::kColFont), "細明體");

  ASSERT_TRUE(f.doc.ApplyCellText(1, CTVLResGNRLDoc::kColFont, "標楷體"));
  EXPECT_EQ(f.doc.GetItems()[1].m_strFont, kKai);
  // A simplified character Big5 cannot hold is refused, naming the code page.
  EXPECT_FALSE(f.doc.ApplyCellText(0, CTVLResGNRLDoc::kColFont, "简"));
  ASSERT_EQ(f.boxes.shown.size(), 1u);
  EXPECT_EQ(f.boxes.shown[0].text,
            Format(LoadResString(IDS_INIDOC_CANNOT_ENCODE_INPUT), "简", "代码页 950"));

  // The untouched first line keeps its bytes. The edited line holds the Big5 name and the two
  // blanks before its comment.
  ASSERT_TRUE(f.doc.OnSaveDocument(path));
  EXPECT_EQ(ReadText(path), "UnicodeFontName = \"" + kNewMing + "\"\r\nA = \"" + kKai +
                                "\" 10 No  ; \xBB\xA1\xA9\xFA\r\n");
}
