#include "ROperation.h"

#include "RFile.h"
#include "RFileFactory.h"
#include "RProgress.h"
#include "RTypeNames.h"
#include "RVariant.h"

#include <algorithm>
#include <memory>
#include <vector>

const char* const gOpNames[kOpCount] = {
    "Assign",      "Add",           "Subtract",    "Multiply",    "Divide",           "Negate",
    "Modulus",     "Set Minimum",   "Set Maximum", "Swap Bytes",  "Binary And",       "Binary Or",
    "Binary Xor",  "Binary Invert", "Shift Left",  "Shift Right", "Block Shift Left", "Block Shift Right",
    "Rotate Left", "Rotate Right"};

const char* const gOpDescription[kOpCount] = {
    "Assigns the operand to every value.\nX[i] = Operand",
    "Add the operand to every value.\nX[i] += Operand",
    "Subtracts the operand from every value.\nX[i] -= Operand",
    "Multiplies the operand by every value.\nX[i] *= Operand",
    "Divides the operand by every value.\nX[i] /= Operand",
    "Negates every value.\nX[i] = -X[i]",
    "Performs a modulus on each value.\nX[i] = X[i] % Operand",
    "Sets the minimum allowed value.\nif( X[i] < Operand )\n    X[i] = Operand",
    "Sets the maximum allowed value.\nif( X[i] > Operand )\n    X[i] = Operand",
    "Swaps all bytes, changing the endian\nof the data.",
    "Does a bitwise And of each value with the operand.\nX[i] &= Operand",
    "Does a bitwise Or of each value with the operand.\nX[i] |= Operand",
    "Does a bitwise Xor of each value with the operand.\nX[i] ^= Operand",
    "Inverts each bit of every value.\nX[i] = ~X[i]",
    "Shifts each value to the left by the operand.\nX[i] <<= Operand",
    "Shifts each value to the right by the operand.\nX[i] >>= Operand",
    "Similar to Shift Left except data\nis treated as one long block.\nBits shifted off of X[i+1]\nwill be moved to "
    "X[i].",
    "Similar to Shift Right except data\nis treated as one long block.\nBits shifted off of X[i]\nwill be moved to "
    "X[i+1].",
    "Similar to Shift Left except that\nbits shifted off of X[i] will be\nadded to the right side of X[i].",
    "Similar to Shift Right except that\nbits shifted off of X[i] will be\nadded to the left side of X[i]."};

namespace {

constexpr Rint64 kChunkLimit = 8196;
constexpr Rint64 kMaxSkip = 0xFFFFFF;
// Above this a file with undo gets the result built aside and swapped in as one step.
constexpr Rint64 kScratchThreshold = 16384;
constexpr int kUndoHexOperationInsert = 15;
constexpr int kUndoHexOperationChange = 16;

bool IsNumeric(int type)
{
    return (type >= kTypeSignedByte && type <= kTypeDouble) || type == kTypeHalfFloat;
}

bool IsInteger(int type)
{
    return type >= kTypeSignedByte && type <= kTypeUnsignedInt64;
}

// The element operation; the value's own result code (0 done, -1 not defined, -8 zero divisor, -99 count out of
// range). next and previous are the old neighbours of the block shifts.
int Apply(int op, RVariant& x, const RVariant& n, const RVariant& next, const RVariant& previous)
{
    switch (op) {
    case kOpAssign:
        return x.Assign(&n);
    case kOpAdd:
        return x.Add(&n);
    case kOpSubtract:
        return x.Subtract(&n);
    case kOpMultiply:
        return x.Multiply(&n);
    case kOpDivide:
        return x.Divide(&n);
    case kOpNegate:
        return x.Negate();
    case kOpModulus:
        return x.Modulus(&n);
    case kOpSetMinimum:
        return x.Minimum(&n);
    case kOpSetMaximum:
        return x.Maximum(&n);
    case kOpSwapBytes:
        return x.Swap();
    case kOpBinaryAnd:
        return x.And(&n);
    case kOpBinaryOr:
        return x.Or(&n);
    case kOpBinaryXor:
        return x.Xor(&n);
    case kOpBinaryInvert:
        return x.Invert();
    case kOpShiftLeft:
        return x.ShiftLeft(&n);
    case kOpShiftRight:
        return x.ShiftRight(&n);
    case kOpBlockShiftLeft:
        return x.ShiftBlockLeft(&n, &next);
    case kOpBlockShiftRight:
        return x.ShiftBlockRight(&n, &previous);
    case kOpRotateLeft:
        return x.RotateLeft(&n);
    case kOpRotateRight:
        return x.RotateRight(&n);
    default:
        return -1;
    }
}

} // namespace

bool ROperation::IsDefinedFor(int op, int type)
{
    if (type < 0 || type >= kTypeOpcode || op < 0 || op >= kOpCount)
        return false;
    if (op == kOpAssign || op == kOpSwapBytes)
        return true;
    if (op <= kOpSetMaximum)
        return IsNumeric(type);
    return IsInteger(type);
}

