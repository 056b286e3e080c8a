// The QApplication of a widget test program, made once (tests run offscreen), with the guard
// against modal windows that every UI test runs under.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "tests/common/modal_guard.h"

namespace tvltest {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "tvl_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: widgets of a failed test may outlive the program's static objects.
  static QApplication* app = new QApplication(argc, argv);
  // Every UI test runs guarded: a modal window that no script expects fails the test and is
  // closed within the limit, instead of holding the program until ctest's time limit.
  static ModalGuard* guard = new ModalGuard();
  (void)guard;
  return *app;
}

// Clicks `widget` (at `pos`, its centre by default) as the user does, with its window shown and
// active, and returns the widget that then has the keyboard focus: keys go there, as the window
// system sends them, never straight to an inner widget.
inline QWidget* ClickForFocus(QWidget* widget, QPoint pos = QPoint(-1, -1)) {
  QWidget* window = widget->window();
  window->show();
  window->activateWindow();
  (void)QTest::qWaitForWindowActive(window);
  QTest::mouseClick(widget, Qt::LeftButton, {}, pos.x() < 0 ? widget->rect().center() : pos);
  return QApplication::focusWidget();
}

// A dialog owned by `owner`'s window: its parent, modal, the window system's transient for it (so
// the window manager keeps it in front), with the owner's icon.
inline ::testing::AssertionResult OwnedModalDialog(QWidget* dialog, QWidget* owner) {
  if (dialog->parentWidget() != owner) return ::testing::AssertionFailure() << "another parent";
  if (!dialog->isModal()) return ::testing::AssertionFailure() << "not modal";
  if (!dialog->windowHandle() || dialog->windowHandle()->transientParent() != owner->windowHandle())
    return ::testing::AssertionFailure() << "not transient for its owner";
  const QImage icon = owner->windowIcon().pixmap(16).toImage();
  if (icon.isNull() || dialog->windowIcon().pixmap(16).toImage() != icon)
    return ::testing::AssertionFailure() << "another icon";
  return ::testing::AssertionSuccess();
}

}  // namespace tvltest
