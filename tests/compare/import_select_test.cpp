/*
 * Tests the import-selection form, which reads an import file into records and display rows, and
 * the shortening of long values for display. Each test gets its own temporary file, named from the
 * process id and the test name, and has its message boxes recorded rather than shown; the file is
 * removed afterwards. A test sets m_strPath and calls Load, which either fills m_items and the
 * rows or shows exactly one box and keeps nothing. OnOK takes selected row numbers and sets
 * bSelected on the matching records; some tests fill m_items directly and call OnOK without Load.
 */
#include "compare/import_select.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "compare/csd_file.h"
#include "platform/file_io.h"
#include "platform/message_box.h"

namespace tvl {
namespace {

namespace fs = std::filesystem;

// Builds an added-kind record; the index defaults to 0, so most callers give only a label and a
// value.
ImportItem Record(std::string label, std::string value, int index = 0) {
  ImportItem r;
  r.nKind = IMPORT_ADDED;
  r.strLabel = std::move(label);
  r.strValue = std::move(value);
  r.nIndex = index;
  return r;
}

// Concatenates n copies of piece; an n of zero or less gives an empty string.
std::string Repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// The cases show a 50-column limit: text up to 50 columns stays whole, and longer text is cut to
// at most 48 columns plus "...". A wide character counts two columns, so 26 of them (52 columns)
// keep 24 (48). After a leading "a", 23 wide ones reach 47 columns and a 24th would reach 49, so
// that character is dropped rather than split. In the last case "line\n" counts 5 columns, and 5 +
// 43 = 48.
TEST(ShortValue, CutsByDisplayWidthBetweenCharacters) {
  const struct {
    std::string value, shown;
  } cases[] = {
      {"", ""},
      {std::string(50, 'a'), std::string(50, 'a')},                   // 50 columns: whole
      {std::string(51, 'a'), std::string(48, 'a') + "..."},            // 51: 48 and "..."
      {Repeat("字", 25), Repeat("字", 25)},                            // 50 columns of 25 characters
      {Repeat("字", 26), Repeat("字", 24) + "..."},                    // 52 columns
      {"a" + Repeat("字", 25), "a" + Repeat("字", 23) + "..."},        // a wide one would straddle 48
      {"line\n" + std::string(60, 'b'), "line\n" + std::string(43, 'b') + "..."},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortValue(c.value), c.shown) << c.value;
  // 48 kept bytes plus the three dots give 51 bytes, the input's own length, so the cut is decided
  // by columns and not by byte count.
  EXPECT_EQ(ShortValue(std::string(51, 'a')).size(), 51u);
}

class ImportSelect : public ::testing::Test {
 protected:
  // The process id and test name in the file name keep parallel runs and separate tests from
  // sharing one file.
  ImportSelect() : boxes_(&boxes) {
    path_ = fs::temp_directory_path() /
            ("tvl_select_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".csd");
  }
  // The file may never have been written; fs::remove then returns false without throwing.
  ~ImportSelect() override { fs::remove(path_); }

  // An ASSERT inside a void helper ends only this helper when it fails, not the calling test.
  void WriteFile(const Bytes& bytes) { ASSERT_TRUE(WriteFileAtomic(path_.string(), bytes)); }
  std::string Path() const { return path_.string(); }

  RecordingMessageBoxes boxes;
  ImportSelectForm form;

 private:
  // Declared after boxes, so boxes already exists when this member takes its address, since
  // members are built in declaration order; it is also destroyed first.
  ScopedMessageBoxService boxes_;
  fs::path path_;
};

// m_items must equal the written records byte for byte, while the row for the code page 936 label
// shows it converted; only the rows change the text. The 60-character value shows as 48 plus
// "...".
TEST_F(ImportSelect, LoadsEveryRecordAsARowInFileOrder) {
  const std::string gbkLabel = "GUI:\xB2\xE2\xCA\xD4";  // "GUI:测试" in code page 936
  const std::vector<ImportItem> records = {Record("GUI:OK", "OK"),
                                           Record(gbkLabel, std::string(60, 'v'), 2),
                                           Record("NAME_Tank", "坦克", 1)};
  WriteFile(EncodeImportFile(records));
  form.m_strPath = Path();
  ASSERT_TRUE(form.Load());
  EXPECT_TRUE(form.m_bLoaded);
  EXPECT_EQ(form.m_items, records);
  ASSERT_EQ(form.RowCount(), 3);
  EXPECT_EQ(form.RowAt(0).label, "GUI:OK");
  EXPECT_EQ(form.RowAt(0).value, "OK");
  EXPECT_EQ(form.RowAt(1).label, "GUI:测试");
  EXPECT_EQ(form.RowAt(1).value, std::string(48, 'v') + "...");
  EXPECT_EQ(form.RowAt(2).value, "坦克");
  EXPECT_TRUE(boxes.shown.empty());
}

// A missing file gives one box with the exception text and leaves nothing loaded.
TEST_F(ImportSelect, FileThatCannotBeOpenedEndsTheDialog) {
  form.m_strPath = Path();  // never written
  EXPECT_FALSE(form.Load());
  EXPECT_FALSE(form.m_bLoaded);
  EXPECT_TRUE(form.m_items.empty());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], (MessageBoxRequest{"Exception Error No. 013", "TVLResEditor",
                                               MbIcon::None, MbButtons::Ok}));
}

TEST_F(ImportSelect, MalformedFileShowsTheLoadErrorAndKeepsNothing) {
  const std::string loadError = "程序不能识别该文件的格式或内容，载入失败！错误代码：[M0002] 。";
  Bytes cut = EncodeImportFile({Record("GUI:OK", "OK"), Record("GUI:Cancel", "Cancel")});
  // Dropping the last three bytes leaves the final record incomplete.
  cut.resize(cut.size() - 3);
  // Three bad inputs, each of which must produce the same load error and an empty form: three
  // bytes, twelve zero bytes, and the truncated file.
  for (const Bytes& bytes : {Bytes{' ', 'D', 'S'}, Bytes(12, 0), cut}) {
    // Cleared on each pass so that the single-box check counts only this input's boxes.
    boxes.shown.clear();
    WriteFile(bytes);
    form.m_strPath = Path();
    EXPECT_FALSE(form.Load());
    EXPECT_TRUE(form.m_items.empty());
    EXPECT_EQ(form.RowCount(), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0],
              (MessageBoxRequest{loadError, "错误", MbIcon::Error, MbButtons::Ok}));
  }
}

