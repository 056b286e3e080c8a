#include "archive/file_pane_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <filesystem>

#include "app/application.h"
#include "app/main_frame.h"
#include "app/output_bar.h"
#include "csf/resource_doc.h"
#include "platform/command_bars.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "res/command_ids.h"
#include "tests/archive/file_pane_fixture.h"
#include "tests/compare/editor_app_fixture.h"
#include "tests/csf/csf_builder.h"
#include "tests/platform/qt_test_app.h"

using tvl::CResFileViewBar;
using tvltest::BigItem;
using tvltest::ToBytes;
namespace fs = std::filesystem;

namespace {

// A string table with the one label GUI:OK whose value is `value` (ASCII).
tvl::Bytes SmallCsf(const std::string& value = "OK") {
  return tvltest::CsfBuilder().Label("GUI:OK", 1).Ascii(value).Build();
}

std::vector<BigItem> Entries() {
  return {{"data\\lang\\english.csf", ToBytes("CSF data")},
          {"art\\pic.tga", ToBytes("picture")},
          {"readme.txt", ToBytes("hello")}};
}

// A main window with the file pane (hidden, as the frame creates it) and an info pane.
struct PaneWindow {
  QApplication& app = tvltest::TestApp();
  tvltest::TempDir dir;
  fs::path program;
  QMainWindow window;
  CResFileViewBar* pane;
  tvl::COutputBar* info;
  tvltest::RecordingOpener opener;
  tvl::ScriptedFolderBrowser browser;
  tvl::ScopedFolderBrowser scopedBrowser{&browser};

  PaneWindow() {
    program = dir.path / "program";
    fs::create_directory(program);
    tvl::SetProgramLocation({program.string(), "TVLResEditor"});
    pane = new CResFileViewBar(&window);
    info = new tvl::COutputBar(tvl::ID_INFO_BAR, QStringLiteral("info"), true, &window);
    window.addDockWidget(Qt::LeftDockWidgetArea, pane);
    window.addDockWidget(Qt::BottomDockWidgetArea, info);
    pane->hide();
    pane->SetInfoWnd(info);
    pane->SetOpener(&opener);
    window.show();
  }
  ~PaneWindow() { tvl::SetProgramLocation({}); }

