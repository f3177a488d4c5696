// Word wrap as the editor sees it; the break search itself is the row layout's.

#include "REditZyq.h"
#include "RLinefeeds.h"

int REditZyq::ScanForWrap(int wrapWidth, const unsigned char* bytes, int count, int wrapOnLetters, int* breakOffset)
{
    return fLayout.ScanForWrap(wrapWidth, bytes, count, wrapOnLetters, breakOffset);
}

int REditZyq::GetApproxBytesPerWrapRow()
{
    if (!fLayout.fLinefeeds || fLayout.fCharWidth <= 0.0)
        return 80;
    return int(fLayout.fLinefeeds->fWrapWidth / fLayout.fCharWidth * fLayout.fBytesPerChar);
}
