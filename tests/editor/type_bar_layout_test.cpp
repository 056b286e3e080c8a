/*
 * Tests FormatTypeBarLayout, which writes the type bar's float and docked rectangles, alignment,
 * row, width and flags as "TypeBar:" followed by fixed-width digit fields. It also tests
 * ParseTypeBarLayout, which reads back only the visible and auto-hide flags and gives defaults for
 * short values.
 */
#include "editor/type_bar_layout.h"

#include <gtest/gtest.h>

namespace tvl {
namespace {

TEST(TypeBarLayout, FormatsEveryFieldInItsWidthAndOrder) {
  TypeBarLayout l;
  l.floatRect = {10, 20, 30, 40};   // left, top, right, bottom
  l.dockedRect = {-5, 0, 150, 400};
  l.alignment = 0x1000;
  l.row = 0;
  l.mruWidth = 150;
  l.floating = false;
  l.visible = true;
  l.autoHide = true;
  const std::string s = FormatTypeBarLayout(l);
  // Rectangles are written left, right, top, bottom in six characters each, with a negative number
  // keeping its sign inside the width. Alignment 0x1000 prints as 4096, and the last four
  // characters are flags.
  EXPECT_EQ(s,
            "TypeBar:"
            "000010000030000020000040"   // left, right, top, bottom
            "-00005000150000000000400"
            "000000004096000000000000000000000150"
            "0111");
  EXPECT_EQ(s.size(), 8u + 88u);
  const auto flags = ParseTypeBarLayout(s);
  EXPECT_TRUE(flags.visible);
  EXPECT_TRUE(flags.autoHide);
}

struct FlagCase {
  std::string tail;  // the last four characters of an 88-character value
  bool visible;
  bool autoHide;
};

class TypeBarFlagsTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(TypeBarFlagsTest, ReadsTheFlagsOfAFullValue) {
  // 84 zeros and the tail make an 88-character value. Visible comes from the tail's second
  // character and auto-hide from its third; a non-zero digit sets the flag and a non-digit counts
  // as 0.
  const std::string value = std::string(84, '0') + GetParam().tail;
  const auto flags = ParseTypeBarLayout("TypeBar:" + value);
  EXPECT_EQ(flags.visible, GetParam().visible);
  EXPECT_EQ(flags.autoHide, GetParam().autoHide);
}

INSTANTIATE_TEST_SUITE_P(Tails, TypeBarFlagsTest,
                         ::testing::Values(FlagCase{"1100", true, false},
                                           FlagCase{"0111", true, true},
                                           FlagCase{"1000", false, false},
                                           FlagCase{"0x90", false, true},   // a non-digit is 0
                                           FlagCase{"0020", false, true}));

TEST(TypeBarLayout, ShortOrMissingValuesGiveTheDefaults) {
  for (const std::string& stored :
       {std::string("TypeBar:"), std::string(""), "TypeBar:" + std::string(87, '0')}) {
    const auto flags = ParseTypeBarLayout(stored);
    EXPECT_TRUE(flags.visible) << stored;
    EXPECT_FALSE(flags.autoHide) << stored;
  }
}

TEST(TypeBarLayout, AWideFieldCannotShiftTheFlags) {
  TypeBarLayout l;
  l.floatRect = {-1234567, 0, 12345678, 0};  // wider than six characters
  l.visible = false;
  l.autoHide = true;
  const std::string s = FormatTypeBarLayout(l);
  // An oversized rectangle field lengthens the string, yet the flags must still parse back as
  // written.
  EXPECT_GT(s.size(), 8u + 88u);
  const auto flags = ParseTypeBarLayout(s);
  EXPECT_FALSE(flags.visible);
  EXPECT_TRUE(flags.autoHide);
}

TEST(TypeBarLayout, OnlyTheFirstColonSeparatesTheName) {
  // Whatever follows the first ':' is the value, a later ':' included.
  const std::string value = std::string(83, '0') + ":0010";
  const auto flags = ParseTypeBarLayout("TypeBar:" + value);
  EXPECT_FALSE(flags.visible);
  EXPECT_TRUE(flags.autoHide);
}

}  // namespace
}  // namespace tvl
