#pragma once

#include "RTypes.h"

#include <QThread>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <tree_sitter/api.h>
#include <vector>

class RSyntaxRange;

// The one background thread that parses the syntax pieces of all documents, newest request first, and then queues
// the injected languages it finds in the changed bytes.
//
// Threads: StartParsing is called by the main thread (edits) and by this thread (injections); StopParsing by the
// main thread before it frees a piece; everything else runs on this thread. It never touches a widget: documents
// hear of a finished parse through their queued onParseFinished.
class RThreadParse : public QThread
{
public:
    RThreadParse();
    ~RThreadParse() override;

    void StartParsing(RSyntaxRange* range);
    // Removes the piece from the queue and waits for a parse of it in progress.
    void StopParsing(RSyntaxRange* range);
    // Blocks until the queue is empty and no parse runs (tests, closing).
    void WaitIdle();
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
    void run() override;

private:
    std::vector<RSyntaxRange*> fQueue;
    // Standard primitives rather than Qt's: ThreadSanitizer follows them through every wait, while Qt's wait
    // condition lives in a library built without its annotations.
    std::mutex fQueueMutex;
    std::mutex fWorkMutex;
    std::condition_variable fIdle;
    // The thread has been started for the queue and has not yet found it empty. Guarded by fQueueMutex.
    bool fServing = false;
    RSyntaxRange* fCurrent = nullptr;
    std::unique_ptr<unsigned char[]> fBuffer;
    uint64_t fTimeout = 8000000;
    std::function<void(RSyntaxRange*)> fBeforeParse;
};

extern RThreadParse* gThreadParse;
