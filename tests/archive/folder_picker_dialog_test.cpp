#include "archive/folder_picker_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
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
