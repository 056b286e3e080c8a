#include "platform/path_text.h"

#include <gtest/gtest.h>

#include <filesystem>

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
      {"/dir/\xFF.csf", "/dir/\xEF\xBF\xBD.csf"},            // neither: shown, not guessed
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

}  // namespace
