#include "RRangeList.h"

#include "RAssert.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kKindText = 1;
constexpr int kKindUser = 2;

// Chunks of at most kChunkMax records: an edit moves and searches records of one chunk only, and a split or
// merge rebuilds the indexes over all chunks, so both ends cost.
constexpr int kChunkMax = 512;
constexpr int kChunkMin = kChunkMax / 8;

} // namespace

RRangeList::RRangeList(int kind) : fKind(kind) {}

RRangeList::~RRangeList()
{
    Clear();
}

int RRangeList::GetCount() const
{
    Locker lock(*this);
    return fTotal;
}

RRangeRecord* RRangeList::Get(int index)
{
    Locker lock(*this);
    R_ASSERT(index >= 0 && index < fTotal);
    SyncHandedOut(false);
    const Place place = Locate(index);
    Settle(place.chunk);
    Chunk& chunk = fChunks[size_t(place.chunk)];
    if (!chunk.handedOut) {
        chunk.handedOut = true;
        fHandedOut.push_back(place.chunk);
    }
    return &Stored(place);
}

const RRangeRecord* RRangeList::Get(int index) const
{
    Locker lock(*this);
    R_ASSERT(index >= 0 && index < fTotal);
    SyncHandedOut(false);
    const Place place = Locate(index);
    Settle(place.chunk);
    return &Stored(place);
}

