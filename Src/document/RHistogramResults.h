#pragma once

// What a document keeps of its histogram: the analysis engine above it implements this and the result factory
// makes it. The document only owns, clears and frees it. Main thread.
class RHistogramResults
{
public:
    virtual ~RHistogramResults() = default;
    virtual void Clear() = 0;
};
