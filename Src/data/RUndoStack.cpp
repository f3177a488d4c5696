#include "RUndoStack.h"

#include "RBlock.h"
#include "RCache.h"
#include "RDataEngine.h"
#include "REditRecord.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RMessages.h"
#include "RRangeList.h"
#include "RSettings.h"
#include "RUndoRecord.h"

#include <array>
#include <atomic>
#include <cstring>

namespace {

std::atomic<Ruint64> gNextSerial{1};

// Below this the journal keeps bytes in memory; from here on in a file whose blocks the cache may swap out.
constexpr Rint64 kJournalFileSize = 0x4000;
// The memory blocks of a journal store are as long as an edit leaves a block (two pieces): each costs its
// description for as long as the record lives, which a long journal of big edits feels.
constexpr Rint64 kStorePiece = 2 * RBlock::kPieceSize;
constexpr int kMaxBigOperationRecords = 1024;
// Operation types run from 0 to 59; any other type does nothing and has no name.
constexpr int kTypeCount = 60;

enum
{
    kFamilyNone = 0,
    kFamilyDelete = 1,
    kFamilyInsert = 2,
    kFamilyChange = 3
};

int Family(int type)
{
    static const std::array<uint8_t, kTypeCount> families = [] {
        std::array<uint8_t, kTypeCount> f{};
        for (int t : {1, 10, 14, 17, 22, 24, 33, 41, 46, 47, 52, 54, 59})
            f[size_t(t)] = kFamilyDelete;
        for (int t : {3, 6, 9, 13, 16, 18, 19, 21, 26, 28, 30, 35, 37, 38, 40, 44})
            f[size_t(t)] = kFamilyChange;
        for (int t : {2,  5,  7,  8,  11, 12, 15, 20, 23, 25, 27, 29, 31, 32, 34,
                      36, 39, 42, 43, 45, 48, 49, 50, 51, 53, 55, 56, 57, 58})
            f[size_t(t)] = kFamilyInsert;
        return f;
    }();
    return type >= 0 && type < kTypeCount ? int(families[size_t(type)]) : int(kFamilyNone);
}

} // namespace

RFile* RUndoStack::MakeStore(int type, const unsigned char* bytes, Rint64 size)
{
    RFile* file = RFileFactory::NewFile(type, RFile::kDiskFile);
    std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
    RBlock* first = file->GetFirstBlock();
    RBlock* last = first;
    for (Rint64 at = 0; at < size; at += kStorePiece) {
        RBlock* block = first;
        if (at > 0) {
            block = new RBlock;
            block->file = file;
            last->Insert(block);
            last = block;
        }
        block->SetSize(std::min(kStorePiece, size - at));
        block->sourceID = -1;
        block->sourceOffset = -1;
        block->fillByte = -1;
        block->AllocateData();
        std::memcpy(block->data.get(), bytes + at, size_t(block->size));
        gCache->MoveToTop(block);
    }
    file->SetSize(size);
    return file;
}

RUndoRecord::RUndoRecord() = default;
RUndoRecord::~RUndoRecord() = default;
REditRecord::REditRecord() = default;
REditRecord::~REditRecord() = default;

RUndoStack::RUndoStack() = default;

RUndoStack::~RUndoStack()
{
    Clear();
}

RFile* RUndoStack::GetFile() const
{
    return RFile::GetFileByID(fFileID);
}

int RUndoStack::ConvertTypeToOp(int type, bool onUndoList)
{
    switch (Family(type)) {
    case kFamilyDelete:
        return onUndoList ? 1 : 2;
    case kFamilyInsert:
        return onUndoList ? 2 : 1;
    case kFamilyChange:
        return 3;
    default:
        return 0;
    }
}

