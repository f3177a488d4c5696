// The read side of a comparison's records (sorted rows, lookup, colouring) and their upkeep while either compared
// file is edited.

#include "RCompare.h"
#include "RProgress.h"
#include "RTheme.h"

#include <algorithm>

namespace {

// The sort key of a record for a sort mode; record order for any other mode.
Rint64 SortKey(const RCompareRecord& record, int mode)
{
    switch (mode) {
    case RCompare::kSortByKind:
        return record.kind;
    case RCompare::kSortBySizeA:
        return record.sizeA;
    case RCompare::kSortBySizeB:
        return record.sizeB;
    default:
        return 0;
    }
}

int OnlyInKind(int side)
{
    return side ? RCompareRecord::kOnlyInB : RCompareRecord::kOnlyInA;
}

} // namespace

void RCompare::AssignRecords(std::vector<RCompareRecord> records, Rint64 startA, Rint64 sizeA, Rint64 startB,
                             Rint64 sizeB)
{
    QMutexLocker locker(&fLock);
    fRecords = std::move(records);
    fStart[0] = startA;
    fSize[0] = sizeA;
    fStart[1] = startB;
    fSize[1] = sizeB;
}

void RCompare::SortData(int mode)
{
    RProgress* progress = RProgress::FindProgress();
    if (progress)
        progress->PushProgress(-1, true, true, false);
    fSortMode = mode;
    const int count = GetNumRecords();
    fRowToRecord.resize(size_t(count));
    fRecordToRow.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        fRowToRecord[size_t(i)] = i;
    fSortCount = count;
    // Equal keys keep record order: the index breaks ties.
    std::sort(fRowToRecord.begin(), fRowToRecord.end(), [this, mode](int left, int right) {
        const Rint64 a = SortKey(fRecords[size_t(left)], mode);
        const Rint64 b = SortKey(fRecords[size_t(right)], mode);
        return a != b ? a < b : left < right;
    });
    for (int row = 0; row < count; ++row)
        fRecordToRow[size_t(fRowToRecord[size_t(row)])] = row;
    if (progress)
        progress->PopProgress();
}

int RCompare::GetSortedRow(int mode, int index, int inverse)
{
    if (index < 0 || index >= GetNumRecords())
        return 0;
    if (mode != fSortMode || GetNumRecords() != fSortCount)
        SortData(mode);
    return inverse ? fRecordToRow[size_t(index)] : fRowToRecord[size_t(index)];
}

int RCompare::FindRange(Rint64 pos, int side, int first) const
{
    const int count = GetNumRecords();
    if (count == 0)
        return -1;
    int low = 0;
    int high = count - 1;
    int found = -1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const Rint64 start = fRecords[size_t(middle)].Start(side);
        if (start == pos) {
            found = middle;
            break;
        }
        if (start > pos)
            high = middle - 1;
        else
            low = middle + 1;
    }
    if (found < 0)
        found = std::max(high, 0);
    // Records with nothing on this side share their start with a neighbour.
    if (first)
        while (found > 0 && fRecords[size_t(found - 1)].Start(side) == pos)
            --found;
    return found;
}

int RCompare::SimplifyToMatchesOnly()
{
    QMutexLocker locker(&fLock);
    std::erase_if(fRecords, [](const RCompareRecord& record) { return record.kind != RCompareRecord::kMatch; });
    fSortCount = -1;
    return 0;
}

void RCompare::ColorArea(Rint64 pos, Rint64 count, RTextColor* colors, int side)
{
    QMutexLocker locker(&fLock);
    const int first = FindRange(pos, side, 0);
    if (first < 0 || count <= 0 || !gTheme)
        return;
    const RTextColor difference = gTheme->GetTextColor(kDifferenceSlot);
    const RTextColor onlyIn = gTheme->GetTextColor(kOnlyInSlot);
    const Rint64 end = pos + count;
    for (int i = first; i < GetNumRecords(); ++i) {
        const RCompareRecord& record = fRecords[size_t(i)];
        const Rint64 start = record.Start(side);
        if (start >= end)
            break;
        if (record.kind == RCompareRecord::kMatch)
            continue;
        const RTextColor& color = record.kind == RCompareRecord::kDifference ? difference : onlyIn;
        const Rint64 from = std::max(start, pos);
        const Rint64 to = std::min(start + record.Size(side), end);
        for (Rint64 at = from; at < to; ++at)
            colors[at - pos].ApplyColor(color);
    }
}

