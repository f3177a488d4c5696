# zyq_add_test_area(AREA LIBS lib...): one GoogleTest binary from every .cpp in tests/AREA,
# each test registered in CTest under its suite.test name and labelled AREA.
include(GoogleTest)
find_package(GTest REQUIRED)

function(zyq_add_test_area AREA)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _sources)
    return()
  endif()
  set(_target ${AREA}_tests)
  add_executable(${_target} ${_sources})
  zyq_watch_sources(${_target} ${_sources})
  target_link_libraries(${_target} PRIVATE ${ARG_LIBS} zyq_test_main GTest::gtest GTest::gmock)
  # Where the area's fixture files lie; __FILE__ may be relative under ccache.
  target_compile_definitions(${_target} PRIVATE ZYQ_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${_target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${AREA} ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 300)
endfunction()
