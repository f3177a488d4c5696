#include "TestBuiltins.h"

#include "RFunctionList.h"
#include "RList.h"

#include <cstring>

namespace {

constexpr int kInt = 4;

RBuiltinHandler Handler(RVariant (RTestCompile::*member)(_node*, RList*))
{
    return static_cast<RBuiltinHandler>(member);
}

const RFunctionEntry gTestBuiltins[] = {
    {"TestProbe", Handler(&RTestCompile::TestProbe), 4, 0},
};

} // namespace

const RFunctionEntry* R_FindTestBuiltin(const char* name)
{
    for (const RFunctionEntry& entry : gTestBuiltins)
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    return nullptr;
}

std::function<RVariant(RTestCompile*, _node*, RList*)> RTestCompile::probe;

RVariant RTestCompile::TestProbe(_node* node, RList* args)
{
    return probe ? probe(this, node, args) : RVariant(kInt, 0);
}
