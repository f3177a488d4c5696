#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The records a dragged tab or workspace entry carries onto a tab group, in Qt's data stream format: a 32-bit
// count, then per record a 32-bit integer, a 32-bit integer, the file name (a 32-bit byte count, 0xFFFFFFFF for
// none, then UTF-16 code units) and a 64-bit integer, all big-endian. The data may come from another program, so
// the reader trusts no count or length in it. Any thread.
class RTabDropData
{
public:
    struct Record
    {
        qint32 first = 0;
        qint32 second = 0;
        QString name;
        qint64 last = 0;
    };

    static QByteArray Write(const QList<Record>& records);
    // The names of the records in order and their number; -1 without any name when the data is damaged: cut
    // short, a negative count, or a string longer than what is left or of an odd byte count. Bytes after the
    // last record are ignored.
    static int ReadNames(const QByteArray& data, QStringList* names);
};
