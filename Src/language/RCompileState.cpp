#include "RCompile.h"
#include "RFile.h"
#include "RMemberList.h"
#include "RQuickList.h"
#include "RSettingsStream.h"
#include "RTypeNames.h"
#include "RVariable.h"

#include <QtEndian>
#include <algorithm>
#include <limits>

namespace {

// Bits that only mean something inside the run that set them: a reference borrows another variable's members, a
// temporary or an array element belongs to whoever asked for it. A saved variable owns what it holds.
constexpr Ruint64 kRunOnlyFlags = FLAG_REFERENCE | FLAG_TEMPORARY | FLAG_ARRAY_ELEMENT;

// Versions 1 to 3 pack a type id or base type into the low 12 bits of the flag word.
constexpr Ruint64 kPackedIdMask = 0xFFF;
constexpr Ruint64 kLowWordMask = 0xFFFFFFFF;

int WriteFlagsAndId(FILE* f, int version, Ruint64 flags, int id)
{
    if (version <= 3)
        return R_WriteInt(unsigned((flags & kLowWordMask & ~kPackedIdMask) | (Ruint64(id) & kPackedIdMask)), f);
    const int written = version <= 5 ? R_WriteInt(unsigned(flags & kLowWordMask), f) : R_WriteUInt64(flags, f);
    return written && R_WriteShort(static_cast<unsigned short>(id), f);
}

// The smallest record of each kind at a version, for checking a count against the bytes left.
Rint64 FlagsAndIdBytes(int version)
{
    return version <= 3 ? 4 : version <= 5 ? 6 : 10;
}

Rint64 MinVariableBytes(int version)
{
    // name count, start, size, count, duplicate, flags and id, colour, child count
    return 4 + 8 + 8 + 8 + 4 + FlagsAndIdBytes(version) + 8 + 4;
}

Rint64 MinTypeBytes(int version)
{
    // name count, flags and base, array length, read and write functions, cached size, end marker
    return 4 + FlagsAndIdBytes(version) + 4 + 2 + 2 + 8 + 2;
}

bool IsSavedBaseType(int code)
{
    return (code >= 0 && code < kTypeCount) || code == kStructBaseType;
}

// Bytes from the current position to the end, or the most a stream can hold when it cannot seek (a pipe): reading
// then still allocates only as the bytes arrive.
Rint64 BytesLeft(FILE* f)
{
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0)
        return std::numeric_limits<Rint64>::max();
    const long end = std::ftell(f);
    std::fseek(f, here, SEEK_SET);
    return end < here ? 0 : Rint64(end - here);
}

} // namespace

struct RCompile::StateReader
{
    FILE* f;
    int version;
    Rint64 left;

    bool Take(Rint64 bytes)
    {
        if (bytes < 0 || bytes > left)
            return false;
        left -= bytes;
        return true;
    }
    // Room for count records of at least recordBytes each.
    bool Fits(int count, Rint64 recordBytes) const { return count >= 0 && Rint64(count) <= left / recordBytes; }

    bool Int(int* value) { return Take(4) && R_ReadInt(value, f); }
    bool UInt(unsigned* value) { return Take(4) && R_ReadInt(value, f); }
    bool Short(unsigned short* value) { return Take(2) && R_ReadShort(value, f); }
    bool Int64(Rint64* value) { return Take(8) && R_ReadInt64(value, f); }
    bool UInt64(Ruint64* value) { return Take(8) && R_ReadUInt64(value, f); }
    bool Color(RTextColor* color) { return Int(&color->fore) && Int(&color->back); }

    // A string as UTF-8. The units arrive in chunks, so a stream whose size is unknown (a pipe) cannot make a
    // damaged count allocate more than it delivers.
    bool Utf8(std::string* text)
    {
        int count = 0;
        if (!Int(&count) || count < 0 || Rint64(count) > left / 2 || !Take(2 * Rint64(count)))
            return false;
        constexpr int kChunkUnits = 4096;
        unsigned char bytes[2 * kChunkUnits];
        char16_t units[kChunkUnits];
        QString result;
        for (int done = 0; done < count;) {
            const int n = std::min(count - done, kChunkUnits);
            if (std::fread(bytes, 1, 2 * size_t(n), f) != 2 * size_t(n))
                return false;
            qFromLittleEndian<quint16>(bytes, n, units);
            result.append(reinterpret_cast<const QChar*>(units), n);
            done += n;
        }
        *text = result.toStdString();
        return true;
    }

