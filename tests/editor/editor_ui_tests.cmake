tvl_ui_test(editor_ui_tests SOURCES tests/editor/csf_frame_ui_test.cpp)
