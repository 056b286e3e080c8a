// Qt's own texts (the buttons of its standard dialogs, the file dialog's labels) in simplified
// Chinese, from the translations Qt ships.
#pragma once

#include <QString>

namespace tvl {

// Installs Qt's simplified-Chinese translation (qtbase_zh_CN.qm) from `folder`, or from Qt's
// translations folder when `folder` is empty; one is installed at most. False when the file is
// missing or unreadable there: Qt then keeps the texts it has, and the program goes on.
bool InstallQtTranslations(const QString& folder = QString());

}  // namespace tvl
