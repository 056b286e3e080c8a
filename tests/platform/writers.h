// The program's writers, each as a user saves with it, for the tests of what a save keeps.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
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
#include "tests/common/access_list.h"
#include "tests/common/bytes.h"
#include "tests/common/temp_dir.h"
#include "tests/csf/csf_builder.h"

namespace tvl {

// One writer: the file it writes (name and what is there first), how it writes it, and the box
// with which it refuses for a reason (none for the writers that show nothing).
struct Writer {
  const char* what;
  const char* fileName;
  std::string before;
  std::function<bool(const tvltest::TempDir& dir, const std::string& path)> write;
  std::function<std::string(const std::string& path, const std::string& reason)> refusalBox;
};

// An access list: user::rw-, user:<named>:rw-, group::<group>, mask::<mask>, other::---. The
// mode's group bits show the mask.
inline std::string AccessListGranting(uid_t named, std::uint16_t group, std::uint16_t mask) {
  using E = tvltest::AccessEntry;
  return tvltest::AccessListBytes({{E::kOwner, 6}, {E::kUser, 6, named}, {E::kOwningGroup, group},
                                   {E::kMask, mask}, {E::kOther, 0}});
}

// A writer's own input beside its file, written when it is not there yet: two writers running
// at once read the same whole input.
inline std::string WriteOnce(const tvltest::TempDir& dir, const std::string& name,
                             const Bytes& bytes) {
  const std::string path = dir.File(name);
  if (!std::filesystem::exists(path)) dir.Write(name, bytes);
  return path;
}

inline std::string NotWritable() { return LoadResString(IDS_SYSERR_NOT_WRITABLE); }

inline std::vector<Writer> Writers() {
  auto docBox = [](unsigned id) {
    // The save's reason ends by saying that nothing changed.
    return [id](const std::string& path, const std::string& reason) {
      return Format(LoadResString(id), path, reason + "\n" + LoadResString(IDS_SAVE_UNCHANGED));
    };
  };
  auto noBox = [](const std::string&, const std::string&) { return std::string(); };
  auto compareBox = [](const std::string&, const std::string&) {
    return std::string("Exception Error No. 007");
  };
  auto compare = [](bool report) {
    return [report](const tvltest::TempDir& dir, const std::string& path) {
      const Bytes table = tvltest::CsfBuilder().Label("GUI:OK", 1).Ascii("OK").Build();
      WriteOnce(dir, "std.csf", table);
      WriteOnce(dir, "tgt.csf", table);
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
         doc.SetPieces({{TextPiece::Kind::Text, u"new text", {}}});
         return doc.OnSaveDocument(path);
       },
       docBox(IDS_INIDOC_WRITE_FAILED)},
      {"language INI file", "Language.ini", "A = 1\n",
       [](const tvltest::TempDir& dir, const std::string& path) {
         // Opened from a file of its own (the target may not be there yet), saved as the target.
         CTVLResGNRLDoc doc;
         const std::string source = WriteOnce(dir, "LanguageSource.ini", tvltest::ToBytes("A = 1\n"));
         if (!doc.OnOpenDocument(source) || doc.GetItems().empty()) return false;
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
      {"compare report", "Ra2csrpt.txt", "old report", compare(true), compareBox},
      {"compare import file", "Ra2csimp.csd", "old import file", compare(false), compareBox},
      {"extraction", "entry.csf", "the user's copy",
       [](const tvltest::TempDir& dir, const std::string&) {
         const std::string big =
             WriteOnce(dir, "game.big", tvltest::BuildBig({{"entry.csf", tvltest::ToBytes("entry")}}));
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

// "saved" or "refused", then the text of each box shown, one a line.
inline std::string RunWriter(const Writer& w, const tvltest::TempDir& dir,
                             const std::string& path) {
  RecordingMessageBoxes boxes;
  ScopedMessageBoxService scope(&boxes);
  std::string out = w.write(dir, path) ? "saved" : "refused";
  for (const auto& box : boxes.shown) out += "\n" + box.text;
  return out;
}

// The temporary files of a save or an extraction start with a dot; none may be left.
inline std::vector<std::string> HiddenFiles(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.front() == '.') out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tvl
