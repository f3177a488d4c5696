# zyq_watch_sources(TARGET SOURCES...): a source added to or removed from a globbed folder re-runs moc.
# Without it an existing build tree never scans the new file and misses its Q_OBJECT.
function(zyq_watch_sources TARGET)
  set(_list ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_sources.txt)
  string(REPLACE ";" "\n" _text "${ARGN}\n")
  set(_old "")
  if(EXISTS ${_list})
    file(READ ${_list} _old)
  endif()
  if(NOT _old STREQUAL _text)
    file(WRITE ${_list} "${_text}")
    # Ninja makes AUTOGEN_TARGET_DEPENDS order-only, so a changed list alone would not re-run moc; a missing
    # stamp does.
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${TARGET}_autogen/timestamp)
  endif()
  set_property(TARGET ${TARGET} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${_list})
endfunction()

include(ZyqBatch)
include(ZyqPrecompiled)
# Every tree compiles the libraries in the same units, so that a file that builds in CI's tree builds in the others.
set(ZYQ_UNITY_BATCH 8 CACHE STRING "How many library files compile as one unit (1: each alone)")

# zyq_add_area_library(TARGET [EXCLUDE files...]): a static library of every .cpp and .h in the calling folder but
# the excluded ones, its .cpp files compiled ZYQ_UNITY_BATCH at a time (cmake/ZyqBatch.cmake: which files stay
# alone, and how a file opts out).
function(zyq_add_area_library TARGET)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(_excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM _sources ${CMAKE_CURRENT_SOURCE_DIR}/${_excluded})
  endforeach()
  if(NOT _sources)
    # Nothing built here yet: an empty library keeps the targets that name it valid.
    set(_sources ${CMAKE_SOURCE_DIR}/Src/foundation/RTypes.h)
  endif()
  add_library(${TARGET} STATIC ${_sources})
  # Its headers may include forms: moc reads them once they exist.
  add_dependencies(${TARGET} zyq_forms)
  set_target_properties(${TARGET} PROPERTIES LINKER_LANGUAGE CXX)
  target_include_directories(${TARGET} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  zyq_watch_sources(${TARGET} ${_sources})
  zyq_batch_sources(${TARGET} ${ZYQ_UNITY_BATCH} ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/Src OWN_HEADER SPREAD
                    ${_sources})
  zyq_precompiled_headers(${TARGET} LIBRARY)
endfunction()
