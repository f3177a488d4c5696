#pragma once

#include "RTypes.h"

#include <cstdint>
#include <memory>

class RFile;

// One entry of the journal of edits since the last save, which crash recovery writes out.
struct REditRecord
{
    REditRecord();
    ~REditRecord();
    REditRecord(const REditRecord&) = delete;
    REditRecord& operator=(const REditRecord&) = delete;

    uint32_t sequence = 0;
    // 1 delete, 2 insert, 3 change, or the operation type given later.
    uint8_t type = 0;
    uint8_t status = 0;
    uint8_t byte = 0;
    uint8_t hasFill = 0;
    Rint64 position = 0;
    Rint64 size = 0;
    Rint64 recoveryOffset = 0;
    // Written or inserted bytes of 2 up to 0x3FFF bytes; larger ones live in dataFile (purpose 5), whose memory
    // blocks the cache may swap out.
    std::unique_ptr<unsigned char[]> bytes;
    std::unique_ptr<RFile> dataFile;
    REditRecord* previous = nullptr;
    REditRecord* next = nullptr;
};
