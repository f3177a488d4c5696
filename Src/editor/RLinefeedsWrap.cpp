// Word wrap of the line index: the sub-lines (display rows) of each line, computed lazily with the measuring
// editor's font and kept per block together with the wrap width they belong to.

#include "REditZyq.h"
#include "RFile.h"
#include "RLinefeeds.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RRowLayout.h"

#include <algorithm>

namespace {

constexpr Rint64 kWrapLimit = 100000; // bytes of one line that word wrap looks at
constexpr int kBlockProgress = 0x8000;

int EntriesOf(const RLineBlock* block, int index)
{
    if (!block->subLines || index >= int(block->subLines->size()))
        return 0;
    const RListUInt64* list = (*block->subLines)[size_t(index)].get();
    return list ? list->GetCount() : 0;
}

} // namespace

void RLinefeeds::SetWordWrap(int on)
{
    Locker lock(this);
    if (fWordWrap == on)
        return;
    fWordWrap = on;
    InvalidateWraps();
}

void RLinefeeds::SetWrapWidth(int width)
{
    Locker lock(this);
    if (fWrapWidth == width)
        return;
    fWrapWidth = width;
    InvalidateWordWrap();
}

void RLinefeeds::SetWrapOnLetters(int on)
{
    Locker lock(this);
    if (fWrapOnLetters == on)
        return;
    fWrapOnLetters = on;
    InvalidateWordWrap();
}

void RLinefeeds::SetMeasuringEditor(REditZyq* editor)
{
    SetMeasuringLayout(editor ? &editor->GetLayout() : nullptr);
}

void RLinefeeds::SetMeasuringLayout(RRowLayout* layout)
{
    Locker lock(this);
    if (fMeasuringLayout == layout)
        return;
    fMeasuringLayout = layout;
    InvalidateWordWrap();
}

void RLinefeeds::InvalidateWordWrap()
{
    QMutexLocker lock(&fLock);
    if (fWordWrap)
        InvalidateWraps();
}

void RLinefeeds::InvalidateWraps()
{
    QMutexLocker lock(&fLock);
    for (auto& block : fBlocks) {
        block->wrapWidth = -1;
        block->complete = 0;
    }
    fCompleteBlocks = 0;
}

void RLinefeeds::CreateSubLinesForBlock(RLineBlock* block)
{
    if (!block->subLines)
        block->subLines = std::make_unique<std::vector<std::unique_ptr<RListUInt64>>>(size_t(block->count));
    else if (int(block->subLines->size()) < block->count)
        block->subLines->resize(size_t(block->count));
}

