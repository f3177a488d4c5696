# The tree-sitter runtime, compiled into the program from the C sources that the npm package of its Node.js
# binding carries (vendor/tree-sitter/lib), pinned by sha512 like the grammars: it loads grammars of ABI 13 to 15,
# where Debian's 0.20.7 stops at 14. It is compiled with the program's own sanitizers, so that their reports see
# into the parser too. Fetched at configure time: every target that includes its header needs it before the build.
set(ZYQ_TREE_SITTER_PACKAGE tree-sitter)
set(ZYQ_TREE_SITTER_VERSION 0.25.0)
set(ZYQ_TREE_SITTER_INTEGRITY
    sha512-PGZZzFW63eElZJDe/b/R/LbsjDDYJa5UEjLZJB59RQsMX+fo0j54fqBPn1MGKav/QNa0JR0zBiVaikYDWCj5KQ==)

set(_zyq_ts_root ${CMAKE_BINARY_DIR}/tree-sitter-runtime)
set(_zyq_ts_stamp ${_zyq_ts_root}/pinned.txt)
# This file's own hash too: a change to the edits below extracts the sources again.
file(SHA256 ${CMAKE_CURRENT_LIST_FILE} _zyq_ts_self)
set(_zyq_ts_pin "${ZYQ_TREE_SITTER_PACKAGE} ${ZYQ_TREE_SITTER_VERSION} ${ZYQ_TREE_SITTER_INTEGRITY} ${_zyq_ts_self}")
set(_zyq_ts_have "")
if(EXISTS ${_zyq_ts_stamp})
  file(READ ${_zyq_ts_stamp} _zyq_ts_have)
endif()
if(NOT _zyq_ts_have STREQUAL _zyq_ts_pin)
  execute_process(
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/fetch-npm-package.sh ${ZYQ_TREE_SITTER_PACKAGE} ${ZYQ_TREE_SITTER_VERSION}
            ${ZYQ_TREE_SITTER_INTEGRITY}
    OUTPUT_VARIABLE _zyq_ts_tarball
    RESULT_VARIABLE _zyq_ts_result)
  if(NOT _zyq_ts_result EQUAL 0)
    message(FATAL_ERROR "Could not fetch ${ZYQ_TREE_SITTER_PACKAGE}@${ZYQ_TREE_SITTER_VERSION} from the npm registry")
  endif()
  file(REMOVE_RECURSE ${_zyq_ts_root})
  file(MAKE_DIRECTORY ${_zyq_ts_root})
  file(ARCHIVE_EXTRACT INPUT ${_zyq_ts_tarball} DESTINATION ${_zyq_ts_root} PATTERNS package/vendor/tree-sitter/lib
       package/LICENSE)
  # The runtime counts a subtree's owners atomically but tests the count with plain reads (whether it may edit a
  # node in place, and in its assertions). A tree copied to another thread shares its nodes, so those reads race
  # with that thread's releases: they are made atomic loads, with acquire order so that a node edited in place
  # follows the other owner's last use of it.
  foreach(_file subtree.c:8 parser.c:2)
    string(REPLACE ":" ";" _file ${_file})
    list(GET _file 0 _name)
    list(GET _file 1 _expected)
    set(_path ${_zyq_ts_root}/package/vendor/tree-sitter/lib/src/${_name})
    file(READ ${_path} _text)
    string(REGEX MATCHALL "[ (!][a-z_]+\\.ptr->ref_count" _reads "${_text}")
    list(LENGTH _reads _count)
    if(NOT _count EQUAL _expected)
      message(FATAL_ERROR "${_name} of the tree-sitter runtime has ${_count} plain reads of a count, not ${_expected}")
    endif()
    string(REGEX REPLACE "([ (!])([a-z_]+)\\.ptr->ref_count" "\\1__atomic_load_n(\&\\2.ptr->ref_count, __ATOMIC_ACQUIRE)"
           _text "${_text}")
    file(WRITE ${_path} "${_text}")
  endforeach()
  file(WRITE ${_zyq_ts_stamp} "${_zyq_ts_pin}")
endif()

set(_zyq_ts_lib ${_zyq_ts_root}/package/vendor/tree-sitter/lib)
# One unit, as the runtime's own build compiles it.
add_library(zyq_tree_sitter STATIC ${_zyq_ts_lib}/src/lib.c)
target_include_directories(zyq_tree_sitter SYSTEM PUBLIC ${_zyq_ts_lib}/include)
target_include_directories(zyq_tree_sitter PRIVATE ${_zyq_ts_lib}/src)
target_compile_definitions(zyq_tree_sitter PRIVATE _POSIX_C_SOURCE=200112L _DEFAULT_SOURCE)
set_target_properties(zyq_tree_sitter PROPERTIES C_STANDARD 11 POSITION_INDEPENDENT_CODE ON)
# Someone else's code: its warnings are not this program's to fix. Optimised and without its assertions in every
# build, as a packaged runtime is: a debug build's parses would otherwise run into the parse thread's time-out.
target_compile_options(zyq_tree_sitter PRIVATE -w -O2)
target_compile_definitions(zyq_tree_sitter PRIVATE NDEBUG)
