/*
 * Tests how ProfilePath and DataPath choose a location. They use the executable's folder when it
 * is writable, and otherwise XDG_CONFIG_HOME and XDG_DATA_HOME. When those are unset, empty or
 * relative, they fall back to HOME's .config and .local/share. EnvGuard changes environment
 * variables for one test and restores them when it goes out of scope. The read-only case runs as
 * an ordinary user and is skipped where that cannot be done.
 */
#include "platform/app_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/common/temp_dir.h"
#include "tests/common/unprivileged.h"

using namespace tvl;
using tvltest::TempDir;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  // The old value, or nullopt when unset, is saved before each change, and a null value unsets the
  // variable. Setting the same name twice saves two entries.
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Restoring in reverse order means a name set twice ends with its first saved value, the one
  // from before the test.
  ~EnvGuard() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(AppPaths, BesideTheExecutableWhenItsFolderIsWritable) {
  TempDir dir;
  const ProgramLocation here{dir.path.string(), "TVLResEditor"};
  EXPECT_EQ(ProfilePath(here), dir.File("TVLResEditor.INI"));
  EXPECT_EQ(DataPath(here, "TVLEditedFiles"), dir.File("TVLEditedFiles"));
}

TEST(AppPaths, UnderTheXdgFoldersOtherwise) {
  EnvGuard env;
  env.Set("XDG_CONFIG_HOME", "/cfg");
  env.Set("XDG_DATA_HOME", "/data");
  env.Set("HOME", "/home/u");
  const ProgramLocation missing{"/nonexistent/bin", "TVLResEditor"};
  EXPECT_EQ(ProfilePath(missing), "/cfg/TVLResEditor/TVLResEditor.INI");
  EXPECT_EQ(DataPath(missing, "TVLEditedFiles"), "/data/TVLResEditor/TVLEditedFiles");

  env.Set("XDG_CONFIG_HOME", "relative/cfg");  // not absolute: ignored
  env.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(ProfilePath(missing), "/home/u/.config/TVLResEditor/TVLResEditor.INI");
  EXPECT_EQ(DataPath(missing, "TVLEditedFiles"),
            "/home/u/.local/share/TVLResEditor/TVLEditedFiles");
  // An empty XDG_CONFIG_HOME falls back to HOME, just as a relative one does.
  env.Set("XDG_CONFIG_HOME", "");
  EXPECT_EQ(ProfilePath(missing), "/home/u/.config/TVLResEditor/TVLResEditor.INI");
}

TEST(AppPaths, ReadOnlyProgramFolderGoesToXdg) {
  EnvGuard env;
  env.Set("XDG_CONFIG_HOME", "/cfg");
  env.Set("XDG_DATA_HOME", "/data");
  TempDir dir;
  // The user's own program folder, first writable, then not. Root may write into any folder, so
  // the paths are asked for as an ordinary user.
  ASSERT_EQ(::chown(dir.path.c_str(), tvltest::OrdinaryUid(), tvltest::OrdinaryGid()), 0);
  const ProgramLocation here{dir.path.string(), "TVLResEditor"};
  const auto outcome = tvltest::AsOrdinaryUser([&] {
    std::string out;
    // The same folder under 0755 gives paths beside the executable, then under 0555 the XDG paths.
    // Both results are joined into one string and checked outside the ordinary-user call.
    for (const mode_t mode : {0755, 0555}) {
      if (::chmod(dir.path.c_str(), mode) != 0) return std::string("chmod failed");
      out += ProfilePath(here) + ";" + DataPath(here, "TVLEditedFiles") + ";";
    }
    return out;
  });
  if (!outcome) GTEST_SKIP() << "cannot run as an ordinary user here";
  EXPECT_EQ(*outcome, dir.File("TVLResEditor.INI") + ";" + dir.File("TVLEditedFiles") + ";" +
                          "/cfg/TVLResEditor/TVLResEditor.INI;/data/TVLResEditor/TVLEditedFiles;");
}

TEST(AppPaths, LocationCanBeSetForTests) {
  const ProgramLocation real = CurrentProgramLocation();
  EXPECT_FALSE(real.folder.empty());
  EXPECT_EQ(real.executableName, "profile_tests");

  TempDir dir;
  SetProgramLocation({dir.path.string(), "Editor"});
  EXPECT_EQ(ProfilePath(), dir.File("Editor.INI"));
  EXPECT_EQ(DataPath("TVLEditedFiles"), dir.File("TVLEditedFiles"));
  // An empty location restores the real one, as the next line checks.
  SetProgramLocation({});
  EXPECT_EQ(CurrentProgramLocation().executableName, "profile_tests");
}

}  // namespace
