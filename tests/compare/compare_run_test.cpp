/*
 * Drives RunCompare end to end. The fixture writes a standard and a target string table into a
 * temporary folder and points a CompareRequest at them and at a report and an import file. It also
 * passes an opener that keeps one document per path and counts its calls. Each test checks the
 * returned CompareOutcome, the message boxes caught by a recording service, any RecordingView's
 * progress events and the exact files left in the folder. Clashing or uncreatable outputs stop the
 * run before any open, and a failed write, flush, close or rename of either output leaves both
 * earlier files in place.
 */
#include "compare/compare_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compare/compare_engine.h"
#include "compare/csd_file.h"
#include "csf/csf_file.h"
#include "csf/resource_doc.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "tests/common/failing_disk.h"
#include "tests/common/samples.h"
#include "tests/common/temp_dir.h"
#include "tests/common/unprivileged.h"
#include "tests/compare/compare_fixtures.h"

namespace tvl {
namespace {

namespace fs = std::filesystem;

using tvltest::Label;
using tvltest::ReadText;
using tvltest::RecordingView;
using tvltest::WriteText;

// Encodes the labels with WriteCsf under a default header and stores the bytes as the file's
// content; a failed encode fails the test but returns from this helper only, so SetUp goes on to
// the next table.
void WriteTable(const fs::path& p, const std::vector<CResItem>& items) {
  Bytes bytes;
  ASSERT_TRUE(WriteCsf(items, CsfHeader{}, bytes));
  WriteText(p, std::string(bytes.begin(), bytes.end()));
}

// A document that accepts every open and save yet is not a CTVLResEditorDoc; given as the target,
// it makes RunCompare end with OpenFailed.
class NotATable : public Document {
 public:
  bool OnOpenDocument(const std::string&) override { return true; }
  bool OnSaveDocument(const std::string&) override { return true; }
};

class CompareRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Labels pair up regardless of case, which gives the counts the tests expect: GUI:OK against
    // gui:ok differs at value 0, GUI:Gone is missing with both its values, and NAME_Tank's second
    // value and the label New are added, so 2 added, 2 missing and 1 differing.
    WriteTable(dir_ / "std.csf", {Label("GUI:OK", {"OK"}), Label("GUI:Gone", {"a", "b"}),
                                  Label("NAME_Tank", {"Tank"})});
    WriteTable(dir_ / "tgt.csf", {Label("gui:ok", {"Okay"}), Label("NAME_Tank", {"Tank", "2"}),
                                  Label("New", {"n"})});
    // All paths are absolute inside the temporary folder; writeReport keeps its default, which the
    // first test shows is on.
    request_.standardPath = Path("std.csf");
    request_.targetPath = Path("tgt.csf");
    request_.reportPath = Path("Ra2csrpt.txt");
    request_.importPath = Path("Ra2csimp.csd");
    request_.writeImportFile = true;
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // The application's open: one document per path, loaded once, kept open.
  DocumentOpener Opener() {
    // opens_ counts every call, cached or not, so a test can prove no table was requested.
    return [this](const std::string& path) -> Document* {
      ++opens_;
      auto& doc = docs_[path];
      if (!doc) {
        auto fresh = std::make_unique<CTVLResEditorDoc>();
        // A failed load returns null and leaves an empty entry in docs_, so a later call for that
        // path tries to load again.
        if (!fresh->OnOpenDocument(path)) return nullptr;
        doc = std::move(fresh);
      }
      return doc.get();
    };
  }

