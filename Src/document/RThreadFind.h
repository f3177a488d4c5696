#pragma once

// A document's find thread; the find engine implements it. Cancel returns once the thread has stopped.
class RThreadFind
{
public:
    virtual ~RThreadFind() = default;
    virtual void Cancel() = 0;
};
