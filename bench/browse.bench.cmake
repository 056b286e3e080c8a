# Browsing a string table: the list's fill and the opening of a table into its list (core), and
# the same through the frame, the type pane and the list view offscreen (ui).
tvl_bench(browse_bench
  SOURCES bench/browse_list.cpp bench/browse_table.cpp
  MODULES editor)

if(TVL_WITH_UI)
  add_executable(browse_ui_bench bench/browse_ui.cpp bench/browse_table.cpp bench/ui_bench_main.cpp)
  target_link_libraries(browse_ui_bench PRIVATE tvlui benchmark::benchmark)
endif()
