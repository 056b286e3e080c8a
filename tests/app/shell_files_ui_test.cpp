// Files and their names, offscreen: the recent-file list, names that are not UTF-8, Save As of
// such a name, the File Open filters.
#include "tests/app/shell_fixture.h"

using namespace tvl;
using tvltest::kHeaderTemplate;
using tvltest::Shell;

TEST_F(Shell, RecentFilesKeptInTheProfile) {
  std::vector<std::string> opened;
  for (const char* name : {"1.csf", "2.csf", "3.csf", "4.csf", "5.csf", "6.csf"}) {
    ASSERT_NE(app->OpenDocumentFile(WriteCsf(name)), nullptr);
    opened.push_back(CanonicalDocumentPath(dir.File(name)));
  }
  ASSERT_EQ(app->RecentFiles().Entries().size(), 5u);
  EXPECT_EQ(app->RecentFiles().Entries().front(), opened.back());
  Stop();
  // Written when the program ends; read back at the next start.
  const std::string ini = tvltest::ReadText(ProfilePath());
  EXPECT_NE(ini.find("[Recent File List]"), std::string::npos);
  EXPECT_NE(ini.find("File1=" + opened.back()), std::string::npos);
  EXPECT_EQ(ini.find(opened.front()), std::string::npos);
  Start();
  ASSERT_EQ(app->RecentFiles().Entries().size(), 5u);
  EXPECT_EQ(app->RecentFiles().Entries()[4], opened[1]);

  // The File menu lists them; choosing one opens it; one that no longer opens leaves the list.
  QMenu* file = main->menuBar()->actions()[0]->menu();
  emit file->aboutToShow();
  QStringList recent;
  for (QAction* a : file->actions()) {
    const unsigned id = CommandManager::CommandOf(a);
    if (id >= ID_FILE_MRU_FIRST && id <= ID_FILE_MRU_LAST && a->isVisible()) recent << a->text();
  }
  ASSERT_EQ(recent.size(), 5);
  EXPECT_TRUE(recent[0].startsWith("&1 "));
  EXPECT_TRUE(recent[0].endsWith("6.csf"));
  std::filesystem::remove(dir.path / "2.csf");
  EXPECT_TRUE(main->Commands().Execute(ID_FILE_MRU_FIRST + 4));
  EXPECT_EQ(app->RecentFiles().Entries().size(), 4u);
  EXPECT_TRUE(main->Commands().Execute(ID_FILE_MRU_FIRST));
  ASSERT_NE(main->MDIGetActive(), nullptr);
  EXPECT_EQ(main->MDIGetActive()->GetDocument().GetPathName(), opened.back());
}

TEST_F(Shell, AFileNameThatIsNotUtf8KeepsItsBytes) {
  // "中文.csf" in the legacy code page, as unpacked Chinese archives name files.
  const std::string name = "\xD6\xD0\xCE\xC4.csf";
  const std::string path = CanonicalDocumentPath(WriteCsf(name));
  const QString shown = QString::fromUtf8("中文.csf");
  auto listedNames = [&] {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
      if (e.path().extension() == ".csf") out.push_back(e.path().filename().string());
    return out;
  };
  // The window's title, the main window's title and the Window menu show the name decoded.
  auto expectShown = [&] {
    ChildFrame* frame = main->MDIGetActive();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetDocument().GetPathName(), path);
    EXPECT_EQ(frame->windowTitle(), shown);
    EXPECT_EQ(frame->SubWindow()->windowTitle(), shown);
    EXPECT_EQ(main->windowTitle(), QString::fromUtf8("Tavrel语言编辑器 - [中文.csf]"));
    QStringList windows;
    for (QAction* top : main->menuBar()->actions()) {
      if (!top->menu()) continue;
      emit top->menu()->aboutToShow();
      for (QAction* a : top->menu()->actions())
        if (a->isCheckable() && a->text().startsWith("&1 ")) windows << a->text();
    }
    EXPECT_EQ(windows, QStringList{"&1 " + shown});
  };

  // From the command line.
  Stop();
  app = std::make_unique<CTVLResEditorApp>();
  app->installDialogServices = false;
  ASSERT_TRUE(app->InitInstance({dir.path.string() + "/" + name}));
  main = app->MainFrame();
  expectShown();
  // Saved under its own name, not a UTF-8 one.
  std::filesystem::remove(path);
  EXPECT_TRUE(main->Commands().Execute(ID_FILE_SAVE));
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(listedNames(), std::vector<std::string>{name});

  // Kept in the recent-file list as bytes, shown decoded, opened from there.
  Stop();
  EXPECT_NE(tvltest::ReadText(ProfilePath()).find("File1=" + path), std::string::npos);
  Start();
  ASSERT_EQ(app->RecentFiles().Entries(), std::vector<std::string>{path});
  QMenu* file = main->menuBar()->actions()[0]->menu();
  emit file->aboutToShow();
  QStringList recent;
  for (QAction* a : file->actions())
    if (CommandManager::CommandOf(a) == ID_FILE_MRU_FIRST && a->isVisible()) recent << a->text();
  ASSERT_EQ(recent.size(), 1);
  EXPECT_TRUE(recent[0].endsWith("/" + shown)) << recent[0].toStdString();
  EXPECT_TRUE(main->Commands().Execute(ID_FILE_MRU_FIRST));
  expectShown();
  EXPECT_EQ(app->RecentFiles().Entries(), std::vector<std::string>{path});
  EXPECT_TRUE(boxes.shown.empty());
}

