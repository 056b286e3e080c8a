/*
 * Works out where the profile INI and the data files live. The location is the executable's
 * folder, read from /proc/self/exe unless SetProgramLocation set one, and it is used when
 * writable; otherwise the path is a program-named folder under the XDG config or data home. A
 * mutex guards the override, so it can be set and read from different threads.
 */
#include "platform/app_paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace tvl {
namespace {

constexpr std::string_view kAppFolder = "TVLResEditor";

std::mutex& LocationMutex() {
  static std::mutex m;
  return m;
}

ProgramLocation& OverriddenLocation() {
  static ProgramLocation location;
  return location;
}

// $<variable> when it is an absolute path, else $HOME/<fallback>.
std::string XdgFolder(const char* variable, std::string_view fallback) {
  // Only an absolute value counts; a relative or empty value falls back to $HOME.
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  // With HOME unset or empty the result is "/" followed by the fallback.
  std::string base = home && *home ? home : "";
  return base + "/" + std::string(fallback);
}

}  // namespace

ProgramLocation CurrentProgramLocation() {
  {
    std::lock_guard lock(LocationMutex());
    // An empty override folder means none is set.
    if (!OverriddenLocation().folder.empty()) return OverriddenLocation();
  }
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // An unreadable link gives an empty location, so ProfilePath and DataPath fall back to the XDG
  // folders.
  if (ec) return {};
  return {exe.parent_path().string(), exe.filename().string()};
}

void SetProgramLocation(ProgramLocation location) {
  std::lock_guard lock(LocationMutex());
  OverriddenLocation() = std::move(location);
}

bool IsWritableFolder(const std::string& folder) {
  // Creating files needs both write and search permission on the folder; an empty string counts as
  // not writable.
  return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string ProfilePath(const ProgramLocation& location) {
  if (IsWritableFolder(location.folder) && !location.executableName.empty()) {
    return location.folder + "/" + location.executableName + ".INI";
  }
  return XdgFolder("XDG_CONFIG_HOME", ".config") + "/" + std::string(kAppFolder) + "/" +
         std::string(kAppFolder) + ".INI";
}

std::string ProfilePath() { return ProfilePath(CurrentProgramLocation()); }

std::string DataPath(const ProgramLocation& location, std::string_view name) {
  if (IsWritableFolder(location.folder)) return location.folder + "/" + std::string(name);
  return XdgFolder("XDG_DATA_HOME", ".local/share") + "/" + std::string(kAppFolder) + "/" +
         std::string(name);
}

std::string DataPath(std::string_view name) { return DataPath(CurrentProgramLocation(), name); }

}  // namespace tvl
