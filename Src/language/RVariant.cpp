#include "RVariant.h"

#include "RAssert.h"
#include "RRunMemory.h"
#include "RSettingsStream.h"
#include "RUtilCharBuffer.h"
#include "RUtilNumber.h"
#include "RVariablePool.h"
#include "RVariantBits.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <vector>

using namespace rvariant;

namespace rvariant {

bool LoadDouble(const RVariant& v, double* value)
{
    switch (v.type) {
    case kTypeFloat:
        *value = v.data.f;
        return true;
    case kTypeDouble:
    case kTypeOleTime:
        *value = v.data.d;
        return true;
    case kTypeHalfFloat:
        *value = R_HFloat2Double(v.data.us);
        return true;
    case kTypeUnsignedByte:
    case kTypeUnsignedShort:
    case kTypeUnsignedInt:
    case kTypeUnsignedInt64:
    case kTypeDosDate:
    case kTypeDosTime:
    case kTypeFileTime:
        *value = static_cast<double>(LoadBits(v));
        return true;
    case kTypeSignedByte:
    case kTypeSignedShort:
    case kTypeSignedInt:
    case kTypeSignedInt64:
    case kTypeTimeT:
    case kTypeTime64T:
        *value = static_cast<double>(LoadSigned(v));
        return true;
    default:
        return false;
    }
}

namespace {

// The run's budget is charged before the block exists, so a refused size is never allocated; what the allocator
// added on top is counted once the block is there, as FreeElements releases the block's whole size.
void* Allocate(Rint64 count, int elementSize, bool zeroed)
{
    const Rint64 bytes = count * elementSize;
    if (count < 0 || elementSize <= 0 || bytes > kMaxStorageBytes)
        throw std::bad_alloc();
    const size_t size = static_cast<size_t>(bytes > 0 ? bytes : 1);
    RRunMemory::Charge(Rint64(size));
    void* storage = zeroed ? std::calloc(size, 1) : std::malloc(size);
    if (!storage) {
        RRunMemory::Release(Rint64(size));
        throw std::bad_alloc();
    }
    const size_t usable = malloc_usable_size(storage);
    RRunMemory::Add(Rint64(usable) - Rint64(size));
    ClearTextEndNote(storage, size, usable);
    return storage;
}

} // namespace

void ClearTextEndNote(void* storage, size_t size, size_t usable)
{
    if (usable >= size + sizeof(TextEndNote))
        std::memset(static_cast<unsigned char*>(storage) + usable - sizeof(TextEndNote), 0, sizeof(TextEndNote));
}

void* AllocateElements(Rint64 count, int elementSize)
{
    return Allocate(count, elementSize, true);
}

void* AllocateUnfilledElements(Rint64 count, int elementSize)
{
    return Allocate(count, elementSize, false);
}

void* ReallocateElements(void* storage, Rint64 count, int elementSize)
{
    const Rint64 bytes = count * elementSize;
    if (count < 0 || elementSize <= 0 || bytes > kMaxStorageBytes)
        throw std::bad_alloc();
    const size_t size = static_cast<size_t>(bytes > 0 ? bytes : 1);
    const Rint64 before = Rint64(malloc_usable_size(storage));
    // Only the growth is charged: a large block grows where it is, without a second copy of the text.
    const Rint64 growth = std::max<Rint64>(Rint64(size) - before, 0);
    RRunMemory::Charge(growth);
    void* grown = std::realloc(storage, size);
    if (!grown) {
        RRunMemory::Release(growth);
        throw std::bad_alloc();
    }
    const size_t usable = malloc_usable_size(grown);
    RRunMemory::Add(Rint64(usable) - before - growth);
    ClearTextEndNote(grown, size, usable);
    return grown;
}

void FreeElements(void* storage)
{
    if (!storage)
        return;
    RRunMemory::Release(Rint64(malloc_usable_size(storage)));
    std::free(storage);
}

qint16 DoubleToInt16(double d)
{
    if (!(d > -32769.0 && d < 32768.0))
        return INT16_MIN;
    return static_cast<qint16>(d);
}

qint32 DoubleToInt32(double d)
{
    if (!(d > -2147483649.0 && d < 2147483648.0))
        return INT32_MIN;
    return static_cast<qint32>(d);
}

Rint64 DoubleToInt64(double d)
{
    // -2^63 itself is in range; anything at or above 2^63 is not.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        return INT64_MIN;
    return static_cast<Rint64>(d);
}

Ruint64 DoubleToUInt64(double d)
{
    constexpr double k2To63 = 9223372036854775808.0;
    if (d >= k2To63) {
        if (d >= 2.0 * k2To63)
            return 0;
        return static_cast<Ruint64>(static_cast<Rint64>(d - k2To63)) + (Ruint64(1) << 63);
    }
    // Negative numbers keep their two's complement bits, as the 64-bit signed conversion gives them.
    return static_cast<Ruint64>(DoubleToInt64(d));
}

float DoubleToFloat(double d)
{
    // Values from FLT_MAX plus half its last step upwards round to infinity.
    constexpr double kOverflow = 340282356779733661637539395458142568448.0; // 2^128 - 2^103
    if (std::isfinite(d) && std::fabs(d) >= kOverflow)
        return d > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(d);
}

void ReverseBytes(unsigned char* bytes, int count)
{
    for (int i = 0, j = count - 1; i < j; ++i, --j) {
        const unsigned char c = bytes[i];
        bytes[i] = bytes[j];
        bytes[j] = c;
    }
}

} // namespace rvariant

