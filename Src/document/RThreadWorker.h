#pragma once

class RProgress;

// A worker thread that acts on a document (a running sort). Cancel returns once the thread has stopped.
class RThreadWorker
{
public:
    virtual ~RThreadWorker() = default;
    virtual void Cancel() = 0;
    // The thread's progress, read by the main thread for the status bar; null when it reports none.
    virtual RProgress* GetProgress() const { return nullptr; }
};
