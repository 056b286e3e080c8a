/*
 * Tests the export and import text commands on a table document. TextFileName places the text file
 * beside the table with a .TXT extension. Export names that path in an information box, asks
 * before replacing an existing file, and asks for a path when the table was never saved. Import
 * opens a dialog at that path and changes the document only when the whole file applies. Scripted
 * fakes stand in for file dialogs and message boxes for each test's scope, and their answers are
 * taken in order.
 */
#include "editor/text_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../common/samples.h"
#include "../common/temp_dir.h"
#include "editor_fixtures.h"
#include "platform/message_box.h"
#include "platform/file_dialogs.h"
#include "platform/format.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

namespace fs = std::filesystem;
using tvltest::Item;
using tvltest::LoadItems;

TEST(TextFileName, ReplacesOnlyTheExtensionOfTheFileName) {
  const struct {
    std::string path;
    std::optional<std::string> expected;
  } cases[] = {
      {"/lang/ra2.csf", "/lang/ra2.TXT"},
      {"/lang/ra2.CSF", "/lang/ra2.TXT"},
      {"/lang.old/table", "/lang.old/table.TXT"},  // the folder's '.' is no extension
      {"/lang.old/table.v2.csf", "/lang.old/table.v2.TXT"},
      {"table", "table.TXT"},
      {"/lang/table.", "/lang/table.TXT"},
      {"", std::nullopt},  // never saved
  };
  // Only the file name's extension is replaced. The dot in lang.old is skipped, a trailing dot
  // gets TXT after it, and an upper-case CSF is replaced too.
  for (const auto& c : cases) EXPECT_EQ(TextFileName(c.path), c.expected) << c.path;
}

std::string ReadText(const fs::path& p) {
  // Reads in binary so bytes compare exactly, CR LF included.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class TextCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name lang.d has a dot to show that a folder's dot is not taken for the extension.
    fs::create_directories(dir / "lang.d");
    ASSERT_TRUE(LoadItems(doc, {Item("GUI:Ok", {"ok"}), Item("GUI:Two", {"a\nb", "second"})}, 1));
    doc.SetPathName((dir / "lang.d" / "table.csf").string());
    textPath = dir / "lang.d" / "table.TXT";
  }

  tvltest::TempDir temp;
  // Declared after temp, so temp is already constructed when its path is copied.
  const fs::path dir = temp.path;
  fs::path textPath;
  CTVLResEditorDoc doc;
  ScriptedFileDialogs dialogs;
  // Each scope object is declared after the fake it installs, so it is destroyed first and the
  // fake outlives its installation.
  ScopedFileDialogs dialogScope{&dialogs};
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope{&boxes};
};

TEST_F(TextCommandsTest, ExportNamesTheFileThenWritesIt) {
  EXPECT_TRUE(ExportTextCommand(doc));
  EXPECT_TRUE(dialogs.requests.empty());
  ASSERT_EQ(boxes.shown.size(), 1u);
  // A saved path needs no dialog: one information box names the derived path, and the file then
  // holds exactly ExportTextBytes.
  EXPECT_EQ(boxes.shown[0].text, "导出的文本文件将保存为：\n" + textPath.string() + "。");
  EXPECT_EQ(boxes.shown[0].caption, "信息");
  EXPECT_EQ(boxes.shown[0].icon, MbIcon::Information);
  EXPECT_EQ(boxes.shown[0].buttons, MbButtons::Ok);
  EXPECT_EQ(ReadText(textPath), doc.ExportTextBytes());
}

TEST_F(TextCommandsTest, AnExistingFileIsReplacedOnlyAfterYes) {
  { std::ofstream(textPath) << "old"; }
  // Answers go to the boxes in order: Ok for the path notice, then No to the overwrite warning,
  // which leaves the old file.
  boxes.script = {MbAnswer::Ok, MbAnswer::No};
  EXPECT_FALSE(ExportTextCommand(doc));
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, Format(LoadResString(IDS_EXPORT_OVERWRITE), textPath.string()));
  EXPECT_EQ(boxes.shown[1].caption, "警告");
  EXPECT_EQ(boxes.shown[1].icon, MbIcon::Warning);
  EXPECT_EQ(boxes.shown[1].buttons, MbButtons::YesNo);
  EXPECT_EQ(ReadText(textPath), "old");

  boxes.script = {MbAnswer::Ok, MbAnswer::Yes};
  EXPECT_TRUE(ExportTextCommand(doc));
  EXPECT_EQ(ReadText(textPath), doc.ExportTextBytes());
}

