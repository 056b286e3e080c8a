// The shell's dialogs, offscreen: Qt's own dialogs in Chinese, the program-information dialog,
// the about box.
#include "tests/app/shell_fixture.h"

using namespace tvl;
using tvltest::kHeaderTemplate;
using tvltest::Shell;

TEST_F(Shell, QtsOwnButtonsSpeakChinese) {
  // A folder without Qt's translation: nothing is installed from it, and nothing fails.
  EXPECT_FALSE(InstallQtTranslations(QString::fromStdString(dir.path.string())));
  const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_CN.qm";
  if (!QFileInfo::exists(qm)) GTEST_SKIP() << "Qt's Chinese translation is not installed";
  // The program installed it at start-up.
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().toStdString(), "取消");
  EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text().toStdString(), "确定");
  EXPECT_TRUE(InstallQtTranslations());
}

namespace {

// Runs in a process of its own, where no QApplication exists yet: the program's QApplication made
// under a locale that is not Chinese, then a file dialog's list of a known file. Says on standard
// error what it found wrong, and returns how many checks failed.
int QtDialogsUnderTheCLocale() {
  int failures = 0;
  auto check = [&failures](bool ok, const std::string& what) {
    if (!ok) {
      ++failures;
      std::fprintf(stderr, "%s\n", what.c_str());
    }
  };
  setenv("LANG", "C.UTF-8", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  for (const char* name : {"LANGUAGE", "LC_TIME", "LC_MESSAGES", "LC_NUMERIC"}) unsetenv(name);
  static int argc = 1;
  static char name[] = "tvl_locale_check";
  static char* argv[] = {name, nullptr};
  const auto app = CreateQtApplication(argc, argv);

  // The environment and the C library's locale are the user's again: numbers in files keep
  // their form.
  const char* all = std::getenv("LC_ALL");
  check(all && std::string(all) == "C.UTF-8", "LC_ALL not restored");
  for (const char* unset : {"LANGUAGE", "LC_TIME", "LC_MESSAGES", "LC_NUMERIC"})
    check(std::getenv(unset) == nullptr, std::string(unset) + " left set");
  const std::string cLocale = std::setlocale(LC_ALL, nullptr);
  check(cLocale == "C.UTF-8", "C library locale " + cLocale);
  char number[16];
  std::snprintf(number, sizeof number, "%.1f", 1.5);
  check(std::string(number) == "1.5", std::string("number written as ") + number);

  // A file of 11 bytes changed on 14 December 2023 at 13:05, as the file dialog lists it.
  tvltest::TempDir dir;
  const std::string file = dir.Write("notes.txt", "hello text\n");
  std::tm when{};
  when.tm_year = 2023 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 14;
  when.tm_hour = 13;
  when.tm_min = 5;
  when.tm_isdst = -1;
  const std::time_t t = std::mktime(&when);
  const utimbuf times{t, t};
  check(utime(file.c_str(), &times) == 0, "cannot set the file's time");
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setDirectory(QString::fromStdString(dir.path.string()));
  auto* model = dialog.findChild<QFileSystemModel*>();
  check(model != nullptr, "the dialog has no file model");
  if (model) {
    const QModelIndex name = model->index(QString::fromStdString(file));
    auto cell = [&](int column) { return model->index(name.row(), column, name.parent()).data().toString(); };
    check(QTest::qWaitFor([&] { return name.isValid() && !cell(3).isEmpty(); }, 30000),
          "the file dialog never listed the file's date");
    const QString size = cell(1), type = cell(2), date = cell(3);
    check(size == QStringLiteral("11 字节"), "size " + size.toStdString());
    check(date == QStringLiteral("2023/12/14 13:05"), "date " + date.toStdString());
    check(!type.isEmpty() && std::none_of(type.begin(), type.end(),
                                          [](QChar c) { return c.isLetter() && c.unicode() < 128; }),
          "type " + type.toStdString());
  }
  return failures;
}

[[noreturn]] void CheckQtDialogsSpeakChineseUnderTheCLocale() {
  const int failures = QtDialogsUnderTheCLocale();
  std::fflush(stderr);
  std::_Exit(failures == 0 ? 0 : 1);
}

}  // namespace

TEST(QtLocale, QtsDialogsShowChineseDatesSizesAndTypesUnderTheCLocale) {
  // In a fresh process: Qt reads the locale once, when its application object is made.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CheckQtDialogsSpeakChineseUnderTheCLocale(), ::testing::ExitedWithCode(0), "");
}

TEST_F(Shell, ProgramInformationDialog) {
  CProgramInfoDlg dlg(main);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "程序信息");
  EXPECT_EQ(dlg.ControlText(IDCANCEL), "游戏支持信息");
  EXPECT_EQ(dlg.ControlText(IDC_PROGRAM_TEXT).rfind("程序声明：\n    一、", 0), 0u);
  int result = -1;
  QObject::connect(&dlg, &QDialog::finished, [&](int r) { result = r; });
  dlg.show();
  // Esc switches the view and does not close the dialog.
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.windowTitle().toStdString(), "游戏支持信息");
  EXPECT_EQ(dlg.ControlText(IDCANCEL), "程序信息");
  EXPECT_EQ(dlg.ControlText(IDC_PROGRAM_TEXT).rfind("目前只支持编辑语言CSF文件的游戏：\n    NOX\n", 0),
            0u);
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "程序信息");
  EXPECT_EQ(dlg.ControlText(IDCANCEL), "游戏支持信息");
  EXPECT_EQ(result, -1);
  // The window manager's close button ends it as OK does.
  dlg.close();
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(Shell, ProgramInformationBelongsToTheMainWindow) {
  // Help > 程序信息: modal, owned by the main window (so the window manager keeps it in front
  // of it), with the program's icon; OK ends it.
  EXPECT_EQ(main->windowIcon().pixmap(16).toImage(), ImageIcon(IDI_MAINFRAME).pixmap(16).toImage());
  tvltest::ModalScript<CProgramInfoDlg> script([&](CProgramInfoDlg* dlg) {
    EXPECT_TRUE(tvltest::OwnedModalDialog(dlg, main));
    dlg->ControlAs<QAbstractButton>(IDOK)->click();
    EXPECT_FALSE(dlg->isVisible());
  });
  EXPECT_TRUE(main->Commands().Execute(ID_PROGRAM_INFO));
}

TEST_F(Shell, AboutBox) {
  // Built from its template with the link to the program's folder.
  CAboutDlg about(main);
  EXPECT_EQ(about.windowTitle().toStdString(), "关于 TVLResEditor");
  EXPECT_EQ(about.ControlText(IDC_ABOUT_VERSION), "TVLResEditor 版本 3.00 Alpha");
  EXPECT_NE(about.ControlText(IDC_ABOUT_LINK).find("file://"), std::string::npos);
}