int RLinefeeds::CalculateSubLines(RLineBlock* block, int index, int blockIndex)
{
    if (!CanCalculateSubLines())
        return 0;
    ++fSubLineCalculations;
    const int before = EntriesOf(block, index);
    if (before > 0)
        (*block->subLines)[size_t(index)]->Clear();
    RListUInt64* list = before > 0 ? (*block->subLines)[size_t(index)].get() : nullptr;
    auto addEntry = [&](Rint64 offset) {
        if (!list) {
            CreateSubLinesForBlock(block);
            auto& slot = (*block->subLines)[size_t(index)];
            slot = std::make_unique<RListUInt64>();
            list = slot.get();
        }
        list->Add(Ruint64(offset));
    };

    int linefeedWidth = 0;
    const Rint64 lineStart = block->base + ExtractOffset(block->lines->Get(index));
    const Rint64 textLength = GetLineWidth(blockIndex, index, &linefeedWidth) - linefeedWidth;

    const bool unscanned = IsUnscannedLine(block, index);
    if (fWordWrap) {
        Rint64 remaining = textLength;
        if (textLength > kWrapLimit) {
            remaining = kWrapLimit;
            if (!fLongLineWarningShown && !unscanned) {
                R_ShowStatusWarning(QStringLiteral("Very long line ") + QString::number(block->firstLine + index + 1) +
                                        QStringLiteral(" encountered and not fully wrapped. Hex mode recommended."),
                                    -1, 0);
                fLongLineWarningShown = 1;
            }
        }
        if (!fScanBuffer)
            fScanBuffer = std::make_unique<unsigned char[]>(kPieceSize + 3);
        unsigned char* buffer = fScanBuffer.get();
        const int useCache = fFile->IsBigFile() ? 0 : 1;
        Rint64 rowStart = lineStart;
        while (remaining > 0) {
            const int piece = int(std::min<Rint64>(remaining, kPieceSize));
            const bool lastPiece = piece == remaining;
            if (fFile->ReadBytes(rowStart, piece, buffer, useCache) != piece)
                break;
            int position = 0;
            for (;;) {
                int breakOffset = 0, overflowEnd = 0;
                const int found = fMeasuringLayout->ScanForWrap(fWrapWidth, buffer + position, piece - position,
                                                                fWrapOnLetters, &breakOffset, &overflowEnd);
                int advance;
                if (found == 1) {
                    advance = breakOffset;
                } else if (overflowEnd > 0) {
                    // The row's first character alone is wider than the wrap width: a row of one character.
                    advance = overflowEnd;
                } else if (lastPiece) {
                    remaining = 0; // the rest fits on this row
                    break;
                } else if (position > 0) {
                    break; // the rest of the piece fits: read on from the row's start
                } else {
                    // A whole piece without an overflow: a row never spans more than one piece.
                    advance = breakOffset > 0 ? breakOffset : piece;
                }
                rowStart += advance;
                position += advance;
                remaining -= advance;
                if (remaining <= 0)
                    break;
                addEntry(rowStart - lineStart);
                if (position >= piece)
                    break;
            }
        }
    } else if (textLength > fMaxLineLength) {
        const Rint64 m = fMaxLineLength;
        if (!fLongLineWarningShown && !unscanned) {
            R_ShowStatusWarning(QStringLiteral("Line ") + QString::number(block->firstLine + index + 1) +
                                    QStringLiteral(" is longer than the maximum line length of ") + QString::number(m) +
                                    QStringLiteral(" bytes and is shown cut into rows."),
                                -1, 0);
            fLongLineWarningShown = 1;
        }
        for (Rint64 k = 1; k <= (textLength - 1) / m; ++k)
            addEntry(k * m);
    }

    if (list && list->IsEmpty())
        (*block->subLines)[size_t(index)].reset();
    const int after = EntriesOf(block, index);
    if (after == before)
        return 0;
    block->extraRows += after - before;
    fExtraRows += after - before;
    return 1;
}

void RLinefeeds::SetBlockWrapWidth(RLineBlock* block, int width)
{
    if (block->wrapWidth == width)
        return;
    if (block->complete) {
        block->complete = 0;
        --fCompleteBlocks;
    }
    block->wrapWidth = width;
    if (block->lines)
        for (int i = 0; i < block->count; ++i)
            block->lines->Set(i, ToggleFlag(block->lines->Get(i), kFlagSubLinesDone, 0));
}

void RLinefeeds::EnsureSubLinesCalculated(RLineBlock* block, int index, int blockIndex)
{
    const int width = GetEffectiveWrapWidth();
    if (block->wrapWidth == width && block->complete)
        return;
    SetBlockWrapWidth(block, width);
    const Ruint64 word = block->lines->Get(index);
    if (ExtractFlags(word) & kFlagSubLinesDone)
        return;
    // Without a width or an editor to measure with nothing is computed, and nothing is marked done.
    if (!CanCalculateSubLines())
        return;
    CalculateSubLines(block, index, blockIndex);
    block->lines->Set(index, ToggleFlag(word, kFlagSubLinesDone, 1));
    for (int i = block->count - 1; i >= 0; --i)
        if (!(ExtractFlags(block->lines->Get(i)) & kFlagSubLinesDone))
            return;
    block->complete = 1;
    ++fCompleteBlocks;
}

