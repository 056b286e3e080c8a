tvl_core_test(editor_tests
  SOURCES
    tests/editor/item_name_test.cpp
    tests/editor/res_list_test.cpp
    tests/editor/text_commands_test.cpp
    tests/editor/type_bar_layout_test.cpp
    tests/editor/type_list_test.cpp
  MODULES editor)
