#include "RCompileScope.h"

namespace {
RCompile* sCurrentCompile = nullptr;
}

RCompile* const& gCompile = sCurrentCompile;

RCompileScope::RCompileScope(RCompile* compile) : previous(sCurrentCompile)
{
    sCurrentCompile = compile;
}

RCompileScope::~RCompileScope()
{
    sCurrentCompile = previous;
}
