#pragma once

// Built-ins that only tests need: a probe that looks at the compile from inside a call. They are rows of the extra
// lookup, so a product row of the same name always wins. The handlers are members of RTestCompile: only an
// RTestCompile may run them.

#include "RCompile.h"

#include <functional>

class RTestCompile : public RCompile
{
public:
    // The row "TestProbe" runs this, so a test can look at the compile from inside a call; unset it gives int 0.
    static std::function<RVariant(RTestCompile* compile, _node* node, RList* args)> probe;
    RVariant TestProbe(_node* node, RList* args);
    // Stands in for the dialog built-ins: TestDialog(suggest) is refused inside a variable's read, name and comment
    // functions as they are, and otherwise gives int 0.
    RVariant TestDialog(_node* node, RList* args);
};

struct RFunctionEntry;

// The lookup the test driver installs; null for a name it does not know.
const RFunctionEntry* R_FindTestBuiltin(const char* name);
