// The program's profile INI file, with the semantics of the private-profile functions the
// program was written against: sections and keys are found without regard to (ASCII) case, the
// first match wins, a new key is appended to its section and a new section to the end of the
// file. Every byte the program does not change is kept: comments, blank lines, spacing, line
// ends, sections in other encodings.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvl {

// The text of one INI file, parsed into lines that keep their bytes.
class ProfileIni {
 public:
  ProfileIni() = default;
  // Takes the file's bytes as they are; nothing is refused.
  explicit ProfileIni(std::string_view bytes);

  // The file's bytes: what was parsed, with the changes made since.
  std::string Text() const;

  // The value of the first matching key of the first matching section, trimmed of blanks, and
  // without one pair of matching surrounding quotes ('"' or '\''), as the private-profile
  // functions read it. A key line without '=' has the empty value. nullopt: no such key.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // Sets the value: replaces it in place when the key exists (the key's own text and the line
  // end are kept), else appends the key to its section, else appends the section to the end.
  // A value that the reader would change (blanks at either end, surrounding quotes) is written
  // in quotes, so Get returns it exactly. Returns false, changing nothing, when the names or the
  // value cannot be stored in an INI line: a line break in any of them, an empty key, a key that
  // holds '=', starts with ';' or '[', or has blanks at either end, a section name that holds
  // ']' or has blanks at either end.
  bool Set(std::string_view section, std::string_view key, std::string_view value);

  // Removes the first matching key line of the first matching section. False when none.
  bool Remove(std::string_view section, std::string_view key);

  bool HasSection(std::string_view section) const;

 private:
  struct Line {
    std::string text;  // the line's bytes without its line end
    std::string end;   // "\r\n", "\n" or "" (last line without a line end)
  };

  // Index of the header line of the first section named `section`, or npos.
  std::size_t FindSection(std::string_view section) const;
  // Index of the first line of `key` in the section whose header is at `header`, or npos.
  std::size_t FindKey(std::size_t header, std::string_view key) const;
  // The line end new lines get: the file's first one, "\n" for a file without any.
  std::string LineEnd() const;
  static void EndLastLine(Line& line, const std::string& end);

  std::vector<Line> lines_;
};

}  // namespace tvl
