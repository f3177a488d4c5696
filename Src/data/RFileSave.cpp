#include "RBlock.h"
#include "RCache.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RFileIO.h"
#include "RFileUnix.h"
#include "RProgress.h"
#include "RRangeList.h"
#include "RSaveJournal.h"
#include "RUndoStack.h"
#include "RUtilPath.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// SaveByRename's answer when the file is not one it may replace.
constexpr int kJournalRoute = 1;

// Edits wait for the save: the progress lets events run, and an edit that reached the blocks meanwhile would be
// written in part, or not at all while the file is then marked saved.
class SaveEditLock
{
public:
    explicit SaveEditLock(RFile* file) : fFile(file) { fFile->LockEditsForOperation(RFile::kOperationSave); }
    ~SaveEditLock() { fFile->UnlockEditsForOperation(RFile::kOperationSave); }
    SaveEditLock(const SaveEditLock&) = delete;
    SaveEditLock& operator=(const SaveEditLock&) = delete;

private:
    RFile* fFile;
};

// A stretch that a save writes: its position in the file, where it goes in the target, its length.
using Piece = RSaveJournal::Write;

void AddPiece(std::vector<Piece>& pieces, Rint64 position, Rint64 target, Rint64 length)
{
    if (!pieces.empty()) {
        Piece& last = pieces.back();
        if (last.position + last.length == position && last.target + last.length == target) {
            last.length += length;
            return;
        }
    }
    pieces.push_back({position, target, length});
}

// Adds the writes of a memory block's bytes that go to [physical, physical + size): where they lie over the old
// file (fd), only the journal's stretches whose bytes differ from the disk's. An overwrite of a few bytes loads a
// whole piece; writing and journalling all of it would cost a piece for every change. The old bytes read here are
// the ones the journal would otherwise have copied. Without fd, or when a read comes up short, all of it is
// written.
void AddChangedStretches(std::vector<Piece>& writes, int fd, const unsigned char* bytes, Rint64 position,
                         Rint64 physical, Rint64 size, Rint64 diskSize)
{
    const Rint64 overDisk = fd < 0 ? 0 : std::clamp<Rint64>(diskSize - physical, 0, size);
    unsigned char* old = RSaveJournal::GetCopyBuffer();
    Rint64 at = 0;
    while (at < overDisk) {
        const Rint64 chunk = std::min(overDisk - at, RSaveJournal::kCopyChunk);
        if (R_PReadFully(fd, old, chunk, physical + at) != chunk)
            break;
        for (Rint64 i = 0; i < chunk;) {
            const Rint64 target = physical + at + i;
            const Rint64 n =
                std::min(chunk - i, (target / RSaveJournal::kStretch + 1) * RSaveJournal::kStretch - target);
            if (std::memcmp(bytes + at + i, old + i, size_t(n)) != 0)
                AddPiece(writes, position + at + i, target, n);
            i += n;
        }
        at += chunk;
    }
    if (at < size)
        AddPiece(writes, position + at, physical + at, size - at);
}

void MergeRanges(std::vector<RSaveJournal::Range>& ranges)
{
    std::sort(ranges.begin(), ranges.end(),
              [](const RSaveJournal::Range& a, const RSaveJournal::Range& b) { return a.offset < b.offset; });
    std::vector<RSaveJournal::Range> merged;
    for (const RSaveJournal::Range& range : ranges) {
        if (range.length <= 0)
            continue;
        if (!merged.empty() && range.offset <= merged.back().offset + merged.back().length) {
            RSaveJournal::Range& last = merged.back();
            last.length = std::max(last.offset + last.length, range.offset + range.length) - last.offset;
        } else {
            merged.push_back(range);
        }
    }
    ranges.swap(merged);
}

// The target bytes that a stream wrote, so that a roll-back restores no more than was touched.
struct Span
{
    Rint64 from = LLONG_MAX;
    Rint64 to = -1;
};

