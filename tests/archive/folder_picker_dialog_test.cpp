#include "archive/folder_picker_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>

#include "tests/archive/big_builder.h"
#include "tests/platform/qt_test_app.h"

using tvl::CFolderBrowserDialog;
using tvl::CFolderDialog;
namespace fs = std::filesystem;

namespace {

std::string CurrentPath(const CFolderBrowserDialog& dlg) {
  const QModelIndex index = dlg.Tree()->currentIndex();
  auto* model = static_cast<QFileSystemModel*>(dlg.Tree()->model());
  return index.isValid() ? model->filePath(index).toStdString() : std::string();
}

TEST(FolderBrowserDialog, OpensOnTheInitialFolderWithItsPathInTheStatusLine) {
  tvltest::TestApp();
  tvltest::TempDir dir;
  const fs::path start = dir.path / "a folder with a rather long name" / "inner";
  fs::create_directories(start);

  CFolderDialog picker(start.string(), CFolderDialog::BIF_STATUSTEXT);
  picker.m_bi.title = "选择文件存放目录";
  CFolderBrowserDialog dlg(picker);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "选择文件存放目录");
  EXPECT_FALSE(dlg.OkButton()->isEnabled());
  dlg.show();

  EXPECT_EQ(CurrentPath(dlg), start.string());
  EXPECT_EQ(dlg.SelectedPath(), start.string());
  EXPECT_TRUE(dlg.OkButton()->isEnabled());
  EXPECT_EQ(dlg.StatusLine()->text().toStdString(), CFolderDialog::ShortenPath(start.string()));
  EXPECT_TRUE(dlg.StatusLine()->text().endsWith("..."));

  // The user picks another folder: the status line and the picker follow.
  auto* model = static_cast<QFileSystemModel*>(dlg.Tree()->model());
  dlg.Tree()->setCurrentIndex(model->index(QString::fromStdString(dir.path.string())));
  EXPECT_EQ(dlg.SelectedPath(), dir.path.string());
  EXPECT_EQ(dlg.StatusLine()->text().toStdString(), dir.path.string());
  dlg.accept();
}

TEST(FolderBrowserDialog, SelectsAndShowsAnInitialFolderUnderHiddenOnes) {
  tvltest::TestApp();
  tvltest::TempDir dir;
  // A game under a hidden folder, among enough siblings that it lies below the first screenful.
  for (int i = 0; i < 60; ++i)
    fs::create_directories(dir.path / ".wine" / ("folder" + std::to_string(100 + i)));
  const fs::path start = dir.path / ".wine" / "zz game";
  fs::create_directories(start);

  CFolderDialog picker(start.string(), CFolderDialog::BIF_STATUSTEXT);
  CFolderBrowserDialog dlg(picker);
  dlg.show();
  auto* model = static_cast<QFileSystemModel*>(dlg.Tree()->model());
  const QModelIndex wanted = model->index(QString::fromStdString(start.string()));
  ASSERT_TRUE(wanted.isValid());
  // The model reads the folders in the background; once it has, the folder is still the
  // selected one and in view.
  QTRY_VERIFY_WITH_TIMEOUT(model->rowCount(wanted.parent()) == 61, 5000);
  QTest::qWait(100);
  EXPECT_EQ(CurrentPath(dlg), start.string());
  EXPECT_TRUE(dlg.Tree()->selectionModel()->isSelected(dlg.Tree()->currentIndex()));
  const QRect shown = dlg.Tree()->visualRect(dlg.Tree()->currentIndex());
  EXPECT_TRUE(dlg.Tree()->viewport()->rect().contains(shown)) << shown.y();
  // The hidden folder is listed in its parent.
  QTRY_COMPARE_WITH_TIMEOUT(model->rowCount(wanted.parent().parent()), 1, 5000);
  EXPECT_EQ(model->fileName(model->index(0, 0, wanted.parent().parent())).toStdString(), ".wine");
  dlg.reject();
}

TEST(FolderBrowserDialog, AMissingInitialFolderLeavesNothingToConfirm) {
  tvltest::TestApp();
  tvltest::TempDir dir;
  const std::string missing = (dir.path / "missing").string();
  CFolderDialog picker(missing, 0);
  CFolderBrowserDialog dlg(picker);
  dlg.show();
  EXPECT_EQ(dlg.SelectedPath(), "");
  EXPECT_FALSE(dlg.OkButton()->isEnabled());
  // The status line still names the folder asked for.
  EXPECT_EQ(dlg.StatusLine()->text().toStdString(), CFolderDialog::ShortenPath(missing));
}

}  // namespace
