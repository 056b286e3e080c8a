#include "platform/path_text.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/text.h"

namespace tvl {
namespace {

// The forms a shown name may have on disk: its UTF-8 bytes, and its legacy bytes when it has
// characters beyond ASCII that the legacy code page holds.
std::vector<std::string> NameForms(std::string_view name) {
  std::vector<std::string> forms{std::string(name)};
  std::string legacy;
  const bool plain = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!plain && Utf8ToLegacy(name, legacy)) forms.push_back(std::move(legacy));
  return forms;
}

std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> names;
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t slash = std::min(path.find('/', at), path.size());
    names.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  return names;
}

// The existing path that the names from `i` on lead to from `prefix`, trying the forms of each
// name in turn (a folder may hold both forms of one name), or nothing.
std::optional<std::string> FindOnDisk(const std::string& prefix,
                                      const std::vector<std::string_view>& names, std::size_t i) {
  if (i == names.size()) return prefix;
  const std::string joint = i == 0 ? std::string() : prefix + "/";
  for (const std::string& form : NameForms(names[i])) {
    std::error_code ec;
    const std::string path = joint + form;
    if (!form.empty() && !std::filesystem::exists(path, ec)) continue;
    if (auto found = FindOnDisk(path, names, i + 1)) return found;
    if (form.empty()) break;
  }
  return std::nullopt;
}

}  // namespace

std::string PathForDisplay(std::string_view path) {
  const std::vector<std::string_view> names = SplitPath(path);
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += '/';
    out += DecodeForDisplay(names[i]);
  }
  return out;
}

std::string PathFromDisplay(std::string_view shown) {
  const std::vector<std::string_view> names = SplitPath(shown);
  if (auto found = FindOnDisk({}, names, 0)) return *found;
  // A path that does not exist (a new file): each name as it exists, else as shown.
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += '/';
    std::string pick(names[i]);
    for (const std::string& form : NameForms(names[i])) {
      std::error_code ec;
      if (!form.empty() && std::filesystem::exists(out + form, ec)) {
        pick = form;
        break;
      }
    }
    out += pick;
  }
  return out;
}

}  // namespace tvl
