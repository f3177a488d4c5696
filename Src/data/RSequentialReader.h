#pragma once

#include "RTypes.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

class RFile;
class RFileUnix;

// Reads a byte range of a file once from front to back for a whole-file pass (checksums, histogram, compare,
// export) in bounded memory: a small ring of large buffers, filled ahead by a thread of its own. Bytes on disk
// come with one pread per run of source pieces, loaded and memory pieces are copied from their blocks and fill
// pieces written out, so the block cache is neither filled nor reordered by the pass. Ranges to leave out make
// the stream shorter: the buffers then hold only the bytes kept, back to back.
//
// Threads: one thread calls Acquire (or Next); Release may come from any thread. The caller must not hold the
// file's byte lock while it waits in Acquire, since the filling thread takes that lock for each buffer: only to
// walk the pieces and copy those in memory; the disk runs are read after it is let go, so that readers side by
// side over one file (the histogram's workers) do not wait for each other's reads. An edit of the range during
// the pass shows from the next buffer on; a file cut shorter than the range ends the pass with an error.
class RSequentialReader
{
public:
    struct Options
    {
        // Buffers in the ring: the most the consumer may hold at once, plus the one being filled.
        int buffers = 4;
        Rint64 bufferSize = Rint64(1) << 20;
        // Off, Acquire fills a buffer itself (for callers that already run many readers side by side).
        bool readAhead = true;
    };

    // A filled buffer: bytes [offset, offset + size) of the stream, valid until released.
    struct Span
    {
        const unsigned char* data = nullptr;
        Rint64 size = 0;
        Rint64 offset = 0;
        int slot = -1;
    };

    // skip: sorted, disjoint [begin, end) file ranges left out of the stream; they may reach outside the range.
    RSequentialReader(RFile* file, Rint64 start, Rint64 size, std::vector<std::pair<Rint64, Rint64>> skip = {});
    RSequentialReader(RFile* file, Rint64 start, Rint64 size, std::vector<std::pair<Rint64, Rint64>> skip,
                      const Options& options);
    ~RSequentialReader();
    RSequentialReader(const RSequentialReader&) = delete;
    RSequentialReader& operator=(const RSequentialReader&) = delete;

    // Waits for the next buffer in stream order; false at the end, after a read error or after Stop. With every
    // buffer held it waits for a release from another thread (without read-ahead it returns false instead).
    bool Acquire(Span* span);
    void Release(const Span& span);
    // For a consumer that holds one buffer at a time: releases span's buffer (if any) and acquires the next.
    bool Next(Span* span);
    // Ends the filling early; a waiting Acquire returns false.
    void Stop();

    // 0, or -1 when a read came back short or the file no longer holds the range.
    int GetError() const;
    // The bytes the stream yields: the range less what is left out of it.
    Rint64 GetStreamSize() const { return fStreamSize; }
    // The buffers in the ring: the most spans out at once.
    int GetBufferCount() const { return int(fBuffers.size()); }

    // Passes longer than this drop the pages they have read from the page cache behind them, so that one pass
    // over a huge file does not push out every other file's pages. Tests lower it.
    static Rint64 GetDropBehindBytes();
    static void SetDropBehindBytes(Rint64 bytes);

private:
    void Init(Rint64 start, Rint64 size, std::vector<std::pair<Rint64, Rint64>> skip);
    void FillLoop();
    // Fills slot with the next bytes of the stream; the count, or -1 on error.
    Rint64 FillSlot(int slot);
    // A stretch of a source that a buffer takes, to be read after the byte lock is let go.
    struct DiskRun
    {
        int descriptor = -1;
        int sourceID = -1;
        Rint64 offset = 0;
        Rint64 count = 0;
        unsigned char* out = nullptr;
    };

    // Copies [position, position + count) of the file into out; 0 or -1.
    int ReadRange(Rint64 position, Rint64 count, unsigned char* out);
    // The locked part of ReadRange: memory and fill pieces are copied, disk runs noted in fRuns.
    int WalkRange(Rint64 position, Rint64 count, unsigned char* out);
    // A source run under the byte lock: noted for later with a descriptor of its own, or read at once.
    int TakeSource(int sourceID, Rint64 offset, Rint64 count, unsigned char* out);
    // The buffer's own descriptor on a disk source, made at its first run; -1 when none can be made.
    int DescriptorFor(int sourceID, RFileUnix* disk);
    int ReadRun(const DiskRun& run);

    RFile* fFile;
    Options fOptions;
    std::vector<std::unique_ptr<unsigned char[]>> fStorage;
    std::vector<unsigned char*> fBuffers;
    Rint64 fStreamSize = 0;
    bool fDropBehind = false;

    // The filling side's position, touched only by whoever fills (the thread, or Acquire without read-ahead).
    Rint64 fPosition = 0;
    Rint64 fEnd = 0;
    Rint64 fStreamFilled = 0;
    std::vector<std::pair<Rint64, Rint64>> fSkip;
    size_t fNextSkip = 0;
    // Sources already told that they are read in order.
    std::set<int> fAdvised;
    // The disk runs of the buffer being filled, and its descriptors: one per source, whatever its runs.
    std::vector<DiskRun> fRuns;
    std::vector<std::pair<int, int>> fDescriptors; // source, descriptor

    // Guarded by fLock.
    mutable std::mutex fLock;
    std::condition_variable fChanged;
    std::deque<int> fFree;
    std::deque<std::pair<int, Rint64>> fReady; // slot, bytes
    Rint64 fStreamAcquired = 0;
    int fError = 0;
    bool fFillDone = false;
    bool fStop = false;

    std::thread fThread;
};
