#include "RInterfaceHistory.h"

#include "RSettingsStream.h"
#include "RStreamBytes.h"
#include "RTypes.h"

#include <QCryptographicHash>
#include <cstring>

void RInterfaceHistory::Delete(int index)
{
    if (index >= 0 && index < GetCount())
        fEntries.erase(fEntries.begin() + index);
}

void RInterfaceHistory::SetMaxSize(int maxSize)
{
    fMaxSize = maxSize;
    while (GetCount() > fMaxSize && !fEntries.empty())
        fEntries.pop_back();
}

void RInterfaceHistory::GenerateHash(const QString& fileName, unsigned char* hash)
{
    const QByteArray digest = QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Md5);
    if (digest.size() == 16)
        std::memcpy(hash, digest.constData(), 16);
    else
        std::memset(hash, 0, 16);
}

int RInterfaceHistory::Find(const QString& fileName, int* profileID, int* bigEndian, int* wordWrap, int* columnMode,
                            int* otherProfileID, int* charSet, int* bytesPerLine, int* syntax) const
{
    unsigned char hash[16];
    GenerateHash(fileName, hash);
    for (int i = 0; i < GetCount(); ++i) {
        const Entry& entry = fEntries[size_t(i)];
        if (std::memcmp(entry.hash, hash, 16) != 0)
            continue;
        if (profileID)
            *profileID = entry.profileID;
        if (bigEndian)
            *bigEndian = entry.flags & 1 ? 1 : 0;
        if (wordWrap)
            *wordWrap = entry.flags & 2 ? 1 : 0;
        if (columnMode)
            *columnMode = entry.flags & 4 ? 1 : 0;
        if (otherProfileID)
            *otherProfileID = entry.otherProfileID;
        if (charSet)
            *charSet = entry.charSet;
        if (bytesPerLine)
            *bytesPerLine = entry.bytesPerLine;
        if (syntax)
            *syntax = entry.syntax;
        return i;
    }
    return -1;
}

void RInterfaceHistory::Add(const QString& fileName, int profileID, int endian, int wordWrap, int columnMode,
                            int otherProfileID, int charSet, int bytesPerLine, int syntax)
{
    Delete(Find(fileName));
    Entry entry;
    GenerateHash(fileName, entry.hash);
    entry.profileID = profileID;
    entry.otherProfileID = otherProfileID;
    entry.charSet = charSet;
    entry.bytesPerLine = bytesPerLine;
    entry.syntax = syntax;
    entry.flags = (endian == 1 ? 1 : 0) | (wordWrap ? 2 : 0) | (columnMode ? 4 : 0);
    fEntries.insert(fEntries.begin(), entry);
    SetMaxSize(fMaxSize);
}

int RInterfaceHistory::Read(FILE* file, int version)
{
    Clear();
    int count = 0;
    // The smallest entry (an old file's) is the digest, two ints and the flag byte.
    if (!R_ReadInt(&count, file) || count < 0 || Rint64(count) * 21 > R_StreamBytesLeft(file))
        return -1;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        Entry entry;
        ok = std::fread(entry.hash, 1, 16, file) == 16 && R_ReadInt(&entry.profileID, file);
        if (ok && version > 41)
            ok = R_ReadInt(&entry.otherProfileID, file);
        if (ok && version > 9006)
            ok = R_ReadInt(&entry.charSet, file);
        if (ok && version > 14015)
            ok = R_ReadInt(&entry.bytesPerLine, file);
        if (ok && version > 15021)
            ok = R_ReadInt(&entry.syntax, file);
        ok = ok && R_ReadByte(&entry.flags, file);
        if (ok)
            fEntries.push_back(entry);
    }
    int maxSize = fMaxSize;
    ok = ok && R_ReadInt(&maxSize, file);
    if (!ok) {
        Clear();
        return -1;
    }
    fMaxSize = maxSize;
    return 0;
}

int RInterfaceHistory::Write(FILE* file, int version) const
{
    bool ok = R_WriteInt(GetCount(), file);
    for (const Entry& entry : fEntries) {
        ok = ok && std::fwrite(entry.hash, 1, 16, file) == 16 && R_WriteInt(entry.profileID, file);
        if (version > 41)
            ok = ok && R_WriteInt(entry.otherProfileID, file);
        if (version > 9006)
            ok = ok && R_WriteInt(entry.charSet, file);
        if (version > 14015)
            ok = ok && R_WriteInt(entry.bytesPerLine, file);
        if (version > 15021)
            ok = ok && R_WriteInt(entry.syntax, file);
        ok = ok && R_WriteByte(entry.flags, file);
    }
    ok = ok && R_WriteInt(fMaxSize, file);
    return ok ? 0 : -1;
}
