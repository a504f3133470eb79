# Registers each GoogleTest suite of a test program as one ctest test named after the suite: one process
# per suite rather than per case (a program's start, Qt's and the sanitizers' set-up, costs up to a second),
# and gtest's output names the case that failed. The suites are listed after each build, so new ones join by
# themselves. Usage: corvalen_test_suites(TARGET [LONG SUITE...] [LAUNCHER COMMAND...] [PROPERTIES NAME VALUE...]);
# a suite has 900 s, one named in LONG 3600 s; LAUNCHER runs the program (for the UI suites, on a display of its
# own).
function(corvalen_test_suites target)
  cmake_parse_arguments(arg "" "" "LONG;LAUNCHER;PROPERTIES" ${ARGN})
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  add_custom_command(TARGET ${target} POST_BUILD BYPRODUCTS "${tests_file}"
    COMMAND "${CMAKE_COMMAND}" -D "EXECUTABLE=$<TARGET_FILE:${target}>" -D "WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            -D "LONG=${arg_LONG}" -D "LAUNCHER=${arg_LAUNCHER}" -D "PROPERTIES=${arg_PROPERTIES}" -D "OUTPUT=${tests_file}"
            -P "${PROJECT_SOURCE_DIR}/cmake/write_suite_tests.cmake"
    VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  file(WRITE "${include_file}"
    "if(EXISTS \"${tests_file}\")\n  include(\"${tests_file}\")\nelse()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
