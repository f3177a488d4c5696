#include "RHistogramEngine.h"

#include "RHistogram.h"
#include "RHistogramPass.h"
#include "RTypeNames.h"

#include <QString>
#include <algorithm>

namespace {

// The built-in's fixed choices: a simple histogram of unsigned bytes, no entropy, no status messages.
class RHistogramBytePass : public RHistogramPass
{
public:
    Rint64 CountByteValues(RFile* file, Rint64 start, Rint64 size, int charSet, Rint64* counts) override
    {
        const int result = fHistogram.CalculateHistogram(file, start, size, kTypeUnsignedByte, QStringLiteral("256"),
                                                         QStringLiteral("0"), QStringLiteral("255"), 0, charSet, 0, 1,
                                                         0, 512, 10000000);
        if (result < 0)
            return result;
        std::copy(fHistogram.GetCounts(), fHistogram.GetCounts() + 256, counts);
        return fHistogram.GetBytesUsed();
    }

private:
    RHistogram fHistogram;
};

std::unique_ptr<RHistogramPass> MakeHistogramPass()
{
    return std::make_unique<RHistogramBytePass>();
}

} // namespace

void R_InstallHistogramEngine()
{
    R_SetHistogramPassFactory(&MakeHistogramPass);
}
