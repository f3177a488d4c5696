#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

// The largest chunks of the variable pools (RVariablePool), each made resident before it is asked for. A run that
// declares a record after another until the end of a large file writes fresh memory all the way, and the first
// write of each page waits for the system to clear it: a fifth of such a run. A helper thread makes the next chunk
// and writes its pages while the run fills the current one, on a core the run does not use. One chunk waits at
// most, so the process holds at most one chunk more than its pools use, and none between runs.
//
// Any thread may call Take and Release. The lock guards every field; the helper starts with the first Take and
// lives as long as the process (it holds nothing a leak check would miss: the waiting chunk is the supply's).
class RChunkSupply
{
public:
    // Chunks are this size and aligned to it, a huge page where the system allows it.
    static constexpr size_t kChunkBytes = size_t(2) << 20;

    static RChunkSupply& Get();
    RChunkSupply(const RChunkSupply&) = delete;
    RChunkSupply& operator=(const RChunkSupply&) = delete;

    // A chunk: the waiting one (after the helper finished it), else a new one; the helper then prepares the next.
    // Throws std::bad_alloc like operator new.
    char* Take();
    static void Release(char* chunk) noexcept;
    // At the end of a run: the waiting chunk goes back to the system, so that a run's peak memory holds only its
    // own chunks once its results are built. The next run's first Take starts the helper again.
    void DropSpare();

    // For tests: waits until the helper is idle and tells whether a chunk is waiting.
    bool WaitForSpare();

private:
    RChunkSupply() = default;
    ~RChunkSupply() = default;
    static char* NewChunk();
    void Prepare();

    std::mutex lock;
    std::condition_variable changed;
    char* spare = nullptr;
    bool started = false;
    bool wanted = false;    // the helper is to make a chunk
    bool preparing = false; // the helper is making one
};
