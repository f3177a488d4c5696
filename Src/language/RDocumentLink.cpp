#include "RDocumentLink.h"

namespace {

RDocumentListProvider sProvider = nullptr;
RActiveDocumentProvider sActiveProvider = nullptr;

} // namespace

void R_SetDocumentListProvider(RDocumentListProvider provider)
{
    sProvider = provider;
}

std::vector<RDocumentLink*> R_GetOpenDocuments()
{
    return sProvider ? sProvider() : std::vector<RDocumentLink*>();
}

void R_SetActiveDocumentProvider(RActiveDocumentProvider provider)
{
    sActiveProvider = provider;
}

RDocumentLink* R_GetActiveDocument()
{
    return sActiveProvider ? sActiveProvider() : nullptr;
}
