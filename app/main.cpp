#include <QApplication>
#include <algorithm>
#include <string>
#include <vector>

#include "app/application.h"
#include "platform/qt_translations.h"

int main(int argc, char* argv[]) {
  // Qt's dialogs show dates, sizes and file types in simplified Chinese, as the program does.
  const auto qapp = tvl::CreateQtApplication(argc, argv);
  // The arguments as bytes: a file name need not be UTF-8, and a Qt string would lose it. Qt has
  // taken its own options out of argv by now.
  std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  int rc = 1;
  {
    tvl::CTVLResEditorApp app;
    if (app.InitInstance(args)) rc = QApplication::exec();
    app.ExitInstance();
  }
  return rc;
}
