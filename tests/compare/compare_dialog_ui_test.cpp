// The compare dialog as the user meets it, offscreen: its file choices from the open tables, the
// check boxes and their edits, the browse buttons, the checks, and a comparison run through the
// application, with its progress; and the main window's compare command.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include "compare/compare_dialog.h"
#include "compare/compare_engine.h"
#include "compare/csd_file.h"
#include "compare/overwrite_dialog.h"
#include "platform/path_text.h"
#include "platform/qt_text.h"
#include "editor/list_view.h"
#include "platform/command.h"
#include "platform/command_bars.h"
#include "res/command_ids.h"
#include "res/dialogs_compare.h"
#include "tests/common/modal_guard.h"
#include "tests/platform/qt_test_app.h"
#include "tests/compare/editor_app_fixture.h"

namespace tvl {
namespace {

using tvltest::Label;

std::vector<std::string> ComboEntries(QComboBox* combo) {
  std::vector<std::string> out;
  for (int i = 0; i < combo->count(); ++i) out.push_back(combo->itemText(i).toStdString());
  return out;
}

class CompareDialog : public tvltest::EditorApp {
 protected:
  QComboBox* Combo(CCompareDlg& dlg, int id) { return dlg.ControlAs<QComboBox>(id); }
  void Click(CCompareDlg& dlg, int id) { dlg.ControlAs<QAbstractButton>(id)->click(); }
};

TEST_F(CompareDialog, OpensWithEmptyChoicesDefaultOutputsAndTheReportOn) {
  CCompareDlg dlg;
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.windowTitle().toStdString(), "文件比较");
  EXPECT_EQ(Combo(dlg, IDC_STANDARD_FILE)->count(), 0);
  EXPECT_EQ(Combo(dlg, IDC_TARGET_FILE)->currentText(), "");
  EXPECT_TRUE(Combo(dlg, IDC_STANDARD_FILE)->isEditable());
  EXPECT_EQ(dlg.ControlText(IDC_REPORT_FILE), dir.File("Ra2csrpt.txt"));
  EXPECT_EQ(dlg.ControlText(IDC_IMPORT_FILE), dir.File("Ra2csimp.csd"));
  EXPECT_TRUE(dlg.ControlAs<QCheckBox>(IDC_WRITE_REPORT)->isChecked());
  EXPECT_FALSE(dlg.ControlAs<QCheckBox>(IDC_WRITE_IMPORT_FILE)->isChecked());
  EXPECT_TRUE(dlg.Control(IDC_REPORT_FILE)->isEnabled());
  EXPECT_FALSE(dlg.Control(IDC_IMPORT_FILE)->isEnabled());
  auto* progress = dlg.ControlAs<QProgressBar>(IDC_COMPARE_PROGRESS);
  EXPECT_EQ(progress->minimum(), 0);
  EXPECT_EQ(progress->maximum(), 100);
  EXPECT_EQ(progress->value(), 0);
  EXPECT_TRUE(progress->isHidden());
  EXPECT_TRUE(dlg.Control(IDC_COMPARE_PROGRESS_TEXT)->isHidden());
  EXPECT_TRUE(dlg.ControlAs<QPushButton>(IDC_COMPARE_RUN)->isDefault());
}

TEST_F(CompareDialog, ProgressTextIsReadableAtEveryPercentage) {
  CCompareDlg dlg;
  dlg.OnInitDialog();
  auto* text = dlg.ControlAs<QLabel>(IDC_COMPARE_PROGRESS_TEXT);
  ASSERT_NE(text, nullptr);
  // A static of one line keeps its text on that line, and the widest text fits in it.
  EXPECT_FALSE(text->wordWrap());
  for (const int percent : {1, 33, 100}) {
    SCOPED_TRACE(percent);
    dlg.SetCompareProgress(percent, CompareProgressText(percent));
    EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), text->contentsRect().width());
    EXPECT_GE(text->contentsRect().height(), text->fontMetrics().height());
  }
  EXPECT_EQ(text->text().toStdString(), "完成100%：");
  // A static with room for several lines still wraps (the overwrite question).
  COverwriteDlg question;
  EXPECT_TRUE(question.ControlAs<QLabel>(IDC_OVERWRITE_TEXT)->wordWrap());
}

