# Writes the main window's room command slots from commands.tsv, at build time:
#   cmake -DTABLE=commands.tsv -DOUT=<folder> -DPART=program|test [-DCATALOGUE=catalogue.tsv] -P make_commands.cmake
# program: FormZyqEdRoomSlots.h (the base class that holds the slots, each a one-line forwarder, and the handlers)
#          and FormZyqEdRoomJoins.cpp (TFormZyqEd::ConnectRoomCommands, the typed joins, and the actions of the rows
#          that name their own menu);
# test:    FormZyqEdTestCommands.cpp (InstallTestCommands, which makes the test-only rows' actions in their menus).
# With CATALOGUE, a row's action is in the catalogue or names its own menu and text, never both.
# A faulty table stops the build with the line it found wrong.
cmake_minimum_required(VERSION 3.25)

foreach(_var TABLE OUT PART)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "make_commands.cmake: -D${_var}=... missing")
  endif()
endforeach()

set(_header_line "// Written at build time by tools/catalogue/make_commands.cmake from tools/catalogue/commands.tsv: edit the table.")
# Read whole and split by hand: a list would take a row's ';' or bracket for its own.
file(READ ${TABLE} _text)
string(REPLACE "\\" "<BACKSLASH>" _text "${_text}")
string(REPLACE ";" "<SEMICOLON>" _text "${_text}")
string(REPLACE "[" "<BRACKET>" _text "${_text}")
string(REPLACE "]" "<BRACKET>" _text "${_text}")
string(REPLACE "\r" "" _text "${_text}")
string(REPLACE "\n" ";" _lines "${_text}")
set(_number 0)
set(_seen_header OFF)
set(_actions "")
set(_handlers "")
set(_program_rows "")
set(_test_rows "")
# The catalogue's action names, for the check that an action comes from exactly one of the two tables.
set(_catalogue_actions "")
if(DEFINED CATALOGUE)
  # Matched in the whole text: the catalogue's other columns hold characters a list would split or join at.
  file(READ ${CATALOGUE} _catalogue)
  string(REGEX MATCHALL "(^|\n)action\t[A-Za-z_][A-Za-z0-9_]*\t" _catalogue_rows "${_catalogue}")
  foreach(_row IN LISTS _catalogue_rows)
    string(REGEX REPLACE "^\n?action\t([^\t]+)\t$" "\\1" _name "${_row}")
    list(APPEND _catalogue_actions ${_name})
  endforeach()
