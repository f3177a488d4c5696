#pragma once

#include "RTypes.h"
#include "RWorkQueue.h"

#include <functional>
#include <memory>
#include <tree_sitter/api.h>
#include <vector>

class RSyntaxRange;

// The one background thread that parses the syntax pieces of all documents, newest request first, and then queues
// the injected languages it finds in the changed bytes.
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
    // Removes the piece from the queue and waits for a parse of it in progress.
    void StopParsing(RSyntaxRange* range) { Unqueue(range); }
    int ParseRange(RSyntaxRange* range);
    int ParseInjections(RSyntaxRange* range, Rint64 start, Rint64 end);
    static void ComputeExtents(const TSRange* ranges, uint32_t count, Rint64 base, Rint64* start, Rint64* end);
    // The input callback's buffer: one parse reads at a time, on this thread.
    unsigned char* GetBuffer() { return fBuffer.get(); }
    static constexpr int kBufferSize = 0x10000;
    // Microseconds a parse may take before it is given up.
    void SetTimeout(uint64_t micros) { fTimeout = micros; }
    // Called before each parse (a test's seam to hold a parse while it changes the piece).
    void SetBeforeParseHook(std::function<void(RSyntaxRange*)> hook) { fBeforeParse = std::move(hook); }

protected:
    void Process(RSyntaxRange* range) override;

private:
    std::unique_ptr<unsigned char[]> fBuffer;
    uint64_t fTimeout = 8000000;
    std::function<void(RSyntaxRange*)> fBeforeParse;
};

extern RThreadParse* gThreadParse;
