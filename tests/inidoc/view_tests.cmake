tvl_core_test(inidoc_view_tests
  SOURCES
    tests/inidoc/gnrl_view_logic_test.cpp
    tests/inidoc/inplace_edit_test.cpp
    tests/inidoc/text_view_logic_test.cpp
  MODULES inidocui resinidoc)

# The INI view and the text view offscreen, one program each.
tvl_ui_test(ini_view_ui_tests
  SOURCES tests/inidoc/ini_view_ui_test.cpp)

tvl_ui_test(text_view_ui_tests
  SOURCES tests/inidoc/text_view_ui_test.cpp)

# Random editing sessions in the text view against a model of the bytes each save must write.
tvl_ui_test(text_view_property_tests
  SOURCES tests/inidoc/text_view_property_test.cpp)