int RLinefeeds::EnsureBlockSubLinesCalculated(int firstBlock, int count, int showProgress)
{
    {
        QMutexLocker lock(&fLock);
        if (fBlocks.empty())
            return -1;
        if (fCompleteBlocks >= int(fBlocks.size()))
            return 0;
    }
    if (!CanCalculateSubLines())
        return 0;
    RProgress* progress = nullptr;
    if (showProgress) {
        progress = RProgress::StartProgress(Rint64(kBlockProgress) * count);
        progress->CancelEnabled(true);
        R_ShowStatusMessage(QStringLiteral("Laying out lines... (press Esc to cancel)"), 0);
    }
    const int width = GetEffectiveWrapWidth();
    for (int b = firstBlock; b < firstBlock + count; ++b) {
        {
            // One block at a time under both locks, so that readers on other threads get in between.
            Locker lock(this);
            if (b >= int(fBlocks.size()))
                break;
            RLineBlock* block = fBlocks[size_t(b)].get();
            if (block->wrapWidth != width || !block->complete) {
                AccessBlock(b);
                SetBlockWrapWidth(block, width);
                for (int i = 0; i < block->count; ++i) {
                    const Ruint64 word = block->lines->Get(i);
                    if (ExtractFlags(word) & kFlagSubLinesDone)
                        continue;
                    CalculateSubLines(block, i, b);
                    block->lines->Set(i, ToggleFlag(word, kFlagSubLinesDone, 1));
                }
                if (!block->complete) {
                    block->complete = 1;
                    ++fCompleteBlocks;
                }
            }
        }
        if (progress) {
            progress->UpdateProgress(kBlockProgress);
            if (progress->ProgressCancelled()) {
                R_ClearStatusMessage();
                progress->PopProgress();
                return -90;
            }
        }
    }
    if (progress) {
        R_ClearStatusMessage();
        progress->PopProgress();
    }
    return 0;
}

Rint64 RLinefeeds::GetNumRows(int showProgress)
{
    int blocks;
    {
        QMutexLocker lock(&fLock);
        blocks = int(fBlocks.size());
    }
    if (EnsureBlockSubLinesCalculated(0, blocks, showProgress) == -90)
        return -1;
    QMutexLocker lock(&fLock);
    return std::max<Rint64>(0, fNumLines) + fExtraRows;
}

int RLinefeeds::GetSubLineCount(Rint64 line)
{
    Locker lock(this, Locker::kKeepTail);
    int b, i;
    RLineBlock* block = FindLine(line, &b, &i, nullptr);
    if (!block)
        return -1;
    EnsureSubLinesCalculated(block, i, b);
    const int n = EntriesOf(block, i);
    return n > 0 ? n + 1 : -1;
}

bool RLinefeeds::IsUnscannedLine(const RLineBlock* block, int index) const
{
    return fScanning.load() && block == fBlocks.back().get() && index == block->count - 1;
}

bool RLinefeeds::IsCutArithmetically(const RLineBlock* block, int index) const
{
    return !fWordWrap && IsUnscannedLine(block, index);
}

int RLinefeeds::CutRowCount(int blockIndex, int index) const
{
    int linefeedWidth = 0;
    const Rint64 textLength = GetLineWidth(blockIndex, index, &linefeedWidth) - linefeedWidth;
    const Rint64 m = fMaxLineLength;
    return textLength > m ? int((textLength - 1) / m) : 0;
}

Rint64 RLinefeeds::GetSubLineAddress(Rint64 line, int subline)
{
    Locker lock(this, Locker::kKeepTail);
    int b, i;
    RLineBlock* block = FindLine(line, &b, &i, nullptr);
    if (!block)
        return -1;
    const Rint64 start = block->base + ExtractOffset(block->lines->Get(i));
    if (IsCutArithmetically(block, i)) {
        if (subline <= 0)
            return start;
        return subline > CutRowCount(b, i) ? -1 : start + Rint64(subline) * fMaxLineLength;
    }
    EnsureSubLinesCalculated(block, i, b);
    if (subline <= 0)
        return start;
    if (subline > EntriesOf(block, i))
        return -1;
    return start + Rint64((*block->subLines)[size_t(i)]->Get(subline - 1));
}

