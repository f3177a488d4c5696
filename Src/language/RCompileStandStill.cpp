#include "RCompile.h"
#include "RCompileConnect.h"

#include <algorithm>
#include <chrono>

// The interpreter thread, at an evaluation: waits while the main thread reads the variable tree.
void RCompile::StandStill()
{
    std::unique_lock<std::mutex> lock(standMutex);
    if (!standStillRequest.load(std::memory_order_relaxed) || std::this_thread::get_id() == standRequester)
        return;
    standingStill = 1;
    standChanged.notify_all();
    standChanged.wait(lock, [this] { return standStillRequest.load(std::memory_order_relaxed) == 0; });
    standingStill = 0;
}

bool RCompile::BeginStandStill(int timeoutMs)
{
    if (standDepth > 0) {
        standDepth++;
        return true;
    }
    {
        std::lock_guard<std::mutex> lock(standMutex);
        standRequester = std::this_thread::get_id();
        standStillRequest.store(1, std::memory_order_relaxed);
    }
    // A run that waits for this thread (a request, a dialog) or stands at a break already stands still; polled,
    // because it may come to wait at any moment and then never reaches an evaluation. A run blocked in a built-in
    // reaches neither, so the wait is bounded: the caller skips its work and tries again later.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    std::unique_lock<std::mutex> lock(standMutex);
    while (!standingStill) {
        if (!running.load() || finished.load() || paused.load() || (connect && connect->IsWaiting()))
            break;
        if (std::chrono::steady_clock::now() >= deadline) {
            // Withdrawn under the lock, so the run cannot come to stand still for a request nobody ends.
            standStillRequest.store(0, std::memory_order_relaxed);
            standRequester = std::thread::id();
            return false;
        }
        standChanged.wait_for(lock, std::chrono::milliseconds(2));
    }
    standDepth = 1;
    return true;
}

void RCompile::EndStandStill()
{
    if (--standDepth > 0)
        return;
    {
        std::lock_guard<std::mutex> lock(standMutex);
        standStillRequest.store(0, std::memory_order_relaxed);
        standRequester = std::thread::id();
    }
    standChanged.notify_all();
}

int RCompile::RefreshRunningVariableViews(int showLocals0, int showLocals1, int timeoutMs)
{
    // Released however the build ends.
    struct Release
    {
        RCompile* compile;
        ~Release() { compile->EndStandStill(); }
    };
    if (!BeginStandStill(timeoutMs))
        return 0;
    Release release{this};
    BuildAllVariableViews(1, showLocals0, showLocals1, 1);
    return 1;
}
