#pragma once

#include "RQuickList.h"

#include <memory>
#include <vector>

class RVariable;
struct _node;

// One active call of a user function, attached expression or structure with parameters. The frame owns its locals
// list; the compile frees the variables in it when the frame is popped.
struct RCallFrame
{
    // A by-reference parameter and the variable it stands for; members made through the alias go back to the target.
    struct Reference
    {
        RVariable* alias;
        RVariable* target;
    };

    std::unique_ptr<RQuickList> locals;
    _node* callNode = nullptr;         // borrowed; null when no call site exists (an attached function)
    _node* parameters = nullptr;       // borrowed NODE_ARGUMENT_LIST chain
    RVariable* thisVariable = nullptr; // the structure being declared; null for function calls
    std::vector<Reference> references;
};
