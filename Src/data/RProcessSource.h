#pragma once

#include "RProcessHeap.h"
#include "RProcessModule.h"

#include <QString>
#include <memory>
#include <vector>

// The platform's view of the running processes: which there are, the memory regions and modules of one, and its
// memory. RProcess asks the one source installed at start-up; tests install their own.
//
// To add one: derive, answer the four listings, and say with CanReadMemory whether ReadMemory and WriteMemory
// work; a process document is only made for a source that reads memory. Main thread, except ReadMemory and
// WriteMemory, which the file engine may call from any thread that reads the document.
class RProcessSource
{
public:
    struct Entry
    {
        QString name;
        int id = -1;
        // When the process started, in the platform's own units; 0 when unknown. With the id it tells a process
        // from a later one that was given the same id.
        Ruint64 startTime = 0;
    };

    virtual ~RProcessSource() = default;

    virtual std::vector<Entry> ListProcesses() = 0;
    // False when the process cannot be read; heaps in any order (RProcess sorts and checks them).
    virtual bool ListHeaps(int processId, std::vector<RProcessHeap>& heaps) = 0;
    virtual std::vector<RProcessModule> ListModules(int processId) = 0;
    virtual bool CanReadMemory() const = 0;
    // Count bytes at a process address; the count moved goes to done. 0 when all moved, else -1.
    virtual int ReadMemory(int processId, Ruint64 address, unsigned char* buffer, Rint64 count, Rint64* done) = 0;
    virtual int WriteMemory(int processId, Ruint64 address, const unsigned char* buffer, Rint64 count,
                            Rint64* done) = 0;
};
