#pragma once

#include "RProcessSource.h"

#include <string>

// The processes of this machine as /proc shows them: names from comm, regions and modules from maps, memory
// through mem. A process the user may not inspect lists no heaps, so RProcess reports it as not readable.
class RProcessSourceLinux : public RProcessSource
{
public:
    // The root of the process file system; tests may point it elsewhere.
    explicit RProcessSourceLinux(std::string procRoot = "/proc");

    std::vector<Entry> ListProcesses() override;
    bool ListHeaps(int processId, std::vector<RProcessHeap>& heaps) override;
    std::vector<RProcessModule> ListModules(int processId) override;
    bool CanReadMemory() const override { return true; }
    int ReadMemory(int processId, Ruint64 address, unsigned char* buffer, Rint64 count, Rint64* done) override;
    int WriteMemory(int processId, Ruint64 address, const unsigned char* buffer, Rint64 count, Rint64* done) override;

    // One line of a maps file; false when it does not parse.
    struct MapsLine
    {
        Ruint64 start = 0;
        Ruint64 end = 0;
        bool read = false;
        bool write = false;
        bool execute = false;
        bool shared = false;
        std::string path;
    };
    static bool ParseMapsLine(const std::string& line, MapsLine& out);

private:
    bool ReadMaps(int processId, std::vector<MapsLine>& lines) const;
    std::string ProcessPath(int processId, const char* leaf) const;

    std::string fRoot;
};
