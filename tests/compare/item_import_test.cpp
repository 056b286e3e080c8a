#include "compare/item_import.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "compare/compare_engine.h"
#include "compare/csd_file.h"
#include "compare/import_select.h"
#include "csf/resource_doc.h"
#include "platform/app_paths.h"
#include "platform/file_dialogs.h"
#include "platform/format.h"
#include "platform/resources.h"
#include "tests/common/samples.h"
#include "tests/common/temp_dir.h"
#include "tests/csf/doc_fixture.h"

namespace tvl {
namespace {

namespace fs = std::filesystem;
using tvltest::Names;

ImportItem Record(std::string label, int index, std::string value, int selected = 1,
                  std::string extra = {}, int wide = 0) {
  ImportItem r;
  r.strLabel = std::move(label);
  r.nIndex = index;
  r.strValue = std::move(value);
  r.strExtra = std::move(extra);
  r.nWide = wide;
  r.bSelected = selected;
  return r;
}

// Answers the overwrite questions from a script (No when it runs out) and records them.
class ScriptedDialogs : public IImportDialogs {
 public:
  bool SelectItems(const std::string& path, std::vector<ImportItem>& items) override {
    paths.push_back(path);
    items = records;
    return selectOk;
  }
  OverwriteAnswer AskOverwrite(const std::string& question) override {
    questions.push_back(question);
    if (answers.empty()) return OVERWRITE_NO;
    const OverwriteAnswer a = answers.front();
    answers.pop_front();
    return a;
  }

  std::vector<ImportItem> records;
  bool selectOk = true;
  std::deque<OverwriteAnswer> answers;
  std::vector<std::string> paths;
  std::vector<std::string> questions;
};

// The selection dialog's own reading of the file, with every record selected.
class FormDialogs : public ScriptedDialogs {
 public:
  bool SelectItems(const std::string& path, std::vector<ImportItem>& items) override {
    ImportSelectForm form;
    form.m_strPath = path;
    if (!form.Load()) return false;
    std::vector<int> all;
    for (int r = 0; r < form.RowCount(); ++r) all.push_back(r);
    if (!form.OnOK(all)) return false;
    items = form.m_items;
    return true;
  }
};

class ItemImport : public tvltest::DocTest {
 protected:
  ItemImport() : files_(&files) {
    // The edit-information label goes first.
    Load({{"GUI:OK", {"OK"}}, {"GUI:Cancel", {"Cancel", "Second"}}, {"NAME_Tank", {"Tank"}}}, 0);
    boxes.shown.clear();
  }

  // The import file is chosen; the selection dialog hands out `dialogs.records`.
  std::string Run() {
    files.answers.push_back("/data/Ra2csimp.csd");
    return ImportItems(doc, dialogs).label;
  }

  static std::string Question(const std::string& label) {
    return "项目 " + label + " 已存在，要覆盖吗？";
  }
  static std::string Summary(int count) {
    return "导入完成！成功导入 " + std::to_string(count) + " 个项目。";
  }

  const CResItem& Item(const std::string& name) {
    for (const auto& item : doc.GetItems())
      if (item.m_strName == name) return item;
    ADD_FAILURE() << "no item " << name;
    static const CResItem none;
    return none;
  }

  ScriptedFileDialogs files;
  ScriptedDialogs dialogs;

