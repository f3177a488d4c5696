#include "RFindAppendHits.h"

#include "RFind.h"
#include "RFindScanWindow.h"

int RFindAppendHits::Hit(Rint64 position, int length)
{
    const int direction = fWindow.Forwards() ? 1 : -1;
    if (fEngine.UpdateFindRanges(fRanges, position, length, direction, fWindow.Wrapped()) < 0)
        return int(RFind::kTooMany);
    return kGoOn;
}