QString RUndoStack::GetOpName(int type)
{
    static const char* const names[kTypeCount] = {
        "",
        "Delete",
        "Insert",
        "Edit",
        "Script",
        "Paste",
        "Auto Inspector",
        "Insert Bytes",
        "Insert File",
        "Overwrite Bytes",
        "Set End of File", // 10
        "Set End of File",
        "Replace",
        "Replace",
        "Replace",
        "Hex Operation",
        "Hex Operation",
        "Hex Operation",
        "Template Edit",
        "Bookmark Edit",
        "Script", // 20
        "Script",
        "Script",
        "Auto Inspector",
        "Auto Inspector",
        "Insert Date",
        "Insert Date",
        "Insert Color",
        "Insert Color",
        "Insert Tab",
        "Insert Tab", // 30
        "Indent",
        "Unindent",
        "Unindent",
        "Insert Function",
        "Insert Function",
        "Overwrite File",
        "Set Byte-Order-Mark (Little Endian)",
        "Set Byte-Order-Mark (Big Endian)",
        "Paste Columns",
        "Paste Columns", // 40
        "Delete Columns",
        "Insert Columns",
        "Edit Columns",
        "Edit Columns",
        "Insert Comments",
        "Delete Comments",
        "Trim Whitespace",
        "Convert",
        "Change Case",
        "Tabify", // 50
        "Untabify",
        "Delete Blank Lines",
        "Merge Difference",
        "Merge Difference",
        "Duplicate",
        "Moves Lines Up",
        "Moves Lines Down",
        "Sort",
        "Delete Lines",
    };
    if (type < 0 || type >= kTypeCount)
        return QString();
    return QString::fromLatin1(names[type]);
}

int RUndoStack::AddUndoChange(Rint64 position, Rint64 size, int status, const unsigned char* bytes, int fill)
{
    return AddUndo(3, position, size, status, bytes, nullptr, fill);
}

int RUndoStack::AddUndoInsert(Rint64 position, Rint64 size, int status, const unsigned char* bytes, RFile* other,
                              int fill)
{
    return AddUndo(2, position, size, status, bytes, other, fill);
}

int RUndoStack::AddUndoDelete(Rint64 position, Rint64 size, int status)
{
    return AddUndo(1, position, size, status, nullptr, nullptr, -1);
}

int RUndoStack::AddUndo(int type, Rint64 position, Rint64 size, int status, const unsigned char* bytes, RFile* other,
                        int fill)
{
    if (size <= 0)
        return 0;
    AddEditRecord(type, fNextSequence, status, position, size, bytes, other, fill);
    AddRecord(type, fNextSequence, position, size, status, true, true);
    ++fNextSequence;
    return 1;
}

void RUndoStack::JournalInsert(RFile* content)
{
    if (!content || content->GetSize() <= 0)
        return;
    AddEditRecord(2, fNextSequence, 0, 0, content->GetSize(), nullptr, content, -1);
    ++fNextSequence;
}

void RUndoStack::LockEditStackForRead()
{
    {
        std::lock_guard<std::mutex> turn(fEditTurnstile);
    }
    fEditLock.lock_shared();
}

void RUndoStack::LockEditStackForWrite()
{
    if (!fEditLock.try_lock()) {
        contention = 1;
        std::lock_guard<std::mutex> turn(fEditTurnstile);
        fEditLock.lock();
    }
}

void RUndoStack::AddEditRecord(int type, uint32_t sequence, int status, Rint64 position, Rint64 size,
                               const unsigned char* bytes, RFile* other, int fill)
{
    if (size <= 0)
        return;
    auto* record = new REditRecord;
    record->sequence = sequence;
    record->type = uint8_t(type);
    record->status = uint8_t(status);
    record->position = position;
    record->size = size;
    if (fill >= 0) {
        record->byte = uint8_t(fill);
        record->hasFill = 1;
    } else if (size == 1) {
        if (bytes)
            record->byte = bytes[0];
        else if (other)
            other->ReadBytes(0, 1, &record->byte, 1);
    } else if (bytes) {
        if (size < kJournalFileSize) {
            record->bytes.reset(new unsigned char[size_t(size)]);
            std::memcpy(record->bytes.get(), bytes, size_t(size));
        } else {
            record->dataFile.reset(MakeStore(RFile::kEditStore, bytes, size));
        }
    } else if (other) {
        record->dataFile.reset(RFileFactory::NewFile(RFile::kEditStore, RFile::kDiskFile));
        other->CopyToFile(0, other->GetSize(), record->dataFile.get(), 1);
    }
    LockEditStackForWrite();
    record->previous = fEditStack;
    if (fEditStack)
        fEditStack->next = record;
    fEditStack = record;
    ++fEditRecordCount;
    fEditLock.unlock();
}

