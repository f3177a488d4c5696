# Runs at ctest time, when a test binary is newer than its list: asks the binary for its cases and writes the
# ctest file that registers them (see zyq_add_test_area). Each suite runs in one process, the suite's "runner"
# test, which leaves one result file per case; every case is still a ctest test of its own, named as
# gtest_discover_tests names it, that reports its file. A case requires its suite's runner as a fixture, so
# `ctest -R Suite.Case` runs the runner first. Short suites share a runner (below), and the suite's own test then
# reports its set-up and tear-down. Death-test suites, and those named in PER_CASE_SUITES, keep one process per case.
#
# Variables: EXE, AREA, CTEST_FILE, RESULT_DIR, WORKING_DIR, CASE_TIMEOUT, COST_FILE, PLATFORM, PER_CASE_SUITES (suites
# whose every case runs in a process of its own).

# TEXT as a bracket argument, with the characters the list handling hid put back.
function(zyq_bracket OUT TEXT)
  string(REPLACE "<zyq_osb>" "[" TEXT "${TEXT}")
  string(REPLACE "<zyq_csb>" "]" TEXT "${TEXT}")
  string(REPLACE "<zyq_semi>" ";" TEXT "${TEXT}")
  set(_eq "=")
  while(TEXT MATCHES "]${_eq}]")
    string(APPEND _eq "=")
  endwhile()
  set(${OUT} "[${_eq}[${TEXT}]${_eq}]" PARENT_SCOPE)
endfunction()

execute_process(
  COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT 120
  OUTPUT_VARIABLE _output
  ERROR_VARIABLE _errors
  RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "Listing the cases of ${EXE} failed (${_result}):\n${_output}\n${_errors}")
endif()

# Measured run times of the slow suites, seconds, so that ctest starts them first on a fresh clone, where it has no
# times of its own yet.
set(_costs)
if(EXISTS "${COST_FILE}")
  file(STRINGS "${COST_FILE}" _costs REGEX "^[^#]")
endif()

# Brackets would break the list handling below; gtest names hold none, parameter values might.
string(REPLACE "[" "<zyq_osb>" _output "${_output}")
string(REPLACE "]" "<zyq_csb>" _output "${_output}")
string(REPLACE ";" "<zyq_semi>" _output "${_output}")
string(REPLACE "\n" ";" _lines "${_output}")

set(_suites)
foreach(_line IN LISTS _lines)
  if(_line STREQUAL "" OR _line MATCHES "^Running main")
    continue()
  endif()
  if(NOT _line MATCHES "^  ")
    string(REGEX REPLACE "\\.( *#.*)?$" "" _suite "${_line}")
    # The name gtest_discover_tests gives the cases of a typed suite.
    if(_line MATCHES "#")
      string(REGEX REPLACE "/.*" "" _pretty_suite "${_line}")
      string(REGEX REPLACE ".*/[0-9]+[ .#]+TypeParam = (.*)" "<\\1>" _type "${_line}")
    else()
      set(_pretty_suite "${_suite}")
      set(_type "")
    endif()
    string(REGEX REPLACE "^DISABLED_" "" _pretty_suite "${_pretty_suite}")
    list(LENGTH _suites _key)
    list(APPEND _suites "${_key}")
    set(_name_${_key} "${_suite}")
    set(_cases_${_key})
    continue()
  endif()
  string(STRIP "${_line}" _test)
  if(_test MATCHES "#")
    string(REGEX REPLACE "/[0-9]+[ #]+GetParam\\(\\) = " "/" _pretty_test "${_test}")
  else()
    string(REGEX REPLACE " +#.*" "" _pretty_test "${_test}")
  endif()
  string(REGEX REPLACE "^DISABLED_" "" _pretty_test "${_pretty_test}")
  string(REGEX REPLACE " +#.*" "" _test "${_test}")
  set(_ctest_name "${_pretty_suite}.${_pretty_test}${_type}")
  # Kept apart by a character no name holds; the brackets and semicolons come back when written out.
  list(APPEND _cases_${_key} "${_test}\t${_ctest_name}")
endforeach()

set(_env "QT_QPA_PLATFORM=offscreen")
if(PLATFORM)
  set(_env "QT_QPA_PLATFORM=${PLATFORM}")
endif()
# What a case's test runs: it prints the result file its suite's run left ($0), or says that the run ($1) ended
# first. Built-ins of the shell only: a run starts thousands of these, and a second program per case (cat) cost a
# third more in process starts.
set(_report [=[{ while IFS= read -r l || [ -n "$l" ]; do printf '%s\n' "$l"; done <"$0"; } 2>/dev/null || echo "no result: the run $1 ended before this case; see its output"]=])

