#include "platform/qt_translations.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <clocale>
#include <cstring>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tvl {

namespace {

// Answers only the texts of its table. Installed before Qt's translation, it is asked after it:
// a text that Qt's translation has keeps Qt's.
class OwnQtTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    (void)disambiguation;
    (void)n;
    for (const QtTextTranslation& t : OwnQtTranslations()) {
      if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, sourceText) == 0)
        return QString::fromUtf8(t.chinese);
    }
    return {};
  }
  bool isEmpty() const override { return false; }
};

}  // namespace

const std::vector<QtTextTranslation>& OwnQtTranslations() {
  // The file types Qt's file dialog shows beside each name.
  static const std::vector<QtTextTranslation> texts = {
      {"QAbstractFileIconProvider", "Folder", "文件夹"},
      {"QAbstractFileIconProvider", "Drive", "驱动器"},
      {"QAbstractFileIconProvider", "File", "文件"},
      {"QAbstractFileIconProvider", "Shortcut", "快捷方式"},
      {"QAbstractFileIconProvider", "Unknown", "未知"},
  };
  return texts;
}

bool InstallQtTranslations(const QString& folder) {
  static QPointer<QTranslator> own;
  if (!own) {
    auto translator = std::make_unique<OwnQtTranslator>();
    if (QCoreApplication::installTranslator(translator.get())) {
      translator->setParent(QCoreApplication::instance());
      own = translator.release();
    }
  }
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

namespace {

constexpr const char* kChineseLocale = "zh_CN.UTF-8";

// The categories that keep the user's value while Qt starts.
constexpr const char* kUserCategories[] = {
    "LC_CTYPE", "LC_NUMERIC", "LC_COLLATE",   "LC_MONETARY",    "LC_PAPER",
    "LC_NAME",  "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

std::optional<std::string> GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnv(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

// A category's value as the C library takes it: LC_ALL, then the category, then LANG.
std::optional<std::string> EffectiveValue(const char* category) {
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    if (auto value = GetEnv(name); value && !value->empty()) return value;
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<QApplication> CreateQtApplication(int& argc, char** argv) {
  // The C library's locale from the user's environment, as Qt sets it when it starts; the two
  // categories that change below are put back from these afterwards.
  std::setlocale(LC_ALL, "");
  const std::string time = std::setlocale(LC_TIME, nullptr);
  const std::string messages = std::setlocale(LC_MESSAGES, nullptr);

  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  for (const char* name : {"LC_ALL", "LC_TIME", "LC_MESSAGES", "LANGUAGE"})
    saved.emplace_back(name, GetEnv(name));
  for (const char* category : kUserCategories) {
    saved.emplace_back(category, GetEnv(category));
    SetEnv(category, EffectiveValue(category));
  }
  unsetenv("LC_ALL");
  setenv("LC_TIME", kChineseLocale, 1);
  setenv("LC_MESSAGES", kChineseLocale, 1);
  setenv("LANGUAGE", "zh_CN", 1);

  auto app = std::make_unique<QApplication>(argc, argv);
  // Qt reads the environment into its system locale now, once.
  (void)QLocale::system().name();

  for (const auto& [name, value] : saved) SetEnv(name, value);
  std::setlocale(LC_TIME, time.c_str());
  std::setlocale(LC_MESSAGES, messages.c_str());
  return app;
}

}  // namespace tvl