namespace {

bool IsCreatableArray(int arrayType, int allowOpcode)
{
    if (arrayType >= 100 && arrayType <= 109)
        return true;
    return arrayType == 115 || (arrayType == RVariant::kOpcodeArray && allowOpcode);
}

} // namespace

void* RVariant::operator new(size_t size)
{
    return RVariablePool::Allocate(RVariablePool::kValues, size);
}

void RVariant::operator delete(void* pointer) noexcept
{
    RVariablePool::Free(pointer);
}

RVariant::RVariant()
{
    data.uq = 0;
}

RVariant::RVariant(int t) : type(t)
{
    data.uq = 0;
}

RVariant::RVariant(int t, long long value) : type(t)
{
    data.q = value;
}

RVariant::RVariant(int t, void* pointer, int) : type(t)
{
    data.uq = 0;
    data.p = pointer;
}

RVariant& RVariant::operator=(RVariant&& other) noexcept
{
    if (this != &other) {
        ReleaseStorage();
        type = other.type;
        length = other.length;
        data = other.data;
        other.length = 0;
        other.data.uq = 0;
    }
    return *this;
}

void RVariant::CopyStorage(const RVariant& other)
{
    length = 0;
    data.uq = 0;
    Copy(other);
}

void RVariant::Copy(const RVariant* other)
{
    if (other)
        Copy(*other);
}

void RVariant::Copy(const RVariant& other)
{
    if (&other == this)
        return;
    if (other.OwnsStorage()) {
        const int size = ArrayElementSize(other.type);
        // Storage of the same code and length is overwritten where it is.
        if (OwnsStorage() && type == other.type && length == other.length) {
            std::memcpy(data.p, other.data.p, static_cast<size_t>(other.length) * size);
            ForgetTextEnd();
            return;
        }
        void* storage = AllocateUnfilledElements(other.length, size);
        std::memcpy(storage, other.data.p, static_cast<size_t>(other.length) * size);
        TakeStorage(other.type, other.length, storage);
        return;
    }
    ReleaseStorage();
    type = other.type;
    length = 0;
    data = other.data;
}

RVariant* RVariant::CreateFloat(float value)
{
    auto* v = new RVariant(kTypeFloat);
    v->data.f = value;
    return v;
}

RVariant* RVariant::CreateString(const char* text)
{
    auto* v = new RVariant();
    v->SetString(text);
    return v;
}

void RVariant::ReleaseStorage()
{
    if (OwnsStorage()) {
        FreeElements(data.p);
        data.uq = 0;
        length = 0;
    }
}

void RVariant::TakeStorage(int arrayType, int count, void* storage)
{
    ReleaseStorage();
    type = arrayType;
    length = count;
    data.uq = 0;
    data.p = storage;
}

int RVariant::InitArray(int arrayType, int count, int allowOpcode)
{
    if (!IsCreatableArray(arrayType, allowOpcode))
        return -1;
    if (count <= 0) {
        ReleaseStorage();
        type = arrayType;
        length = 0;
        data.uq = 0;
        return 0;
    }
    TakeStorage(arrayType, count, AllocateElements(count, ArrayElementSize(arrayType)));
    return 0;
}

int RVariant::FreeArray()
{
    if (!IsArray())
        return -1;
    ReleaseStorage();
    data.uq = 0;
    length = 0;
    return 0;
}

void RVariant::Clear()
{
    ReleaseStorage();
    data.uq = 0;
    if (IsArray())
        length = 0;
}

