#include "archive/folder_picker_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <sys/stat.h>

#include <filesystem>

#include "platform/path_text.h"
#include "platform/qt_text.h"
#include "tests/archive/big_builder.h"
#include "tests/common/unprivileged.h"
#include "tests/platform/qt_test_app.h"

using tvl::CFolderBrowserDialog;
using tvl::CFolderDialog;
namespace fs = std::filesystem;

namespace {

std::string CurrentPath(const CFolderBrowserDialog& dlg) {
  return dlg.Model()->FilePath(dlg.Tree()->currentIndex());
}

QModelIndex IndexOf(const CFolderBrowserDialog& dlg, const fs::path& path) {
  return dlg.Model()->IndexOf(path.string());
}

std::vector<std::string> Names(const CFolderBrowserDialog& dlg, const QModelIndex& parent) {
  std::vector<std::string> names;
  for (int row = 0; row < dlg.Model()->rowCount(parent); ++row)
    names.push_back(dlg.Model()->index(row, 0, parent).data().toString().toStdString());
  return names;
}

// The selected row's name, to its end, lies in the view (the column may reach beyond it).
::testing::AssertionResult CurrentNameInView(const QTreeView& tree) {
  const QModelIndex current = tree.currentIndex();
  const QRect row = tree.visualRect(current);
  const QRect name(row.topLeft(), QSize(tree.sizeHintForIndex(current).width(), row.height()));
  if (tree.viewport()->rect().contains(name)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << name.x() << "," << name.y() << " " << name.width() << "x" << name.height()
         << " outside " << tree.viewport()->width() << "x" << tree.viewport()->height();
}

// A browser made for `start` (its folder created), shown, with what showing it started done.
struct ShownOn {
  explicit ShownOn(const fs::path& start)
      : created(fs::create_directories(start)),
        picker(start.string(), CFolderDialog::BIF_STATUSTEXT),
        dlg(picker) {
    dlg.show();
    QApplication::processEvents();
  }
  bool created;
  CFolderDialog picker;
  CFolderBrowserDialog dlg;
};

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
  EXPECT_TRUE(dlg.StatusLine()->text().startsWith("..."));
  EXPECT_TRUE(dlg.StatusLine()->text().endsWith("/inner"));

  // The user clicks another folder: the status line and the picker follow.
  const QModelIndex other = IndexOf(dlg, dir.path);
  ASSERT_TRUE(other.isValid());
  dlg.Tree()->scrollTo(other);
  tvltest::ClickForFocus(dlg.Tree()->viewport(), dlg.Tree()->visualRect(other).center());
  EXPECT_EQ(dlg.SelectedPath(), dir.path.string());
  EXPECT_EQ(dlg.StatusLine()->text().toStdString(), dir.path.string());
  dlg.accept();
}

TEST(FolderBrowserDialog, SelectsAndShowsADeepInitialFolderUnderHiddenOnesAtOnce) {
  tvltest::TestApp();
  tvltest::TempDir dir;
  // A game deep under hidden folders, among enough siblings that it lies below the first
  // screenful.
  const fs::path games = dir.path / ".wine" / "drive_c" / ".hidden games";
  for (int i = 0; i < 60; ++i) fs::create_directories(games / ("folder" + std::to_string(100 + i)));
  const fs::path start = games / "zz game" / "Data" / ".lang";
  ShownOn shown(start);
  CFolderBrowserDialog& dlg = shown.dlg;
  // Nothing is left to read in the background: the folder is selected and in view, among all
  // its siblings, as soon as the dialog shows.
  QTreeView* tree = dlg.Tree();
  EXPECT_EQ(CurrentPath(dlg), start.string());
  EXPECT_TRUE(tree->selectionModel()->isSelected(tree->currentIndex()));
  EXPECT_TRUE(CurrentNameInView(*tree));
  const QModelIndex game = tree->currentIndex().parent().parent();
  EXPECT_EQ(dlg.Model()->rowCount(game.parent()), 61);
  EXPECT_EQ(Names(dlg, game.parent()).back(), "zz game");
  // The hidden folders on the way are listed in their parents.
  EXPECT_EQ(Names(dlg, IndexOf(dlg, dir.path)), std::vector<std::string>{".wine"});
  EXPECT_EQ(Names(dlg, game), std::vector<std::string>{"Data"});
  EXPECT_EQ(Names(dlg, tree->currentIndex().parent()), std::vector<std::string>{".lang"});
  EXPECT_EQ(dlg.StatusLine()->text().toStdString(), CFolderDialog::ShortenPath(start.string()));
  dlg.reject();
}

// A folder deep below long names: its row shows its whole name, the column as wide as the
// names, the view scrolled sideways to the end of the name.
TEST(FolderBrowserDialog, ShowsTheWholeNameOfADeepFolder) {
  tvltest::TempDir dir;
  tvltest::TestApp();
  fs::path start = dir.path;
  for (int i = 0; i < 8; ++i) start /= "a rather long folder name " + std::to_string(i);
  ShownOn shown(start);
  CFolderBrowserDialog& dlg = shown.dlg;
  QTreeView* tree = dlg.Tree();
  ASSERT_EQ(CurrentPath(dlg), start.string());
  EXPECT_TRUE(CurrentNameInView(*tree));
  // The column holds the name to its end, and the view scrolls sideways to show it.
  const QModelIndex current = tree->currentIndex();
  EXPECT_GE(tree->columnWidth(0), tree->visualRect(current).x() +
                                      tree->horizontalScrollBar()->value() +
                                      tree->sizeHintForIndex(current).width());
  EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
  // The status line ends with the folder's name.
  const QString status = dlg.StatusLine()->text();
  EXPECT_TRUE(status.startsWith("...")) << status.toStdString();
  EXPECT_TRUE(status.endsWith("/a rather long folder name 7")) << status.toStdString();
  dlg.reject();
}

// Moving with the keys, each folder selected shows its whole name, however long or deep: the view
// follows the selection sideways, to the right and back.
TEST(FolderBrowserDialog, FollowsTheSelectionMovedWithTheKeys) {
  tvltest::TempDir dir;
  tvltest::TestApp();
  // Deep enough that these names end beyond the view, each shorter than the view.
  const fs::path base = dir.path / "p" / "q" / "r" / "s";
  const std::string longName = "level_06_" + std::string(16, 'x');
  const std::string deeper = "level_07_" + std::string(16, 'y');
  const std::string chinese = "这是一个非常非常长的中文文件夹";
  ASSERT_TRUE(fs::create_directories(base / longName / deeper));
  ASSERT_TRUE(fs::create_directories(base / chinese));
  ShownOn shown(base / "aaa");
  CFolderBrowserDialog& dlg = shown.dlg;
  QTreeView* tree = dlg.Tree();
  ASSERT_EQ(CurrentPath(dlg), (base / "aaa").string());
  QWidget* focus =
      tvltest::ClickForFocus(tree->viewport(), tree->visualRect(tree->currentIndex()).center());
  ASSERT_EQ(focus, tree);
  struct Step {
    Qt::Key key;
    fs::path selected;
  } const steps[] = {{Qt::Key_Down, base / longName},
                     {Qt::Key_Right, base / longName},  // opens it
                     {Qt::Key_Down, base / longName / deeper},
                     {Qt::Key_Down, base / chinese},
                     {Qt::Key_Up, base / longName / deeper},
                     {Qt::Key_Up, base / longName},
                     {Qt::Key_Up, base / "aaa"}};
  bool scrolled = false;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.selected.filename().string());
    QTest::keyClick(QApplication::focusWidget(), step.key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return CurrentPath(dlg) == step.selected.string(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(CurrentNameInView(*tree)); }))
        << CurrentNameInView(*tree).message();
    scrolled = scrolled || tree->horizontalScrollBar()->value() > 0;
  }
  EXPECT_TRUE(scrolled) << "no name went beyond the view";
  dlg.reject();
}

