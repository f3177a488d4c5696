#include "RBuiltinIO.h"
#include "RCompile.h"
#include "RFile.h"
#include "RList.h"
#include "RNode.h"
#include "RUtilCharBuffer.h"
#include "RVariable.h"
#include "RVariantBits.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int kInt = 4;
constexpr int kInt64 = 6;
constexpr int kUInt64 = 7;
constexpr int kDouble = 9;
constexpr int kFloat = 8;
constexpr int kHFloat = 15;
// Longer strings are refused before anything is allocated.
constexpr Rint64 kMaxStringLength = rvariant::kMaxStringLength;

using rbuiltinio::Argument;
using rbuiltinio::TypeSize;

} // namespace

Rint64 RCompile::AbsolutePosition(const _node* node, Rint64 relative, Rint64 size, const char* message)
{
    // A negative script position, or one whose end passes int64, names no byte of any file.
    Rint64 absolute = 0;
    Rint64 end = 0;
    if (__builtin_add_overflow(offsetStart, relative, &absolute) || absolute < 0 ||
        __builtin_add_overflow(absolute, size, &end))
        RuntimeError(node, "%s", message);
    return absolute;
}

void RCompile::AdjustStartSizeForOffset(Rint64& start, Rint64& size) const
{
    if (__builtin_add_overflow(start, offsetStart, &start))
        start = std::numeric_limits<Rint64>::max();
    const Rint64 end = GetEndOfFile();
    Rint64 last = 0;
    if (__builtin_add_overflow(start, size, &last) || last > end)
        size = std::max<Rint64>(end - start, 0);
}

Rint64 RCompile::ReadTarget(Rint64 position, Rint64 count, unsigned char* buffer)
{
    // Through the cache a small read of a big file would load, and split off, a whole piece of it for a few bytes;
    // random reads over a big file would then cost far more than over a small one and leave it in pieces.
    return targetFile->ReadBytes(position, count, buffer, targetFile->IsBigFile() ? 0 : 1);
}

void RCompile::EndBitfieldRun()
{
    bitfieldType = -1;
    bitfieldBits = 0;
}

RVariant RCompile::OffsetSetStart(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt64, -1, -1, -1, -1, 0);
    offsetStart = std::max<Rint64>(Argument(args, 0)->data.q, 0);
    return RVariant(kInt, 0);
}

RVariant RCompile::OffsetGetStart(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt64, offsetStart);
}

RVariant RCompile::OffsetSetLimitSize(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt64, -1, -1, -1, -1, 0);
    limitSize = std::max<Rint64>(Argument(args, 0)->data.q, 0);
    return RVariant(kInt, 0);
}

RVariant RCompile::OffsetGetLimitSize(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt64, limitSize);
}

RVariant RCompile::OffsetClear(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    offsetStart = 0;
    limitSize = 0;
    return RVariant(kInt, 0);
}

RVariant RCompile::FTell(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt64, position - offsetStart);
}

RVariant RCompile::MoveReadPosition(_node* node, RList* args, int relative)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 1, kInt64, -1, -1, -1, -1, 0);
    const Rint64 by = Argument(args, 0)->data.q;
    const Rint64 size = targetFile->GetSize();
    Rint64 target = 0;
    int result = 0;
    if (__builtin_add_overflow(relative ? position : offsetStart, by, &target))
        target = by < 0 ? -1 : size + 1;
    if (target > size) {
        target = size;
        result = -1;
    } else if (target < 0) {
        target = 0;
        result = -1;
    }
    position = target;
    EndBitfieldRun();
    return RVariant(kInt, result);
}

RVariant RCompile::FSeek(_node* node, RList* args)
{
    return MoveReadPosition(node, args, 0);
}

RVariant RCompile::FSkip(_node* node, RList* args)
{
    return MoveReadPosition(node, args, 1);
}

RVariant RCompile::FEof(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt, position >= GetEndOfFile() ? 1 : 0);
}

