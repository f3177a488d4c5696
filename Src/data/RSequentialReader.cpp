#include "RSequentialReader.h"

#include "RBlock.h"
#include "RFile.h"
#include "RFileIO.h"
#include "RFileUnix.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Buffers are aligned for the word views of the block hashes and for the kernel's copy.
constexpr size_t kAlignment = 4096;

Rint64 DefaultDropBehind()
{
    // A quarter of physical memory: below that a pass may leave the file warm for the next one.
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return Rint64(1) << 32;
    return Rint64(pages) * pageSize / 4;
}

std::atomic<Rint64> sDropBehindBytes{-1};

} // namespace

Rint64 RSequentialReader::GetDropBehindBytes()
{
    Rint64 bytes = sDropBehindBytes.load();
    if (bytes < 0) {
        bytes = DefaultDropBehind();
        sDropBehindBytes = bytes;
    }
    return bytes;
}

void RSequentialReader::SetDropBehindBytes(Rint64 bytes)
{
    sDropBehindBytes = bytes;
}

RSequentialReader::RSequentialReader(RFile* file, Rint64 start, Rint64 size,
                                     std::vector<std::pair<Rint64, Rint64>> skip)
    : fFile(file)
{
    Init(start, size, std::move(skip));
}

RSequentialReader::RSequentialReader(RFile* file, Rint64 start, Rint64 size,
                                     std::vector<std::pair<Rint64, Rint64>> skip, const Options& options)
    : fFile(file), fOptions(options)
{
    Init(start, size, std::move(skip));
}

void RSequentialReader::Init(Rint64 start, Rint64 size, std::vector<std::pair<Rint64, Rint64>> skip)
{
    fOptions.buffers = std::max(fOptions.buffers, 1);
    fOptions.bufferSize = std::max<Rint64>(fOptions.bufferSize, 64);
    start = std::max<Rint64>(start, 0);
    size = std::max<Rint64>(size, 0);
    fPosition = start;
    fEnd = start + size;
    // Only what lies inside the range, so that the stream's size is known before the first read.
    fStreamSize = size;
    for (const auto& [begin, end] : skip) {
        const Rint64 from = std::max(begin, start);
        const Rint64 to = std::min(end, fEnd);
        if (to > from) {
            fSkip.emplace_back(from, to);
            fStreamSize -= to - from;
        }
    }
    fDropBehind = size > GetDropBehindBytes();

    const Rint64 wanted = std::max<Rint64>(std::min(fOptions.bufferSize, fStreamSize), 64);
    const size_t bytes = (size_t(wanted) + kAlignment - 1) / kAlignment * kAlignment;
    const int count = int(std::min<Rint64>(fOptions.buffers, std::max<Rint64>(1, (fStreamSize + wanted - 1) / wanted)));
    for (int i = 0; i < count; ++i) {
        fStorage.emplace_back(new unsigned char[bytes + kAlignment]);
        auto address = reinterpret_cast<uintptr_t>(fStorage.back().get());
        address = (address + kAlignment - 1) / kAlignment * kAlignment;
        fBuffers.push_back(reinterpret_cast<unsigned char*>(address));
        fFree.push_back(i);
    }
    fOptions.bufferSize = wanted;
    if (!fFile) {
        fError = -1;
        fFillDone = true;
        return;
    }
    if (fStreamSize <= 0) {
        fFillDone = true;
        return;
    }
    // A stream of one buffer has nothing to read ahead of: a thread would only cost its start.
    if (fStreamSize <= fOptions.bufferSize)
        fOptions.readAhead = false;
    if (fOptions.readAhead)
        fThread = std::thread([this] { FillLoop(); });
}

RSequentialReader::~RSequentialReader()
{
    Stop();
    if (fThread.joinable())
        fThread.join();
}

void RSequentialReader::Stop()
{
    std::lock_guard<std::mutex> guard(fLock);
    fStop = true;
    fChanged.notify_all();
}

int RSequentialReader::GetError() const
{
    std::lock_guard<std::mutex> guard(fLock);
    return fError;
}

void RSequentialReader::FillLoop()
{
    for (;;) {
        int slot = -1;
        {
            std::unique_lock<std::mutex> guard(fLock);
            fChanged.wait(guard, [this] { return fStop || !fFree.empty(); });
            if (fStop)
                break;
            slot = fFree.front();
            fFree.pop_front();
        }
        const Rint64 got = FillSlot(slot);
        std::lock_guard<std::mutex> guard(fLock);
        if (got < 0) {
            fError = -1;
            fFree.push_back(slot);
        } else {
            fReady.emplace_back(slot, got);
        }
        if (got < 0 || fStreamFilled >= fStreamSize)
            fFillDone = true;
        fChanged.notify_all();
        if (fFillDone)
            break;
    }
    std::lock_guard<std::mutex> guard(fLock);
    fFillDone = true;
    fChanged.notify_all();
}

bool RSequentialReader::Acquire(Span* span)
{
    *span = Span();
    std::unique_lock<std::mutex> guard(fLock);
    if (!fOptions.readAhead) {
        // Without the filling thread nobody else can fill: with every buffer held, the wait would never end.
        if (fStop || fError != 0 || fFillDone || fFree.empty())
            return false;
        const int slot = fFree.front();
        fFree.pop_front();
        guard.unlock();
        const Rint64 got = FillSlot(slot);
        guard.lock();
        if (got < 0) {
            fError = -1;
            fFree.push_back(slot);
            fFillDone = true;
            return false;
        }
        if (fStreamFilled >= fStreamSize)
            fFillDone = true;
        fReady.emplace_back(slot, got);
    }
    fChanged.wait(guard, [this] { return fStop || !fReady.empty() || fFillDone; });
    // After an error the bytes already read are not handed out: the pass fails as a whole.
    if (fStop || fError != 0 || fReady.empty())
        return false;
    const auto [slot, got] = fReady.front();
    fReady.pop_front();
    span->data = fBuffers[size_t(slot)];
    span->size = got;
    span->offset = fStreamAcquired;
    span->slot = slot;
    fStreamAcquired += got;
    return true;
}