 private:
  ScopedFileDialogs files_;
};

TEST_F(ItemImport, OpenDialogAsksForAnImportFileInTheDefaultOutputFolder) {
  const std::string folder = fs::temp_directory_path().string();
  SetProgramLocation({folder, "TVLResEditor"});
  ImportItems(doc, dialogs);
  SetProgramLocation({});
  ASSERT_EQ(files.requests.size(), 1u);
  const FileDialogRequest& r = files.requests[0];
  EXPECT_EQ(r.kind, FileDialogRequest::Kind::Open);
  EXPECT_EQ(r.title, "打开文件");
  EXPECT_EQ(r.filter, "红警Ⅱ语言项目导入文件 (*.CSD)|*.CSD||");
  EXPECT_EQ(r.defaultExt, "");
  EXPECT_EQ(r.initialPath, folder + "/");
}

TEST_F(ItemImport, CancelledOrEmptyEndsWithoutChangeOrMessage) {
  const std::vector<std::string> before = Names(doc);
  // The file dialog cancelled: no selection dialog, no label.
  EXPECT_EQ(ImportItems(doc, dialogs).label, "");
  EXPECT_TRUE(dialogs.paths.empty());
  // The selection dialog cancelled, with records selected.
  dialogs.records = {Record("NEW:A", 0, "a")};
  dialogs.selectOk = false;
  EXPECT_EQ(Run(), "");
  // An empty file.
  dialogs.records.clear();
  dialogs.selectOk = true;
  EXPECT_EQ(Run(), "");
  EXPECT_EQ(dialogs.paths, (std::vector<std::string>{"/data/Ra2csimp.csd", "/data/Ra2csimp.csd"}));
  EXPECT_EQ(Names(doc), before);
  EXPECT_FALSE(doc.CanUndo());
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ItemImport, NewTypeIsAppendedThenItsNextLabelInsertedAfterIt) {
  dialogs.records = {Record("NEW:A", 0, "a"), Record("GUI:Help", 0, "help"),
                     Record("new:B", 0, "b")};
  EXPECT_EQ(Run(), "new:B");
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"TVLRes_EditInfo", "GUI:OK", "GUI:Cancel",
                                                  "GUI:Help", "NAME_Tank", "NEW:A", "new:B"}));
  EXPECT_EQ(Item("NEW:A").m_nOp, ITEM_APPEND);
  EXPECT_EQ(Item("new:B").m_nOp, ITEM_INSERT);
  EXPECT_EQ(Item("GUI:Help").m_nOp, ITEM_INSERT);
  EXPECT_EQ(doc.FindTypePosition("NEW:", false), 6);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], (MessageBoxRequest{Summary(3), "信息", MbIcon::Information,
                                               MbButtons::Ok}));
  EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(ItemImport, LabelWithoutSeparatorCreatesItsOwnType) {
  dialogs.records = {Record("Plain", 0, "p"), Record("Other", 0, "o")};
  Run();
  EXPECT_EQ(Item("Plain").m_nOp, ITEM_APPEND);
  EXPECT_EQ(Item("Other").m_nOp, ITEM_INSERT);
  EXPECT_EQ(Names(doc).back(), "Other");
  EXPECT_EQ(doc.FindTypePosition("", false), doc.GetItemCount() - 1);
}

TEST_F(ItemImport, ExistingLabelReplacesOrAddsTheValueAfterYes) {
  dialogs.records = {Record("gui:cancel", 1, "Zweite", 1, "x", 1), Record("NAME_Tank", 1, "T2")};
  dialogs.answers = {OVERWRITE_YES, OVERWRITE_YES};
  EXPECT_EQ(Run(), "NAME_Tank");
  EXPECT_EQ(dialogs.questions,
            (std::vector<std::string>{Question("gui:cancel"), Question("NAME_Tank")}));
  // The value at index 1 replaced, with its extra value and wide flag as the record has them.
  const CResItem& cancel = Item("gui:cancel");
  EXPECT_EQ(cancel.m_aValues, (std::vector<std::string>{"Cancel", "Zweite"}));
  EXPECT_EQ(cancel.GetExtra(1), "x");
  EXPECT_EQ(cancel.GetWide(1), 1u);
  EXPECT_EQ(cancel.m_nOp, ITEM_STATE_READ);
  // An index equal to the value count adds a value.
  EXPECT_EQ(Item("NAME_Tank").m_aValues, (std::vector<std::string>{"Tank", "T2"}));
  EXPECT_EQ(boxes.shown.back().text, Summary(2));
}

