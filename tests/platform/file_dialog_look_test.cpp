// What Qt's file dialog shows: columns as wide as their contents, and the texts Qt's own
// translation lacks in the program's Chinese.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QSettings>
#include <QTreeView>
#include <filesystem>

#include "platform/file_dialog_widgets.h"
#include "platform/qt_translations.h"
#include "tests/common/modal_guard.h"
#include "tests/common/temp_dir.h"
#include "tests/platform/qt_test_app.h"

namespace tvl {
namespace {

// The texts Qt shows in its file dialog that its Chinese translation has not, and what the
// program shows instead.
TEST(QtTexts, TheFileDialogsTypesHaveChineseOfTheProgramsOwn) {
  tvltest::TestApp();
  InstallQtTranslations();
  const struct {
    const char* source;
    const char* shown;
  } texts[] = {
      {"Folder", "文件夹"}, {"Drive", "驱动器"}, {"File", "文件"},
      {"Shortcut", "快捷方式"}, {"Unknown", "未知"},
  };
  ASSERT_EQ(OwnQtTranslations().size(), std::size(texts));
  for (const auto& t : texts) {
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", t.source).toStdString(),
              t.shown)
        << t.source;
  }
  // Only those: every other text stays Qt's (translated or not).
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Alias").toStdString(),
            "Alias");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "no such text").toStdString(),
            "no such text");
}

// Runs a folder's dialog in detail view, once its model lists `count` rows, as `check` says.
void WithListedDialog(const std::string& folder, int count,
                      const std::function<void(QFileDialog*, QTreeView*)>& check) {
  // Qt keeps the dialog's last column widths among its settings: the dialog starts from its own.
  QSettings(QSettings::UserScope, QStringLiteral("QtProject"))
      .remove(QStringLiteral("FileDialog/treeViewHeader"));
  tvltest::ModalScript<QFileDialog> script([&](QFileDialog* dlg) {
    dlg->setViewMode(QFileDialog::Detail);
    auto* tree = dlg->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(tree, nullptr);
    const QModelIndex root = tree->rootIndex();
    // Listed, with every file's details read.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          if (tree->model()->rowCount(root) < count) return false;
          for (int row = 0; row < count; ++row)
            if (tree->model()->index(row, 3, root).data().toString().isEmpty()) return false;
          return true;
        },
        20000));
    check(dlg, tree);
    dlg->reject();
  });
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::Open;
  request.filter = "所有文件 (*.*)|*.*||";
  request.initialPath = folder + "/";
  QtFileDialogs dialogs;
  EXPECT_EQ(dialogs.Run(request), std::nullopt);
}

// The size, type and date columns hold their texts whole, also after the dialog grows; the
// type of a folder is Chinese.
TEST(QtFileDialog, ColumnsFitTheirContents) {
  tvltest::TestApp();
  InstallQtTranslations();
  tvltest::TempDir dir;
  std::filesystem::create_directory(dir.path / "子文件夹");
  dir.Write("纯文本文档.txt", std::string(27 * 1024, 'x'));
  dir.Write("表.csf", "x");

  WithListedDialog(dir.path.string(), 3, [](QFileDialog* dlg, QTreeView* tree) {
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_NE(model, nullptr);
    const QModelIndex folder = model->index(model->rootPath() + "/子文件夹");
    EXPECT_EQ(model->index(folder.row(), 2, folder.parent()).data().toString().toStdString(),
              "文件夹");
    for (const QSize size : {dlg->size(), dlg->size() * 3 / 2}) {
      dlg->resize(size);
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      for (int column = 1; column <= 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_GE(tree->columnWidth(column),
                  static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(column));
        for (int row = 0; row < 3; ++row) {
          // The text with the cell's margins.
          const QModelIndex cell = model->index(row, column, tree->rootIndex());
          EXPECT_GE(tree->columnWidth(column),
                    static_cast<QAbstractItemView*>(tree)->sizeHintForIndex(cell).width())
              << cell.data().toString().toStdString();
        }
      }
    }
  });
}

}  // namespace
}  // namespace tvl
