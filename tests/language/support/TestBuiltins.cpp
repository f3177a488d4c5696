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
    {"TestDialog", Handler(&RTestCompile::TestDialog), 0, 1},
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

RVariant RTestCompile::TestDialog(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt, -1, -1, -1, -1, 0);
    CheckReadFunction(node, static_cast<RVariant*>(args->Get(0))->data.i);
    return RVariant(kInt, 0);
}
