#include "RSettings.h"
#include "RUtilCharBuffer.h"
#include "RUtilTyped.h"
#include "RVariant.h"
#include "RVariantBits.h"

#include <QByteArray>
#include <QStringView>
#include <algorithm>
#include <cstdint>
#include <malloc.h>

using namespace rvariant;

namespace {

const unsigned char* Bytes(const RVariant& v)
{
    return static_cast<const unsigned char*>(v.data.p);
}

const char16_t* Units(const RVariant& v)
{
    return static_cast<const char16_t*>(v.data.p);
}

unsigned char AsciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

int Sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// Below this many elements a scan is cheaper than reading the note of the text's end.
constexpr int kNotedLengthFrom = 128;

template <typename Unit> Rint64 NotedTextEnd(const RVariant& value);

} // namespace

int RVariant::Strlen() const
{
    if (!IsString())
        return -1;
    if (length <= 0)
        return length;
    if (length >= kNotedLengthFrom)
        if (const Rint64 noted = NotedTextEnd<unsigned char>(*this); noted >= 0)
            return int(noted);
    const void* zero = std::memchr(data.p, 0, static_cast<size_t>(length));
    return zero ? int(static_cast<const unsigned char*>(zero) - Bytes(*this)) : length;
}

int RVariant::WStrlen() const
{
    if (!IsWString())
        return -1;
    if (length <= 0)
        return length;
    if (length >= kNotedLengthFrom)
        if (const Rint64 noted = NotedTextEnd<char16_t>(*this); noted >= 0)
            return int(noted);
    const char16_t* units = Units(*this);
    for (int i = 0; i < length; ++i)
        if (units[i] == 0)
            return i;
    return length;
}

