// The main window that hosts the documents' child frames, its menus, toolbars, panes and status
// bar.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <vector>

#include "platform/child_frame.h"
#include "platform/command.h"

class QMdiArea;
class QMdiSubWindow;
class QTimer;

namespace tvl {

class CommandManager;
class PromptSource;
class StatusBar;

// The main window: the MDI area, the menus and toolbars built from res/ through the command
// manager, the status bar, the docking panes and the window commands (new window, cascade, tile,
// window list, status bar, exit).
class MdiFrame : public QMainWindow, public CommandMap {
  Q_OBJECT
 public:
  explicit MdiFrame(QWidget* parent = nullptr);
  ~MdiFrame() override;

  QMdiArea* MdiArea() const { return mdi_; }
  CommandManager& Commands() const { return *commands_; }
  StatusBar* GetStatusBar() const { return status_; }

  ChildFrame* MDIGetActive() const;
  std::vector<ChildFrame*> ChildFrames() const;
  // The standard command chain of the moment.
  CommandChain StandardChain();

  // The menu resource shown while no document is active.
  void SetDefaultMenu(unsigned menuId);
  // Shows the menu of the active document's template (or the default menu).
  void UpdateFrameMenu();
  // The title: string 128, with the active document's name while its window is not maximised
  // (a maximised child shows its name in brackets after the title).
  void UpdateFrameTitle();
  // Brings toolbars, controls and the status bar's lock panes up to date (done while idle).
  void OnIdle();
  // Shows the idle message again when the prompt shown belongs to nothing under the pointer.
  void ClearLeftPrompt();

  // The docking panes and toolbars, in the order the pane list shows them.
  void RegisterBar(QWidget* bar);
  const std::vector<QPointer<QWidget>>& Bars() const { return bars_; }
  // The pane list: one checkable entry per registered bar (shows or hides it).
  QList<QAction*> BarListActions(QObject* parent);
  // The docking area's context menu (QMainWindow's popup menu): the pane list.
  QMenu* createPopupMenu() override;

  // Adds a child frame to the MDI area (maximised).
  void AddChildFrame(ChildFrame* frame);
  // Window > Cascade, Tile Horizontally, Tile Vertically: every document window not minimised
  // gets a usable size (at least its minimum, and a share of the area).
  enum class Arrangement { Cascade, TileHorizontally, TileVertically };
  void ArrangeChildren(Arrangement how);
  // Whether a document window that becomes active is maximised: until the user cascades or
  // tiles the windows, and again once he maximises one.
  bool KeepsChildrenMaximized() const { return !arranged_; }

 signals:
  // Another document window became active (nullptr: none); its OnSetFocus follows.
  void activeChildChanged(tvl::ChildFrame* frame);

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  // The main window is closing, after the documents agreed: save state here.
  virtual void OnClose() {}

 private:
  void OnSubWindowActivated(QMdiSubWindow* sub);
  void ShowWindowList();

  QMdiArea* mdi_ = nullptr;
  CommandManager* commands_ = nullptr;
  StatusBar* status_ = nullptr;
  QTimer* idle_ = nullptr;
  PromptSource* promptSource_ = nullptr;
  unsigned defaultMenu_ = 0;
  unsigned shownMenu_ = 0;
  std::vector<QPointer<QWidget>> bars_;
  QPointer<ChildFrame> lastActive_;
  QString baseTitle_;
  bool arranged_ = false;
};

}  // namespace tvl
