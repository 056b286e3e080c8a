# Helpers through which every folder adds its sources and tests.
#
#   tvl_core_module(<name> SOURCES <files...> [DEPENDS <modules...>] [PROVIDES <modules...>])
#       an object library tvlcore_<name>, whose objects also go into tvlcore. PROVIDES names the
#       modules that declare what this one defines (the layer declares the string table that res/
#       holds): a program that links such a module links this one too.
#   tvl_ui_sources(<files...>)
#       Qt sources of tvlui (only when TVL_WITH_UI is on)
#   tvl_core_test(<name> SOURCES <files...> MODULES <modules...>)
#       a GoogleTest program linking only the listed core modules and what they depend on
#   tvl_ui_test(<name> SOURCES <files...>)
#       a GoogleTest program linking tvlui and Qt Test, run with QT_QPA_PLATFORM=offscreen
#
# Every test has a time limit, far above what it takes on a loaded machine, so that a test that
# hangs fails instead of holding up the run.
set(TVL_CORE_TEST_TIMEOUT 300)
set(TVL_UI_TEST_TIMEOUT 300)

# A locale whose decimal point is a comma, for the tests that numbers never follow the C locale:
# made from glibc's locale sources (Debian's `locales`) into the build tree, without touching the
# system, and found there through LOCPATH (tests/common/comma_locale.h).
set(TVL_TEST_LOCALE_DIR ${CMAKE_BINARY_DIR}/test_locale)
find_program(TVL_LOCALEDEF localedef)
if(TVL_LOCALEDEF AND EXISTS /usr/share/i18n/locales/de_DE AND EXISTS /usr/share/i18n/charmaps/UTF-8.gz)
  add_custom_command(OUTPUT ${TVL_TEST_LOCALE_DIR}/de_DE.UTF-8/LC_NUMERIC
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${TVL_TEST_LOCALE_DIR}
                     COMMAND ${TVL_LOCALEDEF} -i de_DE -f UTF-8 ${TVL_TEST_LOCALE_DIR}/de_DE.UTF-8
                     COMMENT "Making the tests' de_DE.UTF-8 locale")
  add_custom_target(tvl_test_locale ALL DEPENDS ${TVL_TEST_LOCALE_DIR}/de_DE.UTF-8/LC_NUMERIC)
else()
  add_custom_target(tvl_test_locale)
endif()

# Settings of a test program `name`, and its tests discovered, each with its environment and time
# limit. Those two are set once ctest has read the list of the tests: handed to
# gtest_discover_tests, a list such as two environment variables would be split apart.
function(_tvl_test_program name timeout environment)
  target_compile_definitions(${name} PRIVATE TVL_DEFAULT_SAMPLES_DIR="${TVL_SAMPLES_DIR}"
                             TVL_TEST_LOCALE_DIR="${TVL_TEST_LOCALE_DIR}")
  add_dependencies(${name} tvl_test_locale)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  set(properties "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  file(WRITE "${properties}"
       "foreach(test IN LISTS ${name}_TESTS)\n"
       "  set_tests_properties(\"\${test}\" PROPERTIES TIMEOUT ${timeout}\n"
       "                      ENVIRONMENT \"${environment}\")\n"
       "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${properties}")
endfunction()

function(tvl_core_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPENDS;PROVIDES" ${ARGN})
  add_library(tvlcore_${name} OBJECT ${M_SOURCES})
  target_link_libraries(tvlcore_${name} PUBLIC tvl_flags)
  set_property(GLOBAL PROPERTY TVL_MODULE_DEPS_${name} "${M_DEPENDS}")
  foreach(m ${M_PROVIDES})
    set_property(GLOBAL APPEND PROPERTY TVL_MODULE_PROVIDERS_${m} ${name})
  endforeach()
  target_sources(tvlcore PRIVATE $<TARGET_OBJECTS:tvlcore_${name}>)
endfunction()

function(_tvl_module_closure out)
  set(result "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue m)
    if(NOT m IN_LIST result)
      list(APPEND result ${m})
      get_property(deps GLOBAL PROPERTY TVL_MODULE_DEPS_${m})
      get_property(providers GLOBAL PROPERTY TVL_MODULE_PROVIDERS_${m})
      list(APPEND queue ${deps} ${providers})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Adds the objects of the listed core modules, and of those they depend on, to `target`.
function(tvl_link_modules target)
  _tvl_module_closure(mods ${ARGN})
  foreach(m ${mods})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:tvlcore_${m}>)
  endforeach()
endfunction()

function(tvl_ui_sources)
  if(TVL_WITH_UI)
    target_sources(tvlui PRIVATE ${ARGN})
  endif()
endfunction()

function(tvl_core_test name)
  cmake_parse_arguments(T "" "" "SOURCES;MODULES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  tvl_link_modules(${name} ${T_MODULES})
  target_link_libraries(${name} PRIVATE tvl_flags GTest::gtest GTest::gmock GTest::gtest_main)
  _tvl_test_program(${name} ${TVL_CORE_TEST_TIMEOUT} "LC_ALL=C.UTF-8")
endfunction()

function(tvl_ui_test name)
  if(NOT TVL_WITH_UI)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE tvlui Qt6::Test GTest::gtest GTest::gmock GTest::gtest_main)
  _tvl_test_program(${name} ${TVL_UI_TEST_TIMEOUT} "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
