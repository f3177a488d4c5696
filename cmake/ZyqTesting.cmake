# zyq_add_test_area(AREA LIBS lib...): one GoogleTest binary from every .cpp in tests/AREA, each case registered in
# CTest under its Suite.Case name and labelled AREA; the cases of a suite run in one process. The suites named in
# PER_CASE_SUITES run every case in a process of its own, as death tests do (for a suite whose cases cannot follow
# one another in a process; give the reason beside the name). PLATFORM replaces the plain offscreen platform the
# cases run on (QT_QPA_PLATFORM). The files named in OPTIMIZED keep the build's optimisation: files whose cases spend
# their time in the test's own code (a plain model of the code under test, compared with it after every step), each
# compiled alone and without the precompiled headers, which are made unoptimised.
#
# The test files are compiled ZYQ_TEST_BATCH at a time, each batch one translation unit that includes them (see
# cmake/ZyqBatch.cmake for which files stay alone and how a file opts out).
find_package(GTest REQUIRED)
include(ZyqBatch)
set(ZYQ_TEST_BATCH 16 CACHE STRING "How many test files compile as one unit (1: each alone)")
# The code under test keeps the build's optimisation. The test files themselves, heavy with assertion macros, spend
# three quarters of their compile in the optimiser under the sanitizers: unoptimised they compile in less than half
# the time, and their cases spend their time in the code under test. Line tables (-g1) still give every sanitizer
# report and failed assertion its file and line.
set(ZYQ_TEST_OPTIMIZE -O0 CACHE STRING "Optimisation of the test files (not of the code they test)")

# Under the undefined-behaviour sanitizer the test files' own code leaves out its null and alignment checks, which
# guard every pointer and reference use: they double a test object's size and take a fifth of its compile, and what
# they would find in a test file a plain run reports as well (a null access ends it with the address sanitizer's
# report, at its file and line; x86 reads misaligned data as it is). Every other check stays on there, and the code
# under test keeps them all.
set(_zyq_test_sanitize_options)
if(ZYQ_SANITIZE MATCHES "undefined")
  set(_zyq_test_sanitize_options -fno-sanitize=null,alignment)
endif()

# Compile options of a test binary's own files.
function(zyq_test_compile_options TARGET)
  target_compile_options(${TARGET} PRIVATE ${ZYQ_TEST_OPTIMIZE} -g1 ${_zyq_test_sanitize_options})
endfunction()

