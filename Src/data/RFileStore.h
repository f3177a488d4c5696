#pragma once

#include "RFile.h"

// A store of undo or journal data: its blocks are memory blocks or descriptions copied from other files, which
// keep their sources' ids, so nothing is ever read from or written to a source of its own. An edit keeps one or
// two of these for as long as its history holds, so it carries none of a disk file's handle state.
class RFileStore : public RFile
{
public:
    explicit RFileStore(int type) : RFile(type) {}

    bool HasValidHandle() override { return false; }
    int ReadDataFromSource(unsigned char* buffer, Rint64 position, Rint64 count, Rint64* got) override;
    int WriteDataToSource(const unsigned char* buffer, Rint64 position, Rint64 count, Rint64* written) override;
    int OpenHandle(int forWriting, int create) override;
};