RVariant RCompile::FileSize(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    return RVariant(kInt64, GetEndOfFile() - offsetStart);
}

RVariant RCompile::DoRead(_node* node, RList* args, int type)
{
    CheckFile(node);
    if (args->GetCount() == 0)
        args->Add(new RVariant(kInt64, position - offsetStart));
    CheckArguments(node, args, nullptr, 1, kInt64, -1, -1, -1, -1, 0);
    const int size = TypeSize(type);
    const Rint64 at = AbsolutePosition(node, Argument(args, 0)->data.q, size, "Error on read file.");
    unsigned char bytes[8] = {};
    if (ReadTarget(at, size, bytes) < size)
        RuntimeError(node, "Error on read file.");
    RVariant result(type);
    result.ReadFromBytes(bytes, bigEndian);
    return result;
}

// clang-format off
RVariant RCompile::ReadByte(_node* node, RList* args) { return DoRead(node, args, 0); }
RVariant RCompile::ReadUByte(_node* node, RList* args) { return DoRead(node, args, 1); }
RVariant RCompile::ReadShort(_node* node, RList* args) { return DoRead(node, args, 2); }
RVariant RCompile::ReadUShort(_node* node, RList* args) { return DoRead(node, args, 3); }
RVariant RCompile::ReadInt(_node* node, RList* args) { return DoRead(node, args, 4); }
RVariant RCompile::ReadUInt(_node* node, RList* args) { return DoRead(node, args, 5); }
RVariant RCompile::ReadInt64(_node* node, RList* args) { return DoRead(node, args, 6); }
RVariant RCompile::ReadUInt64(_node* node, RList* args) { return DoRead(node, args, 7); }
RVariant RCompile::ReadFloat(_node* node, RList* args) { return DoRead(node, args, kFloat); }
RVariant RCompile::ReadDouble(_node* node, RList* args) { return DoRead(node, args, kDouble); }
RVariant RCompile::ReadHFloat(_node* node, RList* args) { return DoRead(node, args, kHFloat); }
// clang-format on

Rint64 RCompile::StringReadLength(_node* node, RList* args, int line, int unitSize, Rint64* start)
{
    CheckFile(node);
    if (args->GetCount() == 1)
        args->Add(new RVariant(kInt, -1));
    if (line && args->GetCount() == 2)
        args->Add(new RVariant(kInt, 1));
    CheckArguments(node, args, nullptr, line ? 3 : 2, kUInt64, kInt, kInt, -1, -1, 0);
    *start = AbsolutePosition(node, Argument(args, 0)->data.q, 0, "Error on read file.");
    return AutoStringLength(*start, line, unitSize, bigEndian, Argument(args, 1)->data.i);
}

RVariant RCompile::DoReadString(_node* node, RList* args, int line)
{
    Rint64 start = 0;
    const Rint64 length = StringReadLength(node, args, line, 1, &start);
    if (length > kMaxStringLength)
        RuntimeError(node, "Could not allocate array. String too large.");
    RVariant result;
    result.InitArray(RVariant::kString, int(length));
    if (length > 0 && ReadTarget(start, length, static_cast<unsigned char*>(result.data.p)) < length)
        RuntimeError(node, "Error on read string.");
    if (line && Argument(args, 2)->data.i == 0 && length > 0) {
        auto* text = static_cast<char*>(result.data.p);
        Rint64 used = 0;
        while (used < length && text[used])
            ++used;
        // A line ends in "\n", "\r\n" or a lone "\r"; whichever it is turns to zeros.
        Rint64 last = used - 1;
        if (last >= 0 && text[last] == '\n') {
            text[last] = 0;
            --last;
        }
        if (last >= 0 && text[last] == '\r')
            text[last] = 0;
    }
    return result;
}

