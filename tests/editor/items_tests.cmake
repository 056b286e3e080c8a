tvl_core_test(items_tests
  SOURCES
    tests/editor/items_commands_test.cpp
    tests/editor/items_copy_paste_test.cpp
    tests/editor/items_edit_test.cpp
    tests/editor/items_label_limit_test.cpp
    tests/editor/items_paste_content_test.cpp
    tests/editor/items_same_label_test.cpp
    tests/editor/items_unique_label_test.cpp
  MODULES items)
target_link_libraries(items_tests PRIVATE tvl_conversion_tools)
tvl_ui_test(items_ui_tests
  SOURCES
    tests/editor/items_dialogs_ui_test.cpp
    tests/editor/items_view_ui_test.cpp)
