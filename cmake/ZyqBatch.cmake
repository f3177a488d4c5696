# Batch units: a target's .cpp files compiled a few at a time, each batch one translation unit that includes them.
# Most of a file's compile under the sanitizers is parsing the Qt (and GoogleTest) headers and generating their
# inline code, which a unit pays once for all its files.
#
# Files join units by themselves: a new file goes into the first unit with room where no file defines a name it
# defines, so adding a file needs no step of its own. A file stays alone when
#   - it is marked SKIP_UNITY_BUILD_INCLUSION, which is how a file opts out (in its folder's CMakeLists.txt, before
#     the call that makes the target):
#       set_source_files_properties(RFoo.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
#   - it has compile definitions or options of its own (set before the target is made),
#   - it holds Q_OBJECT or includes a moc file (moc needs it as a file of its own).
# A clash the name scan below cannot see (a name on an indented line, an enumerator, a using-directive that makes a
# call ambiguous, a variable called slots or signals after another file brought in Qt's macros of those names)
# shows as a compile error in build/.../<target>_batches/batchN.cpp naming both files: give the
# name a word more, or opt the file out.

# The names FILE defines at file scope (in its anonymous namespace too), read from the lines that start at column
# 0: macros, types, aliases, constants, variables and functions. Two files that define the same name cannot share a
# unit.
function(_zyq_file_scope_names OUT FILE)
  file(STRINGS ${FILE} _lines REGEX "^([A-Za-z]|# *define )")
  set(_names)
  foreach(_line IN LISTS _lines)
    # A using-directive defines no name; the same one in two files of a unit is harmless.
    if(_line MATCHES "^(template|namespace|using namespace|TEST|INSTANTIATE_|TYPED_TEST|REGISTER_|return|else)")
      continue()
    endif()
    if(_line MATCHES "^# *define +([A-Za-z_][A-Za-z0-9_]*)")
      list(APPEND _names ${CMAKE_MATCH_1})
    elseif(_line MATCHES "^(struct|class|union|enum class|enum struct|enum) +([A-Za-z_][A-Za-z0-9_]*)(::)?")
      # A nested class defined out of its class (struct RFoo::Part) is RFoo's, not a new name.
      if(NOT CMAKE_MATCH_3)
        list(APPEND _names ${CMAKE_MATCH_2})
      endif()
    elseif(_line MATCHES "^using +([A-Za-z_][A-Za-z0-9_]*) *=")
      list(APPEND _names ${CMAKE_MATCH_1})
    elseif(_line MATCHES "^typedef .*[ *&]([A-Za-z_][A-Za-z0-9_]*) *;")
      list(APPEND _names ${CMAKE_MATCH_1})
    elseif(_line MATCHES "^[A-Za-z_][A-Za-z0-9_:<>, *&]*[ *&]([A-Za-z_][A-Za-z0-9_]*) *(\\(|=|{|\\[|;)")
      # Overloads for distinct types of a printer or operator live together well.
      set(_name ${CMAKE_MATCH_1})
      # A class's own allocation operators (void* RFoo::operator new) are the class's.
      if(NOT _name MATCHES "^(PrintTo|operator|main)$" AND NOT _line MATCHES "::operator +(new|delete)")
        list(APPEND _names ${_name})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _names)
  set(${OUT} ${_names} PARENT_SCOPE)
endfunction()

