# The text document and view: reading and writing a text of nearly 1 MB (core), and typing,
# Replace All and saving in that text through the view offscreen (ui).
tvl_bench(text_bench
  SOURCES bench/text_bench.cpp
  MODULES inidoc)

if(TVL_WITH_UI)
  add_executable(text_ui_bench bench/text_ui.cpp bench/ui_bench_main.cpp)
  target_link_libraries(text_ui_bench PRIVATE tvlui benchmark::benchmark)
endif()
