#include "RCompile.h"
#include "RCompileConnect.h"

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

void RCompile::BeginStandStill()
{
    if (standDepth++ > 0)
        return;
    {
        std::lock_guard<std::mutex> lock(standMutex);
        standRequester = std::this_thread::get_id();
        standStillRequest.store(1, std::memory_order_relaxed);
    }
    // A run that waits for this thread (a request, a dialog) or stands at a break already stands still; polled,
    // because it may come to wait at any moment and then never reaches an evaluation.
    std::unique_lock<std::mutex> lock(standMutex);
    while (!standingStill) {
        if (!running.load() || finished.load() || paused.load())
            return;
        if (connect && connect->IsWaiting())
            return;
        standChanged.wait_for(lock, std::chrono::milliseconds(2));
    }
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

void RCompile::RefreshRunningVariableViews(int showLocals0, int showLocals1)
{
    // Released however the build ends.
    struct Release
    {
        RCompile* compile;
        ~Release() { compile->EndStandStill(); }
    };
    BeginStandStill();
    Release release{this};
    BuildAllVariableViews(1, showLocals0, showLocals1, 1);
}
