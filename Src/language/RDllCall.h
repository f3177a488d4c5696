#pragma once

#include "RTypes.h"

// Kinds of a library call's arguments and result besides the value codes 0 to 9 (signed char to double).
inline constexpr int kDllVoid = -1;    // no result
inline constexpr int kDllPointer = -2; // an address, 64 bits

// Calls the C function at address in the platform's C calling convention, through libffi: count arguments, each of
// kinds[i] with its bits in the low bytes of words[i] (a float's bits in the low four bytes). An integer or pointer
// result comes back in intResult (a small integer widened by its signedness), a float or double one in
// floatResult. 0, or -1 when a kind is unknown or libffi cannot prepare the call (nothing is called then).
int R_CallWin64DLLProc(void* address, int count, const int* kinds, const Ruint64* words, int resultKind,
                       Ruint64* intResult, double* floatResult);
