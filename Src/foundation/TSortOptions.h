#pragma once

#include <QString>
#include <cstdio>

// The choices of one sort: what is sorted (text lines or fixed-size records), the range, the order and how a line
// or record gives its key. Plain data shared by the sort dialog, the sort engine, the language and the
// configuration, which stores it as one block.
class TSortOptions
{
public:
    int fDialogWidth = 0;
    int fDialogHeight = 0;
    int fAdvancedExpanded = 0;
    int fSortRange = 1; // 0 entire file, 1 selection, 2 the range the caller gives
    int fDescending = 0;
    int fBinaryRecords = 0;
    int fCaseSensitive = 1;
    int fRemoveDuplicates = 0;
    int fRemoveEmptyLines = 0;
    int fIgnoreLeadingSpace = 0;
    int fNumericSort = 0;
    int fUseColumn = 0;
    int fStartColumn = 1;
    int fUseDelimiter = 0;
    int fDelimiterType = 0; // 0 comma, 1 semicolon, 2 tab, 3 pipe, 4 space, 5 custom
    QString fCustomDelimiter;
    int fKeyField = 0;
    int fHandleQuotes = 0;
    QString fRecordSize;
    int fKeyType = 4; // the first ten basic types, then the four string kinds below
    QString fKeySize;
    QString fKeyOffset = QStringLiteral("0");

    enum : int
    {
        kKeyFixedString = 10,
        kKeyFixedWString = 11,
        kKeyZeroString = 12,
        kKeyZeroWString = 13,
        kKeyTypeCount = 14
    };

    // Files of version 17002 and older hold no such block; up to 17011 the order was always ascending.
    int ReadOptions(FILE* file, int version);
    int WriteOptions(FILE* file, int version) const;
};
