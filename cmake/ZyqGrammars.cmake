# The tree-sitter grammar libraries and the shipped syntax definition files, beside the program:
#   bin/Data/tree-sitter/libtree-sitter-<language>.so  from the pinned npm packages of cmake/grammars/grammars.txt
#   bin/Data/tree-sitter.zip                            the definition files of Resources/syntax
# The grammars are plain C compiled without sanitizers by scripts/build-grammars.sh, through ccache when there is
# one; the packages and the built libraries are kept in a cache folder outside the tree (ZYQ_GRAMMAR_CACHE, else
# ~/.cache/zyq-grammars), so that a fresh clone copies the libraries its compiler and flags made before.
set(ZYQ_GRAMMAR_LIST ${CMAKE_SOURCE_DIR}/cmake/grammars/grammars.txt)
set(ZYQ_GRAMMAR_DIR ${CMAKE_BINARY_DIR}/bin/Data/tree-sitter)
set(ZYQ_SYNTAX_ARCHIVE ${CMAKE_BINARY_DIR}/bin/Data/tree-sitter.zip)

file(STRINGS ${ZYQ_GRAMMAR_LIST} _zyq_grammar_rows REGEX "^[^#].*")
set(ZYQ_GRAMMAR_LIBRARIES)
foreach(_row IN LISTS _zyq_grammar_rows)
  string(REGEX REPLACE "[ \t]+" ";" _fields "${_row}")
  list(GET _fields 3 _language)
  list(APPEND ZYQ_GRAMMAR_LIBRARIES ${ZYQ_GRAMMAR_DIR}/libtree-sitter-${_language}.so)
endforeach()

add_custom_command(OUTPUT ${ZYQ_GRAMMAR_LIBRARIES}
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/build-grammars.sh ${ZYQ_GRAMMAR_LIST} ${ZYQ_GRAMMAR_DIR}
  DEPENDS ${ZYQ_GRAMMAR_LIST} ${CMAKE_SOURCE_DIR}/scripts/build-grammars.sh ${CMAKE_SOURCE_DIR}/scripts/fetch-npm-package.sh
          ${CMAKE_SOURCE_DIR}/cmake/grammars/zyq-entry.c ${CMAKE_SOURCE_DIR}/cmake/grammars/syntaxzyq-entry.c
          ${CMAKE_SOURCE_DIR}/cmake/grammars/safe-ctype.h
  COMMENT "Building the tree-sitter grammars"
  VERBATIM)

file(GLOB ZYQ_SYNTAX_DEFINITIONS CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/Resources/syntax
  ${CMAKE_SOURCE_DIR}/Resources/syntax/*.syntaxzyq)
set(_zyq_definition_paths ${ZYQ_SYNTAX_DEFINITIONS})
list(TRANSFORM _zyq_definition_paths PREPEND ${CMAKE_SOURCE_DIR}/Resources/syntax/)
add_custom_command(OUTPUT ${ZYQ_SYNTAX_ARCHIVE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin/Data
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ZYQ_SYNTAX_ARCHIVE}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${ZYQ_SYNTAX_ARCHIVE} --format=zip ${ZYQ_SYNTAX_DEFINITIONS}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/Resources/syntax
  DEPENDS ${_zyq_definition_paths}
  COMMENT "Packing the syntax definition files"
  VERBATIM)

add_custom_target(zyq_grammars ALL DEPENDS ${ZYQ_GRAMMAR_LIBRARIES} ${ZYQ_SYNTAX_ARCHIVE})
