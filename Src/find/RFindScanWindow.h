#pragma once

#include "RTypes.h"

// Where the windows of one scan lie: a value with no file and no buffer, so the direction, wrap and read-margin
// rules can change (and be tested) without touching a matcher.
//
// A scan covers [rangeStart, rangeStart + rangeSize) from a position towards stop, forwards or backwards, wrapping
// once at the range's end when asked. Each window is read as readSize bytes at Position() and its candidate offsets
// run from first towards last (last excluded) in the scan's direction; a window reads at most windowSize bytes,
// and consecutive windows overlap by the value's length so that no match is cut.
class RFindScanWindow
{
public:
    struct Frame
    {
        Rint64 readSize = 0;
        int first = 0;
        int last = 0;
    };

    // unit is the step of a candidate: 1, or the character width of a regular expression.
    RFindScanWindow(bool forwards, bool wrap, Rint64 rangeStart, Rint64 rangeSize, int findLength, int windowSize,
                    int unit);

    // Takes the start and the stop as the scan clamps them into the range; wrapped is a wrap an earlier call made.
    void Start(Rint64 position, Rint64 stop, int wrapped);
    // Moves to the next window and describes it; false when the scan ends without one (Position() then holds
    // where the caller's position goes).
    bool Next(Frame* frame);
    // Past a window without a hit (overshoot: bytes a matcher has already ruled out behind it).
    void Advance(const Frame& frame, int overshoot);
    // Where the scan ends when it ends inside a window: a hit, or the stop.
    void MoveTo(Rint64 position) { fPosition = position; }
    // Whether the scan has come back to its stop.
    bool AtStop() const;

    // The margins a matcher may read before and after a window, clamped to the range: whole-word neighbours,
    // wildcard spans, a regular expression's look-behind and match length.
    void ClampMargins(const Frame& frame, Rint64 before, Rint64 after, int* leading, int* trailing) const;

    Rint64 Position() const { return fPosition; }
    Rint64 Stop() const { return fStop; }
    int Wrapped() const { return fWrapped; }
    // Whether this scan (not an earlier call) wrapped.
    bool WrappedHere() const { return fWrappedHere; }
    bool Forwards() const { return fForwards; }

private:
    Rint64 ReadSize(Rint64 position, Rint64 limit) const;

    bool fForwards;
    bool fWrap;
    Rint64 fRangeStart;
    Rint64 fRangeEnd;
    int fFindLength;
    int fWindowSize;
    int fUnit;
    Rint64 fPosition = 0;
    Rint64 fStop = 0;
    int fWrapped = 0;
    bool fWrappedHere = false;
};
