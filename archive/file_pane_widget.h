// The file pane: the docking pane in which the user browses one BIG archive. It shows the list
// of the archive's entries and forwards what the user does to the pane's logic (FilePane); the
// main frame forwards the archive commands to it through IFilePane.
#pragma once

#include <QListWidget>
#include <string>

#include "archive/file_pane.h"
#include "archive/file_pane_host.h"
#include "platform/dock_pane.h"

namespace tvl {

// The list box of the pane (control 1038). A right click on it shows the file-extraction menu
// 135; a menu asked for from the keyboard goes to the pane's own handling.
class CResFileList : public QListWidget {
  Q_OBJECT
 public:
  explicit CResFileList(QWidget* parent = nullptr);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
};

class CResFileViewBar : public DockPane,
                        public IFilePane,
                        private IFilePaneView,
                        private IInfoPane {
  Q_OBJECT
 public:
  explicit CResFileViewBar(QWidget* parent = nullptr);
  ~CResFileViewBar() override;

  // The info pane, into which the pane writes archive and entry information.
  void SetInfoWnd(IInfoPane* infoBar) { m_pInfoBar = infoBar; }
  // How entries are opened: the main frame hands the application's opener over; none opens
  // nothing.
  void SetOpener(IEntryOpener* opener) { m_logic.SetOpener(opener); }

  // IFilePane: the archive commands.
  bool LoadBigFile(const std::string& path) override { return m_logic.LoadBigFile(path); }
  int CanExtract(bool open) const override { return m_logic.CanExtract(open); }
  bool HasFiles() const override { return m_logic.HasFiles(); }
  bool ExtractFiles(bool open, bool all) override { return m_logic.ExtractFiles(open, all); }

  void ShowEntryInfo() { m_logic.ShowEntryInfo(); }

  FilePane& Logic() { return m_logic; }
  CResFileList* List() const { return m_wndList; }

 private:
  // IFilePaneView
  void OnListFilled() override;
  void OnSelChanged() override;
  void ActivatePane() override;
  // IInfoPane
  void SetText(const std::string& text) override;

  void OnListSelectionChanged();
  void OnDblClkList(const QModelIndex& index);

  FilePane m_logic;
  CResFileList* m_wndList;
  IInfoPane* m_pInfoBar = nullptr;
  // Set while the list is changed from the logic, whose selection it already knows.
  bool m_bFilling = false;
};

}  // namespace tvl
