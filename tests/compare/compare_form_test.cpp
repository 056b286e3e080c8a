/*
 * Tests CompareForm, the compare dialog's logic without widgets. InitDialog builds the file
 * choices from the open table paths and sets the default output paths. The check handlers switch
 * the two outputs, and Browse maps a chosen file to a listed entry or to plain text. OnCompare
 * checks the fields, opens both tables through a DocumentOpener, reports progress to an
 * ICompareView, writes the outputs and shows one message box. The fixture points the program
 * location at a temporary folder, records message boxes and scripts file dialogs through scoped
 * services, and opens real documents from CSF files it writes.
 */
#include "compare/compare_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "compare/csd_file.h"
#include "csf/csf_file.h"
#include "csf/resource_doc.h"
#include "platform/app_paths.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "tests/common/temp_dir.h"
#include "tests/compare/compare_fixtures.h"

namespace tvl {
namespace {

namespace fs = std::filesystem;

using tvltest::Label;
using tvltest::ReadText;
using tvltest::RecordingView;

// This is the information box with a single OK button that the form shows for notices and for its
// summary.
MessageBoxRequest Notice(const std::string& text) {
  return {text, "信息", MbIcon::Information, MbButtons::Ok};
}

class CompareFormTest : public ::testing::Test {
 protected:
  // The scoped services are declared last, so the recorders they point at are built first and
  // outlive them. The opener records each path before loading it, so tests see which files
  // OnCompare asked for and in what order. It keeps loaded documents alive in docs and returns
  // nullptr when a load fails.
  CompareFormTest() : boxes_(&boxes), files_(&files) {
    fs::create_directories(dir_ / "prog");
    SetProgramLocation({(dir_ / "prog").string(), "TVLResEditor"});
    open = [this](const std::string& path) -> Document* {
      opened.push_back(path);
      auto doc = std::make_unique<CTVLResEditorDoc>();
      if (!doc->OnOpenDocument(path)) return nullptr;
      docs.push_back(std::move(doc));
      return docs.back().get();
    };
  }
  ~CompareFormTest() override {
    // This clears the program location set in the constructor, which points into the temporary
    // folder.
    SetProgramLocation({});
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void WriteTable(const std::string& name, const std::vector<CResItem>& items) {
    Bytes bytes;
    ASSERT_TRUE(WriteCsf(items, CsfHeader{}, bytes));
    ASSERT_TRUE(WriteFileAtomic(Path(name), bytes));
  }
  // The output paths are the defaults InitDialog gives for the program folder.
  CompareForm::Fields Fields(const std::string& standard, const std::string& target) const {
    return {standard, target, Path("prog/Ra2csrpt.txt"), Path("prog/Ra2csimp.csd")};
  }

  RecordingMessageBoxes boxes;
  ScriptedFileDialogs files;
  CompareForm form;
  DocumentOpener open;
  std::vector<std::string> opened;
  std::vector<std::unique_ptr<CTVLResEditorDoc>> docs;
  tvltest::TempDir temp_;
  fs::path dir_ = temp_.path;

 private:
  ScopedMessageBoxService boxes_;
  ScopedFileDialogs files_;
};

// Entries keep the given order, active first, and drop paths that normalise to one already listed.
// The target selects entry 0 and the standard entry 1, or -1 where that entry does not exist. So a
// single table sets only the target.
TEST_F(CompareFormTest, FileChoicesComeFromTheOpenTablesActiveFirst) {
  const struct {
    const char* name;
    std::vector<std::string> open;
    std::vector<std::string> entries;
    int standard, target;
  } cases[] = {
      {"none", {}, {}, -1, -1},
      {"one", {"/t/a.csf"}, {"/t/a.csf"}, -1, 0},
      {"two", {"/t/a.csf", "/t/b.csf"}, {"/t/a.csf", "/t/b.csf"}, 1, 0},
      {"three", {"/t/c.csf", "/t/a.csf", "/t/b.csf"}, {"/t/c.csf", "/t/a.csf", "/t/b.csf"}, 1, 0},
      // A table in two frames, or under another spelling of its path, is listed once.
      {"twice", {"/t/a.csf", "/t/b.csf", "/t/a.csf", "/t/x/../b.csf"}, {"/t/a.csf", "/t/b.csf"},
       1, 0},
      // Letter case counts in file names here: two files.
      {"case", {"/t/a.csf", "/t/A.csf"}, {"/t/a.csf", "/t/A.csf"}, 1, 0},
      // A table never saved gives one empty entry.
      {"unsaved", {"", "/t/a.csf", ""}, {"", "/t/a.csf"}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same form serves every case, so each InitDialog must rebuild the whole layout.
    const CompareForm::Layout layout = form.InitDialog(c.open);
    EXPECT_EQ(layout.entries, c.entries);
    EXPECT_EQ(layout.standardSel, c.standard);
    EXPECT_EQ(layout.targetSel, c.target);
  }
}

TEST_F(CompareFormTest, DefaultOutputsAreInTheProgramFolder) {
  const CompareForm::Layout layout = form.InitDialog({});
  EXPECT_EQ(layout.reportPath, Path("prog/Ra2csrpt.txt"));
  EXPECT_EQ(layout.importPath, Path("prog/Ra2csimp.csd"));
  EXPECT_EQ(form.m_bReport, 1);
  EXPECT_EQ(form.m_bImportFile, 0);
}

TEST_F(CompareFormTest, CheckBoxesToggle) {
  EXPECT_FALSE(form.OnReportCheck());
  EXPECT_TRUE(form.OnReportCheck());
  EXPECT_TRUE(form.OnImportCheck());
  EXPECT_EQ(form.m_bImportFile, 1);
  EXPECT_FALSE(form.OnImportCheck());
}

// A cancelled dialog gives no result. An answer that normalises to a listed entry selects it, so
// "/t/./a.csf" selects 0. Any other answer selects -1 and carries its text.
TEST_F(CompareFormTest, BrowseSelectsAListedTableOrTakesThePath) {
  form.InitDialog({"/t/a.csf", "/t/b.csf"});
  files.answers = {std::nullopt, "/t/b.csf", "/t/./a.csf", "/t/c.csf"};
  EXPECT_FALSE(form.Browse());
  const auto b = form.Browse();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->select, 1);
  const auto a = form.Browse();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->select, 0);
  const auto c = form.Browse();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->select, -1);
  EXPECT_EQ(c->text, "/t/c.csf");
  ASSERT_EQ(files.requests.size(), 4u);
  EXPECT_EQ(files.requests[0].kind, FileDialogRequest::Kind::Open);
  EXPECT_EQ(files.requests[0].title, "打开文件");
  EXPECT_EQ(files.requests[0].filter, "红色警戒Ⅱ语言文件 (*.CSF)|*.CSF||");
  EXPECT_EQ(files.requests[0].initialPath, "");
  EXPECT_TRUE(boxes.shown.empty());
}

// Each case fails before anything is opened: no view events, no open calls and no report file.
// Fields are trimmed first, so a blank field counts as empty. A name that trims or normalises to
// the standard counts as the same file. The report name is checked when the report is on, and the
// import name when the import file is on.
TEST_F(CompareFormTest, InputChecksKeepTheDialogOpen) {
  WriteTable("a.csf", {Label("GUI:OK", {"OK"})});
  const std::string a = Path("a.csf");
  const struct {
    const char* name;
    CompareForm::Fields fields;
    bool report, importFile;
    std::string notice;
  } cases[] = {
      {"standard empty", Fields("", a), true, false, "进行比较的两个文件名不能为空！"},
      {"target blank", Fields(a, " \t "), true, false, "进行比较的两个文件名不能为空！"},
      {"same", Fields(a, " " + a + " "), true, false, "不能进行同一文件的比较！"},
      {"same file", Fields(a, Path("./x/../a.csf")), true, false, "不能进行同一文件的比较！"},
      {"report empty", {a, Path("b.csf"), " ", "i.csd"}, true, false, "指定的报告文件名为空！"},
      {"import empty", {a, Path("b.csf"), "r.txt", ""}, false, true, "指定的导入文件名为空！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Boxes are cleared for each case, so each case must show exactly one notice.
    boxes.shown.clear();
    form.m_bReport = c.report;
    form.m_bImportFile = c.importFile;
    RecordingView view;
    EXPECT_FALSE(form.OnCompare(c.fields, open, &view));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], Notice(c.notice));
    EXPECT_TRUE(view.events.empty());
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(fs::exists(Path("prog/Ra2csrpt.txt")));
}

TEST_F(CompareFormTest, ComparesAndCloses) {
  // GUI:Gone has no partner. NAME_Tank is equal at index 0 but gains a second value in the target,
  // which is reported as added at 0001.
  WriteTable("std.csf", {Label("GUI:OK", {"OK"}), Label("GUI:Gone", {"a"}),
                         Label("NAME_Tank", {"Tank"})});
  WriteTable("tgt.csf", {Label("gui:ok", {"Okay"}), Label("NAME_Tank", {"Tank", "2"})});
  form.InitDialog({Path("tgt.csf"), Path("std.csf")});
  form.OnImportCheck();
  RecordingView view;
  // The combo boxes hold the entries as shown; the fields are trimmed.
  EXPECT_TRUE(form.OnCompare({" " + Path("std.csf"), Path("tgt.csf") + "\t",
                              Path("prog/Ra2csrpt.txt") + " ", " " + Path("prog/Ra2csimp.csd")},
                             open, &view));
  // The standard is opened before the target.
  EXPECT_EQ(opened, (std::vector<std::string>{Path("std.csf"), Path("tgt.csf")}));
  // Three labels and the edit-information label of the standard table.
  EXPECT_EQ(view.events, (std::vector<std::string>{"begin", "25 完成 25%：", "50 完成 50%：",
                                                   "75 完成 75%：", "100 完成100%：", "end"}));
  EXPECT_EQ(ReadText(Path("prog/Ra2csrpt.txt")),
            "异值项目：gui:ok - 0000\r\n缺少项目：GUI:Gone - 0000\r\n新建项目：NAME_Tank - 0001\r\n");
  Bytes csd;
  ASSERT_TRUE(ReadWholeFile(Path("prog/Ra2csimp.csd"), csd));
  std::vector<ImportItem> records;
  ASSERT_EQ(ParseImportFile(csd, records), CsdStatus::Ok);
  // There are three records: one differing, one missing and one added, matching the report lines.
  EXPECT_EQ(records.size(), 3u);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0],
            Notice("文件比较完成！\n\n新增项目   1 个，\n缺少项目   1 个，\n异值项目   1 个。"));
  // The last request keeps the trimmed paths and the import flag.
  EXPECT_EQ(form.LastRequest().standardPath, Path("std.csf"));
  EXPECT_TRUE(form.LastRequest().writeImportFile);
}