  // Sorted so the names compare against a fixed list; any temporary or partial output a run leaves
  // behind shows up here.
  std::vector<std::string> DirEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  tvltest::TempDir temp_;
  fs::path dir_ = temp_.path;
  CompareRequest request_;
  std::map<std::string, std::unique_ptr<Document>> docs_;
  int opens_ = 0;
  RecordingMessageBoxes boxes_;
  // Declared after boxes_, so it is built after and destroyed before the recorder it is given.
  ScopedMessageBoxService scope_{&boxes_};
};

TEST_F(CompareRun, WritesBothOutputsAndShowsTheSummary) {
  RecordingView view;
  ASSERT_EQ(RunCompare(request_, Opener(), &view), CompareOutcome::Done);

  // One CRLF-ended line per difference with a four-digit value index, the differing label as the
  // target spells it; the order follows the standard's labels, then labels found only in the
  // target.
  EXPECT_EQ(ReadText(dir_ / "Ra2csrpt.txt"),
            "异值项目：gui:ok - 0000\r\n"
            "缺少项目：GUI:Gone - 0000\r\n"
            "缺少项目：GUI:Gone - 0001\r\n"
            "新建项目：NAME_Tank - 0001\r\n"
            "新建项目：New - 0000\r\n");
  // One record per report line, in the same order: records[2] is GUI:Gone's second value,
  // records[4] the added label New.
  std::vector<ImportItem> records;
  const std::string csd = ReadText(dir_ / "Ra2csimp.csd");
  ASSERT_EQ(ParseImportFile(AsBytes(csd), records), CsdStatus::Ok);
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0].strLabel, "gui:ok");
  EXPECT_EQ(records[0].strValue, "Okay");
  EXPECT_EQ(records[2].strValue, "b");
  EXPECT_EQ(records[4].nKind, IMPORT_ADDED);
  // Byte 7 of the header is the low digit of the record count, here 5.
  EXPECT_EQ(csd[7], 5);

  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0],
            (MessageBoxRequest{"文件比较完成！\n\n新增项目   2 个，\n缺少项目   2 个，\n异值项目   1 个。",
                               "信息", MbIcon::Information, MbButtons::Ok}));
  // Each table holds its edit-information label besides its three labels: 4 standard labels.
  EXPECT_EQ(view.events, (std::vector<std::string>{"begin", "25 完成 25%：", "50 完成 50%：",
                                                   "75 完成 75%：", "100 完成100%：", "end"}));
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{"Ra2csimp.csd", "Ra2csrpt.txt", "std.csf",
                                                    "tgt.csf"}));
}

// With both outputs off the tables are still compared and the same summary shown, but no file is
// written.
TEST_F(CompareRun, WithBothOutputsOffOnlyCounts) {
  request_.writeReport = false;
  request_.writeImportFile = false;
  ASSERT_EQ(RunCompare(request_, Opener()), CompareOutcome::Done);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text,
            "文件比较完成！\n\n新增项目   2 个，\n缺少项目   2 个，\n异值项目   1 个。");
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{"std.csf", "tgt.csf"}));
}

TEST_F(CompareRun, RefusesAnOutputThatIsACompetingFile) {
  fs::create_directories(dir_ / "sub");
  fs::create_symlink(dir_ / "tgt.csf", dir_ / "link.csf");
  struct Case {
    const char* what;
    std::string report, import;
    bool writeImport;
    std::string named;
  };
  // Each case names one file twice in a way a string comparison would miss: a path through sub/..,
  // a symbolic link to the target, and two spellings of an output that does not exist yet. The box
  // quotes the path as the request spells it.
  const Case cases[] = {
      {"report over the standard, spelled another way", Path("sub/../std.csf"), Path("i.csd"),
       true, Path("sub/../std.csf")},
      {"import file over the target through a link", Path("r.txt"), Path("link.csf"), true,
       Path("link.csf")},
      {"import file over the report, neither existing", Path("out.txt"), Path("./sub/../out.txt"),
       true, Path("./sub/../out.txt")},
  };
  // This file is the first case's import path; it must keep its content, as the refusal comes
  // before anything is written.
  WriteText(dir_ / "i.csd", "earlier");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.shown.clear();
    request_.reportPath = c.report;
    request_.importPath = c.import;
    request_.writeImportFile = c.writeImport;
    EXPECT_EQ(RunCompare(request_, Opener()), CompareOutcome::OutputClash);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text,
              "输出文件 " + c.named + " 与进行比较的文件或另一个输出文件是同一个文件，请另选文件名！");
    EXPECT_EQ(boxes_.shown[0].caption, "信息");
    EXPECT_EQ(boxes_.shown[0].icon, MbIcon::Information);
  }
  EXPECT_EQ(opens_, 0);
  EXPECT_EQ(ReadText(dir_ / "i.csd"), "earlier");
  EXPECT_EQ(DirEntries(),
            (std::vector<std::string>{"i.csd", "link.csf", "std.csf", "sub", "tgt.csf"}));

  // An output that is switched off is not checked.
  boxes_.shown.clear();
  request_.reportPath = Path("r.txt");
  request_.importPath = Path("std.csf");
  request_.writeImportFile = false;
  EXPECT_EQ(RunCompare(request_, Opener()), CompareOutcome::Done);
}

