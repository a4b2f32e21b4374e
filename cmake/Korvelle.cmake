# Shared helpers for the project's targets.

set(KORVELLE_TEST_DATA_DIR ${PROJECT_SOURCE_DIR}/tests/data)
# The test programs' sources compile this many to a unit: each unit parses the
# project's headers and instantiates the assertion templates once for all of
# them, which halves the tests' compile time. 1 compiles each on its own.
set(KORVELLE_TEST_BATCH 8 CACHE STRING "Test sources compiled together in one unit")
# The libraries' and plug-ins' sources compile this many to a unit, as the
# tests' do; scripts/check-batches.py (run as a test) finds what one source
# of a unit would do to the others. 1 compiles each on its own.
set(KORVELLE_SRC_BATCH 8 CACHE STRING "Library and plug-in sources compiled together in one unit")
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
  korvelle_batch(${target})
endfunction()

# korvelle_batch(<target>)
# Compiles the target's sources in batches of KORVELLE_SRC_BATCH; the
# sources that korvelle_separate names, and Qt's generated ones, on their own.
function(korvelle_batch target)
  if(KORVELLE_SRC_BATCH GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KORVELLE_SRC_BATCH})
    # A batched source is included, so g++ judges its file-local types used in
    # its classes as a header's would be (shared between units), which they are not.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    # Qt adds its generated sources when the folder is done; a deferred call
    # reads its arguments when it runs, hence the target's name spelt out.
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _korvelle_batch_own_sources [[${target}]])")
  endif()
endfunction()

# Sources written by the build (moc, rcc, QML's compiled files and type
# registrations) are not read before they are batched: they compile alone.
function(_korvelle_batch_own_sources target)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE generated)
    if(generated OR NOT EXISTS ${path})
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# korvelle_tests(<target> SOURCES ... [LIBS ...] [OWN_MAIN] [ENVIRONMENT ...])
# The GoogleTest executable <target>_tests, registered with CTest under the
# label <target>. Qt tests run offscreen unless they set their own platform.
# Its sources compile in batches (see KORVELLE_TEST_BATCH); korvelle_separate
# names those that compile on their own.
function(korvelle_tests target)
  cmake_parse_arguments(ARG "OWN_MAIN" "RESOURCE_LOCK" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  set(exe ${target}_tests)
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  # The tests' own code is assertions and fixtures: optimising it costs most of
  # its compile time and saves none of the run's (the code under test keeps -O2).
  target_compile_options(${exe} PRIVATE -O1)
  if(KORVELLE_TEST_BATCH GREATER 1)
    set_target_properties(${exe} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KORVELLE_TEST_BATCH})
    # A batched source is included, so g++ judges its fixtures' file-local
    # bases as a header's would be (shared between units), which they are not.
    target_compile_options(${exe} PRIVATE -Wno-subobject-linkage)
  endif()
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

