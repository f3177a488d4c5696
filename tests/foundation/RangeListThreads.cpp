#include "RRangeList.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

const RTextColor kWhole(1, 2);
const RTextColor kHits(3, 4);
constexpr Rint64 kCovered = 1000;
constexpr Rint64 kWindow = 4096;

// The worker swaps [0, 1000) between one range and a hundred find hits, each swap under the list's own lock as
// a find thread replacing its results would, and edits ranges beyond 2000 with single operations. The main
// thread paints and probes meanwhile: every snapshot must be one whole state, and position 500 is covered in
// both, so a look-up and test that let an edit slip in between would report it uncovered.
TEST(RangeListThreads, WorkerEditsWhileMainThreadPaints)
{
    RRangeList hits(1);
    hits.AddRange(0, kCovered, kWhole);
    std::atomic<bool> done{false};

    std::thread worker([&] {
        const QString found = "needle";
        for (int round = 0; round < 400; ++round) {
            {
                RRangeList::Locker lock(hits);
                hits.ClearBytes(0, kCovered, true);
                if (round % 2 == 0) {
                    for (int i = 0; i < 100; ++i)
                        hits.AddRange(i * 10, 10, kHits, i, &found);
                } else {
                    hits.ChangeBytes(0, kCovered, kWhole, true);
                }
            }
            hits.AddRange(2000 + round % 50, 3, kHits, -1, &found);
            hits.InsertBytes(2001, 2);
            hits.ChangeBytes(2100, 20, kWhole, true, true);
            hits.DeleteBytes(2050, 30, round % 3 == 0);
            hits.ClearBytes(2000, 200, true, true);
        }
        done = true;
    });

    std::vector<RTextColor> cells(kWindow);
    std::vector<RColor> fore(kWindow);
    std::vector<RColor> back(kWindow);
    int paints = 0;
    int failures = 0;
    while (!done || paints == 0) {
        std::fill(cells.begin(), cells.end(), RTextColor(0, 0));
        hits.ColorArea(0, kWindow, cells.data());
        hits.ColorArea(0, kWindow, fore.data(), back.data());
        for (Rint64 i = 1; i < kCovered; ++i)
            if (!(cells[i] == cells[0]))
                ++failures;
        if (!(cells[0] == kWhole || cells[0] == kHits))
            ++failures;
        for (int probe = 0; probe < 50; ++probe)
            if (!hits.IsInRange(500))
                ++failures;
        hits.IsInRange(2010);
        ++paints;
    }
    worker.join();
    EXPECT_EQ(failures, 0);
    EXPECT_GT(paints, 0);
}

} // namespace
