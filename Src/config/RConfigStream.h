#pragma once

#include "RColor.h"
#include "RTypes.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QString>
#include <cstdio>

class RHistoryList;
class RStringList;

// One pass over a settings layout, reading or writing. The configuration file's layout is written once as a
// sequence of these calls, so its reader and writer cannot drift apart. Every call names the oldest file version
// that holds the value: reading an older file leaves the value as it was, and writing at an older version (test
// fixtures of old files) leaves it out.
//
// The file carries no lengths, so reading trusts nothing: every count is checked against the bytes left in the
// file and a value cut off by the end of the file marks the pass as failed. Once failed, reads do nothing more.
class RConfigStream
{
public:
    RConfigStream(FILE* file, bool reading, int version);

    FILE* File() const { return fFile; }
    bool IsReading() const { return fReading; }
    bool IsWriting() const { return !fReading; }
    int Version() const { return fVersion; }
    bool Has(int from) const { return fVersion >= from; }
    // Reading: a value was cut off, a count could not be met or a record reader refused. Writing: the stream
    // reported an error.
    bool Failed() const { return fFailed; }
    void Fail() { fFailed = true; }
    // Reading: bytes between the position and the end of the file (0 once failed).
    Rint64 BytesLeft() const;
    // Marks the pass failed when the stream hit its end or an error; true while it is sound.
    bool Check();

    void Int(int& value, int from = 0);
    void Int64(Rint64& value, int from = 0);
    void Color(RColor& value, int from = 0);
    void Pair(RTextColor& value, int from = 0);
    void String(QString& value, int from = 0);
    void Strings(QList<QString>& value, int from = 0);
    void Date(QDateTime& value, int from = 0);
    void Font(QFont& value, int from = 0);
    void History(RHistoryList& value, int from = 0);
    void List(RStringList& value, int from = 0);
    // Values the file holds but nobody keeps: reading consumes them, writing puts the given value.
    void SkipInts(int count, int written = 0);
    void SkipColors(int count, RColor written = 0);
    void SkipFont(const QFont& written);
    // A count of elements of at least minBytes each: writing puts count and returns it; reading returns the count
    // read, or 0 with the pass failed when it is negative or more than the rest of the file could hold.
    int Count(int count, int minBytes);

private:
    // Reading: false once failed; checks the count that R_ReadList style records begin with.
    bool PeekCount(int minBytes);

    FILE* fFile;
    bool fReading;
    int fVersion;
    bool fFailed = false;
    Rint64 fSize = 0;
};