TEST_F(CompareRun, AnOutputThatCannotBeCreatedStopsBeforeOpening) {
  WriteText(dir_ / "Ra2csrpt.txt", "earlier report");
  fs::create_directories(dir_ / "folder");
  // One import path lies in a folder that does not exist, the other is a folder; both fail before
  // either table is opened, and the report, which could be created, is left as it was.
  for (const std::string& bad : {Path("missing/Ra2csimp.csd"), Path("folder")}) {
    SCOPED_TRACE(bad);
    boxes_.shown.clear();
    request_.importPath = bad;
    EXPECT_EQ(RunCompare(request_, Opener()), CompareOutcome::CannotCreate);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    // This failure shows a numbered error with the application caption and no icon, unlike the
    // compare's own boxes.
    EXPECT_EQ(boxes_.shown[0], (MessageBoxRequest{"Exception Error No. 007", "TVLResEditor",
                                                  MbIcon::None, MbButtons::Ok}));
  }
  EXPECT_EQ(opens_, 0);
  EXPECT_EQ(ReadText(dir_ / "Ra2csrpt.txt"), "earlier report");
  EXPECT_EQ(DirEntries(),
            (std::vector<std::string>{"Ra2csrpt.txt", "folder", "std.csf", "tgt.csf"}));
}

TEST_F(CompareRun, ATableThatDoesNotOpenKeepsEarlierOutputs) {
  WriteText(dir_ / "Ra2csrpt.txt", "earlier report");
  WriteText(dir_ / "bad.csf", "not a table");
  NotATable text;
  struct Case {
    const char* what;
    std::string target;
    DocumentOpener open;
  };
  // In the first case the caching opener returns null for the unreadable file; in the second the
  // target path yields the NotATable document.
  const Case cases[] = {
      {"the target fails to load", Path("bad.csf"), Opener()},
      {"the target is another kind of document", Path("tgt.csf"),
       [&](const std::string& p) -> Document* {
         // Opener() makes a fresh lambda on each call, but all of them share this fixture's docs_
         // and opens_.
         return p == request_.targetPath ? static_cast<Document*>(&text) : Opener()(p);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes_.shown.clear();
    request_.targetPath = c.target;
    EXPECT_EQ(RunCompare(request_, c.open), CompareOutcome::OpenFailed);
    // A table that fails to load says so first (its loader's message), then the compare.
    ASSERT_FALSE(boxes_.shown.empty());
    EXPECT_EQ(boxes_.shown.back(),
              (MessageBoxRequest{"存取指定文档失败，比较操作不能继续！", "错误", MbIcon::Error,
                                 MbButtons::Ok}));
  }
  // The failed open leaves the earlier report's content and adds no output or temporary file.
  EXPECT_EQ(ReadText(dir_ / "Ra2csrpt.txt"), "earlier report");
  EXPECT_EQ(DirEntries(),
            (std::vector<std::string>{"Ra2csrpt.txt", "bad.csf", "std.csf", "tgt.csf"}));
}

TEST_F(CompareRun, AnEmptyStandardTableIsAnOperationError) {
  CTVLResEditorDoc empty;
  ASSERT_TRUE(empty.OnNewDocument());
  auto open = [&](const std::string& p) -> Document* {
    return p == request_.standardPath ? &empty : Opener()(p);
  };
  RecordingView view;
  EXPECT_EQ(RunCompare(request_, open, &view), CompareOutcome::EmptyStandard);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0], (MessageBoxRequest{"当前操作失败！错误代码：[M0001] 。", "TVLResEditor",
                                                MbIcon::Error, MbButtons::Ok}));
  // The empty standard is caught before progress begins, so the view gets neither begin nor end.
  EXPECT_TRUE(view.events.empty());
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{"std.csf", "tgt.csf"}));
}

TEST_F(CompareRun, AFailedWriteShowsTheErrorAndNoSummary) {
  WriteText(dir_ / "Ra2csimp.csd", "earlier import file");
  // The report's place is taken by a folder once the outputs are open, so it cannot be replaced.
  auto open = [&](const std::string& p) -> Document* {
    // Runs on each open, after the outputs were checked: a non-empty folder takes the report's
    // name, and a file cannot be renamed over it.
    fs::create_directories(dir_ / "Ra2csrpt.txt" / "in the way");
    return Opener()(p);
  };
  RecordingView view;
  EXPECT_EQ(RunCompare(request_, open, &view), CompareOutcome::WriteFailed);
  ASSERT_EQ(boxes_.shown.size(), 1u);
  EXPECT_EQ(boxes_.shown[0].text, "Exception Error No. 007");
  EXPECT_EQ(view.events.front(), "begin");
  EXPECT_EQ(view.events.back(), "end");
  // The import file, which could have been written, keeps its earlier content: the two outputs are
  // replaced together or not at all.
  EXPECT_EQ(ReadText(dir_ / "Ra2csimp.csd"), "earlier import file");
  EXPECT_EQ(DirEntries(), (std::vector<std::string>{"Ra2csimp.csd", "Ra2csrpt.txt", "std.csf",
                                                    "tgt.csf"}));
}

