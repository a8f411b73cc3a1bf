# zyr_gtest_suites(TARGET [TIMEOUT seconds] [ENVIRONMENT VAR=value...])
# Registers one CTest test per GoogleTest suite of TARGET, named after the suite and run as
# "TARGET --gtest_filter=Suite.*". A suite's tests share one process: starting a test process
# (the application tests make a fresh home and a GUI application in each) cost more than most
# tests themselves, so a test per process made the test run several times the CPU time.
# The suites are listed after every build of TARGET (as gtest_discover_tests does); a target
# not built yet shows up as the failing test TARGET_NOT_BUILT.
set(_zyr_list_suites_script ${CMAKE_CURRENT_LIST_DIR}/zyr_list_suites.cmake)

function(zyr_gtest_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "" "TIMEOUT" "ENVIRONMENT")
  if(NOT _arg_TIMEOUT)
    set(_arg_TIMEOUT 900)
  endif()
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(_include "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  # The environment travels as one argument: ';' would split it on the command line.
  string(REPLACE ";" "|" _env "${_arg_ENVIRONMENT}")
  add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -D "EXE=$<TARGET_FILE:${target}>" -D "OUT=${_list}"
              -D "TIMEOUT=${_arg_TIMEOUT}" -D "ENV=${_env}" -D "WORKDIR=${CMAKE_CURRENT_BINARY_DIR}"
              -D "COSTS=${PROJECT_SOURCE_DIR}/tests/ctest_costs.txt"
              -P "${_zyr_list_suites_script}"
      BYPRODUCTS "${_list}"
      VERBATIM)
  file(WRITE "${_include}"
      "if(EXISTS \"${_list}\")\n"
      "  include(\"${_list}\")\n"
      "else()\n"
      "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
      "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${_include}")
endfunction()