# korvelle_separate(<source> ...)
# Sources of this folder's targets that compile on their own, not batched:
# file-local names of theirs (constants, helpers, aliases) would meet those of
# another source in the same unit.
function(korvelle_separate)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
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
  korvelle_batch(${target})
  # A plug-in is reached only through its entry points (exported by Qt's
  # plug-in macros): everything else stays out of the dynamic symbol table,
  # which keeps loading it cheap. The same holds for the parts it is made of.
  set(parts ${target})
  foreach(lib IN LISTS ARG_LIBS)
    if(TARGET ${lib})
      get_target_property(kind ${lib} TYPE)
      get_target_property(imported ${lib} IMPORTED)
      if(NOT imported AND kind MATCHES "^(OBJECT|STATIC)_LIBRARY$")
        list(APPEND parts ${lib})
      endif()
    endif()
  endforeach()
  set_target_properties(${parts} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# korvelle_library_module(<target> FOR <library> SOURCES ... [LIBS ...])
# A module beside <library> ("lib<target>.so") that the library opens on first
# use (common/ModuleBeside.h), for work whose heavy dependency would otherwise
# be loaded with the library at every start. Only its entry point is exported;
# building the library builds the module.
function(korvelle_library_module target)
  cmake_parse_arguments(ARG "" "FOR" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  korvelle_batch(${target})
  add_dependencies(${ARG_FOR} ${target})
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

# Precompiled headers, chosen per target from what its own sources include:
# the bracketed headers that at least a quarter of its translation units reach
# (directly or through one of the project's headers they include), and the
# heavy ones below that three reach. Targets of fewer than six units keep
# compiling without one: making the header would cost more than it saves; a
# target with the property KORVELLE_NO_PCH set does without one too. The list
# is written to the build folder only when it changes, so a reconfigure
# rebuilds nothing.
set(KORVELLE_PCH_MIN_UNITS 6)
# Headers that change what later headers mean: X11 and GL define common words
# as macros, OGRE's GL3Plus headers clash with Qt's GL headers, and the HTTP
# library's <resolv.h> defines a macro that breaks Eigen.
set(KORVELLE_PCH_NEVER "^(X11/|GL/|GLES|EGL/|KHR/|glad|Ogre.*GL3Plus|RenderSystems/|httplib|resolv|arpa/|netinet/)")
# Project headers that must come before Qt's (the Ulvar compiler's
# diagnostics have a member named as Qt's "emit" macro): the units that
# include them, or include a header that does, compile without one.
set(KORVELLE_PCH_BEFORE_QT "\"ulvar/lib/common/Diagnostic\\.h\"")

# Headers that cost seconds each (OGRE, Qt Quick and QML, PCL, OpenCASCADE's
# modelling, Boost.Geometry): worth precompiling once three units reach them.
set(KORVELLE_PCH_HEAVY "^(Ogre|QQuick|QQml|QtQuick|QtQml|pcl/|BRep|boost/geometry|gmock/)")

# The bracketed headers that <file> includes, read once per configure.
function(_korvelle_bracket_includes file out)
  get_property(known GLOBAL PROPERTY _korvelle_inc_${file} SET)
  if(NOT known)
    set(found)
    if(EXISTS ${file})
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
      foreach(line IN LISTS lines)
        if(line MATCHES "<([^>]+)>")
          list(APPEND found "<${CMAKE_MATCH_1}>")
        elseif(line MATCHES "\"([^\"]+)\"")
          list(APPEND found "\"${CMAKE_MATCH_1}\"")
        endif()
      endforeach()
    endif()
    set_property(GLOBAL PROPERTY _korvelle_inc_${file} "${found}")
  endif()
  get_property(found GLOBAL PROPERTY _korvelle_inc_${file})
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(_korvelle_precompile target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY|STATIC_LIBRARY|OBJECT_LIBRARY)$")
    return()
  endif()
  get_target_property(imported ${target} IMPORTED)
  get_target_property(skip ${target} KORVELLE_NO_PCH)
  if(imported OR skip)
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(units 0)
  set(headers)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR source MATCHES "\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    # Sources from outside the project (Scintilla's) are compiled as they come.
    if(NOT EXISTS ${path} OR NOT path MATCHES "^${PROJECT_SOURCE_DIR}/")
      continue()
    endif()
    math(EXPR units "${units} + 1")
    set(_path_${units} ${path})
    cmake_path(GET path PARENT_PATH here)
    _korvelle_bracket_includes(${path} direct)
    set(reached)
    set(quoted)
    foreach(inc IN LISTS direct)
      if(inc MATCHES "^<")
        list(APPEND reached ${inc})
      elseif(inc MATCHES "^\"(.+)\"$")
        list(APPEND quoted ${inc})
        # One level into the project's own headers.
        foreach(root ${here} ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
          if(EXISTS ${root}/${CMAKE_MATCH_1})
            _korvelle_bracket_includes(${root}/${CMAKE_MATCH_1} inner)
            set(inner_quoted ${inner})
            list(FILTER inner INCLUDE REGEX "^<")
            list(FILTER inner_quoted INCLUDE REGEX "^\"")
            list(APPEND reached ${inner})
            list(APPEND quoted ${inner_quoted})
            break()
          endif()
        endforeach()
      endif()
    endforeach()
    list(REMOVE_DUPLICATES reached)
    set(_reached_${units} "${reached}")
    set(_quoted_${units} "${quoted}")
    foreach(inc IN LISTS reached)
      string(MAKE_C_IDENTIFIER "${inc}" key)
      if(NOT DEFINED _count_${key})
        set(_count_${key} 0)
        list(APPEND headers ${inc})
      endif()
      math(EXPR _count_${key} "${_count_${key}} + 1")
    endforeach()
  endforeach()
  # A unit batched with others would meet their Qt headers first.
  get_target_property(batched ${target} UNITY_BUILD)
  if(batched AND units GREATER 0)
    foreach(unit RANGE 1 ${units})
      if("${_quoted_${unit}}" MATCHES "${KORVELLE_PCH_BEFORE_QT}")
        set_source_files_properties(${_path_${unit}} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  if(units LESS KORVELLE_PCH_MIN_UNITS)
    return()
  endif()
  math(EXPR needed "(${units} + 3) / 4")
  if(needed LESS 2)
    set(needed 2)
  endif()
  # The standard library first: some headers expect it to be there already.
  set(first)
  set(then)
  set(with_qt FALSE)
  set(with_occt FALSE)
  foreach(inc IN LISTS headers)
    string(MAKE_C_IDENTIFIER "${inc}" key)
    string(REGEX REPLACE "^<(.*)>$" "\\1" name "${inc}")
    if(name MATCHES "${KORVELLE_PCH_NEVER}")
      continue()
    endif()
    if(_count_${key} LESS needed AND NOT (_count_${key} GREATER_EQUAL 3 AND name MATCHES "${KORVELLE_PCH_HEAVY}"))
      continue()
    endif()
    # A header that may be missing (an optional peer's) is left out quietly.
    set(line "#if __has_include(${inc})\n#include ${inc}\n#endif\n")
    if(name MATCHES "^Q[A-Za-z]")
      set(with_qt TRUE)
    elseif(name MATCHES "\\.hxx$")
      set(with_occt TRUE)
    endif()
    if(name MATCHES "^[a-z_0-9]+$")
      string(APPEND first "${line}")
    else()
      string(APPEND then "${line}")
    endif()
  endforeach()
  if(first STREQUAL "" AND then STREQUAL "")
    return()
  endif()
  # Named by a bracketed include from its own folder, not by its path: the
  # header CMake writes around it then reads the same in every checkout, and
  # ccache serves a fresh clone elsewhere from the cache.
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pch/korvelle_pch_${target}.h
       CONTENT "#pragma once\n${first}${then}" @ONLY)
  target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/pch)
  target_precompile_headers(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:<korvelle_pch_${target}.h>>")
  # A unit that uses no Qt would meet Qt's keyword macros ("emit", "signals")
  # first, as would the headers named above; OpenCASCADE's Handle names clash with OpenMesh's when they come
  # first. Such units keep their own order.
  foreach(unit RANGE 1 ${units})
    set(reached "${_reached_${unit}}")
    set(skip FALSE)
    if(with_qt AND "${_quoted_${unit}}" MATCHES "${KORVELLE_PCH_BEFORE_QT}")
      set(skip TRUE)
    elseif(with_qt AND NOT reached MATCHES "<Q[A-Za-z]")
      set(skip TRUE)
    elseif(with_occt AND reached MATCHES "<OpenMesh/")
      set(skip TRUE)
    endif()
    if(skip)
      # Nor is it batched, where the others' headers would come first too.
      set_source_files_properties(${_path_${unit}} TARGET_DIRECTORY ${target} PROPERTIES
        SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  # ccache caches units that use the header only when it sees it in the
  # preprocessed text. g++ 12 forgets that what a precompiled header holds
  # comes from system headers when it inlines it, and then reports the
  # optimiser's false alarms inside libstdc++'s strings (which it keeps quiet
  # about without the header); the sanitizer builds still check bounds.
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess;-Wno-array-bounds;-Wno-stringop-overflow>")
endfunction()

function(_korvelle_precompile_dir dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    _korvelle_precompile(${target})
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _korvelle_precompile_dir(${subdir})
  endforeach()
endfunction()

function(korvelle_precompile_all)
  _korvelle_precompile_dir(${PROJECT_SOURCE_DIR})
endfunction()

option(KORVELLE_PCH "Precompile each target's common headers" ON)
if(KORVELLE_PCH)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL korvelle_precompile_all)
endif()

# ccache serves units that use a precompiled header only when told the header
# may be newer than the unit and its macros and time stamps may differ; said
# here as well as in ./test.sh, so every way of building hits the cache.
set(KORVELLE_CCACHE_SLOPPINESS pch_defines,time_macros,include_file_mtime,include_file_ctime)
if(KORVELLE_PCH)
  foreach(lang C CXX)
    if(CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "ccache" AND NOT CMAKE_${lang}_COMPILER_LAUNCHER MATCHES "SLOPPINESS")
      # Whatever sloppiness the environment asks for as well.
      string(REPLACE "," ";" sloppiness "$ENV{CCACHE_SLOPPINESS},${KORVELLE_CCACHE_SLOPPINESS}")
      list(REMOVE_ITEM sloppiness "")
      list(REMOVE_DUPLICATES sloppiness)
      string(REPLACE ";" "," sloppiness "${sloppiness}")
      set(CMAKE_${lang}_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=${sloppiness} ${CMAKE_${lang}_COMPILER_LAUNCHER})
    endif()
  endforeach()
endif()

# Calls inside a shared library bind to its own functions when it is linked,
# not through the symbol scope when it is loaded; libraries nothing refers to
# are not recorded as needed, so loading maps only what is used.
foreach(kind SHARED MODULE EXE)
  string(APPEND CMAKE_${kind}_LINKER_FLAGS " -Wl,--as-needed")
endforeach()
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,-Bsymbolic-functions")