// Writes the file's current bytes of each piece into target. The bytes come through ReadBytes, so that blocks
// that views split or the cache releases meanwhile (the progress lets events run) still read right. Stretches of
// the target listed in holes (sorted) are punched through fd instead of written, where the file system can.
// 0, -90 (only when cancel is allowed), -101, or the code of the failed write.
int Stream(RFile* file, RFile* target, const std::vector<Piece>& pieces, RProgress* progress, bool cancel,
           Span* written, const std::vector<RSaveJournal::Range>& holes = {}, int fd = -1)
{
    RFileIO* io = R_GetFileIO();
    bool punch = fd >= 0 && !holes.empty();
    size_t hole = 0;
    Rint64 total = 0;
    for (const Piece& piece : pieces)
        total += piece.length;
    unsigned char* buffer = RSaveJournal::GetCopyBuffer();
    Rint64 done = 0;
    bool halfway = false;
    for (const Piece& piece : pieces) {
        for (Rint64 at = 0; at < piece.length;) {
            // Chunks end on the same boundaries in the target as the journal's stretches, so that a write cut
            // short leaves each stretch old or new.
            const Rint64 to = piece.target + at;
            Rint64 n = RSaveJournal::ChunkEnd(to, piece.target + piece.length) - to;
            while (punch && hole < holes.size() && holes[hole].offset + holes[hole].length <= to)
                ++hole;
            const bool inHole = punch && hole < holes.size() && holes[hole].offset <= to;
            if (inHole)
                n = std::min(n, holes[hole].offset + holes[hole].length - to);
            else if (punch && hole < holes.size())
                n = std::min(n, holes[hole].offset - to);
            Rint64 moved = 0;
            int result = 0;
            if (inHole && io->PunchHole(fd, to, n) == 0) {
                moved = n;
            } else {
                // Where no hole can be made the zeros are written, as any other bytes.
                if (inHole && (errno == EOPNOTSUPP || errno == ENOSYS))
                    punch = false;
                if (file->ReadBytes(piece.position + at, n, buffer, 0) != n)
                    return -101;
                result = target->WriteDataToSource(buffer, to, n, &moved);
            }
            if (moved > 0) {
                written->from = std::min(written->from, piece.target + at);
                written->to = std::max(written->to, piece.target + at + moved);
            }
            if (result != 0)
                return result;
            at += n;
            done += n;
            if (!halfway && done * 2 >= total) {
                halfway = true;
                R_GetFileIO()->Reached(RFileIO::kSaveMidWrite);
            }
            if (progress) {
                progress->UpdateProgress(n);
                if (cancel && progress->ProgressCancelled())
                    return -90;
            }
        }
    }
    return 0;
}

// The bytes of a shifted piece in chunks, each read on a thread of its own while the one before it is written:
// those bytes pass through memory twice (out of the page cache, into the new file's pages), and the two copies
// then overlap. Chunks lie at multiples of their size in the source.
class ChunkReadAhead
{
public:
    ChunkReadAhead(Rint64 chunk, Rint64 alignment) : fChunk(chunk)
    {
        for (auto& buffer : fBuffers)
            buffer.reset(static_cast<unsigned char*>(std::aligned_alloc(size_t(alignment), size_t(chunk))));
    }
    ~ChunkReadAhead()
    {
        if (fPending.valid())
            fPending.wait();
    }
    ChunkReadAhead(const ChunkReadAhead&) = delete;
    ChunkReadAhead& operator=(const ChunkReadAhead&) = delete;

    bool Ok() const { return fBuffers[0] && fBuffers[1]; }

    // The bytes [from, from + n) of fd, inside one chunk and before end (where the run of data being copied
    // ends); null when a read falls short. They stay put until the next call that moves on to another chunk.
    const unsigned char* Bytes(int fd, Rint64 from, Rint64 n, Rint64 end)
    {
        if (from < fHeldFrom || from + n > fHeldFrom + fHeldCount) {
            const Rint64 count = std::min(fChunk - from % fChunk, end - from);
            if (!Take(fd, from, count))
                return nullptr;
            if (from + count < end)
                Begin(fd, from + count, std::min(fChunk, end - from - count));
        }
        return fBuffers[fHeld].get() + (from - fHeldFrom);
    }

private:
    // Makes [from, from + count) the chunk held: the one read ahead when it is that one, else read now.
    bool Take(int fd, Rint64 from, Rint64 count)
    {
        fHeldFrom = -1;
        fHeldCount = 0;
        const bool pending = fPending.valid();
        Rint64 got = pending ? fPending.get() : 0;
        if (pending && fPendingFrom == from && fPendingCount == count) {
            fHeld = fFilling;
        } else {
            fHeld = 1 - fHeld;
            got = R_PReadFully(fd, fBuffers[fHeld].get(), count, from);
        }
        if (got != count)
            return false;
        fHeldFrom = from;
        fHeldCount = count;
        return true;
    }

    // Starts reading [from, from + count) into the buffer not held.
    void Begin(int fd, Rint64 from, Rint64 count)
    {
        fFilling = 1 - fHeld;
        fPendingFrom = from;
        fPendingCount = count;
        unsigned char* into = fBuffers[fFilling].get();
        try {
            fPending =
                std::async(std::launch::async, [fd, into, count, from] { return R_PReadFully(fd, into, count, from); });
        } catch (const std::system_error&) {
            fPending = {}; // no thread to be had: Take reads it
        }
    }

