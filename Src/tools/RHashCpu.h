#pragma once

#include <QtGlobal>

// Which processor extensions the hashes may use: SHA-1 and SHA-256 run on the SHA extensions (with SSE4.1) when
// the processor has them, else on portable code. Any thread.
bool R_HashCpuHasShaNi();
// BMI2 (three-operand rotations) for SHA-384 and SHA-512, and with it AVX-512 VL, whose vector rotations extend
// their message schedule.
bool R_HashCpuHasBmi2();
bool R_HashCpuHasAvx512();
// Leaves extensions out even where present, for tests that cover every path: kHashCpuAll uses what the processor
// has, kHashCpuNoAvx512 all but AVX-512, kHashCpuPortable none.
enum
{
    kHashCpuAll = 0,
    kHashCpuNoAvx512 = 1,
    kHashCpuPortable = 2
};
void R_SetHashCpuLimit(int limit);

#if defined(__x86_64__)
// The SHA extension paths; callers check R_HashCpuHasShaNi first. The words are the message's big-endian words
// already in machine order.
void R_SHA1CompressShaNi(quint32* state, const quint32* words, size_t count);
void R_SHA256CompressShaNi(quint32* state, const quint32* words, size_t count, const quint32* constants);
#endif