# Gives every test program made under DIR and its subfolders the test files' options; support libraries, which the
# benchmarks link too, keep the build's.
function(zyq_test_programs_options DIR)
  get_property(_targets DIRECTORY ${DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_target IN LISTS _targets)
    get_target_property(_type ${_target} TYPE)
    get_target_property(_options ${_target} COMPILE_OPTIONS)
    if(_type STREQUAL "EXECUTABLE" AND NOT "${ZYQ_TEST_OPTIMIZE}" IN_LIST _options)
      zyq_test_compile_options(${_target})
      list(APPEND _options ${ZYQ_TEST_OPTIMIZE})
    endif()
    # The test files' precompiled headers for what compiles with their options and GoogleTest, and links a library
    # of the program, which brings every Qt module the headers need (a test of Qt's core alone has neither its
    # macros nor its include paths).
    get_target_property(_libraries ${_target} LINK_LIBRARIES)
    set(_program_libraries ${_libraries})
    list(REMOVE_ITEM _program_libraries zyq_test_main)
    if("${ZYQ_TEST_OPTIMIZE}" IN_LIST _options AND _libraries MATCHES "(^|;)(GTest::gtest|zyq_test_main|zyq_mainwindow_test_app)(;|$)"
       AND _program_libraries MATCHES "(^|;)zyq_")
      zyq_precompiled_headers(${_target} TEST)
    endif()
  endforeach()
  get_property(_folders DIRECTORY ${DIR} PROPERTY SUBDIRECTORIES)
  foreach(_folder IN LISTS _folders)
    zyq_test_programs_options(${_folder})
  endforeach()
endfunction()
# For a folder that registers a test binary of its own with gtest_discover_tests.
include(GoogleTest)
set(ZYQ_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ZyqTestSuites.cmake)
# Run times of the slow suites, which ctest then starts first.
set(ZYQ_TEST_COST_FILE ${CMAKE_SOURCE_DIR}/tests/suite-costs.txt)
# zyq_test_cost reads it at configure time.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZYQ_TEST_COST_FILE})

function(zyq_add_test_area AREA)
  cmake_parse_arguments(ARG "" "PLATFORM" "LIBS;PER_CASE_SUITES;OPTIMIZED" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zyq_add_test_area(${AREA}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _sources)
    return()
  endif()
  set(_target ${AREA}_tests)
  foreach(_file IN LISTS ARG_OPTIMIZED)
    set_source_files_properties(${_file} PROPERTIES COMPILE_OPTIONS -O2 SKIP_PRECOMPILE_HEADERS ON)
  endforeach()
  add_executable(${_target} ${_sources})
  zyq_watch_sources(${_target} ${_sources})
  # The C library first: Oniguruma (behind the data library) exports POSIX regcomp and regexec too, and
  # GoogleTest's death-test matchers must get the C library's pair, not one of each.
  target_link_libraries(${_target} PRIVATE ${ARG_LIBS} zyq_test_main GTest::gtest GTest::gmock)
  target_link_options(${_target} PRIVATE "LINKER:--push-state,--no-as-needed,-lc,--pop-state")
  zyq_test_compile_options(${_target})
  # Where the area's fixture files lie (__FILE__ may be relative under ccache).
  zyq_build_paths(${_target} AreaSources ${CMAKE_CURRENT_SOURCE_DIR})
  # The same platform when the binary is run by hand (tests/common/TestMain.cpp).
  if(ARG_PLATFORM)
    zyq_build_paths(${_target} TestPlatform "${ARG_PLATFORM}")
  endif()
  zyq_batch_sources(${_target} ${ZYQ_TEST_BATCH} ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests SPREAD ${_sources})
  # Registered at ctest time from the binary's own list of cases (cmake/ZyqTestSuites.cmake): one process per
  # suite or group of short suites, one ctest test per suite and per case.
  set(_ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${_target}_cases.cmake)
  set(_include ${CMAKE_CURRENT_BINARY_DIR}/${_target}_include.cmake)
  set(_script ${ZYQ_TEST_SUITES_SCRIPT})
  file(GENERATE OUTPUT ${_include} CONTENT
"set(_exe [==[$<TARGET_FILE:${_target}>]==])
set(_list [==[${_ctest_file}]==])
if(NOT EXISTS \"\${_exe}\")
  add_test(${_target}_NOT_BUILT ${_target}_NOT_BUILT)
  return()
endif()
if(NOT EXISTS \"\${_list}\" OR \"\${_exe}\" IS_NEWER_THAN \"\${_list}\" OR [==[${_script}]==] IS_NEWER_THAN \"\${_list}\"
   OR [==[${ZYQ_TEST_COST_FILE}]==] IS_NEWER_THAN \"\${_list}\")
  set(EXE \"\${_exe}\")
  set(AREA ${AREA})
  set(PER_CASE_SUITES [==[${ARG_PER_CASE_SUITES}]==])
  set(PLATFORM [==[${ARG_PLATFORM}]==])
  set(CTEST_FILE \"\${_list}\")
  set(RESULT_DIR [==[${CMAKE_CURRENT_BINARY_DIR}/results]==])
  set(WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
  set(CASE_TIMEOUT 300)
  set(COST_FILE [==[${ZYQ_TEST_COST_FILE}]==])
  include([==[${_script}]==])
endif()
include(\"\${_list}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()

# zyq_build_paths(TARGET NAME VALUE [NAME VALUE ...]): gives TARGET the definition of buildpaths::NAME()
# (tests/common/BuildPaths.h), which returns VALUE, a text that holds an absolute path of this build, in a small file
# of its own for each: an absolute path in any other object, or on its command line, would keep ccache from sharing
# that object between clones of the tree.
function(zyq_build_paths TARGET)
  set(_values ${ARGN})
  list(LENGTH _values _count)
  math(EXPR _odd "${_count} % 2")
  if(_count EQUAL 0 OR _odd)
    message(FATAL_ERROR "zyq_build_paths(${TARGET}): give pairs of a name and a value")
  endif()
  while(_values)
    list(POP_FRONT _values _name _value)
    set(_file ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_paths/${_name}.cpp)
    file(GENERATE OUTPUT ${_file} CONTENT "#include \"BuildPaths.h\"

const char* buildpaths::${_name}()
{
    return \"${_value}\";
}
")
    target_sources(${TARGET} PRIVATE ${_file})
    # It includes no Qt header: loading the precompiled ones would cost it a CPU-second instead of a hundredth.
    set_source_files_properties(${_file} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endwhile()
  target_include_directories(${TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/common)
endfunction()

# zyq_program_paths(TARGET): the paths a test of the built program needs, for TARGET.
function(zyq_program_paths TARGET)
  zyq_build_paths(${TARGET} Program "$<TARGET_FILE:zyqeditor>" ClipboardText "$<TARGET_FILE:mainwindow_clipboard_text>"
    WriteGate "$<TARGET_FILE:mainwindow_write_gate>" MainWindowTests ${CMAKE_SOURCE_DIR}/tests/mainwindow
    EarlierRun "$<TARGET_FILE:mainwindow_earlier_run>")
  add_dependencies(${TARGET} mainwindow_earlier_run)
  # The installation marker a started program is given names the version RApplication.h declares.
  target_include_directories(${TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/Src/foundation)
endfunction()

# zyq_test_cost(NAME): gives the test NAME, registered directly rather than per suite, its run time from the cost file
# (ZYQ_TEST_COST_FILE), or five seconds when the file lists none, so that ctest starts it among the first: a
# real-window test waits on X servers and the program for most of its run, which the cores spend on other tests when
# it starts early instead of last (without a cost, twenty of them made the last half minute of a run on two cores).
function(zyq_test_cost NAME)
  set(_cost 5)
  file(STRINGS ${ZYQ_TEST_COST_FILE} _entries REGEX "^${NAME} +[0-9.]+$")
  if(_entries)
    string(REGEX REPLACE "^[^ ]+ +" "" _cost "${_entries}")
  endif()
  set_tests_properties(${NAME} PROPERTIES COST ${_cost})
endfunction()

# zyq_add_xvfb_test(NAME TARGET LABEL [ARGS...]): runs a test binary, with ARGS, in a real X window: under a virtual X
# server (xvfb-run) with Qt's xcb platform, so that windows are mapped, resized and grabbed as on a desktop. Left
# out, with a note, when xvfb-run is missing.
function(zyq_add_xvfb_test NAME TARGET LABEL)
  find_program(ZYQ_XVFB_RUN xvfb-run)
  if(NOT ZYQ_XVFB_RUN)
    message(STATUS "xvfb-run not found: ${NAME} left out")
    return()
  endif()
  # xvfb-run -a takes the first display number from its start on that has no lock file, and two started at once
  # can take the same one (the second test then fails: "Authorization required"): each test starts its search at a
  # number of its own, above those the tests' own servers take (Xvfb -displayfd counts from 0).
  get_property(_count GLOBAL PROPERTY ZYQ_XVFB_TEST_COUNT)
  if(NOT _count)
    set(_count 0)
  endif()
  math(EXPR _server "100 + 4 * ${_count}")
  math(EXPR _count "${_count} + 1")
  set_property(GLOBAL PROPERTY ZYQ_XVFB_TEST_COUNT ${_count})
  # The X keyboard library reads its strings past their terminator when strict string checks are on. Keys do not
  # repeat (-r): a key whose release comes late on a busy machine would be pressed again.
  add_test(NAME ${NAME}
    COMMAND ${ZYQ_XVFB_RUN} -a -n ${_server} -s "-screen 0 1280x1024x24 -r" env QT_QPA_PLATFORM=xcb
      ASAN_OPTIONS=strict_string_checks=0 $<TARGET_FILE:${TARGET}> ${ARGN})
  set_tests_properties(${NAME} PROPERTIES LABELS ${LABEL} TIMEOUT 180
    ENVIRONMENT "ZYQ_GRAB_DIR=${CMAKE_CURRENT_BINARY_DIR}/grabs" SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  zyq_test_cost(${NAME})
endfunction()
