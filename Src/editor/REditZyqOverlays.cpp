#include "REditZyq.h"
#include "RFileListener.h"
#include "RHighlight.h"
#include "RHighlightWorker.h"
#include "RList.h"

#include <QCursor>
#include <QMutexLocker>
#include <algorithm>

void REditZyq::SetRegExHighlighters(const RList* list)
{
    ClearRegExHighlighters();
    if (!list)
        return;
    {
        QMutexLocker lock(&fRegExLock);
        for (int i = 0; i < list->GetCount(); ++i)
            fRegExHighlighters.emplace_back(static_cast<const RHighlight*>(list->Get(i))->Copy());
    }
    fRegExHighlightDirty = 1;
}

void REditZyq::ClearRegExHighlighters()
{
    QMutexLocker lock(&fRegExLock);
    fRegExHighlighters.clear();
}

void REditZyq::ApplyRegExHighlightColors(Rint64 pos, Rint64 count, RColor* fore, RColor* back)
{
    const Rint64 end = pos + count;
    QMutexLocker lock(&fRegExLock);
    for (const auto& highlighter : fRegExHighlighters) {
        const RRangeList* ranges = highlighter->fRanges.get();
        if (!ranges)
            continue;
        const RTextColor solid = highlighter->GetSolidColor(fLayout.fTextMode ? 1 : 0);
        RRangeList::Locker rangeLock(*ranges);
        for (int i = std::max(0, ranges->FindRange(pos)); i < ranges->GetCount(); ++i) {
            const RRangeRecord* r = ranges->Get(i);
            if (r->start >= end)
                break;
            if (r->End() <= pos)
                continue;
            // Matches carry no colour of their own unless the worker gave them one.
            const bool own = r->color.fore != gColorNone || r->color.back != gColorNone;
            const RTextColor& color = own ? r->color : solid;
            const Rint64 from = std::max(r->start, pos) - pos;
            const Rint64 to = std::min(r->End(), end) - pos;
            for (Rint64 k = from; k < to; ++k) {
                if (color.fore != gColorNone)
                    fore[k] = color.fore;
                if (color.back != gColorNone)
                    back[k] = color.back;
            }
        }
    }
}

void REditZyq::UpdateRanges(int type, Rint64 start, Rint64 size)
{
    {
        RRangeList::Locker lock(fAutoHighlightRanges);
        if (type == RFileListener::kEditDelete && !fAutoHighlightRanges.IsEmpty())
            fAutoHighlightRanges.DeleteBytes(start, size);
        else if (type == RFileListener::kEditInsert && !fAutoHighlightRanges.IsEmpty())
            fAutoHighlightRanges.InsertBytes(start, size);
    }
    if (type != RFileListener::kEditChange) {
        QMutexLocker lock(&fRegExLock);
        for (const auto& highlighter : fRegExHighlighters) {
            if (!highlighter->fRanges)
                continue;
            if (type == RFileListener::kEditDelete)
                highlighter->fRanges->DeleteBytes(start, size);
            else if (type == RFileListener::kEditInsert)
                highlighter->fRanges->InsertBytes(start, size);
        }
    }
    fAutoHighlightDirty = 1;
    fRegExHighlightDirty = 1;
}

QPoint REditZyq::GetMousePosition() const
{
    return mapFromGlobal(QCursor::pos());
}

void REditZyq::RepaintOverlayRange(Rint64 start, Rint64 end)
{
    ++fOverlayRepaints;
    InvalidateRange(start, end);
}

void REditZyq::SetHighlightVariable(int on)
{
    if (fHighlightVariable == on)
        return;
    fHighlightVariable = on;
    UpdateHighlightVariable(1, 0);
}

void REditZyq::SetHighlightStruct(int on)
{
    if (fHighlightStruct == on)
        return;
    fHighlightStruct = on;
    UpdateHighlightVariable(1, 0);
}

void REditZyq::UpdateHighlightVariable(int repaint, int clear)
{
    if (fLayout.fTextMode) {
        fHighlightVarStart = -1;
        fHighlightStructStart = -1;
        return;
    }
    LayoutLines();
    Rint64 varStart = -1, varEnd = -1, structStart = -1, structEnd = -1;
    if ((fHighlightVariable || fHighlightStruct) && !clear) {
        const QPoint point = GetMousePosition();
        Rint64 pos = 0;
        int charIndex = 0, area = 0;
        if (PointToPos(point.x(), point.y(), pos, charIndex, area) && point.x() >= fLayout.fAddressWidth) {
            fStructElements.Clear();
            emit OnHighlightVar(pos, fHighlightVariable, varStart, varEnd, fHighlightStruct, structStart, structEnd,
                                &fStructElements);
            // A document still growing may name ranges the widget cannot show yet.
            if (varEnd > fLayout.fDataSize)
                varStart = varEnd = -1;
            if (structEnd > fLayout.fDataSize)
                structStart = structEnd = -1;
        }
    }
    if (varStart != fHighlightVarStart || varEnd != fHighlightVarEnd) {
        if (repaint) {
            if (fHighlightVarStart >= 0)
                emit OnInvalidateRange(fHighlightVarStart, fHighlightVarEnd, 0, 0);
            if (varStart >= 0)
                emit OnInvalidateRange(varStart, varEnd, 0, 0);
        }
        fHighlightVarStart = varStart;
        fHighlightVarEnd = varEnd;
    }
    if (structStart != fHighlightStructStart || structEnd != fHighlightStructEnd) {
        if (repaint) {
            if (fHighlightStructStart >= 0)
                emit OnInvalidateRange(fHighlightStructStart, fHighlightStructEnd, 0, 0);
            if (structStart >= 0)
                emit OnInvalidateRange(structStart, structEnd, 0, 0);
        }
        fHighlightStructStart = structStart;
        fHighlightStructEnd = structEnd;
        emit OnHighlightStructChanged(structStart, structEnd);
    }
}

