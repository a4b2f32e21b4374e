# Shared helpers for the project's targets.

set(KORVELLE_TEST_DATA_DIR ${PROJECT_SOURCE_DIR}/tests/data)
# Seconds one test may take; builds that run slower (the sanitizers) raise it.
set(KORVELLE_TEST_TIMEOUT 300 CACHE STRING "Seconds one test may take")

# korvelle_library(<target> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A shared library whose include root is src/.
function(korvelle_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# korvelle_tests(<target> SOURCES ... [LIBS ...] [OWN_MAIN] [ENVIRONMENT ...])
# The GoogleTest executable <target>_tests, registered with CTest under the
# label <target>. Qt tests run offscreen unless they set their own platform.
function(korvelle_tests target)
  cmake_parse_arguments(ARG "OWN_MAIN" "RESOURCE_LOCK" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  set(exe ${target}_tests)
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${exe} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${exe} PRIVATE
    KORVELLE_TEST_DATA_DIR="${KORVELLE_TEST_DATA_DIR}"
    KORVELLE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Tests run through "cmake -E env": a list-valued ENVIRONMENT property loses
  # all but its first entry on its way through test discovery.
  set_target_properties(${exe} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;QT_QPA_PLATFORM=offscreen;${ARG_ENVIRONMENT}")
  # Tests sharing something outside their process (the display's clipboard)
  # name it as a lock, so ctest never runs two of them at once.
  set(lock)
  if(ARG_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${target} TIMEOUT ${KORVELLE_TEST_TIMEOUT} ${lock})
endfunction()

# korvelle_plugin(<target> SOURCES ... [LIBS ...] [OUTPUT_DIR dir])
# A Qt plug-in of the workstation, written to the plug-in folder beside the program.
function(korvelle_plugin target)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR ${KORVELLE_PLUGIN_DIR})
  endif()
  add_library(${target} MODULE ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}
    PREFIX "lib")
endfunction()

# korvelle_write_qmldir(<file> <uri> <library> <plugin> <class> FILES ...)
# A QML module's definition, written here rather than by Qt so that its lines
# keep the order the module's tools read: header, preferred folder, one type
# line per file at 254.0, and the dependency last.
function(korvelle_write_qmldir file uri library plugin class)
  cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
  set(text "module ${uri}\nlinktarget ${plugin}\noptional plugin ${plugin}\nclassname ${class}\n")
  string(APPEND text "typeinfo ${library}.qmltypes\nprefer :/${uri}/\n")
  foreach(qml IN LISTS ARG_FILES)
    get_filename_component(type ${qml} NAME_WE)
    string(APPEND text "${type} 254.0 ${qml}\n")
  endforeach()
  string(APPEND text "depends QtQuick\n")
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}")
endfunction()
