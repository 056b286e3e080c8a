/*
 * Converts between UTF-8 text and QString unit for unit through the program's own UTF-16
 * conversions, using Qt's UTF-8 decode only when Utf8ToUtf16 refuses the bytes.
 */
#include "platform/qt_text.h"

#include "platform/text.h"

namespace tvl {

QString QtText(std::string_view text) {
  std::u16string units;
  if (!Utf8ToUtf16(text, units))
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return QString(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
}

std::string StdText(const QString& text) {
  return Utf16ToUtf8(
      {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())});
}

}  // namespace tvl
