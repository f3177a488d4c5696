// Writing a file's edit journal to a recovery file and replaying one.
#include "REditRecord.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RRecoveryEntry.h"
#include "RRecoveryManager.h"
#include "RUndoRecord.h"
#include "RUndoStack.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kTag[] = "%ZRC";
constexpr char kRecordTag[] = "%REC";
constexpr char kEndTag[] = "%EOF";
constexpr int kHeaderSize = 23; // tag, type, status, fill flag, position, size
constexpr int kCompareSize = 4096;
// A fill stores one byte whatever its length, so a few bytes of a damaged or hostile file can ask for any size.
// Beyond these a file is taken as damage rather than a session's edits: the document grown by more than 1 TiB
// over its size on disk, the records' lengths adding up to more than 16 such documents, more records than the
// edits of a long session.
constexpr Rint64 kMaxGrowth = Rint64(1) << 40;
constexpr Rint64 kMaxPasses = 16;
constexpr Rint64 kMaxRecords = Rint64(1) << 20;

bool Put(FILE* stream, const void* data, size_t size)
{
    return std::fwrite(data, 1, size, stream) == size;
}

bool Get(FILE* stream, void* data, size_t size)
{
    return std::fread(data, 1, size, stream) == size;
}

template <typename T> bool PutValue(FILE* stream, T value)
{
    unsigned char bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(static_cast<uint64_t>(value) >> (8 * i));
    return Put(stream, bytes, sizeof(T));
}

template <typename T> bool GetValue(FILE* stream, T* value)
{
    unsigned char bytes[sizeof(T)];
    if (!Get(stream, bytes, sizeof(T)))
        return false;
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= uint64_t(bytes[i]) << (8 * i);
    *value = static_cast<T>(v);
    return true;
}

bool PutString(FILE* stream, const QString& text)
{
    if (!PutValue<int32_t>(stream, int32_t(text.size())))
        return false;
    for (QChar c : text) {
        if (!PutValue<uint16_t>(stream, c.unicode()))
            return false;
    }
    return true;
}

// False for a short read or a count that cannot be a name in a file this long.
bool GetString(FILE* stream, QString* text)
{
    int32_t count = 0;
    if (!GetValue(stream, &count) || count < 0)
        return false;
    const Rint64 here = R_FTell(stream);
    if (R_FSeek(stream, 0, SEEK_END) != 0)
        return false;
    const Rint64 end = R_FTell(stream);
    if (R_FSeek(stream, here, SEEK_SET) != 0 || Rint64(count) * 2 > end - here)
        return false;
    QString result(count, Qt::Uninitialized);
    for (int32_t i = 0; i < count; ++i) {
        uint16_t unit = 0;
        if (!GetValue(stream, &unit))
            return false;
        result[i] = QChar(unit);
    }
    *text = result;
    return true;
}

Rint64 StreamLength(FILE* stream)
{
    const Rint64 here = R_FTell(stream);
    R_FSeek(stream, 0, SEEK_END);
    const Rint64 end = R_FTell(stream);
    R_FSeek(stream, here, SEEK_SET);
    return end;
}

void Add(RProgress* progress, Rint64 amount)
{
    if (progress)
        progress->UpdateProgress(amount);
}

bool Cancelled(RProgress* progress)
{
    return progress && progress->ProgressCancelled();
}

bool IsInsertOrChange(int op)
{
    return op == 2 || op == 3;
}

Rint64 DocumentCap(const RFile* file)
{
    return file->GetSizeAtOpen() > std::numeric_limits<Rint64>::max() - kMaxGrowth ? std::numeric_limits<Rint64>::max()
                                                                                   : file->GetSizeAtOpen() + kMaxGrowth;
}

// The fields of a record after its tag.
struct RecordHead
{
    uint8_t type = 0;
    uint8_t status = 0;
    uint8_t fill = 0;
    int64_t position = 0;
    int64_t size = 0;
};

