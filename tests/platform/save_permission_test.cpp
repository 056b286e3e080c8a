// Every writer of the program, run as an ordinary user against a file in a folder that user may
// write: his own writable file is replaced; his own read-only file and another user's file are
// not, whatever the folder allows, and the writer says so in its own way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/big_archive.h"
#include "compare/compare_run.h"
#include "csf/resource_doc.h"
#include "inidoc/gnrl_document.h"
#include "inidoc/text_document.h"
#include "platform/format.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "tests/archive/big_builder.h"
#include "tests/common/temp_dir.h"
#include "tests/common/unprivileged.h"
#include "tests/csf/csf_builder.h"

namespace tvl {
namespace {

namespace fs = std::filesystem;
using tvltest::ReadText;

// One writer: the file it writes (name and what is there first), how it writes it, and the box
// with which it refuses (none for the writers that show nothing).
struct Writer {
  const char* what;
  const char* fileName;
  std::string before;
  std::function<bool(const tvltest::TempDir& dir, const std::string& path)> write;
  std::function<std::string(const std::string& path)> refusalBox;
};

std::string NotWritable() { return LoadResString(IDS_SYSERR_NOT_WRITABLE); }

std::vector<Writer> Writers() {
  auto docBox = [](unsigned id) {
    return [id](const std::string& path) { return Format(LoadResString(id), path, NotWritable()); };
  };
  auto noBox = [](const std::string&) { return std::string(); };
  auto compare = [](bool report) {
    return [report](const tvltest::TempDir& dir, const std::string& path) {
      const Bytes table = tvltest::CsfBuilder().Label("GUI:OK", 1).Ascii("OK").Build();
      dir.Write("std.csf", table);
      dir.Write("tgt.csf", table);
      CompareRequest request;
      request.standardPath = dir.File("std.csf");
      request.targetPath = dir.File("tgt.csf");
      request.writeReport = report;
      request.reportPath = report ? path : dir.File("unused.txt");
      request.writeImportFile = !report;
      request.importPath = report ? dir.File("unused.csd") : path;
      std::vector<std::unique_ptr<CTVLResEditorDoc>> docs;
      auto open = [&docs](const std::string& p) -> Document* {
        auto doc = std::make_unique<CTVLResEditorDoc>();
        if (!doc->OnOpenDocument(p)) return nullptr;
        docs.push_back(std::move(doc));
        return docs.back().get();
      };
      return RunCompare(request, open) == CompareOutcome::Done;
    };
  };
  return {
      {"string table", "t.csf", "old table",
       [](const tvltest::TempDir&, const std::string& path) {
         CTVLResEditorDoc doc;
         return doc.OnNewDocument() && doc.OnSaveDocument(path);
       },
       docBox(IDS_CSF_SAVE_FAILED)},
      {"text file", "notes.txt", "old text",
       [](const tvltest::TempDir&, const std::string& path) {
         CTVLResTextDoc doc;
         doc.OnNewDocument();
         doc.SetText("new text");
         return doc.OnSaveDocument(path);
       },
       docBox(IDS_INIDOC_WRITE_FAILED)},
      {"language INI file", "Language.ini", "A = 1\n",
       [](const tvltest::TempDir&, const std::string& path) {
         CTVLResGNRLDoc doc;
         if (!doc.OnOpenDocument(path) || doc.GetItems().empty()) return false;
         GNRLItem item = doc.GetItems()[0];
         item.m_strValue = "2";
         return doc.ModifyItem(0, item) && doc.OnSaveDocument(path);
       },
       docBox(IDS_INIDOC_WRITE_FAILED)},
      {"text export", "values.txt", "old export",
       [](const tvltest::TempDir&, const std::string& path) {
         CTVLResEditorDoc doc;
         return doc.OnNewDocument() && doc.ExportText(path);
       },
       docBox(IDS_CSF_SAVE_FAILED)},
      {"compare report", "Ra2csrpt.txt", "old report", compare(true),
       [](const std::string&) { return std::string("Exception Error No. 007"); }},
      {"compare import file", "Ra2csimp.csd", "old import file", compare(false),
       [](const std::string&) { return std::string("Exception Error No. 007"); }},
      {"extraction", "entry.csf", "the user's copy",
       [](const tvltest::TempDir& dir, const std::string&) {
         const std::string big =
             dir.Write("game.big", tvltest::BuildBig({{"entry.csf", tvltest::ToBytes("entry")}}));
         CBigArchive archive;
         if (!archive.Open(big)) return false;
         const std::uint32_t index = 0;
         const ExtractResult result = archive.ExtractEntries({&index, 1}, dir.path.string());
         return result.written == 1 && result.failed.empty();
       },
       noBox},
      {"profile INI file", "TVLResEditor.INI", "[TVLSETING]\r\nKey=old\r\n",
       [](const tvltest::TempDir&, const std::string& path) {
         return Profile(path).WriteProfileString("TVLSETING", "Key", "new");
       },
       noBox},
  };
}

// How the file stands before the write, as the ordinary user sees it.
enum class Standing { OwnWritable, OwnReadOnly, OtherUsers };

// "saved" or "refused", then the text of each box shown, one a line.
std::string RunWriter(const Writer& w, const tvltest::TempDir& dir, const std::string& path) {
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope(&boxes);
  std::string out = w.write(dir, path) ? "saved" : "refused";
  for (const auto& box : boxes.shown) out += "\n" + box.text;
  return out;
}

struct Prepared {
  std::unique_ptr<tvltest::TempDir> dir;
  std::string path;
  struct stat before {};
};

// The temporary files of a save or an extraction start with a dot; none may be left.
std::vector<std::string> HiddenFiles(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.front() == '.') out.push_back(name);
  }
  return out;
}

