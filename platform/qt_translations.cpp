#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <memory>

namespace tvl {

bool InstallQtTranslations(const QString& folder) {
  static QPointer<QTranslator> installed;
  auto translator = std::make_unique<QTranslator>();
  const QString from =
      folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), from)) return false;
  if (installed) return true;
  if (!QCoreApplication::installTranslator(translator.get())) return false;
  translator->setParent(QCoreApplication::instance());
  installed = translator.release();
  return true;
}

}  // namespace tvl