// Folders are known by the bytes of their names: a GBK name, a name with a byte no decode takes
// and a UTF-8 name are all listed, shown decoded, selected by a click and given back as bytes;
// an initial folder below a GBK name opens selected.
TEST(FolderBrowserDialog, ListsAndSelectsFoldersByTheirBytes) {
  tvltest::TempDir dir;
  tvltest::TestApp();
  const std::string gbk = "\xD6\xD0\xCE\xC4";  // 中文 in GBK
  const std::string invalid = "x\xFF";
  const std::string utf8 = "中文ok";
  for (const std::string& name : {gbk, invalid, utf8}) fs::create_directories(dir.path / name);
  const fs::path start = dir.path / gbk / "inner";
  ShownOn opened(start);
  CFolderBrowserDialog& dlg = opened.dlg;
  EXPECT_EQ(dlg.SelectedPath(), start.string());
  EXPECT_EQ(tvl::StdText(dlg.StatusLine()->text()), CFolderDialog::ShortenPath(start.string()));
  EXPECT_NE(tvl::StdText(dlg.StatusLine()->text()).find("/中文/inner"), std::string::npos);

  const QModelIndex parent = IndexOf(dlg, dir.path);
  std::vector<std::string> shown;
  for (int row = 0; row < dlg.Model()->rowCount(parent); ++row)
    shown.push_back(tvl::StdText(dlg.Model()->index(row, 0, parent).data().toString()));
  std::vector<std::string> expected = {tvl::PathForDisplay(invalid), "中文", "中文ok"};
  EXPECT_EQ(shown, expected);

  // The user clicks each one: the picker is given its bytes.
  for (const std::string& name : {gbk, invalid, utf8}) {
    SCOPED_TRACE(name);
    const QModelIndex index = IndexOf(dlg, dir.path / name);
    ASSERT_TRUE(index.isValid());
    dlg.Tree()->scrollTo(index);
    tvltest::ClickForFocus(dlg.Tree()->viewport(), dlg.Tree()->visualRect(index).center());
    EXPECT_EQ(dlg.SelectedPath(), (dir.path / name).string());
    EXPECT_EQ(tvl::StdText(dlg.StatusLine()->text()),
              CFolderDialog::ShortenPath((dir.path / name).string()));
  }
  dlg.accept();
}