TEST_F(ItemImport, AnswersDecideThisAndLaterQuestions) {
  const struct {
    const char* name;
    std::vector<OverwriteAnswer> answers;
    int questions;
    std::vector<std::string> ok, cancel, tank;
    int count;
  } cases[] = {
      // No skips only that record; the next existing label asks again.
      {"no then yes", {OVERWRITE_NO, OVERWRITE_YES, OVERWRITE_NO}, 3, {"OK"}, {"C2", "Second"},
       {"Tank"}, 2},
      // Overwrite all applies every later existing label without asking.
      {"overwrite all", {OVERWRITE_ALL}, 1, {"O2"}, {"C2", "Second"}, {"T2"}, 4},
      // Skip all passes over every later existing label; new labels are still added.
      {"skip all", {OVERWRITE_YES, SKIP_ALL}, 2, {"O2"}, {"Cancel", "Second"}, {"Tank"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Load({{"GUI:OK", {"OK"}}, {"GUI:Cancel", {"Cancel", "Second"}}, {"NAME_Tank", {"Tank"}}}, 0);
    boxes.shown.clear();
    dialogs.questions.clear();
    dialogs.records = {Record("GUI:OK", 0, "O2"), Record("GUI:Cancel", 0, "C2"),
                       Record("GUI:Fresh", 0, "f"), Record("NAME_Tank", 0, "T2")};
    dialogs.answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(Run(), "NAME_Tank");
    EXPECT_EQ(static_cast<int>(dialogs.questions.size()), c.questions);
    EXPECT_EQ(Item("GUI:OK").m_aValues, c.ok);
    EXPECT_EQ(Item("GUI:Cancel").m_aValues, c.cancel);
    EXPECT_EQ(Item("NAME_Tank").m_aValues, c.tank);
    EXPECT_EQ(Item("GUI:Fresh").m_aValues, (std::vector<std::string>{"f"}));
    EXPECT_EQ(boxes.shown.back().text, Summary(c.count));
  }
}

TEST_F(ItemImport, SummaryCountsNewAndOverwrittenAlsoWhenNothingWasApplied) {
  dialogs.records = {Record("A:1", 0, "1"), Record("A:2", 0, "2"), Record("GUI:OK", 0, "x"),
                     Record("B_3", 0, "3"), Record("NAME_Tank", 0, "y")};
  dialogs.answers = {OVERWRITE_ALL};
  Run();
  EXPECT_EQ(boxes.shown.back().text, Summary(5));

  dialogs.records = {Record("GUI:OK", 0, "z")};
  dialogs.answers = {SKIP_ALL};
  Run();
  EXPECT_EQ(boxes.shown.back().text, Summary(0));
  EXPECT_EQ(Item("GUI:OK").m_aValues, (std::vector<std::string>{"x"}));
}

// The edit-information item is the editor's own: a record of its label, in any letter case, is
// neither applied nor counted, and the text export still leaves it out.
TEST_F(ItemImport, RecordsOfTheEditInformationLabelAreLeftOut) {
  const CResItem info = Item(std::string(kEditInfoLabel));
  const std::string exportBefore = doc.ExportTextBytes();
  tvltest::TempDir dir;
  const std::string path = dir.File("Ra2csimp.csd");
  ASSERT_TRUE(WriteFileAtomic(
      path, EncodeImportFile({Record("TVLRES_EDITINFO", 0, "taken over"),
                              Record("tvlres_editinfo", 1, "a second value"),
                              Record("TVLRes_EditInfo", 0, "exact"), Record("GUI:New", 0, "new")})));
  FormDialogs form;
  form.answers = {OVERWRITE_ALL};
  files.answers.push_back(path);
  ImportItems(doc, form);
  EXPECT_TRUE(form.questions.empty());
  EXPECT_EQ(boxes.shown.back().text, Summary(1));
  EXPECT_EQ(Item(std::string(kEditInfoLabel)), info);
  EXPECT_EQ(doc.FindLabel("TVLRES_EDITINFO"), info.m_nPos) << "no second one";
  EXPECT_GE(doc.FindLabel("GUI:New"), 0);
  // The export holds the one new label more, and nothing of the edit-information item.
  const std::string exported = doc.ExportTextBytes();
  EXPECT_EQ(exported.find("taken over"), std::string::npos);
  EXPECT_NE(exported.find("new"), std::string::npos);
  EXPECT_NE(exported, exportBefore);
}

TEST_F(ItemImport, OnlySelectedRecordsAreApplied) {
  dialogs.records = {Record("NEW:A", 0, "a", 0), Record("NEW:B", 0, "b", 1),
                     Record("GUI:OK", 0, "x", 0)};
  EXPECT_EQ(Run(), "");  // the file's last record is not selected: nothing to show
  EXPECT_EQ(Names(doc).back(), "NEW:B");
  EXPECT_EQ(doc.GetItemCount(), 5);
  EXPECT_EQ(Item("GUI:OK").m_aValues, (std::vector<std::string>{"OK"}));
  EXPECT_TRUE(dialogs.questions.empty());
  EXPECT_EQ(boxes.shown.back().text, Summary(1));
}

TEST_F(ItemImport, LastRecordsLabelIsHandedBackWhereverItStandsInTheTable) {
  const struct {
    const char* name;
    OverwriteAnswer answer;
  } cases[] = {{"yes", OVERWRITE_YES}, {"no", OVERWRITE_NO}, {"overwrite all", OVERWRITE_ALL},
               {"skip all", SKIP_ALL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.records = {Record("GUI:OK", 0, "x")};
    dialogs.answers = {c.answer};
    EXPECT_EQ(Run(), "GUI:OK");
  }
}

TEST_F(ItemImport, LabelAddedByTheImportTakesItsFurtherValuesWithoutQuestion) {
  // An unmatched label of the compared table comes as one record per value.
  dialogs.records = {Record("GUI:Fresh", 0, "a"), Record("GUI:Fresh", 1, "b"),
                     Record("GUI:Fresh", 2, "c", 1, "ex"), Record("GUI:OK", 0, "x")};
  dialogs.answers = {SKIP_ALL};
  Run();
  EXPECT_EQ(dialogs.questions, (std::vector<std::string>{Question("GUI:OK")}));
  EXPECT_EQ(Item("GUI:Fresh").m_aValues, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Item("GUI:Fresh").GetExtra(2), "ex");
  EXPECT_EQ(boxes.shown.back().text, Summary(3));
}

TEST_F(ItemImport, ValuesAreStoredExactlyAsTheRecordsCarryThem) {
  // No carriage return dropped, no conversion, the wide flag as in the file.
  dialogs.records = {Record("NEW:A", 0, "line\r\n简体", 1, "", 0),
                     Record("NEW:B", 7, "x", 1, "e", 5)};
  Run();
  EXPECT_EQ(Item("NEW:A").GetValue(0), "line\r\n简体");
  EXPECT_EQ(Item("NEW:A").GetWide(0), 0u);
  // An index past the new item's values appends; a wide flag other than 0 counts as 1.
  EXPECT_EQ(Item("NEW:B").m_aValues, (std::vector<std::string>{"x"}));
  EXPECT_EQ(Item("NEW:B").GetWide(0), 1u);
}

TEST_F(ItemImport, NegativeOrHugeValueIndexAppendsToAnExistingLabel) {
  dialogs.records = {Record("GUI:OK", -1, "neg"), Record("GUI:OK", 0x7FFFFFFF, "big")};
  dialogs.answers = {OVERWRITE_ALL};
  Run();
  EXPECT_EQ(Item("GUI:OK").m_aValues, (std::vector<std::string>{"OK", "neg", "big"}));
}

TEST_F(ItemImport, EveryAppliedRecordIsOneUndoStep) {
  const std::vector<CResItem> before = doc.GetItems();
  dialogs.records = {Record("NEW:A", 0, "a"), Record("NEW:B", 0, "b"), Record("GUI:OK", 0, "x"),
                     Record("GUI:Help", 0, "h")};
  dialogs.answers = {OVERWRITE_YES};
  Run();
  int undone = 0;
  for (int code = 0; doc.CanUndo(); ++undone) doc.Undo(code);
  EXPECT_EQ(undone, 4);
  EXPECT_EQ(doc.GetItems(), before);
  EXPECT_TRUE(doc.CanRedo());
}

TEST_F(ItemImport, ImportIntoATableNeverSaved) {
  ASSERT_TRUE(doc.OnNewDocument());
  dialogs.records = {Record("GUI:A", 0, "a"), Record("GUI:B", 0, "b"), Record("X", 0, "x")};
  EXPECT_EQ(Run(), "X");
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"GUI:A", "GUI:B", "X"}));
}

