#pragma once

#include "RConverterRecord.h"
#include "RTypes.h"

#include <QString>
#include <cstdio>
#include <memory>
#include <vector>

class RCharSet;
class RFile;
class RFileViewBase;

// Two jobs. The static Convert functions convert a range of a file, or a block of memory, from one character set
// into another: into a new scratch file, or in place in a document as one undoable edit. The objects are named
// converter records that the configuration keeps in a list (RConverterList); nothing applies them to data.
//
// Conversion arguments: the source and target sets with their byte orders (1 big-endian); a linefeed kind
// (RLinefeedKinds.h) whose bytes replace every source linefeed, 0 for none; the replacement byte, written (as the
// character of that code, encoded for the target) for what the target cannot hold; the BOM mode: -1 neither looks
// for a byte-order mark nor writes one, 0 skips a mark at the start of the range, 1 also writes the target's mark
// when the range starts at offset 0.
//
// Threads: a conversion runs on the thread that calls it and reports through that thread's RProgress; documents
// are converted on the main thread. Records are changed on the main thread only.
class RConverter
{
public:
    RConverter() = default;
    ~RConverter() = default;
    RConverter(const RConverter&) = delete;
    RConverter& operator=(const RConverter&) = delete;

    // Replace the fields with those read (the kind only from configuration version 5 on) / write them; both 0.
    int Read(FILE* file, int version);
    int Write(FILE* file) const;
    // A new record with the same fields and its own copy of the entries; the caller owns it.
    RConverter* Copy() const;

    // Converts [start, start + size) of sourceFile, or of sourceMemory when there is no file, into a new scratch
    // file (purpose 3). Null when there is nothing to convert (size 0 outside BOM mode 1) or when the user
    // cancelled. Memory stays bounded by fixed buffers and the block cache whatever the size.
    static std::unique_ptr<RFile> Convert(RFile* sourceFile, const unsigned char* sourceMemory, Rint64 start,
                                          Rint64 size, const RCharSet* sourceSet, int sourceBigEndian,
                                          const RCharSet* targetSet, int targetBigEndian, int linefeedKind,
                                          int replacement, int bomMode, int progress);
    // Converts [start, start + size) of file, the file of the document, in place: the document's InsertTempFile
    // replaces the range as one undo step ("Convert"). The size of the range (1 when it does not fit a positive
    // int), 0 for an empty range, -1 when refused, cancelled or failed (the file is then unchanged).
    static int Convert(RFileViewBase* document, RFile* file, Rint64 start, Rint64 size, const RCharSet* sourceSet,
                       int sourceBigEndian, const RCharSet* targetSet, int targetBigEndian, int linefeedKind,
                       int replacement, int bomMode);

    // The undo type of a document conversion.
    static constexpr int kUndoType = 48;

    QString fName; // the defaults carry a menu accelerator
    int fFlag = 1;
    int fKind = 0;
    std::vector<RConverterRecord> fEntries;
};
