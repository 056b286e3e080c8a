// The window the user was in gets the keyboard back after a modal window closes. Window managers
// differ in where they put the activation when a transient window goes (some leave it nowhere,
// the main window's title grey and every key lost until a click), and code run from inside the
// modal window may have moved it meanwhile; so the program gives it back itself. While a modal
// window is open it keeps the activation: work it starts (the compare opens documents, and Qt
// activates the main window whenever a document window is maximised) does not take it away.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>

namespace tvl {

class ModalActivation : public QObject {
 public:
  // Watches every modal window of the application while `owner` lives.
  explicit ModalActivation(QObject* owner);
  ~ModalActivation() override;

  // The window that the activation goes back to when the modal window `closing` has gone:
  // the window active before it came up, or, when that one has gone too, the modal window still
  // open, else `closing`'s parent window. nullptr: none that can take it.
  QWidget* ReturnTarget(QWidget* closing) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::map<QWidget*, QPointer<QWidget>> before_;  // modal window -> window active before it
};

}  // namespace tvl
