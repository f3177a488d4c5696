#pragma once

#include "RConfig.h"
#include "RExternal.h"
#include "RHighlight.h"
#include "ROptionsPageIndex.h"

#include <vector>

// Replaces a programs list (kind kListExternal) or a highlights list with entries of those names; highlight IDs
// count from 900.
inline void FillEntryList(int kind, RList& list, const std::vector<const char*>& names)
{
    if (kind == ROptionsPageIndex::kListExternal)
        RConfig::ClearExternals(list);
    else
        RConfig::ClearHighlights(list);
    for (const char* name : names) {
        if (kind == ROptionsPageIndex::kListExternal) {
            auto* program = new RExternal;
            program->fName = QString::fromUtf8(name);
            list.Add(program);
        } else {
            auto* rule = new RHighlight;
            rule->fName = QString::fromUtf8(name);
            rule->fID = 900 + list.GetCount();
            list.Add(rule);
        }
    }
}