bool GetHead(FILE* stream, RecordHead* head)
{
    return GetValue(stream, &head->type) && GetValue(stream, &head->status) && GetValue(stream, &head->fill) &&
           GetValue(stream, &head->position) && GetValue(stream, &head->size);
}

bool OneByte(const RecordHead& head)
{
    return head.fill || head.size == 1;
}

// Whether the record can be replayed on a document of fileSize bytes, dataLeft bytes of the file following its
// header: a damaged file must not delete, change or insert outside the document, nor grow it past cap.
bool RecordFits(const RecordHead& head, Rint64 fileSize, Rint64 dataLeft, Rint64 cap)
{
    const int op = RUndoStack::ConvertTypeToOp(head.type, true);
    const Rint64 position = head.position;
    const Rint64 size = head.size;
    if (head.type > 59 || head.fill > 1 || (head.status > 1 && head.status != 255))
        return false;
    if (size <= 0 || position < 0 || position > fileSize)
        return false;
    if ((op == 1 || op == 3) && size > fileSize - position)
        return false;
    if (op != 1 && !OneByte(head) && size > dataLeft)
        return false;
    return op != 2 || size <= cap - std::min(fileSize, cap);
}

// Walks the records as the replay will, applying none, up to the first one the replay would stop at. -101 when
// one of them passes a cap (a document larger than cap, more work or records than a session makes): such a file
// is no session's edits, so it is refused whole, before anything is applied.
int CheckCaps(FILE* stream, Rint64 fileSize, Rint64 cap)
{
    const Rint64 start = R_FTell(stream);
    const Rint64 length = StreamLength(stream);
    const Rint64 workCap =
        cap > std::numeric_limits<Rint64>::max() / kMaxPasses ? std::numeric_limits<Rint64>::max() : cap * kMaxPasses;
    Rint64 work = 0;
    Rint64 records = 0;
    int result = 0;
    for (;;) {
        char tag[4];
        RecordHead head;
        if (!Get(stream, tag, 4) || std::memcmp(tag, kRecordTag, 4) != 0 || !GetHead(stream, &head))
            break;
        const int op = RUndoStack::ConvertTypeToOp(head.type, true);
        const Rint64 position = head.position;
        const Rint64 size = head.size;
        if (size <= 0 || position < 0)
            break;
        const bool tooLarge =
            (op == 2 && size > cap - std::min(fileSize, cap)) || (op == 3 && (position > cap || size > cap - position));
        if (++records > kMaxRecords || size > workCap - work || tooLarge) {
            result = -101;
            break;
        }
        work += size;
        if (!RecordFits(head, fileSize, length - R_FTell(stream), cap))
            break;
        fileSize += op == 1 ? -size : op == 2 ? size : 0;
        const Rint64 data = op == 1 ? 0 : OneByte(head) ? 1 : size;
        if (R_FSeek(stream, data, SEEK_CUR) != 0)
            break;
    }
    R_FSeek(stream, start, SEEK_SET);
    return result;
}

} // namespace

Rint64 RRecoveryManager::NowMilliseconds()
{
    return QDateTime::currentMSecsSinceEpoch();
}