    // Flags and an id as the version packs them; the high flag word is 0 before version 6.
    bool FlagsAndId(Ruint64* flags, int* id)
    {
        if (version <= 3) {
            unsigned word = 0;
            if (!UInt(&word))
                return false;
            *flags = word & ~unsigned(kPackedIdMask);
            *id = int(word & kPackedIdMask);
            return true;
        }
        unsigned short shortId = 0;
        if (version <= 5) {
            unsigned low = 0;
            if (!UInt(&low))
                return false;
            *flags = low;
        } else if (!UInt64(flags)) {
            return false;
        }
        if (!Short(&shortId))
            return false;
        *id = shortId;
        return true;
    }
};

int RCompile::Write(FILE* f, int version) const
{
    if (version < 1 || version > kStateVersion)
        return -1;
    if (version >= 2 && WriteTypes(f, version) < 0)
        return -1;
    const int count = variables ? variables->GetCount() : 0;
    if (!R_WriteInt(count, f))
        return -1;
    for (int i = 0; i < count; i++) {
        if (WriteVariable(f, version, static_cast<const RVariable*>(variables->Get(i)), 1) < 0)
            return -1;
    }
    return 0;
}

int RCompile::WriteTypes(FILE* f, int version) const
{
    if (!R_WriteInt(GetNumTypes(), f))
        return -1;
    for (const auto& type : types) {
        const bool ok = R_WriteString(QString::fromStdString(type->name), f) &&
                        WriteFlagsAndId(f, version, type->flags, type->baseType) && R_WriteInt(type->arrayLength, f) &&
                        R_WriteShort(type->readFunc, f) && R_WriteShort(type->writeFunc, f) &&
                        R_WriteInt64(type->cachedSize, f);
        if (!ok || WriteEnumConstants(f, version, type->enumConstants) < 0)
            return -1;
    }
    return 0;
}

int RCompile::WriteEnumConstants(FILE* f, int version, const REnumConstant* first) const
{
    for (const REnumConstant* constant = first; constant; constant = constant->next) {
        // An enum's value is always a scalar of its integer type; anything else has no place in the record.
        if (!constant->value.IsSimpleType())
            return -1;
        if (!R_WriteShort(1, f) || !R_WriteString(QString::fromStdString(constant->name), f))
            return -1;
        if (version >= 3 && !R_WriteInt(constant->typeId, f))
            return -1;
        if (constant->value.Write(f) < 0)
            return -1;
    }
    return R_WriteShort(0, f) ? 0 : -1;
}

int RCompile::WriteVariable(FILE* f, int version, const RVariable* variable, int depth)
{
    // The reader refuses deeper trees; a stream it would refuse is not written.
    if (depth > kMaxStateDepth)
        return -1;
    const int children = variable->children ? variable->children->GetCount() : 0;
    const bool ok =
        R_WriteString(QString::fromStdString(variable->name), f) && R_WriteInt64(variable->start, f) &&
        R_WriteInt64(variable->size, f) && R_WriteInt64(variable->count, f) && R_WriteInt(variable->duplicate, f) &&
        WriteFlagsAndId(f, version, variable->flags & ~kRunOnlyFlags, variable->typeId) &&
        R_WriteInt(variable->color.fore, f) && R_WriteInt(variable->color.back, f) && R_WriteInt(children, f);
    if (!ok)
        return -1;
    for (int i = 0; i < children; i++) {
        if (WriteVariable(f, version, static_cast<const RVariable*>(variable->children->Get(i)), depth + 1) < 0)
            return -1;
    }
    return 0;
}

int RCompile::Read(FILE* f, int version)
{
    Clear(1);
    if (version < 1 || version > kStateVersion)
        return -2;
    StateReader in{f, version, BytesLeft(f)};
    int count = 0;
    bool ok = (version < 2 || ReadTypes(in) == 0) && in.Int(&count) && in.Fits(count, MinVariableBytes(version));
    if (ok && count > 0 && !variables)
        variables = std::make_unique<RQuickList>();
    for (int i = 0; ok && i < count; i++) {
        std::unique_ptr<RVariable> variable = ReadVariable(in, nullptr, 1);
        ok = variable != nullptr;
        if (ok) {
            RVariable* raw = variable.release();
            variables->Add(raw->name.c_str(), raw, false);
        }
    }
    if (!ok) {
        Clear(1);
        return -1;
    }
    return 0;
}

