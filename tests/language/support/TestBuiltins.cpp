#include "TestBuiltins.h"

#include "RFunctionList.h"
#include "RList.h"
#include "RNode.h"
#include "RVariable.h"

#include <cstring>

namespace {

constexpr int kInt = 4;
constexpr int kInt64 = 6;

RBuiltinHandler Handler(RVariant (RTestCompile::*member)(_node*, RList*))
{
    return static_cast<RBuiltinHandler>(member);
}

const RFunctionEntry gTestBuiltins[] = {
    {"SPrintf", Handler(&RTestCompile::SPrintf), 3, 0},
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

RVariant RTestCompile::SPrintf(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, -1, RCompile::kArgVariable | RVariant::kString, RVariant::kString, -1, -1, -1,
                   0);
    const RVariant* format = static_cast<RVariant*>(args->Get(1));
    const int length = format->Strlen();
    const auto* text = static_cast<const char*>(format->data.p);
    QByteArray out;
    int next = 2;
    for (int i = 0; i < length; i++) {
        if (text[i] != '%' || i + 1 >= length) {
            out += text[i];
        } else if (text[i + 1] == '%') {
            out += '%';
            i++;
        } else if (text[i + 1] == 'd') {
            if (next >= args->GetCount())
                RuntimeError(node, "Not enough arguments for format.");
            RVariant number;
            if (number.Cast(static_cast<RVariant*>(args->Get(next++)), kInt64) < 0)
                RuntimeError(node, "For function '%s', argument %d was an incompatible type.", "SPrintf", next - 1);
            out += QByteArray::number(number.data.q);
            i++;
        } else {
            out += text[i];
        }
    }
    RVariable* destination = static_cast<RVariant*>(args->Get(0))->data.var;
    RVariant source;
    source.SetString(out.constData());
    destination->value->Strcpy(&source, -1);
    if (destination->count >= 0)
        destination->count = destination->value->length;
    UpdateVariable(node, destination, 0);
    return RVariant(kInt, int(out.size()));
}
