// The byte and colour window that the editors paint from, the colour layers, the locked find range and the
// repaint queue.

#include "FormEdit.h"
#include "RCompareRanges.h"
#include "RCompile.h"
#include "RConfig.h"
#include "RDocumentSyntax.h"
#include "REditZyq.h"
#include "RFile.h"
#include "RFindRanges.h"
#include "RHighlight.h"
#include "RLinefeeds.h"
#include "RMiniMap.h"
#include "RRangeList.h"
#include "RScrollAreaZyq.h"
#include "RTemplateGrid.h"
#include "RTheme.h"
#include "RUtilCore.h"
#include "RVisualizeLink.h"

#include <QReadWriteLock>
#include <algorithm>
#include <cstring>

namespace {

// The locked find range's colour pair.
constexpr int kLockedFindSlot = 42;
// A realtime-highlighted window reaches back to its line start at most this far; a longer line starts at the
// request instead.
constexpr Rint64 kMaxLineBacktrack = 1 << 20;
// A window that is coloured holds at most this many bytes, or the request when it is wider.
constexpr int kColouredWindow = 2048;
// Queued repaints reach the editors at most once per this many milliseconds.
constexpr Ruint64 kQueueInterval = 99;

std::atomic<TFormEdit::Clock> gClock{nullptr};

Ruint64 Now()
{
    const TFormEdit::Clock clock = gClock.load();
    return clock ? clock() : R_GetTime();
}

} // namespace

void TFormEdit::SetClock(Clock clock)
{
    gClock = clock;
}

void TFormEdit::SetDirty(bool dirty)
{
    fDataDirty = dirty;
    fColorsDirty = dirty;
}

bool TFormEdit::UsesRealtimeHighlighting() const
{
    return fTemplate && (fTemplate->highlightLineFunction >= 0 || fTemplate->highlightBytesFunction >= 0);
}

void TFormEdit::GrowWindow(int capacity)
{
    fData = std::make_unique<uchar[]>(size_t(capacity));
    fColors = std::make_unique<RTextColor[]>(size_t(capacity));
    fDataCapacity = capacity;
}

void TFormEdit::EditorGetHexData(Ruint64 upos, int count, uchar* bytes, RColor* foreground, RColor* background)
{
    if (!fFile || count <= 0)
        return;
    const Rint64 pos = Rint64(upos);
    const bool wantColors = foreground != nullptr;
    // Colours cost far more than bytes, so a coloured window stays at its first size however far a byte read of a
    // long row grew the buffers: the rows of a long line lie thousands of bytes apart, and each would colour the
    // whole of it.
    const int span =
        wantColors ? std::max(std::min(fDataCapacity, kColouredWindow), count) : std::max(fDataCapacity, count);
    const bool refill = fDataDirty || pos < fDataStart || pos + count > fDataStart + fDataSize ||
                        (wantColors && fColorsDirty && fDataSize > span);
    if (refill) {
        Rint64 start = std::max<Rint64>(pos - span / 3, 0);
        Rint64 needed = 0;
        const bool realtime = IsTextMode() && UsesRealtimeHighlighting() && fLinefeeds;
        if (!realtime) {
            if (start + span < pos + count)
                start = pos;
        } else {
            // Line-by-line highlighting must start at a line start, but a very long line would make the window
            // as large as the line.
            const Rint64 line = fLinefeeds->GetLineNumber(start);
            if (line >= 0) {
                const Rint64 lineStart = fLinefeeds->GetLineAddress(line);
                if (lineStart >= 0 && lineStart <= start)
                    start = pos - lineStart <= kMaxLineBacktrack ? lineStart : pos;
            }
            if (start + span < pos + count)
                needed = pos + count - start;
        }
        if (fDataCapacity < count || fDataCapacity < needed)
            GrowWindow(int(std::max<Rint64>(count, needed)));
        const Rint64 fileSize = fFile->GetSize();
        fDataStart = start;
        fDataSize = int(std::max<Rint64>(std::min<Rint64>(std::max<Rint64>(span, needed), fileSize - start), 0));
        if (fDataSize > 0 && fFile->ReadBytes(fDataStart, fDataSize, fData.get(), fReadThroughCache, 0, 1) != fDataSize)
            std::memset(fData.get(), 0, size_t(fDataSize));
        fDataDirty = false;
        fColorsDirty = true;
        if (wantColors) {
            ApplyColors(fDataStart, fDataSize, fData.get(), fColors.get());
            fColorsDirty = false;
        }
    } else if (wantColors && fColorsDirty) {
        ApplyColors(fDataStart, fDataSize, fData.get(), fColors.get());
        fColorsDirty = false;
    }

    // A request the editor made past the end of the file gets what lies before it.
    const Rint64 offset = pos - fDataStart;
    const int available = int(std::clamp<Rint64>(fDataStart + fDataSize - pos, 0, count));
    if (available > 0)
        std::memcpy(bytes, fData.get() + offset, size_t(available));
    if (available < count)
        std::memset(bytes + available, 0, size_t(count - available));
    if (!wantColors)
        return;
    for (int i = 0; i < count; ++i) {
        const RTextColor& color = i < available ? fColors[size_t(offset + i)] : RTextColor(-1, -1);
        foreground[i] = color.fore;
        if (background)
            background[i] = color.back;
    }
}

