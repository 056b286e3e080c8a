// The folder browser shown with Qt: the folders of the file system as a tree, the picker's title
// above it and its status line below, OK and Cancel. It tells the picker when it opens and each
// time the selection changes, and selects what the picker asks for.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <string>

#include "archive/folder_picker.h"

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace tvl {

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
  QLabel* StatusLine() const { return status_; }
  QPushButton* OkButton() const { return ok_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OnCurrentChanged();
  // Selects the folder asked for and scrolls it into view.
  void ShowPending();

  CFolderDialog& picker_;
  QFileSystemModel* model_;
  QTreeView* tree_;
  QLabel* status_;
  QPushButton* ok_;
  bool initialized_ = false;
  QString pending_;  // the folder asked for, until the user selects another
  bool showingPending_ = false;
};

// The program's folder browser: the dialog above, run modally over the active window.
class QtFolderBrowser : public IFolderBrowser {
 public:
  std::optional<std::string> Browse(CFolderDialog& dialog) override;
};

}  // namespace tvl
