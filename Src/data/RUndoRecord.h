#pragma once

#include "RTypes.h"

#include <cstdint>
#include <memory>

class RFile;
class RRangeList;

// One undo or redo record. The bytes that applying it needs are kept by size: one byte inline, up to 0x3FFF
// bytes in memory, larger ranges as blocks shared with the file in a data file of purpose 2.
struct RUndoRecord
{
    RUndoRecord();
    ~RUndoRecord();
    RUndoRecord(const RUndoRecord&) = delete;
    RUndoRecord& operator=(const RUndoRecord&) = delete;

    uint32_t sequence = 0;
    uint8_t type = 0;
    // 0 or 1: the modified flag to restore; 255: the record continues the operation of the next newer record.
    uint8_t status = 0;
    uint8_t byte = 0;
    uint8_t byteWasModified = 0;
    Rint64 position = 0;
    Rint64 size = 0;
    std::unique_ptr<unsigned char[]> bytes;
    std::unique_ptr<RFile> dataFile;
    std::unique_ptr<RRangeList> ranges;
    RUndoRecord* next = nullptr;
    // Never reused, so a tag outlives the record it names.
    Ruint64 serial = 0;
};
