# Run by ctest before it runs the tests (see korvelle_tests): lists the tests
# of a GoogleTest program and registers one ctest test for each of its
# suites, whose tests then run in one process, one after the other, as the
# program runs them when started without a filter. A window test's process
# opens the main window once for its suite rather than once for each test.
# The suites named BY_TEST register one ctest test for each of their tests
# instead, each in a process of its own.

# korvelle_suite_tests(EXECUTABLE <file> EXECUTOR <command...> WORKING_DIRECTORY <dir>
#                      LABEL <label> TIMEOUT <seconds a test> [RESOURCE_LOCK <name>]
#                      [BY_TEST <suite>...] OUTPUT <file>)
function(korvelle_suite_tests)
  cmake_parse_arguments(ARG "" "EXECUTABLE;WORKING_DIRECTORY;LABEL;TIMEOUT;RESOURCE_LOCK;OUTPUT" "EXECUTOR;BY_TEST" ${ARGN})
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
      set(names_${suite})
    elseif(suite AND line MATCHES "^  ([^ ]+)")
      set(test ${CMAKE_MATCH_1})
      math(EXPR tests_${suite} "${tests_${suite}} + 1")
      list(APPEND names_${suite} ${test})
      if(NOT suite MATCHES "^DISABLED_" AND NOT test MATCHES "^DISABLED_")
        math(EXPR enabled_${suite} "${enabled_${suite}} + 1")
      endif()
    endif()
  endforeach()
  # A suite renamed or gone would otherwise leave its tests sharing a
  # process unnoticed.
  # list(FIND), not IN_LIST: ctest reads this without the project's policies.
  foreach(suite IN LISTS ARG_BY_TEST)
    list(FIND suites "${suite}" found)
    if(found EQUAL -1)
      file(WRITE ${ARG_OUTPUT} "")
      message(FATAL_ERROR "${ARG_EXECUTABLE} has no suite ${suite} to run a process a test")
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
    list(FIND ARG_BY_TEST "${suite}" by_test)
    if(NOT by_test EQUAL -1)
      foreach(test IN LISTS names_${suite})
        set(disabled FALSE)
        if(suite MATCHES "^DISABLED_" OR test MATCHES "^DISABLED_")
          set(disabled TRUE)
        endif()
        _korvelle_suite_entry("${ARG_LABEL}.${suite}.${test}" "${suite}.${test}" 1 ${disabled} TRUE)
      endforeach()
    else()
      set(disabled FALSE)
      if(enabled_${suite} EQUAL 0)
        set(disabled TRUE)
      endif()
      # A suite of one test that skips is listed as skipped, as it was. In a
      # suite of more the skipped tests are named in its output: the others
      # still pass or fail it.
      set(skips FALSE)
      if(enabled_${suite} EQUAL 1)
        set(skips TRUE)
      endif()
      # Named after the label too: programs may have suites of the same name.
      _korvelle_suite_entry("${ARG_LABEL}.${suite}" "${suite}.*" ${tests_${suite}} ${disabled} ${skips})
    endif()
  endforeach()
  file(WRITE ${ARG_OUTPUT} "${text}")
endfunction()

# Appends to the caller's text one ctest test <name> running the tests that
# <filter> selects, <count> of them; reads the caller's ARG_* and executor.
macro(_korvelle_suite_entry name filter count disabled skips)
  # Each test keeps the time it had as a process of its own.
  set(_count ${count})
  if(_count LESS 1)
    set(_count 1)
  endif()
  math(EXPR _timeout "${ARG_TIMEOUT} * ${_count}")
  string(APPEND text
    "add_test([==[${name}]==]${executor} [==[${ARG_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${ARG_LABEL}]==] TIMEOUT ${_timeout}"
    " WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==]")
  if(ARG_RESOURCE_LOCK)
    string(APPEND text " RESOURCE_LOCK [==[${ARG_RESOURCE_LOCK}]==]")
  endif()
  # Disabled tests are listed as disabled, as they were.
  if("${disabled}" STREQUAL "TRUE")
    string(APPEND text " DISABLED TRUE")
  endif()
  if("${skips}" STREQUAL "TRUE")
    string(APPEND text " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
  endif()
  string(APPEND text ")\n")
endmacro()