TEST_F(CompareDialog, CheckBoxesSwitchTheirEdits) {
  CCompareDlg dlg;
  dlg.OnInitDialog();
  Click(dlg, IDC_WRITE_REPORT);
  EXPECT_EQ(dlg.m_bReport, 0);
  EXPECT_FALSE(dlg.ControlAs<QCheckBox>(IDC_WRITE_REPORT)->isChecked());
  EXPECT_FALSE(dlg.Control(IDC_REPORT_FILE)->isEnabled());
  Click(dlg, IDC_WRITE_IMPORT_FILE);
  EXPECT_EQ(dlg.m_bImportFile, 1);
  EXPECT_TRUE(dlg.Control(IDC_IMPORT_FILE)->isEnabled());
  Click(dlg, IDC_WRITE_REPORT);
  EXPECT_TRUE(dlg.Control(IDC_REPORT_FILE)->isEnabled());
}

TEST_F(CompareDialog, ChoicesListTheOpenTablesActiveFirst) {
  const std::string a = WriteTable("a.csf", {Label("GUI:A", {"a"})});
  const std::string b = WriteTable("b.csf", {Label("GUI:B", {"b"})});
  const std::string c = WriteTable("c.csf", {Label("GUI:C", {"c"})});
  tvl::CChildFrame* fa = Open(a);
  ASSERT_TRUE(fa);
  ASSERT_TRUE(Open(b));
  EXPECT_EQ(CCompareDlg::OpenTablePaths(main), (std::vector<std::string>{b, a}));
  ASSERT_TRUE(Open(c));
  fa->ActivateFrame();  // a comes to the top, c next down
  QApplication::processEvents();
  // A table opened again is activated, not listed twice.
  ASSERT_TRUE(app->OpenDocumentFile(a));
  CCompareDlg dlg;
  dlg.SetMDIClient(main);
  dlg.OnInitDialog();
  const std::vector<std::string> entries = {a, c, b};
  EXPECT_EQ(ComboEntries(Combo(dlg, IDC_STANDARD_FILE)), entries);
  EXPECT_EQ(ComboEntries(Combo(dlg, IDC_TARGET_FILE)), entries);
  EXPECT_EQ(Combo(dlg, IDC_TARGET_FILE)->currentText().toStdString(), a);
  EXPECT_EQ(Combo(dlg, IDC_STANDARD_FILE)->currentText().toStdString(), c);
}

TEST_F(CompareDialog, SingleTableGoesToTheTargetAndANewTableShowsEmpty) {
  const std::string a = WriteTable("a.csf", {Label("GUI:A", {"a"})});
  ASSERT_TRUE(Open(a));
  {
    CCompareDlg dlg;
    dlg.SetMDIClient(main);
    dlg.OnInitDialog();
    EXPECT_EQ(ComboEntries(Combo(dlg, IDC_TARGET_FILE)), (std::vector<std::string>{a}));
    EXPECT_EQ(Combo(dlg, IDC_TARGET_FILE)->currentIndex(), 0);
    EXPECT_EQ(Combo(dlg, IDC_STANDARD_FILE)->currentText(), "");
  }
  // A new table, never saved, comes first as an empty entry.
  app->chooseNewTemplate = [this](const std::vector<DocTemplate*>&) { return app->CsfTemplate(); };
  app->OnFileNew();
  QApplication::processEvents();
  EXPECT_EQ(CCompareDlg::OpenTablePaths(main), (std::vector<std::string>{"", a}));
  CCompareDlg dlg;
  dlg.SetMDIClient(main);
  dlg.OnInitDialog();
  EXPECT_EQ(ComboEntries(Combo(dlg, IDC_TARGET_FILE)), (std::vector<std::string>{"", a}));
  EXPECT_EQ(Combo(dlg, IDC_STANDARD_FILE)->currentText().toStdString(), a);
}