RVariant RCompile::DoReadWString(_node* node, RList* args, int line)
{
    Rint64 start = 0;
    const Rint64 length = StringReadLength(node, args, line, 2, &start);
    if (length > kMaxStringLength)
        RuntimeError(node, "Could not allocate array. String too large.");
    std::vector<unsigned char> bytes(size_t(length * 2));
    if (length > 0 && ReadTarget(start, length * 2, bytes.data()) < length * 2)
        RuntimeError(node, "Error on read string.");
    RVariant result;
    result.InitArray(RVariant::kWString, int(length));
    if (length > 0)
        R_BytesToWString(bytes.data(), static_cast<char16_t*>(result.data.p), int(length), bigEndian);
    return result;
}

RVariant RCompile::ReadString(_node* node, RList* args)
{
    return DoReadString(node, args, 0);
}

RVariant RCompile::ReadLine(_node* node, RList* args)
{
    return DoReadString(node, args, 1);
}

RVariant RCompile::ReadWString(_node* node, RList* args)
{
    return DoReadWString(node, args, 0);
}

RVariant RCompile::ReadWLine(_node* node, RList* args)
{
    return DoReadWString(node, args, 1);
}

RVariant RCompile::ReadStringLength(_node* node, RList* args)
{
    Rint64 start = 0;
    return RVariant(kInt64, StringReadLength(node, args, 0, 1, &start));
}

RVariant RCompile::ReadWStringLength(_node* node, RList* args)
{
    Rint64 start = 0;
    return RVariant(kInt64, StringReadLength(node, args, 0, 2, &start));
}

RVariant RCompile::ReadBytes(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, 3, kArgVariable | RVariant::kUString, kUInt64, kInt, -1, -1, 0);
    RVariable* variable = Argument(args, 0)->data.var;
    const int count = Argument(args, 2)->data.i;
    if (count == 0)
        return RVariant(kInt, 0);
    const Rint64 at = AbsolutePosition(node, Argument(args, 1)->data.q, std::max(count, 0), "Error on read file.");
    RVariant* array = variable->value;
    if (count < 0 || array->length < count ||
        ReadTarget(at, count, static_cast<unsigned char*>(array->data.p)) != count)
        RuntimeError(node, "Error on read file.");
    array->ForgetTextEnd();
    UpdateVariable(node, variable, 0);
    return RVariant(kInt, 0);
}

RVariant RCompile::ConvertBytesTo(_node* node, RList* args, int type)
{
    CheckArguments(node, args, nullptr, 1, RVariant::kUString, -1, -1, -1, -1, 0);
    const RVariant* array = Argument(args, 0);
    const int size = TypeSize(type);
    if (array->length < size)
        RuntimeError(node, "Array must contain at least %d bytes.", size);
    unsigned char bytes[8] = {};
    std::memcpy(bytes, array->data.p, size_t(size));
    RVariant result(type);
    result.ReadFromBytes(bytes, bigEndian);
    return result;
}

RVariant RCompile::ConvertBytesToDouble(_node* node, RList* args)
{
    return ConvertBytesTo(node, args, kDouble);
}

RVariant RCompile::ConvertBytesToFloat(_node* node, RList* args)
{
    return ConvertBytesTo(node, args, kFloat);
}

RVariant RCompile::ConvertBytesToHFloat(_node* node, RList* args)
{
    return ConvertBytesTo(node, args, kHFloat);
}

RVariant RCompile::ConvertDataToBytes(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, -1, kArgVariable | RVariant::kUString, -1, -1, -1, 0);
    const RVariant* value = Argument(args, 0);
    RVariable* variable = Argument(args, 1)->data.var;
    const Rint64 size = value->IsArray() || value->IsSimpleType() ? value->SizeOf() : -1;
    if (size < 0 || value->type == 17)
        RuntimeError(node, "For function '%s', argument %d was an incompatible type.", R_NodeName(node), 1);
    RVariant* array = variable->value;
    if (array->length < size)
        RuntimeError(node, "Array not large enough to hold data.");
    if (size > 0)
        value->WriteToBytes(static_cast<unsigned char*>(array->data.p), bigEndian);
    array->ForgetTextEnd();
    UpdateVariable(node, variable, 0);
    return RVariant(kInt, int(size));
}
