/*
 * Splits a template's newline-separated document string and a '|'-separated dialog filter string
 * into fields, matches file names against '*' and '?' patterns ignoring ASCII case, and turns raw
 * paths into the forms used for comparing and showing documents. CanonicalDocumentPath builds on
 * StripQuotes, while ExtensionOf and AbbreviatePath build on FileNameOf.
 */
#include "platform/doc_strings.h"

#include <filesystem>
#include <system_error>

#include "platform/text.h"

namespace tvl {

// Each '\n' starts a new field, so a trailing '\n' yields an empty last field. The resize to 7
// pads missing fields with empty strings and drops any beyond the seventh.
DocStrings ParseDocStrings(std::string_view text) {
  std::vector<std::string> f;
  std::size_t start = 0;
  while (true) {
    const auto nl = text.find('\n', start);
    f.emplace_back(text.substr(start, nl == std::string_view::npos ? text.npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  f.resize(7);
  return {f[0], f[1], f[2], f[3], f[4], f[5], f[6]};
}

std::vector<FileFilter> ParseFilterString(std::string_view filter) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < filter.size()) {
    const auto bar = filter.find('|', start);
    if (bar == std::string_view::npos) {
      parts.emplace_back(filter.substr(start));
      break;
    }
    parts.emplace_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<FileFilter> out;
  // Parts are read as description/pattern pairs, and an odd last part is ignored. For
  // "Maps|*.map;*.MAP||" the parts are "Maps", "*.map;*.MAP" and "", which gives one entry.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() && parts[i + 1].empty()) break;  // the closing "||"
    FileFilter f{parts[i], {}};
    std::size_t p = 0;
    const std::string& pats = parts[i + 1];
    // Empty pieces from ";;" or a trailing ';' are skipped, so "*.a;;*.b;" yields two patterns.
    while (p <= pats.size()) {
      const auto semi = pats.find(';', p);
      const std::string one = pats.substr(p, semi == std::string::npos ? std::string::npos : semi - p);
      if (!one.empty()) f.patterns.push_back(one);
      if (semi == std::string::npos) break;
      p = semi + 1;
    }
    out.push_back(std::move(f));
  }
  return out;
}

namespace {

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// On a mismatch after a '*', the star takes one more name character and matching resumes after it.
// For "ab.c" against "*.c", the star takes "a" and then "ab" before '.' and 'c' match.
bool Match(std::string_view n, std::string_view p) {
  // Iterative wildcard match with one backtrack point for the last '*'.
  std::size_t i = 0, j = 0, star = std::string_view::npos, mark = 0;
  while (i < n.size()) {
    if (j < p.size() && (p[j] == '?' || Fold(p[j]) == Fold(n[i]))) {
      ++i, ++j;
    } else if (j < p.size() && p[j] == '*') {
      star = j++;
      mark = i;
    } else if (star != std::string_view::npos) {
      j = star + 1;
      i = ++mark;
    } else {
      return false;
    }
  }
  while (j < p.size() && p[j] == '*') ++j;
  return j == p.size();
}

}  // namespace

bool MatchesPatternNoCase(std::string_view name, std::string_view pattern) {
  // This shortcut also lets "*.*" match names without a dot, which Match would reject because it
  // needs a literal '.'.
  if (pattern == "*.*" || pattern == "*") return true;
  return Match(name, pattern);
}

std::string_view FileNameOf(std::string_view path) {
  // Both separators count, so "C:\maps/x.map" gives "x.map".
  const auto sep = path.find_last_of("/\\");
  return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

std::string_view ExtensionOf(std::string_view path) {
  const std::string_view name = FileNameOf(path);
  // The dot is searched only in the file name, so "a.b/c" has no extension and "x.tar.gz" gives
  // ".gz".
  const auto dot = name.find_last_of('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

std::string StripQuotes(std::string_view path) {
  // The size check keeps a lone '"' as it is.
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
    return std::string(path.substr(1, path.size() - 2));
  return std::string(path);
}

std::string CanonicalDocumentPath(std::string_view rawPath) {
  namespace fs = std::filesystem;
  std::string path = StripQuotes(rawPath);
  if (path.empty()) return path;
  std::error_code ec;
  // The '/' form is tried only when the path as given names nothing, and it replaces that path
  // only if it exists. An error from exists counts as not existing.
  if (path.find('\\') != std::string::npos && !fs::exists(fs::path(path), ec)) {
    std::string slashed = path;
    for (auto& c : slashed)
      if (c == '\\') c = '/';
    if (fs::exists(fs::path(slashed), ec)) path = std::move(slashed);
  }
  fs::path p = fs::absolute(fs::path(path), ec);
  // If the path cannot be made absolute, the quote-stripped path comes back unchanged.
  if (ec) return path;
  const fs::path canon = fs::weakly_canonical(p, ec);
  // weakly_canonical resolves the part that exists. If it fails, the absolute path is only
  // normalized lexically.
  return (ec ? p.lexically_normal() : canon).string();
}

std::string AbbreviatePath(std::string_view path, std::size_t maxChars) {
  // Count characters, not bytes, so Chinese folder names are not cut inside a character.
  auto chars = [](std::string_view s) {
    std::size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), which is one per code
    // point.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  if (chars(path) <= maxChars) return std::string(path);
  const std::string_view name = FileNameOf(path);
  // The search starts at 1 so that a leading separator stays in the head. For
  // "/home/user/maps/big.map" and maxChars 15, the head is "/home/" and "/home/.../big.map" has 17
  // characters, so the result is ".../big.map".
  const auto firstSep = path.find_first_of("/\\", 1);
  const std::string_view head =
      firstSep == std::string_view::npos ? std::string_view{} : path.substr(0, firstSep + 1);
  std::string out = std::string(head) + ".../" + std::string(name);
  if (chars(out) > maxChars) out = ".../" + std::string(name);
  return out;
}

}  // namespace tvl
