# Compiler launcher, warnings and sanitizers shared by every target.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # ccache caches the units that use a precompiled header only when it may overlook the macros defined
  # after the header and __DATE__ or __TIME__ (which no source uses); it hashes the hash written beside a header
  # (cmake/zyq-pch-launcher.sh) instead of the header. Given here, so that every way of building the tree shares
  # them with a fresh clone.
  set(ZYQ_CCACHE_LAUNCHER sh ${CMAKE_SOURCE_DIR}/cmake/zyq-relative-xclang.sh env
      CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_PCH_EXTSUM=1 ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${ZYQ_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${ZYQ_CCACHE_LAUNCHER})
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

# lld links a sanitized test program in about a third of the default linker's time (the main window's tests: 4.9
# CPU-seconds against 1.4), and linking is a sixth of a build whose objects come from ccache.
find_program(ZYQ_LLD ld.lld)
if(ZYQ_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# The sanitizer build is the one CI runs (make test): a warning there fails the build. Other builds only warn, so
# that a newer compiler's new warning never stops a user's build of the program.
set(_zyq_werror_default OFF)
if(ZYQ_SANITIZE MATCHES "address" AND NOT ZYQ_FUZZ)
  set(_zyq_werror_default ON)
endif()
option(ZYQ_WERROR "Treat compiler warnings as errors" ${_zyq_werror_default})
if(ZYQ_WERROR)
  add_compile_options(-Werror)
endif()

if(ZYQ_SANITIZE)
  string(REPLACE "," ";" _zyq_sanitizers "${ZYQ_SANITIZE}")
  foreach(_s IN LISTS _zyq_sanitizers)
    add_compile_options(-fsanitize=${_s})
    add_link_options(-fsanitize=${_s})
  endforeach()
  add_compile_options(-fno-omit-frame-pointer)
  if("address" IN_LIST _zyq_sanitizers)
    # Instrumented code holds millions of pointers that a position-independent executable relocates at every start
    # (3.5 million in the main window's test program: 0.7 of its 1.8 CPU-seconds before its first case), and the
    # test programs start a process per suite or per case, thousands of times a run. Linked position-dependent they
    # are resolved once, by the linker. The objects stay -fPIC, as Qt requires of code that takes the address of
    # its functions; the release program stays a PIE.
    add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>")
  endif()
  # The sanitizer build is CI's: line tables (-g1) give every report its files and lines and compile about a fifth
  # faster than full debug info. Turn it off to debug the build with its variables.
  option(ZYQ_LINE_TABLES_ONLY "Compile with line tables only, not full debug info" ON)
  if(ZYQ_LINE_TABLES_ONLY AND CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    add_compile_options(-g1)
  endif()
  if("undefined" IN_LIST _zyq_sanitizers)
    # Report and stop at the first finding so that a test fails instead of printing and passing.
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()
