#pragma once

#include "RTypes.h"

#include <QObject>

class RFile;
class RFindRanges;

// Finds the readable strings of a byte range: runs of at least a minimum number of accepted characters, read in
// the document's character set ("ASCII" strings, record 0) and as UTF-16 at both byte alignments ("Unicode"
// strings, the record after it). Each run becomes a value-encoded hit of the results list.
//
// Runs on the calling thread (the main thread for the Find Strings command) with a cancellable progress; the file
// is streamed in chunks, so any size scans in constant memory apart from the hits.
class RFindStrings : public QObject
{
    Q_OBJECT

public:
    // The string types of the type argument.
    enum : int
    {
        kTypeAscii = 0,
        kTypeUnicode = 1,
        kTypeBoth = 2
    };
    static constexpr int kChunkSize = 65535;
    // Panels rebuild on a progress signal at most this often, and on the first hit of each record.
    static constexpr Ruint64 kSignalIntervalMs = 3000;

    // Scans [start, start + size) of file. table holds 65,536 entries, nonzero for the accepted UTF-16 units;
    // with requireNull only runs ended by a zero character count. 0 when done, -1 for a bad range (nothing
    // changed), -90 when cancelled (the hits found so far stay; runs still open are dropped).
    int FindStrings(RFile* file, Rint64 start, Rint64 size, int type, RFindRanges* ranges, const unsigned char* table,
                    int minLength, int requireNull, int byteOrder, int charSetID);
    // Adds one hit to its record and signals progress when due.
    void UpdateFindRanges(RFindRanges* ranges, Rint64 start, Rint64 size, int unicode);

signals:
    // The results so far, and the hit just added.
    void FindStringsUpdated(RFindRanges* ranges, Rint64 start, Rint64 size);

private:
    Ruint64 fLastUpdate = 0;
};