# The cost of a suite's run: the cost file's seconds, or one and one per ten cases.
function(zyq_suite_cost OUT SUITE COUNT)
  math(EXPR _cost "1 + ${COUNT} / 10")
  set(_listed OFF)
  foreach(_entry IN LISTS _costs)
    if(_entry MATCHES "^([^ ]+) +([0-9.]+)$" AND CMAKE_MATCH_1 STREQUAL SUITE)
      set(_cost ${CMAKE_MATCH_2})
      set(_listed ON)
    endif()
  endforeach()
  set(${OUT} ${_cost} PARENT_SCOPE)
  set(${OUT}_LISTED ${_listed} PARENT_SCOPE)
endfunction()

# Short suites share a process, a group of them: a process costs a sanitized program's start and its leak check at
# the end, 0.1-0.2 CPU-seconds, more than most short suites themselves (on two cores, a tenth of the run). The cases
# of a binary run in one process in any order by hand as well; a suite the cost file lists, a disabled one and the
# ones that keep a process per case stay alone. Each suite keeps its test, which reports its set-up and tear-down.
set(_group_cost_limit 6)
set(_group_size_limit 8)
set(_groups)
set(_group)
set(_group_cost 0)
macro(zyq_close_group)
  list(LENGTH _group _size)
  if(_size GREATER 1)
    list(LENGTH _groups _g)
    list(APPEND _groups ${_g})
    set(_group_${_g} ${_group})
    foreach(_member IN LISTS _group)
      set(_group_of_${_member} ${_g})
    endforeach()
  endif()
  set(_group)
  set(_group_cost 0)
endmacro()
foreach(_key IN LISTS _suites)
  # ctest runs this once per binary in one scope: a key's group is never the one of the binary before.
  unset(_group_of_${_key})
  set(_suite "${_name_${_key}}")
  list(LENGTH _cases_${_key} _count)
  list(FIND PER_CASE_SUITES "${_suite}" _per_case)
  if(_count EQUAL 0 OR _suite MATCHES "^DISABLED_" OR _suite MATCHES "DeathTest$" OR _per_case GREATER -1)
    continue()
  endif()
  zyq_suite_cost(_cost "${_suite}" ${_count})
  if(_cost_LISTED)
    continue()
  endif()
  math(EXPR _sum "${_group_cost} + ${_cost}")
  list(LENGTH _group _size)
  if(_sum GREATER _group_cost_limit OR _size EQUAL _group_size_limit)
    zyq_close_group()
    set(_sum ${_cost})
  endif()
  list(APPEND _group ${_key})
  set(_group_cost ${_sum})
endforeach()
zyq_close_group()

set(_script "")
foreach(_g IN LISTS _groups)
  set(_filter "")
  set(_count 0)
  set(_cost 0)
  foreach(_key IN LISTS _group_${_g})
    string(APPEND _filter "${_name_${_key}}.*:")
    list(LENGTH _cases_${_key} _n)
    math(EXPR _count "${_count} + ${_n}")
    zyq_suite_cost(_c "${_name_${_key}}" ${_n})
    math(EXPR _cost "${_cost} + ${_c}")
  endforeach()
  string(REGEX REPLACE ":$" "" _filter "${_filter}")
  get_filename_component(_exe_name "${EXE}" NAME)
  set(_group_name "${_exe_name}:suites${_g}")
  zyq_bracket(_group_arg "${_group_name}")
  zyq_bracket(_filter_arg "--gtest_filter=${_filter}")
  zyq_bracket(_group_fixture_arg "${AREA}:${_group_name}")
  set(_group_dir_${_g} "${RESULT_DIR}/suites${_g}")
  math(EXPR _timeout "${CASE_TIMEOUT} * (${_count} + 1)")
  if(_timeout GREATER 7200)
    set(_timeout 7200)
  endif()
  string(APPEND _script "add_test(${_group_arg} \"${EXE}\" ${_filter_arg})\n"
    "set_tests_properties(${_group_arg} PROPERTIES LABELS ${AREA} "
    "ENVIRONMENT \"${_env};ZYQ_TEST_RESULTS=${_group_dir_${_g}};ZYQ_TEST_CASE_TIMEOUT=${CASE_TIMEOUT}\" "
    "TIMEOUT ${_timeout} COST ${_cost} WORKING_DIRECTORY \"${WORKING_DIR}\" FIXTURES_SETUP ${_group_fixture_arg})\n")
endforeach()

