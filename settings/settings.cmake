# The settings store over the profile INI file, and the UI's registry wrapper over the store.
tvl_core_module(settings
  SOURCES
    settings/code_page.cpp
    settings/kit_settings.cpp
    settings/registry.cpp
    settings/settings_store.cpp
    settings/store_archive.cpp
  DEPENDS profile)