FILE* RRecoveryManager::OpenRecoveryFile(const QString& path, bool update)
{
    // Recovery files hold the user's bytes: readable by the owner alone.
    const QByteArray name = QFile::encodeName(path);
    const int fd = update ? ::open(name.constData(), O_RDWR | O_CLOEXEC)
                          : ::open(name.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return nullptr;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    FILE* stream = ::fdopen(fd, "r+b");
    if (!stream)
        ::close(fd);
    return stream;
}

QString RRecoveryManager::FormRecoveryFilename(RRecoveryEntry* entry)
{
    // Without a folder a bare name would land in whatever folder is current: no name, so the write fails.
    if (fRecoveryDir.isEmpty())
        return QString();
    const Rint64 now = NowMilliseconds();
    {
        // The main thread sorts the entries by this time while the writer forms a name.
        std::lock_guard<std::recursive_mutex> lock(fLock);
        entry->fCreateTime = now;
    }
    QString base = R_GetBaseName(entry->fFilename, 0);
    for (QChar c : {QChar(u'|'), QChar(u':'), QChar(u'\\'), QChar(u'/')})
        base.remove(c);
    const QString stem = fRecoveryDir + QString::asprintf("%012llX", static_cast<unsigned long long>(now));
    QString name;
    for (int number = 0; number < 100; ++number) {
        name = stem + QString::number(number) + u'_' + base + QStringLiteral(".recovery");
        if (!QFile::exists(name))
            break;
    }
    return name;
}

Ruint64 RRecoveryManager::EstimateSizeToSave(RFile* file)
{
    RUndoStack* stack = file ? file->GetUndoStack() : nullptr;
    if (!stack)
        return 0;
    stack->LockEditStackForRead();
    Ruint64 total = 0;
    for (REditRecord* record = stack->GetEditStackHead(); record && record->recoveryOffset == 0;
         record = record->previous) {
        total += 15;
        if (record->hasFill)
            total += 1;
        else if (IsInsertOrChange(RUndoStack::ConvertTypeToOp(record->type, true)))
            total += Ruint64(record->size);
    }
    stack->UnlockEditStack();
    return total;
}

void RRecoveryManager::WriteFileHeader(FILE* stream, RRecoveryEntry* entry, int* append, int kind)
{
    if (*append) {
        R_FSeek(stream, 0, SEEK_SET);
        char tag[4];
        int32_t version = 0;
        QString name;
        const bool keep = Get(stream, tag, 4) && std::memcmp(tag, kTag, 4) == 0 && GetValue(stream, &version) &&
                          version == kVersion && GetString(stream, &name) && name == entry->fFilename;
        if (!keep)
            *append = 0;
        else
            R_FSeek(stream, R_FTell(stream), SEEK_SET); // a seek between reading and writing
    }
    if (!*append) {
        R_FSeek(stream, 0, SEEK_SET);
        Put(stream, kTag, 4);
        PutValue<int32_t>(stream, kVersion);
        PutString(stream, entry->fFilename);
    }
    PutValue<int64_t>(stream, entry->fWriteTime);
    PutValue<int64_t>(stream, entry->fDiskSize);
    PutValue<int64_t>(stream, entry->fCreateTime);
    PutValue<int64_t>(stream, entry->fNumEdits);
    PutValue<uint8_t>(stream, uint8_t(kind));
}

int RRecoveryManager::CompareRecords(FILE* stream, REditRecord* record)
{
    char tag[4];
    RecordHead head;
    if (!Get(stream, tag, 4) || std::memcmp(tag, kRecordTag, 4) != 0 || !GetHead(stream, &head))
        return 0;
    if (head.type != record->type || head.status != record->status || head.fill != record->hasFill ||
        head.position != record->position || head.size != record->size)
        return 0;
    const Rint64 size = head.size;
    if (RUndoStack::ConvertTypeToOp(record->type, true) == 1)
        return 1;
    if (record->hasFill || record->size == 1) {
        uint8_t value = 0;
        return GetValue(stream, &value) && value == record->byte ? 1 : 0;
    }
    if (record->bytes) {
        std::unique_ptr<unsigned char[]> data(new unsigned char[size_t(size)]);
        return Get(stream, data.get(), size_t(size)) && std::memcmp(data.get(), record->bytes.get(), size_t(size)) == 0
                   ? 1
                   : 0;
    }
    if (record->dataFile) {
        unsigned char stored[kCompareSize];
        unsigned char kept[kCompareSize];
        const Rint64 start = R_FTell(stream);
        const Rint64 first = std::min<Rint64>(size, kCompareSize);
        if (!Get(stream, stored, size_t(first)) || record->dataFile->ReadBytes(0, first, kept, 1) != first ||
            std::memcmp(stored, kept, size_t(first)) != 0)
            return 0;
        if (first == kCompareSize) {
            if (R_FSeek(stream, start + size - kCompareSize, SEEK_SET) != 0 || !Get(stream, stored, kCompareSize) ||
                record->dataFile->ReadBytes(size - kCompareSize, kCompareSize, kept, 1) != kCompareSize ||
                std::memcmp(stored, kept, kCompareSize) != 0)
                return 0;
        }
        return 1;
    }
    return 1;
}

REditRecord* RRecoveryManager::DetermineFirstModifiedRecord(FILE* stream, RUndoStack* stack)
{
    const Rint64 start = R_FTell(stream);
    const Rint64 length = StreamLength(stream);
    R_FSeek(stream, start, SEEK_SET);
    for (REditRecord* record = stack->GetEditStackHead(); record; record = record->previous) {
        const Rint64 offset = record->recoveryOffset;
        if (offset <= 0 || offset >= length)
            continue;
        R_FSeek(stream, offset, SEEK_SET);
        if (CompareRecords(stream, record)) {
            R_FSeek(stream, R_FTell(stream), SEEK_SET);
            return record->next;
        }
        R_FSeek(stream, offset, SEEK_SET);
    }
    return stack->GetEditStackTail();
}

int RRecoveryManager::WriteEditRecord(REditRecord* record, RUndoStack* stack, FILE* stream, RProgress* progress,
                                      int watchUndo)
{
    if (!Put(stream, kRecordTag, 4) || !PutValue(stream, record->type) || !PutValue(stream, record->status) ||
        !PutValue(stream, record->hasFill) || !PutValue<int64_t>(stream, record->position) ||
        !PutValue<int64_t>(stream, record->size))
        return -102;
    Add(progress, 15);
    if (RUndoStack::ConvertTypeToOp(record->type, true) == 1)
        return 0;
    if (record->hasFill || record->size == 1) {
        Add(progress, 1);
        return PutValue(stream, record->byte) ? 0 : -102;
    }
    if (record->bytes) {
        const bool written = Put(stream, record->bytes.get(), size_t(record->size));
        Add(progress, record->size);
        return written ? 0 : -102;
    }
    if (!record->dataFile)
        return 0;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[size_t(kPiece)]);
    const int useCache = record->dataFile->IsBigFile() ? 0 : 1;
    for (Rint64 at = 0; at < record->size;) {
        const Rint64 piece = std::min(kPiece, record->size - at);
        if (record->dataFile->ReadBytes(at, piece, buffer.get(), useCache) != piece)
            return -102;
        if (!Put(stream, buffer.get(), size_t(piece)))
            return -102;
        at += piece;
        Add(progress, piece);
        if (Cancelled(progress))
            return -90;
        if (watchUndo && stack->contention.load())
            return -90;
    }
    return 0;
}