TEST_F(CompareFormTest, ListedPathsThatAreNoUtf8AreOpenedAsTheFileSystemHasThem) {
  const std::string gbk = "\xB2\xE2\xCA\xD4.csf";  // "测试.csf" in code page 936
  WriteTable(gbk, {Label("GUI:OK", {"OK"})});
  WriteTable("tgt.csf", {Label("GUI:OK", {"OK"})});
  const CompareForm::Layout layout = form.InitDialog({Path("tgt.csf"), Path(gbk)});
  ASSERT_EQ(layout.entries.size(), 2u);
  // The entry shows the name as readable text, yet 793 shows the opener receiving the path as it
  // is stored on disk.
  EXPECT_EQ(layout.entries[1], Path("测试.csf"));
  EXPECT_TRUE(form.OnCompare(Fields(layout.entries[1], layout.entries[0]), open, nullptr));
  EXPECT_EQ(opened, (std::vector<std::string>{Path(gbk), Path("tgt.csf")}));
  // A path typed as it is shown, of a table that is not open, names the same file.
  opened.clear();
  form.InitDialog({Path("tgt.csf")});
  EXPECT_TRUE(form.OnCompare(Fields(Path("测试.csf"), Path("tgt.csf")), open, nullptr));
  EXPECT_EQ(opened, (std::vector<std::string>{Path(gbk), Path("tgt.csf")}));
}