void RSequentialReader::Release(const Span& span)
{
    if (span.slot < 0)
        return;
    std::lock_guard<std::mutex> guard(fLock);
    fFree.push_back(span.slot);
    fChanged.notify_all();
}

bool RSequentialReader::Next(Span* span)
{
    Release(*span);
    return Acquire(span);
}

Rint64 RSequentialReader::FillSlot(int slot)
{
    unsigned char* out = fBuffers[size_t(slot)];
    const Rint64 want = std::min(fOptions.bufferSize, fStreamSize - fStreamFilled);
    Rint64 filled = 0;
    while (filled < want) {
        Rint64 count = want - filled;
        Rint64 after = fPosition + count;
        if (fNextSkip < fSkip.size() && fSkip[fNextSkip].first < fPosition + count) {
            count = fSkip[fNextSkip].first - fPosition;
            after = fSkip[fNextSkip].second;
            ++fNextSkip;
        }
        if (count > 0 && ReadRange(fPosition, count, out + filled) != 0)
            return -1;
        filled += std::max<Rint64>(count, 0);
        fPosition = after;
    }
    fStreamFilled += filled;
    return filled;
}

int RSequentialReader::ReadRange(Rint64 position, Rint64 count, unsigned char* out)
{
    int result = WalkRange(position, count, out);
    for (const DiskRun& run : fRuns)
        if (result == 0 && ReadRun(run) != 0)
            result = -1;
    for (const auto& [source, descriptor] : fDescriptors)
        ::close(descriptor);
    fRuns.clear();
    fDescriptors.clear();
    return result;
}

int RSequentialReader::WalkRange(Rint64 position, Rint64 count, unsigned char* out)
{
    // The pieces of the whole buffer under one hold of the byte lock, so that it shows the file as it was at one
    // moment. A disk run is read later through a descriptor of its own, which stays valid whatever becomes of
    // the source meanwhile.
    std::lock_guard<std::recursive_mutex> lock(fFile->GetByteLock());
    if (position < 0 || position + count > fFile->GetSize())
        return -1;
    RBlock* block = fFile->FindBlock(position);
    Rint64 begin = block->GetPosition();
    Rint64 done = 0;
    while (done < count) {
        const Rint64 at = position + done;
        while (at >= begin + block->size) {
            begin += block->size;
            block = block->next;
        }
        Rint64 length = std::min(count - done, begin + block->size - at);
        if (block->IsLoaded()) {
            std::memcpy(out + done, block->data.get() + (at - begin), size_t(length));
        } else if (block->sourceID >= 0) {
            // Neighbouring pieces that continue the same source are read with the same call.
            const int source = block->sourceID;
            const Rint64 offset = block->sourceOffset + (at - begin);
            Rint64 runBegin = begin;
            RBlock* run = block;
            while (done + length < count) {
                RBlock* next = run->next;
                const Rint64 nextBegin = runBegin + run->size;
                if (next->IsLoaded() || next->sourceID != source || next->sourceOffset != run->sourceOffset + run->size)
                    break;
                runBegin = nextBegin;
                run = next;
                length = std::min(count - done, runBegin + run->size - at);
            }
            if (TakeSource(source, offset, length, out + done) != 0)
                return -1;
            block = run;
            begin = runBegin;
        } else if (block->fillByte >= 0) {
            std::memset(out + done, block->fillByte, size_t(length));
        } else {
            return -1;
        }
        done += length;
    }
    return 0;
}

int RSequentialReader::TakeSource(int sourceID, Rint64 offset, Rint64 count, unsigned char* out)
{
    RFile* source = RFile::GetFileByID(sourceID);
    if (!source)
        return -1;
    source->GrabHandle();
    auto* disk = dynamic_cast<RFileUnix*>(source);
    if (disk && !disk->InsideHole(offset, count)) {
        const int descriptor = DescriptorFor(sourceID, disk);
        if (descriptor >= 0) {
            fRuns.push_back({descriptor, sourceID, offset, count, out});
            return 0;
        }
    }
    // Holes, and sources without a descriptor (drives, processes), are served by the source itself.
    return source->ReadDataFromSource(out, offset, count, nullptr) == 0 ? 0 : -1;
}

int RSequentialReader::DescriptorFor(int sourceID, RFileUnix* disk)
{
    for (const auto& [source, descriptor] : fDescriptors)
        if (source == sourceID)
            return descriptor;
    const int descriptor = disk->DuplicateHandle();
    if (descriptor >= 0)
        fDescriptors.emplace_back(sourceID, descriptor);
    return descriptor;
}

int RSequentialReader::ReadRun(const DiskRun& run)
{
    if (fAdvised.insert(run.sourceID).second)
        ::posix_fadvise(run.descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (R_PReadFully(run.descriptor, run.out, run.count, run.offset) != run.count)
        return -1;
    // The bytes are in the buffer now; the pages behind them are not needed again by this pass.
    if (fDropBehind)
        ::posix_fadvise(run.descriptor, run.offset, run.count, POSIX_FADV_DONTNEED);
    return 0;
}