Rint64 RLinefeeds::GetSubLineWidth(Rint64 line, int subline, int* linefeedWidth)
{
    Locker lock(this, Locker::kKeepTail);
    int b, i;
    RLineBlock* block = FindLine(line, &b, &i, nullptr);
    if (!block)
        return -1;
    const bool cut = IsCutArithmetically(block, i);
    if (!cut)
        EnsureSubLinesCalculated(block, i, b);
    int lf = 0;
    const Rint64 width = GetLineWidth(b, i, &lf);
    const int n = cut ? CutRowCount(b, i) : EntriesOf(block, i);
    if (n == 0 || subline < 0 || subline > n) {
        if (linefeedWidth)
            *linefeedWidth = lf;
        return width;
    }
    if (cut) {
        if (linefeedWidth)
            *linefeedWidth = subline < n ? 0 : lf;
        return subline < n ? Rint64(fMaxLineLength) : width - Rint64(n) * fMaxLineLength;
    }
    const RListUInt64* list = (*block->subLines)[size_t(i)].get();
    if (subline < n) {
        if (linefeedWidth)
            *linefeedWidth = 0;
        return subline == 0 ? Rint64(list->Get(0)) : Rint64(list->Get(subline) - list->Get(subline - 1));
    }
    if (linefeedWidth)
        *linefeedWidth = lf;
    Rint64 last = width - Rint64(list->Get(n - 1));
    if (fWordWrap)
        last = std::min(last, kWrapLimit);
    return last;
}

int RLinefeeds::FindSublineByAddress(Rint64 position, RLineBlock* block, int index, int blockIndex)
{
    const Rint64 offset = position - (block->base + ExtractOffset(block->lines->Get(index)));
    if (IsCutArithmetically(block, index))
        return int(std::min<Rint64>(std::max<Rint64>(offset, 0) / fMaxLineLength, CutRowCount(blockIndex, index)));
    EnsureSubLinesCalculated(block, index, blockIndex);
    const int n = EntriesOf(block, index);
    if (n == 0)
        return 0;
    // The rows that start at or before the position, found by halving: a long line has thousands.
    const Ruint64* starts = (*block->subLines)[size_t(index)]->Items();
    return int(std::upper_bound(starts, starts + n, offset,
                                [](Rint64 value, Ruint64 start) { return value < Rint64(start); }) -
               starts);
}

int RLinefeeds::GetSubLineNumber(Rint64 position, Rint64* line, int* subline)
{
    Locker lock(this, Locker::kKeepTail);
    int b, i;
    RLineBlock* block = FindLineByAddress(position, &b, &i, nullptr);
    if (!block)
        return -1;
    *line = block->firstLine + i;
    *subline = FindSublineByAddress(position, block, i, b);
    return 0;
}

Rint64 RLinefeeds::LineToRow(Rint64 line, int subline)
{
    Locker lock(this);
    if (fBlocks.empty() || line < 0 || line >= fNumLines)
        return -1;
    Rint64 row = 0;
    for (int b = 0; b < int(fBlocks.size()); ++b) {
        EnsureBlockSubLinesCalculated(b, 1, 0);
        RLineBlock* block = fBlocks[size_t(b)].get();
        if (line >= block->firstLine + block->count) {
            row += block->count + block->extraRows;
            continue;
        }
        AccessBlock(b);
        const int target = int(line - block->firstLine);
        for (int i = 0; i < target; ++i)
            row += 1 + EntriesOf(block, i);
        return row + std::max(0, subline);
    }
    return -1;
}

int RLinefeeds::RowToLine(Rint64 row, Rint64* line, int* subline)
{
    Locker lock(this);
    if (fBlocks.empty())
        return 0;
    for (int b = 0; b < int(fBlocks.size()); ++b) {
        EnsureBlockSubLinesCalculated(b, 1, 0);
        RLineBlock* block = fBlocks[size_t(b)].get();
        const Rint64 rows = block->count + block->extraRows;
        if (row >= rows) {
            row -= rows;
            continue;
        }
        AccessBlock(b);
        if (!block->subLines) {
            *line = block->firstLine + row;
            *subline = 0;
            return 1;
        }
        for (int i = 0; i < block->count; ++i) {
            const int n = EntriesOf(block, i);
            if (row <= n) {
                *line = block->firstLine + i;
                *subline = int(row);
                return 1;
            }
            row -= n + 1;
        }
        return -1;
    }
    return -1;
}

int RLinefeeds::AutoDetectWordWrap()
{
    Locker lock(this);
    const Rint64 n = std::min<Rint64>(256, fNumLines);
    if (n <= 0)
        return 0;
    int longLines = 0;
    for (Rint64 line = 0; line < n; ++line) {
        int b, i;
        if (!FindLine(line, &b, &i, nullptr))
            break;
        if (GetLineWidth(b, i, nullptr) / fUnitSize > 140)
            ++longLines;
    }
    return double(longLines) / double(n) > 0.03 ? 1 : 0;
}
