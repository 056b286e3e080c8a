#include "tools/conversion_pairs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "convert/blowfish.h"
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

// The code page of the traditional games' files, which every target must be a character of.
constexpr int kTraditionalCodePage = 950;

// The character as a double-byte character of the code page that decodes back to it, or nothing.
std::optional<std::string> ToDoubleByte(std::string_view ch, int codePage = kConversionCodePage) {
  std::string bytes;
  if (!IsOneCharacter(ch) || !Utf8ToLegacy(ch, bytes, nullptr, codePage)) return {};
  if (bytes.size() != 2) return {};
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const auto trail = static_cast<unsigned char>(bytes[1]);
  if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE || trail == 0x7F) return {};
  std::string back;
  if (!LegacyToUtf8(bytes, back, codePage) || back != ch) return {};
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

// One dictionary in its text form: each key with its values, in file order.
std::optional<std::vector<std::pair<std::string_view, std::vector<std::string_view>>>> Entries(
    std::string_view dictionary, std::string* error) {
  std::vector<std::pair<std::string_view, std::vector<std::string_view>>> out;
  const auto lines = Lines(dictionary);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    if (line.empty()) continue;
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab + 1 == line.size()) {
      SetError(error, LineError(n + 1, "expected a key, a tab and its values"));
      return std::nullopt;
    }
    std::vector<std::string_view> values;
    for (std::string_view rest = line.substr(tab + 1); !rest.empty();) {
      const std::size_t space = rest.find(' ');
      if (space != 0) values.push_back(rest.substr(0, space));
      if (space == std::string_view::npos) break;
      rest.remove_prefix(space + 1);
    }
    if (values.empty()) {
      SetError(error, LineError(n + 1, "expected a key, a tab and its values"));
      return std::nullopt;
    }
    out.emplace_back(line.substr(0, tab), std::move(values));
  }
  return out;
}

}  // namespace

// Each entry corrects a character whose traditional form from the dictionaries is wrong for the
// traditional games' own text, or that the dictionaries leave without a form in code page 950;
// keep the list short and give every entry its reason. A pair changes its simplified character
// wherever it stands, also in correct traditional text and as the user types it, so a character
// that is itself correct traditional stays unless game text never writes it.
const std::vector<ConversionOverride> kConversionOverrides = {
    {"钟", "鐘", "clock and bell (時鐘, 警鐘); 鍾 is a surname and 'to concentrate'"},
    {"御", "禦",
     "the traditional games write 防禦 (30 times of 30); 御 (御用) is traditional too, but "
     "game text does not write it"},
    {"卷", "捲",
     "the traditional games write 捲軸, 捲動 (35 times of 35); 卷 (試卷, 一卷) is traditional "
     "too, but game text does not write it"},
    {"棱", "稜", "稜 is the Taiwan standard form, which the traditional games write (9 times of 9)"},
    {"硷", "鹼", "a variant of 碱, Big5 鹼; its only listed form 礆 is outside code page 950"},
    {"犸", "瑪", "Taiwan writes 猛瑪 (mammoth); 獁 is outside code page 950"},
    {"征", "征", "征 is itself traditional (長征, 征服, 遠征); 徵 only 'to levy', 'sign'"},
    {"托", "托", "托 is itself traditional (托盤, 摩托); 託 only 'to entrust'"},
    {"台", "台", "the traditional games and Taiwan write 台 (平台, 砲台); 臺 檯 颱 by meaning"},
    {"干", "干",
     "the traditional games write 幹 19 times, 干 once, 乾 once, but 干 is itself traditional "
     "(干擾, 干涉): 干 -> 幹 would rewrite correct text, and 干 could no longer be typed"},
    {"岩", "岩", "Taiwan writes 岩 (岩石); 巖 is a variant"},
};

