#pragma once

#include "RTypes.h"
#include "RWorkQueue.h"

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <tree_sitter/api.h>
#include <vector>

class RSyntaxRange;
class RWideNodes;

// The one background thread that parses the syntax pieces of all documents, newest request first, and then queues
// the injected languages it finds in the changed bytes. A new piece made for a window near its start is first parsed
// up to a margin past the window and that tree installed for painting (documents hear of it through their queued
// onFirstBytesParsed), then parsed whole.
//
// Threads: StartParsing is called by the main thread (edits) and by this thread (injections); StopParsing by the
// main thread before it frees a piece; WaitIdle by tests and benchmarks; everything else runs on this thread. It
// never touches a widget: documents hear of a finished parse through their queued onParseFinished. A parse reads
// and writes the live tree of its piece only under the piece's lock, to copy it and to install the result; it
// parses and queries copies of its own.
class RThreadParse : public RWorkQueueThread<RSyntaxRange>
{
public:
    RThreadParse();
    ~RThreadParse() override;

    void StartParsing(RSyntaxRange* range) { Queue(range); }
    // Removes the piece from the queue and gives up a parse of it in progress, waiting until it has stopped.
    void StopParsing(RSyntaxRange* range);
    int ParseRange(RSyntaxRange* range);
    int ParseInjections(RSyntaxRange* range, Rint64 start, Rint64 end);
    static void ComputeExtents(const TSRange* ranges, uint32_t count, Rint64 base, Rint64* start, Rint64* end);
    // The input callback's buffer: one parse reads at a time, on this thread.
    unsigned char* GetBuffer() { return fBuffer.get(); }
    static constexpr int kBufferSize = 0x10000;
    // Microseconds of this thread's processor time a parse may take before it is given up; 0 for no limit. A parse
    // runs in slices (kSliceMicros of wall time): between them the newer requests are served, and a loaded machine,
    // which stretches a slice's wall time, does not bring the give-up nearer.
    void SetTimeout(uint64_t micros) { fTimeout = micros; }
    static constexpr uint64_t kDefaultTimeout = 8000000;
    // The wall time of a slice (tests make it tiny, so that every parse is cut and resumed).
    void SetSlice(uint64_t micros) { fSlice = micros; }
    static constexpr uint64_t kSliceMicros = 250000;
    // How far past the window a new piece was made for its first parse reads (RSyntaxRange::fPreviewEnd): a screen
    // of text and more, parsed in hundredths of a second where the piece's megabytes take a second or more.
    static constexpr Rint64 kPreviewMargin = 0x10000;
    // Called before each parse (a test's seam to hold a parse while it changes the piece).
    void SetBeforeParseHook(std::function<void(RSyntaxRange*)> hook) { fBeforeParse = std::move(hook); }
    // Takes a deleted piece's tree, parser and wide nodes (any may be null) and frees them on this thread. Their memory
    // was mostly taken here: freeing it on the main thread locks the allocator's arena of this thread, which a parse
    // holds in a loop, and kept the main thread for seconds; a big tree's free takes long of itself too. Main
    // thread.
    void Discard(TSTree* tree, TSParser* parser, std::unique_ptr<RWideNodes> wide);
    // Frees a deleted piece's parts at once, on the calling thread.
    static void Free(TSTree* tree, TSParser* parser, std::unique_ptr<RWideNodes> wide);
    // How many discarded pieces are still to be freed (tests).
    int GetDiscardedCount();

protected:
    void Process(RSyntaxRange* range) override;

private:
    void FreeDiscarded();
    // Whether the piece's syntax injects other languages (its maps are built).
    static bool HasInjections(RSyntaxRange* range);
    // The text of a node of the piece's last parse, read from the document: a short word, empty when longer.
    static QString NodeText(RSyntaxRange* range, TSNode node);

    std::unique_ptr<unsigned char[]> fBuffer;
    // Queued to have the discarded pieces freed; never parsed.
    std::unique_ptr<RSyntaxRange> fDiscardItem;
    std::mutex fDiscardLock;
    struct Discarded
    {
        TSTree* tree;
        TSParser* parser;
        std::unique_ptr<RWideNodes> wide;
    };
    // Guarded by fDiscardLock.
    std::vector<Discarded> fDiscarded;
    uint64_t fTimeout = kDefaultTimeout;
    uint64_t fSlice = kSliceMicros;
    std::function<void(RSyntaxRange*)> fBeforeParse;
};

extern RThreadParse* gThreadParse;
