#pragma once

#include "RTypes.h"

#include <string>
#include <unordered_map>

class RUserFunction;
struct _node;

// A function or expression that an attribute attaches to variables (read, write, size, colour, ...). The compile's
// customFunctions list owns these records; entry 0 is a placeholder, so a number is at least 1.
struct RCustomFunction
{
    std::string name;                  // "__expression" for an anonymous expression, "__internal" for a constant
    RUserFunction* function = nullptr; // resolved on first use; borrowed
    Rint64 value = 0;                  // a positive value is the result itself (a constant size)
    _node* node = nullptr;             // the attribute's value expression; borrowed from the parse tree
};