// Whichever step fails for either output (a write, a flush, a close, a rename: every one in turn,
// the .CSD's second flush among them), the two files on disk belong to one run: both earlier
// ones stay. Also when the import file has a second hard link, which then shows the same.
TEST_F(CompareRun, AFailingStepForEitherOutputKeepsBothEarlierFiles) {
  using Call = tvltest::FailingDisk::Call;
  const std::string report = Path("Ra2csrpt.txt"), csd = Path("Ra2csimp.csd");
  const std::string other = Path("csd-other-name");
  for (const bool linked : {false, true}) {
    // Restores both earlier files before each attempt; the second name is removed first so that
    // create_hard_link can make it again.
    auto reset = [&] {
      WriteText(report, "earlier report");
      fs::remove(other);
      WriteText(csd, "earlier import file");
      // With a second name on the import file, writing that output in place would change what the
      // second name shows too.
      if (linked) fs::create_hard_link(csd, other);
      boxes_.shown.clear();
    };
    for (const Call call : {Call::Write, Call::Fsync, Call::Close, Call::Rename}) {
      for (const char* output : {"Ra2csrpt.txt", "Ra2csimp.csd"}) {
        // Fails the nth call of one kind on one output, counting up until a run makes fewer such
        // calls than nth; that run must then succeed.
        for (int nth = 1;; ++nth) {
          SCOPED_TRACE(std::string(linked ? "linked, " : "") + "call " +
                       std::to_string(int(call)) + " #" + std::to_string(nth) + " of " + output);
          reset();
          tvltest::FailingDisk disk(call, output, nth);
          CompareOutcome outcome;
          {
            ScopedDiskCalls scope(&disk);
            outcome = RunCompare(request_, Opener());
          }
          if (!disk.hit) {  // every such call went through
            EXPECT_EQ(outcome, CompareOutcome::Done);
            EXPECT_NE(ReadText(report), "earlier report");
            EXPECT_NE(ReadText(csd), "earlier import file");
            break;
          }
          EXPECT_EQ(outcome, CompareOutcome::WriteFailed);
          ASSERT_EQ(boxes_.shown.size(), 1u);
          EXPECT_EQ(boxes_.shown[0].text, "Exception Error No. 007");
          EXPECT_EQ(ReadText(report), "earlier report");
          EXPECT_EQ(ReadText(csd), "earlier import file");
          if (linked) {
            EXPECT_EQ(ReadText(other), "earlier import file");
          }
          std::vector<std::string> expected = {"Ra2csimp.csd", "Ra2csrpt.txt", "std.csf",
                                               "tgt.csf"};
          if (linked) expected.insert(expected.begin() + 2, "csd-other-name");
          EXPECT_EQ(DirEntries(), expected) << "nothing left behind";
        }
      }
    }
  }
}