RUndoRecord* RUndoStack::AddRecord(int type, uint32_t sequence, Rint64 position, Rint64 size, int status,
                                   bool onUndoList, bool clearRedo)
{
    if (size <= 0)
        return nullptr;
    auto* record = new RUndoRecord;
    record->sequence = sequence;
    record->type = uint8_t(type);
    record->status = uint8_t(status);
    record->position = position;
    record->size = size;
    record->serial = gNextSerial++;
    RUndoRecord*& list = onUndoList ? fUndoList : fRedoList;
    record->next = list;
    list = record;
    ++(onUndoList ? fUndoCount : fRedoCount);

    const int op = ConvertTypeToOp(type, onUndoList);
    RFile* file = GetFile();
    if ((op == 1 || op == 3) && file) {
        RRangeList* modified = file->GetModifiedRanges();
        // Small ranges are copied around the cache: a delete or a fill of unloaded pieces only cuts them, and
        // loading the pieces here would turn that into rewrites of loaded pieces.
        if (size == 1) {
            file->ReadBytes(position, 1, &record->byte, 0);
            record->byteWasModified = modified && modified->IsInRange(position) ? 1 : 0;
        } else {
            if (size < RBlock::kPieceSize) {
                record->bytes.reset(new unsigned char[size_t(size)]);
                file->ReadBytes(position, size, record->bytes.get(), 0);
            } else {
                record->dataFile.reset(RFileFactory::NewFile(RFile::kUndoStore, RFile::kDiskFile));
                file->CopyToFile(position, size, record->dataFile.get(), 1);
            }
            if (modified) {
                // Without marks inside the range, applying the record clears the range's marks all the same.
                record->ranges = std::make_unique<RRangeList>(1);
                modified->CopyToList(position, size, *record->ranges);
                if (record->ranges->IsEmpty())
                    record->ranges.reset();
            }
        }
    }
    if (onUndoList) {
        if (clearRedo)
            DeleteRedoList();
        CheckStackSize();
        if (status != 255)
            fLastUndoType = type;
    } else if (status != 255) {
        fLastRedoType = type;
    }
    return record;
}

int RUndoStack::Undo()
{
    return Replay(true);
}

int RUndoStack::Redo()
{
    return Replay(false);
}

int RUndoStack::Replay(bool undo)
{
    RFile* file = GetFile();
    RUndoRecord*& list = undo ? fUndoList : fRedoList;
    int& count = undo ? fUndoCount : fRedoCount;
    if (!list || !file)
        return 0;
    {
        std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
        file->HoldViews();
        for (;;) {
            RUndoRecord* record = list;
            const int status = record->status == 255 ? 255 : file->IsModified();
            AddRecord(record->type, record->sequence, record->position, record->size, status, !undo, false);
            // All records of a group but one carry status 255: that one is the head on the undo list and the
            // last on the redo list.
            const bool last = undo ? !record->next || record->next->status != 255 : record->status != 255;
            list = record->next;
            --count;
            ApplyRecord(record, file, undo, last);
            delete record;
            if (last || !list)
                break;
        }
        if (undo) {
            fLastUndoType = fUndoList ? fUndoList->type : 0;
        } else {
            fLastRedoType = 0;
            for (const RUndoRecord* record = fRedoList; record; record = record->next) {
                if (record->status != 255) {
                    fLastRedoType = record->type;
                    break;
                }
            }
        }
    }
    file->ReleaseViews();
    return 1;
}

