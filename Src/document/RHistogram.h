#pragma once

// The byte histogram of one document; the analysis engine implements it.
class RHistogram
{
public:
    virtual ~RHistogram() = default;
    virtual void Clear() = 0;
};
