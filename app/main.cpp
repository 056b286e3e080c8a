#include <QApplication>
#include <QMainWindow>

#include "platform/resources.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QString::fromStdString(tvl::LoadResString(tvl::IDS_MAINFRAME_TITLE)));
  window.resize(1024, 720);
  window.show();
  return app.exec();
}
