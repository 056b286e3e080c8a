/*
 * Tests of the settings kept in the profile INI file inside a temporary directory: the main
 * window's placement, the menu show delay and the legacy code page. Each test that expects values
 * to be read or written first builds a CTVLPWorkspace over the fixture's profile, because the free
 * functions take their store from it; without one they fail or give defaults, as the last test
 * checks. Tests set the whole file with WriteText and compare its whole text with ReadText.
 */
#include "settings/kit_settings.h"

#include <gtest/gtest.h>

#include "settings/code_page.h"

#include "settings/settings_store.h"
#include "tests/common/temp_dir.h"

using namespace tvl;
using tvltest::ReadText;
using tvltest::TempDir;
using tvltest::WriteText;

namespace {

// Each test gets a fresh directory, and nothing is created in it until something writes the
// profile.
class KitSettings : public testing::Test {
 protected:
  TempDir dir;
  Profile profile{dir.File("TVLResEditor.INI")};
};

// The placement saved as the main frame closes comes back at the next start.
TEST_F(KitSettings, WindowPlacementSurvivesARestart) {
  // The file keeps each rectangle field as six digits, the first and third fields before the
  // second and fourth: {10, 20, 810, 620} gives 000010 000810 000020 000620, and kShowMaximized is
  // stored as ShowCmd=3.
  const WindowPlacement saved{StoreRect{10, 20, 810, 620}, 2, kShowMaximized};
  {
    // Scoped, so the load below runs under a second workspace, as the next start would.
    CTVLPWorkspace workspace(profile);
    ASSERT_TRUE(SaveWindowPlacement(saved));
  }
  EXPECT_EQ(ReadText(profile.GetPath()),
            "[TVLSETING]\nMainWindowRect=000010000810000020000620\nFlags=2\nShowCmd=3\n");
  CTVLPWorkspace workspace(profile);
  WindowPlacement loaded;
  ASSERT_TRUE(LoadWindowPlacement(loaded));
  EXPECT_EQ(loaded, saved);
  EXPECT_EQ(workspace.GetStorePath(), "TVLSETING\\WindowPlacement");
}

// All three values must be there; otherwise nothing is taken.
TEST_F(KitSettings, PartialPlacementIsNotRestored) {
  CTVLPWorkspace workspace(profile);
  const WindowPlacement before{StoreRect{1, 2, 3, 4}, 5, kShowNormal};
  // The cases are an empty file, no rectangle, no Flags, no ShowCmd, and a rectangle of 22
  // characters instead of 24.
  for (const char* text : {"", "[TVLSETING]\nFlags=0\nShowCmd=1\n",
                           "[TVLSETING]\nMainWindowRect=000010000810000020000620\nShowCmd=1\n",
                           "[TVLSETING]\nMainWindowRect=000010000810000020000620\nFlags=0\n",
                           "[TVLSETING]\nMainWindowRect=0000100008100000200006\nFlags=0\nShowCmd=1\n"}) {
    WriteText(profile.GetPath(), text);
    WindowPlacement out = before;
    EXPECT_FALSE(LoadWindowPlacement(out)) << text;
    EXPECT_EQ(out, before);
  }
}

TEST_F(KitSettings, MenuShowDelayFromControlPanel) {
  CTVLPWorkspace workspace(profile);
  struct Case {
    const char* text;
    int delay;
  };
  // The delay is capped at 5000 and a negative value becomes 0; section and key match in any case;
  // text that is not a number, an empty value or the key under another section gives 500.
  for (const Case& c : {Case{"", 500}, Case{"[Control Panel]\nMenuShowDelay=9000\n", 5000},
                        Case{"[Control Panel]\nMenuShowDelay=300\n", 300},
                        Case{"[control panel]\nmenushowdelay=0\n", 0},
                        Case{"[Control Panel]\nMenuShowDelay=-20\n", 0},
                        Case{"[Control Panel]\nMenuShowDelay=fast\n", 500},
                        Case{"[Control Panel]\nMenuShowDelay=\n", 500},
                        Case{"[TVLSETING]\nMenuShowDelay=100\n", 500}}) {
    WriteText(profile.GetPath(), c.text);
    EXPECT_EQ(LoadMenuShowDelay(), c.delay) << c.text;
  }
}

// Reading the menu delay moves the store's key path to [Control Panel]; the type pane's value
// still goes to [TVLSETING].
TEST_F(KitSettings, TypeBarStaysInTvlsetingAfterTheMenuDelay) {
  CTVLPWorkspace workspace(profile);
  WriteText(profile.GetPath(), "[Control Panel]\nMenuShowDelay=400\n");
  EXPECT_EQ(LoadMenuShowDelay(), 400);
  // The load leaves the workspace's store path on the desktop key, so the next write must still
  // land in [TVLSETING].
  EXPECT_EQ(workspace.GetStorePath(), "Control Panel\\Desktop");
  ASSERT_TRUE(workspace.WriteKeyValueString("TypeBar:000001"));
  EXPECT_EQ(ReadText(profile.GetPath()),
            "[Control Panel]\nMenuShowDelay=400\n\n[TVLSETING]\nTypeBar=000001\n");
  EXPECT_EQ(workspace.ReadTypeBarString(), "TypeBar:000001");
}

TEST_F(KitSettings, LegacyCodePageSetting) {
  struct Case {
    const char* text;
    int codePage;
  };
  // Only 936 and 950 are taken; 949, text and empty values, or the key outside [TVLSETING], all
  // give 936.
  for (const Case& c : {Case{"", 936}, Case{"[TVLSETING]\nCodePage=950\n", 950},
                        Case{"[TVLSETING]\nCodePage=936\n", 936},
                        Case{"[tvlseting]\ncodepage=950\n", 950},
                        Case{"[TVLSETING]\nCodePage=949\n", 936},
                        Case{"[TVLSETING]\nCodePage=big5\n", 936},
                        Case{"[TVLSETING]\nCodePage=\n", 936},
                        Case{"[Control Panel]\nCodePage=950\n", 936}}) {
    WriteText(profile.GetPath(), c.text);
    EXPECT_EQ(ReadLegacyCodePageSetting(profile), c.codePage) << c.text;
  }
}

TEST_F(KitSettings, NothingWithoutAWorkspace) {
  WindowPlacement out;
  EXPECT_FALSE(SaveWindowPlacement(out));
  EXPECT_FALSE(LoadWindowPlacement(out));
  EXPECT_EQ(LoadMenuShowDelay(), kDefaultMenuShowDelay);
  // No workspace means the profile file is never created.
  EXPECT_EQ(dir.Count(), 0);
}

}  // namespace
