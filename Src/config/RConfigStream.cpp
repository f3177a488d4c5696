#include "RConfigStream.h"

#include "RHistoryList.h"
#include "RSettingsStream.h"
#include "RStringList.h"
#include "RWindowPlacement.h"

#include <sys/stat.h>

RConfigStream::RConfigStream(FILE* file, bool reading, int version) : fFile(file), fReading(reading), fVersion(version)
{
    struct stat info;
    const int fd = reading ? fileno(file) : -1;
    if (fd >= 0 && ::fstat(fd, &info) == 0) {
        fSize = Rint64(info.st_size);
    } else if (reading) {
        // A stream over memory has no descriptor: its end is found by seeking there and back.
        const long at = std::ftell(file);
        if (at >= 0 && std::fseek(file, 0, SEEK_END) == 0)
            fSize = Rint64(std::ftell(file));
        std::fseek(file, at < 0 ? 0 : at, SEEK_SET);
    }
}

Rint64 RConfigStream::BytesLeft() const
{
    if (fFailed)
        return 0;
    const long at = std::ftell(fFile);
    return at < 0 || at > fSize ? 0 : fSize - at;
}

bool RConfigStream::Check()
{
    if (std::ferror(fFile) || (fReading && std::feof(fFile)))
        fFailed = true;
    return !fFailed;
}

void RConfigStream::Int(int& value, int from)
{
    if (!Has(from) || (fReading && fFailed))
        return;
    if (fReading ? !R_ReadInt(&value, fFile) : !R_WriteInt(value, fFile))
        fFailed = true;
}

void RConfigStream::Int64(Rint64& value, int from)
{
    if (!Has(from) || (fReading && fFailed))
        return;
    if (fReading ? !R_ReadInt64(&value, fFile) : !R_WriteInt64(value, fFile))
        fFailed = true;
}

void RConfigStream::Color(RColor& value, int from)
{
    Int(value, from);
}

void RConfigStream::Pair(RTextColor& value, int from)
{
    Int(value.fore, from);
    Int(value.back, from);
}

void RConfigStream::String(QString& value, int from)
{
    if (!Has(from) || (fReading && fFailed))
        return;
    if (fReading) {
        int count = 0;
        const long at = std::ftell(fFile);
        if (!R_ReadInt(&count, fFile) || count < 0 || Rint64(count) * 2 > BytesLeft()) {
            fFailed = true;
            return;
        }
        std::fseek(fFile, at, SEEK_SET);
        if (!R_ReadString(&value, fFile))
            fFailed = true;
    } else if (!R_WriteString(value, fFile)) {
        fFailed = true;
    }
}

bool RConfigStream::PeekCount(int minBytes)
{
    if (fFailed)
        return false;
    const long at = std::ftell(fFile);
    int count = 0;
    if (!R_ReadInt(&count, fFile) || count < 0 || Rint64(count) * minBytes > BytesLeft())
        fFailed = true;
    std::fseek(fFile, at, SEEK_SET);
    return !fFailed;
}

void RConfigStream::Strings(QList<QString>& value, int from)
{
    if (!Has(from))
        return;
    if (fReading) {
        value.clear();
        if (PeekCount(4) && !R_ReadStringList(&value, fFile))
            fFailed = true;
    } else if (!R_WriteStringList(value, fFile)) {
        fFailed = true;
    }
}

void RConfigStream::Date(QDateTime& value, int from)
{
    if (!Has(from) || (fReading && fFailed))
        return;
    if (fReading) {
        R_ReadDate(&value, fFile);
        Check();
    } else if (!R_WriteDate(value, fFile)) {
        fFailed = true;
    }
}

void RConfigStream::Font(QFont& value, int from)
{
    if (!Has(from) || (fReading && fFailed))
        return;
    if (fReading) {
        // The font's text is a string: bound it like one before the reader allocates.
        if (PeekCount(2)) {
            R_ReadFont(&value, fFile);
            Check();
        }
    } else {
        R_WriteFont(value, fFile);
        Check();
    }
}

void RConfigStream::History(RHistoryList& value, int from)
{
    if (!Has(from))
        return;
    if (fReading) {
        if (PeekCount(4) && value.Read(fFile) != 0)
            fFailed = true;
    } else {
        value.Write(fFile);
        Check();
    }
}

void RConfigStream::List(RStringList& value, int from)
{
    if (!Has(from))
        return;
    if (fReading) {
        value.Clear();
        if (PeekCount(4) && !R_ReadList(&value, fFile))
            fFailed = true;
    } else if (!R_WriteList(value, fFile)) {
        fFailed = true;
    }
}

void RConfigStream::SkipInts(int count, int written)
{
    for (int i = 0; i < count; ++i) {
        int value = written;
        Int(value);
    }
}

void RConfigStream::SkipColors(int count, RColor written)
{
    SkipInts(count, written);
}

void RConfigStream::SkipFont(const QFont& written)
{
    QFont font = written;
    Font(font);
}

int RConfigStream::Count(int count, int minBytes)
{
    if (!fReading) {
        if (!R_WriteInt(count, fFile))
            fFailed = true;
        return count;
    }
    if (fFailed)
        return 0;
    int read = 0;
    if (!R_ReadInt(&read, fFile) || read < 0 || Rint64(read) * minBytes > BytesLeft()) {
        fFailed = true;
        return 0;
    }
    return read;
}
