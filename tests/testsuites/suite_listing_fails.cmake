# A program whose listing fails (see suite_listing_test.cmake): its listing
# command is COMMAND, and it is to run a suite it lacks a process a test.
include(${SCRIPT})
korvelle_suite_tests(EXECUTABLE ${WORK}/program EXECUTOR sh -c "${COMMAND}" sh
  WORKING_DIRECTORY ${WORK} LABEL lib TIMEOUT 10 BY_TEST Gone OUTPUT ${WORK}/failed.cmake)
