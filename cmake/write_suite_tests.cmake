# Writes OUTPUT, a ctest file with one test per GoogleTest suite of EXECUTABLE (see TestSuites.cmake).
# Arguments: EXECUTABLE, WORKING_DIR, LONG (suites given 3600 s instead of 900 s), LAUNCHER (a command the
# program runs under), PROPERTIES, OUTPUT.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests WORKING_DIRECTORY "${WORKING_DIR}" TIMEOUT 60
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
endif()
set(properties "")
foreach(item IN LISTS PROPERTIES)
  string(APPEND properties " [==[${item}]==]")
endforeach()
set(launcher "")
foreach(item IN LISTS LAUNCHER)
  string(APPEND launcher "[==[${item}]==] ")
endforeach()
set(script "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends in a dot, or in a dot and a comment naming its
  # type parameter; the case lines under it are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    # A long suite starts first, so that it does not run on alone at the end.
    if(suite IN_LIST LONG)
      set(limits "TIMEOUT 3600 COST 1000")
    else()
      set(limits "TIMEOUT 900")
    endif()
    string(APPEND script "add_test([==[${suite}]==] ${launcher}[==[${EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==] "
      "${limits}${properties})\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${script}")