int RCompile::ReadTypes(StateReader& in)
{
    int count = 0;
    if (!in.Int(&count) || count > kMaxOwnTypes || !in.Fits(count, MinTypeBytes(in.version)))
        return -1;
    for (int i = 0; i < count; i++) {
        auto type = std::make_unique<RTypedef>();
        int baseType = 0;
        int arrayLength = 0;
        if (!in.Utf8(&type->name) || !in.FlagsAndId(&type->flags, &baseType) || !in.Int(&arrayLength) ||
            !in.Short(&type->readFunc) || !in.Short(&type->writeFunc) || !in.Int64(&type->cachedSize))
            return -1;
        // Both index tables of the interpreter (value codes, array lengths); anything else is damage.
        if (!IsSavedBaseType(baseType) || arrayLength < -1)
            return -1;
        type->baseType = baseType;
        type->arrayLength = arrayLength;
        type->fgColor = kColorUnset;
        type->bgColor = kColorUnset;
        RTypedef* raw = type.get();
        types.push_back(std::move(type));
        if (ReadEnumConstants(in, raw) < 0)
            return -1;
    }
    return 0;
}

int RCompile::ReadEnumConstants(StateReader& in, RTypedef* type)
{
    REnumConstant* tail = nullptr;
    for (;;) {
        unsigned short marker = 0;
        if (!in.Short(&marker))
            return -1;
        if (marker == 0)
            return 0;
        if (marker != 1)
            return -1;
        auto constant = std::make_unique<REnumConstant>();
        int code = 0;
        int length = 0;
        Ruint64 payload = 0;
        if (!in.Utf8(&constant->name) || (in.version >= 3 && !in.Int(&constant->typeId)) || !in.Int(&code) ||
            !in.Int(&length) || !in.UInt64(&payload))
            return -1;
        if (code < 0 || code >= kTypeCount || length != 0)
            return -1;
        constant->value = RVariant(code);
        constant->value.data.uq = payload;
        REnumConstant* raw = constant.get();
        enumConstants.push_back(std::move(constant));
        if (tail)
            tail->next = raw;
        else
            type->enumConstants = raw;
        tail = raw;
    }
}

std::unique_ptr<RVariable> RCompile::ReadVariable(StateReader& in, RVariable* parent, int depth)
{
    if (depth > kMaxStateDepth)
        return nullptr;
    auto variable = std::make_unique<RVariable>();
    variable->parent = parent;
    int typeId = 0;
    int children = 0;
    std::string name;
    if (!in.Utf8(&name) || !in.Int64(&variable->start) || !in.Int64(&variable->size) || !in.Int64(&variable->count) ||
        !in.Int(&variable->duplicate) || !in.FlagsAndId(&variable->flags, &typeId) || !in.Color(&variable->color) ||
        !in.Int(&children) || !in.Fits(children, MinVariableBytes(in.version)))
        return nullptr;
    variable->name = name;
    variable->flags &= ~kRunOnlyFlags;
    variable->typeId = static_cast<unsigned short>(typeId);
    if (children == 0)
        return variable;
    variable->children = new RMemberList();
    for (int i = 0; i < children; i++) {
        std::unique_ptr<RVariable> child = ReadVariable(in, variable.get(), depth + 1);
        if (!child)
            return nullptr;
        RVariable* raw = child.release();
        variable->children->Add(raw->name.c_str(), raw, false);
    }
    return variable;
}

Rint64 RCompile::LocalToVirtualAddress(Rint64 offset) const
{
    if (!targetFile)
        return offset;
    return Rint64(Ruint64(targetFile->LocalToVirtualAddress(offset)) + Ruint64(offsetStart));
}

Rint64 RCompile::VirtualToLocalAddress(Rint64 address) const
{
    if (!targetFile)
        return address;
    // The exact inverse of LocalToVirtualAddress, also where the map has more than one range.
    return targetFile->VirtualToLocalAddress(Rint64(Ruint64(address) - Ruint64(offsetStart)));
}
