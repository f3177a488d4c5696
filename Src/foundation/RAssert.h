#pragma once

// Checks a caller's contract in every build type: a broken one is a programming error that must
// not run on and corrupt data. Prints the condition and the source file, then aborts.
#define R_ASSERT(cond)                                                                                                 \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            R_AssertFailed(#cond, __FILE__, __LINE__);                                                                 \
    } while (false)

[[noreturn]] void R_AssertFailed(const char* condition, const char* file, int line);
