#pragma once

#include "RTypes.h"

#include <QObject>
#include <functional>
#include <memory>

class RCharSet;
class RFile;
class RFindRanges;

// The string search: records each run of accepted characters in a byte range as a hit. The find subsystem makes
// the real search through the factory. It runs on the calling thread and reports progress by its signal.
class RFindStrings : public QObject
{
    Q_OBJECT

public:
    ~RFindStrings() override = default;

    // Searches [start, start + size) of file for runs of at least minLength characters of type whose entries in
    // table (TFormFindStrings::kTableSize of them) are nonzero; with requireNull a run must end in a null
    // character. The number of hits, or a negative code (-90 when cancelled).
    virtual Rint64 FindStrings(RFile* file, Rint64 start, Rint64 size, int type, RFindRanges* results,
                               const unsigned char* table, int minLength, int requireNull, int endian,
                               RCharSet* charSet) = 0;

    using Factory = std::function<std::unique_ptr<RFindStrings>()>;
    static void SetFactory(Factory factory);
    // Null until the find subsystem registers.
    static std::unique_ptr<RFindStrings> Create();

signals:
    // Progress: the results so far and the position reached within the range.
    void FindStringsUpdated(RFindRanges* results, Rint64 position, Rint64 size);
};
