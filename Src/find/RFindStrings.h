#pragma once

#include "RTypes.h"

#include <QObject>
#include <vector>

class RFile;
class RFindRanges;

// Finds the readable strings of a byte range: runs of at least a minimum number of accepted characters, read in
// the document's character set ("ASCII" strings, record 0) and as UTF-16 at both byte alignments ("Unicode"
// strings, the record after it). Each run becomes a value-encoded hit of the results list.
//
// Runs on the calling thread (the main thread for the Find Strings command) with a cancellable progress; the file
// is streamed in chunks, so any size scans in constant memory apart from the hits. Each chunk is read once and
// scanned while in the cache: a single-byte set and both UTF-16 alignments are tested 64 characters at a time
// against tables of the accepted characters, and only runs long enough to be hits are followed one by one. A
// chunk's hits go to the list together, before the cancel check, so a cancel keeps exactly the runs that ended in
// the chunks already scanned.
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
    // Cancel and progress are checked after each chunk.
    static constexpr int kChunkSize = 65535;
    // Panels rebuild on a progress signal at most this often, and on the first hit of each record.
    static constexpr Ruint64 kSignalIntervalMs = 3000;

    // Scans [start, start + size) of file. table holds 65,536 entries, nonzero for the accepted UTF-16 units;
    // with requireNull only runs ended by a zero character count. 0 when done, -1 for a bad range (nothing
    // changed), -90 when cancelled (the hits found so far stay; runs still open are dropped).
    int FindStrings(RFile* file, Rint64 start, Rint64 size, int type, RFindRanges* ranges, const unsigned char* table,
                    int minLength, int requireNull, int byteOrder, int charSetID);
    // A run found in a chunk, before it goes to the results list.
    struct Hit
    {
        Rint64 start;
        Rint64 size;
    };

signals:
    // The results so far, and the hit just added.
    void FindStringsUpdated(RFindRanges* ranges, Rint64 start, Rint64 size);

private:
    // Adds a chunk's hits of one type to their record, in start order, and empties hits; signals on the record's
    // first hit and when the interval has passed.
    void AddHits(RFindRanges* ranges, std::vector<Hit>& hits, int unicode);

    Ruint64 fLastUpdate = 0;
};
