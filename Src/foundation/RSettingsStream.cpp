#include "RSettingsStream.h"

#include "RAssert.h"
#include "RStringList.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// Counts read from a file are trusted below this: a short file then still yields exactly count units, entries or
// bytes (missing ones empty or zero). A count at or above it that the stream cannot fill is damage: we keep only
// what the stream held, reading in bounded chunks, so a corrupt count never makes us allocate more than the file
// actually contains. Chunked reading needs no file size, so pipes work too.
constexpr int kTrustedCount = 1024;
constexpr qsizetype kChunkUnits = 1024;
constexpr size_t kChunkBytes = 2 * kChunkUnits;

template <typename T> int WriteLE(T value, FILE* f)
{
    unsigned char buf[sizeof(T)];
    qToLittleEndian<T>(value, buf);
    return int(std::fwrite(buf, sizeof buf, 1, f));
}

// Reads into a temporary so that a value cut off at the end of the stream leaves the destination as it was.
template <typename T> bool ReadLE(T* value, FILE* f)
{
    unsigned char buf[sizeof(T)];
    if (std::fread(buf, 1, sizeof buf, f) != sizeof buf)
        return false;
    *value = qFromLittleEndian<T>(buf);
    return true;
}

// One reader's whole work: Wire's bytes into *value, bit for bit for floating point, else converted.
template <typename Wire, typename T> int ReadAs(T* value, FILE* f)
{
    Wire v;
    if (!ReadLE(&v, f))
        return 0;
    if constexpr (std::is_floating_point_v<T>)
        *value = std::bit_cast<T>(v);
    else
        *value = T(v);
    return 1;
}

enum class StringRead
{
    NoCount, // the count itself was not there
    Short,   // the stream ended inside the units
    Whole
};

StringRead ReadString(QString* value, FILE* f)
{
    int count = 0;
    const bool gotCount = R_ReadInt(&count, f);
    value->clear();
    if (!gotCount)
        return StringRead::NoCount;
    if (count <= 0)
        return StringRead::Whole;

    unsigned char bytes[kChunkBytes];
    if (count < kTrustedCount) {
        std::memset(bytes, 0, sizeof bytes);
        const size_t want = 2 * size_t(count);
        const size_t got = std::fread(bytes, 1, want, f);
        value->resize(count);
        qFromLittleEndian<quint16>(bytes, count, value->data());
        return got == want ? StringRead::Whole : StringRead::Short;
    }

    char16_t units[kChunkUnits];
    qsizetype left = count;
    while (left > 0) {
        const qsizetype n = std::min(left, kChunkUnits);
        const size_t got = std::fread(bytes, 1, 2 * size_t(n), f);
        const qsizetype gotUnits = qsizetype(got / 2);
        qFromLittleEndian<quint16>(bytes, gotUnits, units);
        value->append(reinterpret_cast<const QChar*>(units), gotUnits);
        left -= gotUnits;
        if (gotUnits < n)
            return StringRead::Short;
    }
    return StringRead::Whole;
}

template <typename AddFn> int ReadStrings(FILE* f, AddFn add)
{
    int count = 0;
    if (!R_ReadInt(&count, f))
        return 0;
    int result = 1;
    for (int i = 0; i < count; ++i) {
        QString s;
        const StringRead r = ReadString(&s, f);
        if (r != StringRead::Whole) {
            result = 0;
            if (count >= kTrustedCount) {
                if (r == StringRead::Short)
                    add(s);
                break;
            }
        }
        add(s);
    }
    return result;
}

} // namespace

int R_WriteInt(int value, FILE* f)
{
    return WriteLE<quint32>(quint32(value), f);
}

int R_WriteInt(unsigned int value, FILE* f)
{
    return WriteLE<quint32>(value, f);
}

int R_ReadInt(int* value, FILE* f)
{
    return ReadAs<quint32>(value, f);
}

int R_ReadInt(unsigned int* value, FILE* f)
{
    return ReadAs<quint32>(value, f);
}

bool R_ReadInts(std::span<int> values, FILE* f)
{
    return std::all_of(values.begin(), values.end(), [f](int& value) { return R_ReadInt(&value, f) != 0; });
}

