#include "RCache.h"

#include "RBlock.h"
#include "REngineIntegrity.h"
#include "RFile.h"
#include "RFileFactory.h"
#include "RMessages.h"
#include "RProgress.h"
#include "RRangeList.h"
#include "RSettings.h"
#include "RStandardPaths.h"
#include "RUtilCore.h"
#include "RUtilFile.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

RCache* gCache = nullptr;

namespace {

constexpr int kMaxSwapFiles = 100;

} // namespace

RCache::RCache() : fUsedRanges(std::make_unique<RRangeList>(1)) {}

RCache::~RCache()
{
    CloseSwapFile();
}

RBlock*& RCache::HeadOf(const RBlock* block)
{
    return block->cacheTrial ? fTrialHead : fHead;
}

void RCache::Link(RBlock* block, RBlock*& head)
{
    if (!head) {
        block->cacheNext = block->cachePrevious = block;
    } else {
        block->cacheNext = head;
        block->cachePrevious = head->cachePrevious;
        head->cachePrevious->cacheNext = block;
        head->cachePrevious = block;
    }
    head = block;
}

void RCache::Unlink(RBlock* block)
{
    RBlock*& head = HeadOf(block);
    if (block == head)
        head = block->cacheNext == block ? nullptr : block->cacheNext;
    block->cachePrevious->cacheNext = block->cacheNext;
    block->cacheNext->cachePrevious = block->cachePrevious;
    block->cacheNext = block->cachePrevious = nullptr;
}

void RCache::MoveToTop(RBlock* block, bool makeRoom)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    block->cacheStamp = ++fClock;
    if (block->IsInCache()) {
        RBlock*& head = HeadOf(block);
        if (block != head) {
            Unlink(block);
            Link(block, head);
        }
        return;
    }
    block->cacheTrial = false;
    fBytesInMemory += block->size;
    // Room is made before the block joins, so that it and both heads stay.
    if (makeRoom)
        Update();
    Link(block, fHead);
}

void RCache::EnterRead(RBlock* block)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    if (block->IsInCache()) {
        MoveToTop(block);
        return;
    }
    const bool wantedTwice = block->cacheReleasedAt >= 0 && fTrialReleased - block->cacheReleasedAt <= 2 * fTrialLimit;
    if (wantedTwice) {
        MoveToTop(block);
        return;
    }
    block->cacheStamp = ++fClock;
    block->cacheTrial = true;
    fBytesInMemory += block->size;
    fTrialBytes += block->size;
    Update();
    Link(block, fTrialHead);
}

void RCache::Keep(RBlock* block)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    if (!block->cacheTrial)
        return;
    RemoveBlock(block);
    MoveToTop(block, false);
}

void RCache::EnterPiece(RBlock* piece, const RBlock* whole)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    piece->cacheStamp = ++fClock;
    piece->cacheTrial = whole->cacheTrial;
    fBytesInMemory += piece->size;
    if (piece->cacheTrial)
        fTrialBytes += piece->size;
    Link(piece, HeadOf(piece));
}

void RCache::RemoveBlock(RBlock* block)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    if (!block->IsInCache())
        return;
    fBytesInMemory -= block->size;
    if (block->cacheTrial)
        fTrialBytes -= block->size;
    Unlink(block);
    block->cacheTrial = false;
}

void RCache::ReleaseDownTo(Rint64 target, bool trialOnly)
{
    Rint64& count = trialOnly ? fTrialBytes : fBytesInMemory;
    // The block used last, which its caller may still be reading, is never released.
    const RBlock* newest = GetHead();
    const auto tailOf = [newest](RBlock* head) {
        return head && head->cachePrevious != newest ? head->cachePrevious : nullptr;
    };
    // Each walk ends at its ring's head as it is now: blocks moved to the kept ring on the way join in front of it.
    const RBlock* keptHead = fHead;
    const RBlock* trialHead = fTrialHead;
    RBlock* kept = trialOnly ? nullptr : tailOf(fHead);
    RBlock* trial = tailOf(fTrialHead);
    while (count > target && (kept || trial)) {
        const bool fromTrial = trial && (!kept || trial->cacheStamp < kept->cacheStamp);
        RBlock*& cursor = fromTrial ? trial : kept;
        RBlock* block = cursor;
        RBlock* newer = block->cachePrevious;
        cursor = block == (fromTrial ? trialHead : keptHead) || newer == newest ? nullptr : newer;
        // Never wait for a file's lock here: the cache lock is the inner one. A file busy on another thread
        // (this thread's own files lock recursively) keeps its blocks for now.
        std::unique_lock<std::recursive_mutex> fileLock(block->file->GetByteLock(), std::try_to_lock);
        if (!fileLock.owns_lock())
            continue;
        if (fromTrial && block->IsMemoryBlock()) {
            // Turned into memory bytes by hand since it was read: they cannot be read again.
            Keep(block);
            continue;
        }
        const Rint64 size = block->size;
        if (block->Release() != 0)
            break;
        if (fromTrial) {
            block->cacheReleasedAt = fTrialReleased;
            fTrialReleased += size;
        }
    }
}

