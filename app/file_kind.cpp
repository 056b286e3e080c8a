/*
 * Sorts a path into a FileKind by its last four characters, compared without case against the
 * extensions in a '|'-separated resource string. That string is split once into a static list.
 */
#include "app/file_kind.h"

#include <string>
#include <vector>

#include "platform/doc_strings.h"
#include "platform/resources.h"
#include "res/resource.h"
#include "platform/text.h"

namespace tvl {
namespace {

// ".csf", ".ini", ".txt", ".wnd": the pieces of "*.csf|*.ini|*.txt|*.wnd|" without their '*'.
std::vector<std::string> Extensions() {
  std::vector<std::string> out;
  const std::string& list = LoadResString(IDS_FILE_KIND_EXTENSIONS);
  std::size_t start = 0;
  // Only text that ends in '|' becomes a piece, and each piece loses its first character:
  // "*.csf|*.ini|" gives ".csf" and ".ini".
  for (auto bar = list.find('|'); bar != std::string::npos; bar = list.find('|', start)) {
    const std::string piece = list.substr(start, bar - start);
    out.push_back(piece.empty() ? piece : piece.substr(1));
    start = bar + 1;
  }
  return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

int GetFileKind(std::string_view rawPath) {
  static const std::vector<std::string> extensions = Extensions();
  const std::string path = StripQuotes(rawPath);
  const std::string_view tail =
      std::string_view(path).substr(path.size() >= 4 ? path.size() - 4 : 0);
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    if (!EqualNoCase(tail, extensions[i])) continue;
    // The kind is the list position plus one, so the second piece gives kFileLanguageIni. That
    // kind then depends on the file name: "Language1.ini" stays 2, while "setup.ini" becomes
    // kFileTextIni (3).
    const int kind = static_cast<int>(i) + 1;
    if (kind != kFileLanguageIni) return kind;
    const std::string_view name = FileNameOf(path);
    return StartsWithNoCase(name, "HeaderTemplate") || StartsWithNoCase(name, "Language")
               ? kFileLanguageIni
               : kFileTextIni;
  }
  // No extension matched, including a path shorter than any extension.
  return kFileOther;
}

}  // namespace tvl
