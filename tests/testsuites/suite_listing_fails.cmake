# A program whose listing fails (see suite_listing_test.cmake).
include(${SCRIPT})
korvelle_suite_tests(EXECUTABLE ${WORK}/program EXECUTOR sh -c "exit 3" sh
  WORKING_DIRECTORY ${WORK} LABEL lib TIMEOUT 10 OUTPUT ${WORK}/failed.cmake)