void RUndoStack::ApplyRecord(RUndoRecord* record, RFile* file, bool onUndoList, bool last)
{
    const int op = ConvertTypeToOp(record->type, onUndoList);
    const Rint64 position = record->position;
    const Rint64 size = record->size;
    RRangeList* modified = file->GetModifiedRanges();
    auto restoreMarks = [&]() {
        if (!modified)
            return;
        if (size == 1) {
            modified->ClearBytes(position, 1);
            if (record->byteWasModified)
                modified->ChangeBytes(position, 1, R_GetModifiedColor(), true);
        } else if (record->ranges) {
            modified->PasteFromList(position, size, *record->ranges);
        } else {
            modified->ClearBytes(position, size);
        }
    };
    auto show = [&](Rint64 cursor, bool select) {
        if (!last)
            return;
        file->fPendingViews.push_back({1, select ? 1 : 0, cursor, 0});
        if (select)
            file->fPendingViews.push_back({2, 0, position, size});
    };

    switch (op) {
    case 3:
        if (record->dataFile) {
            file->DeleteBytes(position, size, -1, 1);
            file->InsertFromFile(position, size, record->dataFile.get(), -1, 1);
        } else if (record->bytes) {
            file->ChangeBytes(position, size, record->bytes.get(), -1, -1);
        } else if (size == 1) {
            file->ChangeBytes(position, 1, &record->byte, -1, -1);
        }
        restoreMarks();
        show(size == 1 ? position : position + size, size > 1);
        break;
    case 1:
        if (modified)
            modified->InsertBytes(position, size);
        if (record->dataFile)
            file->InsertFromFile(position, size, record->dataFile.get(), -1, 1);
        else if (record->bytes)
            file->InsertBytes(position, size, record->bytes.get(), -1, -1, 1);
        else if (size == 1)
            file->InsertBytes(position, 1, &record->byte, -1, -1, 1);
        restoreMarks();
        show(position + size, true);
        break;
    case 2:
        file->DeleteBytes(position, size, -1, 1);
        if (modified)
            modified->DeleteBytes(position, size);
        show(position, false);
        break;
    default:
        break;
    }
    if (record->status != 255)
        file->SetModified(record->status);

    if (fEditStack && fEditStack->sequence == record->sequence) {
        RemoveNewestEditRecord();
    } else {
        const int type = onUndoList ? ConvertTypeToOp(record->type, false) : record->type;
        const int status = onUndoList ? (last ? 1 : 255) : record->status;
        const unsigned char* bytes = nullptr;
        if (op == 1 || op == 3)
            bytes = record->bytes ? record->bytes.get() : (size == 1 ? &record->byte : nullptr);
        AddEditRecord(type, record->sequence, status, position, size, bytes, op == 2 ? nullptr : record->dataFile.get(),
                      -1);
    }

    if (record->type == 37 || record->type == 38) {
        const bool big = (record->type == 37) == onUndoList;
        file->fPendingViews.push_back({4, big ? 1 : 0, 0, 0});
    }
}

void RUndoStack::RemoveNewestEditRecord()
{
    LockEditStackForWrite();
    REditRecord* record = fEditStack;
    fEditStack = record->previous;
    if (fEditStack)
        fEditStack->next = nullptr;
    --fEditRecordCount;
    fEditLock.unlock();
    delete record;
}

int RUndoStack::SetUndoStatus(int status)
{
    if (!fUndoList)
        return 1;
    if (fEditStack && fEditStack->type == fUndoList->type) {
        LockEditStackForWrite();
        fEditStack->status = uint8_t(status);
        fEditLock.unlock();
    }
    fUndoList->status = uint8_t(status);
    if (status != 255)
        fLastUndoType = fUndoList->type;
    return 1;
}

bool RUndoStack::CheckTypeValid(int type) const
{
    return fUndoList && Family(type) == Family(fUndoList->type);
}

int RUndoStack::SetUndoType(int type)
{
    if (!fUndoList)
        return 0;
    if (!CheckTypeValid(type)) {
        R_ShowStatusWarning(QStringLiteral("Internal error: undo stack"));
        return 0;
    }
    if (fEditStack && fEditStack->type == fUndoList->type) {
        LockEditStackForWrite();
        fEditStack->type = uint8_t(type);
        fEditLock.unlock();
    }
    fUndoList->type = uint8_t(type);
    fLastUndoType = type;
    return 1;
}

bool RUndoStack::IsUndoOverwrite() const
{
    const RUndoRecord* newer = fUndoList;
    if (!newer || !newer->next || newer->next->status != 255)
        return false;
    const RUndoRecord* older = newer->next;
    if (older->next && older->next->status == 255)
        return false;
    return older->size == newer->size && Family(newer->type) == kFamilyInsert && Family(older->type) == kFamilyDelete;
}