// The whole way: a comparison writes the import file, the selection reads it, and importing
// every record into the standard table with "overwrite all" leaves only what the target lacks.
// A file holding a record that no table can hold is refused by the selection dialog with its
// load error; nothing of the file is applied, and the table still saves.
TEST_F(ItemImport, AFileWithARecordNoTableCanHoldAppliesNothing) {
  const std::vector<ImportItem> refused = {
      Record("GUI:" + std::string(300, 'L'), 0, "long label"),
      Record("GUI:OK", 0, "long extra", 1, std::string(300, 'x')),
      Record("GUI:OK", 0, std::string(70000, 'v')),
      Record("GUI:Cancel", 299, "the 300th value"),
      Record("GUI:OK", 0, "\xED\xA0\xBD\xED\xB8\x80"),  // a surrogate pair in CESU-8
  };
  tvltest::TempDir dir;
  for (const ImportItem& bad : refused) {
    SCOPED_TRACE(bad.strValue.substr(0, 20));
    const std::string path = dir.File("Ra2csimp.csd");
    ASSERT_TRUE(WriteFileAtomic(path, EncodeImportFile({Record("GUI:New", 0, "new"), bad})));
    const auto before = doc.GetItems();
    boxes.shown.clear();
    FormDialogs form;
    form.answers = {OVERWRITE_ALL};
    files.answers.push_back(path);
    EXPECT_EQ(ImportItems(doc, form).label, "");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "程序不能识别该文件的格式或内容，载入失败！错误代码：[M0002] 。");
    EXPECT_EQ(doc.GetItems(), before);
    EXPECT_FALSE(doc.CanUndo());
    EXPECT_TRUE(form.questions.empty());
    Bytes saved;
    EXPECT_TRUE(doc.SaveToBytes(saved));
  }
}

