#pragma once

class RProgress;
class TSortOptions;

// A worker thread that acts on one document (a running sort), as the document sees it: the engines' worker lives
// in a higher layer and comes from the document result factory. The worker adds itself to nothing; the document
// lists it from creation until its run ends, when it leaves the list on its own thread and deletes itself later
// on the main thread.
class RDocumentWorker
{
public:
    enum : int
    {
        kKindNone = 0,
        kKindSort = 1
    };

    virtual ~RDocumentWorker() = default;
    virtual int GetKind() const = 0;
    // Asks the run to stop and returns at once; the run ends at its next check.
    virtual void Cancel() = 0;
    // The thread's progress, read by the main thread for the status bar.
    virtual RProgress* GetProgress() const = 0;
    // Main thread: gives the worker a sort of its document with a copy of the options and starts its thread.
    virtual void StartSort(const TSortOptions& options) = 0;
};