// An empty file loads successfully with no rows; OnOK with no selection returns false and shows
// the information box, so the dialog stays open.
TEST_F(ImportSelect, EmptyFileOpensEmptyAndOkAsksForASelection) {
  WriteFile(EncodeImportFile({}));
  form.m_strPath = Path();
  ASSERT_TRUE(form.Load());
  EXPECT_EQ(form.RowCount(), 0);
  EXPECT_FALSE(form.OnOK({}));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], (MessageBoxRequest{"没有项目被选定，请单击进行导入项目的选择！", "信息",
                                               MbIcon::Information, MbButtons::Ok}));
}

TEST_F(ImportSelect, OkMarksTheRecordsOfTheSelectedRows) {
  for (int i = 0; i < 12; ++i) form.m_items.push_back(Record("L" + std::to_string(i), "v"));
  // The row numbers come unsorted and with row 5 twice; the marked records are still 2, 5 and 9,
  // each marked once.
  EXPECT_TRUE(form.OnOK({5, 2, 9, 5}));
  std::vector<int> marked;
  for (int i = 0; i < 12; ++i)
    if (form.m_items[i].bSelected) marked.push_back(i);
  EXPECT_EQ(marked, (std::vector<int>{2, 5, 9}));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ImportSelect, RowWithoutARecordIsReportedAndSkipped) {
  form.m_items = {Record("A", "a"), Record("B", "b")};
  // Row 7 has no record among the two: it is reported with one box, yet OnOK still returns true
  // and row 1 is marked.
  EXPECT_TRUE(form.OnOK({1, 7}));
  EXPECT_EQ(form.m_items[0].bSelected, 0);
  EXPECT_EQ(form.m_items[1].bSelected, 1);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], (MessageBoxRequest{"Setup match item error. Code [I0001]",
                                               "TVLResEditor", MbIcon::None, MbButtons::Ok}));
}

}  // namespace
}  // namespace tvl

namespace tvl {
namespace {

// A save of the import file that was cut short left the file partial and its whole version
// beside it: reading it for the import says so and, asked, puts that version back first.
TEST_F(ImportSelect, AnImportFileWithAWholeCopyBesideItIsOfferedBack) {
  const std::vector<ImportItem> records = {Record("GUI:OK", "OK"), Record("GUI:New", "new")};
  const Bytes whole = EncodeImportFile(records);
  // Only the first half of the bytes is written, so a 40-byte encoding leaves 20.
  WriteFile(Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)));
  const fs::path copy =
      fs::path(Path()).parent_path() / ("." + fs::path(Path()).filename().string() + ".k3Xq9pLm2Zt0.tvlcopy");
  {
    // The inner block ends the AtomicFile before Load reads the folder.
    AtomicFile out(copy.string());
    ASSERT_TRUE(out.Open() && out.Write(whole) && out.Commit());
  }
  // The single scripted Yes answers the YesNo question about putting the whole copy back.
  boxes.script = {MbAnswer::Yes};
  form.m_strPath = Path();
  ASSERT_TRUE(form.Load());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].buttons, MbButtons::YesNo);
  EXPECT_EQ(form.m_items, records);
  // After the restore the copy no longer sits beside the file.
  EXPECT_FALSE(fs::exists(copy));
}

}  // namespace
}  // namespace tvl