bool R_WriteInts(std::span<const int> values, FILE* f)
{
    return std::all_of(values.begin(), values.end(), [f](int value) { return R_WriteInt(value, f) != 0; });
}

bool R_WriteInts(std::initializer_list<int> values, FILE* f)
{
    return R_WriteInts(std::span<const int>(values.begin(), values.size()), f);
}

int R_WriteInt64(Rint64 value, FILE* f)
{
    return WriteLE<quint64>(quint64(value), f);
}

int R_ReadInt64(Rint64* value, FILE* f)
{
    return ReadAs<quint64>(value, f);
}

int R_WriteUInt64(Ruint64 value, FILE* f)
{
    return WriteLE<quint64>(value, f);
}

int R_ReadUInt64(Ruint64* value, FILE* f)
{
    return ReadAs<quint64>(value, f);
}

int R_WriteOffset(Rint64 value, FILE* f)
{
    return R_WriteInt64(value, f);
}

int R_ReadOffset(Rint64* value, FILE* f)
{
    return R_ReadInt64(value, f);
}

int R_WriteFloat(float value, FILE* f)
{
    return WriteLE<quint32>(std::bit_cast<quint32>(value), f);
}

int R_ReadFloat(float* value, FILE* f)
{
    return ReadAs<quint32>(value, f);
}

int R_WriteDouble(double value, FILE* f)
{
    return WriteLE<quint64>(std::bit_cast<quint64>(value), f);
}

int R_ReadDouble(double* value, FILE* f)
{
    return ReadAs<quint64>(value, f);
}

int R_WriteShort(unsigned short value, FILE* f)
{
    return WriteLE<quint16>(value, f);
}

int R_ReadShort(unsigned short* value, FILE* f)
{
    return ReadAs<quint16>(value, f);
}

int R_WriteByte(unsigned char value, FILE* f)
{
    return int(std::fwrite(&value, 1, 1, f));
}

int R_ReadByte(unsigned char* value, FILE* f)
{
    const int c = std::fgetc(f);
    if (c == EOF)
        return 0;
    *value = static_cast<unsigned char>(c);
    return 1;
}

int R_WriteColor(RColor value, FILE* f)
{
    return R_WriteInt(value, f);
}

int R_ReadColor(RColor* value, FILE* f)
{
    return R_ReadInt(value, f);
}

int R_WriteString(const QString& value, FILE* f)
{
    R_ASSERT(value.size() <= INT_MAX);
    if (!R_WriteInt(int(value.size()), f))
        return 0;
    unsigned char bytes[kChunkBytes];
    const QChar* units = value.constData();
    for (qsizetype left = value.size(); left > 0;) {
        const qsizetype n = std::min(left, kChunkUnits);
        qToLittleEndian<quint16>(units, n, bytes);
        if (std::fwrite(bytes, 2 * size_t(n), 1, f) != 1)
            return 0;
        units += n;
        left -= n;
    }
    return 1;
}

int R_ReadString(QString* value, FILE* f)
{
    return ReadString(value, f) == StringRead::Whole ? 1 : 0;
}

int R_WriteList(const RStringList& list, FILE* f)
{
    const int count = list.GetCount();
    int result = R_WriteInt(count, f);
    for (int i = 0; i < count; ++i) {
        const QString* s = list.Get(i);
        result &= R_WriteString(s ? *s : QString(), f);
    }
    return result;
}

int R_ReadList(RStringList* list, FILE* f)
{
    list->Clear();
    return ReadStrings(f, [list](const QString& s) { list->Add(s); });
}

int R_WriteStringList(const QList<QString>& list, FILE* f)
{
    R_ASSERT(list.size() <= INT_MAX);
    int result = R_WriteInt(int(list.size()), f);
    for (const QString& s : list)
        result &= R_WriteString(s, f);
    return result;
}

int R_ReadStringList(QList<QString>* list, FILE* f)
{
    return ReadStrings(f, [list](const QString& s) { list->append(s); });
}

int R_WriteBytes(const void* data, int length, FILE* f)
{
    R_ASSERT(length >= 0 && (length == 0 || data));
    if (!R_WriteInt(length, f))
        return 0;
    return length == 0 || std::fwrite(data, size_t(length), 1, f) == 1 ? 1 : 0;
}

