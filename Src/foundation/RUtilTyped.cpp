#include "RUtilTyped.h"

#include "RAssert.h"
#include "RTypeNames.h"
#include "RUtilCore.h"
#include "RUtilDate.h"
#include "RUtilNumber.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kSwapBufferSize = 16;

bool IsIntegerType(int type)
{
    return type >= 0 && type < kIntegerTypeCount;
}

template <typename T> T Read(const unsigned char* data)
{
    T value;
    std::memcpy(&value, data, sizeof(T));
    return value;
}

template <typename T> void Store(unsigned char* target, T value)
{
    std::memcpy(target, &value, sizeof(T));
}

// The integer's bits zero-extended from its width, so that a signed byte holding -1 shows as FF.
Ruint64 ReadBits(const unsigned char* data, int size)
{
    switch (size) {
    case 1:
        return data[0];
    case 2:
        return Read<quint16>(data);
    case 4:
        return Read<quint32>(data);
    default:
        return Read<quint64>(data);
    }
}

void StoreInteger(unsigned char* target, Rint64 value, int size)
{
    const Ruint64 bits = static_cast<Ruint64>(value);
    switch (size) {
    case 1:
        Store(target, static_cast<quint8>(bits));
        break;
    case 2:
        Store(target, static_cast<quint16>(bits));
        break;
    case 4:
        Store(target, static_cast<quint32>(bits));
        break;
    default:
        Store(target, bits);
        break;
    }
}

void WriteFloatText(char* target, double value, int digits)
{
    if (!std::isfinite(value))
        return;
    const QByteArray text = QString::number(value, 'g', digits).toLatin1();
    std::snprintf(target, kTypeTextSize, "%s", text.constData());
}

void AppendMarker(char* target, int displayKind, int hexDisplayFormat)
{
    const size_t length = std::strlen(target);
    if (displayKind == 2)
        R_AddHexDisplayFormat(target, kTypeTextSize, hexDisplayFormat);
    else if (displayKind == 3)
        std::snprintf(target + length, kTypeTextSize - length, ",o");
    else if (displayKind == 4)
        std::snprintf(target + length, kTypeTextSize - length, ",b");
}

// The text of a value already checked against its type and already in host byte order.
void FormatValue(int type, const unsigned char* data, char* target, int displayKind, int addMarker,
                 int hexDisplayFormat)
{
    const int size = gTypeSizes[type];
    if (IsIntegerType(type) && displayKind >= 2 && displayKind <= 4) {
        R_IntToStringC(static_cast<Rint64>(ReadBits(data, size)), target, kTypeTextSize, displayKind, 0, size, 0);
        if (addMarker)
            AppendMarker(target, displayKind, hexDisplayFormat);
        return;
    }
    switch (type) {
    case kTypeSignedByte:
        std::snprintf(target, kTypeTextSize, "%d", Read<qint8>(data));
        break;
    case kTypeUnsignedByte:
        std::snprintf(target, kTypeTextSize, "%u", Read<quint8>(data));
        break;
    case kTypeSignedShort:
        std::snprintf(target, kTypeTextSize, "%hd", Read<qint16>(data));
        break;
    case kTypeUnsignedShort:
        std::snprintf(target, kTypeTextSize, "%hu", Read<quint16>(data));
        break;
    case kTypeSignedInt:
        std::snprintf(target, kTypeTextSize, "%d", Read<qint32>(data));
        break;
    case kTypeUnsignedInt:
        std::snprintf(target, kTypeTextSize, "%u", Read<quint32>(data));
        break;
    case kTypeSignedInt64:
        std::snprintf(target, kTypeTextSize, "%lld", static_cast<long long>(Read<qint64>(data)));
        break;
    case kTypeUnsignedInt64:
        std::snprintf(target, kTypeTextSize, "%llu", static_cast<unsigned long long>(Read<quint64>(data)));
        break;
    case kTypeFloat:
        WriteFloatText(target, Read<float>(data), 7);
        break;
    case kTypeDouble:
        WriteFloatText(target, Read<double>(data), 15);
        break;
    case kTypeHalfFloat:
        WriteFloatText(target, R_HFloat2Double(Read<quint16>(data)), 7);
        break;
    case kTypeDosDate:
        R_DosDateToString(target, Read<quint16>(data));
        break;
    case kTypeDosTime:
        R_DosTimeToString(target, Read<quint16>(data));
        break;
    case kTypeFileTime:
        R_FileTimeToString(target, Read<R_FILETIME>(data));
        break;
    case kTypeOleTime:
        R_OleTimeToString(target, Read<double>(data));
        break;
    case kTypeTimeT:
        R_TimeTToString(target, Read<quint32>(data));
        break;
    case kTypeTime64T:
        R_Time64TToString(target, Read<qint64>(data));
        break;
    default:
        break;
    }
}

} // namespace

