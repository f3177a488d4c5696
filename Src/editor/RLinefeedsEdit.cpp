// Keeping the line index in step with inserts, deletes and overwrites of the file.

#include "RFile.h"
#include "RLinefeeds.h"
#include "RMessages.h"
#include "RProgress.h"

#include <algorithm>

namespace {

// Extra rows that a line's sub-line list stands for: its entries are the starts of the rows after the first.
int RowsOf(const std::unique_ptr<RListUInt64>& entry)
{
    return entry ? entry->GetCount() : 0;
}

} // namespace

void RLinefeeds::DropLines(RLineBlock* block, int from, int n)
{
    if (n <= 0)
        return;
    if (block->lines)
        block->lines->DeleteRange(from, n);
    if (block->subLines) {
        auto& list = *block->subLines;
        int rows = 0;
        for (int i = from; i < from + n && i < int(list.size()); ++i)
            rows += RowsOf(list[size_t(i)]);
        list.erase(list.begin() + std::min<int>(from, int(list.size())),
                   list.begin() + std::min<int>(from + n, int(list.size())));
        block->extraRows -= rows;
        fExtraRows -= rows;
    }
    block->count -= n;
}

// Every edit moves the lines after it in its block: a plain loop over the words.
void RLinefeeds::ShiftOffsets(RLineBlock* block, int from, Rint64 delta)
{
    Ruint64* words = block->lines->Items();
    for (int j = from; j < block->count; ++j)
        words[j] = SetOffset(words[j], ExtractOffset(words[j]) + delta);
}

void RLinefeeds::RecountFirstLines(int fromBlock)
{
    if (fromBlock < 0)
        fromBlock = 0;
    if (fromBlock >= fTailFrom)
        MoveTail(fromBlock + 1);
    // Up to the tail, which takes the difference as a whole.
    const size_t end = HasTail() ? size_t(fTailFrom) : fBlocks.size();
    for (size_t i = size_t(fromBlock) + 1; i < end; ++i)
        fBlocks[i]->firstLine = fBlocks[i - 1]->firstLine + fBlocks[i - 1]->count;
    if (HasTail())
        fTailLines = fBlocks[end - 1]->firstLine + fBlocks[end - 1]->count - fBlocks[end]->firstLine;
}

void RLinefeeds::Settle()
{
    if (!HasTail())
        return;
    for (size_t i = size_t(fTailFrom); i < fBlocks.size(); ++i) {
        fBlocks[i]->base += fTailBase;
        fBlocks[i]->firstLine += fTailLines;
    }
    fTailFrom = kNoTail;
    fTailBase = 0;
    fTailLines = 0;
}

// Blocks between the tail's start and fromBlock join it or leave it: edits that move towards the file's start
// pay for the blocks they pass, not for every block after them.
void RLinefeeds::MoveTail(int fromBlock)
{
    if (fromBlock >= int(fBlocks.size())) {
        Settle();
        return;
    }
    if (!HasTail()) {
        fTailFrom = fromBlock;
        return;
    }
    for (int i = fromBlock; i < fTailFrom; ++i) {
        fBlocks[size_t(i)]->base -= fTailBase;
        fBlocks[size_t(i)]->firstLine -= fTailLines;
    }
    for (int i = fTailFrom; i < fromBlock; ++i) {
        fBlocks[size_t(i)]->base += fTailBase;
        fBlocks[size_t(i)]->firstLine += fTailLines;
    }
    fTailFrom = fromBlock;
}

void RLinefeeds::ShiftTail(int fromBlock, Rint64 delta)
{
    if (fromBlock >= int(fBlocks.size()))
        return;
    MoveTail(fromBlock);
    fTailBase += delta;
}

int RLinefeeds::ReadUnit(Rint64 position, Rint64 fileSize)
{
    unsigned char bytes[2] = {0, 0};
    const int unit = fLinefeedGroup == 2 ? 2 : 1;
    if (position < 0 || position + unit > fileSize || fFile->ReadBytes(position, unit, bytes, 1) != unit)
        return -1;
    if (unit == 1)
        return bytes[0];
    return fBigEndian ? (bytes[0] << 8 | bytes[1]) : (bytes[0] | bytes[1] << 8);
}

int RLinefeeds::CheckCombiningLinefeeds(Rint64 start, Rint64* count)
{
    // A CR just before the change may pair with what now follows it (or has lost its partner), in every group:
    // the change then begins at the CR.
    const Rint64 fileSize = fFile->GetSize();
    const int unit = fLinefeedGroup == 2 ? 2 : 1;
    *count = 0;
    if (start < unit || start > fileSize)
        return 0;
    if (ReadUnit(start - unit, fileSize) != 0x0D)
        return 0;
    *count = unit;
    return 1;
}

