#pragma once

class RProgress;

// A document's find thread; the find engine implements it. Cancel returns once the thread has stopped.
class RThreadFind
{
public:
    virtual ~RThreadFind() = default;
    virtual void Cancel() = 0;
    // The thread's progress, read by the main thread for the status bar; null when it reports none.
    virtual RProgress* GetProgress() const { return nullptr; }
};
