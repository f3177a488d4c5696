#include "RTemplateGrid.h"

namespace {
RTemplateGridFactory gGridFactory = nullptr;
}

void R_SetTemplateGridFactory(RTemplateGridFactory factory)
{
    gGridFactory = factory;
}

RTemplateGridFactory R_GetTemplateGridFactory()
{
    return gGridFactory;
}
