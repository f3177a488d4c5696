#include "RSaveJournal.h"

#include "RFileIO.h"
#include "RFileUnix.h"
#include "RProgress.h"
#include "RUtilPath.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Layout: a header of kHeaderSize bytes, then per range its offset and length (int64 each) and its bytes.
constexpr char kMagic[8] = {'Z', 'Y', 'Q', 'J', 'R', 'N', 'L', '1'};
constexpr int kStateOffset = 8;
constexpr int kChecksumOffset = 56;
constexpr Ruint64 kStateSealed = 1;
constexpr Rint64 kCopyChunk = RSaveJournal::kCopyChunk;
// Free space kept when a journal goes beside its file, so that the save does not fill the disk to the brim.
constexpr Ruint64 kRoomMargin = Ruint64(1) << 20;

std::mutex gFallbackLock;
QString gFallbackFolder;

QByteArray Native(const QString& name)
{
    return QFile::encodeName(name);
}

void PutInt(unsigned char* at, Ruint64 value)
{
    std::memcpy(at, &value, sizeof value);
}

Ruint64 GetInt(const unsigned char* at)
{
    Ruint64 value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

Ruint64 Fnv(Ruint64 hash, const unsigned char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// The file path really names, links resolved; path itself when it cannot be resolved.
QString RealPath(const QString& path)
{
    char* real = ::realpath(Native(path).constData(), nullptr);
    if (!real)
        return path;
    const QString resolved = QFile::decodeName(real);
    std::free(real);
    return resolved;
}

bool HasRoom(const QString& folder, Rint64 bytes)
{
    struct statvfs info;
    if (R_GetFileIO()->StatVFS(Native(folder).constData(), &info) != 0)
        return true; // unknown: the writes will tell
    return Ruint64(info.f_bavail) * Ruint64(info.f_frsize) >= Ruint64(bytes) + kRoomMargin;
}

QString Hex(Ruint64 value)
{
    return QString::number(value, 16);
}

// Streams bytes into the journal file through one buffer, so that record headers and small ranges do not
// each cost a write.
class Appender
{
public:
    explicit Appender(RFile* file) : fFile(file), fBuffer(RSaveJournal::GetCopyBuffer()) {}

    unsigned char* Space(Rint64* room)
    {
        *room = kCopyChunk - fUsed;
        return fBuffer + fUsed;
    }
    int Commit(Rint64 count)
    {
        fUsed += count;
        return fUsed == kCopyChunk ? Flush() : 0;
    }
    int Append(const unsigned char* bytes, Rint64 count)
    {
        while (count > 0) {
            Rint64 room;
            unsigned char* at = Space(&room);
            const Rint64 n = std::min(room, count);
            std::memcpy(at, bytes, size_t(n));
            bytes += n;
            count -= n;
            if (Commit(n) != 0)
                return -105;
        }
        return 0;
    }
    int Flush()
    {
        if (fUsed == 0)
            return 0;
        if (fFile->WriteDataToSource(fBuffer, fPosition, fUsed, nullptr) != 0)
            return -105;
        fPosition += fUsed;
        fUsed = 0;
        return 0;
    }

private:
    RFile* fFile;
    unsigned char* fBuffer;
    Rint64 fUsed = 0;
    Rint64 fPosition = 0;
};

} // namespace

RSaveJournal::RSaveJournal() = default;

unsigned char* RSaveJournal::GetCopyBuffer()
{
    thread_local std::unique_ptr<unsigned char[]> buffer(new unsigned char[size_t(kCopyChunk)]);
    return buffer.get();
}

RSaveJournal::~RSaveJournal() = default;

void RSaveJournal::SetFallbackFolder(const QString& folder)
{
    std::lock_guard<std::mutex> lock(gFallbackLock);
    gFallbackFolder = folder;
}

QString RSaveJournal::GetFallbackFolder()
{
    std::lock_guard<std::mutex> lock(gFallbackLock);
    return gFallbackFolder.isEmpty() ? QDir::tempPath() : gFallbackFolder;
}

int RSaveJournal::SyncFolder(const QString& folder)
{
    RFileIO* io = R_GetFileIO();
    const int fd = io->Open(Native(folder.isEmpty() ? QStringLiteral("/") : folder).constData(),
                            O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int result = io->FSync(fd);
    io->Close(fd);
    return result == 0 ? 0 : -1;
}

QString RSaveJournal::SiblingName(const QString& path)
{
    // Short enough in bytes for any name length the system allows.
    QString base = R_GetBaseName(path);
    while (Native(base).size() > 200) {
        base.chop(1);
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return R_GetPathName(path, true) + QLatin1Char('.') + base + QStringLiteral(".zyqsave");
}

int RSaveJournal::CreateSibling(RFileUnix* target, const QString& path, int mode)
{
    const QString name = SiblingName(path);
    RFileIO* io = R_GetFileIO();
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (target->CreateExclusive(name, mode) == 0) {
            ::flock(target->GetHandle(), LOCK_EX | LOCK_NB);
            return 0;
        }
        if (errno != EEXIST)
            return -104;
        // Left by a save that died (nobody holds its lock), or another save of the same file still running.
        const int fd = io->Open(Native(name).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
        if (fd < 0)
            return -104;
        const bool dead = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (dead)
            io->Unlink(Native(name).constData());
        io->Close(fd);
        if (!dead)
            return -104;
    }
    return -104;
}

QStringList RSaveJournal::Names(RFile* file, const struct stat& info)
{
    const QString fallback = GetFallbackFolder() + QLatin1Char('/');
    if (S_ISBLK(info.st_mode))
        return {fallback + QStringLiteral("zyqjournal-blk-") + Hex(Ruint64(info.st_rdev))};
    const QString key = Hex(Ruint64(info.st_dev)) + QLatin1Char('-') + Hex(Ruint64(info.st_ino));
    QStringList names;
    if (file->GetSourceKind() == RFile::kDiskFile)
        names << R_GetPathName(RealPath(file->GetName()), true) + QStringLiteral(".zyqjournal-") + key;
    names << fallback + QStringLiteral("zyqjournal-") + key;
    return names;
}

void RSaveJournal::Place()
{
    fDataOffsets.clear();
    fDataOffsets.reserve(fRanges.size());
    Rint64 at = kHeaderSize;
    for (const Range& range : fRanges) {
        at += kRecordHeaderSize;
        fDataOffsets.push_back(at);
        at += range.length;
    }
    fFileSize = at;
}

Ruint64 RSaveJournal::Checksum() const
{
    unsigned char fields[kChecksumOffset - 16];
    PutInt(fields, fDevice);
    PutInt(fields + 8, fInode);
    PutInt(fields + 16, Ruint64(fOriginalSize));
    PutInt(fields + 24, Ruint64(fNewSize));
    PutInt(fields + 32, Ruint64(fRanges.size()));
    Ruint64 hash = Fnv(0xcbf29ce484222325ULL, fields, sizeof fields);
    for (const Range& range : fRanges) {
        unsigned char record[kRecordHeaderSize];
        PutInt(record, Ruint64(range.offset));
        PutInt(record + 8, Ruint64(range.length));
        hash = Fnv(hash, record, sizeof record);
    }
    return hash;
}

int RSaveJournal::Create(RFile* target, const struct stat& info, Rint64 originalSize, Rint64 newSize,
                         std::vector<Range> ranges, const QString& tempFolder, std::unique_ptr<RSaveJournal>* journal)
{
    std::unique_ptr<RSaveJournal> made(new RSaveJournal);
    made->fRanges = std::move(ranges);
    made->fDevice = Ruint64(S_ISBLK(info.st_mode) ? info.st_rdev : info.st_dev);
    made->fInode = Ruint64(S_ISBLK(info.st_mode) ? 0 : info.st_ino);
    made->fOriginalSize = originalSize;
    made->fNewSize = newSize;
    made->Place();

    QStringList names = Names(target, info);
    // The caller's temporary folder is a second choice for a file whose own folder is full; a journal there
    // is found again only when it is the fallback folder too.
    if (!tempFolder.isEmpty() && names.size() > 1)
        names.insert(1, tempFolder + QLatin1Char('/') + R_GetBaseName(names.last()));
    names.removeDuplicates();
    // A journal already there belongs to another save of this file that is running, or that no open could
    // apply yet; a second one beside it would undo the wrong bytes.
    struct stat present;
    for (const QString& name : names) {
        if (R_GetFileIO()->Stat(Native(name).constData(), &present) == 0)
            return -105;
    }
    for (const QString& name : names) {
        const QString folder = R_GetPathName(name, false);
        if (!HasRoom(folder, made->fFileSize))
            continue;
        made->fFile = std::make_unique<RFileUnix>(RFile::kSaveTarget);
        if (made->fFile->CreateExclusive(name, 0600) != 0) {
            made->fFile.reset();
            continue;
        }
        // Marks the journal as live: Recover leaves it alone while this process runs.
        ::flock(made->fFile->GetHandle(), LOCK_EX | LOCK_NB);
        made->fName = name;
        made->fFolder = folder;
        *journal = std::move(made);
        return 0;
    }
    return -105;
}

int RSaveJournal::WriteHeader(int state)
{
    unsigned char header[kHeaderSize] = {};
    std::memcpy(header, kMagic, sizeof kMagic);
    PutInt(header + kStateOffset, Ruint64(state));
    PutInt(header + 16, fDevice);
    PutInt(header + 24, fInode);
    PutInt(header + 32, Ruint64(fOriginalSize));
    PutInt(header + 40, Ruint64(fNewSize));
    PutInt(header + 48, Ruint64(fRanges.size()));
    PutInt(header + kChecksumOffset, Checksum());
    return fFile->WriteDataToSource(header, 0, kHeaderSize, nullptr) == 0 ? 0 : -105;
}

int RSaveJournal::Fill(RFile* target, RProgress* progress)
{
    // The header goes first, unsealed; a journal that dies unsealed never had its file touched.
    unsigned char header[kHeaderSize] = {};
    Appender out(fFile.get());
    if (out.Append(header, kHeaderSize) != 0)
        return -105;
    target->GrabHandle();
    for (const Range& range : fRanges) {
        unsigned char record[kRecordHeaderSize];
        PutInt(record, Ruint64(range.offset));
        PutInt(record + 8, Ruint64(range.length));
        if (out.Append(record, kRecordHeaderSize) != 0)
            return -105;
        for (Rint64 done = 0; done < range.length;) {
            Rint64 room;
            unsigned char* at = out.Space(&room);
            const Rint64 n = std::min(room, range.length - done);
            if (target->ReadDataFromSource(at, range.offset + done, n, nullptr) != 0)
                return -101;
            if (out.Commit(n) != 0)
                return -105;
            done += n;
            if (progress) {
                progress->UpdateProgress(n);
                if (progress->ProgressCancelled())
                    return -90;
            }
        }
    }
    if (out.Flush() != 0 || fFile->SyncSource() != 0 || SyncFolder(fFolder) != 0)
        return -105;
    // Sealed only once everything before is on the medium.
    if (WriteHeader(kStateSealed) != 0 || fFile->SyncSource() != 0)
        return -105;
    return 0;
}

Rint64 RSaveJournal::JournalOffset(Rint64 offset) const
{
    auto it = std::upper_bound(fRanges.begin(), fRanges.end(), offset,
                               [](Rint64 value, const Range& range) { return value < range.offset; });
    if (it == fRanges.begin())
        return -1;
    --it;
    if (offset >= it->offset + it->length)
        return -1;
    return fDataOffsets[size_t(it - fRanges.begin())] + (offset - it->offset);
}

Rint64 RSaveJournal::OriginalOffset(Rint64 journalOffset) const
{
    auto it = std::upper_bound(fDataOffsets.begin(), fDataOffsets.end(), journalOffset);
    if (it == fDataOffsets.begin())
        return -1;
    --it;
    const size_t i = size_t(it - fDataOffsets.begin());
    if (journalOffset >= *it + fRanges[i].length)
        return -1;
    return fRanges[i].offset + (journalOffset - *it);
}

RFile* RSaveJournal::GetFile() const
{
    return fFile.get();
}

int RSaveJournal::CopySource(RFile* from, Rint64 fromOffset, RFile* target, Rint64 targetOffset, Rint64 length,
                             RProgress* progress)
{
    unsigned char* buffer = GetCopyBuffer();
    for (Rint64 at = 0; at < length;) {
        const Rint64 n = std::min(kCopyChunk, length - at);
        const int read = from->ReadDataFromSource(buffer, fromOffset + at, n, nullptr);
        if (read != 0)
            return read;
        const int written = target->WriteDataToSource(buffer, targetOffset + at, n, nullptr);
        if (written != 0)
            return written;
        at += n;
        if (progress) {
            progress->UpdateProgress(n);
            if (progress->ProgressCancelled())
                return -90;
        }
    }
    return 0;
}

int RSaveJournal::RollBack(RFile* target, Rint64 from, Rint64 to)
{
    for (size_t i = 0; i < fRanges.size(); ++i) {
        const Rint64 start = std::max(from, fRanges[i].offset);
        const Rint64 end = std::min(to, fRanges[i].offset + fRanges[i].length);
        if (start < end) {
            const int copied =
                CopySource(fFile.get(), fDataOffsets[i] + (start - fRanges[i].offset), target, start, end - start);
            if (copied != 0)
                return copied;
        }
    }
    const int truncated = target->SetEndOfFile(fOriginalSize);
    if (truncated != 0)
        return truncated;
    return target->SyncSource();
}

int RSaveJournal::Remove()
{
    if (R_GetFileIO()->Unlink(Native(fName).constData()) != 0 && errno != ENOENT)
        return -1;
    SyncFolder(fFolder);
    return 0;
}

int RSaveJournal::Load(const struct stat& info)
{
    unsigned char header[kHeaderSize];
    struct stat self;
    if (fFile->StatSource(&self) != 0 || fFile->ReadDataFromSource(header, 0, kHeaderSize, nullptr) != 0)
        return 0;
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || GetInt(header + kStateOffset) != kStateSealed)
        return 0;
    fDevice = GetInt(header + 16);
    fInode = GetInt(header + 24);
    fOriginalSize = Rint64(GetInt(header + 32));
    fNewSize = Rint64(GetInt(header + 40));
    const Ruint64 count = GetInt(header + 48);
    const Rint64 size = Rint64(self.st_size);
    // Every record takes at least its header: a count beyond that is damage, not a table to allocate.
    if (count > Ruint64(size / kRecordHeaderSize))
        return -1;
    fRanges.clear();
    Rint64 at = kHeaderSize;
    for (Ruint64 i = 0; i < count; ++i) {
        unsigned char record[kRecordHeaderSize];
        if (at > size - kRecordHeaderSize || fFile->ReadDataFromSource(record, at, kRecordHeaderSize, nullptr) != 0)
            return -1;
        const Range range{Rint64(GetInt(record)), Rint64(GetInt(record + 8))};
        at += kRecordHeaderSize;
        if (range.offset < 0 || range.length < 0 || range.length > size - at)
            return -1;
        fRanges.push_back(range);
        at += range.length;
    }
    Place();
    if (GetInt(header + kChecksumOffset) != Checksum())
        return -1;
    const Ruint64 device = Ruint64(S_ISBLK(info.st_mode) ? info.st_rdev : info.st_dev);
    const Ruint64 inode = Ruint64(S_ISBLK(info.st_mode) ? 0 : info.st_ino);
    return device == fDevice && inode == fInode ? 1 : 0;
}

int RSaveJournal::RecoverOne(RFile* file, const struct stat& info, const QString& name)
{
    RFileIO* io = R_GetFileIO();
    struct stat present;
    if (io->Stat(Native(name).constData(), &present) != 0)
        return 0;
    std::unique_ptr<RSaveJournal> journal(new RSaveJournal);
    journal->fName = name;
    journal->fFolder = R_GetPathName(name, false);
    journal->fFile = std::make_unique<RFileUnix>(RFile::kSaveTarget);
    journal->fFile->SetName(name);
    if (journal->fFile->OpenHandle(0, 0) != 0)
        return -1;
    // A journal whose lock is held belongs to a save that is still running.
    if (::flock(journal->fFile->GetHandle(), LOCK_EX | LOCK_NB) != 0)
        return 0;
    const int state = journal->Load(info);
    if (state < 0)
        return -1;
    // The file passes through sizes between the old and the new one only; any other size means the journal
    // belongs to an earlier file under the same identity.
    const Rint64 size = Rint64(info.st_size);
    const bool stale = !S_ISBLK(info.st_mode) && (size < std::min(journal->fOriginalSize, journal->fNewSize) ||
                                                  size > std::max(journal->fOriginalSize, journal->fNewSize));
    if (state == 0 || stale)
        return journal->Remove() == 0 ? 0 : -1;
    if (file->OpenHandle(1, 0) != 0)
        return -1;
    const int rolled = journal->RollBack(file, 0, LLONG_MAX);
    file->CloseHandle();
    if (rolled != 0)
        return -1;
    return journal->Remove() == 0 ? 1 : -1;
}

int RSaveJournal::Recover(RFile* file)
{
    if (file->OpenHandle(0, 0) != 0)
        return 0;
    struct stat info;
    const int identified = file->StatSource(&info);
    file->CloseHandle();
    if (identified != 0)
        return 0;
    if (S_ISREG(info.st_mode) && file->GetSourceKind() == RFile::kDiskFile) {
        const QString sibling = SiblingName(RealPath(file->GetName()));
        RFileIO* io = R_GetFileIO();
        const int fd = io->Open(Native(sibling).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                io->Unlink(Native(sibling).constData());
            io->Close(fd);
        }
    }
    int result = 0;
    for (const QString& name : Names(file, info)) {
        const int one = RecoverOne(file, info, name);
        if (one < 0)
            return -1;
        result = std::max(result, one);
    }
    return result;
}
