#include "RMainResultFactory.h"

#include "RChecksum.h"
#include "RCompare.h"
#include "RHistogram.h"
#include "RThreadWorker.h"

namespace {

RMainResultFactory gMainResultFactory;

} // namespace

RHistogramResults* RMainResultFactory::NewHistogram()
{
    return new RHistogram();
}

RChecksumPass* RMainResultFactory::NewChecksum()
{
    return new RChecksum();
}

RCompareRanges* RMainResultFactory::NewCompare()
{
    return new RCompare();
}

RDocumentWorker* RMainResultFactory::NewWorker(TFormEdit* document)
{
    return new RThreadWorker(document);
}

void RMainResultFactory::Install()
{
    if (!R_GetDocumentResultFactory())
        R_SetDocumentResultFactory(&gMainResultFactory);
}

void RMainResultFactory::Uninstall()
{
    if (R_GetDocumentResultFactory() == &gMainResultFactory)
        R_SetDocumentResultFactory(nullptr);
}
