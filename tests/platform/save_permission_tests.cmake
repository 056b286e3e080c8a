# Every writer of the program against files its user may not write, shared by several users,
# and saves cut short.
tvl_core_test(save_permission_tests
  SOURCES tests/platform/save_permission_test.cpp tests/platform/save_keep_test.cpp
    tests/platform/save_turns_test.cpp tests/platform/save_rights_test.cpp
  MODULES csf inidoc compare archive profile)