int RCache::Update()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    if (fTrialBytes > fTrialLimit)
        ReleaseDownTo(fTrialLimit, true);
    if (fBytesInMemory > fMemLimit)
        ReleaseDownTo(fMemLimit - kReleaseMargin, false);
    return 0;
}

Rint64 RCache::ComputeMemLimit(int percentMode, int percent, int megabytes, Ruint64 physicalMemory)
{
    Rint64 limit;
    if (percentMode)
        limit = Rint64((unsigned __int128)physicalMemory * unsigned(std::max(percent, 0)) / 100);
    else
        limit = Rint64(std::max(megabytes, 0)) << 20;
    return std::max(limit, kMinLimit);
}

void RCache::CalculateMemLimit()
{
    SetMemLimit(ComputeMemLimit(gSettings->memPercentMode, gSettings->memPercent, gSettings->memMegabytes,
                                R_GetPhysicalMemorySize()));
}

int RCache::CalculateUsedRanges()
{
    fUsedRanges->Clear();
    RFile::ForEachOpenFile([](RFile* file) {
        file->CalculateUsedRanges();
        return true;
    });
    return 0;
}

int RCache::AddToSwap(RBlock* block, RProgress* progress)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    if (!fSwapFile && OpenSwapFile() != 0)
        return -1;

    Rint64 place = 0;
    {
        RRangeList::Locker rangesLock(*fUsedRanges);
        const int count = fUsedRanges->GetCount();
        if (count > 0 && fUsedRanges->Get(0)->start < block->size) {
            place = fUsedRanges->Get(count - 1)->End();
            for (int i = 0; i + 1 < count; ++i) {
                if (fUsedRanges->Get(i + 1)->start - fUsedRanges->Get(i)->End() >= block->size) {
                    place = fUsedRanges->Get(i)->End();
                    break;
                }
            }
        }
    }
    fUsedRanges->ChangeBytes(place, block->size, RTextColor(), true);

    const int result = block->Write(place, fSwapFile, progress);
    if (progress && progress->cancelState.load() != 0) {
        fUsedRanges->ClearBytes(place, block->size);
        return -1;
    }
    if (result != 0) {
        fUsedRanges->ClearBytes(place, block->size);
        if (fFirstWriteError) {
            fFirstWriteError = 0;
            R_ShowError(QStringLiteral("Could not write to swap file in directory '") + gSettings->GetSwapDirectory(1) +
                        QStringLiteral("'. The disk may be full."));
        } else {
            R_ShowStatusWarning(QStringLiteral("Could not write to swap. Disk may be full."));
        }
        if (progress)
            progress->cancelState = 1;
        return result;
    }
    block->sourceID = 0;
    block->sourceOffset = place;
    block->fillByte = -1;
    return 0;
}

int RCache::OpenSwapFile()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    if (fSwapFile)
        return 0;
    DeleteSwapFiles();
    const QString dir = gSettings->GetSwapDirectory(1);
    if (!dir.isEmpty() && !R_DirectoryExists(dir)) {
        // The default lies in a folder every user shares: it must be ours alone.
        if (gSettings->IsDefaultSwapDirectory())
            RStandardPaths::PreparePrivateDir(dir);
        else
            R_ForceDirectories(dir);
    }
    if (dir.isEmpty() || !R_DirectoryExists(dir)) {
        R_ShowError(QStringLiteral("Could not open directory for swap file '") + dir + QStringLiteral("'."));
        return -1;
    }
    RFile* file = RFileFactory::NewFile(RFile::kSwapFile, RFile::kDiskFile);
    for (int n = 0; n < kMaxSwapFiles && !file->HasValidHandle(); ++n)
        file->Create(SwapFilename(n), 1);
    if (!file->HasValidHandle()) {
        const QString text = QStringLiteral("Could not open swap file in directory '") + dir + QStringLiteral("'.");
        if (fFirstOpenError) {
            fFirstOpenError = 0;
            R_ShowError(text);
        } else {
            R_ShowStatusWarning(text);
        }
        delete file;
        return -1;
    }
    fSwapFile = file;
    fSwapFileName = file->GetName();
    return 0;
}

