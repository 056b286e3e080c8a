// Scripted modal dialogs that cannot leave a test waiting. A modal dialog runs its own event loop,
// so a test drives it from a script that runs inside that loop; a failing check in the script, a
// dialog that never comes up, or another dialog coming up in its place would otherwise keep the
// loop, and the test, running for ever. Here the test fails instead, and the dialogs are closed.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>

namespace tvltest {

// How long a modal dialog may stay open: far longer than any script takes on a loaded machine.
inline constexpr std::chrono::milliseconds kModalLimit{30000};

// Closes every modal window that is open, innermost first (rejecting dialogs), and returns how
// many there were.
inline int CloseModalWindows() {
  int closed = 0;
  QWidget* last = nullptr;
  while (QWidget* w = QApplication::activeModalWidget()) {
    if (w == last) {
      w->hide();  // it refused to close
    } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
      dialog->reject();
    } else {
      w->close();
    }
    last = w;
    ++closed;
  }
  return closed;
}

// While it lives, any modal window that stays open longer than `limit` is closed and the test
// fails. A limit of 0 closes each modal window as soon as the event loop runs: for code that
// must not show one.
class ModalGuard {
 public:
  explicit ModalGuard(std::chrono::milliseconds limit = kModalLimit) : limit_(limit) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  virtual ~ModalGuard() = default;
  ModalGuard(const ModalGuard&) = delete;
  ModalGuard& operator=(const ModalGuard&) = delete;

 protected:
  virtual void OnModal(QWidget*) {}

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != open_) {
      open_ = modal;
      openFor_.start();
    }
    if (modal && openFor_.elapsed() >= limit_.count()) {
      ADD_FAILURE() << "a modal window (" << modal->metaObject()->className() << ", \""
                    << modal->windowTitle().toStdString() << "\") stayed open; closed";
      CloseModalWindows();
      open_ = nullptr;
      return;
    }
    if (modal) OnModal(modal);
  }

  std::chrono::milliseconds limit_;
  QTimer timer_;
  QPointer<QWidget> open_;
  QElapsedTimer openFor_;
};

// Runs `script` on the first modal dialog of class `Dialog` that comes up while it lives, as a
// user would act on it. The script must end the dialog: a dialog still open after the script
// (a check in it failed, say) is closed and the test fails; so it does when no such dialog came
// up before the guard goes, and when any modal window stays open past the limit.
template <class Dialog>
class ModalScript : public ModalGuard {
 public:
  explicit ModalScript(std::function<void(Dialog*)> script,
                       std::chrono::milliseconds limit = kModalLimit)
      : ModalGuard(limit), script_(std::move(script)) {}
  ~ModalScript() override {
    if (!ran_) ADD_FAILURE() << "the scripted dialog never came up";
  }

  bool Ran() const { return ran_; }

 private:
  void OnModal(QWidget* modal) override {
    if (ran_ || running_) return;
    auto* dialog = qobject_cast<Dialog*>(modal);
    if (!dialog) return;
    running_ = true;
    QPointer<Dialog> alive(dialog);
    script_(dialog);
    running_ = false;
    ran_ = true;
    if (alive && alive->isVisible()) {
      ADD_FAILURE() << "the scripted dialog (" << alive->metaObject()->className()
                    << ") was still open after its script; closed";
      CloseModalWindows();
    }
  }

  std::function<void(Dialog*)> script_;
  bool running_ = false;
  bool ran_ = false;
};

}  // namespace tvltest
