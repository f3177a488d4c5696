#pragma once

// The attribute values of a variable that few variables have: attached functions, comment and display name, the
// disassembly mode. A variable keeps them apart from itself (RVariable::Attributes) and pays one pointer without
// them.
struct RVariableAttributes
{
    int commentRef = 0; // bit 30 set: text pool number; else a comment function; 0 none, -1 removed
    int nameRef = 0;    // display name, coded like commentRef
    int disasmMode = 0;
    unsigned short readFunction = 0;
    unsigned short writeFunction = 0;
    unsigned short sizeFunction = 0;
    unsigned short hiddenFunction = 0;

    bool operator==(const RVariableAttributes&) const = default;
};