int RRecoveryManager::WriteEntry(RRecoveryEntry* entry, int kind)
{
    QString oldName;
    Rint64 oldSize = 0;
    {
        // Pruning for another file may take this entry's recovery file meanwhile.
        std::lock_guard<std::recursive_mutex> lock(fLock);
        oldName = entry->fRecoveryFilename;
        oldSize = entry->fRecoverySize;
    }
    RFile* file = entry->fFile;
    RUndoStack* stack = file ? file->GetUndoStack() : nullptr;
    if (!stack)
        return -1;
    stack->LockEditStackForRead();
    const bool empty = stack->GetEditStackHead() == nullptr;
    stack->UnlockEditStack();
    if (empty) {
        DeleteRecoveryFile(entry);
        return 204;
    }

    const Ruint64 estimate = EstimateSizeToSave(file);
    ReserveCacheSize(entry, Rint64(estimate) + oldSize, kind);
    const QString name = FormRecoveryFilename(entry);
    {
        std::lock_guard<std::recursive_mutex> lock(fLock);
        entry->fRecoveryFilename = name;
    }

    int append = 0;
    FILE* stream = nullptr;
    if (!oldName.isEmpty() && oldName != name &&
        std::rename(QFile::encodeName(oldName).constData(), QFile::encodeName(name).constData()) == 0) {
        stream = OpenRecoveryFile(name, true);
        append = stream ? 1 : 0;
    }
    if (!stream)
        stream = OpenRecoveryFile(name, false);
    if (!stream)
        return -99;

    stack->LockEditStackForRead();
    const Rint64 edits = stack->GetEditRecordCount();
    stack->UnlockEditStack();
    {
        std::lock_guard<std::recursive_mutex> lock(fLock);
        entry->fNumEdits = edits;
        UpdateEntryAttributes(entry);
    }
    WriteFileHeader(stream, entry, &append, kind);

    RProgress* progress = RProgress::FindProgress() ? RProgress::StartProgress(Rint64(estimate)) : nullptr;
    // Cleared before the lock: an undo that raises it while this waits for the lock must still stop the write.
    stack->contention = 0;
    stack->LockEditStackForRead();
    REditRecord* record = append ? DetermineFirstModifiedRecord(stream, stack) : stack->GetEditStackTail();
    int result = 0;
    for (; record; record = record->next) {
        if (Cancelled(progress) || stack->contention.load())
            break;
        const Rint64 start = R_FTell(stream);
        const int written = WriteEditRecord(record, stack, stream, progress, 1);
        if (written < 0) {
            R_FSeek(stream, start, SEEK_SET);
            record->recoveryOffset = 0;
            result = written;
            break;
        }
        record->recoveryOffset = start;
    }
    // Records after a failed one keep offsets into a part of the file that is cut away now.
    for (REditRecord* later = record ? record->next : nullptr; later; later = later->next)
        later->recoveryOffset = 0;
    stack->UnlockEditStack();

    if (result == 0 || result == -90) {
        if (!Put(stream, kEndTag, 4))
            result = -102;
    }
    std::fflush(stream);
    R_FTruncate(stream, R_FTell(stream));
    const Rint64 length = R_FTell(stream);
    if (std::fclose(stream) != 0 && result == 0)
        result = -102;
    if (progress)
        progress->PopProgress();

    std::lock_guard<std::recursive_mutex> lock(fLock);
    UpdateCacheSize(entry, length, kind);
    entry->fHasRecovery = 1;
    return result;
}

