# Shared helpers for the project's targets.

set(KORVELLE_TEST_DATA_DIR ${PROJECT_SOURCE_DIR}/tests/data)
# The test programs' sources compile this many to a unit: each unit parses the
# project's headers and instantiates the assertion templates once for all of
# them, which halves the tests' compile time (16 a unit take a fifth less
# CPU than 8). 1 compiles each on its own.
set(KORVELLE_TEST_BATCH 16 CACHE STRING "Test sources compiled together in one unit")
# Test programs (by label) whose sources compile at most 8 to a unit: in
# larger units file-local names of theirs would meet another source's.
set(KORVELLE_TESTS_IN_SMALL_BATCHES vtlcam ulvarcore vtlgui vtltask taskdataaddon smartaddon vtlvisual)
# The libraries' and plug-ins' sources compile this many to a unit, as the
# tests' do (16 a unit take a fourteenth less CPU than 8);
# scripts/check-batches.py (run as a test) finds what one source of a unit
# would do to the others. 1 compiles each on its own.
set(KORVELLE_SRC_BATCH 16 CACHE STRING "Library and plug-in sources compiled together in one unit")
# Libraries whose sources compile at most 8 to a unit: in larger units
# file-local names of theirs would meet another source's.
set(KORVELLE_SRC_IN_SMALL_BATCHES vtlgui vtltask vtlgeom vtlrob)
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

# Compiles <target>'s sources <size> to a unit, at most 8 when <name> is in
# the list <small> (names whose file-local names would meet in larger
# units); <out> is TRUE when they are batched at all.
function(_korvelle_unity target name size small out)
  if(name IN_LIST ${small} AND size GREATER 8)
    set(size 8)
  endif()
  set(${out} FALSE PARENT_SCOPE)
  if(size GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
    # A batched source is included, so g++ judges its file-local types used in
    # its classes as a header's would be (shared between units), which they are not.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# korvelle_batch(<target>)
# Compiles the target's sources in batches of KORVELLE_SRC_BATCH; the
# sources that korvelle_separate names, and Qt's generated ones, on their own.
function(korvelle_batch target)
  _korvelle_unity(${target} ${target} ${KORVELLE_SRC_BATCH} KORVELLE_SRC_IN_SMALL_BATCHES batched)
  if(batched)
    # Qt adds its generated sources when the folder is done; a deferred call
    # reads its arguments when it runs, hence the target's name spelt out.
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _korvelle_batch_own_sources [[${target}]])")
  endif()
endfunction()

# Sources written by the build (moc, rcc, QML's compiled files and type
# registrations) are not read before they are batched: they compile alone.
function(_korvelle_batch_own_sources target)
  _korvelle_source_paths(${target} paths)
  foreach(source path IN ZIP_LISTS paths_named paths)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE generated)
    if(generated OR NOT EXISTS ${path})
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# The full paths of <target>'s sources, <out>_named the names they were
# given; <out>_unknown is TRUE when some are named by generator expressions
# (left out: their paths are known only later).
function(_korvelle_source_paths target out)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(paths)
  set(named)
  set(unknown FALSE)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      set(unknown TRUE)
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    list(APPEND paths ${path})
    list(APPEND named ${source})
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
  set(${out}_named ${named} PARENT_SCOPE)
  set(${out}_unknown ${unknown} PARENT_SCOPE)
endfunction()

# moc runs for every target (CMAKE_AUTOMOC). A source includes the moc code
# of the header named after it ("moc_<Name>.cpp"), which it compiles with the
# headers it has already read; what no source includes moc compiles in one
# more unit. <out> is TRUE when that unit holds code: a header of <target>
# (listed, or beside a source with its name) declares a Qt object and no
# source includes its moc code. The files are read when CMake configures.
function(_korvelle_moc_needed target out)
  set(${out} TRUE PARENT_SCOPE)
  get_target_property(names ${target} AUTOMOC_MACRO_NAMES)
  list(APPEND names Q_OBJECT Q_GADGET Q_NAMESPACE)
  list(REMOVE_DUPLICATES names)
  list(JOIN names "|" names)
  _korvelle_source_paths(${target} paths)
  if(paths_unknown)
    return()
  endif()
  set(included)
  set(declaring)
  foreach(path IN LISTS paths)
    # A source written by the build (a QML plug-in's class) is not read yet.
    if(NOT EXISTS ${path})
      return()
    endif()
    set(headers)
    if(path MATCHES "^(.*)\\.(cpp|cc|cxx)$")
      set(base ${CMAKE_MATCH_1})
      file(STRINGS ${path} lines REGEX "#[ \t]*include[ \t]*[<\"]moc_[^>\"]*[>\"]")
      foreach(line IN LISTS lines)
        if(line MATCHES "[<\"](moc_[^>\"]*)[>\"]")
          list(APPEND included ${CMAKE_MATCH_1})
        endif()
      endforeach()
      foreach(ext .h .hpp .hxx .hh _p.h)
        list(APPEND headers ${base}${ext})
      endforeach()
    else()
      set(headers ${path})
    endif()
    foreach(header IN LISTS headers)
      if(EXISTS ${header})
        file(STRINGS ${header} found REGEX "${names}" LIMIT_COUNT 1)
        if(found)
          list(APPEND declaring ${header})
        endif()
      endif()
    endforeach()
  endforeach()
  foreach(header IN LISTS declaring)
    cmake_path(GET header STEM LAST_ONLY stem)
    if(NOT "moc_${stem}.cpp" IN_LIST included)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# The folder where AUTOMOC writes <target>'s files.
