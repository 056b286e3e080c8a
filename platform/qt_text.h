// The program's text as Qt strings and back. Text in the program is UTF-8, and a file name shown
// to the user may hold lone surrogates (one for each byte that no decode accepts, in the
// generalised form of UTF-8). Qt's own conversions turn such a surrogate into three replacement
// marks one way and a '?' the other; these keep it unit for unit, so a name shown in a widget
// comes back as the name that was shown.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tvl {

// Text that is not even WTF-8 is converted as Qt would (replacement marks).
QString QtText(std::string_view text);
std::string StdText(const QString& text);

}  // namespace tvl