void RRecoveryManager::ReadEntryHeader(FILE* stream, RRecoveryEntry* entry, int version, int* kind)
{
    (void)version;
    entry->fHasRecovery = 1;
    QString name;
    int64_t writeTime = 0, diskSize = 0, createTime = 0, edits = 0;
    uint8_t storedKind = 0;
    if (!GetString(stream, &name) || !GetValue(stream, &writeTime) || !GetValue(stream, &diskSize) ||
        !GetValue(stream, &createTime) || !GetValue(stream, &edits) || !GetValue(stream, &storedKind) ||
        (storedKind != kKindKept && storedKind != kKindAuto)) {
        // A header cut short is listed like a file of an older version: never replayed.
        entry->fHasRecovery = 0;
        *kind = 0;
        return;
    }
    entry->fFilename = name;
    entry->fWriteTime = writeTime;
    entry->fDiskSize = diskSize;
    entry->fCreateTime = createTime;
    entry->fNumEdits = edits;
    *kind = storedKind;
}

RRecoveryEntry* RRecoveryManager::ScanFile(const QString& path, RRecoveryManager* manager)
{
    FILE* stream = R_FOpen(path, "rb");
    if (!stream)
        return nullptr;
    char tag[4] = {};
    int32_t version = 0;
    const bool tagged = Get(stream, tag, 4) && std::memcmp(tag, kTag, 4) == 0;
    const bool versioned = tagged && GetValue(stream, &version);
    if (versioned && version > kVersion) {
        std::fclose(stream);
        return nullptr;
    }
    auto* entry = new RRecoveryEntry;
    entry->fManager = manager;
    int kind = 0;
    if (versioned && version == kVersion)
        ReadEntryHeader(stream, entry, version, &kind);
    const Rint64 length = StreamLength(stream);
    std::fclose(stream);
    if (manager) {
        manager->UpdateCacheSize(entry, length, kind);
    } else {
        entry->fRecoverySize = length;
        entry->fKind = uint8_t(kind);
    }
    entry->fRecoveryFilename = path;
    return entry;
}

