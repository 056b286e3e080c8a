// The status bar: panes named by indicator ids. Pane 0 is the message pane (menu prompts, the
// idle message); any pane can carry a progress bar. The lock indicators show their text while the
// key is locked, where the platform reports it (X11); elsewhere they stay empty.
#pragma once

#include <QColor>
#include <QStatusBar>
#include <vector>

#include "platform/status_progress.h"

class QLabel;
class QProgressBar;
class QStackedWidget;

namespace tvl {

// The state of the lock keys, when the platform reports it.
struct KeyLocks {
  bool known = false;
  bool caps = false;
  bool num = false;
  bool scroll = false;
};
KeyLocks QueryKeyLocks();

class StatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit StatusBar(QWidget* parent = nullptr);

  // The panes, in order: indicator ids (0 for the message pane). A pane whose id has a string
  // entry is sized to that text; the lock panes (59137 to 59139) show it while locked.
  void SetIndicators(const std::vector<unsigned>& ids);
  int PaneCount() const { return static_cast<int>(panes_.size()); }
  unsigned PaneId(int index) const;

  // False, doing nothing, for an index outside the bar.
  bool SetPaneText(int index, const QString& text);
  QString PaneText(int index) const;

  // The message pane: a prompt, or the idle message when `text` is empty.
  void SetMessage(const QString& text);
  QString Message() const;
  const QString& IdleMessage() const { return idle_; }

  // A progress bar of `range` at position 0 in the pane; a range of 0 or less takes it away.
  void EnableProgress(int index, long range, bool showText, QColor bar, QColor barEnd,
                      QColor text);
  // Clamps the position to the range and redraws the pane when it changed.
  void SetProgress(int index, long pos);
  const ProgressState* Progress(int index) const;
  QProgressBar* ProgressBar(int index) const;

  // Reads the lock keys again (called while idle).
  void UpdateLockIndicators();

 private:
  struct Pane {
    unsigned id = 0;
    QStackedWidget* stack = nullptr;
    QLabel* label = nullptr;
    QProgressBar* bar = nullptr;
    ProgressState progress;
  };
  Pane* At(int index);
  const Pane* At(int index) const;

  std::vector<Pane> panes_;
  QString idle_;
};

}  // namespace tvl