int R_ReadBytes(unsigned char** data, int* length, FILE* f)
{
    int len = 0;
    const int gotLength = R_ReadInt(&len, f);
    *length = len;
    if (len <= 0)
        return gotLength;

    if (len < kTrustedCount) {
        auto* buf = new unsigned char[size_t(len)]();
        const size_t got = std::fread(buf, 1, size_t(len), f);
        *data = buf;
        return got == size_t(len) ? 1 : 0;
    }

    std::vector<unsigned char> bytes;
    unsigned char chunk[kChunkBytes];
    while (bytes.size() < size_t(len)) {
        const size_t n = std::min(kChunkBytes, size_t(len) - bytes.size());
        const size_t got = std::fread(chunk, 1, n, f);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < n)
            break;
    }
    *length = int(bytes.size());
    if (bytes.empty())
        return 0;
    auto* buf = new unsigned char[bytes.size()];
    std::memcpy(buf, bytes.data(), bytes.size());
    *data = buf;
    return bytes.size() == size_t(len) ? 1 : 0;
}

int R_WriteTag(const char* tag, int version, FILE* f)
{
    const size_t k = std::strlen(tag);
    R_ASSERT(k <= 10);
    if (k > 0 && std::fwrite(tag, k, 1, f) != 1)
        return 0;
    return R_WriteInt(version, f);
}

bool R_ReadTag(const char* tag, FILE* f, int* version)
{
    const size_t k = std::strlen(tag);
    R_ASSERT(k <= 10);
    char got[10];
    const bool tagRead = std::fread(got, 1, k, f) == k;
    int v;
    if (R_ReadInt(&v, f) && version)
        *version = v;
    return tagRead && std::memcmp(got, tag, k) == 0;
}

int R_WriteRect(const QRect& rect, FILE* f)
{
    // In 64 bits: the size of a rectangle spanning the whole int range does not fit in an int.
    const Rint64 width = Rint64(rect.right()) - rect.left() + 1;
    const Rint64 height = Rint64(rect.bottom()) - rect.top() + 1;
    int result = R_WriteInt(rect.left(), f);
    result &= R_WriteInt(rect.top(), f);
    result &= R_WriteInt(int(width), f);
    result &= R_WriteInt(int(height), f);
    return result;
}

int R_ReadRect(QRect* rect, FILE* f)
{
    int v[4];
    bool whole = true;
    for (int& part : v)
        whole = R_ReadInt(&part, f) && whole;
    if (whole)
        rect->setCoords(v[0], v[1], int(Rint64(v[0]) + v[2] - 1), int(Rint64(v[1]) + v[3] - 1));
    return 0;
}

int R_WriteDate(const QDateTime& date, FILE* f)
{
    return R_WriteInt64(date.isValid() ? date.toMSecsSinceEpoch() : 0, f);
}

int R_ReadDate(QDateTime* date, FILE* f)
{
    Rint64 ms;
    if (R_ReadInt64(&ms, f))
        *date = ms > 0 ? QDateTime::fromMSecsSinceEpoch(ms) : QDateTime();
    return 0;
}

char* R_ReadLine(char* buffer, int size, FILE* f)
{
    R_ASSERT(buffer && size > 0);
    if (!std::fgets(buffer, size, f)) {
        buffer[0] = 0;
        return nullptr;
    }
    size_t len = std::strlen(buffer);
    if (len > 0 && buffer[len - 1] == '\n')
        buffer[--len] = 0;
    if (len > 0 && buffer[len - 1] == '\r')
        buffer[--len] = 0;
    return buffer;
}

QString R_ReadNullString(FILE* f, int limit)
{
    QByteArray bytes;
    for (int i = 0; i < limit; ++i) {
        const int c = std::fgetc(f);
        if (c == EOF || c == 0)
            break;
        bytes.append(char(c));
    }
    return QString::fromLocal8Bit(bytes);
}

QString R_ReadNullWString(FILE* f, int limit)
{
    QString text;
    for (int i = 0; i < limit; ++i) {
        quint16 unit;
        if (!ReadLE(&unit, f) || unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}
