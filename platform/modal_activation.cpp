#include "platform/modal_activation.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace tvl {
namespace {

bool IsModalWindow(const QObject* o) {
  const auto* w = qobject_cast<const QWidget*>(o);
  return w && w->isWindow() && w->isModal();
}

bool CanTake(const QWidget* w) {
  return w && w->isVisible() && !w->isMinimized() && w->windowType() != Qt::Popup;
}

}  // namespace

ModalActivation::ModalActivation(QObject* owner) : QObject(owner) {
  qApp->installEventFilter(this);
}

ModalActivation::~ModalActivation() {
  if (qApp) qApp->removeEventFilter(this);
}

QWidget* ModalActivation::ReturnTarget(QWidget* closing) const {
  // While another modal window is open, only it can take the keys.
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != closing && CanTake(modal)) return modal;
  const auto it = before_.find(closing);
  QWidget* before = it == before_.end() ? nullptr : it->second.data();
  if (before && before != closing && CanTake(before)) return before->window();
  QWidget* parent = closing && closing->parentWidget() ? closing->parentWidget()->window() : nullptr;
  return CanTake(parent) ? parent : nullptr;
}

bool ModalActivation::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::WindowActivate && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->isWindow() && !IsModalWindow(watched)) {
    // A window behind the open modal one became active: the modal window takes it back.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && CanTake(modal) && static_cast<QWidget*>(watched)->windowType() != Qt::Popup) {
      QPointer<QWidget> keep = modal;
      QTimer::singleShot(0, this, [keep] {
        if (keep && CanTake(keep) && QApplication::activeModalWidget() == keep &&
            QApplication::activeWindow() != keep)
          keep->activateWindow();
      });
    }
    return QObject::eventFilter(watched, event);
  }
  if ((type != QEvent::Show && type != QEvent::Hide) || !IsModalWindow(watched))
    return QObject::eventFilter(watched, event);
  auto* window = static_cast<QWidget*>(watched);
  if (type == QEvent::Show) {
    // Shown, not yet active: the active window is the one the user was in.
    before_[window] = QApplication::activeWindow();
    return QObject::eventFilter(watched, event);
  }
  QPointer<QWidget> target = ReturnTarget(window);
  before_.erase(window);
  // After the window system has dealt with the hidden window; a window that went meanwhile
  // (a dialog closed right after its message box) leaves the keys to the next one.
  QTimer::singleShot(0, this, [this, target] {
    if (!target || !CanTake(target)) return;
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* to = modal && CanTake(modal) ? modal : target.data();
    if (QApplication::activeWindow() != to) to->activateWindow();
  });
  return QObject::eventFilter(watched, event);
}

}  // namespace tvl