int RCompare::UpdateRanges(int type, Rint64 pos, Rint64 count, int second, Rint64* otherStart, Rint64* otherSize)
{
    *otherStart = 0;
    *otherSize = 0;
    switch (type) {
    case 1:
        return DeleteBytes(pos, count, second, otherStart, otherSize);
    case 2:
        return InsertBytes(pos, count, second, otherStart, otherSize);
    case 3:
        return ChangeBytes(pos, count, second, otherStart, otherSize);
    default:
        return 0;
    }
}

RCompareRecord& RCompare::InsertRecord(int index, int kind, Rint64 startA, Rint64 sizeA, Rint64 startB, Rint64 sizeB)
{
    return *fRecords.insert(fRecords.begin() + index, RCompareRecord{startA, sizeA, startB, sizeB, kind});
}

void RCompare::DeleteRecord(int index)
{
    fRecords.erase(fRecords.begin() + index);
}

int RCompare::SplitRecord(int index, Rint64 offset)
{
    RCompareRecord& record = fRecords[size_t(index)];
    const RCompareRecord second{record.startA + offset, record.sizeA - offset, record.startB + offset,
                                record.sizeB - offset, RCompareRecord::kMatch};
    record.sizeA = offset;
    record.sizeB = offset;
    fRecords.insert(fRecords.begin() + index + 1, second);
    return 1;
}

void RCompare::UpdateAltRange(int index, int side, Rint64* repaintStart, Rint64* repaintSize) const
{
    const RCompareRecord& record = fRecords[size_t(index)];
    const int other = side ? 0 : 1;
    const Rint64 start = record.Start(other);
    const Rint64 size = record.Size(other);
    if (*repaintSize == 0) {
        *repaintStart = start;
        *repaintSize = size;
        return;
    }
    const Rint64 end = std::max(*repaintStart + *repaintSize, start + size);
    *repaintStart = std::min(*repaintStart, start);
    *repaintSize = end - *repaintStart;
}

int RCompare::MarkMatch(Rint64 start, Rint64 size, int side)
{
    QMutexLocker lock(&fLock);
    int turned = 0;
    int index = FindRange(start, side, 1);
    if (index < 0)
        return 0;
    while (index < GetNumRecords() && fRecords[size_t(index)].Start(side) == start) {
        RCompareRecord& record = fRecords[size_t(index)];
        if (record.kind == RCompareRecord::kMatch || record.Size(side) != size) {
            ++index;
            continue;
        }
        record.kind = RCompareRecord::kMatch;
        ++turned;
        Rint64 repaintStart = 0;
        Rint64 repaintSize = 0;
        SimplifyRecord(index, side, &repaintStart, &repaintSize, true);
        // The merged record may now start before start; look again from where the list stands.
        index = FindRange(start, side, 1);
        if (index < 0)
            break;
        while (index < GetNumRecords() && fRecords[size_t(index)].Start(side) == start &&
               fRecords[size_t(index)].kind == RCompareRecord::kMatch)
            ++index;
    }
    fSortCount = -1;
    return turned;
}