int RVariant::Strcmp(const RVariant* other, int ignoreCase, int n) const
{
    if (!other || !IsString() || !other->IsString())
        return -2;
    int la = std::max(Strlen(), 0);
    int lb = std::max(other->Strlen(), 0);
    if (n > 0) {
        la = std::min(la, n);
        lb = std::min(lb, n);
    }
    const unsigned char* a = Bytes(*this);
    const unsigned char* b = Bytes(*other);
    for (int i = 0, end = std::min(la, lb); i < end; ++i) {
        const unsigned char ca = ignoreCase ? AsciiLower(a[i]) : a[i];
        const unsigned char cb = ignoreCase ? AsciiLower(b[i]) : b[i];
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return la < lb ? -1 : la > lb ? 1 : 0;
}

int RVariant::WStrcmp(const RVariant* other, int ignoreCase, int n) const
{
    if (!other || !IsWString() || !other->IsWString())
        return -2;
    int la = std::max(WStrlen(), 0);
    int lb = std::max(other->WStrlen(), 0);
    if (n > 0) {
        la = std::min(la, n);
        lb = std::min(lb, n);
    }
    const QStringView a(Units(*this), la);
    const QStringView b(Units(*other), lb);
    return Sign(a.compare(b, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive));
}

int RVariant::Strcpy(const RVariant* source, int n)
{
    if (!source || !source->IsString())
        return -1;
    int count = std::max(source->Strlen(), 0);
    if (n >= 0)
        count = std::min(count, n);
    return CopyText(Bytes(*source), count, n >= 0);
}

int RVariant::CopyText(const void* text, int count, bool bounded)
{
    if (IsString() && OwnsStorage() && (count < length || (bounded && count == length))) {
        unsigned char* target = static_cast<unsigned char*>(data.p);
        std::memmove(target, text, count);
        if (count < length)
            target[count] = 0;
        ForgetTextEnd();
        return 0;
    }
    auto* storage = static_cast<unsigned char*>(AllocateElements(Rint64(count) + 1, 1));
    std::memcpy(storage, text, count);
    TakeStorage(kString, count + 1, storage);
    return 2;
}

int RVariant::WStrcpy(const RVariant* source, int n)
{
    if (!source || !source->IsWString())
        return -1;
    int count = std::max(source->WStrlen(), 0);
    if (n >= 0)
        count = std::min(count, n);
    if (IsWString() && OwnsStorage() && (count < length || (n >= 0 && count == length))) {
        auto* target = static_cast<char16_t*>(data.p);
        std::memmove(target, Units(*source), static_cast<size_t>(count) * 2);
        if (count < length)
            target[count] = 0;
        ForgetTextEnd();
        return 0;
    }
    auto* storage = static_cast<char16_t*>(AllocateElements(Rint64(count) + 1, 2));
    std::memcpy(storage, Units(*source), static_cast<size_t>(count) * 2);
    TakeStorage(kWString, count + 1, storage);
    return 2;
}

int RVariant::CopyString(const RVariant* source)
{
    if (!source || !source->IsArray() || source->length < 0)
        return -1;
    if (source == this)
        return 0;
    const int n = source->length;
    if (n == 0) {
        ReleaseStorage();
        data.uq = 0;
        length = 0;
        return 0;
    }
    // In place only while the storage holds n bytes.
    if (!OwnsStorage() || length < n || SizeOf() < n) {
        void* storage = AllocateUnfilledElements(n, 1);
        std::memcpy(storage, source->data.p, n);
        TakeStorage(kString, n, storage);
        return 2;
    }
    std::memcpy(data.p, source->data.p, n);
    length = n;
    ForgetTextEnd();
    return 0;
}

int RVariant::CopyWString(const RVariant* source)
{
    if (!source || !source->IsArray() || ArrayElementSize(source->type) < 2 || source->length <= 0)
        return -1;
    if (source == this)
        return 0;
    const int n = source->length;
    const size_t bytes = static_cast<size_t>(n) * 2;
    if (!OwnsStorage() || length < n || SizeOf() < Rint64(bytes)) {
        void* storage = AllocateUnfilledElements(n, 2);
        std::memcpy(storage, source->data.p, bytes);
        TakeStorage(kWString, n, storage);
        return 2;
    }
    std::memcpy(data.p, source->data.p, bytes);
    length = n;
    ForgetTextEnd();
    return 0;
}

char* RVariant::CopyString() const
{
    char* copy = new char[std::max(length, 0) + 1];
    const int n = std::max(Strlen(), 0);
    if (n > 0)
        std::memcpy(copy, data.p, n);
    copy[n] = 0;
    return copy;
}

void RVariant::CopyWString(unsigned short* target, const unsigned short* source, int n)
{
    if (n > 0)
        std::memcpy(target, source, static_cast<size_t>(n) * 2);
}

namespace {

quint32 NoteTag(const void* storage, quint32 textLength)
{
    const auto address = reinterpret_cast<std::uintptr_t>(storage);
    return quint32(address >> 4) ^ quint32(address >> 36) ^ (textLength * 2654435761u) ^ 0x5a17e4d1u;
}

// Where the note of value's block lies, or null when the block has no room for one past the elements.
unsigned char* NotePlace(const RVariant& value, int unit)
{
    const size_t usable = malloc_usable_size(value.data.p);
    const size_t elements = size_t(value.length) * size_t(unit);
    if (usable < elements + sizeof(TextEndNote))
        return nullptr;
    return static_cast<unsigned char*>(value.data.p) + usable - sizeof(TextEndNote);
}

void NoteTextEnd(const RVariant& value, Rint64 textLength, int unit)
{
    if (unsigned char* place = NotePlace(value, unit)) {
        const TextEndNote note{quint32(textLength), NoteTag(value.data.p, quint32(textLength))};
        std::memcpy(place, &note, sizeof note);
    }
}

// The noted end of an owned string's text, or -1 when there is no note to trust.
template <typename Unit> Rint64 NotedTextEnd(const RVariant& value)
{
    const unsigned char* place = NotePlace(value, sizeof(Unit));
    if (!place)
        return -1;
    TextEndNote note;
    std::memcpy(&note, place, sizeof note);
    if (note.tag != NoteTag(value.data.p, note.length) || note.length >= quint32(value.length) ||
        static_cast<const Unit*>(value.data.p)[note.length] != 0)
        return -1;
    return note.length;
}

// Appends right's text (b elements) after the first a elements of value's storage; the caller has checked both
// lengths. Appending again and again costs amortised constant time per element: a grown block leaves half as much
// room again, which later appends fill without copying what is there, and the text's end is noted for the next
// one. right may point into value's own storage.
template <typename Unit> int AppendUnits(RVariant& value, Rint64 a, const void* right, Rint64 b, int owns)
{
    const Rint64 total = a + b + 1;
    // Refused before anything is allocated.
    if (total > kMaxStringLength)
        return kStringTooLarge;
    constexpr Rint64 kNoteUnits = Rint64((sizeof(TextEndNote) + sizeof(Unit) - 1) / sizeof(Unit));
    int code = 0;
    if (owns && total <= value.length) {
        auto* text = static_cast<Unit*>(value.data.p);
        std::memmove(text + a, right, static_cast<size_t>(b) * sizeof(Unit));
        text[a + b] = 0;
    } else if (owns && Rint64(malloc_usable_size(value.data.p)) >= (total + kNoteUnits) * Rint64(sizeof(Unit))) {
        auto* text = static_cast<Unit*>(value.data.p);
        std::memmove(text + a, right, static_cast<size_t>(b) * sizeof(Unit));
        text[a + b] = 0;
        value.length = int(total);
        code = 2;
    } else {
        const Rint64 room =
            std::min<Rint64>(std::max(total + kNoteUnits, Rint64(value.length) + value.length / 2), kMaxStringLength);
        Unit* storage;
        if (owns) {
            const auto* old = static_cast<const unsigned char*>(value.data.p);
            const auto* from = static_cast<const unsigned char*>(right);
            const bool inside = from >= old && from < old + size_t(value.length) * sizeof(Unit);
            storage = static_cast<Unit*>(ReallocateElements(value.data.p, room, int(sizeof(Unit))));
            value.data.p = storage;
            if (inside)
                right = reinterpret_cast<const unsigned char*>(storage) + (from - old);
            if (b > 0)
                std::memmove(storage + a, right, static_cast<size_t>(b) * sizeof(Unit));
        } else {
            storage = static_cast<Unit*>(AllocateUnfilledElements(room, int(sizeof(Unit))));
            if (a > 0)
                std::memcpy(storage, value.data.p, static_cast<size_t>(a) * sizeof(Unit));
            if (b > 0)
                std::memcpy(storage + a, right, static_cast<size_t>(b) * sizeof(Unit));
            value.Clear();
            value.data.p = storage;
        }
        storage[a + b] = 0;
        value.length = int(total);
        code = 2;
    }
    NoteTextEnd(value, a + b, int(sizeof(Unit)));
    return code;
}

} // namespace

void RVariant::ForgetTextEnd()
{
    if (OwnsStorage() && (IsString() || IsWString()))
        if (unsigned char* place = NotePlace(*this, ArrayElementSize(type)))
            std::memset(place, 0, sizeof(TextEndNote));
}

int RVariant::ConcatenateStrings(const RVariant* right)
{
    const Rint64 noted = OwnsStorage() ? NotedTextEnd<unsigned char>(*this) : -1;
    const Rint64 a = noted >= 0 ? noted : Strlen();
    const Rint64 b = right->Strlen();
    if (a < 0 || b < 0)
        return -1;
    const int code = AppendUnits<unsigned char>(*this, a, right->data.p, b, OwnsStorage());
    if (code == 2)
        type = kString;
    return code;
}

int RVariant::ConcatenateWStrings(const RVariant* right)
{
    const Rint64 noted = OwnsStorage() ? NotedTextEnd<char16_t>(*this) : -1;
    const Rint64 a = noted >= 0 ? noted : WStrlen();
    const Rint64 b = right->WStrlen();
    if (a < 0 || b < 0)
        return -1;
    return AppendUnits<char16_t>(*this, a, right->data.p, b, OwnsStorage());
}

void RVariant::SetString(const char* text)
{
    SetByteArray(reinterpret_cast<const unsigned char*>(text), text ? int(std::strlen(text)) : 0, 1);
}

void RVariant::SetString(const QString& text)
{
    const Rint64 count = Rint64(text.size()) + 1;
    void* storage = AllocateElements(count, 2);
    std::memcpy(storage, text.utf16(), static_cast<size_t>(text.size()) * 2);
    TakeStorage(kWString, int(count), storage);
}

void RVariant::SetStringUTF8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    SetByteArray(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), 1);
}

