#pragma once

#include "RDocumentResultFactory.h"

// The documents' result objects made from the engines this window links.
// Installed by the main window for its lifetime, unless another factory (a test's) is in place. Main thread.
class RMainResultFactory : public RDocumentResultFactory
{
public:
    RHistogramResults* NewHistogram() override;
    RChecksumPass* NewChecksum() override;
    RCompareRanges* NewCompare() override;
    RDocumentWorker* NewWorker(TFormEdit* document) override;

    // Installs the one instance when no factory is installed; Uninstall removes it only if it is still the one.
    static void Install();
    static void Uninstall();
};