int RLinefeeds::RemoveLines(Rint64 start, Rint64 size, int shift, Rint64* rescanStart, Rint64* rescanSize)
{
    if (rescanStart)
        *rescanStart = start;
    if (rescanSize)
        *rescanSize = 0;
    if (size == 0)
        return 0;
    int ai, a, bi, b;
    bool loadedA = false, loadedB = false;
    if (!FindLineByAddress(start, &ai, &a, &loadedA))
        return -1;
    if (!FindLineByAddress(start + size, &bi, &b, &loadedB))
        return -1;
    // Loading B may have corrected A's neighbours' counts, never A itself; look A up again by index.
    RLineBlock* A = fBlocks[size_t(ai)].get();
    RLineBlock* B = fBlocks[size_t(bi)].get();
    // Blocks go away below: the tail's index would move.
    if (B != A)
        Settle();
    if (!A->lines)
        AccessBlock(ai);
    const Rint64 sizeA = CalculateBlockSize(ai);
    const Rint64 sizeB = CalculateBlockSize(bi);
    const int kindB = ExtractType(B->lines->Get(b));
    bool dropped = false;

    const int lastDrop = A == B ? b : A->count - 1;
    if (shift && A == B)
        ShiftOffsets(A, b + 1, -size);
    if (lastDrop > a) {
        DropLines(A, a + 1, lastDrop - a);
        fNumLines -= lastDrop - a;
        dropped = true;
    }
    int deleteFrom = ai + 1, deleteTo = ai + 1; // blocks [from, to) go
    if (B != A) {
        if (b + 1 < B->count) {
            const Rint64 rebase = ExtractOffset(B->lines->Get(b + 1));
            for (int j = b + 1; j < B->count; ++j)
                B->lines->Set(j, SetOffset(B->lines->Get(j), ExtractOffset(B->lines->Get(j)) - rebase));
            B->base += rebase;
        }
        DropLines(B, 0, b + 1);
        fNumLines -= b + 1;
        dropped = true;
        deleteTo = B->count == 0 ? bi + 1 : bi;
        for (int i = deleteFrom; i < deleteTo; ++i) {
            RLineBlock* gone = fBlocks[size_t(i)].get();
            if (i != bi)
                fNumLines -= gone->count;
            fExtraRows -= gone->extraRows;
            if (gone->complete)
                --fCompleteBlocks;
            RemoveFromCache(gone);
        }
        if (deleteTo > deleteFrom)
            fBlocks.erase(fBlocks.begin() + deleteFrom, fBlocks.begin() + deleteTo);
    }
    // The tail holds only blocks whose line counts stay; B's changed when it is not A.
    if (shift && B == A)
        ShiftTail(ai + 1, -size);
    else if (shift)
        for (size_t i = size_t(ai) + 1; i < fBlocks.size(); ++i)
            fBlocks[i]->base -= size;
    RecountFirstLines(ai);
    if (fHint >= int(fBlocks.size()))
        fHint = int(fBlocks.size()) - 1;

    // Words read from the changed file under the old layout are rebuilt by rescanning the blocks concerned.
    if (rescanSize && (loadedA || loadedB)) {
        *rescanStart = A->base;
        *rescanSize = sizeA + (B != A ? sizeB : 0);
    }
    if (A->complete) {
        A->complete = 0;
        --fCompleteBlocks;
    }
    Ruint64 word = A->lines->Get(a);
    word = SetType(ToggleFlag(word, kFlagSubLinesDone, 0), kindB);
    A->lines->Set(a, word);
    return dropped ? 1 : 0;
}

void RLinefeeds::AddLineInsert(Rint64& lineStart, Rint64 last, int kind, int& index, int& blockIndex, bool counting)
{
    if (fFoundType == 0)
        fFoundType = kind;
    RLineBlock* block = fBlocks[size_t(blockIndex)].get();
    if (block->complete) {
        block->complete = 0;
        --fCompleteBlocks;
    }
    // The current line ends with the linefeed found; the new line inherits the kind it had.
    int tailKind = 0;
    if (block->lines) {
        const Ruint64 word = block->lines->Get(index - 1);
        tailKind = ExtractType(word);
        block->lines->Set(index - 1, SetType(ToggleFlag(word, kFlagSubLinesDone, 0), kind));
    } else {
        tailKind = fPendingKind;
    }
    fPendingKind = tailKind;
    const Rint64 newStart = last + 1;

    if (index < block->count && block->lines && block->count < fLinesPerBlock) {
        // Room in the block: the line goes in between, and the block stays whole, so that a run of edits line by
        // line does not leave a block behind each.
        block->lines->Insert(index, MakeWord(newStart - block->base, tailKind));
        if (block->subLines && index < int(block->subLines->size()))
            block->subLines->insert(block->subLines->begin() + index, nullptr);
        ++block->count;
        ++fNumLines;
        ++index;
        lineStart = newStart;
        return;
    }
    if (index < block->count) {
        // Split: the lines after the insert point move to a block of their own.
        const int moved = block->count - index;
        RLineBlock* tail = NewBlockAfter(blockIndex, block->base + ExtractOffset(block->lines->Get(index)), true);
        block = fBlocks[size_t(blockIndex)].get();
        const Rint64 rebase = tail->base - block->base;
        tail->lines->SetCapacity(moved);
        for (int j = index; j < block->count; ++j)
            tail->lines->Add(SetOffset(block->lines->Get(j), ExtractOffset(block->lines->Get(j)) - rebase));
        tail->count = moved;
        if (block->subLines) {
            tail->subLines = std::make_unique<std::vector<std::unique_ptr<RListUInt64>>>();
            auto& list = *block->subLines;
            int rows = 0;
            for (int j = index; j < int(list.size()); ++j) {
                rows += RowsOf(list[size_t(j)]);
                tail->subLines->push_back(std::move(list[size_t(j)]));
            }
            list.resize(std::min<size_t>(size_t(index), list.size()));
            block->extraRows -= rows;
            tail->extraRows += rows;
        }
        block->lines->DeleteRange(index, moved);
        block->count -= moved;
    }
    if (block->count < fLinesPerBlock) {
        if (block->lines) {
            block->lines->Add(MakeWord(newStart - block->base, tailKind));
            if (block->subLines)
                block->subLines->push_back(nullptr);
        }
    } else {
        block = NewBlockAfter(blockIndex, newStart, !counting);
        ++blockIndex;
        index = 0;
        if (block->lines)
            block->lines->Add(MakeWord(0, tailKind));
    }
    ++block->count;
    ++fNumLines;
    ++index;
    lineStart = newStart;
}

