// Qt's own texts (the buttons of its standard dialogs, the file dialog's labels) in simplified
// Chinese, from the translations Qt ships; and the dates, sizes and file types that Qt's dialogs
// show in simplified Chinese too, whatever the user's locale.
#pragma once

#include <QString>
#include <memory>
#include <vector>

class QApplication;

namespace tvl {

// A text of Qt's own that Qt's translation lacks, and the program's Chinese for it.
struct QtTextTranslation {
  const char* context;
  const char* source;
  const char* chinese;
};
const std::vector<QtTextTranslation>& OwnQtTranslations();

// Installs Qt's simplified-Chinese translation (qtbase_zh_CN.qm) from `folder`, or from Qt's
// translations folder when `folder` is empty; one is installed at most. False when the file is
// missing or unreadable there: Qt then keeps the texts it has, and the program goes on. The
// program's own texts for what that translation lacks (OwnQtTranslations) are installed in
// any case, beneath it.
bool InstallQtTranslations(const QString& folder = QString());

// Makes the program's QApplication (call it once, before any other Qt object). Qt reads the
// system's locale from the environment once, as it starts, and its file dialogs take dates and
// sizes from that locale whatever the default locale says; so for that moment the environment
// names simplified Chinese for dates and messages, every other category keeping what the user's
// environment gives it. Afterwards the environment is the user's again, and so is the C library's
// locale, by which numbers in files are read and written.
std::unique_ptr<QApplication> CreateQtApplication(int& argc, char** argv);

}  // namespace tvl
