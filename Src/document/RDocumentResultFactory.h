#pragma once

#include "RHook.h"

class RChecksumPass;
class RDocumentWorker;
class TFormEdit;
class RCompareRanges;
class RHistogramResults;

// Makes the result objects whose engines sit above the document window (analysis, comparison). The
// engines install it at start-up; without it a document creates none of these. The caller owns what it gets. Main
// thread.
class RDocumentResultFactory
{
public:
    virtual ~RDocumentResultFactory() = default;
    virtual RHistogramResults* NewHistogram() = 0;
    // The checksum engine's pass that keeps a document's checksum results.
    virtual RChecksumPass* NewChecksum() = 0;
    // An empty comparison with no documents in its slots.
    virtual RCompareRanges* NewCompare() = 0;
    // A worker thread for the document, not started and not listed yet.
    virtual RDocumentWorker* NewWorker(TFormEdit* document) = 0;
};

inline void R_SetDocumentResultFactory(RDocumentResultFactory* factory)
{
    RHook<RDocumentResultFactory>::instance = factory;
}
inline RDocumentResultFactory* R_GetDocumentResultFactory()
{
    return RHook<RDocumentResultFactory>::instance;
}
