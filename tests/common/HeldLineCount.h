#pragma once

// A big text's line count started over and held at a place, as a slow disk leaves it: once made, the lines before
// the place are counted and the rest stand as one line. The count goes on as soon as something waits for it (or
// when this goes), so that a command that must wait for it does not hang the test.

#include "RLinefeeds.h"

#include <atomic>
#include <thread>

class HeldLineCount
{
public:
    HeldLineCount(RLinefeeds* index, Rint64 holdAt) : fIndex(index)
    {
        fIndex->HoldScanAt(holdAt);
        fIndex->ScanInBackground([] {});
        // The lines before the place are counted once the count waits there.
        while (fIndex->IsScanning() && !fIndex->IsHeld())
            std::this_thread::yield();
        fRelease = std::thread([this] {
            while (!fIndex->IsWaitedFor() && !fDone.load())
                std::this_thread::yield();
            fIndex->HoldScanAt(-1);
        });
    }
    ~HeldLineCount()
    {
        fDone = true;
        fRelease.join();
    }
    HeldLineCount(const HeldLineCount&) = delete;
    HeldLineCount& operator=(const HeldLineCount&) = delete;

private:
    RLinefeeds* fIndex;
    std::atomic<bool> fDone{false};
    std::thread fRelease;
};
