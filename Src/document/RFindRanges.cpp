// The records, counting mode and edit tracking of a results list.

#include "RFindRanges.h"

#include "RUtilInterface.h"

void RFindRecord::CopyFrom(const RFindRecord& other)
{
    fFileName = other.fFileName;
    fFindText = other.fFindText;
    fReplaceText = other.fReplaceText;
    fFileSize = other.fFileSize;
    fOpen = other.fOpen;
    fHits.Copy(other.fHits);
    fValueEncoded = other.fValueEncoded;
    fFileWasOpen = other.fFileWasOpen;
    fByteOrder = other.fByteOrder;
    fCharSet = other.fCharSet;
    fFindType = other.fFindType;
    fTooManyFound = other.fTooManyFound;
    fNotSearched = other.fNotSearched;
}

RFindRanges::RFindRanges() = default;

RFindRanges::~RFindRanges()
{
    Clear();
}

RFindRecord* RFindRanges::RecordAt(int index) const
{
    return index >= 0 && index < int(fRecords.size()) ? fRecords[size_t(index)].get() : nullptr;
}

int RFindRanges::AddFindRecord(int index, const QString& fileName, const QString& findText, Rint64 fileSize,
                               int valueEncoded, const QString& replaceText, int fileWasOpen, int charSet,
                               int byteOrder, int findType)
{
    if (fCountOnly) {
        ++fFileCount;
        fCountCurrent = 0;
        return 0;
    }
    auto record = std::make_unique<RFindRecord>();
    record->fFileName = fileName;
    record->fFindText = R_CheckLongString(findText, kMaxStoredText);
    record->fReplaceText = R_CheckLongString(replaceText, kMaxStoredText);
    record->fFileSize = fileSize;
    record->fValueEncoded = valueEncoded;
    record->fFileWasOpen = fileWasOpen;
    record->fCharSet = charSet;
    record->fByteOrder = byteOrder;
    record->fFindType = findType;

    Guard lock(fLock);
    index = qBound(0, index, int(fRecords.size()));
    fRecords.insert(fRecords.begin() + index, std::move(record));
    fCurrentRecord = index;
    return 0;
}

int RFindRanges::DeleteFindRecord(int index)
{
    if (fCountOnly)
        return 0;
    Guard lock(fLock);
    if (index < 0 || index >= int(fRecords.size()))
        return -1;
    const bool wasLast = index == int(fRecords.size()) - 1;
    fRecords.erase(fRecords.begin() + index);
    if (wasLast && index == fCurrentRecord)
        fCurrentRecord = index - 1;
    return 0;
}

void RFindRanges::Clear()
{
    Guard lock(fLock);
    while (!fRecords.empty())
        fRecords.pop_back();
    fRowRecords.clear();
    fRowHits.clear();
    fCountTotal = 0;
    fFileCount = 0;
    fMatchedFileCount = 0;
}

int RFindRanges::AddRange(Rint64 start, Rint64 size, const RTextColor& color, const QString* value, int index)
{
    if (fCountOnly) {
        ++fCountTotal;
        ++fCountCurrent;
        return 0;
    }
    Guard lock(fLock);
    RFindRecord* record = RecordAt(fCurrentRecord);
    if (!record)
        return -1;
    if (index > record->fHits.GetCount())
        index = -1;
    record->fHits.AddRange(start, size, color, index, value);
    return 0;
}

Rint64 RFindRanges::GetCurNumRanges()
{
    Guard lock(fLock);
    if (fCountOnly)
        return fCountCurrent;
    const RFindRecord* record = RecordAt(fCurrentRecord);
    return record ? record->fHits.GetCount() : 0;
}

Rint64 RFindRanges::GetTotalFindResults()
{
    if (fCountOnly)
        return fCountTotal;
    Guard lock(fLock);
    Rint64 total = 0;
    for (const auto& record : fRecords)
        total += record->fHits.GetCount();
    return total;
}

int RFindRanges::GetTooManyFound()
{
    Guard lock(fLock);
    for (const auto& record : fRecords)
        if (record->fTooManyFound)
            return 1;
    return 0;
}

void RFindRanges::SetTooManyFound(int flag)
{
    Guard lock(fLock);
    if (RFindRecord* record = RecordAt(fCurrentRecord))
        record->fTooManyFound = flag;
}

int RFindRanges::ColorArea(Rint64 start, Rint64 count, RTextColor* colors)
{
    Guard lock(fLock);
    // The first record's colours lie on top.
    for (auto it = fRecords.rbegin(); it != fRecords.rend(); ++it)
        (*it)->fHits.ColorArea(start, count, colors);
    return 0;
}

void RFindRanges::SetAllColors(const RTextColor& oldColor, const RTextColor& newColor)
{
    Guard lock(fLock);
    for (const auto& record : fRecords) {
        RRangeList::Locker hits(record->fHits);
        record->fHits.SetAllColors(oldColor, newColor);
    }
}

int RFindRanges::CopyRanges(const RFindRecord& source)
{
    auto record = std::make_unique<RFindRecord>();
    record->CopyFrom(source);
    Guard lock(fLock);
    fRecords.push_back(std::move(record));
    return 0;
}

void RFindRanges::SetCurrentRecord(int index)
{
    Guard lock(fLock);
    fCurrentRecord = index;
}

int RFindRanges::GetCurrentRecord()
{
    Guard lock(fLock);
    return RecordAt(fCurrentRecord) ? fCurrentRecord : -1;
}

int RFindRanges::GetNumRecords()
{
    Guard lock(fLock);
    return int(fRecords.size());
}

RFindRecord* RFindRanges::GetRecord(int index)
{
    Guard lock(fLock);
    return RecordAt(index);
}

// kind 1 delete, 2 insert, 3 change; record -1 for every record.
int RFindRanges::Track(int kind, Rint64 start, Rint64 size, int record)
{
    Guard lock(fLock);
    const int first = record < 0 ? 0 : record;
    const int last = record < 0 ? int(fRecords.size()) - 1 : record;
    if (record >= int(fRecords.size()))
        return 0;
    const bool keepEmpty = record < 0 && fKeepEmptyHits;
    bool removed = false;
    for (int i = first; i <= last; ++i) {
        RRangeList& hits = fRecords[size_t(i)]->fHits;
        if (kind == 2)
            hits.InsertBytes(start, size);
        else if (kind == 1)
            removed |= hits.DeleteBytes(start, size, true, keepEmpty);
        else
            removed |= hits.ClearBytes(start, size, true, false);
    }
    if (removed)
        BuildFindViews();
    return removed ? 1 : 0;
}

int RFindRanges::InsertBytes(Rint64 start, Rint64 size)
{
    return Track(2, start, size, -1);
}

int RFindRanges::DeleteBytes(Rint64 start, Rint64 size)
{
    return Track(1, start, size, -1);
}

int RFindRanges::ChangeBytes(Rint64 start, Rint64 size)
{
    return Track(3, start, size, -1);
}

int RFindRanges::InsertBytes(Rint64 start, Rint64 size, int record)
{
    return record < 0 ? 0 : Track(2, start, size, record);
}

int RFindRanges::DeleteBytes(Rint64 start, Rint64 size, int record)
{
    return record < 0 ? 0 : Track(1, start, size, record);
}

int RFindRanges::ChangeBytes(Rint64 start, Rint64 size, int record)
{
    return record < 0 ? 0 : Track(3, start, size, record);
}
