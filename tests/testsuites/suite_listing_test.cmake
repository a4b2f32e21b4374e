# Feeds korvelle_suite_tests a listing as a GoogleTest program prints it and
# checks what it registers: a suite dropped or misread is a suite never run.
include(${SCRIPT})

set_property(GLOBAL PROPERTY failures 0)
function(fail message)
  message(SEND_ERROR "${message}")
  get_property(count GLOBAL PROPERTY failures)
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY failures ${count})
endfunction()
function(expect what pattern)
  if(NOT text MATCHES "${pattern}")
    fail("${what}: no match for ${pattern} in\n${text}")
  endif()
endfunction()
function(expect_not what pattern)
  if(text MATCHES "${pattern}")
    fail("${what}: unexpected match for ${pattern} in\n${text}")
  endif()
endfunction()

# The program's first line, a plain suite, typed and parameterised ones
# (whose parameters may hold list and bracket characters), a disabled test
# beside an enabled one and a suite of disabled tests only; two suites run a
# process a test (a typed one among them), one with a disabled test.
file(WRITE ${WORK}/listing.txt [==[Running main() from gtest_main.cc
Plain.
  First
  Second
  Third
Typed/0.  # TypeParam = std::pair<int; [double]>
  Works
Ratios/ScaledDisplay.
  TextureHasTheDisplaysPixels/0  # GetParam() = [1.04]
  TextureHasTheDisplaysPixels/1  # GetParam() = 1.5
Mixed.
  DISABLED_Later
  Now
DISABLED_Shelved.
  One
  Two
Off.
  DISABLED_Only
Apart.
  Draws/0  # GetParam() = (1, 2)
  DISABLED_Later
  Shuts
Typed/1.  # TypeParam = float
  Works
]==])
korvelle_suite_tests(EXECUTABLE ${WORK}/program EXECUTOR sh -c "cat '${WORK}/listing.txt'" sh
  WORKING_DIRECTORY ${WORK} LABEL lib TIMEOUT 10 RESOURCE_LOCK clipboard BY_TEST Apart Typed/1
  OUTPUT ${WORK}/suites.cmake)
file(READ ${WORK}/suites.cmake text)

string(REGEX MATCHALL "add_test\\(" added "${text}")
list(LENGTH added count)
if(NOT count EQUAL 10)
  fail("6 suites and 4 tests registered, not ${count}:\n${text}")
endif()
foreach(suite Plain Typed/0 Ratios/ScaledDisplay Mixed DISABLED_Shelved Off)
  expect("${suite} runs by its filter"
    "add_test\\(\\[==\\[lib\\.${suite}\\]==\\][^\n]*\\[==\\[${WORK}/program\\]==\\] \\[==\\[--gtest_filter=${suite}\\.\\*\\]==\\]\\)")
endforeach()
expect_not("the program's first line is no suite" "Running")
expect("the command goes first" "add_test\\(\\[==\\[lib\\.Plain\\]==\\] \\[==\\[sh\\]==\\] \\[==\\[-c\\]==\\]")
expect("each test keeps its time" "\\[lib\\.Plain\\]==\\] PROPERTIES LABELS \\[==\\[lib\\]==\\] TIMEOUT 30 ")
expect("a suite of two" "\\[lib\\.Ratios/ScaledDisplay\\]==\\] PROPERTIES [^\n]*TIMEOUT 20 ")
expect("the lock is kept" "\\[lib\\.Plain\\]==\\] PROPERTIES [^\n]*RESOURCE_LOCK \\[==\\[clipboard\\]==\\]")
foreach(suite DISABLED_Shelved Off)
  expect("${suite} is disabled" "\\[lib\\.${suite}\\]==\\] PROPERTIES [^\n]*DISABLED TRUE")
endforeach()
foreach(suite Plain Typed/0 Ratios/ScaledDisplay Mixed)
  expect_not("${suite} runs" "\\[lib\\.${suite}\\]==\\] PROPERTIES [^\n]*DISABLED")
endforeach()
# One test to run: its skip is the suite's, as it was the test's.
foreach(suite Typed/0 Mixed)
  expect("${suite} skips with its one test" "\\[lib\\.${suite}\\]==\\] PROPERTIES [^\n]*SKIP_REGULAR_EXPRESSION")
endforeach()
expect_not("a skip in a suite of more never hides the others"
  "\\[lib\\.(Plain|Ratios/ScaledDisplay)\\]==\\] PROPERTIES [^\n]*SKIP_REGULAR_EXPRESSION")

# The suites run a process a test: each test on its own, none as a suite,
# each with its own time and lock, skipping as itself.
foreach(test Apart.Draws/0 Apart.DISABLED_Later Apart.Shuts Typed/1.Works)
  string(REPLACE "." "\\." pattern "${test}")
  expect("${test} runs alone"
    "add_test\\(\\[==\\[lib\\.${pattern}\\]==\\][^\n]*\\[==\\[--gtest_filter=${pattern}\\]==\\]\\)")
  expect("${test} keeps its time, lock and skip"
    "\\[lib\\.${pattern}\\]==\\] PROPERTIES LABELS \\[==\\[lib\\]==\\] TIMEOUT 10 [^\n]*RESOURCE_LOCK \\[==\\[clipboard\\]==\\][^\n]*SKIP_REGULAR_EXPRESSION")
endforeach()
expect_not("a suite run a test a process is no suite" "gtest_filter=(Apart|Typed/1)\\.\\*")
expect("a disabled test of such a suite is disabled" "\\[lib\\.Apart\\.DISABLED_Later\\]==\\] PROPERTIES [^\n]*DISABLED TRUE")
expect_not("the others of such a suite run"
  "\\[lib\\.(Apart\\.Draws/0|Apart\\.Shuts|Typed/1\\.Works)\\]==\\] PROPERTIES [^\n]*DISABLED")
expect("a typed suite's other instance stays a suite" "\\[==\\[--gtest_filter=Typed/0\\.\\*\\]==\\]")

# A program that does not list its tests, or lists no suite that is to run a
# process a test (renamed, gone), fails the run rather than registering
# nothing or running that suite in one process.
function(expect_failure command message)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -D SCRIPT=${SCRIPT} -D WORK=${WORK} -D COMMAND=${command}
            -P ${CMAKE_CURRENT_LIST_DIR}/suite_listing_fails.cmake
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  # cmake wraps the text of an error at word boundaries, where depends on the
  # length of the folder names in it.
  string(REGEX REPLACE "[ \t\n]+" " " flat "${errors}")
  if(result EQUAL 0 OR NOT flat MATCHES "${message}")
    fail("a listing that should fail with '${message}' gave (${result}): ${errors}")
  endif()
endfunction()
expect_failure("exit 3" "Listing the tests of")
expect_failure("cat '${WORK}/listing.txt'" "has no suite Gone to run")

get_property(failures GLOBAL PROPERTY failures)
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} checks failed")
endif()