  std::string InfoText() const { return info->Edit()->toPlainText().toStdString(); }
  std::vector<std::string> ListTexts() const {
    std::vector<std::string> out;
    for (int i = 0; i < pane->List()->count(); ++i)
      out.push_back(pane->List()->item(i)->text().toStdString());
    return out;
  }
};

TEST(FilePaneWidget, LoadingListsTheEntriesAndShowsThePane) {
  PaneWindow w;
  EXPECT_EQ(w.pane->PaneId(), tvl::ID_FILE_BAR);
  EXPECT_EQ(w.pane->windowTitle().toStdString(), "文件栏");
  EXPECT_EQ(w.pane->List()->objectName(), QStringLiteral("1038"));
  EXPECT_FALSE(w.pane->isVisible());

  ASSERT_TRUE(w.pane->LoadBigFile(w.dir.Write("game.big", tvltest::BuildBig(Entries()))));
  EXPECT_EQ(w.ListTexts(), (std::vector<std::string>{"english.csf", "pic.tga", "readme.txt"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w.pane->List()->item(i)->data(Qt::UserRole).toInt(), i);
  EXPECT_EQ(w.pane->List()->currentRow(), 0);
  EXPECT_TRUE(w.pane->List()->item(0)->isSelected());
  EXPECT_TRUE(w.pane->isVisible());
  EXPECT_NE(w.InfoText().find("当前文件名: data\\lang\\english.csf"), std::string::npos);
  EXPECT_NE(w.InfoText().find("内含文件数: 3"), std::string::npos);
}

TEST(FilePaneWidget, SelectingARowShowsItsInformation) {
  PaneWindow w;
  ASSERT_TRUE(w.pane->LoadBigFile(w.dir.Write("game.big", tvltest::BuildBig(Entries()))));
  w.pane->List()->setCurrentRow(1);
  EXPECT_EQ(w.pane->Logic().GetCurSel(), 1);
  EXPECT_NE(w.InfoText().find("当前文件名: art\\pic.tga"), std::string::npos);
  EXPECT_NE(w.InfoText().find("当前文件长: 7 字节"), std::string::npos);
  EXPECT_EQ(w.pane->CanExtract(true), 0);
  EXPECT_NE(w.pane->CanExtract(false), 0);

  w.pane->List()->clearSelection();
  EXPECT_EQ(w.pane->Logic().GetCurSel(), -1);
  EXPECT_EQ(w.pane->CanExtract(false), 0);
  EXPECT_TRUE(w.pane->HasFiles());
}

TEST(FilePaneWidget, ADoubleClickOpensTheEntry) {
  PaneWindow w;
  fs::create_directory(w.program / "TVLEditedFiles");
  ASSERT_TRUE(w.pane->LoadBigFile(w.dir.Write("game.big", tvltest::BuildBig(Entries()))));
  QListWidget* list = w.pane->List();
  // A double click on an entry the editor does not open does nothing.
  emit list->doubleClicked(list->model()->index(1, 0));
  EXPECT_TRUE(w.opener.opened.empty());
  emit list->doubleClicked(list->model()->index(2, 0));
  EXPECT_EQ(w.opener.opened,
            std::vector<std::string>{(w.program / "TVLEditedFiles" / "readme.txt").string()});
}

TEST(FilePaneWidget, TheExtractCommandsUseThePicker) {
  PaneWindow w;
  ASSERT_TRUE(w.pane->LoadBigFile(w.dir.Write("game.big", tvltest::BuildBig(Entries()))));
  const fs::path out = w.dir.path / "out";
  fs::create_directory(out);
  w.browser.Choose(out.string());
  tvl::IFilePane& commands = *w.pane;
  EXPECT_TRUE(commands.ExtractFiles(false, true));
  EXPECT_EQ(tvltest::ReadAll(out / "data/lang/english.csf"), ToBytes("CSF data"));
  EXPECT_EQ(tvltest::ReadAll(out / "readme.txt"), ToBytes("hello"));
}

TEST(FilePaneWidget, AnEmptyArchiveEmptiesTheListAndLeavesThePaneAsItWas) {
  PaneWindow w;
  ASSERT_TRUE(w.pane->LoadBigFile(w.dir.Write("game.big", tvltest::BuildBig(Entries()))));
  w.pane->ShowPane(false, false);
  const std::string info = w.InfoText();
  ASSERT_TRUE(w.pane->LoadBigFile(w.dir.Write("empty.big", tvltest::BuildBig({}))));
  EXPECT_EQ(w.pane->List()->count(), 0);
  EXPECT_FALSE(w.pane->isVisible());
  EXPECT_EQ(w.InfoText(), info);
  // A cancelled open dialog changes nothing.
  EXPECT_FALSE(w.pane->LoadBigFile(""));
  EXPECT_EQ(w.pane->List()->count(), 0);
}

TEST(FilePaneWidget, ARightClickInTheListShowsTheExtractionMenu) {
  PaneWindow w;
  tvl::CommandManager commands;
  ASSERT_TRUE(w.pane->LoadBigFile(w.dir.Write("game.big", tvltest::BuildBig(Entries()))));
  QWidget* viewport = w.pane->List()->viewport();
  const QPoint at(5, 5);

  QContextMenuEvent keyboard(QContextMenuEvent::Keyboard, at, viewport->mapToGlobal(at));
  QCoreApplication::sendEvent(viewport, &keyboard);
  EXPECT_EQ(w.pane->List()->findChild<QMenu*>(), nullptr);

  QContextMenuEvent mouse(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
  QCoreApplication::sendEvent(viewport, &mouse);
  auto* menu = w.pane->List()->findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  std::vector<unsigned> ids;
  for (QAction* action : menu->actions()) ids.push_back(tvl::CommandManager::CommandOf(action));
  EXPECT_EQ(ids, (std::vector<unsigned>{32873, 0, 32843, 32844, 32870, 32845, 0, 32792}));
  menu->close();
}

// The main window hosts the pane: the archive commands reach it, and an opened entry becomes a
// document of the application.
// The whole program, whose main window hosts the pane; its program folder holds TVLEditedFiles.
class HostedPane : public tvltest::EditorApp {
 protected:
  void SetUp() override {
    fs::create_directories(program / "TVLEditedFiles");
    EditorApp::SetUp();
  }

  fs::path program = dir.path;
};

TEST_F(HostedPane, TheMainFrameHostsThePane) {
  const tvl::Bytes csf = SmallCsf();
  const std::string archive =
      dir.Write("lang.big",
                tvltest::BuildBig({{"data\\lang\\game.csf", csf}, {"art\\pic.tga", ToBytes("x")}}));
  auto* pane = dynamic_cast<CResFileViewBar*>(main->FileBar());
  ASSERT_NE(pane, nullptr);
  EXPECT_FALSE(pane->isVisible());
  tvl::CommandManager& commands = main->Commands();
  EXPECT_TRUE(commands.Query(tvl::ID_OPEN_BIG).enabled);
  EXPECT_FALSE(commands.Query(tvl::ID_BIG_OPEN_FILE).enabled);
  EXPECT_FALSE(commands.Query(tvl::ID_BIG_EXTRACT).enabled);
  EXPECT_FALSE(commands.Query(tvl::ID_BIG_EXTRACT_ALL).enabled);

  // A cancelled open dialog changes nothing.
  commands.Execute(tvl::ID_OPEN_BIG);
  EXPECT_FALSE(pane->isVisible());
  dialogs.answers.push_back(archive);
  commands.Execute(tvl::ID_OPEN_BIG);
  ASSERT_EQ(dialogs.requests.size(), 2u);
  EXPECT_EQ(dialogs.requests[1].filter, "资源 BIG 文件 (*.BIG)|*.BIG||");
  EXPECT_EQ(dialogs.requests[1].title, "打开文件");
  EXPECT_TRUE(pane->isVisible());
  EXPECT_EQ(pane->List()->count(), 2);
  EXPECT_NE(main->InfoBar()->GetText().find("data\\lang\\game.csf"), std::string::npos);
  EXPECT_TRUE(commands.Query(tvl::ID_BIG_OPEN_FILE).enabled);
  EXPECT_TRUE(commands.Query(tvl::ID_BIG_EXTRACT).enabled);
  EXPECT_TRUE(commands.Query(tvl::ID_BIG_EXTRACT_ALL).enabled);
  EXPECT_FALSE(commands.Query(tvl::ID_BIG_EXTRACT_TO_GAME).enabled);

  commands.Execute(tvl::ID_BIG_OPEN_FILE);
  const fs::path target = program / "TVLEditedFiles" / "data" / "lang" / "game.csf";
  EXPECT_EQ(tvltest::ReadAll(target), csf);
  std::vector<tvl::Document*> docs = app->CsfTemplate()->GetDocuments();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_NE(dynamic_cast<tvl::CTVLResEditorDoc*>(docs[0]), nullptr);
  EXPECT_TRUE(boxes.shown.empty());

  // The texture is no file the editor opens.
  pane->List()->setCurrentRow(1);
  EXPECT_FALSE(commands.Query(tvl::ID_BIG_OPEN_FILE).enabled);
  EXPECT_TRUE(commands.Query(tvl::ID_BIG_EXTRACT).enabled);
}

// Through the main window's commands: a truncated archive says so and leaves the list and the
// information of the one before; an entry that cannot be written is named at the end of
// extract all, the others written.
TEST_F(HostedPane, ABadArchiveAndAFailedExtractionSaySo) {
  const tvl::Bytes good = tvltest::BuildBig(
      {{"data\\lang\\game.csf", SmallCsf()}, {"art\\pic.tga", ToBytes("x")}});
  const std::string archive = dir.Write("lang.big", good);
  const std::string cut = dir.Write(
      "cut.big", tvl::Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() - 3)));
  tvl::CommandManager& commands = main->Commands();
  auto* pane = dynamic_cast<CResFileViewBar*>(main->FileBar());
  ASSERT_NE(pane, nullptr);
  dialogs.answers.push_back(archive);
  commands.Execute(tvl::ID_OPEN_BIG);
  ASSERT_EQ(pane->List()->count(), 2);
  pane->List()->setCurrentRow(1);
  const std::string info = main->InfoBar()->GetText();
  ASSERT_TRUE(boxes.shown.empty());

  dialogs.answers.push_back(cut);
  commands.Execute(tvl::ID_OPEN_BIG);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0],
            (tvl::MessageBoxRequest{"无法打开 BIG 文件“" + cut +
                                        "”：文件不完整：长度与文件头中记录的不符，文件已截断或损坏。"
                                        "\n\n文件列表仍是之前的“" + archive + "”。",
                                    "错误", tvl::MbIcon::Error, tvl::MbButtons::Ok}));
  EXPECT_EQ(pane->List()->count(), 2);
  EXPECT_EQ(pane->List()->currentRow(), 1);
  EXPECT_EQ(main->InfoBar()->GetText(), info);

