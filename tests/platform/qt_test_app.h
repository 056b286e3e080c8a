// The QApplication of a widget test program, made once (tests run offscreen).
#pragma once

#include <QApplication>

namespace tvltest {

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "tvl_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: widgets of a failed test may outlive the program's static objects.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace tvltest