void REditZyq::InvalidateByte(Rint64 pos)
{
    long long line = 0;
    int subline = 0;
    PosToLineSubline(pos, line, subline);
    InvalidateLine(line, subline, 0);
}

void REditZyq::InvalidateCursorLine()
{
    InvalidateLine(fCursorLine, fCursorSubLine, 0);
}

void REditZyq::UpdateRuler()
{
    if (fRuler)
        fRuler->update();
}

void REditZyq::SetMatchingBraces(int on)
{
    if (fMatchingBraces == on)
        return;
    fMatchingBraces = on;
    fBracesDirty = 1;
    if (!on) {
        InvalidateMatchingBraces();
        ClearMatchingBraces();
    }
}

void REditZyq::CalculateMatchingBraces()
{
    if (!fBracesDirty || !fMatchingBraces)
        return;
    qint64 start1 = -1, size1 = 0, start2 = -1, size2 = 0;
    emit OnCalculateMatchingBraces(fCursorPos, &start1, &size1, &start2, &size2);
    if (size1 <= 0) {
        if (fBraceRanges) {
            InvalidateMatchingBraces();
            ClearMatchingBraces();
        }
    } else if (!fBraceRanges || !fBraceRanges->Compare(start1, size1, start2, size2)) {
        if (fBraceRanges) {
            InvalidateMatchingBraces();
            fBraceRanges->Clear();
        } else {
            fBraceRanges = std::make_unique<RRangeList>();
        }
        const RTextColor color(gColorNone, fMatchBraceBackColor);
        // Kept in start order; flag 1 marks a second brace that follows the first.
        const bool after = start2 >= start1;
        fBraceRanges->AddRange(start1, size1, color);
        fBraceFlags[0] = fBraceFlags[1] = 0;
        if (size2 > 0) {
            fBraceRanges->AddRange(start2, size2, color, after ? -1 : 0);
            fBraceFlags[1] = after ? 1 : 0;
        }
        InvalidateMatchingBraces();
    }
    fBracesDirty = 0;
}

void REditZyq::ClearMatchingBraces()
{
    fBraceRanges.reset();
    fBracesDirty = 1;
}

void REditZyq::InvalidateMatchingBraces()
{
    if (!fBraceRanges)
        return;
    for (int i = 0; i < fBraceRanges->GetCount(); ++i) {
        const RRangeRecord* r = fBraceRanges->Get(i);
        RepaintOverlayRange(r->start, r->End());
    }
}

void REditZyq::SetParsingActive(int on)
{
    if (fParsingActive == on)
        return;
    InvalidateMatchingBraces();
    if (!on)
        fBracesDirty = 1;
    fParsingActive = on;
}

void REditZyq::SetAutoHighlight(int on)
{
    if (fAutoHighlight == on)
        return;
    fAutoHighlight = on;
    if (on && fSelSize > 0)
        fAutoHighlightDirty = 1;
    else if (!on)
        ClearAutoHighlight(1);
}

void REditZyq::StartAutoHighlight()
{
    if (fAutoHighlightDirty && (fSelSize <= 0 || !fAutoHighlight) && !fRegExHighlightDirty) {
        ClearAutoHighlight(1);
        fAutoHighlightDirty = 0;
        fRegExHighlightDirty = 0;
        return;
    }
    if (!fAutoHighlightDirty && !fRegExHighlightDirty)
        return;
    RHighlightWorker* worker = R_GetHighlightWorker();
    if (!worker)
        return;
    // The worker reads the screen's range from the published copy, never from the widget.
    PublishVisibleRange();
    worker->StartHighlighting(this);
    fAutoHighlightDirty = 0;
    fRegExHighlightDirty = 0;
}

void REditZyq::InvalidateAutoHighlightRanges()
{
    Rint64 start = 0, size = 0;
    bool any = false;
    {
        // The worker may be replacing the list.
        RRangeList::Locker lock(fAutoHighlightRanges);
        any = fAutoHighlightRanges.ComputeExtents(&start, &size);
    }
    if (any)
        RepaintOverlayRange(start, start + size);
}