Rint64 ROperation::PerformOperation(RFile* file, Rint64 start, Rint64 size, int op, const RVariant* operand,
                                    const RVariant* step, Rint64 skip, int swap)
{
    // Strings, arrays and opcodes have no element size: nothing to lay over the bytes.
    if (!file || !operand || operand->type < 0 || operand->type >= kTypeOpcode)
        return -1;
    if (skip < 0 || skip > kMaxSkip)
        return -2;
    const int type = operand->type;
    const Rint64 elementSize = gTypeSizes[type];
    const Rint64 spacing = elementSize + skip;
    // A last element without its trailing skip still counts.
    const Rint64 rest = size % spacing;
    if (rest > 0 && rest < elementSize)
        size -= rest;
    if (size < elementSize)
        return 0;
    if (!IsDefinedFor(op, type))
        return -1;
    // Checked once here: every write would be refused, and the result must say so.
    if (file->CheckReadOnly(0))
        return -1;

    std::unique_ptr<RFile> scratch;
    if (size > kScratchThreshold && file->GetUndoStack()) {
        scratch.reset(RFileFactory::NewFile(RFile::kTemporary, RFile::kDiskFile));
        if (!scratch || scratch->InsertBytes(0, size, nullptr, 0, 1) != size)
            return -1;
    }

    const Rint64 capacity = spacing >= kChunkLimit ? spacing : (kChunkLimit / spacing) * spacing;
    std::vector<unsigned char> buffer(size_t(std::min(capacity, size)));
    unsigned char neighbour[8] = {};

    RVariant n(*operand);
    RVariant x(type);
    RVariant next(type);
    RVariant previous(type);
    RVariant old(type);
    const bool useCache = !file->IsBigFile();

    RProgress* progress = RProgress::StartProgress(size, true, true, false);
    Rint64 done = 0;
    // Where the scratch's bytes still in memory begin; negative once the swap failed (they then stay there).
    Rint64 swapped = 0;
    int kept = 0;
    while (done < size) {
        const Rint64 chunk = std::min(size - done, capacity);
        // One pass over the range: past the cache, which it would only fill and make spill to the swap file.
        if (file->ReadBytes(start + done, chunk, buffer.data(), 0) != chunk) {
            kept = -1;
        } else {
            for (Rint64 o = 0; o + elementSize <= chunk; o += spacing) {
                x.type = type;
                x.ReadFromBytes(buffer.data() + o, swap);
                if (op == kOpBlockShiftLeft) {
                    // The following element as it was before this run; none after the last.
                    const Rint64 at = done + o + spacing;
                    next.type = type;
                    next.data.uq = 0;
                    if (at + elementSize <= size) {
                        if (o + spacing + elementSize <= chunk)
                            next.ReadFromBytes(buffer.data() + o + spacing, swap);
                        else if (file->ReadBytes(start + at, elementSize, neighbour, useCache ? 1 : 0) == elementSize)
                            next.ReadFromBytes(neighbour, swap);
                    }
                } else if (op == kOpBlockShiftRight) {
                    old = x;
                }
                const int code = Apply(op, x, n, next, previous);
                if (op != kOpAssign)
                    kept = code;
                if (code >= 0) {
                    x.type = type;
                    x.WriteToBytes(buffer.data() + o, swap);
                }
                if (op == kOpBlockShiftRight)
                    previous = old;
                if (step) {
                    n.Add(step);
                    n.type = type;
                }
            }
        }
        if (progress)
            progress->UpdateProgress(chunk);
        const bool cancelled = progress && progress->ProgressCancelled();
        if (kept == -1 || cancelled) {
            if (progress)
                progress->PopProgress(true);
            return cancelled ? -9 : -1;
        }
        if (scratch) {
            scratch->ChangeBytes(done, chunk, buffer.data(), -1, 1);
            // Finished pieces go to the swap as they are done: the memory is used again by the next ones, and
            // the undo and journal records of the swap-in share the swapped bytes instead of copying them.
            if (swapped >= 0)
                swapped = scratch->SwapOutBytes(swapped, done + chunk - swapped);
        } else {
            // Each chunk is an undo record of its own, named for the Edit menu as it closes.
            const bool undo = file->GetUndoStack() != nullptr;
            file->ChangeBytes(start + done, chunk, buffer.data(), -1, undo ? 0 : 1);
            if (undo)
                file->MarkUndoEndRecord(kUndoHexOperationChange);
        }
        done += chunk;
    }

    Rint64 result = size;
    // Delete and insert chained: one Undo gives the old bytes back.
    if (scratch && file->InsertTempFile(scratch.release(), start, size, kUndoHexOperationInsert) != 0)
        result = -1;
    if (progress)
        progress->PopProgress(true);
    return result;
}