  // A file where the table's folder would go.
  const fs::path out = dir.path / "out";
  fs::create_directories(out);
  tvl::ScriptedFolderBrowser browser;
  tvl::ScopedFolderBrowser scopedBrowser(&browser);
  tvltest::WriteText((out / "data").string(), "a file");
  browser.Choose(out.string());
  boxes.shown.clear();
  commands.Execute(tvl::ID_BIG_EXTRACT_ALL);
  EXPECT_EQ(tvltest::ReadText((out / "art" / "pic.tga").string()), "x");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "以下 1 个文件未能提取到“" + out.string() +
                                     "”：\ndata\\lang\\game.csf：无法创建所需的文件夹");
}

// The value of GUI:OK in a table.
std::string OkValue(const tvl::CTVLResEditorDoc& doc) {
  for (const tvl::CResItem& item : doc.GetItems())
    if (item.m_strName == "GUI:OK") return item.m_aValues.at(0);
  return "(none)";
}

std::string OkValueOnDisk(const fs::path& path) {
  tvl::CTVLResEditorDoc doc;
  return doc.OnOpenDocument(path.string()) ? OkValue(doc) : "(unreadable)";
}

// Opening an entry again never loses the user's saved edits of its copy: the open document
// is brought back with a notice, and a copy without a document is replaced only when the user
// says so.
TEST_F(HostedPane, OpeningAnEntryAgainKeepsTheUsersCopy) {
  const std::string first =
      dir.Write("first.big", tvltest::BuildBig({{"data\\lang\\game.csf", SmallCsf("OK")}}));
  const std::string second =
      dir.Write("second.big", tvltest::BuildBig({{"data\\lang\\game.csf", SmallCsf("Fine")}}));
  const fs::path copy = program / "TVLEditedFiles" / "data" / "lang" / "game.csf";
  const tvl::MessageBoxRequest notice{"“data\\lang\\game.csf”已经打开，窗口中是之前提取的副本。",
                                      "信息", tvl::MbIcon::Information, tvl::MbButtons::Ok};
  tvl::CommandManager& commands = main->Commands();
  auto openArchive = [&](const std::string& path) {
    dialogs.answers.push_back(path);
    commands.Execute(tvl::ID_OPEN_BIG);
  };
  auto tables = [&] { return app->CsfTemplate()->GetDocuments(); };

  openArchive(first);
  commands.Execute(tvl::ID_BIG_OPEN_FILE);
  ASSERT_EQ(tables().size(), 1u);
  auto* doc = dynamic_cast<tvl::CTVLResEditorDoc*>(tables()[0]);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(OkValue(*doc), "OK");
  // The same entry again at once, its copy equal to it: the open document comes to the front,
  // and the notice says that it is the one already open.
  commands.Execute(tvl::ID_BIG_OPEN_FILE);
  ASSERT_EQ(tables().size(), 1u);
  EXPECT_EQ(&main->MDIGetActive()->GetDocument(), doc);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], notice);
  boxes.shown.clear();

  tvl::CResItem edit;
  for (const tvl::CResItem& item : doc->GetItems())
    if (item.m_strName == "GUI:OK") edit = item;
  edit.SetValue("Edited", 0);
  edit.m_nOp = tvl::ITEM_MODIFY;
  ASSERT_EQ(doc->ApplyItemOp(edit), 0);
  ASSERT_TRUE(app->DoSave(*doc, false));
  ASSERT_EQ(OkValueOnDisk(copy), "Edited");
  EXPECT_TRUE(boxes.shown.empty());

  // The same entry again: the window and the disk keep the edit.
  commands.Execute(tvl::ID_BIG_OPEN_FILE);
  ASSERT_EQ(tables().size(), 1u);
  EXPECT_EQ(tables()[0], doc);
  EXPECT_EQ(OkValue(*doc), "Edited");
  EXPECT_EQ(OkValueOnDisk(copy), "Edited");
  EXPECT_EQ(&main->MDIGetActive()->GetDocument(), doc);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], notice);

  // The entry of the same name in another archive, while the copy is open: the notice.
  openArchive(second);
  commands.Execute(tvl::ID_BIG_OPEN_FILE);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1], notice);
  EXPECT_EQ(OkValue(*doc), "Edited");
  EXPECT_EQ(OkValueOnDisk(copy), "Edited");

  // Closed, the copy is asked about: No opens the user's copy as it is.
  app->CsfTemplate()->CloseDocument(*doc);
  ASSERT_TRUE(tables().empty());
  boxes.script = {tvl::MbAnswer::No};
  commands.Execute(tvl::ID_BIG_OPEN_FILE);
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[2].buttons, tvl::MbButtons::YesNoCancel);
  ASSERT_EQ(tables().size(), 1u);
  EXPECT_EQ(OkValue(*dynamic_cast<tvl::CTVLResEditorDoc*>(tables()[0])), "Edited");

  // Yes replaces it with the entry.
  app->CsfTemplate()->CloseDocument(*tables()[0]);
  boxes.script = {tvl::MbAnswer::Yes};
  commands.Execute(tvl::ID_BIG_OPEN_FILE);
  ASSERT_EQ(boxes.shown.size(), 4u);
  ASSERT_EQ(tables().size(), 1u);
  EXPECT_EQ(OkValue(*dynamic_cast<tvl::CTVLResEditorDoc*>(tables()[0])), "Fine");
  EXPECT_EQ(tvltest::ReadAll(copy), SmallCsf("Fine"));
}

}  // namespace
