// Docking panes: they dock at any edge of their main window, float, resize, close, show tabs when
// docked together, and auto-hide in a simple form: an auto-hidden pane shrinks to its title bar
// and opens while the pointer is over it or it has the keyboard focus.
#pragma once

#include <QDockWidget>

class QTimer;
class QToolButton;

namespace tvl {

class DockPane : public QDockWidget {
  Q_OBJECT
 public:
  // `id` is the pane's command id (its show/hide command); `caption` its title.
  DockPane(unsigned id, const QString& caption, QWidget* parent = nullptr);

  unsigned PaneId() const { return id_; }

  bool IsAutoHide() const { return autoHide_; }
  void SetAutoHide(bool on);
  // Whether an auto-hidden pane is open at the moment.
  bool IsExpanded() const { return !autoHide_ || expanded_; }

  // Shows or hides the pane; with `activate` it also takes the keyboard focus.
  void ShowPane(bool show, bool activate);

 signals:
  void autoHideChanged(bool on);

 protected:
  bool event(QEvent* e) override;

 private:
  void Expand(bool open);
  void UpdateButtons();

  unsigned id_;
  bool autoHide_ = false;
  bool expanded_ = true;
  QToolButton* pin_ = nullptr;
  QToolButton* float_ = nullptr;
  QTimer* collapse_ = nullptr;
};

}  // namespace tvl
