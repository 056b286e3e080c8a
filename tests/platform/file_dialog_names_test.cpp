// Qt's file dialog with file names that are not UTF-8: the name the dialog starts with is shown
// decoded, and the name chosen comes back as the bytes on disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "platform/file_dialog_widgets.h"
#include "tests/common/modal_guard.h"
#include "tests/common/temp_dir.h"
#include "tests/platform/qt_test_app.h"

namespace tvl {
namespace {

const std::string kGbk = "\xD6\xD0\xCE\xC4";  // "中文" in the legacy code page

// Runs the request, accepting the dialog as a user does: click the name box, press Enter.
// `shown` receives the name box's text, `asked` the question before a file is replaced, which
// is answered yes.
std::optional<std::string> RunAndAccept(const FileDialogRequest& request, QString& shown,
                                        QString& asked) {
  std::optional<tvltest::ModalScript<QMessageBox>> question;
  if (request.kind == FileDialogRequest::Kind::Save) {
    question.emplace([&](QMessageBox* box) {
      asked = box->text();
      QAbstractButton* yes = box->button(QMessageBox::Yes);
      ASSERT_NE(yes, nullptr) << box->text().toStdString();
      yes->click();
    });
  }
  tvltest::ModalScript<QFileDialog> script([&](QFileDialog* dlg) {
    auto* name = dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    shown = name->text();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
    QTest::mouseClick(name, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  QtFileDialogs dialogs;
  return dialogs.Run(request);
}

TEST(FileDialogNames, ALegacyNameIsShownDecodedAndChosenAsItsBytes) {
  tvltest::TestApp();
  tvltest::TempDir temp;
  const std::string folder = temp.path.string();
  const std::string text = temp.Write(kGbk + ".TXT", "x");
  const std::string table = temp.Write(kGbk + ".csf", "x");
  const struct {
    FileDialogRequest::Kind kind;
    std::string initial;
    std::string filter;
  } cases[] = {
      {FileDialogRequest::Kind::Open, text, "文本文件(*.TXT)|*.TXT||"},   // the text import
      {FileDialogRequest::Kind::Save, table, "C&C 语言文件 (*.CSF)|*.csf||"},  // save as
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.initial);
    FileDialogRequest request;
    request.kind = c.kind;
    request.filter = c.filter;
    request.initialPath = c.initial;
    QString shown, asked;
    const auto chosen = RunAndAccept(request, shown, asked);
    const std::string name = "中文" + c.initial.substr(c.initial.rfind('.'));
    EXPECT_EQ(shown.toStdString(), name);
    EXPECT_EQ(chosen, c.initial);
    // Saving over the existing file asks first, naming it as shown.
    EXPECT_EQ(asked.contains(QString::fromStdString(name)),
              c.kind == FileDialogRequest::Kind::Save);
  }
}

}  // namespace
}  // namespace tvl
