tvl_core_module(platform
  SOURCES
    platform/document.cpp
    platform/file_io.cpp
    platform/message_box.cpp
    platform/path_text.cpp
    platform/progress.cpp
    platform/random_source.cpp
    platform/text.cpp
  DEPENDS res)