TEST(FolderBrowserDialog, ExpandingAFolderListsItsSubfoldersOnly) {
  tvltest::TestApp();
  tvltest::TempDir dir;
  fs::create_directories(dir.path / "base" / "beta");
  fs::create_directories(dir.path / "base" / "Alpha");
  fs::create_directories(dir.path / "base" / ".config");
  fs::create_directories(dir.path / "base" / "empty");
  dir.Write("base/file.txt", "not a folder");

  CFolderDialog picker(dir.path.string(), 0);
  CFolderBrowserDialog dlg(picker);
  dlg.show();
  const QModelIndex base = IndexOf(dlg, dir.path / "base");
  ASSERT_TRUE(base.isValid());
  EXPECT_FALSE(dlg.Tree()->isExpanded(base));
  // The user selects the folder and opens it with the arrow key.
  dlg.Tree()->scrollTo(base);
  QWidget* focus =
      tvltest::ClickForFocus(dlg.Tree()->viewport(), dlg.Tree()->visualRect(base).center());
  ASSERT_EQ(focus, dlg.Tree());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
  EXPECT_TRUE(dlg.Tree()->isExpanded(base));
  EXPECT_EQ(Names(dlg, base),
            (std::vector<std::string>{".config", "Alpha", "beta", "empty"}));
  // A folder without subfolders has nothing to expand once it is listed.
  const QModelIndex empty = dlg.Model()->index(3, 0, base);
  EXPECT_TRUE(dlg.Model()->hasChildren(empty));
  dlg.Model()->fetchMore(empty);
  EXPECT_FALSE(dlg.Model()->hasChildren(empty));
  dlg.reject();
}

// A folder the user may enter but not read (a home folder of mode 0711) lists nothing; the way to
// a folder inside it still leads there.
TEST(FolderBrowserDialog, FindsAFolderThroughOneThatCannotBeRead) {
  tvltest::TestApp();
  tvltest::TempDir dir;
  const fs::path locked = dir.path / "home";
  const fs::path start = locked / "game";
  fs::create_directories(start / "sub");
  fs::create_directories(locked / "private");
  ::chmod(dir.path.c_str(), 0755);
  ::chmod(locked.c_str(), 0711);
  const auto outcome = tvltest::AsOrdinaryUser([&] {
    tvl::FolderTreeModel model;
    const QModelIndex index = model.IndexOf(start.string());
    std::string out = model.FilePath(index);
    for (int row = 0; row < model.rowCount(index.parent()); ++row)
      out += "|" + model.index(row, 0, index.parent()).data().toString().toStdString();
    model.fetchMore(index);
    return out + "|" + std::to_string(model.rowCount(index));
  });
  if (!outcome) GTEST_SKIP() << "cannot run as an ordinary user here";
  EXPECT_EQ(*outcome, start.string() + "|game|1");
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