    const Rint64 fChunk;
    std::unique_ptr<unsigned char, decltype(&std::free)> fBuffers[2] = {{nullptr, &std::free}, {nullptr, &std::free}};
    int fHeld = 1;
    Rint64 fHeldFrom = -1;
    Rint64 fHeldCount = 0;
    int fFilling = 0;
    Rint64 fPendingFrom = -1;
    Rint64 fPendingCount = 0;
    // Last, so that it is waited for before the buffers go.
    std::future<Rint64> fPending;
};

// Writes pieces of file into target (open as fd), a new file that holds nothing yet. A piece with a source
// offset still lies on file's own disk (open as own) and goes from file to file inside the kernel, as a copy
// tool does; its holes are skipped, so that they stay holes once the caller sets the length. The others come
// through ReadBytes. 0, -90 once the progress is cancelled, -101, or the code of the failed write.
int CopyInto(RFile* file, int own, RFile* target, int fd, const std::vector<Piece>& pieces,
             const std::vector<Rint64>& sources, RProgress* progress)
{
    constexpr Rint64 kKernelChunk = 32 * RSaveJournal::kCopyChunk;
    // Pieces whose source and target offsets differ by other than whole pages (an insert of a few bytes): the
    // kernel's copy of those leaves pages that take far longer to reach the disk than a plain sequential
    // write's, so they come through buffers instead, read at aligned source offsets, a chunk ahead, and written
    // a progress slice at a time.
    constexpr Rint64 kShiftedChunk = RSaveJournal::kProgressSlice;
    constexpr Rint64 kReadAheadChunk = 8 * kShiftedChunk;
    static const Rint64 page = std::max<Rint64>(4096, ::sysconf(_SC_PAGESIZE));
    RFileIO* io = R_GetFileIO();
    Rint64 total = 0;
    for (const Piece& piece : pieces)
        total += piece.length;
    unsigned char* buffer = RSaveJournal::GetCopyBuffer();
    std::unique_ptr<ChunkReadAhead> ahead;
    constexpr Rint64 kWriteBehind = 8 * RSaveJournal::kCopyChunk;
    bool kernel = true;
    Rint64 done = 0;
    Rint64 behind = 0;
    bool halfway = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        const bool shifted = sources[i] >= 0 && (sources[i] - piece.target) % page != 0;
        if (shifted && !ahead) {
            ahead = std::make_unique<ChunkReadAhead>(kReadAheadChunk, page);
            if (!ahead->Ok())
                return -101;
        }
        if (shifted)
            ::posix_fadvise(own, sources[i], piece.length, POSIX_FADV_SEQUENTIAL);
        // The end of the data extent of the source that the copy is in; holes in between are skipped.
        Rint64 dataEnd = -1;
        for (Rint64 at = 0; at < piece.length;) {
            Rint64 n = 0;
            if (sources[i] >= 0 && sources[i] + at >= dataEnd) {
                Rint64 dataStart = 0;
                RSaveJournal::NextData(own, sources[i] + at, sources[i] + piece.length, &dataStart, &dataEnd);
                if (dataStart > sources[i] + at) {
                    n = dataStart - (sources[i] + at);
                    at += n;
                    done += n;
                    if (progress) {
                        progress->UpdateProgress(n);
                        if (progress->ProgressCancelled())
                            return -90;
                    }
                    continue;
                }
            }
            // No chunk reaches past the data extent into the hole after it.
            const Rint64 left = sources[i] >= 0 ? std::min(piece.length, dataEnd - sources[i]) - at : piece.length - at;
            if (shifted) {
                const Rint64 from = sources[i] + at;
                n = std::min(kShiftedChunk - from % kShiftedChunk, left);
                const unsigned char* bytes = ahead->Bytes(own, from, n, from + left);
                if (!bytes)
                    return -101;
                const int result = target->WriteDataToSource(bytes, piece.target + at, n, nullptr);
                if (result != 0)
                    return result;
            } else if (kernel && sources[i] >= 0) {
                n = io->CopyFileRange(own, sources[i] + at, fd, piece.target + at, std::min(kKernelChunk, left));
                if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                    kernel = false; // not between these two files: through the buffer
                    continue;
                }
                if (n < 0)
                    return -102;
                if (n == 0)
                    return -101; // the file ended early on disk
            } else {
                n = std::min(RSaveJournal::kProgressSlice, left);
                if (file->ReadBytes(piece.position + at, n, buffer, 0) != n)
                    return -101;
                const int result = target->WriteDataToSource(buffer, piece.target + at, n, nullptr);
                if (result != 0)
                    return result;
            }
            at += n;
            done += n;
            // The disk takes what is written while the rest is copied, instead of all of it at the fsync; whole
            // pages only, so that none goes out twice.
            const Rint64 written = (piece.target + at) / page * page;
            if (written - behind >= kWriteBehind) {
                ::sync_file_range(fd, behind, written - behind, SYNC_FILE_RANGE_WRITE);
                behind = written;
            }
            if (!halfway && done * 2 >= total) {
                halfway = true;
                io->Reached(RFileIO::kSaveMidWrite);
            }
            if (progress) {
                progress->UpdateProgress(n);
                if (progress->ProgressCancelled())
                    return -90;
            }
        }
    }
    return 0;
}

