#include "ROperationEngines.h"

#include "ROperation.h"
#include "RSort.h"
#include "RToolEngines.h"

namespace {

int SortForScript(RDocumentLink* document, const TSortOptions& options, Rint64 start, Rint64 size)
{
    RSort sort(document, options);
    return sort.Sort(start, size, 1);
}

} // namespace

void R_InstallOperationEngines()
{
    R_SetHexOperationEngine(&ROperation::PerformOperation);
    R_SetSortEngine(&SortForScript);
}
