#include <QApplication>

#include "app/application.h"

int main(int argc, char* argv[]) {
  QApplication qapp(argc, argv);
  int rc = 1;
  {
    tvl::CTVLResEditorApp app;
    if (app.InitInstance(QApplication::arguments().mid(1))) rc = QApplication::exec();
    app.ExitInstance();
  }
  return rc;
}
