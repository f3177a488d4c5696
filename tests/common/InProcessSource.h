#pragma once

#include "RProcessSource.h"

#include <QString>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// The platform as a test describes it: processes with the heaps and modules the test gives, whose memory is
// buffers of the test process itself, read and written through /proc/<pid>/mem as a real process would be.
// A heap's start address is where its bytes lie in this process when the test backs it with a buffer.
class InProcessSource : public RProcessSource
{
public:
    struct Process
    {
        QString name;
        int id = 0;
        std::vector<RProcessHeap> heaps;
        std::vector<RProcessModule> modules;
        bool readable = true;
        // When set, each listing makes the heaps afresh into the caller's list, as a platform's listing does,
        // instead of copying the ones above: a benchmark of a large list then times the product, not the copy.
        std::function<void(std::vector<RProcessHeap>&)> makeHeaps;
    };

    explicit InProcessSource(bool readsMemory = true) : fReadsMemory(readsMemory)
    {
        fMemory = ::open("/proc/self/mem", O_RDWR | O_CLOEXEC);
    }
    ~InProcessSource() override
    {
        if (fMemory >= 0)
            ::close(fMemory);
    }

    // Empty when this machine lets the process read its own memory through /proc; else why not.
    static std::string MemoryUnavailableReason()
    {
        const int fd = ::open("/proc/self/mem", O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return "/proc/self/mem cannot be opened for reading and writing here";
        ::close(fd);
        return std::string();
    }

    Process& Add(const QString& name, int id)
    {
        fProcesses.push_back(Process{name, id, {}, {}, true, {}});
        return fProcesses.back();
    }
    std::vector<Process>& Processes() { return fProcesses; }
    void Remove(int id)
    {
        fProcesses.erase(std::remove_if(fProcesses.begin(), fProcesses.end(),
                                        [id](const Process& process) { return process.id == id; }),
                         fProcesses.end());
    }

    std::vector<Entry> ListProcesses() override
    {
        std::vector<Entry> entries;
        for (const Process& process : fProcesses)
            entries.push_back(Entry{process.name, process.id});
        return entries;
    }
    bool ListHeaps(int processId, std::vector<RProcessHeap>& heaps) override
    {
        const Process* process = Find(processId);
        if (!process || !process->readable)
            return false;
        if (process->makeHeaps) {
            heaps.clear();
            process->makeHeaps(heaps);
        } else
            heaps = process->heaps;
        return true;
    }
    std::vector<RProcessModule> ListModules(int processId) override
    {
        const Process* process = Find(processId);
        return process ? process->modules : std::vector<RProcessModule>();
    }
    bool CanReadMemory() const override { return fReadsMemory; }
    int ReadMemory(int, Ruint64 address, unsigned char* buffer, Rint64 count, Rint64* done) override
    {
        const ssize_t got = fMemory >= 0 ? ::pread(fMemory, buffer, size_t(count), off_t(address)) : -1;
        if (done)
            *done = got > 0 ? got : 0;
        return got == count ? 0 : -1;
    }
    int WriteMemory(int, Ruint64 address, const unsigned char* buffer, Rint64 count, Rint64* done) override
    {
        const ssize_t put = fMemory >= 0 ? ::pwrite(fMemory, buffer, size_t(count), off_t(address)) : -1;
        if (done)
            *done = put > 0 ? put : 0;
        return put == count ? 0 : -1;
    }

    // A heap over a buffer of this process.
    static RProcessHeap HeapOver(const void* buffer, size_t size, int flags)
    {
        RProcessHeap heap;
        heap.startAddress = Ruint64(reinterpret_cast<uintptr_t>(buffer));
        heap.size = size;
        heap.flags = flags;
        return heap;
    }

private:
    const Process* Find(int id) const
    {
        for (const Process& process : fProcesses)
            if (process.id == id)
                return &process;
        return nullptr;
    }

    std::vector<Process> fProcesses;
    bool fReadsMemory;
    int fMemory = -1;
};
