#pragma once

#include <atomic>
#include <cstdint>

class RRecoveryHook;

// What a file reads of its crash-recovery entry; the recovery manager's entry derives from it and fills it. The
// flags are atomic because the auto-recovery thread sets them while the main thread paints the status bar.
struct RRecoveryLink
{
    virtual ~RRecoveryLink() = default;

    RRecoveryHook* fManager = nullptr; // may be null
    std::atomic<uint8_t> fHasRecovery{0};
    // 0 none, 1 pending, 2 saved, 3 kept, 4 error.
    std::atomic<uint8_t> fState{0};
};