TEST_F(CompareFormTest, WithBothOutputsOffNothingIsWritten) {
  WriteTable("std.csf", {Label("GUI:OK", {"OK"})});
  WriteTable("tgt.csf", {Label("GUI:OK", {"No"})});
  // This turns the report off; the import file is off by default. Empty output names are then not
  // checked, nothing is written, and the summary is still shown.
  form.OnReportCheck();
  EXPECT_TRUE(form.OnCompare({Path("std.csf"), Path("tgt.csf"), "", ""}, open, nullptr));
  EXPECT_FALSE(fs::exists(Path("prog/Ra2csrpt.txt")));
  EXPECT_FALSE(fs::exists(Path("prog/Ra2csimp.csd")));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "文件比较完成！\n\n新增项目   0 个，\n缺少项目   0 个，\n异值项目   1 个。");
}

TEST_F(CompareFormTest, FailedRunKeepsTheDialogOpen) {
  WriteTable("std.csf", {Label("GUI:OK", {"OK"})});
  RecordingView view;
  // The opener returns nullptr for the missing target, so the run stops with an error box before
  // BeginCompare, and the view records nothing.
  EXPECT_FALSE(form.OnCompare(Fields(Path("std.csf"), Path("missing.csf")), open, &view));
  EXPECT_EQ(boxes.shown.back(), (MessageBoxRequest{"存取指定文档失败，比较操作不能继续！", "错误",
                                                   MbIcon::Error, MbButtons::Ok}));
  EXPECT_TRUE(view.events.empty());
}

TEST_F(CompareFormTest, DefaultOutputFolderIsCreatedWhenMissing) {
  // A program folder that cannot be written sends the outputs to the data folder, which a first
  // comparison creates.
  SetProgramLocation({Path("nowhere"), "TVLResEditor"});
  const char* oldXdg = ::getenv("XDG_DATA_HOME");
  const std::string saved = oldXdg ? oldXdg : "";
  ::setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
  WriteTable("std.csf", {Label("GUI:OK", {"OK"})});
  WriteTable("tgt.csf", {Label("GUI:OK", {"OK"})});
  const CompareForm::Layout layout = form.InitDialog({});
  EXPECT_EQ(layout.reportPath, Path("data/TVLResEditor/Ra2csrpt.txt"));
  const bool closed =
      form.OnCompare({Path("std.csf"), Path("tgt.csf"), layout.reportPath, layout.importPath},
                     open, nullptr);
  // The environment is process-wide, so it is restored right after the run and before the checks.
  if (oldXdg)
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  EXPECT_TRUE(closed);
  EXPECT_TRUE(fs::exists(Path("data/TVLResEditor/Ra2csrpt.txt")));
}

}  // namespace
}  // namespace tvl
