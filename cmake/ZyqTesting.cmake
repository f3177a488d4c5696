# zyq_add_test_area(AREA LIBS lib...): one GoogleTest binary from every .cpp in tests/AREA, each case registered in
# CTest under its Suite.Case name and labelled AREA; the cases of a suite run in one process. With PROCESS_PER_CASE
# every case runs in a process of its own, as death tests do (for code that keeps process-wide state such as the
# application object). PLATFORM replaces the plain offscreen platform the cases run on (QT_QPA_PLATFORM).
# PATH_DEFINES NAME=VALUE...: definitions of absolute paths, put only on the files that use them (directly or through
# a header of the area), so that the other objects stay the same in every clone of the tree.
#
# The test files are compiled ZYQ_TEST_BATCH at a time, each batch one translation unit that includes them: most of
# a test file's compile is spent parsing the GoogleTest and Qt headers and generating their inline code, which a
# batch does once. A file that cannot share a unit stays alone: one with Q_OBJECT (its moc file), one with compile
# definitions of its own (set them before zyq_add_test_area), one marked SKIP_UNITY_BUILD_INCLUSION.
find_package(GTest REQUIRED)
set(ZYQ_TEST_BATCH 8 CACHE STRING "How many test files compile as one unit (1: each alone)")
# For a folder that registers a test binary of its own with gtest_discover_tests.
include(GoogleTest)
set(ZYQ_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ZyqTestSuites.cmake)
# Run times of the slow suites, which ctest then starts first.
set(ZYQ_TEST_COST_FILE ${CMAKE_SOURCE_DIR}/tests/suite-costs.txt)