# The names the headers called NAME under ROOT define, read once per configure.
function(_zyq_header_names OUT ROOT NAME)
  get_property(_known GLOBAL PROPERTY "ZYQ_HEADER_NAMES_KNOWN_${ROOT}")
  if(NOT _known)
    file(GLOB_RECURSE _headers ${ROOT}/*.h)
    foreach(_header IN LISTS _headers)
      get_filename_component(_header_name ${_header} NAME)
      _zyq_file_scope_names(_names ${_header})
      set_property(GLOBAL APPEND PROPERTY "ZYQ_HEADER_NAMES_${ROOT}/${_header_name}" ${_names})
    endforeach()
    set_property(GLOBAL PROPERTY "ZYQ_HEADER_NAMES_KNOWN_${ROOT}" ON)
  endif()
  get_property(_names GLOBAL PROPERTY "ZYQ_HEADER_NAMES_${ROOT}/${NAME}")
  set(${OUT} ${_names} PARENT_SCOPE)
endfunction()

# zyq_batch_sources(TARGET SIZE BASE HEADER_ROOT [OWN_HEADER] [SPREAD] SOURCES...): replaces the .cpp SOURCES of
# TARGET by units of up to SIZE files in its build folder, no two files in a unit defining the same name, themselves
# or through a header under HEADER_ROOT that they include. A unit names its files relative to BASE, which becomes an
# include path, so that ccache (which makes include paths relative to the tree) shares a unit's object between
# clones of the tree. With OWN_HEADER, the names a file's own header (RFoo.h for RFoo.cpp) declares are that
# header's, not the file's: a library file defines what its header declares. Files join the first unit where they
# fit; with SPREAD, the emptiest of as many units as the files need at least, so that files that clash with each
# other find room in different units instead of each opening one of its own at the end.
function(zyq_batch_sources TARGET SIZE BASE HEADER_ROOT)
  cmake_parse_arguments(ARG "OWN_HEADER;SPREAD" "" "" ${ARGN})
  if(SIZE LESS 2)
    return()
  endif()
  set(_batched)
  foreach(_source IN LISTS ARG_UNPARSED_ARGUMENTS)
    if(NOT _source MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(_skip ${_source} SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(_defines ${_source} COMPILE_DEFINITIONS)
    get_source_file_property(_options ${_source} COMPILE_OPTIONS)
    file(STRINGS ${_source} _qobject REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|^#include \"(moc_[^\"]*|[^\"]*\\.moc)\""
         LIMIT_COUNT 1)
    if(_skip OR _defines OR _options OR _qobject)
      continue()
    endif()
    list(APPEND _batched ${_source})
  endforeach()
  list(LENGTH _batched _count)
  if(_count LESS 2)
    return()
  endif()
  # Each file joins the first (SPREAD: the emptiest) unit that has room, where no file defines a name the file
  # defines or brings in, and none brings in a name the file defines.
  set(_open 0)
  if(ARG_SPREAD)
    math(EXPR _open "(${_count} + ${SIZE} - 1) / ${SIZE}")
    math(EXPR _last "${_open} - 1")
    foreach(_index RANGE ${_last})
      set(_count_${_index} 0)
      set(_text_${_index} "")
      set(_own_${_index})
      set(_brought_${_index})
    endforeach()
  endif()
  foreach(_source IN LISTS _batched)
    _zyq_file_scope_names(_own ${_source})
    set(_brought)
    file(STRINGS ${_source} _includes REGEX "^#include \"[^\"/]+\\.h\"")
    foreach(_include IN LISTS _includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" _header_name "${_include}")
      _zyq_header_names(_names ${HEADER_ROOT} ${_header_name})
      list(APPEND _brought ${_names})
    endforeach()
    if(ARG_OWN_HEADER AND _own)
      get_filename_component(_stem ${_source} NAME_WE)
      _zyq_header_names(_declared ${HEADER_ROOT} ${_stem}.h)
      if(_declared)
        list(REMOVE_ITEM _own ${_declared})
      endif()
    endif()
    set(_into ${_open})
    foreach(_index RANGE ${_open})
      if(_index EQUAL _open OR _count_${_index} GREATER_EQUAL SIZE)
        continue()
      endif()
      if(NOT _into EQUAL _open AND _count_${_index} GREATER_EQUAL _count_${_into})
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
        if(NOT ARG_SPREAD)
          break()
        endif()
      endif()
    endforeach()
    if(_into EQUAL _open)
      math(EXPR _open "${_open} + 1")
      set(_count_${_into} 0)
      set(_text_${_into} "")
      set(_own_${_into})
      set(_brought_${_into})
    endif()
    file(RELATIVE_PATH _name ${BASE} ${_source})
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
  # unit every included file is the main file.
  set_source_files_properties(${_units} PROPERTIES COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  target_sources(${TARGET} PRIVATE ${_units})
  target_include_directories(${TARGET} PRIVATE ${BASE})
endfunction()