Rint64 RVariant::SizeOf() const
{
    if (IsArray())
        return static_cast<Rint64>(length > 0 ? length : 0) * ArrayElementSize(type);
    if (IsSimpleType())
        return gTypeSizes[type];
    return -1;
}

int RVariant::Cast(const RVariant* source, int targetType, int utf8)
{
    if (!source)
        return -1;
    if (targetType == source->type) {
        Copy(*source);
        return 0;
    }
    if (IsIntegerCode(targetType) && IsIntegerCode(source->type)) {
        const Ruint64 bits = ConvertIntegerBits(*source, targetType);
        ReleaseStorage();
        type = targetType;
        length = 0;
        StoreBits(*this, bits);
        return 0;
    }
    if (source == this) {
        const RVariant copy(*this);
        return Cast(&copy, targetType, utf8);
    }

    if (targetType == kString) {
        if (source->type == kTypeSignedByte) {
            SetByteArray(source->data.bytes, 1, 1);
            return 0;
        }
        if (source->type == kUString) {
            Copy(*source);
            type = kString;
            return 0;
        }
        if (source->type == kWString) {
            // Sized to the encoded text: a multi-byte character must not be cut off.
            const int units = source->WStrlen();
            const QByteArray text =
                units > 0 ? QString::fromUtf16(static_cast<const char16_t*>(source->data.p), units).toLocal8Bit()
                          : QByteArray();
            SetByteArray(reinterpret_cast<const unsigned char*>(text.constData()), int(text.size()), 1);
            return 0;
        }
        return -1;
    }
    if (targetType == kUString) {
        if (source->type != kString)
            return -1;
        Copy(*source);
        type = kUString;
        return 0;
    }
    if (targetType == kWString) {
        if (source->type == kTypeSignedByte || source->type == kTypeUnsignedShort) {
            unsigned short units[2] = {source->type == kTypeSignedByte
                                           ? static_cast<unsigned short>(static_cast<short>(source->data.c))
                                           : source->data.us,
                                       0};
            void* storage = AllocateElements(2, 2);
            std::memcpy(storage, units, sizeof units);
            TakeStorage(kWString, 2, storage);
            return 0;
        }
        if (source->IsString()) {
            const int count = source->length > 0 ? source->length : 0;
            const char* bytes = static_cast<const char*>(source->data.p);
            QString text;
            if (count > 0)
                text = utf8 ? QString::fromUtf8(bytes, count) : R_CStringToQString(bytes, 1, count);
            void* storage = AllocateElements(Rint64(count) + 1, 2);
            const int copied = int(std::min<qsizetype>(text.size(), count));
            std::memcpy(storage, text.utf16(), static_cast<size_t>(copied) * 2);
            TakeStorage(kWString, count + 1, storage);
            return 0;
        }
    }

    if (!IsNumberCode(source->type))
        return -1;
    if (targetType == kReference)
        return -1;
    const RVariant number(*source);
    ReleaseStorage();
    type = targetType;
    length = 0;
    if (!IsSimpleType())
        data.uq = 0; // no stale bits may pose as a borrowed pointer
    switch (number.type) {
    case kTypeSignedByte:
    case kTypeSignedShort:
    case kTypeSignedInt:
    case kTypeTimeT:
    case kTypeSignedInt64:
    case kTypeTime64T:
        return CastQuad(LoadSigned(number));
    case kTypeUnsignedByte:
    case kTypeUnsignedShort:
    case kTypeDosDate:
    case kTypeDosTime:
    case kTypeUnsignedInt:
    case kTypeUnsignedInt64:
    case kTypeFileTime:
        return CastUQuad(LoadBits(number));
    default: {
        double d = 0;
        LoadDouble(number, &d);
        return CastDouble(d);
    }
    }
}

// Integer payload into this value's number code; the conversion to floating point keeps the source's sign.
template <typename Integer> int RVariant::CastInteger(Integer value)
{
    switch (type) {
    case kTypeFloat:
        data.f = static_cast<float>(value);
        return 0;
    case kTypeDouble:
    case kTypeOleTime:
        data.d = static_cast<double>(value);
        return 0;
    case kTypeHalfFloat:
        data.us = R_Double2HFloat(static_cast<double>(value));
        return 0;
    default:
        if (!IsNumberCode(type))
            return -1;
        StoreBits(*this, static_cast<Ruint64>(value));
        return 0;
    }
}

int RVariant::CastQuad(Rint64 value)
{
    return CastInteger(value);
}

int RVariant::CastUQuad(Ruint64 value)
{
    return CastInteger(value);
}

