#pragma once

#include "RTypes.h"
#include "RVariant.h"

#include <QString>

// One line or record of a sort: its number and, while loaded, its key (the string, the typed value or the double,
// by the sort's compare kind). Keys are dropped after a chunk is sorted and read again when the merge needs them.
class RSortRecord
{
public:
    enum : unsigned char
    {
        kFlagLongLine = 1, // the key holds only the line's first 250000 bytes
        kFlagLoaded = 2
    };

    unsigned char fFlags = 0;
    Rint64 fNumber = 0; // the line number, or the record's index from the range's start
    QString fString;
    RVariant fValue;
    double fDouble = 0;

    void Flush()
    {
        fFlags &= ~kFlagLoaded;
        fString = QString();
        fValue = RVariant();
        fDouble = 0;
    }
};
