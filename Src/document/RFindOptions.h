#pragma once

#include "RColor.h"
#include "RTypes.h"

#include <QString>
#include <cstdio>

// Every choice that governs one find or replace, as a plain value: copied by assignment, stored in the
// configuration file by its owner. The find bar's record limits its results; the language's find functions build
// theirs without the limit.
class RFindOptions
{
public:
    // The values of fMethod (the language's FINDMETHOD_ constants).
    enum : int
    {
        kMethodNormal = 0,
        kMethodWildcards = 1,
        kMethodRegex = 2
    };

    explicit RFindOptions(int limitOn = 1);

    // Writes the 25 stored items in their fixed order, whatever the version. 0, or -1 when a write failed.
    int WriteOptions(FILE* file, int version) const;
    // Reads the items a file of this version holds; the rest keep their values. A method, wildcard length or limit
    // that no search could use keeps the value held before, so a damaged file cannot make every search fail.
    // 0, or -1 when the stream ended inside the record.
    int ReadOptions(FILE* file, int version);
    // 1 when every field is equal, else 0.
    int Compare(const RFindOptions& other) const;

    int fPadWithZeros = 0;
    int fShowAllReplacements = 1;
    int fMatchCase = 0;
    int fWholeWord = 0;
    int fFindAllOccurrences = 1;
    int fReserved = 0;
    int fDirection = 1; // 1 forwards, 0 backwards
    QString fTolerance = QStringLiteral(".01");
    int fMethod = kMethodNormal;
    QString fMaxWildcardLength = QStringLiteral("24");
    int fMultipleRanges = 0;
    int fCustomColor = 0;
    RTextColor fColor{-1, 0xffe0e0};
    int fAllOpenFiles = 0;
    int fCurrentProject = 0;
    int fSubdirectories = 1;
    int fSymbolicLinks = 1;
    int fWrap = 1;
    int fTypeSpecifiers = 1;
    int fListAllFiles = 0;
    int fHideAfterSearch = 1;
    int fLimitOccurrences = 1;
    Rint64 fMaxOccurrences = 10000000;
    int fIncremental = 1;
    int fQuickFindNext = 1;
};
