#include "RTabDropData.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

namespace {

// The smallest record: two integers, an empty name's byte count and the 64-bit integer.
constexpr qint64 kMinRecordSize = 4 + 4 + 4 + 8;

class Reader
{
public:
    explicit Reader(const QByteArray& data) : fData(data) {}

    qint64 Left() const { return fData.size() - fOffset; }
    bool Skip(qint64 size)
    {
        if (size < 0 || size > Left())
            return false;
        fOffset += size;
        return true;
    }
    bool Int32(qint32* value)
    {
        if (Left() < 4)
            return false;
        *value = qFromBigEndian<qint32>(fData.constData() + fOffset);
        fOffset += 4;
        return true;
    }
    bool String(QString* text)
    {
        qint32 raw = 0;
        if (!Int32(&raw))
            return false;
        const quint32 bytes = quint32(raw);
        if (bytes == 0xFFFFFFFFu) {
            *text = QString();
            return true;
        }
        if (bytes % 2 != 0 || qint64(bytes) > Left())
            return false;
        const qsizetype units = qsizetype(bytes / 2);
        text->resize(units);
        const char* source = fData.constData() + fOffset;
        for (qsizetype i = 0; i < units; ++i)
            (*text)[i] = QChar(qFromBigEndian<quint16>(source + 2 * i));
        fOffset += bytes;
        return true;
    }

private:
    const QByteArray& fData;
    qint64 fOffset = 0;
};

} // namespace

QByteArray RTabDropData::Write(const QList<Record>& records)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << quint32(records.size());
    for (const Record& record : records)
        stream << record.first << record.second << record.name << record.last;
    return data;
}

int RTabDropData::ReadNames(const QByteArray& data, QStringList* names)
{
    QStringList read;
    Reader reader(data);
    qint32 count = 0;
    // A count the bytes cannot hold is refused before anything is reserved for it.
    if (!reader.Int32(&count) || count < 0 || count > reader.Left() / kMinRecordSize) {
        if (names)
            names->clear();
        return -1;
    }
    for (qint32 i = 0; i < count; ++i) {
        QString name;
        if (!reader.Skip(8) || !reader.String(&name) || !reader.Skip(8)) {
            if (names)
                names->clear();
            return -1;
        }
        read << name;
    }
    if (names)
        *names = read;
    return int(read.size());
}
