#pragma once

// Script and template list files built byte by byte, so that a test can give the reader exactly the file it
// means: good ones, cut ones and hostile ones.

#include "RListFile.h"
#include "RScript.h"
#include "RTemplate.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <optional>
#include <vector>

struct ListRecord
{
    QString name;
    QString fileName;
    std::optional<QByteArray> contents; // embedded when set
    QString category = QString();
    QString mask = QString();
};

inline QByteArray Int32(int value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

inline int Int32At(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

// One record as the configuration writes it at the list version.
inline QByteArray RecordBytes(int kind, const ListRecord& r)
{
    MemStream stream;
    if (kind == RListFile::kScriptList) {
        RScript script;
        script.name = r.name;
        script.fileName = r.fileName;
        script.category = r.category;
        script.mask = r.mask;
        script.Write(stream.f(), RListFile::kVersion);
    } else {
        RTemplate record;
        record.fName = r.name;
        record.fFilename = r.fileName;
        record.fCategory = r.category;
        record.fFileMask = r.mask;
        record.Write(stream.f(), RListFile::kVersion);
    }
    return stream.Bytes();
}

// A list file laid out as the writer lays it out.
inline QByteArray MakeListFile(int kind, const std::vector<ListRecord>& records, int version = RListFile::kVersion)
{
    QByteArray head = QByteArray(RListFile::TagOf(kind)) + Int32(version) + Int32(int(records.size()));
    for (const ListRecord& r : records)
        head += RecordBytes(kind, r);
    qsizetype data = head.size() + 8 * qsizetype(records.size());
    QByteArray table;
    QByteArray files;
    for (const ListRecord& r : records) {
        if (r.contents) {
            table += Int32(int(data)) + Int32(int(r.contents->size()));
            files += *r.contents + '\n';
            data += r.contents->size() + 1;
        } else {
            table += Int32(0) + Int32(0);
        }
    }
    return head + table + files + QByteArray("%EOF") + Int32(1);
}
