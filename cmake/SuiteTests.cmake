# Run by ctest before it runs the tests (see korvelle_tests): lists the tests
# of a GoogleTest program and registers one ctest test for each of its
# suites, whose tests then run in one process, one after the other, as the
# program runs them when started without a filter. A window test's process
# opens the main window once for its suite rather than once for each test.

# korvelle_suite_tests(EXECUTABLE <file> EXECUTOR <command...> WORKING_DIRECTORY <dir>
#                      LABEL <label> TIMEOUT <seconds a test> [RESOURCE_LOCK <name>] OUTPUT <file>)
function(korvelle_suite_tests)
  cmake_parse_arguments(ARG "" "EXECUTABLE;WORKING_DIRECTORY;LABEL;TIMEOUT;RESOURCE_LOCK;OUTPUT" "EXECUTOR" ${ARGN})
  execute_process(
    COMMAND ${ARG_EXECUTOR} ${ARG_EXECUTABLE} --gtest_list_tests
    WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(WRITE ${ARG_OUTPUT} "")
    message(FATAL_ERROR "Listing the tests of ${ARG_EXECUTABLE} failed (${result}):\n${listing}\n${errors}")
  endif()
  # One line a list entry; the parameters shown after '#' may hold anything.
  string(REPLACE ";" "," listing "${listing}")
  string(REPLACE "[" "(" listing "${listing}")
  string(REPLACE "]" ")" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite ${CMAKE_MATCH_1})
      list(APPEND suites ${suite})
      set(tests_${suite} 0)
      set(enabled_${suite} 0)
    elseif(suite AND line MATCHES "^  ([^ ]+)")
      set(test ${CMAKE_MATCH_1})
      math(EXPR tests_${suite} "${tests_${suite}} + 1")
      if(NOT suite MATCHES "^DISABLED_" AND NOT test MATCHES "^DISABLED_")
        math(EXPR enabled_${suite} "${enabled_${suite}} + 1")
      endif()
    endif()
  endforeach()
  set(executor)
  foreach(word IN LISTS ARG_EXECUTOR)
    if(NOT word STREQUAL "")
      string(APPEND executor " [==[${word}]==]")
    endif()
  endforeach()
  set(text "")
  foreach(suite IN LISTS suites)
    # Each test keeps the time it had as a process of its own.
    set(count ${tests_${suite}})
    if(count LESS 1)
      set(count 1)
    endif()
    math(EXPR timeout "${ARG_TIMEOUT} * ${count}")
    # Named after the label too: programs may have suites of the same name.
    set(name "${ARG_LABEL}.${suite}")
    string(APPEND text
      "add_test([==[${name}]==]${executor} [==[${ARG_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${ARG_LABEL}]==] TIMEOUT ${timeout}"
      " WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==]")
    if(ARG_RESOURCE_LOCK)
      string(APPEND text " RESOURCE_LOCK [==[${ARG_RESOURCE_LOCK}]==]")
    endif()
    # A suite of disabled tests only is listed as disabled, as they were.
    if(enabled_${suite} EQUAL 0)
      string(APPEND text " DISABLED TRUE")
    endif()
    # A suite of one test that skips is listed as skipped, as it was. In a
    # suite of more the skipped tests are named in its output: the others
    # still pass or fail it.
    if(enabled_${suite} EQUAL 1)
      string(APPEND text " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
    endif()
    string(APPEND text ")\n")
  endforeach()
  file(WRITE ${ARG_OUTPUT} "${text}")
endfunction()