// The whole file as pieces in order, each with the offset where its bytes lie in the file's own source on disk,
// or -1 for bytes held elsewhere (memory, a fill, another file).
void CollectPieces(RFile* file, std::vector<Piece>* pieces, std::vector<Rint64>* sources)
{
    Rint64 position = 0;
    RBlock* first = file->GetFirstBlock();
    RBlock* block = first;
    do {
        if (block->size > 0) {
            const Rint64 source = !block->IsLoaded() && block->sourceID == file->GetID() ? block->sourceOffset : -1;
            if (!pieces->empty() && pieces->back().position + pieces->back().length == position &&
                (source < 0) == (sources->back() < 0) &&
                (source < 0 || sources->back() + pieces->back().length == source)) {
                pieces->back().length += block->size;
            } else {
                pieces->push_back({position, position, block->size});
                sources->push_back(source);
            }
        }
        position += block->size;
        block = block->next;
    } while (block != first);
}

// The bytes of file's own source as opened, into target from 0.
int StreamOriginal(RFile* file, RFile* target, RProgress* progress)
{
    const Rint64 size = file->GetSizeAtOpen();
    file->GrabHandle();
    return RSaveJournal::CopySource(file, 0, target, 0, size, progress);
}

// The file a path names after following its links; a link to a missing file gives the name to create.
QString ResolveLinks(const QString& path)
{
    QString current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info;
        if (::lstat(QFile::encodeName(current).constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        const QString next = QFileInfo(current).symLinkTarget();
        if (next.isEmpty())
            return current;
        current = next;
    }
    return current;
}

// The names in an extended-attribute list (each ends with a zero byte).
std::vector<QByteArray> XattrNames(RFileIO* io, int fd, bool* ok)
{
    std::vector<QByteArray> names;
    *ok = true;
    Rint64 size = io->FListXattr(fd, nullptr, 0);
    if (size < 0) {
        // A file system without attributes has none to lose.
        *ok = errno == ENOTSUP;
        return names;
    }
    QByteArray list(qsizetype(size), '\0');
    size = size > 0 ? io->FListXattr(fd, list.data(), size) : 0;
    if (size < 0) {
        *ok = false;
        return names;
    }
    for (const QByteArray& name : list.left(qsizetype(size)).split('\0'))
        if (!name.isEmpty())
            names.push_back(name);
    return names;
}

// Copies every extended attribute of from (ACLs included) to to; false when one cannot be copied or to would
// carry one that from has not (a default ACL of the folder, say), so that the replacement would differ.
bool CopyXattrs(RFileIO* io, int from, int to)
{
    bool ok = false;
    const std::vector<QByteArray> names = XattrNames(io, from, &ok);
    if (!ok)
        return false;
    for (const QByteArray& name : names) {
        const Rint64 size = io->FGetXattr(from, name.constData(), nullptr, 0);
        if (size < 0)
            return false;
        QByteArray value(qsizetype(size), '\0');
        if (size > 0 && io->FGetXattr(from, name.constData(), value.data(), size) != size)
            return false;
        if (io->FSetXattr(to, name.constData(), value.constData(), size) != 0)
            return false;
    }
    const std::vector<QByteArray> made = XattrNames(io, to, &ok);
    return ok && std::all_of(made.begin(), made.end(), [&names](const QByteArray& name) {
               return std::find(names.begin(), names.end(), name) != names.end();
           });
}

} // namespace

int RFile::ReopenHandle(int forWriting)
{
    CloseHandle();
    return OpenHandle(forWriting, 0);
}

int RFile::UnlinkForSave(RProgress* progress)
{
    // Other files and the history read bytes through this one that the save is about to move.
    // Unlinking this file from its own history may drop old records and destroy their stores.
    bool failed = false;
    ForEachOpenFile(
        [&](RFile* file) {
            failed = file->UnlinkFileID(fID, progress) == -1;
            return !failed;
        },
        true);
    if (failed)
        return progress && progress->ProgressCancelled() ? -90 : -105;
    gCache->CalculateUsedRanges();
    return 0;
}

Rint64 RFile::BytesForQuickSave()
{
    std::lock_guard<std::recursive_mutex> lock(fByteLock);
    Rint64 total = 0;
    Rint64 position = 0;
    RBlock* block = fFirstBlock;
    do {
        if (!block->IsLoaded() && block->sourceID == fID && block->sourceOffset != MapLocalToPhysical(position))
            total += block->size;
        position += block->size;
        block = block->next;
    } while (block != fFirstBlock);
    return total;
}

