#include "RRangeList.h"

#include "RAssert.h"

#include <algorithm>

namespace {

constexpr int kKindText = 1;
constexpr int kKindUser = 2;

} // namespace

RRangeList::RRangeList(int kind) : fKind(kind) {}

RRangeList::~RRangeList()
{
    Clear();
}

void RRangeList::Lock() const
{
    fMutex.lock();
}

void RRangeList::Unlock() const
{
    fMutex.unlock();
}

int RRangeList::GetCount() const
{
    Locker lock(*this);
    return int(fRecords.size());
}

RRangeRecord* RRangeList::Get(int index)
{
    R_ASSERT(index >= 0 && index < int(fRecords.size()));
    return &fRecords[size_t(index)];
}

const RRangeRecord* RRangeList::Get(int index) const
{
    R_ASSERT(index >= 0 && index < int(fRecords.size()));
    return &fRecords[size_t(index)];
}

const QString* RRangeList::GetText(int index) const
{
    return fKind == kKindText ? static_cast<const QString*>(Get(index)->data) : nullptr;
}

void RRangeList::FreeData(RRangeRecord& record)
{
    if (fKind == kKindText)
        delete static_cast<QString*>(record.data);
    record.data = nullptr;
}

// Only data of the matching kind is carried over: a user pointer must never be taken for an owned text, nor an
// owned text be shared as a user pointer that outlives its owner.
void* RRangeList::CopyData(const RRangeRecord& record, int fromKind) const
{
    if (!record.data || fromKind != fKind)
        return nullptr;
    if (fKind == kKindText)
        return new QString(*static_cast<const QString*>(record.data));
    if (fKind == kKindUser)
        return record.data;
    return nullptr;
}

void RRangeList::Clear()
{
    Locker lock(*this);
    for (RRangeRecord& record : fRecords)
        FreeData(record);
    fRecords.clear();
}

int RRangeList::LowerBound(Rint64 position) const
{
    auto it = std::lower_bound(fRecords.begin(), fRecords.end(), position,
                               [](const RRangeRecord& r, Rint64 value) { return r.start < value; });
    return int(it - fRecords.begin());
}

int RRangeList::FindRangeLocked(Rint64 position) const
{
    if (fRecords.empty())
        return -1;
    auto it = std::upper_bound(fRecords.begin(), fRecords.end(), position,
                               [](Rint64 value, const RRangeRecord& r) { return value < r.start; });
    return it == fRecords.begin() ? 0 : int(it - fRecords.begin()) - 1;
}

int RRangeList::FindRange(Rint64 position) const
{
    Locker lock(*this);
    return FindRangeLocked(position);
}

int RRangeList::AddRange(Rint64 start, Rint64 size, const RTextColor& color, int index, const QString* text, void* user)
{
    Locker lock(*this);
    R_ASSERT(index >= -1 && index <= int(fRecords.size()));
    RRangeRecord record{start, size, color, nullptr};
    if (fKind == kKindText && text)
        record.data = new QString(*text);
    else if (fKind == kKindUser)
        record.data = user;
    if (index == -1)
        fRecords.push_back(record);
    else
        fRecords.insert(fRecords.begin() + index, record);
    return 0;
}

int RRangeList::DeleteRange(int index)
{
    Locker lock(*this);
    R_ASSERT(index >= 0 && index < int(fRecords.size()));
    FreeData(fRecords[size_t(index)]);
    fRecords.erase(fRecords.begin() + index);
    return 0;
}

bool RRangeList::IsInRange(Rint64 position, int index) const
{
    if (index < 0 || index >= int(fRecords.size()))
        return false;
    const RRangeRecord& r = fRecords[size_t(index)];
    return r.start <= position && position < r.End();
}

bool RRangeList::IsInRange(Rint64 position) const
{
    Locker lock(*this);
    return IsInRange(position, FindRangeLocked(position));
}