int RRecoveryManager::ReadEditRecord(RRecoveryEntry* entry, FILE* stream, int* atEnd, unsigned char* buffer,
                                     int* statusCounter, RProgress* progress)
{
    RFile* target = entry->fFile;
    const Rint64 offset = R_FTell(stream);
    char tag[4];
    if (!Get(stream, tag, 4))
        return -101;
    if (std::memcmp(tag, kEndTag, 4) == 0) {
        *atEnd = 1;
        return 0;
    }
    if (std::memcmp(tag, kRecordTag, 4) != 0)
        return -101;
    RecordHead head;
    if (!GetHead(stream, &head))
        return -101;
    Add(progress, 15);
    const uint8_t type = head.type;
    const uint8_t status = head.status;
    const uint8_t fill = head.fill;
    const Rint64 position = head.position;
    const Rint64 size = head.size;
    const int op = RUndoStack::ConvertTypeToOp(type, true);
    const bool oneByte = OneByte(head);
    if (!RecordFits(head, target->GetSize(), StreamLength(stream) - R_FTell(stream), DocumentCap(target)))
        return -101;

    if (op == 1) {
        if (target->DeleteBytes(position, size, 1, 1) < 0)
            return -101;
    } else if (oneByte) {
        Add(progress, 1);
        uint8_t value = 0;
        if (!GetValue(stream, &value))
            return -101;
        Rint64 done = 0;
        if (op == 2)
            done = fill ? target->InsertBytes(position, size, nullptr, value, 1, 1)
                        : target->InsertBytes(position, 1, &value, -1, 1, 1);
        else if (op == 3)
            done = fill ? target->ChangeBytes(position, size, nullptr, value, 1)
                        : target->ChangeBytes(position, 1, &value, -1, 1);
        if (done < 0)
            return -101;
    } else if (size < kPiece) {
        Add(progress, size);
        if (!Get(stream, buffer, size_t(size)))
            return -101;
        Rint64 done = 0;
        if (op == 2)
            done = target->InsertBytes(position, size, buffer, -1, 1, 1);
        else if (op == 3)
            done = target->ChangeBytes(position, size, buffer, -1, 1);
        if (done < 0)
            return -101;
    } else {
        std::unique_ptr<RFile> temp(RFileFactory::NewFile(RFile::kUndoStore, RFile::kDiskFile));
        temp->InsertBytes(0, size, nullptr, 0, -1, 1);
        for (Rint64 at = 0; at < size;) {
            if (Cancelled(progress))
                return -90;
            const Rint64 piece = std::min(kPiece, size - at);
            if (!Get(stream, buffer, size_t(piece)))
                return -101;
            temp->ChangeBytes(at, piece, buffer, -1, -1);
            at += piece;
            Add(progress, piece);
        }
        if (Cancelled(progress))
            return -90;
        // A large change goes back as a delete and an insert of one undo step: the insert, the newer record,
        // carries the step's status.
        if (op == 3 && target->DeleteBytes(position, size, 0, 1) < 0)
            return -101;
        if (IsInsertOrChange(op) && target->InsertFromFile(position, size, temp.get(), 1, 1) < 0)
            return -101;
    }
    if (Cancelled(progress))
        return -90;

    // Give the undo step the stored type and status, so that undo restores the modified flag as it was.
    RUndoStack* stack = target->GetUndoStack();
    const RUndoRecord* undo = stack ? stack->GetUndoList() : nullptr;
    const int undoOp = undo ? RUndoStack::ConvertTypeToOp(undo->type, true) : 0;
    const bool splitChange = op == 3 && size >= kPiece && undoOp == 2;
    if (undo && (undoOp == op || splitChange)) {
        int value = 255;
        if (status != 255) {
            value = *statusCounter;
            *statusCounter = 1;
        }
        REditRecord* head = stack->GetEditStackHead();
        if (head && head->type == undo->type && !splitChange)
            head->recoveryOffset = offset;
        if (!splitChange && stack->CheckTypeValid(type))
            stack->SetUndoType(type);
        stack->SetUndoStatus(value);
    }
    return 0;
}