Rint64 TFormEdit::ApplyColors(Rint64 pos, Rint64 count, const uchar* bytes, RTextColor* colors)
{
    if (!fFile)
        return 0;
    if (pos < 0)
        pos = 0;
    const Rint64 fileSize = fFile->GetSize();
    if (count <= 0 || pos >= fileSize)
        return 0;
    count = std::min(count, fileSize - pos);
    std::memset(static_cast<void*>(colors), 0xFF, size_t(count) * sizeof(RTextColor));

    const bool textMode = IsTextMode();
    // The locked find range lies under everything.
    if (fLockedFindRange)
        ApplyLockedFindRangeHighlighting(pos, count, colors);
    // Syntax colours, or a realtime-highlighting template's.
    if (fSyntaxTree) {
        QReadLocker lock(fSyntaxTreeLock);
        fSyntaxTree->ApplySyntaxHighlighting(pos, count, bytes, colors);
    } else if (UsesRealtimeHighlighting()) {
        ApplySyntaxHighlighting(pos, count, bytes, colors);
    }
    // Template colours.
    if (fTemplateRanges)
        fTemplateRanges->ColorArea(pos, count, colors);
    // Highlight rules: the last listed first, so that the first listed ends on top.
    for (qsizetype i = fHighlights.size() - 1; i >= 0; --i)
        fHighlights[i]->ColorArea(pos, count, bytes, colors, fEndian.load(), 1, textMode ? 1 : 0);
    // Bookmarks.
    if (fBookmarkRanges)
        fBookmarkRanges->ColorArea(pos, count, colors);
    // Differences of a comparison.
    if (fCompare)
        fCompare->ColorArea(pos, count, colors, fCompare->GetDocument(1) == this ? 1 : 0);
    // Find hits.
    if (fFindRanges)
        fFindRanges->ColorArea(pos, count, colors);
    // Modified bytes, in hex only.
    const bool highlightModified = gConfig ? gConfig->fHighlightModified != 0 : true;
    if (highlightModified && !textMode)
        if (RRangeList* modified = fFile->GetModifiedRanges())
            modified->ColorArea(pos, count, colors);
    return count;
}

void TFormEdit::ApplyLockedFindRangeHighlighting(Rint64 pos, Rint64 count, RTextColor* colors)
{
    if (!gTheme)
        return;
    const Rint64 first = std::max(pos, fLockedFindStart);
    const Rint64 end = std::min(pos + count, fLockedFindStart + fLockedFindSize);
    if (first >= end)
        return;
    const RTextColor color = gTheme->GetTextColor(kLockedFindSlot);
    for (Rint64 at = first; at < end; ++at)
        colors[at - pos].ApplyColor(color);
}

void TFormEdit::SetLockedFindRange(int locked)
{
    if (locked == fLockedFindRange)
        return;
    fLockedFindRange = locked;
    emit onInvalidateAll(1);
}