// Calls fn(record, from, to) with the array offsets [from, to) that each record covers inside the area.
// Records of size 0 or less cover no cell and are skipped, so no offset can fall outside the area.
template <typename Fn> void RRangeList::WalkArea(Rint64 start, Rint64 count, Fn fn) const
{
    if (count <= 0)
        return;
    const Rint64 end = start + count;
    const int n = int(fRecords.size());
    int i = LowerBound(start);
    if (i > 0) {
        const RRangeRecord& r = fRecords[size_t(i - 1)];
        if (r.End() > start)
            fn(r, Rint64(0), std::min(r.End(), end) - start);
    }
    for (; i < n; ++i) {
        const RRangeRecord& r = fRecords[size_t(i)];
        if (r.start >= end)
            break;
        if (r.size > 0)
            fn(r, r.start - start, std::min(r.End(), end) - start);
    }
}

int RRangeList::ColorArea(Rint64 start, Rint64 count, RTextColor* colors) const
{
    Locker lock(*this);
    WalkArea(start, count, [colors](const RRangeRecord& r, Rint64 from, Rint64 to) {
        for (Rint64 i = from; i < to; ++i)
            colors[i].ApplyColor(r.color);
    });
    return 0;
}

namespace {

void PaintRaw(const RTextColor& color, RColor* fore, RColor* back, Rint64 from, Rint64 to)
{
    if (color.fore != gColorNone)
        std::fill(fore + from, fore + to, color.fore);
    if (color.back != gColorNone)
        std::fill(back + from, back + to, color.back);
}

} // namespace

int RRangeList::ColorArea(Rint64 start, Rint64 count, RColor* fore, RColor* back) const
{
    Locker lock(*this);
    WalkArea(start, count,
             [fore, back](const RRangeRecord& r, Rint64 from, Rint64 to) { PaintRaw(r.color, fore, back, from, to); });
    return 0;
}

int RRangeList::ColorArea(Rint64 start, Rint64 count, RColor* fore, RColor* back, const RTextColor& color) const
{
    Locker lock(*this);
    WalkArea(start, count, [fore, back, &color](const RRangeRecord&, Rint64 from, Rint64 to) {
        PaintRaw(color, fore, back, from, to);
    });
    return 0;
}

int RRangeList::ApplyMask(Rint64 start, Rint64 count, int* flags, int insideBits, int firstBits, int lastBits,
                          int width) const
{
    Locker lock(*this);
    const Rint64 end = start + count;
    WalkArea(start, count, [&](const RRangeRecord& r, Rint64 from, Rint64 to) {
        for (Rint64 i = from; i < to; ++i)
            flags[i] |= insideBits;
        if (r.start >= start)
            flags[r.start - start] |= firstBits;
        if (r.End() <= end) {
            const Rint64 last = r.End() - 1 - start;
            flags[last] |= lastBits;
            if (width > 1 && last > 0)
                flags[last - 1] |= lastBits;
        }
    });
    return 0;
}

int RRangeList::InsertBytes(Rint64 position, Rint64 size, int)
{
    if (size <= 0)
        return 0;
    Locker lock(*this);
    int i = LowerBound(position);
    if (i > 0 && fRecords[size_t(i - 1)].End() > position)
        fRecords[size_t(i - 1)].size += size;
    for (auto it = fRecords.begin() + i; it != fRecords.end(); ++it)
        it->start += size;
    return 0;
}

bool RRangeList::ClearBytes(Rint64 start, Rint64 size, bool wholeRanges, bool keepEmpty)
{
    if (size <= 0)
        return false;
    Locker lock(*this);
    const Rint64 end = start + size;
    bool deleted = false;
    int walk = LowerBound(start);

    if (walk > 0) {
        RRangeRecord& r = fRecords[size_t(walk - 1)];
        const Rint64 rEnd = r.End();
        if (rEnd > start) {
            if (wholeRanges) {
                FreeData(r);
                fRecords.erase(fRecords.begin() + (walk - 1));
                --walk;
                deleted = true;
            } else if (end < rEnd) {
                r.size = start - r.start;
                RRangeRecord tail{end, rEnd - end, r.color, nullptr};
                fRecords.insert(fRecords.begin() + walk, tail);
                ++walk;
            } else {
                r.size = start - r.start;
            }
        }
    }

    // Compact the records that survive the walk in place, then erase the gap once.
    const int n = int(fRecords.size());
    int write = walk;
    int read = walk;
    for (; read < n && fRecords[size_t(read)].start < end; ++read) {
        RRangeRecord& r = fRecords[size_t(read)];
        if (keepEmpty && r.size == 0 && r.start == start) {
            fRecords[size_t(write++)] = r;
            continue;
        }
        if (!wholeRanges && r.End() > end) {
            r.size = r.End() - end;
            r.start = end;
            fRecords[size_t(write++)] = r;
            ++read;
            break;
        }
        FreeData(r);
        deleted = true;
    }
    if (write < read)
        fRecords.erase(fRecords.begin() + write, fRecords.begin() + read);
    return deleted;
}