void RVariant::SetByteArray(const unsigned char* bytes, int len, int terminate)
{
    len = std::max(len, 0);
    const Rint64 count = Rint64(len) + (terminate ? 1 : 0);
    if (count == 0) {
        InitArray(kString, 0);
        return;
    }
    // Allocated before the old storage goes: bytes may point into it.
    auto* storage = static_cast<unsigned char*>(AllocateUnfilledElements(count, 1));
    if (bytes && len > 0)
        std::memcpy(storage, bytes, len);
    else
        std::memset(storage, 0, size_t(len));
    if (terminate)
        storage[len] = 0;
    TakeStorage(kString, int(count), storage);
}

QString RVariant::ToQString(int charSet, int formatNumbers, int displayKind) const
{
    if (IsString()) {
        const int n = Strlen();
        return n > 0 ? R_CStringToQString(static_cast<const char*>(data.p), charSet, n) : QString();
    }
    if (IsWString()) {
        const int n = WStrlen();
        return n > 0 ? QString::fromUtf16(Units(*this), n) : QString();
    }
    if (!formatNumbers)
        return QString();
    char buffer[kTypeTextSize];
    WriteToString(buffer, displayKind, 1, gSettings->numberFormatOption);
    return QString::fromUtf8(buffer);
}

QString RVariant::ToQStringFromUTF8() const
{
    const int n = Strlen();
    return n > 0 ? QString::fromUtf8(static_cast<const char*>(data.p), n) : QString();
}

int RVariant::ReadFromString(const QString& text, int defaultFormat)
{
    if (!IsNumberCode(type))
        return -1;
    return R_StringToType(text, type, data.bytes, nullptr, 0, defaultFormat);
}

int RVariant::WriteToString(char* buffer, int displayKind, int addMarker, int hexDisplayFormat) const
{
    return R_TypeToStringC(type, data.bytes, ScalarWidth(type), buffer, nullptr, 0, displayKind, addMarker,
                           hexDisplayFormat);
}
