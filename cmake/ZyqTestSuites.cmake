# Runs at ctest time, when a test binary is newer than its list: asks the binary for its cases and writes the
# ctest file that registers them (see zyq_add_test_area). Each suite runs in one process, the suite's "runner"
# test, which leaves one result file per case; every case is still a ctest test of its own, named as
# gtest_discover_tests names it, that reports its file. A case requires its suite's runner as a fixture, so
# `ctest -R Suite.Case` runs the runner first. Death-test suites, and those named in PER_CASE_SUITES, keep one
# process per case.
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
set(_report [=[{ while IFS= read -r l || [ -n "$l" ]; do printf '%s\n' "$l"; done <"$0"; } 2>/dev/null || echo "no result: the run of suite $1 ended before this case; see its output"]=])
set(_script "")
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
  set(_dir "${RESULT_DIR}/${_suite_file}")
  set(_fixture "${AREA}:${_suite}")
  zyq_bracket(_fixture_arg "${_fixture}")
  # Each case has its own watchdog inside the run; this bound is for what lies between cases.
  math(EXPR _timeout "${CASE_TIMEOUT} * (${_count} + 1)")
  if(_timeout GREATER 7200)
    set(_timeout 7200)
  endif()
  math(EXPR _cost "1 + ${_count} / 10")
  foreach(_entry IN LISTS _costs)
    if(_entry MATCHES "^([^ ]+) +([0-9.]+)$" AND CMAKE_MATCH_1 STREQUAL _suite)
      set(_cost ${CMAKE_MATCH_2})
    endif()
  endforeach()
  zyq_bracket(_filter_arg "--gtest_filter=${_suite}.*")
  string(APPEND _script "add_test(${_suite_arg} \"${EXE}\" ${_filter_arg})\n"
    "set_tests_properties(${_suite_arg} PROPERTIES LABELS ${AREA} "
    "ENVIRONMENT \"${_env};ZYQ_TEST_RESULTS=${_dir};ZYQ_TEST_CASE_TIMEOUT=${CASE_TIMEOUT}\" "
    "TIMEOUT ${_timeout} COST ${_cost} WORKING_DIRECTORY \"${WORKING_DIR}\" FIXTURES_SETUP ${_fixture_arg})\n")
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