int RLinefeeds::ChangeBytes(Rint64 start, Rint64 size)
{
    // An index still being built is built again from the bytes as they are now.
    if (StartOverIfScanning())
        return 1;
    Locker lock(this, Locker::kKeepTail);
    if (fBlocks.empty() || fNumLines < 0)
        return -1;
    const Rint64 fileSize = fFile->GetSize();
    start = std::clamp<Rint64>(start, 0, fileSize);
    size = std::clamp<Rint64>(size, 0, fileSize - start);
    Rint64 back = 0;
    if (CheckCombiningLinefeeds(start, &back)) {
        start -= back;
        size += back;
    }
    int bi, i, width = 0;
    if (RLineBlock* block = FindLineByAddress(start, &bi, &i, nullptr)) {
        const Rint64 lineStart = block->base + ExtractOffset(block->lines->Get(i));
        // A delete may have cut into the linefeed; what is left of it never begins before its line.
        const Rint64 lineEnd = lineStart + GetLineWidth(bi, i, &width);
        const Rint64 linefeedStart = std::max(lineStart, lineEnd - width);
        if (width > 0 && start > linefeedStart && start < lineEnd) {
            size += start - linefeedStart;
            start = linefeedStart;
        }
    }
    // A range ending at or inside a linefeed takes all of it: a CR at the range's end may now pair with it.
    if (RLineBlock* block = FindLineByAddress(start + size, &bi, &i, nullptr)) {
        const Rint64 lineStart = block->base + ExtractOffset(block->lines->Get(i));
        const Rint64 lineEnd = lineStart + GetLineWidth(bi, i, &width);
        const Rint64 linefeedStart = std::max(lineStart, lineEnd - width);
        const Rint64 end = start + size;
        if (width > 0 && end >= linefeedStart && end < lineEnd)
            size = lineEnd - start;
    }
    const int removed = RemoveLines(start, size, 0, nullptr, nullptr);
    const int added = PartialScan(start, size);
    return removed != 0 || added == 1 ? 1 : 0;
}

int RLinefeeds::InsertBytes(Rint64 position, Rint64 count)
{
    // An index still being built is built again from the bytes as they are now.
    if (StartOverIfScanning())
        return 1;
    Locker lock(this, Locker::kKeepTail);
    int bi, i;
    bool loaded = false;
    RLineBlock* block = FindLineByAddress(position, &bi, &i, &loaded);
    if (!block)
        return -1;
    ShiftOffsets(block, i + 1, count);
    ShiftTail(bi + 1, count);
    Rint64 start = position, size = count;
    if (loaded) {
        // Its words came from the file that already holds the new bytes: rescan the whole block.
        start = std::min(block->base, position);
        size = std::max(CalculateBlockSize(bi), position + count - start);
    }
    return ChangeBytes(start, size);
}

int RLinefeeds::DeleteBytes(Rint64 position, Rint64 count)
{
    // An index still being built is built again from the bytes as they are now.
    if (StartOverIfScanning())
        return 1;
    Locker lock(this, Locker::kKeepTail);
    Rint64 rescanStart = position, rescanSize = 0;
    const int removed = RemoveLines(position, count, 1, &rescanStart, &rescanSize);
    const int changed = rescanSize > 0 ? ChangeBytes(rescanStart, rescanSize) : ChangeBytes(position, 0);
    return removed != 0 || changed == 1 ? 1 : 0;
}