TEST_F(ItemImport, ImportOfACompareOfTwoSampleTables) {
  const fs::path dir = tvltest::SamplesDir() / "csf";
  const fs::path standardPath = dir / "launcher_zh_hant.csf", targetPath = dir / "launcher_ru.csf";
  if (!fs::exists(standardPath) || !fs::exists(targetPath)) GTEST_SKIP() << "no samples";
  CTVLResEditorDoc target;
  ASSERT_TRUE(doc.OnOpenDocument(standardPath.string()));
  ASSERT_TRUE(target.OnOpenDocument(targetPath.string()));
  const CompareResult result = CompareTables(doc.GetItems(), target.GetItems());
  ASSERT_GT(result.counts.differs, 0);

  const fs::path csd = fs::temp_directory_path() / ("tvl_import_" + std::to_string(::getpid()) +
                                                    ".csd");
  ASSERT_TRUE(WriteFileAtomic(csd.string(), MakeImportFile(result.differences)));
  FormDialogs formDialogs;
  formDialogs.answers = {OVERWRITE_ALL};
  files.answers.push_back(csd.string());
  ImportItems(doc, formDialogs);
  fs::remove(csd);

  EXPECT_EQ(boxes.shown.back().text, Summary(result.counts.Total()));
  const CompareResult after = CompareTables(doc.GetItems(), target.GetItems());
  EXPECT_EQ(after.counts, (CompareCounts{0, result.counts.missing, 0}));
}

}  // namespace
}  // namespace tvl
