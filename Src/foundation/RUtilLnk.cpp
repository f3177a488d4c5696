#include "RUtilLnk.h"

#include "RUtilFile.h"

#include <QDir>
#include <QRegExp>
#include <QtEndian>
#include <cstdio>
#include <memory>

namespace {

// Larger than any real link; a bigger file is read only this far, and offsets beyond are out of range.
constexpr qsizetype kMaxLinkFileSize = 16 * 1024 * 1024;
// Inserted values are never expanded again, but one holding its own name twice would still double the text on
// every later match.
constexpr qsizetype kMaxExpandedLength = 1024 * 1024;
constexpr int kMaxPathUnits = 512;

enum : quint32
{
    kHasTargetIdList = 0x01,
    kHasLinkInfo = 0x02,
    kHasName = 0x04,
    kHasRelativePath = 0x08,
    kHasWorkingDir = 0x10,
    kIsUnicode = 0x80,
    kLinkInfoVolumeIdAndLocalBasePath = 0x01,
};

bool ReadFileBytes(const QString& name, QByteArray* bytes)
{
    std::unique_ptr<FILE, int (*)(FILE*)> f(R_FOpen(name, "rb"), &std::fclose);
    if (!f)
        return false;
    char buffer[64 * 1024];
    size_t n;
    while (bytes->size() < kMaxLinkFileSize && (n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0)
        bytes->append(buffer, qsizetype(n));
    if (bytes->size() > kMaxLinkFileSize)
        bytes->truncate(kMaxLinkFileSize);
    return !std::ferror(f.get());
}

bool Fits(const QByteArray& bytes, Rint64 position, Rint64 length)
{
    return position >= 0 && length >= 0 && position <= bytes.size() && length <= bytes.size() - position;
}

bool ReadU16(const QByteArray& bytes, Rint64 position, quint16* value)
{
    if (!Fits(bytes, position, 2))
        return false;
    *value = qFromLittleEndian<quint16>(bytes.constData() + position);
    return true;
}

bool ReadU32(const QByteArray& bytes, Rint64 position, quint32* value)
{
    if (!Fits(bytes, position, 4))
        return false;
    *value = qFromLittleEndian<quint32>(bytes.constData() + position);
    return true;
}

// A NUL-terminated string of at most kMaxPathUnits units; false when the bytes end before its terminator.
bool ReadTerminatedUtf16(const QByteArray& bytes, Rint64 position, QString* text)
{
    QString result;
    for (int i = 0; i < kMaxPathUnits; ++i) {
        quint16 unit;
        if (!ReadU16(bytes, position + 2 * i, &unit))
            return false;
        if (unit == 0)
            break;
        result += QChar(unit);
    }
    *text = result;
    return true;
}

bool ReadTerminated8Bit(const QByteArray& bytes, Rint64 position, QString* text)
{
    if (!Fits(bytes, position, 0))
        return false;
    const Rint64 available = bytes.size() - position;
    const char* start = bytes.constData() + position;
    const Rint64 limit = available < kMaxPathUnits ? available : kMaxPathUnits;
    Rint64 length = 0;
    while (length < limit && start[length] != 0)
        ++length;
    if (length == available)
        return false;
    *text = QString::fromLocal8Bit(start, qsizetype(length));
    return true;
}

} // namespace

bool R_ReadLnkStringData(const QByteArray& bytes, Rint64& position, QString& text)
{
    quint16 count;
    if (!ReadU16(bytes, position, &count) || !Fits(bytes, position + 2, Rint64(count) * 2))
        return false;
    QString result(count, Qt::Uninitialized);
    const char* units = bytes.constData() + position + 2;
    for (int i = 0; i < count; ++i)
        result[i] = QChar(qFromLittleEndian<quint16>(units + 2 * i));
    text = result;
    position += 2 + Rint64(count) * 2;
    return true;
}

QString R_ExpandLnkEnvVars(const QString& text)
{
    QString result = text;
    QRegExp variable(QStringLiteral("%(\\w+)%"));
    int from = 0;
    int at;
    while (result.size() < kMaxExpandedLength && (at = variable.indexIn(result, from)) >= 0) {
        const QString matched = variable.cap(0);
        const QString value = QString::fromUtf8(qgetenv(variable.cap(1).toUtf8().constData()));
        result.replace(matched, value);
        from = at + int(value.size());
    }
    return result;
}

int R_DereferenceLnkFile(QString& name, QString& target)
{
    QByteArray bytes;
    if (!ReadFileBytes(name, &bytes) || bytes.size() < 76)
        return -1;
    quint32 flags;
    if (!ReadU32(bytes, 20, &flags))
        return -1;

    Rint64 position = 76;
    if (flags & kHasTargetIdList) {
        quint16 listSize;
        if (!ReadU16(bytes, 76, &listSize))
            return -1;
        position = 78 + Rint64(listSize);
    }

    int result = -1;
    QString linkName;
    if (flags & kHasLinkInfo) {
        // Size, header size, flags, then the offsets of volume id, local base path, network link, path suffix.
        quint32 info[7];
        for (int i = 0; i < 7; ++i)
            if (!ReadU32(bytes, position + 4 * i, &info[i]))
                return -1;
        const quint32 infoSize = info[0];
        const quint32 headerSize = info[1];
        if (info[2] & kLinkInfoVolumeIdAndLocalBasePath) {
            QString basePath;
            QString suffix;
            if (headerSize >= 36) {
                quint32 basePathUnicode;
                quint32 suffixUnicode;
                if (!ReadU32(bytes, position + 28, &basePathUnicode) ||
                    !ReadU32(bytes, position + 32, &suffixUnicode) ||
                    !ReadTerminatedUtf16(bytes, position + basePathUnicode, &basePath) ||
                    !ReadTerminatedUtf16(bytes, position + suffixUnicode, &suffix))
                    return -1;
            } else if (!ReadTerminated8Bit(bytes, position + info[4], &basePath) ||
                       !ReadTerminated8Bit(bytes, position + info[6], &suffix)) {
                return -1;
            }
            linkName = basePath + suffix;
            result = 0;
        }
        position += infoSize;
    }

    QString discarded;
    if ((flags & kHasName) && !R_ReadLnkStringData(bytes, position, discarded))
        return -1;

    QString resolved;
    const quint32 relativeFlags = kHasRelativePath | kHasWorkingDir | kIsUnicode;
    const bool hasRelative = (flags & relativeFlags) == relativeFlags;
    if (hasRelative) {
        QString relative;
        QString workingDir;
        if (!R_ReadLnkStringData(bytes, position, relative) || !R_ReadLnkStringData(bytes, position, workingDir))
            return -1;
        resolved = QDir::cleanPath(QDir(R_ExpandLnkEnvVars(workingDir)).absoluteFilePath(relative));
        while (resolved.endsWith(u'/'))
            resolved.chop(1);
        if (result == -1) {
            linkName = resolved;
            result = 0;
        }
    }

    if (result == 0)
        name = linkName;
    if (hasRelative)
        target = resolved;
    return result;
}
