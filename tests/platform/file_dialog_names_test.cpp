// Qt's file dialog with file names that are not UTF-8: the name the dialog starts with is shown
// decoded, and the name chosen comes back as the bytes on disk.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>

#include "platform/file_dialog_widgets.h"
#include "platform/path_text.h"
#include "platform/qt_text.h"
#include "platform/text.h"
#include "tests/common/temp_dir.h"
#include "tests/platform/file_dialog_driver.h"
#include "tests/platform/qt_test_app.h"

namespace tvl {
namespace {

const std::string kGbk = "\xD6\xD0\xCE\xC4";  // "中文" in the legacy code page

// Runs the request, accepting the dialog as a user does (see AcceptFileDialog); a save of a file
// that exists is asked about, and answered yes.
std::optional<std::string> RunAndAccept(const FileDialogRequest& request, QString& shown,
                                        QString& asked) {
  tvltest::AcceptFileDialog accept(shown, asked, request.kind == FileDialogRequest::Kind::Save);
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

// A name with a byte that no decode accepts, or one that shows like another name of its folder:
// Enter in the dialog started on it takes that very file, never a new one beside it.
TEST(FileDialogNames, ANameTheDialogWasGivenComesBackAsItsBytes) {
  tvltest::TestApp();
  const struct {
    const char* what;
    std::string name;
    int codePage;
    std::string twin;  // another file of the folder that shows the same, or ""
  } cases[] = {
      {"Latin-1", "caf\xE9.csf", 936, ""},
      {"GBK with a stray byte", kGbk + "\xFF.csf", 936, ""},
      {"Big5 read as GBK", "\xA4\xA4\xA4\xE5.csf", 936, ""},
      {"a Big5 pair that decodes like another", "\xA2\xA4.csf", 950, "\xF9\xF9.csf"},
      {"GBK beside its UTF-8 twin", kGbk + ".csf", 936, "中文.csf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLegacyCodePage(c.codePage);
    tvltest::TempDir temp;
    const std::string path = temp.Write(c.name, "old");
    if (!c.twin.empty()) temp.Write(c.twin, "twin");
    for (const auto kind : {FileDialogRequest::Kind::Save, FileDialogRequest::Kind::Open}) {
      FileDialogRequest request;
      request.kind = kind;
      request.filter = "C&C 语言文件 (*.CSF)|*.csf||";
      request.initialPath = path;
      QString shown, asked;
      EXPECT_EQ(RunAndAccept(request, shown, asked), path);
      const std::string name = PathForDisplay(c.name);
      EXPECT_EQ(shown, QtText(name));
      EXPECT_EQ(name.find("\xEF\xBF\xBD"), std::string::npos) << "no replacement mark";
      // Saving over it asks first, naming it as shown.
      EXPECT_EQ(asked.contains(QtText(name)), kind == FileDialogRequest::Kind::Save);
    }
    EXPECT_EQ(temp.Count(), c.twin.empty() ? 1 : 2);
  }
  SetLegacyCodePage(936);
}

}  // namespace
}  // namespace tvl
