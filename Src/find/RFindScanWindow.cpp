#include "RFindScanWindow.h"

#include <algorithm>

RFindScanWindow::RFindScanWindow(bool forwards, bool wrap, Rint64 rangeStart, Rint64 rangeSize, int findLength,
                                 int windowSize, int unit)
    : fForwards(forwards), fWrap(wrap), fRangeStart(rangeStart), fRangeEnd(rangeStart + rangeSize),
      fFindLength(findLength), fWindowSize(windowSize), fUnit(unit)
{
}

void RFindScanWindow::Start(Rint64 position, Rint64 stop, int wrapped)
{
    if (fForwards) {
        position = std::max(position, fRangeStart);
        stop = std::max(stop, fRangeStart);
    } else {
        position = std::min(position, fRangeEnd - fUnit);
    }
    fPosition = position;
    fStop = stop;
    fWrapped = wrapped;
    fWrappedHere = false;
}

Rint64 RFindScanWindow::ReadSize(Rint64 position, Rint64 limit) const
{
    return std::min({fRangeEnd - position, Rint64(fWindowSize), limit - position + fFindLength - fUnit});
}

bool RFindScanWindow::Next(Frame* frame)
{
    const int s = fUnit;
    for (;;) {
        if (fForwards) {
            const Rint64 limit = fWrapped ? fStop : fRangeEnd;
            const Rint64 readSize = ReadSize(fPosition, limit);
            const Rint64 lastOffset = readSize - fFindLength + s;
            if (lastOffset < 1) {
                if (fWrapped || !fWrap) {
                    fPosition = fStop;
                    return false;
                }
                fPosition = fRangeStart;
                fWrapped = 1;
                fWrappedHere = true;
                if (fPosition >= fStop)
                    return false;
                continue;
            }
            *frame = Frame{readSize, 0, int(lastOffset)};
            return true;
        }
        Rint64 step = 0;
        if (!fWrapped) {
            if (fPosition < fRangeStart) {
                if (!fWrap) {
                    fPosition = fStop;
                    return false;
                }
                fPosition = fRangeEnd - s;
                fWrapped = 1;
                fWrappedHere = true;
                if (fPosition <= fStop)
                    return false;
                continue;
            }
            step = std::min(fPosition - fRangeStart, Rint64(fWindowSize - fFindLength));
        } else {
            step = std::min(Rint64(fWindowSize - fFindLength), fPosition - fStop - s);
            if (step < 0) {
                fPosition = fStop;
                return false;
            }
        }
        const Rint64 old = fPosition;
        fPosition -= step;
        const Rint64 readSize = ReadSize(fPosition, old + s);
        if (readSize - fFindLength < 0) {
            // No whole value fits before the range end here: go on below it.
            fPosition -= s;
            if (fWrapped && fPosition <= fStop) {
                fPosition = fStop;
                return false;
            }
            continue;
        }
        *frame = Frame{readSize, int(readSize - fFindLength), -s};
        return true;
    }
}

void RFindScanWindow::Advance(const Frame& frame, int overshoot)
{
    if (fForwards)
        fPosition += fUnit + frame.readSize - fFindLength + overshoot;
    else
        fPosition -= fUnit;
}

bool RFindScanWindow::AtStop() const
{
    return fPosition == fStop || (fWrapped && fForwards && fPosition > fStop);
}

void RFindScanWindow::ClampMargins(const Frame& frame, Rint64 before, Rint64 after, int* leading, int* trailing) const
{
    *leading = int(std::clamp<Rint64>(before, 0, fPosition - fRangeStart));
    *trailing = int(std::clamp<Rint64>(after, 0, fRangeEnd - fPosition - frame.readSize));
}