bool RCompare::SimplifyRecord(int index, int side, Rint64* repaintStart, Rint64* repaintSize, bool mergeAll)
{
    RCompareRecord& record = fRecords[size_t(index)];
    if (record.sizeA <= 0 && record.sizeB <= 0) {
        DeleteRecord(index);
        return true;
    }
    int kind = record.kind;
    if (record.sizeB <= 0)
        kind = kind == RCompareRecord::kOnlyInB ? RCompareRecord::kDifference : RCompareRecord::kOnlyInA;
    else if (record.sizeA <= 0)
        kind = kind == RCompareRecord::kOnlyInA ? RCompareRecord::kDifference : RCompareRecord::kOnlyInB;
    else if (kind == RCompareRecord::kOnlyInA || kind == RCompareRecord::kOnlyInB)
        kind = RCompareRecord::kDifference;
    if (kind != record.kind) {
        record.kind = kind;
        UpdateAltRange(index, side, repaintStart, repaintSize);
    }

    bool merged = false;
    while (index > 0 && index < GetNumRecords()) {
        RCompareRecord& previous = fRecords[size_t(index - 1)];
        const RCompareRecord& current = fRecords[size_t(index)];
        const bool previousMatch = previous.kind == RCompareRecord::kMatch;
        if (previousMatch != (current.kind == RCompareRecord::kMatch))
            break;
        if (!previousMatch && (previous.kind == RCompareRecord::kDifference ||
                               current.kind == RCompareRecord::kDifference || previous.kind != current.kind))
            previous.kind = RCompareRecord::kDifference;
        previous.sizeA += current.sizeA;
        previous.sizeB += current.sizeB;
        UpdateAltRange(index - 1, side, repaintStart, repaintSize);
        DeleteRecord(index);
        merged = true;
        if (!mergeAll)
            break;
    }
    return merged;
}

void RCompare::MoveRecords(int from, int side, Rint64 delta)
{
    for (size_t i = size_t(std::max(from, 0)); i < fRecords.size(); ++i)
        fRecords[i].StartRef(side) += delta;
}

bool RCompare::BeyondLastRecord(Rint64 pos, int side) const
{
    const RCompareRecord& last = fRecords.back();
    return pos > last.Start(side) + last.Size(side);
}

int RCompare::InsertBytes(Rint64 pos, Rint64 size, int side, Rint64* repaintStart, Rint64* repaintSize)
{
    QMutexLocker locker(&fLock);
    if (fRecords.empty() || size <= 0 || BeyondLastRecord(pos, side))
        return 0;
    int index = FindRange(pos, side, 1);
    // Bytes typed at the start of a match that follows a difference widen the difference.
    if (index > 0 && fRecords[size_t(index)].Start(side) == pos &&
        fRecords[size_t(index)].kind == RCompareRecord::kMatch &&
        fRecords[size_t(index - 1)].kind != RCompareRecord::kMatch)
        --index;
    // Bytes before the compared range move it.
    if (pos < fStart[side])
        fStart[side] += size;
    else
        fSize[side] += size;

    while (true) {
        RCompareRecord& record = fRecords[size_t(index)];
        const Rint64 start = record.Start(side);
        if (start > pos) {
            MoveRecords(index, side, size);
            return 1;
        }
        if (record.kind != RCompareRecord::kMatch) {
            const bool hadEmptySide = record.sizeA == 0 || record.sizeB == 0;
            record.SizeRef(side) += size;
            MoveRecords(index + 1, side, size);
            if (hadEmptySide)
                SimplifyRecord(index, side, repaintStart, repaintSize, false);
            return 1;
        }
        if (start < pos) {
            const Rint64 end = start + record.Size(side);
            if (pos < end) {
                SplitRecord(index, pos - start);
                ++index;
                continue;
            }
            // At the end of a match: the next record starts here, or the bytes follow the last record.
            if (index + 1 < GetNumRecords()) {
                ++index;
                continue;
            }
            const int other = side ? 0 : 1;
            const Rint64 otherEnd = record.Start(other) + record.Size(other);
            RCompareRecord& added = InsertRecord(index + 1, OnlyInKind(side), 0, 0, 0, 0);
            added.StartRef(side) = pos;
            added.SizeRef(side) = size;
            added.StartRef(other) = otherEnd;
            return 1;
        }
        const int other = side ? 0 : 1;
        const Rint64 otherStart = record.Start(other);
        RCompareRecord& added = InsertRecord(index, OnlyInKind(side), 0, 0, 0, 0);
        added.StartRef(side) = pos;
        added.SizeRef(side) = size;
        added.StartRef(other) = otherStart;
        MoveRecords(index + 1, side, size);
        SimplifyRecord(index, side, repaintStart, repaintSize, false);
        return 1;
    }
}

