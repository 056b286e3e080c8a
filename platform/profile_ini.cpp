#include "platform/profile_ini.h"

#include "platform/text.h"

namespace tvl {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool IsQuoted(std::string_view s) { return s.size() >= 2 && IsQuote(s.front()) && s.back() == s.front(); }

// The part of a line that the parser looks at: a byte-order mark at the start of the file is
// not part of the first line's content.
std::string_view Content(std::string_view text, std::size_t index) {
  if (index == 0 && text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  return TrimSpaceTabLeft(text);
}

// "[name]" (blanks allowed around the name and before the '['): the section's name.
bool ParseHeader(std::string_view content, std::string_view& name) {
  if (!content.starts_with('[')) return false;
  const std::size_t close = content.rfind(']');
  if (close == std::string_view::npos || close == 0) return false;
  name = TrimSpaceTab(content.substr(1, close - 1));
  return true;
}

bool IsCommentOrBlank(std::string_view content) {
  return content.empty() || content.front() == ';';
}

// A key line: the key is the text before the first '=', trimmed; a line without '=' is a key
// with no value. `eq` receives the position of the '=' in `content` (npos without one).
bool ParseKey(std::string_view content, std::string_view& key, std::size_t& eq) {
  std::string_view unused;
  if (IsCommentOrBlank(content) || ParseHeader(content, unused)) return false;
  eq = content.find('=');
  key = TrimSpaceTab(content.substr(0, eq));
  return true;
}

}  // namespace

// A last line that ends without a line end gets one. After a lone CR only "\r\n" keeps the line
// as it reads: a "\n" would join the CR into a line end and take it from the line's value.
void ProfileIni::EndLastLine(Line& line, const std::string& end) {
  if (!line.end.empty()) return;
  line.end = line.text.ends_with('\r') ? "\r\n" : end;
}

ProfileIni::ProfileIni(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t nl = bytes.find('\n');
    if (nl == std::string_view::npos) {
      lines_.push_back({std::string(bytes), ""});
      break;
    }
    std::string_view text = bytes.substr(0, nl);
    std::string end = "\n";
    if (text.ends_with('\r')) {
      text.remove_suffix(1);
      end = "\r\n";
    }
    lines_.push_back({std::string(text), std::move(end)});
    bytes.remove_prefix(nl + 1);
  }
}

std::string ProfileIni::Text() const {
  std::string out;
  std::size_t size = 0;
  for (const Line& line : lines_) size += line.text.size() + line.end.size();
  out.reserve(size);
  for (const Line& line : lines_) {
    out += line.text;
    out += line.end;
  }
  return out;
}

std::size_t ProfileIni::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name;
    if (ParseHeader(Content(lines_[i].text, i), name) && EqualNoCase(name, section)) return i;
  }
  return std::string::npos;
}

std::size_t ProfileIni::FindKey(std::size_t header, std::string_view key) const {
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    const std::string_view content = Content(lines_[i].text, i);
    std::string_view name;
    if (ParseHeader(content, name)) break;
    std::size_t eq;
    if (ParseKey(content, name, eq) && EqualNoCase(name, key)) return i;
  }
  return std::string::npos;
}

std::string ProfileIni::LineEnd() const {
  for (const Line& line : lines_) {
    if (!line.end.empty()) return line.end;
  }
  return "\n";
}

bool ProfileIni::HasSection(std::string_view section) const {
  return FindSection(section) != std::string::npos;
}

std::optional<std::string> ProfileIni::Get(std::string_view section, std::string_view key) const {
  const std::size_t header = FindSection(section);
  if (header == std::string::npos) return std::nullopt;
  const std::size_t at = FindKey(header, key);
  if (at == std::string::npos) return std::nullopt;
  const std::string_view content = Content(lines_[at].text, at);
  const std::size_t eq = content.find('=');
  if (eq == std::string_view::npos) return std::string();
  std::string_view value = TrimSpaceTab(content.substr(eq + 1));
  if (IsQuoted(value)) value = value.substr(1, value.size() - 2);
  return std::string(value);
}

bool ProfileIni::Set(std::string_view section, std::string_view key, std::string_view value) {
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  if (section.find(']') != std::string_view::npos || TrimSpaceTab(section) != section) return false;
  if (key.empty() || TrimSpaceTab(key) != key || key.find('=') != std::string_view::npos ||
      key.front() == ';' || key.front() == '[') {
    return false;
  }
  // The reader trims blanks and drops surrounding quotes: such a value goes in quotes.
  std::string stored(value);
  if (!value.empty() && (TrimSpaceTab(value) != value || IsQuoted(value))) {
    stored = "\"" + stored + "\"";
  }

  const std::string end = LineEnd();
  const std::size_t header = FindSection(section);
  if (header == std::string::npos) {
    if (!lines_.empty()) {
      EndLastLine(lines_.back(), end);
      if (!TrimSpaceTab(lines_.back().text).empty()) lines_.push_back({"", end});
    }
    lines_.push_back({"[" + std::string(section) + "]", end});
    lines_.push_back({std::string(key) + "=" + stored, end});
    return true;
  }

  const std::size_t at = FindKey(header, key);
  if (at != std::string::npos) {
    std::string& text = lines_[at].text;
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos) {
      text = std::string(TrimSpaceTabRight(text)) + "=" + stored;
    } else {
      text.resize(eq + 1);
      text += stored;
    }
    return true;
  }

  // After the section's last entry, so comments and blank lines before the next section stay
  // with it.
  std::size_t insert = header + 1;
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    const std::string_view content = Content(lines_[i].text, i);
    std::string_view name;
    if (ParseHeader(content, name)) break;
    if (!IsCommentOrBlank(content)) insert = i + 1;
  }
  EndLastLine(lines_[insert - 1], end);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert),
                Line{std::string(key) + "=" + stored, end});
  return true;
}

bool ProfileIni::Remove(std::string_view section, std::string_view key) {
  const std::size_t header = FindSection(section);
  if (header == std::string::npos) return false;
  const std::size_t at = FindKey(header, key);
  if (at == std::string::npos) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

}  // namespace tvl