void TFormEdit::UpdateLockedFindRange(int type, Rint64 pos, Rint64 count)
{
    Rint64& s = fLockedFindStart;
    Rint64& n = fLockedFindSize;
    if (type == 2) {
        if (pos < s)
            s += count;
        else if (pos <= s + n)
            n += count;
        return;
    }
    if (type != 1)
        return;
    if (pos > s) {
        if (pos < s + n) {
            if (pos + count >= s + n) {
                n = pos - s;
                return;
            }
            n -= count;
        }
    } else if (pos + count < s) {
        s -= count;
    } else if (pos + count > s + n) {
        s = pos;
        n = 0;
        SetLockedFindRange(0);
        return;
    } else {
        n = s + n - (pos + count);
        s = pos;
    }
    if (n <= 0)
        SetLockedFindRange(0);
}

// ---- Repaints ----

void TFormEdit::On_InvalidateRange(qint64 start, qint64 end, int refreshGrid)
{
    if (end < start)
        return;
    GetMainEditor()->InvalidateRange(start, end);
    ScrollArea->MiniMap->InvalidateRange(start, end);
    if (IsSplitVisible()) {
        GetSplitEditor()->InvalidateRange(start, end);
        ScrollAreaTop->MiniMap->InvalidateRange(start, end);
    }
    if (refreshGrid && IsTemplateVisible(1))
        fGrid->Refresh();
    if (IsActiveDocument())
        if (RVisualizeLink* visualize = R_GetVisualizeLink())
            visualize->InvalidateRange(this, start, end);
}

void TFormEdit::On_InvalidateByte(qint64 pos, int refreshGrid)
{
    GetMainEditor()->InvalidateByte(pos);
    ScrollArea->MiniMap->InvalidateRange(pos, pos + 1);
    if (IsSplitVisible()) {
        GetSplitEditor()->InvalidateByte(pos);
        ScrollAreaTop->MiniMap->InvalidateRange(pos, pos + 1);
    }
    if (refreshGrid && IsTemplateVisible(1))
        fGrid->Refresh();
    if (IsActiveDocument())
        if (RVisualizeLink* visualize = R_GetVisualizeLink())
            visualize->InvalidateRange(this, pos, pos + 1);
}

void TFormEdit::On_InvalidateAll(int refreshGrid)
{
    SetDirty(true);
    GetMainEditor()->update();
    ScrollArea->MiniMap->Refresh();
    if (IsSplitVisible()) {
        GetSplitEditor()->update();
        ScrollAreaTop->MiniMap->Refresh();
    }
    if (refreshGrid && IsTemplateVisible(1))
        fGrid->Refresh();
    if (IsActiveDocument())
        if (RVisualizeLink* visualize = R_GetVisualizeLink())
            visualize->Refresh(this);
}

void TFormEdit::QueuedInvalidateRange(Rint64 start, Rint64 end)
{
    if (!fQueueInvalidate) {
        emit onInvalidateRange(start, end, 1);
        emit onSetDataSize(fFile ? fFile->GetSize() : 0);
        return;
    }
    std::lock_guard<std::mutex> lock(fQueueLock);
    if (!fInvalidatePending) {
        fQueuedStart = start;
        fQueuedEnd = end;
    } else {
        fQueuedStart = std::min(fQueuedStart, start);
        fQueuedEnd = std::max(fQueuedEnd, end);
    }
    fInvalidatePending = true;
    const Ruint64 now = Now();
    if (now - fLastQueuedFlush > kQueueInterval)
        FlushQueueLocked(now);
}

void TFormEdit::CheckQueuedInvalidate(bool force)
{
    std::lock_guard<std::mutex> lock(fQueueLock);
    const Ruint64 now = Now();
    if (fInvalidatePending && (force || now - fLastQueuedFlush > kQueueInterval))
        FlushQueueLocked(now);
}

void TFormEdit::FlushQueueLocked(Ruint64 now)
{
    fLastQueuedFlush = now;
    fInvalidatePending = false;
    emit onInvalidateRange(fQueuedStart, fQueuedEnd, 1);
    emit onSetDataSize(fFile ? fFile->GetSize() : 0);
}

void TFormEdit::SetQueuedInvalidate(bool on)
{
    fQueueInvalidate = on;
    if (!on)
        CheckQueuedInvalidate(true);
}