int RCompare::DeleteBytes(Rint64 pos, Rint64 size, int side, Rint64* repaintStart, Rint64* repaintSize)
{
    QMutexLocker locker(&fLock);
    if (fRecords.empty() || size <= 0 || BeyondLastRecord(pos, side))
        return 0;
    const Rint64 end = pos + size;
    // The compared range loses the deleted bytes it held and moves back by those before it.
    const Rint64 rangeStart = fStart[side];
    const Rint64 rangeEnd = rangeStart + fSize[side];
    const Rint64 inside = std::max<Rint64>(std::min(end, rangeEnd) - std::max(pos, rangeStart), 0);
    const Rint64 before = std::max<Rint64>(std::min(end, rangeStart) - pos, 0);
    fSize[side] -= inside;
    fStart[side] -= before;

    int changed = 0;
    int index = FindRange(pos, side, 1);
    while (index < GetNumRecords()) {
        RCompareRecord& record = fRecords[size_t(index)];
        const Rint64 start = record.Start(side);
        const Rint64 recordEnd = start + record.Size(side);
        if (start >= end) {
            // Records after the deleted bytes move back; the first of them may now continue the one before it.
            MoveRecords(index, side, -size);
            SimplifyRecord(index, side, repaintStart, repaintSize, false);
            return 1;
        }
        if (record.kind != RCompareRecord::kMatch) {
            const Rint64 removed = std::max<Rint64>(std::min(recordEnd, end) - std::max(start, pos), 0);
            record.SizeRef(side) -= removed;
            if (start > pos)
                record.StartRef(side) = pos;
            changed = 1;
            if (!SimplifyRecord(index, side, repaintStart, repaintSize, false))
                ++index;
            continue;
        }
        if (!CutToRange(index, start, recordEnd, pos, end, changed)) {
            ++index;
            continue;
        }
        RCompareRecord& deleted = fRecords[size_t(index)];
        deleted.SizeRef(side) = 0;
        deleted.StartRef(side) = pos;
        changed = 1;
        if (!SimplifyRecord(index, side, repaintStart, repaintSize, false))
            ++index;
    }
    return changed;
}

bool RCompare::CutToRange(int index, Rint64 start, Rint64 recordEnd, Rint64 pos, Rint64 end, int& changed)
{
    if (start < pos) {
        if (recordEnd > pos) {
            SplitRecord(index, pos - start);
            changed = 1;
        }
        return false;
    }
    if (recordEnd > end)
        SplitRecord(index, end - start);
    return true;
}

int RCompare::ChangeBytes(Rint64 pos, Rint64 size, int side, Rint64* repaintStart, Rint64* repaintSize)
{
    QMutexLocker locker(&fLock);
    if (fRecords.empty() || size <= 0 || BeyondLastRecord(pos, side))
        return 0;
    const Rint64 end = pos + size;
    int changed = 0;
    int index = FindRange(pos, side, 1);
    // Every match the overwrite touches becomes a difference: its bytes may no longer be equal.
    while (index < GetNumRecords()) {
        RCompareRecord& record = fRecords[size_t(index)];
        const Rint64 start = record.Start(side);
        if (start >= end)
            break;
        if (record.kind != RCompareRecord::kMatch) {
            ++index;
            continue;
        }
        const Rint64 recordEnd = start + record.Size(side);
        if (!CutToRange(index, start, recordEnd, pos, end, changed)) {
            ++index;
            continue;
        }
        fRecords[size_t(index)].kind = RCompareRecord::kDifference;
        UpdateAltRange(index, side, repaintStart, repaintSize);
        changed = 1;
        const int next = SimplifyRecord(index, side, repaintStart, repaintSize, false) ? index : index + 1;
        // A difference right after it joins it.
        if (next < GetNumRecords() && fRecords[size_t(next)].kind != RCompareRecord::kMatch)
            SimplifyRecord(next, side, repaintStart, repaintSize, false);
        index = next;
    }
    return changed;
}