int RVariant::CastDouble(double d)
{
    switch (type) {
    case kTypeSignedByte:
    case kTypeUnsignedByte:
    case kTypeSignedShort:
        StoreBits(*this, static_cast<Ruint64>(static_cast<Rint64>(DoubleToInt16(d))));
        return 0;
    case kTypeUnsignedShort:
    case kTypeDosDate:
    case kTypeDosTime:
    case kTypeSignedInt:
    case kTypeTimeT:
        StoreBits(*this, static_cast<Ruint64>(static_cast<Rint64>(DoubleToInt32(d))));
        return 0;
    case kTypeUnsignedInt:
    case kTypeSignedInt64:
    case kTypeTime64T:
        StoreBits(*this, static_cast<Ruint64>(DoubleToInt64(d)));
        return 0;
    case kTypeUnsignedInt64:
    case kTypeFileTime:
        StoreBits(*this, DoubleToUInt64(d));
        return 0;
    case kTypeFloat:
        data.f = DoubleToFloat(d);
        return 0;
    case kTypeDouble:
    case kTypeOleTime:
        data.d = d;
        return 0;
    case kTypeHalfFloat:
        data.us = R_Double2HFloat(d);
        return 0;
    default:
        return -1;
    }
}

int RVariant::GetItem(const RVariant* array, int index)
{
    if (!array || array->type - 100 != type)
        return -1;
    if (!((type >= 0 && type <= kTypeDouble) || type == kTypeHalfFloat))
        return -1;
    R_ASSERT(array->data.p != nullptr && (array->length <= 0 || (index >= 0 && index < array->length)));
    const int size = ScalarWidth(type);
    std::memcpy(data.bytes, static_cast<const unsigned char*>(array->data.p) + static_cast<size_t>(index) * size, size);
    return 0;
}

int RVariant::SetItem(RVariant* array, int index) const
{
    if (!array || !array->IsArray() || !IsSimpleType())
        return -1;
    R_ASSERT(array->data.p != nullptr && (array->length <= 0 || (index >= 0 && index < array->length)));
    const int size = ArrayElementSize(array->type);
    std::memcpy(static_cast<unsigned char*>(array->data.p) + static_cast<size_t>(index) * size, data.bytes, size);
    // A zero may end the text earlier than the end an append noted.
    if ((array->IsString() || array->IsWString()) && IsZeroElement(data.bytes, size))
        array->ForgetTextEnd();
    return 0;
}

int RVariant::ReadFromBytes(const unsigned char* bytes, int bigEndian)
{
    if (!IsNumberCode(type) || !bytes)
        return -1;
    const int size = ScalarWidth(type);
    std::memcpy(data.bytes, bytes, size);
    if (bigEndian)
        ReverseBytes(data.bytes, size);
    return 0;
}

int RVariant::WriteToBytes(unsigned char* buffer, int bigEndian) const
{
    if (!buffer)
        return -1;
    if (IsSimpleType()) {
        const int size = gTypeSizes[type];
        std::memcpy(buffer, data.bytes, size);
        if (bigEndian)
            ReverseBytes(buffer, size);
        return 0;
    }
    if (!IsArray())
        return -1;
    const Rint64 bytes = SizeOf();
    if (bytes > 0) {
        std::memcpy(buffer, data.p, static_cast<size_t>(bytes));
        const int size = ArrayElementSize(type);
        if (bigEndian && size > 1)
            for (Rint64 at = 0; at < bytes; at += size)
                ReverseBytes(buffer + at, size);
    }
    return 0;
}

int RVariant::ReadFromByteArray(const unsigned char* bytes, int len, int bigEndian)
{
    // The payload of an array or a reference is a pointer; raw bytes must not replace it.
    if (IsArray() || IsReference() || !bytes)
        return -1;
    const int count = std::clamp(len, 0, 8);
    std::memcpy(data.bytes, bytes, count);
    if (bigEndian)
        ReverseBytes(data.bytes, count);
    return 0;
}

namespace {

using Window = unsigned __int128;

bool FieldFits(int len, int bits, int position)
{
    return len >= 1 && len <= 16 && bits >= 1 && bits <= 64 && position >= 0 && position < 128;
}

Window LoadWindow(const unsigned char* bytes, int len, int bigEndian)
{
    unsigned char copy[16] = {};
    std::memcpy(copy, bytes, len);
    if (bigEndian)
        ReverseBytes(copy, len);
    Window window = 0;
    for (int i = len - 1; i >= 0; --i)
        window = (window << 8) | copy[i];
    return window;
}

} // namespace

