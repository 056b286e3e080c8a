#include "platform/path_text.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/text.h"

namespace tvl {
namespace {

// A name as UTF-8, with each byte that is not part of a character carried.
std::string DecodeUtf8Carrying(std::string_view raw, int& carried, int& characters) {
  std::string out;
  for (std::size_t i = 0; i < raw.size();) {
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8Char(raw, i, cp);
    // A surrogate's generalised form is no character of a file name: its bytes are carried.
    if (len == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) {
      AppendCarriedByte(out, static_cast<unsigned char>(raw[i]));
      ++carried;
      ++i;
    } else {
      if (len > 1) ++characters;
      out.append(raw.substr(i, len));
      i += len;
    }
  }
  return out;
}

// The character that `bytes` are in the legacy code page, when they are exactly one that
// encodes back to them (a code page may decode two byte pairs to one character).
bool LegacyCharacter(std::string_view bytes, std::string& out) {
  std::string back;
  char32_t cp = 0;
  return LegacyToUtf8(bytes, out) && DecodeUtf8Char(out, 0, cp) == out.size() &&
         Utf8ToLegacy(out, back) && back == bytes;
}

// A name in the legacy code page, character by character, with each byte that is not part of a
// character carried.
std::string DecodeLegacyCarrying(std::string_view raw, int& carried) {
  std::string out;
  std::string ch;
  for (std::size_t i = 0; i < raw.size();) {
    const auto b = static_cast<unsigned char>(raw[i]);
    if (b < 0x80) {
      out.push_back(raw[i++]);
    } else if (i + 1 < raw.size() && LegacyCharacter(raw.substr(i, 2), ch)) {
      out += ch;
      i += 2;
    } else if (LegacyCharacter(raw.substr(i, 1), ch)) {
      out += ch;
      ++i;
    } else {
      AppendCarriedByte(out, b);
      ++carried;
      ++i;
    }
  }
  return out;
}

// A name for display: UTF-8 when valid, else whichever reading carries fewer bytes. When even,
// UTF-8 where it found characters beyond ASCII (almost any two bytes make a character of the
// legacy code page, while UTF-8 ones rarely occur by chance), else the legacy reading.
std::string DecodeName(std::string_view raw) {
  if (IsValidUtf8(raw)) return std::string(raw);
  int legacyCarried = 0;
  std::string legacy = DecodeLegacyCarrying(raw, legacyCarried);
  if (legacyCarried == 0) return legacy;
  int utf8Carried = 0;
  int utf8Characters = 0;
  std::string utf8 = DecodeUtf8Carrying(raw, utf8Carried, utf8Characters);
  return utf8Carried < legacyCarried || (utf8Carried == legacyCarried && utf8Characters > 0)
             ? utf8
             : legacy;
}

// The forms a shown name may have on disk: its UTF-8 bytes, and its legacy bytes when it has
// characters beyond ASCII that the legacy code page holds; carried bytes are bytes in both.
std::vector<std::string> NameForms(std::string_view name) {
  std::string utf8;
  std::string legacy;
  std::string run;  // characters since the last carried byte
  bool legacyOk = true;
  bool plain = true;
  const auto flushRun = [&] {
    std::string encoded;
    if (legacyOk && Utf8ToLegacy(run, encoded)) {
      legacy += encoded;
    } else {
      legacyOk = false;
    }
    run.clear();
  };
  for (std::size_t i = 0; i < name.size();) {
    unsigned char byte = 0;
    std::size_t len = DecodeCarriedByte(name, i, byte);
    if (len > 0) {
      flushRun();
      utf8.push_back(static_cast<char>(byte));
      legacy.push_back(static_cast<char>(byte));
    } else {
      char32_t cp = 0;
      len = std::max<std::size_t>(DecodeUtf8Char(name, i, cp), 1);  // not text: kept as it is
      if (static_cast<unsigned char>(name[i]) >= 0x80) plain = false;
      utf8.append(name.substr(i, len));
      run.append(name.substr(i, len));
    }
    i += len;
  }
  flushRun();
  std::vector<std::string> forms{utf8};
  if (!plain && legacyOk && legacy != utf8) forms.push_back(std::move(legacy));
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
    if (!form.empty() && !std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
      continue;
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
    out += DecodeName(names[i]);
  }
  return out;
}

std::string PathFromDisplay(std::string_view shown) {
  const std::vector<std::string_view> names = SplitPath(shown);
  if (auto found = FindOnDisk({}, names, 0)) return *found;
  // A path that does not exist (a new file): each name as it exists, else in its UTF-8 form.
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += '/';
    const std::vector<std::string> forms = NameForms(names[i]);
    std::string pick = forms.front();
    for (const std::string& form : forms) {
      std::error_code ec;
      if (!form.empty() &&
          std::filesystem::exists(std::filesystem::symlink_status(out + form, ec))) {
        pick = form;
        break;
      }
    }
    out += pick;
  }
  return out;
}

}  // namespace tvl
