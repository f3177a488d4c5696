#include "RDocumentLink.h"

namespace {

RDocumentListProvider sProvider = nullptr;

} // namespace

void R_SetDocumentListProvider(RDocumentListProvider provider)
{
    sProvider = provider;
}

std::vector<RDocumentLink*> R_GetOpenDocuments()
{
    return sProvider ? sProvider() : std::vector<RDocumentLink*>();
}
