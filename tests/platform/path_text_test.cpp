#include "platform/path_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text.h"

#include "tests/common/temp_dir.h"

using namespace tvl;

namespace {

const std::string kGbk = "\xD6\xD0\xCE\xC4";  // "中文" in the legacy code page
const std::string kUtf8 = "中文";

TEST(PathForDisplay, DecodesEachNameOnItsOwn) {
  const struct {
    std::string path;
    std::string shown;
  } cases[] = {
      {"/plain/ascii.csf", "/plain/ascii.csf"},
      {"/" + kUtf8 + "/" + kGbk + ".csf", "/中文/中文.csf"},  // a UTF-8 folder, a legacy name
      {"/" + kGbk + "/" + kUtf8 + ".csf", "/中文/中文.csf"},
      {kGbk + ".csf", "中文.csf"},                           // relative
      {"/dir/", "/dir/"},
      // Neither: the byte is carried as U+DC00 plus the byte (U+DCFF), not guessed at.
      {"/dir/\xFF.csf", "/dir/\xED\xB3\xBF.csf"},
      {"caf\xE9.csf", "caf\xED\xB3\xA9.csf"},  // Latin-1: E9 2E is no pair of the code page
      {kGbk + "\xFF.csf", "中文\xED\xB3\xBF.csf"},  // the readable part stays readable
      {"caf\xC3\xA9\xFF.csf", "café\xED\xB3\xBF.csf"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PathForDisplay(c.path), c.shown) << c.path;
}

TEST(PathFromDisplay, FindsTheBytesOnDisk) {
  tvltest::TempDir temp;
  const std::string root = temp.path.string();
  std::filesystem::create_directory(temp.path / kGbk);
  std::filesystem::create_directory(temp.path / kUtf8);
  temp.Write(kGbk + "/" + kGbk + ".TXT", "x");
  temp.Write(kUtf8 + "/" + kGbk + ".csf", "x");
  temp.Write(kUtf8 + "/" + kUtf8 + ".csf", "x");
  temp.Write(kUtf8 + "/" + kGbk + ".ini", "x");
  const struct {
    std::string shown;
    std::string path;
  } cases[] = {
      {root + "/中文/中文.TXT", root + "/" + kGbk + "/" + kGbk + ".TXT"},
      // Both forms exist: the UTF-8 one is what a UTF-8 name shows as.
      {root + "/中文/中文.csf", root + "/" + kUtf8 + "/" + kUtf8 + ".csf"},
      // A new file keeps its UTF-8 name, in the folder that exists.
      {root + "/中文/新.csf", root + "/" + kUtf8 + "/新.csf"},
      {root + "/plain.csf", root + "/plain.csf"},
  };
  for (const auto& c : cases) EXPECT_EQ(PathFromDisplay(c.shown), c.path) << c.shown;
  // A name shown comes back as the bytes it was shown for.
  for (const std::string& path :
       {root + "/" + kGbk + "/" + kGbk + ".TXT", root + "/" + kUtf8 + "/" + kGbk + ".ini"})
    EXPECT_EQ(PathFromDisplay(PathForDisplay(path)), path);
}

// Every name, shown and taken back, is the file it was shown for; none is shown with U+FFFD that
// it did not hold.
TEST(PathText, EveryNameShownComesBackAsItsBytes) {
  std::vector<std::string> names;
  for (int b = 0x80; b <= 0xFF; ++b) names.push_back("a" + std::string(1, char(b)) + ".csf");
  for (int b = 0x80; b <= 0xFF; ++b) names.push_back(std::string(1, char(b)));
  names.insert(names.end(), {
      kGbk + ".csf",                  // GBK
      "\xA4\xA4\xA4\xE5.csf",          // "中文" in Big5, read in code page 936
      "\xB3\x5C\xA5\x5C.csf",          // Big5 whose trail bytes are backslashes
      kUtf8 + ".csf",                 // UTF-8
      kGbk + "\xFF.csf",              // GBK with a stray byte
      "caf\xC3\xA9\xFF.csf",          // UTF-8 with a stray byte
      "\xED\xB3\xA9.csf",             // the bytes of a surrogate's generalised form
      "\xEF\xBF\xBD.csf",             // a real U+FFFD
      "abc\xD6",                      // a lead byte at the end
      "\xF9\xF9\xA2\xA4.csf",          // two Big5 pairs that decode to one character
  });
  for (const int codePage : {936, 950}) {
    SetLegacyCodePage(codePage);
    tvltest::TempDir temp;
    for (std::size_t i = 0; i < names.size(); ++i) {
      // A folder of its own: a folder holding a UTF-8 name that shows the same is another case.
      const std::string folder = temp.path.string() + "/" + std::to_string(i);
      std::filesystem::create_directory(folder);
      const std::string path = folder + "/" + names[i];
      tvltest::WriteText(path, "x");
      const std::string shown = PathForDisplay(path);
      SCOPED_TRACE(testing::PrintToString(names[i]) + " under " + std::to_string(codePage));
      EXPECT_EQ(PathFromDisplay(shown), path);
      std::u16string units;
      EXPECT_TRUE(Utf8ToUtf16(shown, units));
      EXPECT_EQ(shown.find("\xEF\xBF\xBD") != std::string::npos,
                names[i].find("\xEF\xBF\xBD") != std::string::npos);
    }
  }
  SetLegacyCodePage(936);
}

TEST(PathText, ANewNameKeepsTheBytesItWasShownFor) {
  tvltest::TempDir temp;
  const std::string folder = temp.path.string() + "/caf\xE9";
  std::filesystem::create_directory(folder);
  // Typed beside a name shown with a carried byte: the byte, never U+FFFD.
  EXPECT_EQ(PathFromDisplay(PathForDisplay(folder) + "/caf\xED\xB3\xA9 2.csf"),
            folder + "/caf\xE9 2.csf");
  EXPECT_EQ(PathFromDisplay(PathForDisplay(folder) + "/新.csf"), folder + "/新.csf");
}

}  // namespace