endif()
foreach(_line IN LISTS _lines)
  math(EXPR _number "${_number} + 1")
  if(_line STREQUAL "" OR _line MATCHES "^#")
    continue()
  endif()
  if(_line MATCHES "<(SEMICOLON|BACKSLASH|BRACKET)>|\"")
    message(FATAL_ERROR "${TABLE}:${_number}: no ';', '\\', '\"' or brackets in a row")
  endif()
  string(REPLACE "\t" ";" _fields "${_line}")
  list(LENGTH _fields _count)
  if(NOT _count EQUAL 6)
    message(FATAL_ERROR "${TABLE}:${_number}: ${_count} columns, expected 6")
  endif()
  if(NOT _seen_header)
    set(_seen_header ON)
    continue()
  endif()
  list(GET _fields 0 _action)
  list(GET _fields 1 _handler)
  list(GET _fields 2 _function)
  list(GET _fields 3 _flags)
  list(GET _fields 4 _menu)
  list(GET _fields 5 _text)
  # A function may take a whole number the row fixes, "checked", the action's check state, or both in that order.
  set(_argument "")
  if(_function MATCHES "^([^()]*)\\(([^()]*)\\)$")
    set(_function "${CMAKE_MATCH_1}")
    set(_argument "${CMAKE_MATCH_2}")
    if(NOT _argument MATCHES "^(-?[0-9]+|checked|-?[0-9]+,checked)$")
      message(FATAL_ERROR "${TABLE}:${_number}: argument '${_argument}' is neither a whole number nor checked, nor both")
    endif()
  endif()
  foreach(_name _action _handler _function)
    if(NOT ${_name} MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      message(FATAL_ERROR "${TABLE}:${_number}: '${${_name}}' is not a name")
    endif()
  endforeach()
  if(NOT _handler MATCHES "^R[A-Z]")
    message(FATAL_ERROR "${TABLE}:${_number}: handler ${_handler} is not a room class (R...)")
  endif()
  if(_action IN_LIST _actions)
    message(FATAL_ERROR "${TABLE}:${_number}: ${_action} repeated")
  endif()
  list(APPEND _actions ${_action})
  if(NOT _handler IN_LIST _handlers)
    list(APPEND _handlers ${_handler})
  endif()
  if(_flags STREQUAL "test")
    if(NOT _menu MATCHES "^[A-Za-z_][A-Za-z0-9_]*$" OR _text STREQUAL "")
      message(FATAL_ERROR "${TABLE}:${_number}: a test row names its menu and text")
    endif()
    if(NOT _argument STREQUAL "")
      message(FATAL_ERROR "${TABLE}:${_number}: a test row's function takes no argument")
    endif()
    if(_action IN_LIST _catalogue_actions)
      message(FATAL_ERROR "${TABLE}:${_number}: ${_action} has a catalogue row: a test row makes its own action")
    endif()
    list(APPEND _test_rows "${_action}|${_handler}|${_function}|${_menu}|${_text}")
  elseif(_flags STREQUAL "")
    # A row that names its menu and text is the whole command: the program makes its action and appends it there.
    if(_menu STREQUAL "" AND _text STREQUAL "")
      if(DEFINED CATALOGUE AND NOT _action IN_LIST _catalogue_actions)
        message(FATAL_ERROR "${TABLE}:${_number}: ${_action} has no catalogue row: name its menu and text")
      endif()
    elseif(NOT _menu MATCHES "^[A-Za-z_][A-Za-z0-9_]*$" OR _text STREQUAL "")
      message(FATAL_ERROR "${TABLE}:${_number}: a row names both its menu and text, or neither")
    elseif(_action IN_LIST _catalogue_actions)
      message(FATAL_ERROR "${TABLE}:${_number}: ${_action} has a catalogue row: its menu and text come from there")
    endif()
    list(APPEND _program_rows "${_action}|${_handler}|${_function}|${_argument}|${_menu}|${_text}")
  else()
    message(FATAL_ERROR "${TABLE}:${_number}: unknown flags '${_flags}'")
  endif()
endforeach()

# RFormatCommands -> fFormatCommands, FormatCommands().
function(_zyq_handler_names HANDLER MEMBER ACCESSOR)
  string(SUBSTRING ${HANDLER} 1 -1 _bare)
  set(${MEMBER} "f${_bare}" PARENT_SCOPE)
  set(${ACCESSOR} "${_bare}" PARENT_SCOPE)
endfunction()

# Writes only a changed text, so that a touched table rebuilds nothing it did not change.
function(_zyq_write NAME TEXT)
  set(_path ${OUT}/${NAME})
  if(EXISTS ${_path})
    file(READ ${_path} _old)
    if(_old STREQUAL TEXT)
      return()
    endif()
  endif()
  file(WRITE ${_path} "${TEXT}")
endfunction()

if(PART STREQUAL "program")
  set(_includes "")
  set(_accessors "")
  set(_members "")
  foreach(_handler IN LISTS _handlers)
    _zyq_handler_names(${_handler} _member _accessor)
    string(APPEND _includes "#include \"${_handler}.h\"\n")
    string(APPEND _accessors "    ${_handler}* ${_accessor}() const { return ${_member}.get(); }\n")
    string(APPEND _members "    std::unique_ptr<${_handler}> ${_member};\n")
  endforeach()
  set(_slots "")
  set(_joins "")
  foreach(_row IN LISTS _program_rows)
    string(REPLACE "|" ";" _row "${_row}")
    list(GET _row 0 _action)
    list(GET _row 1 _handler)
    list(GET _row 2 _function)
    list(GET _row 3 _argument)
    list(GET _row 4 _menu)
    list(GET _row 5 _text)
    _zyq_handler_names(${_handler} _member _accessor)
    if(_argument STREQUAL "checked")
      string(APPEND _slots "    void on_${_action}_triggered(bool checked) { ${_member}->${_function}(checked); }\n")
    elseif(_argument MATCHES "^(-?[0-9]+),checked$")
      string(APPEND _slots
        "    void on_${_action}_triggered(bool checked) { ${_member}->${_function}(${CMAKE_MATCH_1}, checked); }\n")
    else()
      string(APPEND _slots "    void on_${_action}_triggered() { ${_member}->${_function}(${_argument}); }\n")
    endif()
    if(_menu STREQUAL "")
      string(APPEND _joins "    join(${_action}, &TFormZyqEd::on_${_action}_triggered);\n")
    else()
      string(APPEND _joins "    join(AddTableAction(QStringLiteral(\"${_action}\"), QStringLiteral(\"${_text}\"), ${_menu}),
         &TFormZyqEd::on_${_action}_triggered);\n")
    endif()
  endforeach()
  _zyq_write(FormZyqEdRoomSlots.h "#pragma once

${_header_line}

${_includes}
#include <QMainWindow>
#include <memory>

// The main window's command slots whose work lives in a room: each forwards to the room's handler, which the window
// makes at start-up with the room's host.
class TFormZyqEdRoomSlots : public QMainWindow
{
    Q_OBJECT

public:
    using QMainWindow::QMainWindow;

${_accessors}
public slots:
${_slots}
protected:
${_members}};
")
  _zyq_write(FormZyqEdRoomJoins.cpp "${_header_line}

#include \"FormZyqEd.h\"

#include <QAction>

void TFormZyqEd::ConnectRoomCommands()
{
    const auto join = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, handler);
        MarkHandled(action);
    };
${_joins}}
")
elseif(PART STREQUAL "test")
  set(_makes "")
  foreach(_row IN LISTS _test_rows)
    string(REPLACE "|" ";" _row "${_row}")
    list(GET _row 0 _action)
    list(GET _row 1 _handler)
    list(GET _row 2 _function)
    list(GET _row 3 _menu)
    list(GET _row 4 _text)
    _zyq_handler_names(${_handler} _member _accessor)
    string(APPEND _makes "    {
        QAction* action = window.AddTableAction(QStringLiteral(\"${_action}\"), QStringLiteral(\"${_text}\"),
                                                window.${_menu});
        QObject::connect(action, &QAction::triggered, &window, [&window] { window.${_accessor}()->${_function}(); });
    }
")
  endforeach()
  _zyq_write(FormZyqEdTestCommands.cpp "${_header_line}

#include \"FormZyqEd.h\"

#include <QAction>
#include <QMenu>

// The table's test-only commands on one window, each appended to its menu and joined to its room's function.
void InstallTestCommands(TFormZyqEd& window)
{
${_makes}}
")
else()
  message(FATAL_ERROR "make_commands.cmake: PART is program or test, not ${PART}")
endif()