TEST_F(TextCommandsTest, AnUnsavedTableAsksForThePath) {
  CTVLResEditorDoc fresh;
  fresh.OnNewDocument();
  tvltest::AppendItems(fresh, {Item("GUI:New", {"v"})});
  // A cancelled save dialog ends the export before any box is shown.
  dialogs.answers = {std::nullopt};  // cancelled
  EXPECT_FALSE(ExportTextCommand(fresh));
  EXPECT_TRUE(boxes.shown.empty());
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].kind, FileDialogRequest::Kind::Save);
  EXPECT_EQ(dialogs.requests[0].filter, "文本文件(*.TXT)|*.TXT||");
  EXPECT_EQ(dialogs.requests[0].initialPath, "");
  EXPECT_EQ(dialogs.requests[0].defaultExt, "TXT");

  const fs::path chosen = dir / "chosen.TXT";
  dialogs.answers = {chosen.string()};
  EXPECT_TRUE(ExportTextCommand(fresh));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "导出的文本文件将保存为：\n" + chosen.string() + "。");
  EXPECT_EQ(ReadText(chosen), fresh.ExportTextBytes());
}

TEST_F(TextCommandsTest, ImportStartsAtTheTextFileAndCancelChangesNothing) {
  const auto before = doc.GetItems();
  dialogs.answers = {std::nullopt};
  EXPECT_FALSE(ImportTextCommand(doc));
  ASSERT_EQ(dialogs.requests.size(), 1u);
  FileDialogRequest expected;
  expected.kind = FileDialogRequest::Kind::Open;
  expected.title = "打开文件";
  expected.filter = "文本文件(*.TXT)|*.TXT||";
  expected.initialPath = textPath.string();
  EXPECT_EQ(dialogs.requests[0], expected);
  EXPECT_EQ(doc.GetItems(), before);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(TextCommandsTest, ImportReplacesValuesAndTellsTheViews) {
  struct Counter : DocumentObserver {
    void OnDocumentChanged(Document&, int) override { ++changes; }
    int changes = 0;
  } counter;
  doc.AddObserver(&counter);
  // The file holds a header from the resource string with CR LF line ends, an edit-info line and
  // one record. The observer must count one change for the whole import.
  const std::string text = ToCrLf(LoadResString(IDS_EXPORT_HEADER)) +
                           ";TVLRes_EditInfo=000001\r\n0000020001changed\r\n";
  { std::ofstream(textPath, std::ios::binary) << text; }
  dialogs.answers = {textPath.string()};
  EXPECT_TRUE(ImportTextCommand(doc));
  EXPECT_EQ(doc.GetItems()[2].GetValue(1), "changed");
  EXPECT_EQ(counter.changes, 1);
  doc.RemoveObserver(&counter);
}

TEST_F(TextCommandsTest, AFailedImportChangesNothing) {
  const auto before = doc.GetItems();
  { std::ofstream(textPath, std::ios::binary) << "0000000000fine\r\n0000990000out of range\r\n"; }
  dialogs.answers = {textPath.string()};
  EXPECT_FALSE(ImportTextCommand(doc));
  EXPECT_EQ(doc.GetItems(), before);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].icon, MbIcon::Error);
}

TEST(TextCommandsSample, ExportThenImportOfEverySampleChangesNothing) {
  const auto files = tvltest::SampleFiles("csf", ".csf");
  if (files.empty()) GTEST_SKIP() << "no sample tables";
  const fs::path dir =
      fs::temp_directory_path() / ("tvl_textcmd_samples_" + std::to_string(::getpid()));
  for (const auto& file : files) {
    fs::create_directories(dir);
    const fs::path copy = dir / file.filename();
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    CTVLResEditorDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(copy.string())) << file;
    const auto before = doc.GetItems();
    RecordingMessageBoxes boxes;
    ScopedMessageBoxService scope(&boxes);
    ScriptedFileDialogs dialogs;
    ScopedFileDialogs dialogScope(&dialogs);
    ASSERT_TRUE(ExportTextCommand(doc)) << file;
    // Export uses the saved path, so only import needs a dialog answer, and it gets the same .TXT
    // file.
    dialogs.answers = {*TextFileName(copy.string())};
    ASSERT_TRUE(ImportTextCommand(doc)) << file;
    ASSERT_EQ(doc.GetItems().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      const CResItem& a = before[i];
      const CResItem& b = doc.GetItems()[i];
      EXPECT_EQ(a.m_strName, b.m_strName);
      EXPECT_EQ(a.m_aExtras, b.m_aExtras);
      // The round trip must keep the name, extras, values and wide flags of every item.
      EXPECT_EQ(a.m_aValues, b.m_aValues) << file << " " << a.m_strName;
      EXPECT_EQ(a.m_aWide, b.m_aWide) << file << " " << a.m_strName;
    }
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace tvl
