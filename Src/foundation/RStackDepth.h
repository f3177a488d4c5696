#pragma once

#include <cstdint>

// Deep recursion on user input (a parser, an interpreter) checks these instead of running off its thread's stack.

// The lowest address of the calling thread's stack; 0 when the system does not tell.
std::uintptr_t R_ThreadStackLow();

// The frame address below which the calling thread's stack is nearly used up, keeping room for reporting the error;
// 1 when the stack's bounds are unknown, so that nothing is refused.
std::uintptr_t R_ComputeStackFloor();

inline thread_local std::uintptr_t gStackFloor = 0; // 0 until the thread first asks

// True when the caller runs close to the end of its thread's stack. One compare after the first call.
inline bool R_StackNearlyFull()
{
    if (gStackFloor == 0)
        gStackFloor = R_ComputeStackFloor();
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < gStackFloor;
}
