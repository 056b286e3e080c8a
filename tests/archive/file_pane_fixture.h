// Stand-ins for what the file pane reaches: the info pane, the application's document opening
// and the pane's window; and a program folder of its own, with archives built in the test.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/file_pane.h"
#include "archive/folder_picker.h"
#include "platform/app_paths.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "tests/archive/big_builder.h"

namespace tvltest {

struct RecordingInfoPane : tvl::IInfoPane {
  void SetText(const std::string& text) override { texts.push_back(text); }
  std::string Last() const { return texts.empty() ? std::string() : texts.back(); }
  std::vector<std::string> texts;
};

// Kinds as the application gives them: by the extension, language INI files by their name.
struct RecordingOpener : tvl::IEntryOpener {
  int GetFileKind(const std::string& path) const override {
    const std::string name = path.substr(path.find_last_of("/\\") + 1);
    const std::string folded = tvl::FoldCase(name);
    auto endsWith = [&](const char* ext) {
      const std::string e(ext);
      return folded.size() >= e.size() &&
             folded.compare(folded.size() - e.size(), e.size(), e) == 0;
    };
    if (endsWith(".csf")) return 1;
    if (endsWith(".ini"))
      return folded.rfind("headertemplate", 0) == 0 || folded.rfind("language", 0) == 0 ? 2 : 3;
    if (endsWith(".txt")) return 3;
    if (endsWith(".wnd")) return 4;
    return 0;
  }
  bool OpenDocumentFile(const std::string& path) override {
    opened.push_back(path);
    return succeed;
  }
  bool IsDocumentOpen(const std::string& path) const override {
    return std::find(held.begin(), held.end(), path) != held.end();
  }
  std::vector<std::string> opened;
  bool succeed = true;
  // The files on which a document is open.
  std::vector<std::string> held;
};

struct RecordingView : tvl::IFilePaneView {
  void OnListFilled() override { ++filled; }
  void OnSelChanged() override { ++selChanged; }
  void ActivatePane() override { ++shown; }
  int filled = 0;
  int selChanged = 0;
  int shown = 0;
};

// A file pane wired to recording stand-ins, in a program folder of its own.
struct PaneFixture {
  TempDir dir;
  std::filesystem::path program;
  RecordingInfoPane info;
  RecordingOpener opener;
  RecordingView view;
  tvl::ScriptedFolderBrowser browser;
  tvl::ScopedFolderBrowser scopedBrowser{&browser};
  tvl::RecordingMessageBoxes boxes;
  tvl::ScopedMessageBoxService scopedBoxes{&boxes};
  tvl::FilePane pane;

  PaneFixture() {
    program = dir.path / "program";
    std::filesystem::create_directory(program);
    tvl::SetProgramLocation({program.string(), "TVLResEditor"});
    pane.SetInfoWnd(&info);
    pane.SetOpener(&opener);
    pane.SetView(&view);
  }
  ~PaneFixture() { tvl::SetProgramLocation({}); }

  std::filesystem::path EditedFiles() const { return program / "TVLEditedFiles"; }
  std::string Archive(const std::string& fileName, const std::vector<BigItem>& items) const {
    return dir.Write(fileName, BuildBig(items));
  }
  std::filesystem::path MakeFolder(const std::string& name) const {
    const auto p = dir.path / name;
    std::filesystem::create_directories(p);
    return p;
  }
};

}  // namespace tvltest