TEST_F(CompareDialog, BrowseSelectsAListedTableOrTypesThePath) {
  const std::string a = WriteTable("a.csf", {Label("GUI:A", {"a"})});
  const std::string b = WriteTable("b.csf", {Label("GUI:B", {"b"})});
  ASSERT_TRUE(Open(a));
  ASSERT_TRUE(Open(b));
  CCompareDlg dlg;
  dlg.SetMDIClient(main);
  dlg.OnInitDialog();
  files.answers = {b, dir.File("other.csf"), std::nullopt};
  Click(dlg, IDC_BROWSE_STANDARD);
  EXPECT_EQ(Combo(dlg, IDC_STANDARD_FILE)->currentIndex(), 0);
  Click(dlg, IDC_BROWSE_TARGET);
  EXPECT_EQ(Combo(dlg, IDC_TARGET_FILE)->currentText().toStdString(), dir.File("other.csf"));
  Click(dlg, IDC_BROWSE_TARGET);  // cancelled: nothing changes
  EXPECT_EQ(Combo(dlg, IDC_TARGET_FILE)->currentText().toStdString(), dir.File("other.csf"));
  ASSERT_EQ(files.requests.size(), 3u);
  EXPECT_EQ(files.requests[0].filter, "红色警戒Ⅱ语言文件 (*.CSF)|*.CSF||");
  EXPECT_EQ(files.requests[0].title, "打开文件");
}

TEST_F(CompareDialog, ANoticeKeepsTheDialogOpen) {
  CCompareDlg dlg;
  dlg.OnInitDialog();
  dlg.show();
  Click(dlg, IDC_COMPARE_RUN);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"进行比较的两个文件名不能为空！"}));
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(dlg.isEnabled());
  dlg.hide();
}

TEST_F(CompareDialog, ComparesOpeningBothTablesAndCloses) {
  const std::string standard = WriteTable("std.csf", {Label("GUI:OK", {"OK"}),
                                                     Label("GUI:Gone", {"a"})});
  const std::string target = WriteTable("tgt.csf", {Label("gui:ok", {"Okay"}),
                                                   Label("NAME_New", {"n"})});
  ASSERT_TRUE(Open(standard));
  CCompareDlg dlg;
  dlg.SetMDIClient(main);
  dlg.OnInitDialog();
  Combo(dlg, IDC_TARGET_FILE)->setEditText(QString::fromStdString(target));
  Combo(dlg, IDC_STANDARD_FILE)->setEditText(QString::fromStdString(standard));
  Click(dlg, IDC_WRITE_IMPORT_FILE);
  dlg.show();
  Click(dlg, IDC_COMPARE_RUN);

  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "文件比较完成！\n\n新增项目   1 个，\n缺少项目   1 个，\n异值项目   1 个。"}));
  EXPECT_EQ(dlg.result(), 1);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(dlg.isEnabled());
  EXPECT_FALSE(dlg.Control(IDC_COMPARE_PROGRESS)->isHidden());
  EXPECT_EQ(dlg.ControlAs<QProgressBar>(IDC_COMPARE_PROGRESS)->value(), 100);
  EXPECT_EQ(dlg.ControlAs<QLabel>(IDC_COMPARE_PROGRESS_TEXT)->text().toStdString(),
            "完成100%：");
  // Both tables are open in the editor now; the target was opened by the comparison.
  EXPECT_EQ(CCompareDlg::OpenTablePaths(main), (std::vector<std::string>{target, standard}));
  EXPECT_EQ(tvltest::ReadText(dir.File("Ra2csrpt.txt")),
            "异值项目：gui:ok - 0000\r\n缺少项目：GUI:Gone - 0000\r\n新建项目：NAME_New - 0000\r\n");
  Bytes csd;
  ASSERT_TRUE(ReadWholeFile(dir.File("Ra2csimp.csd"), csd));
  std::vector<ImportItem> records;
  ASSERT_EQ(ParseImportFile(csd, records), CsdStatus::Ok);
  EXPECT_EQ(records.size(), 3u);
}