const QString* RRangeList::GetText(int index) const
{
    R_ASSERT(index >= 0 && index < fTotal);
    return fKind == kKindText ? static_cast<const QString*>(Stored(Locate(index)).data) : nullptr;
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

RRangeList::Place RRangeList::Locate(int index) const
{
    const CountHint& h = fCountHint;
    if (h.chunk >= 0 && index >= h.first && index - h.first < h.count)
        return {h.chunk, index - h.first};
    Rint64 first = 0;
    const int chunk = fCounts.CountAtMost(index, false, &first);
    Remember(chunk, int(first));
    return {chunk, index - int(first)};
}

RRangeRecord RRangeList::At(int index) const
{
    const Place place = Locate(index);
    RRangeRecord record = Stored(place);
    record.start += Offset(place.chunk);
    return record;
}

void RRangeList::AddKey(int chunk, Rint64 delta) const
{
    if (chunk == 0)
        fFirst += delta;
    else
        fKeys.Add(chunk, delta);
    // The first starts from chunk on moved: the remembered span follows them.
    if (fHint.chunk < 0)
        return;
    if (fHint.chunk >= chunk)
        fHint.low += delta;
    if (fHint.chunk + 1 >= chunk && fHint.high != std::numeric_limits<Rint64>::max())
        fHint.high += delta;
}

void RRangeList::Remember(int chunk, int first) const
{
    fCountHint = chunk < ChunkCount() ? CountHint{chunk, first, int(fCounts.GetValue(chunk))} : CountHint{};
}

int RRangeList::IndexOf(Place place) const
{
    if (place.chunk == fCountHint.chunk)
        return fCountHint.first + place.local;
    const int first = int(fCounts.Prefix(place.chunk));
    Remember(place.chunk, first);
    return first + place.local;
}

void RRangeList::AddCount(int chunk, int delta)
{
    fCounts.Add(chunk, delta);
    if (chunk == fCountHint.chunk)
        fCountHint.count += delta;
    else if (chunk < fCountHint.chunk)
        fCountHint.first += delta;
}

int RRangeList::FindChunk(Rint64 position, bool strict, Rint64* key) const
{
    const auto inside = [strict, position](Rint64 low, Rint64 high) {
        return strict ? low < position && position <= high : low <= position && position < high;
    };
    const Hint h = fHint;
    if (h.chunk >= 0) {
        if (inside(h.low, h.high)) {
            *key = h.low;
            return h.chunk;
        }
        // A painted window that straddles two chunks asks both in turn.
        const int count = ChunkCount();
        Hint next{-1, 0, 0};
        if (!inside(std::numeric_limits<Rint64>::min(), h.high) && h.chunk + 1 < count)
            next = {h.chunk + 1, h.high,
                    h.chunk + 2 < count ? h.high + fKeys.GetValue(h.chunk + 2) : std::numeric_limits<Rint64>::max()};
        else if (h.chunk > 0)
            next = {h.chunk - 1, h.low - fKeys.GetValue(h.chunk), h.low};
        if (next.chunk >= 0 && inside(next.low, next.high)) {
            fHint = next;
            *key = next.low;
            return next.chunk;
        }
    }
    if (fChunks.empty() || (strict ? fFirst >= position : fFirst > position))
        return -1;
    Rint64 sum = 0;
    const int found = fKeys.CountAtMost(position - fFirst, strict, &sum);
    const int chunk = found - 1;
    const Rint64 low = fFirst + sum;
    fHint = {chunk, low, found < ChunkCount() ? low + fKeys.GetValue(found) : std::numeric_limits<Rint64>::max()};
    *key = low;
    return chunk;
}

RRangeList::Place RRangeList::LowerPlace(Rint64 position, bool after) const
{
    Rint64 key = 0;
    const int chunk = FindChunk(position, !after, &key);
    if (chunk < 0)
        return {0, 0};
    const Chunk& c = fChunks[size_t(chunk)];
    const Rint64 target = position - (key - c.base);
    const auto it = after ? std::upper_bound(c.records.begin(), c.records.end(), target,
                                             [](Rint64 value, const RRangeRecord& r) { return value < r.start; })
                          : std::lower_bound(c.records.begin(), c.records.end(), target,
                                             [](const RRangeRecord& r, Rint64 value) { return r.start < value; });
    const int local = int(it - c.records.begin());
    if (local == int(c.records.size()) && chunk + 1 < ChunkCount())
        return {chunk + 1, 0};
    return {chunk, local};
}

int RRangeList::LowerBound(Rint64 position, bool after) const
{
    return fTotal == 0 ? 0 : IndexOf(LowerPlace(position, after));
}

int RRangeList::FindRangeLocked(Rint64 position) const
{
    if (fTotal == 0)
        return -1;
    const int after = UpperBound(position);
    return after == 0 ? 0 : after - 1;
}

void RRangeList::FirstMoved(int chunk, Rint64 delta) const
{
    if (delta == 0)
        return;
    AddKey(chunk, delta);
    if (chunk + 1 < ChunkCount())
        AddKey(chunk + 1, -delta);
    fChunks[size_t(chunk)].base += delta;
}

void RRangeList::Offsets()
{
    fOffsets.resize(fChunks.size());
    Rint64 key = fFirst;
    for (size_t k = 0; k < fChunks.size(); ++k) {
        key += fKeys.GetValue(int(k));
        fOffsets[k] = key - fChunks[k].base;
    }
}

void RRangeList::Reindex()
{
    const size_t count = fChunks.size();
    fScratch.resize(count);
    Rint64 previous = 0;
    for (size_t k = 0; k < count; ++k) {
        Chunk& c = fChunks[k];
        c.base = c.records.front().start;
        const Rint64 key = c.base + fOffsets[k];
        fScratch[k] = k == 0 ? 0 : key - previous;
        if (k == 0)
            fFirst = key;
        previous = key;
    }
    fHint.chunk = -1;
    fCountHint = {};
    fKeys.Build(fScratch);
    for (size_t k = 0; k < count; ++k)
        fScratch[k] = Rint64(fChunks[k].records.size());
    fCounts.Build(fScratch);
}

void RRangeList::SplitChunk(int chunk)
{
    const size_t half = fChunks[size_t(chunk)].records.size() / 2;
    Chunk tail;
    {
        Chunk& c = fChunks[size_t(chunk)];
        tail.records.assign(c.records.begin() + Rint64(half), c.records.end());
        c.records.resize(half);
    }
    tail.base = tail.records.front().start;
    const Rint64 moved = Rint64(tail.records.size());
    if (chunk + 1 == ChunkCount()) {
        // The last chunk: both indexes only grow at their end.
        const Rint64 key = Key(chunk);
        const Rint64 tailKey = tail.base + Offset(chunk);
        fChunks.push_back(std::move(tail));
        fKeys.Append(tailKey - key);
        fHint.chunk = -1;
        AddCount(chunk, -int(moved));
        fCounts.Append(moved);
        return;
    }
    Offsets();
    fOffsets.insert(fOffsets.begin() + chunk + 1, fOffsets[size_t(chunk)]);
    fChunks.insert(fChunks.begin() + chunk + 1, std::move(tail));
    Reindex();
}

void RRangeList::MergeSmall(int chunk)
{
    const int count = ChunkCount();
    if (count < 2 || fChunks[size_t(chunk)].records.size() >= size_t(kChunkMin))
        return;
    auto fits = [&](int other) {
        return other >= 0 && other < count &&
               fChunks[size_t(chunk)].records.size() + fChunks[size_t(other)].records.size() <= size_t(kChunkMax);
    };
    const int first = fits(chunk + 1) ? chunk : fits(chunk - 1) ? chunk - 1 : -1;
    if (first < 0)
        return;
    Offsets();
    Chunk& into = fChunks[size_t(first)];
    const Rint64 rebase = fOffsets[size_t(first + 1)] - fOffsets[size_t(first)];
    for (RRangeRecord r : fChunks[size_t(first + 1)].records) {
        r.start += rebase;
        into.records.push_back(r);
    }
    fChunks.erase(fChunks.begin() + first + 1);
    fOffsets.erase(fOffsets.begin() + first + 1);
    Reindex();
}

void RRangeList::Insert(int index, const RRangeRecord& record)
{
    R_ASSERT(index >= 0 && index <= fTotal);
    if (fChunks.empty()) {
        fChunks.push_back(Chunk{{record}, record.start, false});
        fFirst = record.start;
        fKeys.Append(0);
        fHint.chunk = -1;
        fCounts.Append(1);
        fTotal = 1;
        return;
    }
    Place place = Locate(index);
    if (place.chunk == ChunkCount()) {
        Chunk& last = fChunks.back();
        if (last.records.size() >= size_t(kChunkMax)) {
            // Appending fills chunks to the brim instead of splitting the last one.
            fKeys.Append(record.start - Key(ChunkCount() - 1));
            fChunks.push_back(Chunk{{record}, record.start, false});
            // The remembered chunk's upper end was "no end" while it was the last one.
            fHint.chunk = -1;
            fCounts.Append(1);
            ++fTotal;
            return;
        }
        place = {ChunkCount() - 1, int(last.records.size())};
    } else if (place.local == 0 && place.chunk > 0) {
        // Between two chunks the earlier one takes it, so that no chunk's first start changes.
        place = {place.chunk - 1, int(fChunks[size_t(place.chunk - 1)].records.size())};
    }
    Chunk& c = fChunks[size_t(place.chunk)];
    RRangeRecord stored = record;
    stored.start -= Offset(place.chunk);
    c.records.insert(c.records.begin() + place.local, stored);
    if (place.local == 0)
        FirstMoved(place.chunk, stored.start - c.base);
    AddCount(place.chunk, 1);
    ++fTotal;
    if (c.records.size() > size_t(kChunkMax))
        SplitChunk(place.chunk);
}

void RRangeList::Erase(int index, int count)
{
    R_ASSERT(index >= 0 && count >= 0 && index + count <= fTotal);
    while (count > 0) {
        const Place place = Locate(index);
        Chunk& c = fChunks[size_t(place.chunk)];
        const int n = std::min(count, int(c.records.size()) - place.local);
        c.records.erase(c.records.begin() + place.local, c.records.begin() + place.local + n);
        fTotal -= n;
        count -= n;
        if (c.records.empty()) {
            Offsets();
            fOffsets.erase(fOffsets.begin() + place.chunk);
            fChunks.erase(fChunks.begin() + place.chunk);
            if (fChunks.empty()) {
                fKeys.Clear();
                fCounts.Clear();
                fCountHint = {};
                fFirst = 0;
                fHint.chunk = -1;
            } else {
                Reindex();
            }
            continue;
        }
        AddCount(place.chunk, -n);
        if (place.local == 0)
            FirstMoved(place.chunk, c.records.front().start - c.base);
    }
    if (index < fTotal)
        MergeSmall(Locate(index).chunk);
    if (index > 0 && index - 1 < fTotal)
        MergeSmall(Locate(index - 1).chunk);
}

void RRangeList::SetStart(int index, Rint64 start)
{
    const Place place = Locate(index);
    RRangeRecord& r = Stored(place);
    r.start = start - Offset(place.chunk);
    if (place.local == 0)
        FirstMoved(place.chunk, r.start - fChunks[size_t(place.chunk)].base);
}

void RRangeList::Shift(int index, Rint64 delta)
{
    if (index < fTotal)
        Shift(Locate(index), delta);
}

void RRangeList::Shift(Place place, Rint64 delta)
{
    if (delta == 0 || place.chunk >= ChunkCount() || place.local >= int(fChunks[size_t(place.chunk)].records.size()))
        return;
    if (place.local == 0) {
        AddKey(place.chunk, delta);
        return;
    }
    // The records on the shorter side of the place are rewritten: those after it move, or the chunk's offset
    // takes the move and those before it step back by as much.
    Chunk& c = fChunks[size_t(place.chunk)];
    const auto at = c.records.begin() + place.local;
    if (2 * size_t(place.local) >= c.records.size()) {
        for (auto it = at; it != c.records.end(); ++it)
            it->start += delta;
    } else {
        for (auto it = c.records.begin(); it != at; ++it)
            it->start -= delta;
        c.base -= delta;
    }
    if (place.chunk + 1 < ChunkCount())
        AddKey(place.chunk + 1, delta);
}

void RRangeList::Settle(int chunk) const
{
    const Rint64 offset = Offset(chunk);
    if (offset == 0)
        return;
    Chunk& c = fChunks[size_t(chunk)];
    for (RRangeRecord& r : c.records)
        r.start += offset;
    c.base += offset;
}

void RRangeList::SyncHandedOutChunks(bool edit) const
{
    for (int chunk : fHandedOut) {
        Chunk& c = fChunks[size_t(chunk)];
        FirstMoved(chunk, c.records.front().start - c.base);
        if (edit)
            c.handedOut = false;
    }
    if (edit)
        fHandedOut.clear();
}

template <typename Fn> void RRangeList::ForEach(int index, Fn fn) const
{
    if (index >= fTotal)
        return;
    const Place place = Locate(index);
    Rint64 key = Key(place.chunk);
    for (int k = place.chunk; k < ChunkCount(); ++k) {
        if (k > place.chunk)
            key += fKeys.GetValue(k);
        const Chunk& c = fChunks[size_t(k)];
        const Rint64 offset = key - c.base;
        for (size_t i = k == place.chunk ? size_t(place.local) : 0; i < c.records.size(); ++i) {
            RRangeRecord r = c.records[i];
            r.start += offset;
            if (!fn(r))
                return;
        }
    }
}

void RRangeList::Clear()
{
    Locker lock(*this);
    for (Chunk& c : fChunks)
        for (RRangeRecord& record : c.records)
            FreeData(record);
    fChunks.clear();
    fHandedOut.clear();
    fKeys.Clear();
    fCounts.Clear();
    fCountHint = {};
    fFirst = 0;
    fHint.chunk = -1;
    fTotal = 0;
}

int RRangeList::FindRange(Rint64 position) const
{
    Locker lock(*this);
    SyncHandedOut(false);
    return FindRangeLocked(position);
}

int RRangeList::AddRange(Rint64 start, Rint64 size, const RTextColor& color, int index, const QString* text, void* user)
{
    Locker lock(*this);
    SyncHandedOut(true);
    R_ASSERT(index >= -1 && index <= fTotal);
    RRangeRecord record{start, size, color, nullptr};
    if (fKind == kKindText && text)
        record.data = new QString(*text);
    else if (fKind == kKindUser)
        record.data = user;
    Insert(index == -1 ? fTotal : index, record);
    return 0;
}

int RRangeList::DeleteRange(int index)
{
    Locker lock(*this);
    SyncHandedOut(true);
    R_ASSERT(index >= 0 && index < fTotal);
    FreeData(Stored(Locate(index)));
    Erase(index, 1);
    return 0;
}

bool RRangeList::IsInRange(Rint64 position, int index) const
{
    if (index < 0 || index >= fTotal)
        return false;
    const RRangeRecord r = At(index);
    return r.start <= position && position < r.End();
}

bool RRangeList::IsInRange(Rint64 position) const
{
    Locker lock(*this);
    SyncHandedOut(false);
    if (fTotal == 0)
        return false;
    // The look-up of FindRange and the test in one: the record is the last one starting at or before position.
    Rint64 key = 0;
    const int chunk = FindChunk(position, false, &key);
    if (chunk < 0)
        return false;
    const Chunk& c = fChunks[size_t(chunk)];
    const Rint64 offset = key - c.base;
    const auto it = std::upper_bound(c.records.begin(), c.records.end(), position - offset,
                                     [](Rint64 value, const RRangeRecord& r) { return value < r.start; });
    if (it == c.records.begin())
        return IsInRange(position, FindRangeLocked(position));
    const RRangeRecord& r = *(it - 1);
    return r.start + offset <= position && position < r.start + offset + r.size;
}

// Calls fn(record, from, to) with the array offsets [from, to) that each record covers inside the area.
// Records of size 0 or less cover no cell and are skipped, so no offset can fall outside the area.
template <typename Fn> void RRangeList::WalkArea(Rint64 start, Rint64 count, Fn fn) const
{
    if (count <= 0)
        return;
    SyncHandedOut(false);
    const Rint64 end = start + count;
    const int i = LowerBound(start);
    if (i > 0) {
        const RRangeRecord r = At(i - 1);
        if (r.End() > start)
            fn(r, Rint64(0), std::min(r.End(), end) - start);
    }
    ForEach(i, [&](const RRangeRecord& r) {
        if (r.start >= end)
            return false;
        if (r.size > 0)
            fn(r, r.start - start, std::min(r.End(), end) - start);
        return true;
    });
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
    SyncHandedOut(true);
    if (fTotal == 0)
        return 0;
    const Place place = LowerPlace(position);
    const Place before = place.local > 0 ? Place{place.chunk, place.local - 1}
                         : place.chunk > 0
                             ? Place{place.chunk - 1, int(fChunks[size_t(place.chunk - 1)].records.size()) - 1}
                             : Place{-1, 0};
    if (before.chunk >= 0) {
        RRangeRecord& r = Stored(before);
        if (StartAt(before) + r.size > position)
            r.size += size;
    }
    Shift(place, size);
    return 0;
}

bool RRangeList::ClearBytes(Rint64 start, Rint64 size, bool wholeRanges, bool keepEmpty)
{
    if (size <= 0)
        return false;
    Locker lock(*this);
    SyncHandedOut(true);
    const Rint64 end = start + size;
    bool deleted = false;
    int walk = LowerBound(start);

    if (walk > 0) {
        const Place place = Locate(walk - 1);
        RRangeRecord& r = Stored(place);
        const Rint64 rStart = r.start + Offset(place.chunk);
        const Rint64 rEnd = rStart + r.size;
        if (rEnd > start) {
            if (wholeRanges) {
                FreeData(r);
                Erase(walk - 1, 1);
                --walk;
                deleted = true;
            } else if (end < rEnd) {
                r.size = start - rStart;
                Insert(walk, {end, rEnd - end, r.color, nullptr});
                ++walk;
            } else {
                r.size = start - rStart;
            }
        }
    }

    // The records to delete lie in runs between the kept empty ones; they go once the walk is over, last first.
    std::vector<std::pair<int, int>> runs;
    auto drop = [&runs](int index) {
        if (!runs.empty() && runs.back().first + runs.back().second == index)
            ++runs.back().second;
        else
            runs.push_back({index, 1});
    };
    for (int i = walk; i < fTotal; ++i) {
        const Place place = Locate(i);
        RRangeRecord& r = Stored(place);
        const Rint64 rStart = r.start + Offset(place.chunk);
        if (rStart >= end)
            break;
        if (keepEmpty && r.size == 0 && rStart == start)
            continue;
        if (!wholeRanges && rStart + r.size > end) {
            r.size = rStart + r.size - end;
            SetStart(i, end);
            break;
        }
        FreeData(r);
        drop(i);
        deleted = true;
    }
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
        Erase(run->first, run->second);
    return deleted;
}

bool RRangeList::DeleteBytes(Rint64 start, Rint64 size, bool wholeRanges, bool keepEmpty)
{
    if (size <= 0)
        return false;
    Locker lock(*this);
    SyncHandedOut(true);
    if (fTotal == 0)
        return false;
    const bool deleted = ClearBytes(start, size, wholeRanges, keepEmpty);
    if (fTotal > 0)
        Shift(LowerPlace(start, true), -size);
    return deleted;
}

int RRangeList::ChangeBytes(Rint64 start, Rint64 size, const RTextColor& color, bool join, bool sameColorOnly,
                            bool noneToZero)
{
    if (size <= 0)
        return 0;
    Locker lock(*this);
    SyncHandedOut(true);
    RTextColor pair = color;
    if (noneToZero && pair.fore == gColorNone)
        pair.fore = 0;
    ClearBytes(start, size, false, false);

    const RRangeRecord fresh{start, size, pair, nullptr};
    const int index = FindRangeLocked(start);
    if (index < 0) {
        Append(fresh);
        return 0;
    }
    const Place place = Locate(index);
    RRangeRecord& r = Stored(place);
    const Rint64 rStart = r.start + Offset(place.chunk);
    const Rint64 end = start + size;
    if (join) {
        if (rStart + r.size == start && (!sameColorOnly || r.color == pair)) {
            r.size += size;
            const int next = index + 1;
            if (next < fTotal) {
                const Place nextPlace = Locate(next);
                RRangeRecord& following = Stored(nextPlace);
                if (following.start + Offset(nextPlace.chunk) == rStart + r.size &&
                    (!sameColorOnly || following.color == r.color)) {
                    r.size += following.size;
                    FreeData(following);
                    Erase(next, 1);
                }
            }
            return 0;
        }
        if (rStart == end && (!sameColorOnly || r.color == pair)) {
            r.size += size;
            SetStart(index, start);
            return 0;
        }
    }
    Insert(index + (rStart < start ? 1 : 0), fresh);
    return 0;
}

int RRangeList::CopyToList(Rint64 start, Rint64 size, RRangeList& target) const
{
    R_ASSERT(&target != this);
    if (size <= 0)
        return 0;
    Locker lock(*this);
    SyncHandedOut(false);
    target.SyncHandedOut(true);
    const Rint64 end = start + size;
    const int i = LowerBound(start);
    if (i > 0) {
        const RRangeRecord r = At(i - 1);
        if (r.End() > start)
            target.Append({0, std::min(size, r.End() - start), r.color, nullptr});
    }
    ForEach(i, [&](const RRangeRecord& r) {
        if (r.start >= end)
            return false;
        if (r.End() >= end) {
            target.Append({r.start - start, end - r.start, r.color, nullptr});
            return false;
        }
        target.Append({r.start - start, r.size, r.color, nullptr});
        return true;
    });
    return 0;
}

int RRangeList::PasteFromList(Rint64 start, Rint64 size, const RRangeList& source)
{
    R_ASSERT(&source != this);
    Locker lock(*this);
    SyncHandedOut(true);
    ClearBytes(start, size, false, false);
    if (source.fTotal == 0)
        return 0;
    source.SyncHandedOut(false);

    int e = UpperBound(start) - 1;
    bool first = true;
    source.ForEach(0, [&](const RRangeRecord& s) {
        const Rint64 at = start + s.start;
        if (first && e >= 0) {
            const Place place = Locate(e);
            RRangeRecord& r = Stored(place);
            if (r.start + Offset(place.chunk) + r.size == at) {
                r.size += s.size;
                first = false;
                return true;
            }
        }
        first = false;
        Insert(++e, {at, s.size, s.color, nullptr});
        return true;
    });
    return 0;
}

int RRangeList::Copy(const RRangeList& other)
{
    if (&other == this)
        return 0;
    Locker lock(*this);
    Clear();
    other.SyncHandedOut(false);
    other.ForEach(0, [&](const RRangeRecord& r) {
        Append({r.start, r.size, r.color, CopyData(r, other.fKind)});
        return true;
    });
    return 0;
}

void RRangeList::SetAllColors(const RTextColor& color)
{
    for (Chunk& c : fChunks)
        for (RRangeRecord& r : c.records)
            r.color = color;
}

void RRangeList::SetAllColors(const RTextColor& oldColor, const RTextColor& newColor)
{
    for (Chunk& c : fChunks)
        for (RRangeRecord& r : c.records)
            if (r.color == oldColor)
                r.color = newColor;
}

bool RRangeList::Compare(int index, Rint64 start, Rint64 size) const
{
    if (index < 0 || index >= fTotal)
        return false;
    const RRangeRecord r = At(index);
    return r.start == start && r.size == size;
}

bool RRangeList::Compare(Rint64 start1, Rint64 size1, Rint64 start2, Rint64 size2) const
{
    if (fTotal != 2)
        return false;
    return (Compare(0, start1, size1) && Compare(1, start2, size2)) ||
           (Compare(0, start2, size2) && Compare(1, start1, size1));
}

bool RRangeList::ComputeExtents(Rint64* start, Rint64* size) const
{
    if (fTotal == 0)
        return false;
    *start = At(0).start;
    *size = At(fTotal - 1).End() - *start;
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
    if (fTotal == 0)
        return other.ComputeExtents(start, size);
    if (other.fTotal == 0)
        return ComputeExtents(start, size);

    bool changed = false;
    auto add = [&](const RRangeRecord& r) {
        AddRangeToExtent(r, start, size);
        changed = true;
    };
    int i = 0;
    int j = 0;
    while (i < fTotal && j < other.fTotal) {
        const RRangeRecord a = At(i);
        const RRangeRecord b = other.At(j);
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
    ForEach(i, [&](const RRangeRecord& r) {
        add(r);
        return true;
    });
    other.ForEach(j, [&](const RRangeRecord& r) {
        add(r);
        return true;
    });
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
