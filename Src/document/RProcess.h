#pragma once

#include "RTypes.h"

// One heap of a process: where its bytes lie in the process file and at which address the process sees them.
struct RProcessHeap
{
    Rint64 localStart = 0;
    Rint64 virtualAddress = 0;
    Rint64 size = 0;
};

// A running process as its file source reads it. The process source fills it in; on Linux no process is ever
// found, so documents only ever see none.
class RProcess
{
public:
    virtual ~RProcess() = default;
    virtual int GetNumHeaps() = 0;
    // Null past the last heap.
    virtual RProcessHeap* GetHeap(int index) = 0;
};
