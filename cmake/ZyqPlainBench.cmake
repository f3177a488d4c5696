# Benchmarks of a sanitizer build. Sanitizers slow the code several times over, so their figures say nothing about
# the program's speed: the benchmarks are built optimised and without sanitizers in a nested tree of the same
# sources (build/bench-plain), and their programs are placed in build/bench, where the benchmarks of a plain build
# live too. The nested tree has the tests configured, for the test drivers some benchmarks run, but builds only
# the benchmarks and what they link.
include(ExternalProject)

set(_zyq_bench_dir ${CMAKE_BINARY_DIR}/bench)
ExternalProject_Add(zyq_plain_bench
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/bench-plain
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DZYQ_SANITIZE= -DZYQ_WERROR=OFF -DZYQ_BUILD_TESTS=ON -DZYQ_BUILD_BENCH=ON
             -DZYQ_BENCH_OUTPUT_DIR=${_zyq_bench_dir}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target zyq_benches
  INSTALL_COMMAND ""
  # The nested build decides itself what changed.
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)

file(GLOB _benches CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/bench_*.cpp)
foreach(_source IN LISTS _benches)
  get_filename_component(_name ${_source} NAME_WE)
  add_test(NAME ${_name} COMMAND ${_zyq_bench_dir}/${_name})
  set_tests_properties(${_name} PROPERTIES LABELS bench ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()
