// The QApplication of a widget test program, made once (tests run offscreen).
#pragma once

#include <QApplication>
#include <QTest>

namespace tvltest {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "tvl_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: widgets of a failed test may outlive the program's static objects.
  static QApplication* app = new QApplication(argc, argv);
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

}  // namespace tvltest
