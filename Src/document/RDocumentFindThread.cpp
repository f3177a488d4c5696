#include "RDocumentFindThread.h"

#include <atomic>

namespace {
std::atomic<RDocumentFindThreadMaker> gFindThreadMaker{nullptr};
}

void R_SetDocumentFindThreadMaker(RDocumentFindThreadMaker maker)
{
    gFindThreadMaker.store(maker);
}

RDocumentFindThreadMaker R_GetDocumentFindThreadMaker()
{
    return gFindThreadMaker.load();
}
