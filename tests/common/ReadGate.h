#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Holds a long operation at a point it passes (a read in the test's I/O seam) until the test lets it go, the way a
// slow disk would: a test that cancels or interrupts the operation then acts while it certainly runs, whatever the
// speed of the build. The gate opens once and for good, when the test calls Open or when the condition it was armed
// with holds (the cancel the test makes, seen from the operation's thread). Only threads other than the one that
// armed it wait, so that the test's own reads go through.
class ReadGate
{
public:
    void Arm(std::function<bool()> opensWhen = nullptr)
    {
        std::lock_guard<std::mutex> lock(fLock);
        fOpensWhen = std::move(opensWhen);
        fOwner = std::this_thread::get_id();
        fReached = false;
        fOpen = false;
        fArmed = true;
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(fLock);
        fOpen = true;
        fChanged.notify_all();
    }
    // Whether an operation has come to the gate since it was armed.
    bool Reached() const { return fReached.load(); }

    // Returns at once while the gate is not armed or is open. A gate left shut for a minute opens by itself, so
    // that a fault ends in the test's checks instead of a hang.
    void Pass()
    {
        if (!fArmed.load())
            return;
        std::unique_lock<std::mutex> lock(fLock);
        if (fOpen || std::this_thread::get_id() == fOwner)
            return;
        fReached = true;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        // The condition is the operation's own state, which nothing signals: looked at every millisecond.
        while (!fOpen && !(fOpensWhen && fOpensWhen()) && std::chrono::steady_clock::now() < giveUp)
            fChanged.wait_for(lock, std::chrono::milliseconds(1));
        fOpen = true;
    }

private:
    std::mutex fLock;
    std::condition_variable fChanged;
    std::function<bool()> fOpensWhen;
    std::thread::id fOwner;
    std::atomic<bool> fArmed{false};
    std::atomic<bool> fReached{false};
    bool fOpen = false;
};