Rint64 RFile::DataBytesForSave()
{
    std::lock_guard<std::recursive_mutex> lock(fByteLock);
    auto* disk = dynamic_cast<RFileUnix*>(this);
    if (disk)
        disk->GrabHandle();
    const int own = disk && fSourceKind == kDiskFile ? disk->GetHandle() : -1;
    Rint64 total = 0;
    RBlock* block = fFirstBlock;
    do {
        const bool onDisk = !block->IsLoaded() && block->sourceID == fID;
        total += onDisk ? RSaveJournal::DataBytes(own, block->sourceOffset, block->size) : block->size;
        block = block->next;
    } while (block != fFirstBlock);
    return total;
}

int RFile::QuickSave(const QString& tempPath, RProgress* progress)
{
    SaveEditLock editLock(this);
    int result = UnlinkForSave(progress);
    if (result != 0)
        return result;
    std::lock_guard<std::recursive_mutex> lock(fByteLock);
    if (progress && progress->ProgressCancelled())
        return -90;
    auto reopenForReading = [this]() {
        if (ReopenHandle(0) != 0 && !HasValidHandle())
            OpenHandle(0, 0);
    };
    if (ReopenHandle(1) != 0) {
        if (!HasValidHandle())
            OpenHandle(0, 0);
        return -104;
    }
    int locked = 0;
    if (fSourceKind == kLogicalDrive || fSourceKind == kPhysicalDrive) {
        locked = LockVolume();
        if (locked < 0) {
            reopenForReading();
            return locked;
        }
    }
    result = SaveInPlace(tempPath.isEmpty() ? QString() : R_GetPathName(tempPath, false), progress);
    if (locked == 1)
        UnlockVolume();
    if (result == 0) {
        CheckFileTime(1);
        // Only a save that succeeded makes the disk hold the current state: every other state now differs from it.
        if (fUndoStack)
            fUndoStack->MarkSaved();
    }
    reopenForReading();
    if (result == 0)
        CheckFileTime(0);
    return result;
}

