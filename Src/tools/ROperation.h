#pragma once

#include "RTypes.h"

class RFile;
class RVariant;

// The twenty hex operations by id; the language names them HEXOP_*.
enum : int
{
    kOpAssign = 0,
    kOpAdd = 1,
    kOpSubtract = 2,
    kOpMultiply = 3,
    kOpDivide = 4,
    kOpNegate = 5,
    kOpModulus = 6,
    kOpSetMinimum = 7,
    kOpSetMaximum = 8,
    kOpSwapBytes = 9,
    kOpBinaryAnd = 10,
    kOpBinaryOr = 11,
    kOpBinaryXor = 12,
    kOpBinaryInvert = 13,
    kOpShiftLeft = 14,
    kOpShiftRight = 15,
    kOpBlockShiftLeft = 16,
    kOpBlockShiftRight = 17,
    kOpRotateLeft = 18,
    kOpRotateRight = 19,
    kOpCount = 20
};

extern const char* const gOpNames[kOpCount];
extern const char* const gOpDescription[kOpCount];

// Applies one operation to every element of a typed array laid over a byte range of a file. No state; runs on the
// caller's thread with that thread's progress (Esc or Cancel stops it after the chunk at hand).
class ROperation
{
public:
    ROperation() = delete;

    // The element type is the operand's. Elements start every element size + skip bytes; only whole elements
    // count. swap 1 reads and writes the elements big-endian. Returns the bytes covered (the trimmed size), 0 when
    // not one element fits, -1 for an operand without a basic type, an operation the type does not have or a
    // read-only file (nothing written), -2 for a skip outside 0 to 0xFFFFFF, -9 when cancelled. Ranges above
    // 16 KiB of a file with undo are built aside and swapped in as one undo step, so a cancel leaves them as they
    // were.
    static Rint64 PerformOperation(RFile* file, Rint64 start, Rint64 size, int op, const RVariant* operand,
                                   const RVariant* step, Rint64 skip, int swap);

    // Whether the operation is defined for elements of the type (a basic type code 0 to 16).
    static bool IsDefinedFor(int op, int type);
};