std::optional<std::vector<ConversionPair>> SelectConversionPairs(std::string_view characters,
                                                                 std::string_view variants,
                                                                 std::string* error) {
  const auto dictionary = Entries(characters, error);
  const auto taiwan = dictionary ? Entries(variants, error) : std::nullopt;
  if (!dictionary || !taiwan) return std::nullopt;
  std::unordered_map<std::string_view, std::string_view> variantOf;
  for (const auto& [from, to] : *taiwan) variantOf.try_emplace(from, to.front());
  std::unordered_map<std::string_view, std::string_view> overrideOf;
  for (const ConversionOverride& o : kConversionOverrides)
    overrideOf.emplace(o.simplified, o.traditional);
  const auto taiwanForm = [&](std::string_view form) {
    const auto v = variantOf.find(form);
    return v == variantOf.end() ? form : v->second;
  };
  // Each code-page look-up costs a converter; a character is looked up once.
  std::unordered_map<std::string_view, bool> big5Cache;
  const auto inBig5 = [&](std::string_view ch) {
    const auto [it, added] = big5Cache.try_emplace(ch, false);
    if (added) it->second = ToDoubleByte(ch, kTraditionalCodePage).has_value();
    return it->second;
  };

  std::vector<ConversionPair> candidates;
  std::unordered_set<std::string_view> seen;
  // `forms` are the character's traditional forms, most common first.
  const auto consider = [&](std::string_view simplified,
                            const std::vector<std::string_view>& forms) {
    if (!seen.insert(simplified).second) return;
    std::string_view traditional;
    if (const auto o = overrideOf.find(simplified); o != overrideOf.end()) {
      traditional = o->second;
    } else {
      // The first form as Taiwan writes it; when code page 950 cannot hold that, the first
      // later one it can (镎 -> 錼, not 鎿).
      traditional = taiwanForm(forms.front());
      if (!inBig5(traditional)) {
        const auto held = std::find_if(forms.begin() + 1, forms.end(), [&](std::string_view f) {
          return inBig5(taiwanForm(f));
        });
        if (held != forms.end()) traditional = taiwanForm(*held);
      }
    }
    if (simplified == traditional) return;
    if (!inBig5(traditional) || !ToDoubleByte(simplified) || !ToDoubleByte(traditional)) return;
    candidates.push_back({std::string(simplified), std::string(traditional)});
  };
  for (const auto& [simplified, forms] : *dictionary) consider(simplified, forms);
  // Such a variant never takes a character the character dictionary converts (幺 -> 么 would
  // end 么 -> 麼). An overridden character is taken even when code page 950 holds it (棱 -> 稜).
  std::unordered_set<std::string> converted;
  for (const ConversionPair& p : candidates) converted.insert(p.simplified);
  for (const auto& [from, to] : *taiwan) {
    const bool taken = !inBig5(from) && !converted.contains(std::string(to.front()));
    if (taken || overrideOf.contains(from)) consider(from, {from});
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
                                                                   const std::string& charactersOcd2,
                                                                   const std::string& variantsOcd2,
                                                                   std::string* error) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "tvl-opencc-XXXXXX").string();
  if (ec || mkdtemp(pattern.data()) == nullptr) {
    SetError(error, "cannot create a temporary folder");
    return std::nullopt;
  }
  const std::filesystem::path folder = pattern;
  const auto asText = [&](const std::string& ocd2, const char* name, Bytes& bytes) {
    const std::string text = (folder / name).string();
    return RunProgram({openccDict, "-i", ocd2, "-o", text, "-f", "ocd2", "-t", "text"}, error) &&
           ReadWholeFile(text, bytes, error);
  };
  std::optional<std::vector<ConversionPair>> pairs;
  Bytes characters, variants;
  if (asText(charactersOcd2, "characters.txt", characters) &&
      asText(variantsOcd2, "variants.txt", variants)) {
    pairs = SelectConversionPairs(
        std::string_view(reinterpret_cast<const char*>(characters.data()), characters.size()),
        std::string_view(reinterpret_cast<const char*>(variants.data()), variants.size()), error);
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
      "# Source: OpenCC's character dictionary STCharacters and its Taiwan variants TWVariants (";
  out += sourceNote;
  out +=
      "),\n"
      "# turned into this list by tools/make_conversion_pairs (build target\n"
      "# update_conversion_pairs); do not edit by hand.\n"
      "# Each simplified character takes its first traditional form, then that form's Taiwan\n"
      "# variant; when code page 950 cannot hold the result, the first later form (as Taiwan\n"
      "# writes it) that code page 950 holds. A character STCharacters does not list takes its\n"
      "# Taiwan variant only when code page 950 cannot hold it and STCharacters does not convert\n"
      "# the variant. Chosen by hand instead (the generator's override list; a pair changes its\n"
      "# character in correct traditional text too, so a character that is itself traditional\n"
      "# stays unless game text never writes it):\n";
  for (const ConversionOverride& o : kConversionOverrides) {
    out += "#   ";
    out += o.simplified;
    out += " -> ";
    out += o.traditional;
    out += ": ";
    out += o.reason;
    out += '\n';
  }
  out +=
      "# Kept: pairs of two different double-byte characters of code page 936 whose traditional\n"
      "# character is a character of code page 950. Left out: each pair whose simplified\n"
      "# character is the traditional character of another pair.\n"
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
