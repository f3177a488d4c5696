#include "RDocumentResultFactory.h"

namespace {
RDocumentResultFactory* gResultFactory = nullptr;
}

void R_SetDocumentResultFactory(RDocumentResultFactory* factory)
{
    gResultFactory = factory;
}

RDocumentResultFactory* R_GetDocumentResultFactory()
{
    return gResultFactory;
}