// "--" ends the switches: a name after it opens even when it begins with '-'; before it, such a
// name is taken for a switch and ignored.
TEST_F(Shell, DoubleDashOpensANameThatBeginsWithADash) {
  WriteCsf("-dash.csf");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path);
  for (const bool dashes : {false, true}) {
    SCOPED_TRACE(dashes ? "after --" : "alone");
    Stop();
    app = std::make_unique<CTVLResEditorApp>();
    app->installDialogServices = false;
    std::vector<std::string> args = {"-dash.csf"};
    if (dashes) args.insert(args.begin(), "--");
    ASSERT_TRUE(app->InitInstance(args));
    main = app->MainFrame();
    ChildFrame* frame = main->MDIGetActive();
    if (!dashes) {
      EXPECT_EQ(frame, nullptr);
      continue;
    }
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetDocument().GetPathName(), CanonicalDocumentPath(dir.File("-dash.csf")));
  }
  std::filesystem::current_path(before);
  EXPECT_TRUE(boxes.shown.empty());
}

// Save As of a table whose name holds a byte no decode accepts (Latin-1, or GBK with a stray
// byte), then Enter in Qt's dialog: that very file is replaced, no file named with U+FFFD
// appears beside it, and the recent-file list holds each name once.
TEST_F(Shell, SaveAsOfANameWithACarriedByteReplacesThatFile) {
  QtFileDialogs qtDialogs;
  ScopedFileDialogs scope(&qtDialogs);
  std::vector<std::string> names = {"caf\xE9.csf", "\xD6\xD0\xCE\xC4\xFF.csf"};
  std::vector<std::string> paths;
  for (const std::string& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    const std::string path = CanonicalDocumentPath(WriteCsf(name));
    paths.insert(paths.begin(), path);
    ASSERT_NE(app->OpenDocumentFile(path), nullptr);
    // The user turns to Save As once the table's window has the focus.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
          QWidget* focus = QApplication::focusWidget();
          return focus && main->MDIGetActive() && main->MDIGetActive()->isAncestorOf(focus);
        },
        10000));
    const auto before = std::filesystem::last_write_time(path);
    std::filesystem::last_write_time(path, before - std::chrono::hours(1));
    QString shown, asked;
    {
      tvltest::AcceptFileDialog accept(shown, asked, true);
      EXPECT_TRUE(main->Commands().Execute(ID_FILE_SAVE_AS));
    }
    EXPECT_EQ(shown, QtText(PathForDisplay(name)));
    EXPECT_FALSE(shown.contains(QChar(0xFFFD))) << "the byte is carried, not replaced";
    EXPECT_TRUE(asked.contains(shown)) << asked.toStdString();
    EXPECT_GT(std::filesystem::last_write_time(path), before - std::chrono::hours(1));
    EXPECT_EQ(main->MDIGetActive()->GetDocument().GetPathName(), path);
  }
  std::vector<std::string> listed;
  for (const auto& e : std::filesystem::directory_iterator(dir.path))
    if (e.path().extension() == ".csf") listed.push_back(e.path().filename().string());
  std::sort(listed.begin(), listed.end());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(listed, names);
  EXPECT_EQ(app->RecentFiles().Entries(), paths);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Shell, FileOpenOffersEveryTemplateAndAllFiles) {
  dialogs.answers.push_back(WriteCsf("t.csf"));
  EXPECT_TRUE(main->Commands().Execute(ID_FILE_OPEN));
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].title, "打开");
  EXPECT_EQ(dialogs.requests[0].filter,
            "C&C 语言文件 (*.CSF)|*.csf|C&C 文本文件 (*.TXT)|*.txt|C&C 资源文件 (*.INI)|*.ini|"
            "所有文件 (*.*)|*.*||");
  EXPECT_EQ(main->ChildFrames().size(), 1u);
  // File New: the chosen template's new, empty document.
  app->chooseNewTemplate = [](const std::vector<DocTemplate*>& t) { return t[1]; };
  EXPECT_TRUE(main->Commands().Execute(ID_FILE_NEW));
  ASSERT_EQ(main->ChildFrames().size(), 2u);
  EXPECT_NE(dynamic_cast<CTVLResTextDoc*>(&main->MDIGetActive()->GetDocument()), nullptr);
  EXPECT_EQ(main->MDIGetActive()->windowTitle(), "C&CTXT1");
}
