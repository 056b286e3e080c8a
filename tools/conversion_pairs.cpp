#include "tools/conversion_pairs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unordered_set>

#include "app/blowfish.h"
#include "platform/text.h"

extern char** environ;

namespace tvl {
namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::size_t Utf8Length(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

bool IsOneCharacter(std::string_view s) {
  return !s.empty() && IsValidUtf8(s) && Utf8Length(static_cast<unsigned char>(s[0])) == s.size();
}

// The character as a double-byte character of code page 936 that decodes back to it, or nothing.
std::optional<std::string> ToDoubleByte(std::string_view ch) {
  std::string bytes;
  if (!IsOneCharacter(ch) || !Utf8ToLegacy(ch, bytes, nullptr, kConversionCodePage)) return {};
  if (bytes.size() != 2) return {};
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const auto trail = static_cast<unsigned char>(bytes[1]);
  if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE || trail == 0x7F) return {};
  std::string back;
  if (!LegacyToUtf8(bytes, back, kConversionCodePage) || back != ch) return {};
  return bytes;
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string LineError(std::size_t number, std::string_view what) {
  return "line " + std::to_string(number) + ": " + std::string(what);
}

// Runs a program with its arguments, no shell involved; true when it exits with 0.
bool RunProgram(const std::vector<std::string>& args, std::string* error) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
    SetError(error, "cannot run " + args[0]);
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    SetError(error, args[0] + " failed");
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::vector<ConversionPair>> SelectConversionPairs(std::string_view dictionary,
                                                                 std::string* error) {
  std::vector<ConversionPair> candidates;
  std::unordered_set<std::string> seen;
  const auto lines = Lines(dictionary);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    if (line.empty()) continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab + 1 == line.size()) {
      SetError(error, LineError(n + 1, "expected a key, a tab and its values"));
      return std::nullopt;
    }
    const std::string_view simplified = line.substr(0, tab);
    const std::string_view values = line.substr(tab + 1);
    const std::string_view traditional = values.substr(0, values.find(' '));
    if (simplified == traditional || !seen.insert(std::string(simplified)).second) continue;
    if (!ToDoubleByte(simplified) || !ToDoubleByte(traditional)) continue;
    candidates.push_back({std::string(simplified), std::string(traditional)});
  }

  std::unordered_set<std::string> targets;
  for (const ConversionPair& p : candidates) targets.insert(p.traditional);
  std::vector<ConversionPair> pairs;
  for (ConversionPair& p : candidates) {
    if (!targets.contains(p.simplified)) pairs.push_back(std::move(p));
  }
  // UTF-8 strings compare byte by byte as unsigned, which is code-point order.
  std::sort(pairs.begin(), pairs.end(), [](const ConversionPair& a, const ConversionPair& b) {
    return a.simplified < b.simplified;
  });
  return pairs;
}

std::optional<std::vector<ConversionPair>> GenerateConversionPairs(const std::string& openccDict,
                                                                   const std::string& ocd2,
                                                                   std::string* error) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "tvl-opencc-XXXXXX").string();
  if (ec || mkdtemp(pattern.data()) == nullptr) {
    SetError(error, "cannot create a temporary folder");
    return std::nullopt;
  }
  const std::filesystem::path folder = pattern;
  const std::string text = (folder / "dictionary.txt").string();
  std::optional<std::vector<ConversionPair>> pairs;
  Bytes bytes;
  if (RunProgram({openccDict, "-i", ocd2, "-o", text, "-f", "ocd2", "-t", "text"}, error) &&
      ReadWholeFile(text, bytes, error)) {
    pairs = SelectConversionPairs(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
  }
  std::filesystem::remove_all(folder, ec);
  return pairs;
}

std::string FormatPairList(const std::vector<ConversionPair>& pairs, std::string_view sourceNote) {
  std::string out =
      "# Simplified-to-traditional character pairs of the editor's conversion table, one a line:\n"
      "# the simplified character, a tab, the traditional character that replaces it. The build\n"
      "# enciphers this list into the program, 60 pairs to a record, in this order.\n"
      "#\n"
      "# Source: OpenCC's character dictionary STCharacters (";
  out += sourceNote;
  out +=
      "),\n"
      "# turned into this list by tools/make_conversion_pairs (build target\n"
      "# update_conversion_pairs); do not edit by hand.\n"
      "# Kept: each simplified character whose first traditional form differs from it, both being\n"
      "# double-byte characters of code page 936. Left out: each pair whose simplified character\n"
      "# is the traditional character of another pair.\n"
      "#\n"
      "# This list is derived from OpenCC, changed as described above.\n"
      "# OpenCC: Copyright 2010-2022 BYVoid <byvoid.kcp@gmail.com>\n"
      "#\n"
      "# Licensed under the Apache License, Version 2.0 (the \"License\");\n"
      "# you may not use this file except in compliance with the License.\n"
      "# You may obtain a copy of the License at\n"
      "#\n"
      "#     http://www.apache.org/licenses/LICENSE-2.0\n"
      "#\n"
      "# Unless required by applicable law or agreed to in writing, software\n"
      "# distributed under the License is distributed on an \"AS IS\" BASIS,\n"
      "# WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied.\n"
      "# See the License for the specific language governing permissions and\n"
      "# limitations under the License.\n"
      "#\n"
      "# A copy of the License is in res/OPENCC-LICENSE.\n";
  for (const ConversionPair& p : pairs) {
    out += p.simplified;
    out += '\t';
    out += p.traditional;
    out += '\n';
  }
  return out;
}

std::optional<std::vector<ConversionPair>> ParsePairList(std::string_view text,
                                                         std::string* error) {
  std::vector<ConversionPair> pairs;
  const auto lines = Lines(text);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    if (line.empty() || line.front() == '#') continue;
    const std::size_t tab = line.find('\t');
    const std::string_view simplified = line.substr(0, tab);
    const std::string_view traditional =
        tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    if (!IsOneCharacter(simplified) || !IsOneCharacter(traditional)) {
      SetError(error, LineError(n + 1, "expected two characters separated by a tab"));
      return std::nullopt;
    }
    pairs.push_back({std::string(simplified), std::string(traditional)});
  }
  return pairs;
}

std::optional<std::vector<std::string>> PackConversionRecords(
    const std::vector<ConversionPair>& pairs, std::string* error) {
  std::vector<std::string> records;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto simplified = ToDoubleByte(pairs[i].simplified);
    const auto traditional = ToDoubleByte(pairs[i].traditional);
    if (!simplified || !traditional) {
      SetError(error, "pair " + std::to_string(i + 1) + " (" + pairs[i].simplified + " " +
                          pairs[i].traditional +
                          ") is not two double-byte characters of code page 936");
      return std::nullopt;
    }
    if (i % kConversionPairsPerRecord == 0) records.emplace_back();
    records.back() += *simplified;
    records.back() += *traditional;
  }
  return records;
}

Bytes EncipherConversionRecords(const std::vector<std::string>& records, std::string_view key) {
  const CBlowfish cipher(key.data(), static_cast<int>(key.size()));
  Bytes out(records.size() * kConversionRecordSize, 0);
  for (std::size_t r = 0; r < records.size(); ++r) {
    std::uint8_t* record = out.data() + r * kConversionRecordSize;
    std::copy_n(records[r].begin(), std::min(records[r].size(), kConversionRecordSize), record);
    cipher.Encrypt(record, kConversionRecordSize);
  }
  return out;
}

}  // namespace tvl