bool RRangeList::DeleteBytes(Rint64 start, Rint64 size, bool wholeRanges, bool keepEmpty)
{
    if (size <= 0)
        return false;
    Locker lock(*this);
    const int from = FindRangeLocked(start);
    if (from < 0)
        return false;
    const bool deleted = ClearBytes(start, size, wholeRanges, keepEmpty);
    for (size_t i = size_t(from); i < fRecords.size(); ++i)
        if (fRecords[i].start > start)
            fRecords[i].start -= size;
    return deleted;
}

int RRangeList::ChangeBytes(Rint64 start, Rint64 size, const RTextColor& color, bool join, bool sameColorOnly,
                            bool noneToZero)
{
    if (size <= 0)
        return 0;
    Locker lock(*this);
    RTextColor pair = color;
    if (noneToZero && pair.fore == gColorNone)
        pair.fore = 0;
    ClearBytes(start, size, false, false);

    const RRangeRecord fresh{start, size, pair, nullptr};
    const int index = FindRangeLocked(start);
    if (index < 0) {
        fRecords.push_back(fresh);
        return 0;
    }
    RRangeRecord& r = fRecords[size_t(index)];
    const Rint64 end = start + size;
    if (join) {
        if (r.End() == start && (!sameColorOnly || r.color == pair)) {
            r.size += size;
            const size_t next = size_t(index) + 1;
            if (next < fRecords.size()) {
                RRangeRecord& following = fRecords[next];
                if (following.start == r.End() && (!sameColorOnly || following.color == r.color)) {
                    r.size += following.size;
                    FreeData(following);
                    fRecords.erase(fRecords.begin() + Rint64(next));
                }
            }
            return 0;
        }
        if (r.start == end && (!sameColorOnly || r.color == pair)) {
            r.start = start;
            r.size += size;
            return 0;
        }
    }
    fRecords.insert(fRecords.begin() + index + (r.start < start ? 1 : 0), fresh);
    return 0;
}

int RRangeList::CopyToList(Rint64 start, Rint64 size, RRangeList& target) const
{
    R_ASSERT(&target != this);
    if (size <= 0)
        return 0;
    Locker lock(*this);
    const Rint64 end = start + size;
    const int n = int(fRecords.size());
    int i = LowerBound(start);
    if (i > 0) {
        const RRangeRecord& r = fRecords[size_t(i - 1)];
        if (r.End() > start)
            target.fRecords.push_back({0, std::min(size, r.End() - start), r.color, nullptr});
    }
    for (; i < n && fRecords[size_t(i)].start < end; ++i) {
        const RRangeRecord& r = fRecords[size_t(i)];
        if (r.End() >= end) {
            target.fRecords.push_back({r.start - start, end - r.start, r.color, nullptr});
            break;
        }
        target.fRecords.push_back({r.start - start, r.size, r.color, nullptr});
    }
    return 0;
}