int RCache::CloseSwapFile()
{
    std::unique_lock<std::recursive_mutex> lock(fLock);
    if (fSwapFile) {
        fSwapFile->CloseHandle();
        delete fSwapFile;
        fSwapFile = nullptr;
        R_DeleteFile(fSwapFileName);
        fSwapFileName.clear();
        fUsedRanges->Clear();
    }
    lock.unlock();
    DeleteSwapFiles();
    return 0;
}

int RCache::DeleteSwapFiles()
{
    int last = 0;
    for (int n = 0; n < kMaxSwapFiles && n <= last + 4; ++n) {
        const QByteArray name = QFile::encodeName(SwapFilename(n));
        const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A file another running instance holds is its live swap file: leave it, but look past it.
        last = n;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(name.constData());
        ::close(fd);
    }
    return 0;
}

QString RCache::SwapFilename(int n) const
{
    return gSettings->GetSwapDirectory(1) + QStringLiteral("/zyqswap.%1").arg(n, 3, 10, QLatin1Char('0'));
}

void RCache::AdjustBytes(Rint64 delta, const RBlock* block)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    fBytesInMemory += delta;
    if (block && block->cacheTrial)
        fTrialBytes += delta;
}

Rint64 RCache::GetBytesInMemory() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fBytesInMemory;
}

Rint64 RCache::GetMemLimit() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fMemLimit;
}

void RCache::SetMemLimit(Rint64 limit)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    fMemLimit = limit;
}

Rint64 RCache::GetTrialBytes() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fTrialBytes;
}

Rint64 RCache::GetTrialLimit() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fTrialLimit;
}

void RCache::SetTrialLimit(Rint64 limit)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    fTrialLimit = limit;
}

RBlock* RCache::GetHead() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    if (!fHead || !fTrialHead)
        return fHead ? fHead : fTrialHead;
    return fHead->cacheStamp > fTrialHead->cacheStamp ? fHead : fTrialHead;
}

RFile* RCache::GetSwapFile() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fSwapFile;
}

QString RCache::GetSwapFileName() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    return fSwapFileName;
}

std::string RCache::CheckIntegrity() const
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    Rint64 bytes = 0;
    Rint64 trialBytes = 0;
    int blocks = 0;
    for (const RBlock* head : {fHead, fTrialHead}) {
        if (!head)
            continue;
        const bool trial = head == fTrialHead;
        const RBlock* block = head;
        do {
            if (!block->cacheNext || block->cacheNext->cachePrevious != block)
                return "the cache ring is broken after block " + std::to_string(blocks);
            if (!block->IsLoaded())
                return "block " + std::to_string(blocks) + " of the cache ring has no bytes";
            if (!block->file)
                return "block " + std::to_string(blocks) + " of the cache ring has no file";
            if (block->cacheTrial != trial)
                return "block " + std::to_string(blocks) + " of the cache ring is marked for the other ring";
            bytes += block->size;
            trialBytes += trial ? block->size : 0;
            ++blocks;
            block = block->cacheNext;
        } while (block != head);
    }
    if (bytes != fBytesInMemory)
        return "the cache counts " + std::to_string(fBytesInMemory) + " bytes, its ring holds " + std::to_string(bytes);
    if (trialBytes != fTrialBytes)
        return "the cache counts " + std::to_string(fTrialBytes) + " bytes on trial, its ring holds " +
               std::to_string(trialBytes);
    // Room is made only when a block enters, and edits that grow loaded blocks between two loads are not
    // followed: the count may pass the limit a little, but never by the margin a release leaves below it.
    if (bytes > fMemLimit + kReleaseMargin)
        return "the cache holds " + std::to_string(bytes) + " bytes, far over its limit of " +
               std::to_string(fMemLimit);
    if (trialBytes > fTrialLimit + kReleaseMargin)
        return "the cache holds " + std::to_string(trialBytes) + " bytes on trial, far over their limit of " +
               std::to_string(fTrialLimit);
    return R_CheckRangeList(*fUsedRanges, -1, "used swap");
}