# The names FILE defines at file scope (in its anonymous namespace too), read from the lines that start at column
# 0: macros, types, aliases, constants, variables and functions. Two files that define the same name cannot share a unit.
function(_zyq_file_scope_names OUT FILE)
  file(STRINGS ${FILE} _lines REGEX "^([A-Za-z]|# *define )")
  set(_names)
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^(template|namespace|TEST|INSTANTIATE_|TYPED_TEST|REGISTER_|return|else)")
      continue()
    endif()
    if(_line MATCHES "^# *define +([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND _names ${CMAKE_MATCH_1})
    elseif(_line MATCHES "^(struct|class|union|enum class|enum struct|enum) +([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND _names ${CMAKE_MATCH_2})
    elseif(_line MATCHES "^using +([A-Za-z_][A-Za-z0-9_]*) *=")
      list(APPEND _names ${CMAKE_MATCH_1})
    elseif(_line MATCHES "^[A-Za-z_][A-Za-z0-9_:<>, *&]*[ *&]([A-Za-z_][A-Za-z0-9_]*) *(\\(|=|{|\\[|;)")
      # Overloads for distinct types of a printer or operator live together well.
      set(_name ${CMAKE_MATCH_1})
      if(NOT _name MATCHES "^(PrintTo|operator|main)$")
        list(APPEND _names ${_name})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _names)
  set(${OUT} ${_names} PARENT_SCOPE)
endfunction()

# Replaces the test files of TARGET by batch units in its build folder: up to ZYQ_TEST_BATCH files a unit, and no
# two files in a unit that define the same name, themselves or through a header of the tests they include. A unit names its files
# relative to tests/, which comes in as an include path, so that ccache (which makes include paths relative to the
# tree) shares a unit's object between clones of the tree.
function(_zyq_batch_test_sources TARGET)
  if(ZYQ_TEST_BATCH LESS 2)
    return()
  endif()
  set(_batched)
  foreach(_source IN LISTS ARGN)
    if(NOT _source MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(_skip ${_source} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(_defines ${_source} COMPILE_DEFINITIONS)
    get_source_file_property(_options ${_source} COMPILE_OPTIONS)
    file(STRINGS ${_source} _qobject REGEX "Q_OBJECT" LIMIT_COUNT 1)
    if(_skip OR _defines OR _options OR _qobject)
      continue()
    endif()
    list(APPEND _batched ${_source})
  endforeach()
  list(LENGTH _batched _count)
  if(_count LESS 2)
    return()
  endif()
  # A header of the tests brings its names into every file that includes it.
  file(GLOB_RECURSE _headers ${CMAKE_SOURCE_DIR}/tests/*.h)
  foreach(_header IN LISTS _headers)
    get_filename_component(_header_name ${_header} NAME)
    if(NOT DEFINED _header_names_${_header_name})
      _zyq_file_scope_names(_header_names_${_header_name} ${_header})
    endif()
  endforeach()
  # First fit: each file joins the first unit that has room, where no file defines a name the file defines or
  # brings in, and none brings in a name the file defines.
  set(_open 0)
  foreach(_source IN LISTS _batched)
    _zyq_file_scope_names(_own ${_source})
    set(_brought)
    file(STRINGS ${_source} _includes REGEX "^#include \"[^\"/]+\\.h\"")
    foreach(_include IN LISTS _includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" _header_name "${_include}")
      list(APPEND _brought ${_header_names_${_header_name}})
    endforeach()
    set(_into ${_open})
    foreach(_index RANGE ${_open})
      if(_index EQUAL _open OR _count_${_index} GREATER_EQUAL ZYQ_TEST_BATCH)
        continue()
      endif()
      set(_clash OFF)
      foreach(_name IN LISTS _own)
        if(_name IN_LIST _own_${_index} OR _name IN_LIST _brought_${_index})
          set(_clash ON)
          break()
        endif()
      endforeach()
      foreach(_name IN LISTS _brought)
        if(_clash OR _name IN_LIST _own_${_index})
          set(_clash ON)
          break()
        endif()
      endforeach()
      if(NOT _clash)
        set(_into ${_index})
        break()
      endif()
    endforeach()
    if(_into EQUAL _open)
      math(EXPR _open "${_open} + 1")
      set(_count_${_into} 0)
      set(_text_${_into} "")
      set(_own_${_into})
      set(_brought_${_into})
    endif()
    file(RELATIVE_PATH _name ${CMAKE_SOURCE_DIR}/tests ${_source})
    string(APPEND _text_${_into} "#include \"${_name}\"\n")
    math(EXPR _count_${_into} "${_count_${_into}} + 1")
    list(APPEND _own_${_into} ${_own})
    list(APPEND _brought_${_into} ${_brought})
  endforeach()
  set(_units)
  math(EXPR _last "${_open} - 1")
  foreach(_index RANGE ${_last})
    set(_unit ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_batches/batch${_index}.cpp)
    # Written only when it changed, so that a new configure recompiles nothing.
    file(GENERATE OUTPUT ${_unit} CONTENT "${_text_${_index}}")
    list(APPEND _units ${_unit})
  endforeach()
  set_source_files_properties(${_batched} PROPERTIES HEADER_FILE_ONLY ON)
  # GCC warns of a class with a member of a type from an anonymous namespace unless both are in the main file; in a
  # unit every included test file is the main file.
  set_source_files_properties(${_units} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  target_sources(${TARGET} PRIVATE ${_units})
  target_include_directories(${TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endfunction()

# Puts the definition NAME=VALUE on the SOURCES that name NAME, and on those that include a header of SOURCES
# that does.
function(_zyq_define_on_users DEFINITION)
  string(REGEX REPLACE "=.*" "" _macro "${DEFINITION}")
  set(_users)
  set(_headers)
  foreach(_source IN LISTS ARGN)
    file(STRINGS ${_source} _uses REGEX "${_macro}" LIMIT_COUNT 1)
    if(_uses)
      list(APPEND _users ${_source})
      if(_source MATCHES "\\.h$")
        get_filename_component(_header ${_source} NAME)
        list(APPEND _headers ${_header})
      endif()
    endif()
  endforeach()
  foreach(_header IN LISTS _headers)
    foreach(_source IN LISTS ARGN)
      file(STRINGS ${_source} _includes REGEX "#include \"${_header}\"" LIMIT_COUNT 1)
      if(_includes)
        list(APPEND _users ${_source})
      endif()
    endforeach()
  endforeach()
  if(_users)
    list(REMOVE_DUPLICATES _users)
    set_property(SOURCE ${_users} APPEND PROPERTY COMPILE_DEFINITIONS "${DEFINITION}")
  endif()
endfunction()

function(zyq_add_test_area AREA)
  cmake_parse_arguments(ARG "PROCESS_PER_CASE" "PLATFORM" "LIBS;PATH_DEFINES" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _sources)
    return()
  endif()
  set(_target ${AREA}_tests)
  add_executable(${_target} ${_sources})
  zyq_watch_sources(${_target} ${_sources})
  # The C library first: Oniguruma (behind the data library) exports POSIX regcomp and regexec too, and
  # GoogleTest's death-test matchers must get the C library's pair, not one of each.
  target_link_libraries(${_target} PRIVATE ${ARG_LIBS} zyq_test_main GTest::gtest GTest::gmock)
  target_link_options(${_target} PRIVATE "LINKER:--push-state,--no-as-needed,-lc,--pop-state")
  # The code under test keeps the build's optimisation; the test files themselves, heavy with assertion macros,
  # compile about a third faster at -O1 and run hardly slower, and a third faster again with line tables only
  # (-g1), which still give every sanitizer report and failed assertion its file and line.
  target_compile_options(${_target} PRIVATE -O1 -g1)
  # Where the area's fixture files lie (__FILE__ may be relative under ccache), and the PATH_DEFINES. Only on the
  # files that use them: an absolute path on the command line keeps ccache from sharing an object between two
  # clones of the tree.
  _zyq_define_on_users("ZYQ_TEST_SOURCE_DIR=\"${CMAKE_CURRENT_SOURCE_DIR}\"" ${_sources})
  foreach(_define IN LISTS ARG_PATH_DEFINES)
    _zyq_define_on_users("${_define}" ${_sources})
  endforeach()
  _zyq_batch_test_sources(${_target} ${_sources})
  # Registered at ctest time from the binary's own list of cases (cmake/ZyqTestSuites.cmake): one process per
  # suite, one ctest test per case.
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
  set(PER_CASE ${ARG_PROCESS_PER_CASE})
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

# zyq_add_xvfb_test(NAME TARGET LABEL): runs a test binary in a real X window: under a virtual X server (xvfb-run)
# with Qt's xcb platform, so that windows are mapped, resized and grabbed as on a desktop. Left out, with a note,
# when xvfb-run is missing.
function(zyq_add_xvfb_test NAME TARGET LABEL)
  find_program(ZYQ_XVFB_RUN xvfb-run)
  if(NOT ZYQ_XVFB_RUN)
    message(STATUS "xvfb-run not found: ${NAME} left out")
    return()
  endif()
  # The X keyboard library reads its strings past their terminator when strict string checks are on.
  add_test(NAME ${NAME}
    COMMAND ${ZYQ_XVFB_RUN} -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb
      ASAN_OPTIONS=strict_string_checks=0 $<TARGET_FILE:${TARGET}>)
  set_tests_properties(${NAME} PROPERTIES LABELS ${LABEL} TIMEOUT 180
    ENVIRONMENT "ZYQ_GRAB_DIR=${CMAKE_CURRENT_BINARY_DIR}/grabs" SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
endfunction()