int RRangeList::PasteFromList(Rint64 start, Rint64 size, const RRangeList& source)
{
    R_ASSERT(&source != this);
    Locker lock(*this);
    ClearBytes(start, size, false, false);
    if (source.fRecords.empty())
        return 0;

    auto after = std::upper_bound(fRecords.begin(), fRecords.end(), start,
                                  [](Rint64 value, const RRangeRecord& r) { return value < r.start; });
    const int e = int(after - fRecords.begin()) - 1;
    auto s = source.fRecords.begin();
    if (e >= 0 && fRecords[size_t(e)].End() == start + s->start) {
        fRecords[size_t(e)].size += s->size;
        ++s;
    }
    std::vector<RRangeRecord> pasted;
    pasted.reserve(size_t(source.fRecords.end() - s));
    for (; s != source.fRecords.end(); ++s)
        pasted.push_back({start + s->start, s->size, s->color, nullptr});
    fRecords.insert(fRecords.begin() + (e + 1), pasted.begin(), pasted.end());
    return 0;
}

int RRangeList::Copy(const RRangeList& other)
{
    if (&other == this)
        return 0;
    Locker lock(*this);
    Clear();
    fRecords.reserve(other.fRecords.size());
    for (const RRangeRecord& r : other.fRecords)
        fRecords.push_back({r.start, r.size, r.color, CopyData(r, other.fKind)});
    return 0;
}

void RRangeList::SetAllColors(const RTextColor& color)
{
    for (RRangeRecord& r : fRecords)
        r.color = color;
}

void RRangeList::SetAllColors(const RTextColor& oldColor, const RTextColor& newColor)
{
    for (RRangeRecord& r : fRecords)
        if (r.color == oldColor)
            r.color = newColor;
}

bool RRangeList::Compare(int index, Rint64 start, Rint64 size) const
{
    if (index < 0 || index >= int(fRecords.size()))
        return false;
    const RRangeRecord& r = fRecords[size_t(index)];
    return r.start == start && r.size == size;
}

bool RRangeList::Compare(Rint64 start1, Rint64 size1, Rint64 start2, Rint64 size2) const
{
    if (fRecords.size() != 2)
        return false;
    return (Compare(0, start1, size1) && Compare(1, start2, size2)) ||
           (Compare(0, start2, size2) && Compare(1, start1, size1));
}

bool RRangeList::ComputeExtents(Rint64* start, Rint64* size) const
{
    if (fRecords.empty())
        return false;
    *start = fRecords.front().start;
    *size = fRecords.back().End() - *start;
    return true;
}

void RRangeList::AddRangeToExtent(const RRangeRecord& record, Rint64* start, Rint64* size)
{
    if (*size == -1) {
        *start = record.start;
        *size = record.size;
        return;
    }
    const Rint64 from = std::min(*start, record.start);
    const Rint64 to = std::max(*start + *size, record.End());
    *start = from;
    *size = to - from;
}

bool RRangeList::ComputeChangedExtents(const RRangeList& other, Rint64* start, Rint64* size) const
{
    if (fRecords.empty())
        return other.ComputeExtents(start, size);
    if (other.fRecords.empty())
        return ComputeExtents(start, size);

    bool changed = false;
    auto add = [&](const RRangeRecord& r) {
        AddRangeToExtent(r, start, size);
        changed = true;
    };
    size_t i = 0;
    size_t j = 0;
    const std::vector<RRangeRecord>& mine = fRecords;
    const std::vector<RRangeRecord>& theirs = other.fRecords;
    while (i < mine.size() && j < theirs.size()) {
        const RRangeRecord& a = mine[i];
        const RRangeRecord& b = theirs[j];
        if (a.start == b.start) {
            if (a.size != b.size) {
                add(a);
                add(b);
            }
            ++i;
            ++j;
        } else if (a.start < b.start) {
            add(a);
            ++i;
        } else {
            add(b);
            ++j;
        }
    }
    for (; i < mine.size(); ++i)
        add(mine[i]);
    for (; j < theirs.size(); ++j)
        add(theirs[j]);
    return changed;
}

bool RRangeList::EnlargeExtents(Rint64* start, Rint64* size) const
{
    Rint64 mineStart = 0;
    Rint64 mineSize = 0;
    if (!ComputeExtents(&mineStart, &mineSize))
        return false;
    AddRangeToExtent({mineStart, mineSize, RTextColor(), nullptr}, start, size);
    return true;
}