int RFile::SaveInPlace(const QString& tempFolder, RProgress* progress)
{
    if (fSaveJournal) {
        // A journal kept by a save that could not roll back describes this file too: applied now, so that a
        // second journal never meets it at the next open.
        if (fSaveJournal->RollBack(this, 0, LLONG_MAX) != 0 || fSaveJournal->Remove() != 0)
            return -105;
        PointBack(fSaveJournal.get());
        fSaveJournal.reset();
    }
    const Rint64 size = GetSize();
    struct stat info;
    std::memset(&info, 0, sizeof info);
    const bool identified = StatSource(&info) == 0;
    const Rint64 diskSize = identified && S_ISREG(info.st_mode) ? Rint64(info.st_size) : fSizeAtOpen;

    auto* disk = dynamic_cast<RFileUnix*>(this);
    const int own = disk && fSourceKind == kDiskFile ? disk->GetHandle() : -1;

    // What the rewrite writes, and what the journal keeps: the old bytes of every range written, cut off or
    // moved. A loaded block that still sits on its own bytes needs no write either, and of a memory block only
    // the stretches that differ from the disk are written.
    std::vector<Piece> writes;
    std::vector<RSaveJournal::Range> keep;
    Rint64 position = 0;
    RBlock* block = fFirstBlock;
    do {
        const Rint64 physical = MapLocalToPhysical(position);
        const bool ownBlock = block->sourceID == fID;
        if (block->size > 0 && !(ownBlock && block->sourceOffset == physical)) {
            if (ownBlock && block->sourceOffset + block->size > diskSize)
                return -101; // the file shrank on disk: these bytes are gone
            if (block->IsMemoryBlock() && block->IsLoaded())
                AddChangedStretches(writes, own, block->data.get(), position, physical, block->size, diskSize);
            else
                AddPiece(writes, position, physical, block->size);
            if (ownBlock)
                keep.push_back({block->sourceOffset, block->size});
        }
        position += block->size;
        block = block->next;
    } while (block != fFirstBlock);
    if (writes.empty() && size == diskSize)
        return SetEndOfFile(size);
    for (const Piece& piece : writes) {
        const Rint64 end = std::min(piece.target + piece.length, diskSize);
        if (piece.target < end)
            keep.push_back({piece.target, end - piece.target});
    }
    if (size < diskSize)
        keep.push_back({size, diskSize - size});
    MergeRanges(keep);
    // Process memory does not outlive a crash, so no journal could ever be applied to it: the changed bytes go
    // straight to the process.
    if (fSourceKind == kProcess) {
        std::vector<unsigned char> bytes;
        for (const Piece& piece : writes) {
            bytes.resize(size_t(piece.length));
            if (ReadBytes(piece.position, piece.length, bytes.data(), 1) != piece.length)
                return -101;
            Rint64 written = 0;
            if (WriteDataToSource(bytes.data(), piece.target, piece.length, &written) != 0)
                return -102;
        }
        return 0;
    }
    // Without an identity no journal could be found again after a crash.
    if (!identified)
        return -105;
    // A journal of most of the file plus the rewrite would write it twice; a replacement writes it once.
    Rint64 journalled = 0;
    for (const RSaveJournal::Range& range : keep)
        journalled += range.length;
    if (journalled * 2 > diskSize) {
        const int replaced = SaveByRename(info, progress);
        if (replaced != kJournalRoute)
            return replaced;
    }

    // Bytes of this file that move but are holes on disk become holes at their new place, not zeros written
    // out; found now, before anything of the file is overwritten.
    std::vector<RSaveJournal::Range> holes;
    if (own >= 0) {
        position = 0;
        block = fFirstBlock;
        do {
            const Rint64 physical = MapLocalToPhysical(position);
            // A loaded block of this file still holds its source's bytes (an edit makes it a memory block).
            if (block->size > 0 && block->sourceID == fID && block->sourceOffset != physical) {
                const Rint64 end = block->sourceOffset + block->size;
                for (Rint64 at = block->sourceOffset; at < end;) {
                    Rint64 dataStart = 0;
                    Rint64 dataEnd = 0;
                    RSaveJournal::NextData(own, at, end, &dataStart, &dataEnd);
                    if (dataStart > at)
                        holes.push_back({physical + (at - block->sourceOffset), dataStart - at});
                    at = std::max(dataEnd, dataStart);
                    if (dataStart >= end)
                        break;
                }
            }
            position += block->size;
            block = block->next;
        } while (block != fFirstBlock);
        MergeRanges(holes);
    }

    std::unique_ptr<RSaveJournal> journal;
    std::vector<Piece> byTarget = writes;
    std::sort(byTarget.begin(), byTarget.end(), [](const Piece& a, const Piece& b) { return a.target < b.target; });
    int result = RSaveJournal::Create(this, info, diskSize, size, std::move(keep), byTarget, tempFolder, &journal);
    if (result != 0)
        return result;
    result = journal->Fill(this, progress);
    // A cancel that came while the journal was made is still taken: nothing of the file is overwritten yet. (A
    // small journal reaches the disk in one write, after Fill's own looks at the progress.)
    if (result == 0 && progress && progress->ProgressCancelled())
        result = -90;
    if (result != 0) {
        journal->Remove();
        return result;
    }
    R_GetFileIO()->Reached(RFileIO::kSaveJournalSealed);

    // Blocks out of place read from the journal from now on, loaded or not, so that nothing is read back from
    // bytes already overwritten.
    const int journalID = journal->GetFile()->GetID();
    position = 0;
    block = fFirstBlock;
    do {
        block->savedOffset = -1;
        if (block->sourceID == fID && block->size > 0 && block->sourceOffset != MapLocalToPhysical(position)) {
            block->savedOffset = block->sourceOffset;
            block->sourceID = journalID;
            block->sourceOffset = journal->JournalOffset(block->savedOffset);
        }
        position += block->size;
        block = block->next;
    } while (block != fFirstBlock);

    if (progress)
        progress->CancelEnabled(false);
    Span written;
    result = Stream(this, this, writes, progress, false, &written, holes, own);
    const bool allWritten = result == 0;
    if (result == 0)
        result = SetEndOfFile(size);
    if (result == 0)
        result = SyncSource();
    if (result == 0) {
        R_GetFileIO()->Reached(RFileIO::kSaveInPlaceWritten);
        if (journal->Remove() != 0)
            result = -105;
    }

    position = 0;
    block = fFirstBlock;
    if (result != 0) {
        // Back to the old file; once the disk holds it again the moved blocks read it there.
        const Rint64 from = allWritten ? 0 : written.from;
        const Rint64 to = allWritten ? LLONG_MAX : written.to;
        if (journal->RollBack(this, from, to) == 0 && journal->Remove() == 0) {
            PointBack(journal.get());
        } else {
            // The file on disk is neither old nor new until the journal is applied at the next open; the
            // blocks keep reading the old bytes from it.
            fSaveJournal = std::move(journal);
        }
    } else {
        do {
            const Rint64 physical = MapLocalToPhysical(position);
            if (block->size > 0 && !(block->sourceID == fID && block->sourceOffset == physical)) {
                block->sourceID = fID;
                block->sourceOffset = physical;
                block->fillByte = -1;
            }
            block->savedOffset = -1;
            position += block->size;
            block = block->next;
        } while (block != fFirstBlock);
    }
    if (progress)
        progress->CancelEnabled(true);
    return result;
}