// Names with a byte that no decode accepts (Latin-1 E9 and E8) are shown with a mark for it, and
// the entries, and a folder typed as shown, name the very files.
TEST_F(CompareDialog, NamesShownWithACarriedByteNameTheirFiles) {
  const std::string standard = WriteTable("caf\xE9.csf", {Label("GUI:A", {"a"})});
  const std::string target = WriteTable("caf\xE8.csf", {Label("GUI:B", {"b"})});
  const std::string folder = dir.File("out\xE9");
  std::filesystem::create_directory(folder);
  ASSERT_TRUE(Open(standard));
  ASSERT_TRUE(Open(target));
  CCompareDlg dlg;
  dlg.SetMDIClient(main);
  dlg.OnInitDialog();
  ASSERT_EQ(Combo(dlg, IDC_TARGET_FILE)->currentText(), QtText(PathForDisplay(target)));
  ASSERT_EQ(Combo(dlg, IDC_STANDARD_FILE)->currentText(), QtText(PathForDisplay(standard)));
  EXPECT_NE(Combo(dlg, IDC_TARGET_FILE)->currentText(), Combo(dlg, IDC_STANDARD_FILE)->currentText());
  EXPECT_FALSE(Combo(dlg, IDC_TARGET_FILE)->currentText().contains(QChar(0xFFFD)));
  auto* report = dlg.ControlAs<QLineEdit>(IDC_REPORT_FILE);
  report->setText(QtText(PathForDisplay(folder)) + "/报告.txt");
  dlg.show();
  Click(dlg, IDC_COMPARE_RUN);
  EXPECT_EQ(dlg.result(), 1) << testing::PrintToString(BoxTexts());
  EXPECT_EQ(tvltest::ReadText(folder + "/报告.txt"),
            "缺少项目：GUI:A - 0000\r\n新建项目：GUI:B - 0000\r\n");
}

TEST_F(CompareDialog, MainWindowCommandRunsTheDialog) {
  const CommandChain chain = main->StandardChain();
  EXPECT_TRUE(QueryCommand(chain, ID_COMPARE).enabled);
  // The dialog comes up modal and owned by the main window, so that the window manager keeps it
  // in front of it while a comparison opens its tables, with the program's icon; the user
  // presses Cancel.
  std::string title;
  tvltest::ModalScript<CCompareDlg> script([&](CCompareDlg* dlg) {
    title = dlg->windowTitle().toStdString();
    EXPECT_TRUE(tvltest::OwnedModalDialog(dlg, main));
    dlg->ControlAs<QAbstractButton>(IDCANCEL)->click();
  });
  EXPECT_TRUE(RouteCommand(chain, ID_COMPARE));
  EXPECT_EQ(title, "文件比较");
}

}  // namespace
}  // namespace tvl

namespace tvl {
namespace {

// Counts the key presses a widget receives.
class KeyCounter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) ++keys;
    return QObject::eventFilter(watched, event);
  }
  int keys = 0;
};

// The user compares a table that is open with one that is not. Documents opened while the dialog
// is up (an open one brought to the front, a new one maximised) leave it active; after the
// summary the main window has the keys again, its new table taking them without a click.
TEST_F(CompareDialog, TheKeyboardComesBackAfterTheSummary) {
  const std::string standard = WriteTable("std.csf", {Label("GUI:OK", {"OK"})});
  const std::string target = WriteTable("tgt.csf", {Label("GUI:OK", {"Okay"})});
  const std::string other = WriteTable("other.csf", {Label("GUI:OK", {"Other"})});
  ASSERT_TRUE(Open(standard));
  main->show();
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  tvltest::ModalScript<CCompareDlg> script([&](CCompareDlg* dlg) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    for (const std::string& path : {other, standard}) {
      ASSERT_NE(app->OpenDocumentFile(path), nullptr);
      ASSERT_TRUE(QTest::qWaitFor([dlg] { return QApplication::activeWindow() == dlg; }));
    }
    Combo(*dlg, IDC_STANDARD_FILE)->setEditText(QString::fromStdString(standard));
    Combo(*dlg, IDC_TARGET_FILE)->setEditText(QString::fromStdString(target));
    Click(*dlg, IDC_COMPARE_RUN);
  });
  ASSERT_TRUE(main->Commands().Execute(ID_COMPARE));
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].substr(0, 21), "文件比较完成！");
  ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == main; }));
  auto* frame = dynamic_cast<CChildFrame*>(main->MDIGetActive());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetDocument().GetPathName(), target);
  // A key goes to the table's list.
  QWidget* focus = QApplication::focusWidget();
  ASSERT_EQ(focus, static_cast<QWidget*>(frame->GetView()));
  KeyCounter counter;
  focus->installEventFilter(&counter);
  QTest::keyClick(focus, Qt::Key_Down);
  EXPECT_EQ(counter.keys, 1);
}

}  // namespace
}  // namespace tvl
