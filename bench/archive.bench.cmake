tvl_bench(archive_bench
  SOURCES
    bench/archive_refpack.cpp
    bench/archive_open.cpp
  MODULES archive)

# The extraction's folder picker opening on a deep folder, offscreen (ui).
if(TVL_WITH_UI)
  add_executable(picker_ui_bench bench/folder_picker_ui.cpp bench/ui_bench_main.cpp)
  target_link_libraries(picker_ui_bench PRIVATE tvlui benchmark::benchmark)
endif()