function(_korvelle_autogen_dir target out)
  get_target_property(autogen ${target} AUTOGEN_BUILD_DIR)
  if(NOT autogen)
    get_target_property(binary ${target} BINARY_DIR)
    set(autogen ${binary}/${target}_autogen)
  endif()
  set(${out} ${autogen} PARENT_SCOPE)
endfunction()

# With the target's precompiled header, a moc unit that holds no code still
# loads the header (0.3-3 s of CPU each in the test programs): such a unit
# goes without it. Should a header come to declare a Qt object after the
# configure, its moc code is still compiled, only without the header until then.
function(_korvelle_moc_unit target)
  _korvelle_moc_needed(${target} needed)
  if(needed)
    return()
  endif()
  _korvelle_autogen_dir(${target} autogen)
  set_source_files_properties(${autogen}/mocs_compilation.cpp TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# AUTOMOC writes the moc code that a source from outside the target's folder
# includes into a folder named after the source's place below src/, which
# the compiler does not search: the target searches it.
function(_korvelle_moc_include_dirs target)
  get_target_property(dir ${target} SOURCE_DIR)
  _korvelle_autogen_dir(${target} autogen)
  _korvelle_source_paths(${target} paths)
  set(dirs)
  foreach(path IN LISTS paths)
    cmake_path(IS_PREFIX dir "${path}" NORMALIZE own)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE ours)
    if(own OR NOT ours OR NOT path MATCHES "\\.(cpp|cc|cxx)$" OR NOT EXISTS ${path})
      continue()
    endif()
    file(STRINGS ${path} found REGEX "#[ \t]*include[ \t]*\"moc_[^\"]*\"" LIMIT_COUNT 1)
    if(found)
      cmake_path(GET path PARENT_PATH here)
      cmake_path(RELATIVE_PATH here BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/src OUTPUT_VARIABLE below)
      list(APPEND dirs ${autogen}/include/${below})
    endif()
  endforeach()
  if(dirs)
    list(REMOVE_DUPLICATES dirs)
    set_property(TARGET ${target} APPEND PROPERTY INCLUDE_DIRECTORIES ${dirs})
  endif()
endfunction()

# QML's compiled files (bytecode tables, and the few bindings compiled ahead of
# time into calls of the engine) compile at -O1: a tenth less CPU than -O2,
# and the window starts as fast. They compile sixteen to a unit: each is
# small and spends most of its time parsing the same engine headers, and
# each keeps its names in a namespace of its own, so they cannot meet. The
# units only include the files, which the build writes before it compiles
# any of the target's units.
set(KORVELLE_QMLCACHE_BATCH 16 CACHE STRING "QML compiled files compiled together in one unit")
function(_korvelle_qmlcache_units target)
  _korvelle_source_paths(${target} paths)
  set(files)
  foreach(source path IN ZIP_LISTS paths_named paths)
    if(path MATCHES "/\\.rcc/qmlcache/.*\\.cpp$")
      if(KORVELLE_QMLCACHE_BATCH GREATER 1 AND NOT path MATCHES "_qmlcache_loader\\.cpp$")
        list(APPEND files ${path})
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
      else()
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -O1)
      endif()
    endif()
  endforeach()
  list(LENGTH files count)
  if(count EQUAL 0)
    return()
  endif()
  get_target_property(binary ${target} BINARY_DIR)
  set(batch 0)
  set(text "")
  set(in_batch 0)
  set(done 0)
  foreach(file IN LISTS files)
    string(APPEND text "#include \"${file}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    math(EXPR done "${done} + 1")
    if(in_batch EQUAL KORVELLE_QMLCACHE_BATCH OR done EQUAL count)
      set(unit ${binary}/${target}_qmlcache_${batch}.cpp)
      # Written only when it changes, so that configuring again rebuilds nothing.
      set(old "")
      if(EXISTS ${unit})
        file(READ ${unit} old)
      endif()
      if(NOT old STREQUAL text)
        file(WRITE ${unit} "${text}")
      endif()
      target_sources(${target} PRIVATE ${unit})
      set_source_files_properties(${unit} TARGET_DIRECTORY ${target} PROPERTIES
        COMPILE_OPTIONS -O1 SKIP_AUTOGEN ON SKIP_UNITY_BUILD_INCLUSION ON)
      math(EXPR batch "${batch} + 1")
      set(text "")
      set(in_batch 0)
    endif()
  endforeach()
endfunction()

# The units the build writes, of every target.
# The targets that compile, of folder <dir> and the folders below it.
function(_korvelle_build_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY|STATIC_LIBRARY|OBJECT_LIBRARY)$" AND NOT imported)
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _korvelle_build_targets(${subdir} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_korvelle_generated_units dir)
  _korvelle_build_targets(${dir} targets)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
      _korvelle_moc_unit(${target})
      _korvelle_moc_include_dirs(${target})
    endif()
    _korvelle_qmlcache_units(${target})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _korvelle_generated_units ${PROJECT_SOURCE_DIR})