int RVariant::ReadBitfieldFromArray(const unsigned char* bytes, int len, int bigEndian, int bits, int position)
{
    if (IsArray() || IsReference() || !bytes || !FieldFits(len, bits, position))
        return -1;
    const Window window = LoadWindow(bytes, len, bigEndian);
    data.uq = static_cast<Ruint64>(window >> position) & MakeMask(bits);
    return 0;
}

int RVariant::WriteBitfieldToArray(unsigned char* bytes, int len, int bigEndian, int bits, int position) const
{
    if (!bytes || !FieldFits(len, bits, position))
        return -1;
    Window window = LoadWindow(bytes, len, bigEndian);
    const Window mask = Window(MakeMask(bits)) << position;
    window = (window & ~mask) | ((Window(data.uq & MakeMask(bits)) << position) & mask);
    unsigned char copy[16];
    for (int i = 0; i < len; ++i) {
        copy[i] = static_cast<unsigned char>(window);
        window >>= 8;
    }
    if (bigEndian)
        ReverseBytes(copy, len);
    std::memcpy(bytes, copy, len);
    return 0;
}

int RVariant::Swap()
{
    if (!IsSimpleType())
        return -1;
    ReverseBytes(data.bytes, gTypeSizes[type]);
    return 0;
}

int RVariant::Write(FILE* f) const
{
    // A reference points into one run's memory; it has no stream form.
    if (IsReference())
        return -1;
    int ok = R_WriteInt(type, f) && R_WriteInt(IsArray() ? length : 0, f);
    if (!IsArray())
        return ok && R_WriteUInt64(data.uq, f) ? 0 : -1;
    const Rint64 bytes = SizeOf();
    if (ok && bytes > 0)
        ok = std::fwrite(data.p, 1, static_cast<size_t>(bytes), f) == static_cast<size_t>(bytes);
    return ok ? 0 : -1;
}

int RVariant::Read(FILE* f)
{
    int t = 0;
    int count = 0;
    if (!R_ReadInt(&t, f) || !R_ReadInt(&count, f))
        return -1;
    if (t >= 0 && t < kTypeCount) {
        Ruint64 payload = 0;
        if (count != 0 || !R_ReadUInt64(&payload, f))
            return -1;
        ReleaseStorage();
        type = t;
        length = 0;
        data.uq = payload;
        return 0;
    }
    if (!IsCreatableArray(t, 1) || count < 0)
        return -1;
    const int size = ArrayElementSize(t);
    const Rint64 bytes = Rint64(count) * size;
    if (bytes > kMaxStorageBytes)
        return -1;
    // Grown as the bytes arrive, so a count larger than the stream never allocates more than the stream holds.
    constexpr size_t kChunk = 64 * 1024;
    std::vector<unsigned char> buffer;
    while (static_cast<Rint64>(buffer.size()) < bytes) {
        const size_t have = buffer.size();
        const size_t want = static_cast<size_t>(std::min<Rint64>(kChunk, bytes - Rint64(have)));
        buffer.resize(have + want);
        if (std::fread(buffer.data() + have, 1, want, f) != want)
            return -1;
    }
    if (count == 0)
        return InitArray(t, 0, 1);
    void* storage = AllocateElements(count, size);
    std::memcpy(storage, buffer.data(), static_cast<size_t>(bytes));
    TakeStorage(t, count, storage);
    return 0;
}

Ruint64 RVariant::ConvertToDllArgument(int byReference, int* size)
{
    // Pointers are full machine words: the call itself is made through libffi.
    if (IsArray()) {
        *size = 8;
        return reinterpret_cast<std::uintptr_t>(data.p);
    }
    if (byReference && IsSimpleType()) {
        *size = 8;
        return reinterpret_cast<std::uintptr_t>(&data);
    }
    *size = 4;
    switch (type) {
    case kTypeSignedByte:
        return static_cast<quint32>(static_cast<qint32>(data.c));
    case kTypeUnsignedByte:
        return data.uc;
    case kTypeSignedShort:
        return static_cast<quint32>(static_cast<qint32>(data.s));
    case kTypeUnsignedShort:
        return data.us;
    case kTypeSignedInt:
    case kTypeUnsignedInt:
    case kTypeFloat:
        return data.ui;
    case kTypeSignedInt64:
    case kTypeUnsignedInt64:
    case kTypeDouble:
        *size = 8;
        return data.uq;
    default:
        *size = 0;
        return 0;
    }
}