bool RUndoStack::IsRedoOverwrite() const
{
    const RUndoRecord* first = fRedoList;
    if (!first || first->status != 255 || !first->next)
        return false;
    const RUndoRecord* second = first->next;
    if (second->status == 255)
        return false;
    return first->size == second->size && Family(first->type) == kFamilyDelete && Family(second->type) == kFamilyInsert;
}

bool RUndoStack::IsUndoBigOperation() const
{
    Rint64 total = 0;
    int n = 0;
    for (const RUndoRecord* record = fUndoList; record && n < kMaxBigOperationRecords; record = record->next, ++n) {
        if (n > 0 && record->status != 255)
            break;
        total += record->size;
    }
    return total >= 1024;
}

bool RUndoStack::IsRedoBigOperation() const
{
    Rint64 total = 0;
    int n = 0;
    for (const RUndoRecord* record = fRedoList; record && n < kMaxBigOperationRecords; record = record->next, ++n) {
        total += record->size;
        if (record->status != 255)
            break;
    }
    return total >= 1024;
}

void RUndoStack::TagUndoStack()
{
    fTag = fUndoList ? fUndoList->serial : 0;
}

bool RUndoStack::CheckChangedSinceTag() const
{
    return (fUndoList ? fUndoList->serial : 0) != fTag;
}

int RUndoStack::CountRecords(const RUndoRecord* record)
{
    int count = 0;
    for (; record; record = record->next)
        ++count;
    return count;
}

int RUndoStack::CheckStackSize()
{
    const int limit = gSettings->undoRecordLimit;
    if (fUndoCount <= limit)
        return 0;
    // An operation larger than the limit is kept whole: walking it again for each record it adds would make
    // recording it quadratic, so the next look comes after another tenth of the limit.
    if (fKeptWholeAt > 0 && fUndoCount > fKeptWholeAt && fUndoCount - fKeptWholeAt < std::max(1, limit / 10))
        return 0;
    if (fKeptWholeAt > 0 && fOpenWholeSerial != 0 && fUndoCount > fKeptWholeAt && StillOneOpenOperation()) {
        fKeptWholeAt = fUndoCount;
        fOpenWholeSerial = fUndoList->serial;
        return 0;
    }
    fKeptWholeAt = 0;
    fOpenWholeSerial = 0;
    const int keep = limit - limit / 10;
    if (keep <= 0) {
        DeleteUndoList();
        return 1;
    }
    // The kept part must not end inside an operation: a half operation would undo to a state that never was.
    RUndoRecord* cut = fUndoList;      // the last record kept
    RUndoRecord* beforeHead = nullptr; // the record before the newest head at or above the cut
    bool headSeen = false;
    RUndoRecord* previous = nullptr;
    for (int i = 0; i < keep - 1; ++i) {
        if (cut->status != 255) {
            beforeHead = previous;
            headSeen = true;
        }
        previous = cut;
        cut = cut->next;
    }
    if (cut->status != 255) {
        beforeHead = previous;
        headSeen = true;
    }
    if (cut->next && cut->next->status == 255) {
        if (headSeen) {
            cut = beforeHead;
        } else {
            // Only the operation still being recorded lies above the cut: keep it whole, and drop everything
            // older, so the list is that operation alone.
            while (cut->next && cut->next->status == 255)
                cut = cut->next;
            fOpenWholeSerial = fUndoList->serial;
        }
    }
    RUndoRecord* dropped = cut ? cut->next : fUndoList;
    if (!dropped) {
        fKeptWholeAt = fUndoCount;
        return 0;
    }
    if (cut)
        cut->next = nullptr;
    else
        fUndoList = nullptr;
    DeleteList(dropped);
    fUndoCount = CountRecords(fUndoList);
    if (fUndoCount > limit)
        fKeptWholeAt = fUndoCount;
    else
        fOpenWholeSerial = 0;
    if (!fUndoList)
        fLastUndoType = 0;
    return 1;
}

bool RUndoStack::StillOneOpenOperation() const
{
    // The records added since the last trim are all of the open operation when they lead, unended, down to the
    // record that was newest then; below that the list is unchanged. Only the new records are walked, so a long
    // operation is not walked again and again as it grows.
    int steps = fUndoCount - fKeptWholeAt;
    for (const RUndoRecord* record = fUndoList; record && record->status == 255 && steps >= 0;
         record = record->next, --steps)
        if (record->serial == fOpenWholeSerial)
            return true;
    return false;
}

