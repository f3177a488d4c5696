#pragma once

#include <cstdint>

class RRecoveryManager;

// What a file reads of its crash-recovery record; the recovery manager owns and fills it.
struct RRecoveryEntry
{
    RRecoveryManager* manager = nullptr; // may be null
    uint8_t active = 0;
    uint8_t state = 0;
};
