#include "RFindScanWindow.h"

#include <gtest/gtest.h>
#include <vector>

// The scan's windows against a naive model: every candidate start of a value of findLength bytes inside the range,
// from the start to the range's end (or its start, backwards), then past the wrap back to the start.

namespace {

struct ScanCase
{
    const char* name;
    Rint64 rangeStart;
    Rint64 rangeSize;
    Rint64 start;
    int findLength;
    int windowSize;
    bool forwards;
    bool wrap;
};

struct Visit
{
    std::vector<Rint64> candidates;
    size_t beforeWrap = 0; // candidates taken before the scan wrapped
};

Visit Naive(const ScanCase& c)
{
    Visit visit;
    const Rint64 end = c.rangeStart + c.rangeSize;
    const Rint64 lastStart = end - c.findLength;
    if (c.forwards) {
        const Rint64 start = std::max(c.start, c.rangeStart);
        for (Rint64 p = start; p <= lastStart; ++p)
            visit.candidates.push_back(p);
        visit.beforeWrap = visit.candidates.size();
        if (c.wrap)
            for (Rint64 p = c.rangeStart; p < start && p <= lastStart; ++p)
                visit.candidates.push_back(p);
    } else {
        const Rint64 start = std::min(c.start, end - 1);
        for (Rint64 p = std::min(start, lastStart); p >= c.rangeStart; --p)
            visit.candidates.push_back(p);
        visit.beforeWrap = visit.candidates.size();
        if (c.wrap)
            for (Rint64 p = lastStart; p > start && p >= c.rangeStart; --p)
                visit.candidates.push_back(p);
    }
    return visit;
}

// Drives the windows as the engine's scan does when no window holds a hit.
Visit Scan(const ScanCase& c)
{
    Visit visit;
    RFindScanWindow window(c.forwards, c.wrap, c.rangeStart, c.rangeSize, c.findLength, c.windowSize, 1);
    window.Start(c.start, c.start, 0);
    RFindScanWindow::Frame frame;
    bool counted = false;
    for (int guard = 0; guard < 100000 && window.Next(&frame); ++guard) {
        if (window.Wrapped() && !counted) {
            visit.beforeWrap = visit.candidates.size();
            counted = true;
        }
        const Rint64 at = window.Position();
        EXPECT_LE(frame.readSize, c.windowSize) << c.name;
        EXPECT_GE(at, c.rangeStart) << c.name;
        EXPECT_LE(at + frame.readSize, c.rangeStart + c.rangeSize) << c.name;
        const int step = c.forwards ? 1 : -1;
        for (int o = frame.first; c.forwards ? o < frame.last : o > frame.last; o += step) {
            EXPECT_LE(o + c.findLength, frame.readSize) << c.name << " a candidate runs past its window";
            visit.candidates.push_back(at + o);
        }
        window.Advance(frame, 0);
        if (window.AtStop())
            break;
    }
    if (!counted)
        visit.beforeWrap = visit.candidates.size();
    return visit;
}

const ScanCase kCases[] = {
    {"ForwardsFromStart", 0, 1000, 0, 3, 100, true, true},
    {"ForwardsMiddleWraps", 0, 1000, 517, 3, 100, true, true},
    {"ForwardsMiddleNoWrap", 0, 1000, 517, 3, 100, true, false},
    {"ForwardsOffsetRange", 300, 450, 500, 5, 64, true, true},
    {"ForwardsBeforeRangeClamps", 300, 450, 10, 5, 64, true, true},
    {"ForwardsAtLastStart", 0, 1000, 997, 3, 100, true, true},
    {"ForwardsPastLastStart", 0, 1000, 999, 3, 100, true, true},
    {"ForwardsRangeIsOneWindow", 0, 100, 40, 7, 100, true, true},
    {"ForwardsValueNearWindow", 0, 500, 123, 90, 100, true, true},
    {"ForwardsValueIsRange", 10, 20, 10, 20, 64, true, true},
    {"BackwardsFromEnd", 0, 1000, 999, 3, 100, false, true},
    {"BackwardsMiddleWraps", 0, 1000, 517, 3, 100, false, true},
    {"BackwardsMiddleNoWrap", 0, 1000, 517, 3, 100, false, false},
    {"BackwardsOffsetRange", 300, 450, 500, 5, 64, false, true},
    {"BackwardsPastRangeClamps", 300, 450, 5000, 5, 64, false, true},
    {"BackwardsFromRangeStart", 300, 450, 300, 5, 64, false, true},
    {"BackwardsValueNearWindow", 0, 500, 321, 90, 100, false, true},
    {"BackwardsRangeIsOneWindow", 0, 100, 60, 7, 100, false, false},
    {"BackwardsValueIsRange", 10, 20, 29, 20, 64, false, true},
};

TEST(FindScanWindow, CandidatesMatchTheNaiveModel)
{
    for (const ScanCase& c : kCases) {
        const Visit expected = Naive(c);
        const Visit got = Scan(c);
        EXPECT_EQ(expected.candidates, got.candidates) << c.name;
        EXPECT_EQ(expected.beforeWrap, got.beforeWrap) << c.name;
    }
}

// An earlier call's wrap: the scan goes on from the start towards the stop only.
TEST(FindScanWindow, WrappedStartStopsAtTheStop)
{
    for (const bool forwards : {true, false}) {
        RFindScanWindow window(forwards, true, 0, 1000, 4, 64, 1);
        window.Start(forwards ? 0 : 999, 500, 1);
        RFindScanWindow::Frame frame;
        std::vector<Rint64> candidates;
        while (window.Next(&frame)) {
            for (int o = frame.first; forwards ? o < frame.last : o > frame.last; o += forwards ? 1 : -1)
                candidates.push_back(window.Position() + o);
            window.Advance(frame, 0);
            if (window.AtStop())
                break;
        }
        EXPECT_FALSE(window.WrappedHere());
        ASSERT_FALSE(candidates.empty());
        EXPECT_EQ(forwards ? 0 : 996, candidates.front()) << forwards;
        EXPECT_EQ(forwards ? 499 : 501, candidates.back()) << forwards;
        EXPECT_EQ(size_t(forwards ? 500 : 496), candidates.size()) << forwards;
    }
}

// Margins read around a window never leave the range.
TEST(FindScanWindow, MarginsClampToTheRange)
{
    struct
    {
        Rint64 start;
        Rint64 before;
        Rint64 after;
        int leading;
        int trailing;
    } const cases[] = {
        {100, 2, 2, 0, 2},     // at the range's start
        {150, 60, 10, 50, 10}, // more before than the range holds
        {1000, 8, 8, 8, 0},    // the window ends at the range's end
        {500, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        RFindScanWindow window(true, false, 100, 1000, 4, 100, 1);
        window.Start(c.start, c.start, 0);
        RFindScanWindow::Frame frame;
        ASSERT_TRUE(window.Next(&frame)) << c.start;
        int leading = -1;
        int trailing = -1;
        window.ClampMargins(frame, c.before, c.after, &leading, &trailing);
        EXPECT_EQ(c.leading, leading) << c.start;
        EXPECT_EQ(c.trailing, trailing) << c.start;
    }
}

} // namespace