RUndoRecord* RUndoStack::FindUnlinkCut(RUndoRecord* list, int id, Rint64* total, bool* cut) const
{
    const bool undoList = list == fUndoList;
    RUndoRecord* keptEnd = nullptr;
    *total = 0;
    *cut = false;
    RUndoRecord* record = list;
    while (record) {
        Rint64 bytes = 0;
        RUndoRecord* opLast = record;
        for (;;) {
            if (record->dataFile)
                bytes += record->dataFile->BytesToUnlinkFile(id);
            opLast = record;
            const bool ends = undoList ? !record->next || record->next->status != 255 : record->status != 255;
            record = record->next;
            if (ends || !record)
                break;
        }
        if (*total + bytes > kUnlinkLimit) {
            *cut = true;
            return keptEnd;
        }
        *total += bytes;
        keptEnd = opLast;
    }
    return keptEnd;
}

Rint64 RUndoStack::BytesToUnlinkFile(int id)
{
    Rint64 total = 0;
    for (RUndoRecord* list : {fUndoList, fRedoList}) {
        Rint64 part = 0;
        bool cut = false;
        FindUnlinkCut(list, id, &part, &cut);
        total += part;
    }
    return total;
}

int RUndoStack::UnlinkFile(int id)
{
    bool dropped = false;
    for (RUndoRecord** list : {&fUndoList, &fRedoList}) {
        Rint64 total = 0;
        bool cut = false;
        RUndoRecord* keptEnd = FindUnlinkCut(*list, id, &total, &cut);
        if (cut) {
            RUndoRecord* rest = keptEnd ? keptEnd->next : *list;
            if (keptEnd)
                keptEnd->next = nullptr;
            else
                *list = nullptr;
            DeleteList(rest);
            dropped = true;
        }
        for (RUndoRecord* record = *list; record; record = record->next) {
            if (record->dataFile)
                record->dataFile->UnlinkFileID(id, nullptr);
        }
    }
    fUndoCount = CountRecords(fUndoList);
    fRedoCount = CountRecords(fRedoList);
    if (!fUndoList)
        fLastUndoType = 0;
    if (!fRedoList)
        fLastRedoType = 0;
    if (dropped)
        R_ShowStatusMessage(QStringLiteral("The oldest undo history was dropped to free its memory."));
    return 0;
}

void RUndoStack::MarkSaved()
{
    RFile* file = GetFile();
    if (!file)
        return;
    std::lock_guard<std::recursive_mutex> lock(file->GetByteLock());
    for (RUndoRecord* list : {fUndoList, fRedoList}) {
        for (RUndoRecord* record = list; record; record = record->next) {
            if (record->status == 0)
                record->status = 1;
        }
    }
}

void RUndoStack::DeleteList(RUndoRecord* record)
{
    while (record) {
        RUndoRecord* next = record->next;
        delete record;
        record = next;
    }
}

void RUndoStack::DeleteUndoList()
{
    EmptyList(fUndoList, fUndoCount, fLastUndoType);
}

void RUndoStack::DeleteRedoList()
{
    EmptyList(fRedoList, fRedoCount, fLastRedoType);
}

void RUndoStack::EmptyList(RUndoRecord*& list, int& count, int& lastType)
{
    RUndoRecord* records = list;
    list = nullptr;
    count = 0;
    lastType = 0;
    DeleteList(records);
}

void RUndoStack::Clear()
{
    DeleteUndoList();
    DeleteRedoList();
    ClearEditStack();
}

void RUndoStack::ClearEditStack()
{
    for (;;) {
        LockEditStackForWrite();
        REditRecord* record = fEditStack;
        if (!record) {
            fEditLock.unlock();
            return;
        }
        fEditStack = record->previous;
        if (fEditStack)
            fEditStack->next = nullptr;
        --fEditRecordCount;
        fEditLock.unlock();
        delete record;
    }
}

REditRecord* RUndoStack::GetEditStackTail() const
{
    REditRecord* record = fEditStack;
    while (record && record->previous)
        record = record->previous;
    return record;
}
