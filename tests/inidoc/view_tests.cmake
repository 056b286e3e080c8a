tvl_core_test(inidoc_view_tests
  SOURCES
    tests/inidoc/gnrl_view_logic_test.cpp
    tests/inidoc/inplace_edit_test.cpp
    tests/inidoc/text_view_logic_test.cpp
  MODULES inidocui resinidoc)

tvl_ui_test(inidoc_view_ui_tests
  SOURCES tests/inidoc/view_ui_test.cpp)