int RRecoveryManager::ReplayStream(RRecoveryEntry* entry, FILE* stream, int force, int* kind, int* count)
{
    char tag[4];
    int32_t version = 0;
    *kind = 0;
    *count = 0;
    if (!Get(stream, tag, 4) || std::memcmp(tag, kTag, 4) != 0 || !GetValue(stream, &version) || version != kVersion)
        return -101;
    ReadEntryHeader(stream, entry, version, kind);
    if (!entry->fHasRecovery)
        return -101;
    if (!force && (*kind == kKindAuto || IsFileModified(entry)))
        return -93;
    RFile* file = entry->fFile;
    if (CheckCaps(stream, file->GetSize(), DocumentCap(file)) < 0)
        return -101;
    // The replayed edits must not queue an auto-recovery write of what is being read.
    const int trigger = file->GetAutoRecovery();
    file->SetAutoRecovery(0);
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[size_t(kPiece)]);
    RProgress* progress = RProgress::FindProgress() ? RProgress::StartProgress(StreamLength(stream)) : nullptr;
    int counter = 0;
    int atEnd = 0;
    int result = 0;
    while (!atEnd) {
        result = ReadEditRecord(entry, stream, &atEnd, buffer.get(), &counter, progress);
        if (result < 0)
            break;
        if (!atEnd)
            ++*count;
    }
    if (progress)
        progress->PopProgress();
    file->SetAutoRecovery(trigger);
    return result;
}

int RRecoveryManager::ReplayEntry(RRecoveryEntry* entry)
{
    if (!entry->fFile || !entry->fFile->GetUndoStack())
        return -1;
    FILE* stream = R_FOpen(entry->fRecoveryFilename, "rb");
    if (!stream)
        return -99;
    int kind = 0;
    int count = 0;
    const int result = ReplayStream(entry, stream, 1, &kind, &count);
    std::fclose(stream);
    return result < 0 ? result : count;
}

int RRecoveryManager::RecoverChanges(RFile* file, int force)
{
    auto* entry = static_cast<RRecoveryEntry*>(LocateEntry(file, 0));
    if (!entry || !entry->fHasRecovery)
        return 0;
    if (!entry->fFile || !entry->fFile->GetUndoStack())
        return -1;
    FILE* stream = entry->fRecoveryFilename.isEmpty() ? nullptr : R_FOpen(entry->fRecoveryFilename, "rb");
    if (!stream)
        return -99;
    R_ShowStatusMessage(
        QStringLiteral("Reading changes for '%1'... (press Esc to cancel)").arg(R_GetBaseName(file->GetName())));
    int kind = 0;
    int count = 0;
    const int result = ReplayStream(entry, stream, force, &kind, &count);
    std::fclose(stream);
    R_ClearStatusMessage();
    if (result == -101 && kind == 0)
        return -101;
    ChangeRecoveryState(file, kind == kKindKept ? kStateKept : kStateSaved);
    return result < 0 ? result : 1;
}
