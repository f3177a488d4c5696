# zyq_add_test_area(AREA LIBS lib...): one GoogleTest binary from every .cpp in tests/AREA,
# each test registered in CTest under its suite.test name and labelled AREA.
include(GoogleTest)
find_package(GTest REQUIRED)

set(ZYQ_TEST_ENV
  "QT_QPA_PLATFORM=offscreen"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1"
  "ZYQ_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data")

function(zyq_add_test_area AREA)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(_target ${AREA}_tests)
  add_executable(${_target} ${_sources})
  target_link_libraries(${_target} PRIVATE ${ARG_LIBS} zyq_test_main GTest::gtest GTest::gmock)
  gtest_discover_tests(${_target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${AREA} ENVIRONMENT "${ZYQ_TEST_ENV}" TIMEOUT 300)
endfunction()
