# The profile INI file, the application's profile functions, the recent-file list and the
# program's paths.
tvl_core_module(profile
  SOURCES
    platform/app_paths.cpp
    platform/profile.cpp
    platform/profile_ini.cpp
    platform/recent_file_list.cpp
  DEPENDS platform)