// A folder everyone may write, holding the writer's file as `standing` says.
Prepared Prepare(const Writer& w, Standing standing) {
  Prepared p;
  p.dir = std::make_unique<tvltest::TempDir>();
  ::chmod(p.dir->path.c_str(), 0777);
  p.path = p.dir->Write(w.fileName, w.before);
  if (standing == Standing::OtherUsers) {
    ::chmod(p.path.c_str(), 0644);  // root's own file
  } else {
    EXPECT_EQ(::chown(p.path.c_str(), tvltest::OrdinaryUid(), tvltest::OrdinaryGid()), 0);
    ::chmod(p.path.c_str(), standing == Standing::OwnReadOnly ? 0444 : 0644);
  }
  ::stat(p.path.c_str(), &p.before);
  return p;
}

TEST(SavePermissions, NoWriterReplacesAFileItsUserMayNotWrite) {
  for (const Writer& w : Writers()) {
    for (const Standing standing :
         {Standing::OwnWritable, Standing::OwnReadOnly, Standing::OtherUsers}) {
      // Only root can make a file that belongs to another user.
      if (standing == Standing::OtherUsers && !tvltest::RunningAsRoot()) continue;
      SCOPED_TRACE(std::string(w.what) + ", standing " + std::to_string(int(standing)));
      Prepared p = Prepare(w, standing);
      const auto outcome =
          tvltest::AsOrdinaryUser([&] { return RunWriter(w, *p.dir, p.path); });
      if (!outcome) GTEST_SKIP() << "cannot run as an ordinary user here";

      struct stat after {};
      ASSERT_EQ(::stat(p.path.c_str(), &after), 0);
      EXPECT_EQ(HiddenFiles(p.dir->path), std::vector<std::string>{});
      if (standing == Standing::OwnWritable) {
        EXPECT_EQ(outcome->substr(0, 5), "saved") << *outcome;
        EXPECT_NE(ReadText(p.path), w.before);
        EXPECT_EQ(after.st_uid, tvltest::OrdinaryUid());
        continue;
      }
      const std::string box = w.refusalBox(p.path);
      EXPECT_EQ(*outcome, box.empty() ? "refused" : "refused\n" + box);
      EXPECT_EQ(ReadText(p.path), w.before);
      EXPECT_EQ(after.st_ino, p.before.st_ino) << "the very file stays";
      EXPECT_EQ(after.st_uid, p.before.st_uid);
      EXPECT_EQ(after.st_mode, p.before.st_mode);
    }
  }
}

TEST(SavePermissions, AReplacedFileKeepsItsOwnerGroupAndMode) {
  if (!tvltest::RunningAsRoot()) GTEST_SKIP() << "giving a file to another user needs root";
  for (const Writer& w : Writers()) {
    SCOPED_TRACE(w.what);
    tvltest::TempDir dir;
    const std::string path = dir.Write(w.fileName, w.before);
    ASSERT_EQ(::chown(path.c_str(), tvltest::kNobodyUid, tvltest::kNobodyGid), 0);
    ::chmod(path.c_str(), 0640);
    EXPECT_EQ(RunWriter(w, dir, path).substr(0, 5), "saved");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_NE(ReadText(path), w.before);
    EXPECT_EQ(st.st_uid, tvltest::kNobodyUid);
    EXPECT_EQ(st.st_gid, tvltest::kNobodyGid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  }
}

}  // namespace
}  // namespace tvl
