#include "RHighlightWorker.h"

namespace {
RHighlightWorker* gHighlightWorker = nullptr;
} // namespace

RHighlightWorker* R_GetHighlightWorker()
{
    return gHighlightWorker;
}
void R_SetHighlightWorker(RHighlightWorker* worker)
{
    gHighlightWorker = worker;
}