foreach(_key IN LISTS _suites)
  set(_suite "${_name_${_key}}")
  zyq_bracket(_suite_arg "${_suite}")
  set(_disabled_suite OFF)
  if(_suite MATCHES "^DISABLED_")
    set(_disabled_suite ON)
  endif()
  list(LENGTH _cases_${_key} _count)
  if(_count EQUAL 0)
    continue()
  endif()

  list(FIND PER_CASE_SUITES "${_suite}" _per_case)
  if(_suite MATCHES "DeathTest$" OR _per_case GREATER -1)
    # Death tests fork or re-run the binary; they keep a clean process of their own, as before.
    foreach(_case IN LISTS _cases_${_key})
      string(REGEX REPLACE "\t.*" "" _test "${_case}")
      string(REGEX REPLACE "^[^\t]*\t" "" _ctest_name "${_case}")
      zyq_bracket(_name_arg "${_ctest_name}")
      zyq_bracket(_filter_arg "--gtest_filter=${_suite}.${_test}")
      string(APPEND _script "add_test(${_name_arg} \"${EXE}\" ${_filter_arg} --gtest_also_run_disabled_tests)\n"
        "set_tests_properties(${_name_arg} PROPERTIES LABELS ${AREA} ENVIRONMENT \"${_env}\" "
        "TIMEOUT ${CASE_TIMEOUT} WORKING_DIRECTORY \"${WORKING_DIR}\" SKIP_REGULAR_EXPRESSION \"\\\\[  SKIPPED \\\\]\")\n")
      if(_disabled_suite OR _test MATCHES "^DISABLED_")
        string(APPEND _script "set_tests_properties(${_name_arg} PROPERTIES DISABLED TRUE)\n")
      endif()
    endforeach()
    continue()
  endif()

  string(REPLACE "/" "+" _suite_file "${_suite}")
  set(_fixture "${AREA}:${_suite}")
  zyq_bracket(_fixture_arg "${_fixture}")
  if(DEFINED _group_of_${_key})
    # The suite's test reports what its group's run wrote of its set-up and tear-down.
    set(_g ${_group_of_${_key}})
    set(_dir "${_group_dir_${_g}}")
    get_filename_component(_exe_name "${EXE}" NAME)
    zyq_bracket(_group_arg "${_exe_name}:suites${_g}")
    zyq_bracket(_group_fixture_arg "${AREA}:${_exe_name}:suites${_g}")
    zyq_bracket(_file_arg "${_dir}/${_suite_file}")
    string(APPEND _script "add_test(${_suite_arg} /bin/sh -c [[${_report}]] ${_file_arg} ${_group_arg})\n"
      "set_tests_properties(${_suite_arg} PROPERTIES LABELS ${AREA} FIXTURES_REQUIRED ${_group_fixture_arg} "
      "FIXTURES_SETUP ${_fixture_arg} PASS_REGULAR_EXPRESSION \"^PASSED\" SKIP_REGULAR_EXPRESSION \"^SKIPPED\" TIMEOUT 60)\n")
  else()
    set(_dir "${RESULT_DIR}/${_suite_file}")
    # Each case has its own watchdog inside the run; this bound is for what lies between cases.
    math(EXPR _timeout "${CASE_TIMEOUT} * (${_count} + 1)")
    if(_timeout GREATER 7200)
      set(_timeout 7200)
    endif()
    zyq_suite_cost(_cost "${_suite}" ${_count})
    zyq_bracket(_filter_arg "--gtest_filter=${_suite}.*")
    string(APPEND _script "add_test(${_suite_arg} \"${EXE}\" ${_filter_arg})\n"
      "set_tests_properties(${_suite_arg} PROPERTIES LABELS ${AREA} "
      "ENVIRONMENT \"${_env};ZYQ_TEST_RESULTS=${_dir};ZYQ_TEST_CASE_TIMEOUT=${CASE_TIMEOUT}\" "
      "TIMEOUT ${_timeout} COST ${_cost} WORKING_DIRECTORY \"${WORKING_DIR}\" FIXTURES_SETUP ${_fixture_arg})\n")
  endif()
  if(_disabled_suite)
    string(APPEND _script "set_tests_properties(${_suite_arg} PROPERTIES DISABLED TRUE)\n")
  endif()

  foreach(_case IN LISTS _cases_${_key})
    string(REGEX REPLACE "\t.*" "" _test "${_case}")
    string(REGEX REPLACE "^[^\t]*\t" "" _ctest_name "${_case}")
    zyq_bracket(_name_arg "${_ctest_name}")
    string(REPLACE "/" "+" _file "${_suite}.${_test}")
    zyq_bracket(_file_arg "${_dir}/${_file}")
    string(APPEND _script "add_test(${_name_arg} /bin/sh -c [[${_report}]] ${_file_arg} ${_suite_arg})\n"
      "set_tests_properties(${_name_arg} PROPERTIES LABELS ${AREA} FIXTURES_REQUIRED ${_fixture_arg} "
      "PASS_REGULAR_EXPRESSION \"^PASSED\" SKIP_REGULAR_EXPRESSION \"^SKIPPED\" TIMEOUT 60)\n")
    if(_disabled_suite OR _test MATCHES "^DISABLED_")
      string(APPEND _script "set_tests_properties(${_name_arg} PROPERTIES DISABLED TRUE)\n")
    endif()
  endforeach()
endforeach()

file(WRITE "${CTEST_FILE}" "${_script}")