// The import file made read-only at any moment of the run: either it was still early enough and
// both earlier files stay, or both outputs are the new ones.
TEST_F(CompareRun, AnOutputMadeReadOnlyDuringTheRunNeverSplitsThePair) {
  using Call = tvltest::FailingDisk::Call;
  const std::string report = Path("Ra2csrpt.txt"), csd = Path("Ra2csimp.csd");
  ::chmod(dir_.c_str(), 0777);
  int early = 0, late = 0;
  for (const Call call : {Call::Write, Call::Fsync, Call::Close, Call::Rename}) {
    for (const char* output : {"Ra2csrpt.txt", "Ra2csimp.csd"}) {
      for (int nth = 1;; ++nth) {
        SCOPED_TRACE("call " + std::to_string(int(call)) + " #" + std::to_string(nth) + " of " +
                     output);
        // Each attempt starts from two writable earlier files owned by the ordinary user; chmod
        // first undoes the read-only mode the previous attempt set.
        for (const std::string& path : {report, csd}) {
          ::chmod(path.c_str(), 0644);
          WriteText(path, "earlier");
          ASSERT_EQ(::chown(path.c_str(), tvltest::OrdinaryUid(), tvltest::OrdinaryGid()), 0);
        }
        // Runs the compare as an ordinary user, for whom file modes are enforced; an empty result
        // means no such user was available.
        const auto result = tvltest::AsOrdinaryUser([&] {
          tvltest::FailingDisk disk(call, output, nth);
          // At the chosen call the disk reports a hit and runs this in place of a failure, making
          // the import file read-only while the run goes on.
          disk.instead = [&] { ::chmod(csd.c_str(), 0444); };
          ScopedDiskCalls scope(&disk);
          const CompareOutcome outcome = RunCompare(request_, Opener());
          return std::string(disk.hit ? "hit " : "missed ") +
                 (outcome == CompareOutcome::Done ? "done" : "failed");
        });
        if (!result) GTEST_SKIP() << "cannot run as an ordinary user here";
        // A missed call with a finished run means the run makes fewer than nth such calls, so the
        // loop moves on to the next output or kind.
        if (*result == "missed done") break;
        // Either both files are still the earlier ones and the run failed, or both are new and it
        // finished.
        const bool kept = ReadText(report) == "earlier";
        EXPECT_EQ(ReadText(csd) == "earlier", kept) << *result;
        EXPECT_EQ(*result, kept ? "hit failed" : "hit done");
        ++(kept ? early : late);
        std::vector<std::string> expected = {"Ra2csimp.csd", "Ra2csrpt.txt", "std.csf", "tgt.csf"};
        EXPECT_EQ(DirEntries(), expected) << "nothing left behind";
      }
    }
  }
  // Both endings occur over the attempts: made read-only early enough, the import file stops the
  // run; later, the run finishes with both new files.
  EXPECT_GT(early, 0);
  EXPECT_GT(late, 0);
}

// Two real tables with the same labels in two languages.
TEST(CompareSamples, LauncherTablesInTwoLanguages) {
  const fs::path dir = tvltest::SamplesDir() / "csf";
  const fs::path hant = dir / "launcher_zh_hant.csf", ru = dir / "launcher_ru.csf";
  // The sample tables are optional; without them the test is skipped rather than failed.
  if (!fs::exists(hant) || !fs::exists(ru)) GTEST_SKIP() << "samples not found in " << dir;

  CTVLResEditorDoc standard, target;
  ASSERT_TRUE(standard.OnOpenDocument(hant.string()));
  ASSERT_TRUE(target.OnOpenDocument(ru.string()));
  // The same labels on both sides (letter case aside), each table with its edit-information
  // label: every label pairs up, so no label is missing or added as a whole.
  auto names = [](const CTVLResEditorDoc& doc) {
    std::vector<std::string> n;
    for (const auto& item : doc.GetItems()) n.push_back(FoldCase(item.m_strName));
    std::sort(n.begin(), n.end());
    return n;
  };
  ASSERT_EQ(standard.GetItemCount(), 109);
  ASSERT_EQ(names(standard), names(target));
  const CompareResult r = CompareTables(standard.GetItems(), target.GetItems());
  // Each label has one value in both languages, and all but one of them differ.
  EXPECT_EQ(r.counts, (CompareCounts{0, 0, 107}));

  // A fixed folder under the system temporary directory, cleared first so files from an earlier
  // run cannot pass for this run's outputs.
  const fs::path out = fs::temp_directory_path() / "tvl_compare_samples";
  fs::remove_all(out);
  fs::create_directories(out);
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope(&boxes);
  CompareRequest req{hant.string(), ru.string(), true, (out / "r.txt").string(), true,
                     (out / "i.csd").string()};
  // Hands back the documents already loaded, so the run compares the same tables CompareTables saw
  // above.
  auto open = [&](const std::string& p) -> Document* { return p == req.standardPath ? &standard : &target; };
  ASSERT_EQ(RunCompare(req, open), CompareOutcome::Done);

  std::vector<ImportItem> back;
  const std::string csd = ReadText(out / "i.csd");
  ASSERT_EQ(ParseImportFile(AsBytes(csd), back), CsdStatus::Ok);
  std::vector<ImportItem> written;
  // The import file must hold exactly MakeImportItem of each difference, in the order
  // CompareTables gives them.
  for (const auto& d : r.differences) written.push_back(MakeImportItem(d));
  EXPECT_EQ(back, written);
  EXPECT_EQ(static_cast<int>(back.size()), r.counts.Total());
  std::string report = ReadText(out / "r.txt");
  EXPECT_EQ(static_cast<int>(std::count(report.begin(), report.end(), '\n')), r.counts.Total());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, CompareSummaryText(r.counts));
  fs::remove_all(out);
}

}  // namespace
}  // namespace tvl
