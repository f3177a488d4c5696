#pragma once

#include <QByteArray>

struct _node;

// A function that the source declares, or an expression that an attribute attaches to variables. Owned by its
// compile's user-function table, which keys it by name (one function per name).
class RUserFunction
{
public:
    _node* declaration = nullptr; // NODE_FUNCTION or NODE_LINKED_FUNCTION; null for an attached expression
    _node* expression = nullptr;  // the attached expression; null for a declared function
    // Set when a run as an attached read, write, name or comment function ended in an error or an exit; the function
    // is not run in that role again until the mark is cleared.
    int errorMark = 0;
    int reserved = 0;
    // The table's key; it lives as long as the record.
    QByteArray name;
};
