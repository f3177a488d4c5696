#include "RCompile.h"

#include "RFindPass.h"
#include "RIntegerProgram.h"
#include "RMemberList.h"
#include "RVariable.h"

RCompileNameHooks gCompileNameHooks;

RCompile::RCompile()
    : variablePool(RVariablePool::Create(sizeof(RVariable))), valuePool(RVariablePool::Create(sizeof(RVariant))),
      memberListPool(RVariablePool::Create(sizeof(RMemberList)))
{
}

RCompile::~RCompile()
{
    Clear(1);
}

void RCompile::MapLine(int line, int* sourceLine, int* fileIndex) const
{
    if (line >= 1 && line <= GetNumLines()) {
        const RLineMapEntry& entry = lineMap[size_t(line - 1)];
        *sourceLine = entry.line + 1;
        *fileIndex = entry.fileIndex;
        return;
    }
    *sourceLine = line;
    *fileIndex = 0;
}
