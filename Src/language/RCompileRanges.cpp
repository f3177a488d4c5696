#include "RCompile.h"
#include "RQuickList.h"
#include "RRangeList.h"
#include "RVariable.h"
#include "RVariableFlags.h"

void RCompile::BuildRangeList(RRangeList* ranges)
{
    if (!ranges)
        return;
    ranges->Clear();
    BuildRangeListSub(variables.get(), ranges, 0);
}

void RCompile::BuildRangeListSimple(RRangeList* ranges)
{
    if (!ranges)
        return;
    ranges->Clear();
    for (int i = 0; i < GetNumVariables(); i++) {
        const RVariable* variable = GetVariable(i);
        if (variable->size <= 0 || (variable->color.fore == gColorNone && variable->color.back == gColorNone))
            continue;
        ranges->ChangeBytes(variable->start, variable->size, variable->color);
    }
}

int RCompile::InsertBytes(Rint64 pos, Rint64 count)
{
    int moved = 0;
    for (int i = GetNumVariables() - 1; i >= 0; i--) {
        RVariable* variable = GetVariable(i);
        if (variable->start >= pos && !(variable->flags & FLAG_MOVE_WITH_CURSOR)) {
            variable->start += count;
            moved = 1;
            InvalidateFindIndex();
        }
    }
    return moved;
}

int RCompile::DeleteBytes(Rint64 pos, Rint64 count)
{
    int result = 0;
    for (int i = GetNumVariables() - 1; i >= 0; i--) {
        RVariable* variable = GetVariable(i);
        if (variable->start < pos || (variable->flags & FLAG_MOVE_WITH_CURSOR))
            continue;
        if (variable->start < pos + count) {
            DeleteVariable(i);
            result |= 2;
        } else {
            variable->start -= count;
            result |= 1;
            InvalidateFindIndex();
        }
    }
    return result;
}

int RCompile::ChangeBytes(Rint64, Rint64)
{
    return 0;
}
