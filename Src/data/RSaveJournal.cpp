#include "RSaveJournal.h"

#include "RFileIO.h"
#include "RFileUnix.h"
#include "RMessages.h"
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
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Layout: a header of kHeaderSize bytes; then the file's path (its length and its bytes, padded to 8), the
// stretch table (its count, then per stretch its length with the kind in the top bits and the hash of its new
// bytes); then per range its offset and length (int64 each) and its old bytes. Journals of the first version
// have neither path nor stretches.
constexpr char kMagic[8] = {'Z', 'Y', 'Q', 'J', 'R', 'N', 'L', '2'};
constexpr char kMagicFirst[8] = {'Z', 'Y', 'Q', 'J', 'R', 'N', 'L', '1'};
constexpr int kKindShift = 62;
constexpr Ruint64 kLengthMask = (Ruint64(1) << kKindShift) - 1;
constexpr Rint64 kMaxPath = 1 << 16;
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

Ruint64 Mix(Ruint64 x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

Rint64 PadTo8(Rint64 n)
{
    return (n + 7) & ~Rint64(7);
}

// The file path really names, links resolved; path itself when it cannot be resolved.
// The name is the file itself, not a link to it.
bool NamesItself(const QString& path, const struct stat& info)
{
    struct stat own;
    return ::lstat(Native(path).constData(), &own) == 0 && S_ISREG(own.st_mode) && own.st_dev == info.st_dev &&
           own.st_ino == info.st_ino;
}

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
        *room = RSaveJournal::kProgressSlice - fUsed;
        return fBuffer + fUsed;
    }
    int Commit(Rint64 count)
    {
        fUsed += count;
        return fUsed == RSaveJournal::kProgressSlice ? Flush() : 0;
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
    // Leaves count bytes unwritten, a hole in the new journal file.
    int Skip(Rint64 count)
    {
        if (Flush() != 0)
            return -105;
        fPosition += count;
        fSkippedLast = count > 0;
        return 0;
    }
    // Flushes, and gives the file its full length when it ends in a skipped stretch.
    int Finish()
    {
        if (Flush() != 0)
            return -105;
        return fSkippedLast && fFile->SetEndOfFile(fPosition) != 0 ? -105 : 0;
    }
    int Flush()
    {
        if (fUsed == 0)
            return 0;
        fSkippedLast = false;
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
    bool fSkippedLast = false;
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

namespace {

// Every name in the folder, with whether it may be a link; false when the folder cannot be listed.
template <typename Visit> bool ListFolder(const QString& folder, Visit visit)
{
    DIR* dir = ::opendir(Native(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir)
        return false;
    bool going = true;
    while (going) {
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        going = visit(entry->d_name, entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN);
    }
    ::closedir(dir);
    return going;
}

} // namespace

bool RSaveJournal::FolderIsClean(const QString& folder, std::set<QByteArray>* links)
{
    static constexpr char kJournal[] = ".zyqjournal-";
    static constexpr char kSibling[] = ".zyqsave";
    return ListFolder(folder, [&](const char* name, bool link) {
        const size_t length = std::strlen(name);
        if (std::strstr(name, kJournal) ||
            (length >= sizeof kSibling - 1 && std::strcmp(name + length - (sizeof kSibling - 1), kSibling) == 0))
            return false;
        if (link && links)
            links->insert(QByteArray(name));
        return true;
    });
}

bool RSaveJournal::FallbackIsClean()
{
    return ListFolder(GetFallbackFolder(), [](const char* name, bool) { return !std::strstr(name, "zyqjournal-"); });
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

Ruint64 RSaveJournal::Hash(const unsigned char* bytes, Rint64 count)
{
    // Four independent lanes, so that hashing keeps up with reading: a save hashes every byte it writes.
    constexpr Ruint64 kPrime1 = 0x9e3779b185ebca87ULL;
    constexpr Ruint64 kPrime2 = 0xc2b2ae3d27d4eb4fULL;
    auto round = [](Ruint64 lane, Ruint64 word) {
        lane += word * kPrime2;
        lane = (lane << 31) | (lane >> 33);
        return lane * kPrime1;
    };
    Ruint64 lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, Ruint64(0) - kPrime1};
    Rint64 i = 0;
    for (; i + 32 <= count; i += 32) {
        for (int lane = 0; lane < 4; ++lane)
            lanes[lane] = round(lanes[lane], GetInt(bytes + i + 8 * lane));
    }
    Ruint64 hash = Ruint64(count) * kPrime1;
    for (Ruint64 lane : lanes)
        hash = (hash ^ Mix(lane)) * kPrime2;
    for (; i < count; i += 8) {
        unsigned char tail[8] = {};
        std::memcpy(tail, bytes + i, size_t(std::min<Rint64>(8, count - i)));
        hash = (hash ^ Mix(GetInt(tail))) * kPrime2;
    }
    return Mix(hash);
}

QString RSaveJournal::PathOf(RFile* file)
{
    return RealPath(file->GetName());
}

QStringList RSaveJournal::Names(RFile* file, const struct stat& info)
{
    return Names(file, info, RealPath(file->GetName()));
}

QStringList RSaveJournal::Names(RFile* file, const struct stat& info, const QString& path)
{
    const QString fallback = GetFallbackFolder() + QLatin1Char('/');
    if (S_ISBLK(info.st_mode))
        return {fallback + QStringLiteral("zyqjournal-blk-") + Hex(Ruint64(info.st_rdev))};
    const QString key = Hex(Ruint64(info.st_dev)) + QLatin1Char('-') + Hex(Ruint64(info.st_ino));
    QStringList names;
    if (file->GetSourceKind() == RFile::kDiskFile)
        names << R_GetPathName(path, true) + QStringLiteral(".zyqjournal-") + key;
    names << fallback + QStringLiteral("zyqjournal-") + key;
    return names;
}

void RSaveJournal::MakeStretches(const std::vector<Write>& writes)
{
    fStretches.clear();
    auto write = writes.begin();
    for (const Range& range : fRanges) {
        const Rint64 end = range.offset + range.length;
        for (Rint64 at = range.offset; at < end;) {
            Stretch stretch{0, kStretchCut, 0};
            Rint64 to = end;
            if (at < fNewSize) {
                while (write != writes.end() && write->target + write->length <= at)
                    ++write;
                to = std::min(to, fNewSize);
                if (write != writes.end() && write->target <= at) {
                    stretch.kind = kStretchWritten;
                    to = std::min({to, write->target + write->length, (at / kStretch + 1) * kStretch});
                } else {
                    stretch.kind = kStretchKept;
                    if (write != writes.end())
                        to = std::min(to, write->target);
                }
            }
            stretch.length = to - at;
            fStretches.push_back(stretch);
            at = to;
        }
    }
}

void RSaveJournal::Place()
{
    fDataOffsets.clear();
    fDataOffsets.reserve(fRanges.size());
    Rint64 at = kHeaderSize;
    if (fVersion >= 2)
        at += 8 + PadTo8(Rint64(fPath.size())) + 8 + Rint64(fStretches.size()) * 16;
    fDataStart = at;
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
    if (fVersion >= 2) {
        unsigned char count[8];
        PutInt(count, Ruint64(fPath.size()));
        hash = Fnv(hash, count, sizeof count);
        hash = Fnv(hash, reinterpret_cast<const unsigned char*>(fPath.constData()), size_t(fPath.size()));
        PutInt(count, Ruint64(fStretches.size()));
        hash = Fnv(hash, count, sizeof count);
        for (const Stretch& stretch : fStretches) {
            unsigned char entry[16];
            PutInt(entry, Ruint64(stretch.length) | (Ruint64(stretch.kind) << kKindShift));
            PutInt(entry + 8, stretch.hash);
            hash = Fnv(hash, entry, sizeof entry);
        }
    }
    for (const Range& range : fRanges) {
        unsigned char record[kRecordHeaderSize];
        PutInt(record, Ruint64(range.offset));
        PutInt(record + 8, Ruint64(range.length));
        hash = Fnv(hash, record, sizeof record);
    }
    return hash;
}

int RSaveJournal::Create(RFile* target, const struct stat& info, Rint64 originalSize, Rint64 newSize,
                         std::vector<Range> ranges, const std::vector<Write>& writes, const QString& tempFolder,
                         std::unique_ptr<RSaveJournal>* journal)
{
    std::unique_ptr<RSaveJournal> made(new RSaveJournal);
    made->fRanges = std::move(ranges);
    made->fDevice = Ruint64(S_ISBLK(info.st_mode) ? info.st_rdev : info.st_dev);
    made->fInode = Ruint64(S_ISBLK(info.st_mode) ? 0 : info.st_ino);
    made->fOriginalSize = originalSize;
    made->fNewSize = newSize;
    made->fPath = Native(PathOf(target));
    if (made->fPath.size() > kMaxPath)
        return -105;
    made->fWrites = writes;
    made->MakeStretches(writes);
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
    // The old bytes' holes stay holes in the journal (Fill): room is needed for their data only.
    Rint64 need = made->fFileSize;
    auto* disk = dynamic_cast<RFileUnix*>(target);
    if (disk && target->GetSourceKind() == RFile::kDiskFile && disk->GetHandle() >= 0) {
        for (const Range& range : made->fRanges)
            need -= range.length - DataBytes(disk->GetHandle(), range.offset, range.length);
    }
    for (const QString& name : names) {
        const QString folder = R_GetPathName(name, false);
        if (!HasRoom(folder, need))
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
    std::memcpy(header, fVersion >= 2 ? kMagic : kMagicFirst, sizeof kMagic);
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
    // The hashes of what each written stretch will hold, read before anything is overwritten.
    unsigned char* buffer = GetCopyBuffer();
    auto write = fWrites.begin();
    size_t i = 0;
    for (const Range& range : fRanges) {
        const Rint64 rangeEnd = range.offset + range.length;
        for (Rint64 at = range.offset; i < fStretches.size() && at < rangeEnd;) {
            if (fStretches[i].kind != kStretchWritten) {
                at += fStretches[i++].length;
                continue;
            }
            // A run of written stretches of one write, read at once.
            while (write->target + write->length <= at)
                ++write;
            const Rint64 limit = std::min(write->target + write->length, at + kCopyChunk);
            size_t last = i;
            Rint64 end = at;
            while (last < fStretches.size() && fStretches[last].kind == kStretchWritten && end < rangeEnd &&
                   end + fStretches[last].length <= limit)
                end += fStretches[last++].length;
            if (last == i)
                return -105; // a stretch the writes do not hold: never made so
            if (target->ReadBytes(write->position + (at - write->target), end - at, buffer, 0) != end - at)
                return -101;
            for (Rint64 offset = 0; i < last; ++i) {
                fStretches[i].hash = Hash(buffer + offset, fStretches[i].length);
                offset += fStretches[i].length;
            }
            at = end;
            if (progress && progress->ProgressCancelled())
                return -90;
        }
    }
    fWrites.clear();

    // The header goes first, unsealed; a journal that dies unsealed never had its file touched.
    unsigned char header[kHeaderSize] = {};
    Appender out(fFile.get());
    if (out.Append(header, kHeaderSize) != 0)
        return -105;
    unsigned char word[16] = {};
    PutInt(word, Ruint64(fPath.size()));
    if (out.Append(word, 8) != 0 ||
        out.Append(reinterpret_cast<const unsigned char*>(fPath.constData()), fPath.size()) != 0)
        return -105;
    const unsigned char zeros[8] = {};
    if (out.Append(zeros, PadTo8(fPath.size()) - fPath.size()) != 0)
        return -105;
    PutInt(word, Ruint64(fStretches.size()));
    if (out.Append(word, 8) != 0)
        return -105;
    for (const Stretch& stretch : fStretches) {
        PutInt(word, Ruint64(stretch.length) | (Ruint64(stretch.kind) << kKindShift));
        PutInt(word + 8, stretch.hash);
        if (out.Append(word, 16) != 0)
            return -105;
    }
    target->GrabHandle();
    // Holes of the old bytes stay holes in the journal: a sparse file's save needs no room for its zeros.
    auto* disk = dynamic_cast<RFileUnix*>(target);
    const int own = disk && target->GetSourceKind() == RFile::kDiskFile ? disk->GetHandle() : -1;
    for (const Range& range : fRanges) {
        unsigned char record[kRecordHeaderSize];
        PutInt(record, Ruint64(range.offset));
        PutInt(record + 8, Ruint64(range.length));
        if (out.Append(record, kRecordHeaderSize) != 0)
            return -105;
        const Rint64 rangeEnd = range.offset + range.length;
        Rint64 dataEnd = own >= 0 ? -1 : rangeEnd;
        for (Rint64 done = 0; done < range.length;) {
            if (range.offset + done >= dataEnd) {
                Rint64 dataStart = 0;
                NextData(own, range.offset + done, rangeEnd, &dataStart, &dataEnd);
                // Whole pages only: the stretch before and after stays in the buffer's writes.
                const Rint64 skip = (dataStart - (range.offset + done)) / 4096 * 4096;
                if (skip > 0) {
                    if (out.Skip(skip) != 0)
                        return -105;
                    done += skip;
                    if (progress) {
                        progress->UpdateProgress(skip);
                        if (progress->ProgressCancelled())
                            return -90;
                    }
                    continue;
                }
                dataEnd = std::max(dataEnd, dataStart);
            }
            Rint64 room;
            unsigned char* at = out.Space(&room);
            const Rint64 n =
                std::min({room, range.length - done, std::max<Rint64>(dataEnd - (range.offset + done), 1)});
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
    if (out.Finish() != 0 || fFile->SyncSource() != 0 || SyncFolder(fFolder) != 0)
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

void RSaveJournal::NextData(int fd, Rint64 offset, Rint64 end, Rint64* dataStart, Rint64* dataEnd)
{
    RFileIO* io = R_GetFileIO();
    *dataStart = offset;
    *dataEnd = end;
    const Rint64 data = io->LSeek(fd, offset, SEEK_DATA);
    if (data < 0) {
        // No data after offset at all: the rest is one hole.
        if (errno == ENXIO)
            *dataStart = end;
        return;
    }
    *dataStart = std::min(data, end);
    const Rint64 hole = io->LSeek(fd, *dataStart, SEEK_HOLE);
    if (hole > *dataStart)
        *dataEnd = std::min(hole, end);
}

Rint64 RSaveJournal::DataBytes(int fd, Rint64 offset, Rint64 length)
{
    constexpr Rint64 kBlock = 4096;
    if (fd < 0)
        return length;
    const Rint64 end = offset + length;
    Rint64 total = 0;
    for (Rint64 at = offset; at < end;) {
        Rint64 dataStart = 0;
        Rint64 dataEnd = 0;
        NextData(fd, at, end, &dataStart, &dataEnd);
        if (dataStart >= end)
            break;
        // A block more on each side: a copy that skips only whole pages of a hole writes up to that much.
        const Rint64 from = std::max(offset, dataStart / kBlock * kBlock - kBlock);
        const Rint64 to = std::min(end, (dataEnd + kBlock - 1) / kBlock * kBlock + kBlock);
        total += to - from;
        at = std::max(dataEnd, to);
    }
    return std::min(total, length);
}

int RSaveJournal::CopySource(RFile* from, Rint64 fromOffset, RFile* target, Rint64 targetOffset, Rint64 length,
                             RProgress* progress)
{
    unsigned char* buffer = GetCopyBuffer();
    for (Rint64 at = 0; at < length;) {
        const Rint64 n = ChunkEnd(targetOffset + at, targetOffset + length) - (targetOffset + at);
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

int RSaveJournal::Load()
{
    unsigned char header[kHeaderSize] = {};
    struct stat self;
    if (fFile->StatSource(&self) != 0)
        return -1;
    const Rint64 size = Rint64(self.st_size);
    Rint64 got = 0;
    fFile->ReadDataFromSource(header, 0, std::min<Rint64>(size, kHeaderSize), &got);
    // Until the seal the header is zeros; a seal cut short (or any other damage) is not.
    if (std::all_of(header, header + got, [](unsigned char c) { return c == 0; }) &&
        got == std::min<Rint64>(size, kHeaderSize))
        return 0;
    if (got < kHeaderSize)
        return -1;
    if (std::memcmp(header, kMagic, sizeof kMagic) == 0)
        fVersion = 2;
    else if (std::memcmp(header, kMagicFirst, sizeof kMagic) == 0)
        fVersion = 1;
    else
        return -1;
    if (GetInt(header + kStateOffset) != kStateSealed)
        return -1;
    fDevice = GetInt(header + 16);
    fInode = GetInt(header + 24);
    fOriginalSize = Rint64(GetInt(header + 32));
    fNewSize = Rint64(GetInt(header + 40));
    const Ruint64 count = GetInt(header + 48);
    if (fOriginalSize < 0 || fNewSize < 0)
        return -1;
    // Every table entry takes room in the journal: counts beyond that are damage, not tables to allocate.
    Rint64 at = kHeaderSize;
    unsigned char word[16];
    fPath.clear();
    fStretches.clear();
    if (fVersion >= 2) {
        if (at > size - 8 || fFile->ReadDataFromSource(word, at, 8, nullptr) != 0)
            return -1;
        const Ruint64 pathSize = GetInt(word);
        at += 8;
        if (pathSize > Ruint64(kMaxPath) || Rint64(pathSize) > size - at)
            return -1;
        fPath.resize(qsizetype(pathSize));
        if (pathSize > 0 && fFile->ReadDataFromSource(reinterpret_cast<unsigned char*>(fPath.data()), at,
                                                      Rint64(pathSize), nullptr) != 0)
            return -1;
        at += PadTo8(Rint64(pathSize));
        if (at > size - 8 || fFile->ReadDataFromSource(word, at, 8, nullptr) != 0)
            return -1;
        const Ruint64 stretches = GetInt(word);
        at += 8;
        if (stretches > Ruint64((size - at) / 16))
            return -1;
        fStretches.reserve(size_t(stretches));
        for (Ruint64 i = 0; i < stretches; ++i, at += 16) {
            if (fFile->ReadDataFromSource(word, at, 16, nullptr) != 0)
                return -1;
            const Ruint64 entry = GetInt(word);
            const int kind = int(entry >> kKindShift);
            if (kind < kStretchWritten || kind > kStretchCut || (entry & kLengthMask) == 0)
                return -1;
            fStretches.push_back({Rint64(entry & kLengthMask), kind, GetInt(word + 8)});
        }
    }
    if (count > Ruint64((size - std::min(at, size)) / kRecordHeaderSize))
        return -1;
    fRanges.clear();
    Rint64 end = 0; // of the ranges so far, which must come in order and apart
    for (Ruint64 i = 0; i < count; ++i) {
        unsigned char record[kRecordHeaderSize];
        if (at > size - kRecordHeaderSize || fFile->ReadDataFromSource(record, at, kRecordHeaderSize, nullptr) != 0)
            return -1;
        const Range range{Rint64(GetInt(record)), Rint64(GetInt(record + 8))};
        at += kRecordHeaderSize;
        if (range.offset < end || range.length <= 0 || range.length > size - at ||
            range.length > fOriginalSize - range.offset)
            return -1;
        fRanges.push_back(range);
        end = range.offset + range.length;
        at += range.length;
    }
    Place();
    if (fFileSize != size || GetInt(header + kChecksumOffset) != Checksum())
        return -1;
    // A save that cut the file shorter kept the bytes it cut off; without them a roll-back would only grow the
    // file with zeros.
    Rint64 covered = fNewSize;
    for (const Range& range : fRanges) {
        if (range.offset <= covered)
            covered = std::max(covered, range.offset + range.length);
    }
    if (covered < fOriginalSize)
        return -1;
    if (fVersion >= 2) {
        // The stretches tile the ranges, written and kept ones below the new size, cut ones above it.
        size_t i = 0;
        for (const Range& range : fRanges) {
            for (Rint64 at = range.offset; at < range.offset + range.length; ++i) {
                if (i >= fStretches.size())
                    return -1;
                const Stretch& stretch = fStretches[i];
                if (stretch.length > range.offset + range.length - at ||
                    (stretch.kind == kStretchCut) != (at >= fNewSize) ||
                    (stretch.kind != kStretchCut && stretch.length > fNewSize - at))
                    return -1;
                at += stretch.length;
            }
        }
        if (i != fStretches.size())
            return -1;
    }
    return 1;
}

bool RSaveJournal::StretchesMatch(RFile* file, Rint64 currentSize)
{
    // Sector-sized stretches are many: the file's bytes and the journal's old ones are read in windows of half
    // the copy buffer each, and the stretches are compared there.
    constexpr Rint64 kWindow = kCopyChunk / 2;
    unsigned char* now = GetCopyBuffer();
    unsigned char* old = now + kWindow;
    Rint64 windowStart = 0;
    Rint64 windowEnd = 0;
    // [from, to) lies in one range and below the current size.
    auto load = [&](Rint64 from, Rint64 to) {
        windowStart = windowEnd = 0;
        if (file->ReadDataFromSource(now, from, to - from, nullptr) != 0 ||
            fFile->ReadDataFromSource(old, JournalOffset(from), to - from, nullptr) != 0)
            return false;
        windowStart = from;
        windowEnd = to;
        return true;
    };
    auto sameAsOld = [&](Rint64 from, Rint64 to, Rint64 limit) {
        while (from < to) {
            if ((from < windowStart || from >= windowEnd) && !load(from, std::min(limit, from + kWindow)))
                return false;
            const Rint64 n = std::min(to, windowEnd) - from;
            if (std::memcmp(now + (from - windowStart), old + (from - windowStart), size_t(n)) != 0)
                return false;
            from += n;
        }
        return true;
    };
    size_t i = 0;
    for (const Range& range : fRanges) {
        const Rint64 rangeEnd = range.offset + range.length;
        // Only bytes below the current size can be compared; cut ones may be gone above it.
        const Rint64 limit = std::min(rangeEnd, currentSize);
        windowStart = windowEnd = 0;
        if (fVersion < 2) {
            if (range.offset < limit && !sameAsOld(range.offset, limit, limit))
                return false;
            continue;
        }
        for (Rint64 at = range.offset; at < rangeEnd; ++i) {
            const Stretch& stretch = fStretches[i];
            const Rint64 to = at + stretch.length;
            if (stretch.kind == kStretchCut) {
                // Gone once the file was cut (or while a roll-back grows it again), else still the old bytes.
                if (at < limit && !sameAsOld(at, std::min(to, limit), limit))
                    return false;
            } else if (to > currentSize) {
                return false;
            } else if (stretch.kind == kStretchKept) {
                if (!sameAsOld(at, to, limit))
                    return false;
            } else {
                if (stretch.length > kWindow)
                    return false; // never made so
                if ((at < windowStart || to > windowEnd) && !load(at, std::min(limit, at + kWindow)))
                    return false;
                const Rint64 offset = at - windowStart;
                if (Hash(now + offset, stretch.length) != stretch.hash &&
                    std::memcmp(now + offset, old + offset, size_t(stretch.length)) != 0)
                    return false;
            }
            at = to;
        }
    }
    return true;
}

RSaveJournal::Verdict RSaveJournal::Judge(RFile* file, const struct stat& info, bool beside)
{
    const Ruint64 device = Ruint64(S_ISBLK(info.st_mode) ? info.st_rdev : info.st_dev);
    const Ruint64 inode = Ruint64(S_ISBLK(info.st_mode) ? 0 : info.st_ino);
    if (device != fDevice || inode != fInode)
        return Verdict::kForeign;
    // During the save the file passes through sizes between the old and the new one only.
    const Rint64 size = S_ISBLK(info.st_mode) ? std::max(fOriginalSize, fNewSize) : Rint64(info.st_size);
    if (size < std::min(fOriginalSize, fNewSize) || size > std::max(fOriginalSize, fNewSize))
        return Verdict::kForeign;
    if (fVersion < 2) {
        // No path and no hashes: only a journal beside the file (its name gives the folder), and only while
        // every byte it journalled is still the old one. New bytes of its save cannot be told from those of a
        // file that took the inode later, whatever its times say (a copy that kept them, an extracted archive).
        return beside && StretchesMatch(file, size) ? Verdict::kApply : Verdict::kForeign;
    }
    if (fPath != Native(PathOf(file)))
        return Verdict::kForeign;
    return StretchesMatch(file, size) ? Verdict::kApply : Verdict::kForeign;
}

bool RSaveJournal::BelongsToAFile()
{
    // The first layout records no path: its file cannot be found, and outside the file's folder it is never
    // applied.
    if (fVersion < 2 || fPath.isEmpty())
        return false;
    struct stat info;
    if (R_GetFileIO()->Stat(fPath.constData(), &info) != 0)
        return false;
    if (S_ISBLK(info.st_mode))
        return Ruint64(info.st_rdev) == fDevice;
    return Ruint64(info.st_dev) == fDevice && Ruint64(info.st_ino) == fInode;
}

void RSaveJournal::SetAside(RFile* file, const QString& why)
{
    RFileIO* io = R_GetFileIO();
    // Numbered in the order they were set aside (".aside", ".aside2", ...), so the highest numbers are the newest.
    const QString base = fName + QLatin1String(kAsideSuffix);
    const QString prefix = R_GetBaseName(base);
    std::vector<std::pair<Rint64, QString>> present;
    const QStringList entries =
        QDir(fFolder).entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        bool number = entry == prefix;
        const Rint64 n = number ? 1 : entry.mid(prefix.size()).toLongLong(&number);
        if (number && n >= 1 && n < (Rint64(1) << 40))
            present.emplace_back(n, fFolder + QLatin1Char('/') + entry);
    }
    std::sort(present.begin(), present.end());
    QString aside;
    const Rint64 first = present.empty() ? 1 : present.back().first + 1;
    for (Rint64 n = first; aside.isEmpty() && n < first + 1000; ++n) {
        const QString candidate = base + (n > 1 ? QString::number(n) : QString());
        struct stat taken;
        if (io->Stat(Native(candidate).constData(), &taken) != 0 && errno == ENOENT)
            aside = candidate;
    }
    if (!aside.isEmpty() && io->Rename(Native(fName).constData(), Native(aside).constData()) == 0) {
        // Only the newest few of a file stay; they pile up otherwise, one per failed open.
        const size_t keep = size_t(kAsideKept - 1);
        for (size_t i = 0; present.size() > keep && i < present.size() - keep; ++i)
            io->Unlink(Native(present[i].second).constData());
        SyncFolder(fFolder);
        R_ShowStatusWarning(QStringLiteral("The save journal '%1' %2 '%3'; it was kept as '%4' and not applied "
                                           "(the newest %5 set-aside journals of this file stay in '%6').")
                                .arg(fName, why, file->GetName(), aside, QString::number(kAsideKept), fFolder));
    } else {
        R_ShowStatusWarning(
            QStringLiteral("The save journal '%1' %2 '%3'; it was not applied.").arg(fName, why, file->GetName()));
    }
}

int RSaveJournal::RemoveStale()
{
    const QString folder = GetFallbackFolder();
    RFileIO* io = R_GetFileIO();
    const time_t now = ::time(nullptr);
    const QStringList entries =
        QDir(folder).entryList({QStringLiteral("zyqjournal-*")}, QDir::Files | QDir::Hidden | QDir::System);
    int removed = 0;
    for (const QString& entry : entries) {
        const QString name = folder + QLatin1Char('/') + entry;
        struct stat info;
        if (io->Stat(Native(name).constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
            now - info.st_mtime < time_t(kStaleDays) * 24 * 3600)
            continue;
        RSaveJournal journal;
        journal.fName = name;
        journal.fFolder = folder;
        journal.fFile = std::make_unique<RFileUnix>(RFile::kSaveTarget);
        journal.fFile->SetName(name);
        if (journal.fFile->OpenHandle(0, 0) != 0)
            continue;
        // Held by a save that runs.
        if (::flock(journal.fFile->GetHandle(), LOCK_EX | LOCK_NB) != 0)
            continue;
        if (journal.Load() == 1 && journal.BelongsToAFile())
            continue;
        if (io->Unlink(Native(name).constData()) == 0)
            ++removed;
    }
    if (removed > 0)
        SyncFolder(folder);
    return removed;
}

int RSaveJournal::RecoverOne(RFile* file, const struct stat& info, const QString& name, bool beside)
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
    if (journal->fFile->OpenHandle(0, 0) != 0) {
        // Unreadable: whatever it holds cannot be applied, and the file was sealed against it before any write.
        journal->SetAside(file, QStringLiteral("cannot be read for"));
        return 0;
    }
    // A journal whose lock is held belongs to a save that is still running.
    if (::flock(journal->fFile->GetHandle(), LOCK_EX | LOCK_NB) != 0)
        return 0;
    const int state = journal->Load();
    // Never sealed: the save died before it touched the file.
    if (state == 0)
        return journal->Remove() == 0 ? 0 : -1;
    if (state < 0) {
        journal->fFile->CloseHandle();
        journal->SetAside(file, QStringLiteral("is damaged and does not fit"));
        return 0;
    }
    if (file->OpenHandle(0, 0) != 0)
        return -1;
    const Verdict verdict = journal->Judge(file, info, beside);
    file->CloseHandle();
    if (verdict == Verdict::kForeign) {
        journal->fFile->CloseHandle();
        journal->SetAside(file, QStringLiteral("does not belong to"));
        return 0;
    }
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
    RFileIO* io = R_GetFileIO();
    const bool disk = S_ISREG(info.st_mode) && file->GetSourceKind() == RFile::kDiskFile;
    // A save leaves its files beside the real name. For a name that is no link that is the folder as written, so
    // whether one is there is asked without resolving the path (a search opens thousands of files); the path is
    // resolved only to name one that is there.
    const bool plain = disk && NamesItself(file->GetName(), info);
    QString real;
    const auto realPath = [&]() -> const QString& {
        if (real.isEmpty())
            real = RealPath(file->GetName());
        return real;
    };
    if (disk) {
        const QString sibling = SiblingName(plain ? file->GetName() : realPath());
        const int fd = io->Open(Native(sibling).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                io->Unlink(Native(sibling).constData());
            io->Close(fd);
        }
    }
    int result = 0;
    const QStringList names = Names(file, info, plain ? file->GetName() : realPath());
    for (int i = 0; i < names.size(); ++i) {
        const bool beside = file->GetSourceKind() == RFile::kDiskFile && !S_ISBLK(info.st_mode) && i == 0;
        QString name = names[i];
        if (beside && plain) {
            struct stat present;
            if (io->Stat(Native(name).constData(), &present) != 0)
                continue;
            name = Names(file, info, realPath()).front();
        }
        const int one = RecoverOne(file, info, name, beside);
        if (one < 0)
            return -1;
        result = std::max(result, one);
    }
    return result;
}
