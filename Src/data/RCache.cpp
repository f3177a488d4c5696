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

void RCache::Unlink(RBlock* block)
{
    block->cachePrevious->cacheNext = block->cacheNext;
    block->cacheNext->cachePrevious = block->cachePrevious;
    block->cacheNext = block->cachePrevious = nullptr;
}

void RCache::MoveToTop(RBlock* block, bool makeRoom)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    if (block == fHead)
        return;
    if (block->IsInCache()) {
        Unlink(block);
    } else {
        fBytesInMemory += block->size;
        if (makeRoom)
            Update();
    }
    if (!fHead) {
        block->cacheNext = block->cachePrevious = block;
    } else {
        block->cacheNext = fHead;
        block->cachePrevious = fHead->cachePrevious;
        fHead->cachePrevious->cacheNext = block;
        fHead->cachePrevious = block;
    }
    fHead = block;
}

void RCache::RemoveBlock(RBlock* block)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    if (!block->IsInCache())
        return;
    if (block == fHead)
        fHead = block->cacheNext == block ? nullptr : block->cacheNext;
    Unlink(block);
    fBytesInMemory -= block->size;
}

int RCache::Update()
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    if (fBytesInMemory <= fMemLimit || !fHead || fHead->cacheNext == fHead)
        return 0;
    const Rint64 target = fMemLimit - kReleaseMargin;
    RBlock* block = fHead->cachePrevious;
    while (block != fHead && fBytesInMemory > target) {
        RBlock* newer = block->cachePrevious;
        // Never wait for a file's lock here: the cache lock is the inner one. A file busy on another thread
        // (this thread's own files lock recursively) keeps its blocks for now.
        std::unique_lock<std::recursive_mutex> fileLock(block->file->GetByteLock(), std::try_to_lock);
        if (fileLock.owns_lock() && block->Release() != 0)
            break;
        block = newer;
    }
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

void RCache::AdjustBytes(Rint64 delta)
{
    std::lock_guard<std::recursive_mutex> lock(fLock);
    fBytesInMemory += delta;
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
    int blocks = 0;
    if (fHead) {
        const RBlock* block = fHead;
        do {
            if (!block->cacheNext || block->cacheNext->cachePrevious != block)
                return "the cache ring is broken after block " + std::to_string(blocks);
            if (!block->IsLoaded())
                return "block " + std::to_string(blocks) + " of the cache ring has no bytes";
            if (!block->file)
                return "block " + std::to_string(blocks) + " of the cache ring has no file";
            bytes += block->size;
            ++blocks;
            block = block->cacheNext;
        } while (block != fHead);
    }
    if (bytes != fBytesInMemory)
        return "the cache counts " + std::to_string(fBytesInMemory) + " bytes, its ring holds " + std::to_string(bytes);
    // Room is made only when a block enters, and edits that grow loaded blocks between two loads are not
    // followed: the count may pass the limit a little, but never by the margin a release leaves below it.
    if (bytes > fMemLimit + kReleaseMargin)
        return "the cache holds " + std::to_string(bytes) + " bytes, far over its limit of " +
               std::to_string(fMemLimit);
    return R_CheckRangeList(*fUsedRanges, -1, "used swap");
}