int R_TypeToStringC(int type, const unsigned char* data, int bytesAvailable, char* target, int* unused, int swap,
                    int displayKind, int addMarker, int hexDisplayFormat)
{
    (void)unused;
    R_ASSERT(target);
    target[0] = 0;
    if (type < 0 || type > kTypeTime64T || !data || bytesAvailable < gTypeSizes[type])
        return -1;

    if (displayKind == 6 && IsIntegerType(type)) {
        char decimal[kTypeTextSize];
        char hex[kTypeTextSize];
        R_TypeToStringC(type, data, bytesAvailable, decimal, unused, swap, 1, 0, hexDisplayFormat);
        R_TypeToStringC(type, data, bytesAvailable, hex, unused, swap, 2, addMarker, hexDisplayFormat);
        // Neither part exceeds 20 characters; the bounds only show the compiler that nothing is cut.
        std::snprintf(target, kTypeTextSize, "%.64s [%.64s]", decimal, hex);
        return 0;
    }

    unsigned char swapped[kSwapBufferSize];
    const unsigned char* bytes = data;
    if (swap) {
        // Callers pass the type's size; more than the buffer holds cannot be reversed as a whole.
        const int count = bytesAvailable <= kSwapBufferSize ? bytesAvailable : gTypeSizes[type];
        R_QuickSwapBytes(data, count, swapped);
        bytes = swapped;
    }

    try {
        FormatValue(type, bytes, target, displayKind, addMarker, hexDisplayFormat);
    } catch (...) {
        target[0] = 0;
    }
    return 0;
}

QString R_TypeToString(int type, const unsigned char* data, int bytesAvailable, int* unused, int swap, int displayKind,
                       int addMarker, int hexDisplayFormat)
{
    char text[kTypeTextSize];
    R_TypeToStringC(type, data, bytesAvailable, text, unused, swap, displayKind, addMarker, hexDisplayFormat);
    return QString::fromLocal8Bit(text);
}

QVariant R_TypeToVariant(int type, const unsigned char* data, int bytesAvailable, int* unused, int swap,
                         int displayKind, int addMarker, int hexDisplayFormat)
{
    return QVariant(R_TypeToString(type, data, bytesAvailable, unused, swap, displayKind, addMarker, hexDisplayFormat));
}

int R_StringCToType(const char* text, int type, unsigned char* target, int* size, int swap, int defaultFormat)
{
    if (!text || type < 0 || type > kTypeTime64T || std::strlen(text) >= kTypeTextSize)
        return -1;
    R_ASSERT(target);
    const int typeSize = gTypeSizes[type];
    if (size)
        *size = typeSize;

    if (IsIntegerType(type)) {
        const bool isSigned = type % 2 == 0;
        int status = 0;
        const Rint64 value = R_StringToInt(text, defaultFormat, &status, isSigned ? 1 : 0, 0, nullptr);
        if (status == -3)
            return -2;
        if (status != 0)
            return -1;
        if (type < kTypeSignedInt64 && (value < gTypeMin[type] || value > static_cast<Rint64>(gTypeMax[type])))
            return -2;
        StoreInteger(target, value, typeSize);
    } else if (type == kTypeFloat || type == kTypeDouble || type == kTypeHalfFloat) {
        const QString number = QString::fromLocal8Bit(text);
        const bool valid = R_IsNumber(number);
        const double value = valid ? R_ToNumber(number) : 0.0;
        if (type == kTypeFloat)
            Store(target, static_cast<float>(value));
        else if (type == kTypeDouble)
            Store(target, value);
        else
            Store(target, R_Double2HFloat(value));
        if (!valid)
            return -1;
    } else {
        switch (type) {
        case kTypeDosDate: {
            quint16 value = 0;
            if (R_StringToDosDate(text, &value) != 0)
                return -1;
            Store(target, value);
            break;
        }
        case kTypeDosTime: {
            quint16 value = 0;
            if (R_StringToDosTime(text, &value) != 0)
                return -1;
            Store(target, value);
            break;
        }
        case kTypeFileTime: {
            R_FILETIME value{};
            if (R_StringToFileTime(text, &value) != 0)
                return -1;
            Store(target, value);
            break;
        }
        case kTypeOleTime: {
            double value = 0;
            if (R_StringToOleTime(text, &value) != 0)
                return -1;
            Store(target, value);
            break;
        }
        case kTypeTimeT: {
            quint32 value = 0;
            if (R_StringToTimeT(text, &value) != 0)
                return -1;
            Store(target, value);
            break;
        }
        case kTypeTime64T: {
            Rint64 value = 0;
            if (R_StringToTime64T(text, &value) != 0)
                return -1;
            Store(target, value);
            break;
        }
        default:
            return -1;
        }
    }

    if (swap == 1)
        R_SwapBytes(target, typeSize);
    return 0;
}

int R_StringToType(const QString& text, int type, unsigned char* target, int* size, int swap, int defaultFormat)
{
    return R_StringCToType(text.toLocal8Bit().constData(), type, target, size, swap, defaultFormat);
}
