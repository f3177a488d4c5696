#pragma once

// A worker thread that acts on a document (a running sort). Cancel returns once the thread has stopped.
class RThreadWorker
{
public:
    virtual ~RThreadWorker() = default;
    virtual void Cancel() = 0;
};
