// Where the program keeps its files. The program folder is the executable's folder; the profile
// INI file and the folders the program keeps beside the executable go there when that folder is
// writable, else below the user's XDG folders.
#pragma once

#include <string>
#include <string_view>

namespace tvl {

struct ProgramLocation {
  std::string folder;          // the executable's folder, without a trailing '/'
  std::string executableName;  // the executable's file name
};

// The running executable's location (from /proc/self/exe), or the one set for tests.
ProgramLocation CurrentProgramLocation();
// Tests set the location the functions below use; an empty folder goes back to the real one.
void SetProgramLocation(ProgramLocation location);

// True when files can be created in `folder`.
bool IsWritableFolder(const std::string& folder);

// "<program folder>/<executable name>.INI"; when the program folder is not writable,
// "$XDG_CONFIG_HOME/TVLResEditor/TVLResEditor.INI" ($HOME/.config when the variable is unset,
// empty or not absolute).
std::string ProfilePath(const ProgramLocation& location);
std::string ProfilePath();

// "<program folder>/<name>"; when the program folder is not writable,
// "$XDG_DATA_HOME/TVLResEditor/<name>" ($HOME/.local/share likewise). Creates nothing: callers
// that need the folder test whether it exists (for example "TVLEditedFiles").
std::string DataPath(const ProgramLocation& location, std::string_view name);
std::string DataPath(std::string_view name);

}  // namespace tvl