# The log folder of every test process: the tests' own, in the build.
set(KORVELLE_TEST_LOG_ENV "KORVELLE_LOG_DIR=${CMAKE_BINARY_DIR}/tests/logs;KORVELLE_CACHE_DIR=${CMAKE_BINARY_DIR}/tests/cache")

# korvelle_tests(<target> SOURCES ... [LIBS ...] [OWN_MAIN] [ENVIRONMENT ...]
#                [SUITES_BY_TEST <suite>...])
# The GoogleTest executable <target>_tests, registered with CTest under the
# label <target>. Qt tests run offscreen unless they set their own platform.
# Its sources compile in batches (see KORVELLE_TEST_BATCH); korvelle_separate
# names those that compile on their own.
# ctest runs the program's tests one suite to a process (the program's start,
# and a window its suite's fixture opens once, are then shared by the suite's
# tests), except for the suites SUITES_BY_TEST names, whose tests each run in
# a process of their own (the caller says why: a window test that leaves the
# shared main window in a state the next does not expect, one that needs a
# process where nothing was drawn yet, one that shuts the plug-ins down).
# Run whole, a program with main window tests runs each window suite in a
# process of its own in the same way, those suites a process a test
# (tests/support/MainWindowDriver.h).
function(korvelle_tests target)
  cmake_parse_arguments(ARG "OWN_MAIN" "RESOURCE_LOCK" "SOURCES;LIBS;ENVIRONMENT;SUITES_BY_TEST" ${ARGN})
  set(exe ${target}_tests)
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  # The tests' own code is assertions and fixtures: optimising it costs most of
  # its compile time and saves none of the run's (the code under test keeps
  # -O2). -Og compiles in a sixth less CPU than -O1; reference computations
  # that a test program runs for long (brute-force distances over random
  # shapes) go to a library of its own compiled -O3, which runs them several times
  # faster.
  target_compile_options(${exe} PRIVATE -Og)
  _korvelle_unity(${exe} ${target} ${KORVELLE_TEST_BATCH} KORVELLE_TESTS_IN_SMALL_BATCHES batched)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${exe} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${exe} PRIVATE
    KORVELLE_TEST_DATA_DIR="${KORVELLE_TEST_DATA_DIR}"
    KORVELLE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Test programs with the same flags share one precompiled header.
  set_target_properties(${exe} PROPERTIES KORVELLE_SHARE_PCH ON)
  # Tests run through "cmake -E env": a list-valued ENVIRONMENT property loses
  # all but its first entry on its way through test discovery. Their logs and
  # kept body verdicts go to the build's folder, never the user's; a test's
  # own entries come last and win.
  set_target_properties(${exe} PROPERTIES CROSSCOMPILING_EMULATOR
    "${CMAKE_COMMAND};-E;env;QT_QPA_PLATFORM=offscreen;${KORVELLE_TEST_LOG_ENV};${ARG_ENVIRONMENT}")
  # Tests sharing something outside their process (the display's clipboard)
  # name it as a lock, so ctest never runs two of them at once.
  _korvelle_suite_tests(${exe} ${target} "${ARG_RESOURCE_LOCK}" "${ARG_SUITES_BY_TEST}")
  # The program reads those suites from a source of its own.
  if(ARG_SUITES_BY_TEST)
    list(JOIN ARG_SUITES_BY_TEST ":" by_test)
    set(listing "${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites_by_test.cpp")
    file(CONFIGURE OUTPUT "${listing}" CONTENT
      "// Generated by korvelle_tests from its SUITES_BY_TEST.\nnamespace korvelle::test {\nextern const char* const kSuitesByTest;\nconst char* const kSuitesByTest = \"${by_test}\";\n}\n")
    set_source_files_properties("${listing}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_AUTOGEN ON)
    target_sources(${exe} PRIVATE "${listing}")
  endif()
endfunction()

# Registers <exe>'s tests with ctest one suite a test, or one test a test for
# the suites <by_test> names (cmake/SuiteTests.cmake), listed when ctest
# starts, again whenever the program or the script is new.
function(_korvelle_suite_tests exe label lock by_test)
  get_target_property(executor ${exe} CROSSCOMPILING_EMULATOR)
  set(words)
  foreach(word IN LISTS executor)
    if(NOT word STREQUAL "")
      string(APPEND words " [==[${word}]==]")
    endif()
  endforeach()
  set(suites)
  foreach(suite IN LISTS by_test)
    string(APPEND suites " [==[${suite}]==]")
  endforeach()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites")
  string(CONCAT content
    "if(EXISTS [==[$<TARGET_FILE:${exe}>]==])\n"
    "  if(NOT EXISTS [==[${base}.cmake]==] OR\n"
    "     NOT [==[${base}.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${exe}>]==] OR\n"
    "     NOT [==[${base}.cmake]==] IS_NEWER_THAN [==[${PROJECT_SOURCE_DIR}/cmake/SuiteTests.cmake]==] OR\n"
    "     NOT [==[${base}.cmake]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    include([==[${PROJECT_SOURCE_DIR}/cmake/SuiteTests.cmake]==])\n"
    "    korvelle_suite_tests(EXECUTABLE [==[$<TARGET_FILE:${exe}>]==] EXECUTOR${words}\n"
    "      WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==] LABEL [==[${label}]==]\n"
    "      TIMEOUT ${KORVELLE_TEST_TIMEOUT} RESOURCE_LOCK [==[${lock}]==] BY_TEST${suites}\n"
    "      OUTPUT [==[${base}.cmake]==])\n"
    "  endif()\n"
    "  include([==[${base}.cmake]==])\n"
    "else()\n"
    "  add_test(${exe}_NOT_BUILT ${exe}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# korvelle_separate(<source> ...)
# Sources of this folder's targets that compile on their own, not batched:
# file-local names of theirs (constants, helpers, aliases) would meet those of
# another source in the same unit.
function(korvelle_separate)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# korvelle_add_catalogue(<target> <ts file>)
# The translation catalogue built from <ts file> (relative to this folder),
# as ":/i18n/<name>.qm" in the target's resources: a catalogue inside the file
# it translates cannot be left behind when that file is copied or installed.
function(korvelle_add_catalogue target source)
  find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
  get_filename_component(source ${source} ABSOLUTE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_i18n)
  set_source_files_properties(${source} PROPERTIES OUTPUT_LOCATION ${output})
  qt_add_lrelease(${target} TS_FILES ${source} QM_FILES_OUTPUT_VARIABLE qm_files)
  qt_add_resources(${target} ${target}_catalogue
    PREFIX /i18n
    BASE ${output}
    FILES ${qm_files})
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
# heavy ones below that three reach. Targets of fewer than six sources keep
# compiling without one, and so does a header that fewer than five of the
# compiler's runs would use (sources batched together are one run; Qt's
# generated sources and moc's are one each): making the header costs as much
# as compiling two to four units without it, which it saves only over more
# of them. A target with the property KORVELLE_NO_PCH set does without one
# too. The list is written to the build folder only when it changes, so a
# reconfigure rebuilds nothing.
set(KORVELLE_PCH_MIN_SOURCES 6)
set(KORVELLE_PCH_MIN_UNITS 5)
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

# The units of <target> and the bracketed headers each reaches, kept as global
# properties for choosing its header: _kp_<target>_units, per unit i its path,
# reached and quoted headers, and the headers with how many units reach them.
function(_korvelle_pch_scan target)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  get_target_property(test ${target} KORVELLE_SHARE_PCH)
  set(units 0)
  set(generated 0)
  set(headers)
  set(before_qt)
  set(with_qt FALSE)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR source MATCHES "\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    # Sources from outside the project (Scintilla's) are compiled as they
    # come; generated ones (a build folder may sit inside the checkout) are
    # left out, or a configure after a build would choose another header.
    if(NOT EXISTS ${path} OR NOT path MATCHES "^${PROJECT_SOURCE_DIR}/" OR path MATCHES "^${PROJECT_BINARY_DIR}/")
      # Qt's generated sources (QML compiled to C++, type registrations)
      # use the target's header too.
      if(NOT EXISTS ${path} OR path MATCHES "^${PROJECT_BINARY_DIR}/")
        math(EXPR generated "${generated} + 1")
      endif()
      continue()
    endif()
    math(EXPR units "${units} + 1")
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
    set_property(GLOBAL PROPERTY _kp_${target}_path_${units} ${path})
    set_property(GLOBAL PROPERTY _kp_${target}_reached_${units} "${reached}")
    set_property(GLOBAL PROPERTY _kp_${target}_quoted_${units} "${quoted}")
    foreach(inc IN LISTS reached)
      string(MAKE_C_IDENTIFIER "${inc}" key)
      if(NOT DEFINED _count_${key})
        set(_count_${key} 0)
        list(APPEND headers ${inc})
      endif()
      math(EXPR _count_${key} "${_count_${key}} + 1")
    endforeach()
    if("${quoted}" MATCHES "${KORVELLE_PCH_BEFORE_QT}")
      list(APPEND before_qt ${path})
    endif()
    if(test AND NOT with_qt)
      _korvelle_reaches_qt(${path} with_qt)
    endif()
  endforeach()
  # A unit batched with others would meet their Qt headers first; in a test
  # program none of whose units reaches Qt, at any depth, there are none.
  get_target_property(batched ${target} UNITY_BUILD)
  if(batched AND before_qt AND (NOT test OR with_qt OR generated GREATER 0))
    set_source_files_properties(${before_qt} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  set(counts)
  foreach(inc IN LISTS headers)
    string(MAKE_C_IDENTIFIER "${inc}" key)
    list(APPEND counts ${_count_${key}})
  endforeach()
  set_property(GLOBAL PROPERTY _kp_${target}_units ${units})
  set_property(GLOBAL PROPERTY _kp_${target}_generated ${generated})
  set_property(GLOBAL PROPERTY _kp_${target}_headers "${headers}")
  set_property(GLOBAL PROPERTY _kp_${target}_counts "${counts}")
endfunction()

# Headers a target reads differently from the next even with the same flags
# (QtTest's reads the test's own folders from macros): kept out of a header
# that several targets share.
set(KORVELLE_PCH_OWN "^(QTest|QtTest|QSignalSpy)")

# The header for the units of the targets named: the lines to write, whether
# it holds Qt and OpenCASCADE, and the heavy libraries it holds. One shared by
# several targets takes a heavy header only when an eighth of all their units
# reach it: every unit pays for loading what the header holds.
function(_korvelle_pch_choose out_text out_qt out_occt out_heavy)
  set(units 0)
  set(headers)
  foreach(target IN LISTS ARGN)
    get_property(n GLOBAL PROPERTY _kp_${target}_units)
    math(EXPR units "${units} + ${n}")
    get_property(names GLOBAL PROPERTY _kp_${target}_headers)
    get_property(counts GLOBAL PROPERTY _kp_${target}_counts)
    foreach(inc count IN ZIP_LISTS names counts)
      string(MAKE_C_IDENTIFIER "${inc}" key)
      if(NOT DEFINED _count_${key})
        set(_count_${key} 0)
        list(APPEND headers ${inc})
      endif()
      math(EXPR _count_${key} "${_count_${key}} + ${count}")
    endforeach()
  endforeach()
  list(LENGTH ARGN shared)
  math(EXPR needed "(${units} + 3) / 4")
  if(needed LESS 2)
    set(needed 2)
  endif()
  set(heavy_needed 3)
  if(shared GREATER 1)
    math(EXPR heavy_needed "(${units} + 7) / 8")
    if(heavy_needed LESS 3)
      set(heavy_needed 3)
    endif()
  endif()
  # The standard library first: some headers expect it to be there already.
  set(first)
  set(then)
  set(heavy)
  set(with_qt FALSE)
  set(with_occt FALSE)
  foreach(inc IN LISTS headers)
    string(MAKE_C_IDENTIFIER "${inc}" key)
    string(REGEX REPLACE "^<(.*)>$" "\\1" name "${inc}")
    if(name MATCHES "${KORVELLE_PCH_NEVER}" OR (shared GREATER 1 AND name MATCHES "${KORVELLE_PCH_OWN}"))
      continue()
    endif()
    if(name MATCHES "${KORVELLE_PCH_HEAVY}" AND _count_${key} GREATER_EQUAL heavy_needed)
      # Named by the library: its headers mostly share what costs.
      string(REGEX REPLACE "^Qt?(Quick|Qml)$" "QtQuick" family "${CMAKE_MATCH_1}")
      list(APPEND heavy ${family})
    elseif(_count_${key} LESS needed)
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
  set(${out_text} "${first}${then}" PARENT_SCOPE)
  set(${out_qt} ${with_qt} PARENT_SCOPE)
  set(${out_occt} ${with_occt} PARENT_SCOPE)
  list(REMOVE_DUPLICATES heavy)
  set(${out_heavy} "${heavy}" PARENT_SCOPE)
endfunction()

# Writes the header <owner>'s precompiled header is made from. Named by a
# bracketed include from its own folder, not by its path: the header CMake
# writes around it then reads the same in every checkout, and ccache serves a
# fresh clone elsewhere from the cache.
function(_korvelle_pch_write owner text)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pch/korvelle_pch_${owner}.h
       CONTENT "#pragma once\n${text}" @ONLY)
  target_include_directories(${owner} PRIVATE ${PROJECT_BINARY_DIR}/pch)
  target_precompile_headers(${owner} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:<korvelle_pch_${owner}.h>>")
endfunction()

# Whether <file> reaches a Qt header through the project's headers it
# includes, at any depth; read once per configure.
function(_korvelle_reaches_qt file out)
  get_property(known GLOBAL PROPERTY _korvelle_qt_${file} SET)
  if(NOT known)
    # Marked before the walk, so headers that include each other end it.
    set_property(GLOBAL PROPERTY _korvelle_qt_${file} FALSE)
    _korvelle_bracket_includes(${file} incs)
    set(found FALSE)
    if("${incs}" MATCHES "<Q[A-Za-z]")
      set(found TRUE)
    else()
      cmake_path(GET file PARENT_PATH here)
      foreach(inc IN LISTS incs)
        if(NOT inc MATCHES "^\"(.+)\"$")
          continue()
        endif()
        set(name ${CMAKE_MATCH_1})
        foreach(root ${here} ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
          if(EXISTS ${root}/${name})
            cmake_path(ABSOLUTE_PATH name BASE_DIRECTORY ${root} NORMALIZE OUTPUT_VARIABLE header)
            _korvelle_reaches_qt(${header} found)
            break()
          endif()
        endforeach()
        if(found)
          break()
        endif()
      endforeach()
    endif()
    set_property(GLOBAL PROPERTY _korvelle_qt_${file} ${found})
  endif()
  get_property(found GLOBAL PROPERTY _korvelle_qt_${file})
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Whether unit <unit> of <target> keeps its own order of headers, not the
# precompiled header's (see below); <out>_qt is TRUE when only for want of Qt.
# A test program's unit counts as using Qt when any of the project's headers
# it includes does, at any depth: it meets Qt's macros before its code anyway.
function(_korvelle_pch_skips target unit with_qt with_occt out)
  get_property(reached GLOBAL PROPERTY _kp_${target}_reached_${unit})
  get_property(quoted GLOBAL PROPERTY _kp_${target}_quoted_${unit})
  set(skip FALSE)
  set(no_qt FALSE)
  if(with_qt AND "${quoted}" MATCHES "${KORVELLE_PCH_BEFORE_QT}")
    set(skip TRUE)
  elseif(with_qt AND NOT reached MATCHES "<Q[A-Za-z]")
    set(skip TRUE)
    get_target_property(test ${target} KORVELLE_SHARE_PCH)
    if(test)
      get_property(path GLOBAL PROPERTY _kp_${target}_path_${unit})
      _korvelle_reaches_qt(${path} deep)
      if(deep)
        set(skip FALSE)
      endif()
    endif()
    set(no_qt ${skip})
  endif()
  if(NOT skip AND with_occt AND reached MATCHES "<OpenMesh/")
    set(skip TRUE)
    set(no_qt FALSE)
  endif()
  set(${out} ${skip} PARENT_SCOPE)
  set(${out}_qt ${no_qt} PARENT_SCOPE)
endfunction()

# How many times the compiler runs with a header of <target>'s (its batches
# count once each); Qt's generated sources and moc's compilation use the
# header when it holds Qt.
function(_korvelle_pch_runs target with_qt with_occt out)
  get_property(units GLOBAL PROPERTY _kp_${target}_units)
  get_target_property(batched ${target} UNITY_BUILD)
  get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
  if(NOT batched OR NOT size GREATER 1)
    set(size 1)
  endif()
  set(together 0)
  set(alone 0)
  foreach(unit RANGE 1 ${units})
    _korvelle_pch_skips(${target} ${unit} ${with_qt} ${with_occt} skip)
    if(skip)
      continue()
    endif()
    get_property(path GLOBAL PROPERTY _kp_${target}_path_${unit})
    get_source_file_property(apart ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(size GREATER 1 AND NOT apart)
      math(EXPR together "${together} + 1")
    else()
      math(EXPR alone "${alone} + 1")
    endif()
  endforeach()
  math(EXPR runs "(${together} + ${size} - 1) / ${size} + ${alone}")
  if(with_qt)
    get_property(generated GLOBAL PROPERTY _kp_${target}_generated)
    get_target_property(moc ${target} AUTOMOC)
    math(EXPR runs "${runs} + ${generated}")
    if(moc)
      _korvelle_moc_needed(${target} moc)
    endif()
    if(moc)
      math(EXPR runs "${runs} + 1")
    endif()
  endif()
  set(${out} ${runs} PARENT_SCOPE)
endfunction()

# The units of <target> that a header with Qt or OpenCASCADE would leave
# out compile apart even when the target has none: its batches stay the ones
# that scripts/check-batches.py found clean, whether or not a header is made.
function(_korvelle_pch_apart target with_qt with_occt)
  _korvelle_pch_leave_out(${target} ${with_qt} ${with_occt} FALSE)
endfunction()

# <target>'s units that keep their own order of headers: apart from the
# others, and without the precompiled header when <with_header>. A test
# program's units left out only for want of Qt compile together among
# themselves instead (none of them reads Qt's macros, and they share the rest
# of their headers as much as the others do).
function(_korvelle_pch_leave_out target with_qt with_occt with_header)
  get_property(units GLOBAL PROPERTY _kp_${target}_units)
  get_target_property(test ${target} KORVELLE_SHARE_PCH)
  get_target_property(batched ${target} UNITY_BUILD)
  set(without_qt)
  foreach(unit RANGE 1 ${units})
    _korvelle_pch_skips(${target} ${unit} ${with_qt} ${with_occt} skip)
    if(NOT skip)
      continue()
    endif()
    get_property(path GLOBAL PROPERTY _kp_${target}_path_${unit})
    if(test AND batched AND skip_qt)
      get_source_file_property(alone ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      if(NOT alone)
        list(APPEND without_qt ${path})
        continue()
      endif()
    endif()
    if(with_header)
      set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  list(LENGTH without_qt count)
  if(count EQUAL 1)
    set_source_files_properties(${without_qt} TARGET_DIRECTORY ${target} PROPERTIES
      SKIP_PRECOMPILE_HEADERS ${with_header} SKIP_UNITY_BUILD_INCLUSION ON)
  elseif(count GREATER 1)
    _korvelle_batch_groups(${target} "${without_qt}")
  endif()
endfunction()

# <target>'s batches formed here rather than by CMake (which applies the
# precompiled header to every batch): first those of the units that use the
# header, in the target's order, then those of <without>, whose batches
# compile without it.
function(_korvelle_batch_groups target without)
  get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
  _korvelle_source_paths(${target} paths)
  set(with)
  foreach(path IN LISTS paths)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE generated)
    if(generated OR NOT EXISTS ${path} OR NOT path MATCHES "\\.(cpp|cc|cxx)$" OR path IN_LIST without)
      continue()
    endif()
    get_source_file_property(alone ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(NOT alone)
      list(APPEND with ${path})
    endif()
  endforeach()
  get_target_property(binary ${target} BINARY_DIR)
  set(group 0)
  foreach(kind with without)
    set(filled 0)
    foreach(path IN LISTS ${kind})
      if(filled EQUAL size)
        math(EXPR group "${group} + 1")
        set(filled 0)
      endif()
      set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
      math(EXPR filled "${filled} + 1")
      if(kind STREQUAL "without")
        set_source_files_properties(${binary}/CMakeFiles/${target}.dir/Unity/unity_${group}_cxx.cxx
          TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
    if(filled GREATER 0)
      math(EXPR group "${group} + 1")
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

# <target>'s units use the precompiled header of <owner> (itself or the
# target making a shared one).
function(_korvelle_pch_use target owner with_qt with_occt)
  if(NOT owner STREQUAL target)
    target_include_directories(${target} PRIVATE ${PROJECT_BINARY_DIR}/pch)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
  # A unit that uses no Qt would meet Qt's keyword macros ("emit", "signals")
  # first, as would the headers named above; OpenCASCADE's Handle names clash with OpenMesh's when they come
  # first. Such units keep their own order, and are not batched with the
  # others, whose headers would come first too.
  _korvelle_pch_leave_out(${target} ${with_qt} ${with_occt} TRUE)
  # ccache caches units that use the header only when it sees it in the
  # preprocessed text. g++ 12 forgets that what a precompiled header holds
  # comes from system headers when it inlines it, and then reports the
  # optimiser's false alarms inside libstdc++'s strings (which it keeps quiet
  # about without the header); the sanitizer builds still check bounds.
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess;-Wno-array-bounds;-Wno-stringop-overflow>")
endfunction()

# A target's own precompiled header, when its units reach anything worth it.
function(_korvelle_precompile target)
  _korvelle_pch_choose(text with_qt with_occt heavy ${target})
  if(text STREQUAL "")
    return()
  endif()
  _korvelle_pch_runs(${target} ${with_qt} ${with_occt} runs)
  if(runs LESS KORVELLE_PCH_MIN_UNITS)
    _korvelle_pch_apart(${target} ${with_qt} ${with_occt})
    return()
  endif()
  _korvelle_pch_write(${target} "${text}")
  _korvelle_pch_use(${target} ${target} ${with_qt} ${with_occt})
endfunction()

# What decides whether one precompiled header serves <target> as it would
# one made for it: g++ checks that the macros it was made with are defined the
# same, but not the code generation options, so those must be the same; they
# come from the target and from the usage requirements of what it links.
function(_korvelle_pch_key target out)
  set(key)
  foreach(prop TYPE POSITION_INDEPENDENT_CODE CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN COMPILE_OPTIONS CXX_STANDARD)
    get_target_property(value ${target} ${prop})
    string(APPEND key "${prop}=${value}|")
  endforeach()
  get_target_property(queue ${target} LINK_LIBRARIES)
  set(seen)
  set(usage)
  while(queue)
    list(POP_FRONT queue lib)
    string(REGEX REPLACE "^\\$<BUILD_INTERFACE:(.*)>$" "\\1" lib "${lib}")
    if(lib MATCHES "^\\$<LINK_ONLY:" OR lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    if(NOT TARGET ${lib})
      # Imported in another folder, so not readable from here. Of those,
      # OpenMP's adds a code generation option (-fopenmp): its name stands
      # for it. The others (OpenCASCADE's, PCL's) add include folders and
      # macros, which g++ checks itself.
      if(lib MATCHES "^OpenMP::")
        list(APPEND usage "LIB=${lib}")
      endif()
      continue()
    endif()
    foreach(prop INTERFACE_COMPILE_OPTIONS INTERFACE_COMPILE_DEFINITIONS INTERFACE_POSITION_INDEPENDENT_CODE)
      get_target_property(value ${lib} ${prop})
      if(value)
        list(APPEND usage "${prop}=${value}")
      endif()
    endforeach()
    get_target_property(next ${lib} INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND queue ${next})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES usage)
  list(SORT usage)
  string(MD5 key "${key}${usage}")
  set(${out} ${key} PARENT_SCOPE)
endfunction()

# One precompiled header for the test programs <members> (same key): made by
# a target of its own with the first member's flags and include folders and
# only the macros every member defines alike, so that it depends on nothing
# being built first. A member whose own header would hold a heavy library the
# shared one leaves out keeps its own. Returns the members left.
function(_korvelle_pch_share out)
  set(members ${ARGN})
  _korvelle_pch_choose(text with_qt with_occt heavy ${members})
  set(joined)
  set(left)
  foreach(member IN LISTS members)
    _korvelle_pch_choose(own own_qt own_occt own_heavy ${member})
    set(covered TRUE)
    foreach(inc IN LISTS own_heavy)
      if(NOT inc IN_LIST heavy)
        set(covered FALSE)
      endif()
    endforeach()
    if(covered)
      list(APPEND joined ${member})
    else()
      list(APPEND left ${member})
    endif()
  endforeach()
  list(LENGTH joined count)
  if(count LESS 2)
    set(${out} ${members} PARENT_SCOPE)
    return()
  endif()
  _korvelle_pch_choose(text with_qt with_occt heavy ${joined})
  set(runs 0)
  foreach(member IN LISTS joined)
    _korvelle_pch_runs(${member} ${with_qt} ${with_occt} own)
    math(EXPR runs "${runs} + ${own}")
  endforeach()
  if(runs LESS KORVELLE_PCH_MIN_UNITS)
    set(${out} ${members} PARENT_SCOPE)
    return()
  endif()
  list(GET joined 0 template)
  set(owner ${template}_shared_pch)
  # Macros that only some members define, or that differ for each (QtTest's
  # folders), stay out: a header made with a macro serves only units that define it alike.
  set(common)
  set(first TRUE)
  foreach(member IN LISTS joined)
    get_target_property(defs ${member} COMPILE_DEFINITIONS)
    if(first)
      set(common ${defs})
      set(first FALSE)
    else()
      set(kept)
      foreach(def IN LISTS common)
        if(def IN_LIST defs)
          list(APPEND kept ${def})
        endif()
      endforeach()
      set(common ${kept})
    endif()
  endforeach()
  set(own QT_TESTCASE_BUILDDIR QT_TESTCASE_SOURCEDIR)
  get_target_property(defs ${template} COMPILE_DEFINITIONS)
  foreach(def IN LISTS defs)
    if(NOT def IN_LIST common AND def MATCHES "^([A-Za-z_0-9]+)")
      list(APPEND own ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES own)
  list(JOIN own "|" own)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/pch/${owner}.cpp
       CONTENT "// Compiled only to make the precompiled header its test programs share.\n")
  add_library(${owner} OBJECT ${PROJECT_BINARY_DIR}/pch/${owner}.cpp)
  # Made when its programs are: the benchmarks' not by the default build.
  get_target_property(excluded ${template} EXCLUDE_FROM_ALL)
  get_target_property(folder ${template} SOURCE_DIR)
  get_property(folder_excluded DIRECTORY ${folder} PROPERTY EXCLUDE_FROM_ALL)
  if(excluded OR folder_excluded)
    set_target_properties(${owner} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  foreach(prop CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN)
    get_target_property(value ${template} ${prop})
    if(value)
      set_target_properties(${owner} PROPERTIES ${prop} ${value})
    endif()
  endforeach()
  # Position-independent as an executable is, not as a library.
  set(pic)
  get_target_property(value ${template} POSITION_INDEPENDENT_CODE)
  if(value)
    set(pic ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  endif()
  set_target_properties(${owner} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
    POSITION_INDEPENDENT_CODE OFF UNITY_BUILD OFF KORVELLE_NO_PCH ON)
  target_include_directories(${owner} PRIVATE "$<TARGET_PROPERTY:${template},INCLUDE_DIRECTORIES>")
  # The HTTP library's macros (options its pkg-config package adds to the
  # programs that link it) stay out too: g++ refuses a header made with a
  # macro in a unit without it, and the library never goes into the header.
  target_compile_options(${owner} PRIVATE ${pic}
    "$<FILTER:$<TARGET_PROPERTY:${template},COMPILE_OPTIONS>,EXCLUDE,^-DCPPHTTPLIB_>")
  target_compile_definitions(${owner} PRIVATE
    "$<FILTER:$<TARGET_PROPERTY:${template},COMPILE_DEFINITIONS>,EXCLUDE,^(${own})(=|$)>")
  _korvelle_pch_write(${owner} "${text}")
  # CMake writes the header that includes it only when it generates the
  # owner, after it has looked for it from the other folders' targets.
  set(made ${PROJECT_BINARY_DIR}/CMakeFiles/${owner}.dir/cmake_pch.hxx)
  if(NOT EXISTS ${made})
    file(WRITE ${made} "")
  endif()
  foreach(member IN LISTS joined)
    _korvelle_pch_use(${member} ${owner} ${with_qt} ${with_occt})
  endforeach()
  set(${out} ${left} PARENT_SCOPE)
endfunction()

function(_korvelle_precompile_dir dir out)
  _korvelle_build_targets(${dir} targets)
  set(found)
  foreach(target IN LISTS targets)
    get_target_property(skip ${target} KORVELLE_NO_PCH)
    if(NOT skip)
      list(APPEND found ${target})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Test programs whose flags are the same share one precompiled header (their
# headers are much alike, and making one costs as much as compiling several
# of their units), and so do the benchmarks (with the property
# KORVELLE_SHARE_PCH_ANY_SIZE, however few their sources); the other targets
# make their own.
function(korvelle_precompile_all)
  _korvelle_precompile_dir(${PROJECT_SOURCE_DIR} targets)
  set(keys)
  set(small)
  foreach(target IN LISTS targets)
    _korvelle_pch_scan(${target})
    get_property(units GLOBAL PROPERTY _kp_${target}_units)
    get_target_property(shares ${target} KORVELLE_SHARE_PCH)
    if(units LESS KORVELLE_PCH_MIN_SOURCES)
      # Programs of one or two sources each (the benchmarks) share a header
      # made for all of them, and only that. The tests' small programs stay
      # out: their units would dilute the choice of the larger ones' header.
      get_target_property(any_size ${target} KORVELLE_SHARE_PCH_ANY_SIZE)
      if(NOT shares OR NOT any_size)
        continue()
      endif()
      list(APPEND small ${target})
    endif()
    if(shares)
      _korvelle_pch_key(${target} key)
      list(APPEND keys ${key})
      list(APPEND _members_${key} ${target})
    else()
      _korvelle_precompile(${target})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES keys)
  foreach(key IN LISTS keys)
    set(left ${_members_${key}})
    list(LENGTH left count)
    if(count GREATER 1)
      _korvelle_pch_share(left ${left})
    endif()
    foreach(target IN LISTS left)
      if(NOT target IN_LIST small)
        _korvelle_precompile(${target})
      endif()
    endforeach()
  endforeach()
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

# LLVM's linker links the same programs in a quarter to an eighth of the CPU
# time of GNU ld (the largest libraries, plug-ins and programs: 0.07-0.17 s
# against 0.3-1.6 s each).
find_program(KORVELLE_LLD_PROGRAM ld.lld)
option(KORVELLE_LLD "Link with LLVM's linker (lld) when it is installed" ON)
if(KORVELLE_LLD AND KORVELLE_LLD_PROGRAM)
  foreach(kind SHARED MODULE EXE)
    string(APPEND CMAKE_${kind}_LINKER_FLAGS " -fuse-ld=lld")
  endforeach()
endif()