int RFile::SaveByRename(const struct stat& info, RProgress* progress)
{
    // Only a file that a replacement stands in for completely: a regular file with one name, reached by that
    // name itself (a symlink must stay a link, a drive is written where it is), whose folder takes a new name.
    if (fSourceKind != kDiskFile || !dynamic_cast<RFileUnix*>(this) || !S_ISREG(info.st_mode) || info.st_nlink != 1)
        return kJournalRoute;
    // The folder comes from the absolute name: a file opened by a bare name has its folder too.
    const QString path = QFileInfo(fName).absoluteFilePath();
    const QByteArray name = QFile::encodeName(path);
    struct stat named;
    if (::lstat(name.constData(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_dev != info.st_dev ||
        named.st_ino != info.st_ino)
        return kJournalRoute;
    const QString folder = R_GetPathName(path, false);
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return kJournalRoute;

    // Attributes that cannot even be listed might be lost.
    RFileIO* io = R_GetFileIO();
    const int own = static_cast<RFileUnix*>(this)->GetHandle();
    bool listed = false;
    XattrNames(io, own, &listed);
    if (!listed)
        return kJournalRoute;

    std::unique_ptr<RFile> target(RFileFactory::NewFile(kSaveTarget, kDiskFile));
    auto* disk = dynamic_cast<RFileUnix*>(target.get());
    if (!disk || RSaveJournal::CreateSibling(disk, path, 0600) != 0)
        return kJournalRoute;
    const QByteArray sibling = QFile::encodeName(RSaveJournal::SiblingName(path));
    auto dropSibling = [&]() {
        io->Unlink(sibling.constData());
        target.reset();
    };
    // Owner and group first: changing them clears the set-id bits that the mode then puts back.
    const int fd = disk->GetHandle();
    struct stat made;
    bool kept = io->FStat(fd, &made) == 0;
    if (kept && (made.st_uid != info.st_uid || made.st_gid != info.st_gid))
        kept = io->FChown(fd, info.st_uid, info.st_gid) == 0;
    kept = kept && io->FChmod(fd, info.st_mode & 07777) == 0;
    kept = kept && CopyXattrs(io, own, fd);
    if (!kept) {
        dropSibling();
        return kJournalRoute;
    }

    // The file itself is not touched until the rename, so cancelling stays possible and the blocks keep
    // reading their bytes from it.
    std::vector<Piece> pieces;
    std::vector<Rint64> sources;
    CollectPieces(this, &pieces, &sources);
    int result = CopyInto(this, own, target.get(), fd, pieces, sources, progress);
    if (result == 0)
        result = target->SetEndOfFile(GetSize());
    if (result == 0)
        result = target->SyncSource();
    if (result == 0) {
        io->Reached(RFileIO::kSaveBeforeRename);
        if (io->Rename(sibling.constData(), name.constData()) != 0)
            result = -104;
    }
    if (result != 0) {
        dropSibling();
        return result;
    }
    io->Reached(RFileIO::kSaveAfterRename);
    target.reset();
    // The new name is in place; a failed folder sync only leaves its durability to the system.
    RSaveJournal::SyncFolder(folder);

    // From here the name holds the new bytes: the handle follows it (the old file lives on only for processes
    // that still have it open), and every block is the new file's own. Closing the last descriptor of the old
    // file frees its space, which for a big file takes as long as a good part of the copy: that happens aside.
    const int old = static_cast<RFileUnix*>(this)->DetachHandle();
    if (old >= 0)
        std::thread([old]() { ::close(old); }).detach();
    if (OpenHandle(1, 0) != 0)
        OpenHandle(0, 0);
    Rint64 position = 0;
    RBlock* block = fFirstBlock;
    do {
        if (block->size > 0) {
            block->sourceID = fID;
            block->sourceOffset = MapLocalToPhysical(position);
            block->fillByte = -1;
        }
        block->savedOffset = -1;
        position += block->size;
        block = block->next;
    } while (block != fFirstBlock);
    return 0;
}

void RFile::PointBack(RSaveJournal* journal)
{
    const int journalID = journal->GetFile()->GetID();
    RBlock* block = fFirstBlock;
    do {
        if (block->sourceID == journalID) {
            block->sourceID = fID;
            block->sourceOffset = journal->OriginalOffset(block->sourceOffset);
        }
        block->savedOffset = -1;
        block = block->next;
    } while (block != fFirstBlock);
}

int RFile::SaveFile(const QString& path, RProgress* progress)
{
    return ReplaceFile(path, progress, false);
}

int RFile::SaveOriginalToFile(const QString& path, RProgress* progress)
{
    if (fSourceKind != kDiskFile)
        return -98;
    return ReplaceFile(path, progress, true);
}

int RFile::ReplaceFile(const QString& path, RProgress* progress, bool original)
{
    const int kind = RFileFactory::DetermineFileSource(path);
    std::unique_ptr<RFile> target(RFileFactory::NewFile(kSaveTarget, kind));
    if (!target)
        return -98;
    SaveEditLock editLock(this);
    std::lock_guard<std::recursive_mutex> lock(fByteLock);
    auto write = [&]() {
        if (original)
            return StreamOriginal(this, target.get(), progress);
        Span written;
        std::vector<Piece> all;
        if (GetSize() > 0)
            all.push_back({0, 0, GetSize()});
        return Stream(this, target.get(), all, progress, true, &written);
    };

    auto* disk = dynamic_cast<RFileUnix*>(target.get());
    if (kind != kDiskFile || !disk) {
        // A drive cannot be replaced, only written where it is.
        if (target->Create(path, 1) != 0)
            return -104;
        int result = write();
        if (result == 0)
            result = target->SetEndOfFile(-1);
        if (result == 0)
            result = target->SyncSource();
        return result;
    }

    // Never truncated in place: the new bytes go to a sibling that replaces the file only once complete.
    const QString real = QFileInfo(ResolveLinks(path)).absoluteFilePath();
    const QByteArray realName = QFile::encodeName(real);
    RFileIO* io = R_GetFileIO();
    struct stat existing;
    const bool exists = io->Stat(realName.constData(), &existing) == 0;
    if (RSaveJournal::CreateSibling(disk, real, 0666) != 0)
        return -104;
    const QByteArray sibling = QFile::encodeName(RSaveJournal::SiblingName(real));
    const int fd = disk->GetHandle();
    if (exists) {
        // Where permitted the replacement keeps the replaced file's owner and mode.
        if ((existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) &&
            io->FChown(fd, existing.st_uid, existing.st_gid) != 0)
            io->FChown(fd, uid_t(-1), existing.st_gid);
        io->FChmod(fd, existing.st_mode & 07777);
    }
    int result = 0;
    auto* source = dynamic_cast<RFileUnix*>(this);
    if (!original && source && fSourceKind == kDiskFile && source->GrabHandle() >= 0 && source->GetHandle() >= 0) {
        // Bytes still on this file's disk go across as a copy tool copies them, holes staying holes.
        std::vector<Piece> pieces;
        std::vector<Rint64> sources;
        CollectPieces(this, &pieces, &sources);
        result = CopyInto(this, source->GetHandle(), disk, fd, pieces, sources, progress);
        if (result == 0)
            result = disk->SetEndOfFile(GetSize());
    } else {
        result = write();
        if (result == 0)
            result = disk->SetEndOfFile(-1);
    }
    if (result == 0 && exists && fKeepTime) {
        struct stat own;
        if (StatSource(&own) == 0 && own.st_dev == existing.st_dev && own.st_ino == existing.st_ino) {
            const struct timespec times[2] = {existing.st_atim, existing.st_mtim};
            io->FUTimens(fd, times);
        }
    }
    if (result == 0)
        result = disk->SyncSource();
    if (result == 0) {
        io->Reached(RFileIO::kSaveBeforeRename);
        if (io->Rename(sibling.constData(), realName.constData()) != 0)
            result = -104;
    }
    if (result != 0) {
        io->Unlink(sibling.constData());
        return result;
    }
    io->Reached(RFileIO::kSaveAfterRename);
    // A journal kept for the file just replaced would only roll back some other file under its identity.
    struct stat own;
    if (fSaveJournal && exists && StatSource(&own) == 0 && own.st_dev == existing.st_dev &&
        own.st_ino == existing.st_ino)
        fSaveJournal->Remove();
    // The new name is in place; a failed folder sync only leaves its durability to the system.
    RSaveJournal::SyncFolder(R_GetPathName(real, false));
    return 0;
}

int RFile::ReopenFile(int clear)
{
    if (clear) {
        if (fUndoStack)
            fUndoStack->Clear();
        if (fModifiedRanges)
            fModifiedRanges->Clear();
    }
    ClearFile();
    // Nothing reads through a kept journal any more; its file stays for Open to apply.
    fSaveJournal.reset();
    CloseFile();
    return Open(fName, fReadOnly);
}

QString RFile::GetSaveAsSelectionFilename(Rint64 start, Rint64 size, int hex)
{
    QString base = GetSaveAsFilename();
    if (size <= 0)
        return base;
    const QString extension = R_GetExtension(base);
    base.chop(extension.size());
    if (hex)
        return base + QLatin1Char('_') + QString::number(start, 16).toUpper() + QStringLiteral("h_") +
               QString::number(size, 16).toUpper() + QLatin1Char('h') + extension;
    return base + QLatin1Char('_') + QString::number(start) + QLatin1Char('_') + QString::number(size) + extension;
}
