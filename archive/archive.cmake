tvl_core_module(archive
  SOURCES
    archive/big_archive.cpp
    archive/extract_file.cpp
    archive/refpack.cpp
  DEPENDS platform)
