# Building and showing the main window offscreen, the conversion table included (aim: 300 ms).
# The main window is a widget: the benchmark links the widget library (tvlcore comes with it).
if(TVL_WITH_UI)
  tvl_bench(shell_bench SOURCES bench/shell_bench.cpp)
  target_link_libraries(shell_bench PRIVATE tvlui)
endif()
