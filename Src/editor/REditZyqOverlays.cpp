#include "REditZyq.h"
#include "RHighlight.h"
#include "RList.h"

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
        const RTextColor solid = highlighter->GetSolidColor(fTextMode ? 1 : 0);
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
    if (!fAutoHighlightRanges.IsEmpty()) {
        if (type == 1)
            fAutoHighlightRanges.DeleteBytes(start, size);
        else if (type == 2)
            fAutoHighlightRanges.InsertBytes(start, size);
    }
    if (type != 3) {
        QMutexLocker lock(&fRegExLock);
        for (const auto& highlighter : fRegExHighlighters) {
            if (!highlighter->fRanges)
                continue;
            if (type == 1)
                highlighter->fRanges->DeleteBytes(start, size);
            else if (type == 2)
                highlighter->fRanges->InsertBytes(start, size);
        }
    }
    fAutoHighlightDirty = 1;
    fRegExHighlightDirty = 1;
}
