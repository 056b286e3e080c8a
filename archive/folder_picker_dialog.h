// The folder browser shown with Qt: the folders of the file system as a tree, the picker's title
// above it and its status line below, OK and Cancel. It tells the picker when it opens and each
// time the selection changes, and selects what the picker asks for.
#pragma once

#include <QAbstractItemModel>
#include <QDialog>
#include <QIcon>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "archive/folder_picker.h"

class QLabel;
class QPushButton;
class QTreeView;

namespace tvl {

// The folders of the file system as one tree under "/", hidden ones included, known by the bytes
// of their names and shown decoded as the program shows file names, read in this
// thread: a folder's subfolders are listed the first time the tree needs them (the folder is
// expanded, or lies on the way to a folder asked for). So the folder the browser opens on can be
// selected and shown at once, and its rows never move afterwards.
class FolderTreeModel : public QAbstractItemModel {
 public:
  explicit FolderTreeModel(QObject* parent = nullptr);
  ~FolderTreeModel() override;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // The folder `path` (bytes; made absolute and clean), every folder on the way listed; invalid
  // when there is no such folder.
  QModelIndex IndexOf(const std::string& path);
  // The full path of a folder, as bytes; empty for an invalid index.
  std::string FilePath(const QModelIndex& index) const;

 private:
  struct Node;
  Node* NodeOf(const QModelIndex& index) const;
  // Lists the subfolders of the folder at `index`, once.
  void List(const QModelIndex& index);

  std::unique_ptr<Node> root_;  // above "/": never shown
  // Taken when the tree first paints.
  mutable QIcon folderIcon_;
  mutable QIcon driveIcon_;
};

class CFolderBrowserDialog : public QDialog, public IFolderBrowserWindow {
  Q_OBJECT
 public:
  CFolderBrowserDialog(CFolderDialog& picker, QWidget* parent = nullptr);
  ~CFolderBrowserDialog() override;

  void SetSelection(const std::string& path) override;
  void SetStatusText(const std::string& text) override;

  // The folder selected in the tree; empty when none is.
  std::string SelectedPath() const;

  QTreeView* Tree() const { return tree_; }
  FolderTreeModel* Model() const { return model_; }
  QLabel* StatusLine() const { return status_; }
  QPushButton* OkButton() const { return ok_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnCurrentChanged();
  // The column as wide as the widest name shown (and at least the view).
  void FitColumn();
  // Scrolls sideways so that the name of the folder at `index` shows to its end.
  void ShowWholeName(const QModelIndex& index);

  CFolderDialog& picker_;
  FolderTreeModel* model_;
  QTreeView* tree_;
  QLabel* status_;
  QPushButton* ok_;
  bool initialized_ = false;
};

// The program's folder browser: the dialog above, run modally over the active window.
class QtFolderBrowser : public IFolderBrowser {
 public:
  std::optional<std::string> Browse(CFolderDialog& dialog) override;
};

}  // namespace tvl
