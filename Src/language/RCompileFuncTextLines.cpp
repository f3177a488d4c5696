#include "RBuiltinText.h"
#include "RCompile.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RList.h"
#include "RVariable.h"

#include <algorithm>
#include <climits>
#include <vector>

using namespace rbuiltin;

namespace {

RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

void AddDefault(RList* args, int position, int type, long long value)
{
    if (args->GetCount() == position)
        args->Add(new RVariant(type, value));
}

// Every change of a built-in is one part of the run's operation; the run's end closes it.
constexpr int kUndoPart = 0;

// Where a line lies: its absolute address and its width, without its terminator when asked; false for a line the
// index does not hold (a number past int64 included).
struct RLineSpan
{
    Rint64 address = -1;
    Rint64 width = 0;
};

bool FindLine(const RDocumentLink* document, Ruint64 line, int includeLinefeeds, RLineSpan* span)
{
    if (!document || !document->HasLineIndex() || line > Ruint64(LLONG_MAX))
        return false;
    int linefeed = 0;
    const Rint64 address = document->GetTextLineAddress(Rint64(line));
    const Rint64 width = document->GetTextLineWidth(Rint64(line), &linefeed);
    if (address < 0 || width < 0)
        return false;
    span->address = address;
    span->width = includeLinefeeds ? width : std::max<Rint64>(width - linefeed, 0);
    return true;
}

} // namespace

RVariant RCompile::TextGetNumLines(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 0, -1, -1, -1, -1, -1, 0);
    CheckFile(node);
    if (!targetDocument || !targetDocument->HasLineIndex())
        return RVariant(kInt64, -1);
    return RVariant(kInt64, targetDocument->GetTextNumLines());
}

RVariant RCompile::TextAddressToLine(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt64, -1, -1, -1, -1, 0);
    CheckFile(node);
    Rint64 at = 0;
    if (!targetDocument || !targetDocument->HasLineIndex() ||
        __builtin_add_overflow(offsetStart, Arg(args, 0)->data.q, &at) || at < 0)
        return RVariant(kInt64, -1);
    return RVariant(kInt64, targetDocument->GetTextLineNumber(at));
}

RVariant RCompile::TextAddressToColumn(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt64, -1, -1, -1, -1, 0);
    CheckFile(node);
    Rint64 at = 0;
    if (!targetDocument || !targetDocument->HasLineIndex() ||
        __builtin_add_overflow(offsetStart, Arg(args, 0)->data.q, &at) || at < 0)
        return RVariant(kInt, -1);
    return RVariant(kInt, targetDocument->GetTextColumn(at));
}

RVariant RCompile::TextLineToAddress(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kInt64, -1, -1, -1, -1, 0);
    CheckFile(node);
    const Rint64 line = Arg(args, 0)->data.q;
    if (!targetDocument || !targetDocument->HasLineIndex() || line < 0)
        return RVariant(kInt64, -1);
    const Rint64 address = targetDocument->GetTextLineAddress(line);
    return RVariant(kInt64, address < 0 ? -1 : address - offsetStart);
}

RVariant RCompile::TextColumnToAddress(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, kInt64, kInt, -1, -1, -1, 0);
    CheckFile(node);
    const Rint64 line = Arg(args, 0)->data.q;
    if (!targetDocument || !targetDocument->HasLineIndex() || line < 0)
        return RVariant(kInt64, -1);
    const Rint64 position = targetDocument->GetTextColumnPosition(line, Arg(args, 1)->data.i);
    return RVariant(kInt64, position < 0 ? -1 : position - offsetStart);
}

RVariant RCompile::TextGetLineSize(_node* node, RList* args)
{
    AddDefault(args, 1, kInt, 1);
    CheckArguments(node, args, nullptr, 2, kInt64, kInt, -1, -1, -1, 0);
    CheckFile(node);
    const Rint64 line = Arg(args, 0)->data.q;
    RLineSpan span;
    if (line < 0 || !FindLine(targetDocument, Ruint64(line), Arg(args, 1)->data.i, &span))
        return RVariant(kInt, -1);
    return RVariant(kInt, int(std::min<Rint64>(span.width, INT_MAX)));
}

RVariant RCompile::TextReadLine(_node* node, RList* args)
{
    CheckFile(node);
    AddDefault(args, 3, kInt, 1);
    CheckArguments(node, args, nullptr, 4, kArgVariable | RVariant::kString, kUInt64, kInt, kInt, -1, 0);
    RVariable* variable = Arg(args, 0)->data.var;
    RVariant* text = variable->value;
    if (text->length > 0) {
        static_cast<char*>(text->data.p)[0] = 0;
        text->ForgetTextEnd();
    }
    const int maxLen = Arg(args, 2)->data.i;
    RLineSpan span;
    if (maxLen <= 0 || !FindLine(targetDocument, Arg(args, 1)->data.uq, Arg(args, 3)->data.i, &span)) {
        StoreTextVariable(node, variable, 0, 0);
        return RVariant(kInt, 0);
    }
    const int size = int(std::min<Rint64>(maxLen, span.width));
    int code = 0;
    if (text->length < size) {
        text->InitArray(RVariant::kString, size);
        code = 2;
    }
    auto* bytes = static_cast<unsigned char*>(text->data.p);
    if (ReadTarget(span.address, size, bytes) != size)
        RuntimeError(node, "Error on read file.");
    if (size < text->length)
        bytes[size] = 0;
    text->ForgetTextEnd();
    // A string variable grows as a matter of course; a fixed char array warns.
    StoreTextVariable(node, variable, code, 1);
    return RVariant(kInt, size);
}

RVariant RCompile::TextReadLineW(_node* node, RList* args)
{
    CheckFile(node);
    AddDefault(args, 3, kInt, 1);
    CheckArguments(node, args, nullptr, 4, kArgVariable | RVariant::kWString, kUInt64, kInt, kInt, -1, 0);
    RVariable* variable = Arg(args, 0)->data.var;
    RVariant* text = variable->value;
    auto* units = static_cast<char16_t*>(text->data.p);
    if (text->length > 0)
        units[0] = 0;
    const int maxLen = Arg(args, 2)->data.i;
    RLineSpan span;
    if (maxLen <= 0 || text->length <= 0 ||
        !FindLine(targetDocument, Arg(args, 1)->data.uq, Arg(args, 3)->data.i, &span)) {
        UpdateVariable(node, variable, 0);
        return RVariant(kInt, 0);
    }
    // Never grown: as many units as the variable holds.
    const int count = int(std::min<Rint64>(std::min(maxLen, text->length), span.width / 2));
    std::vector<unsigned char> bytes(size_t(count) * 2);
    if (count > 0 && ReadTarget(span.address, Rint64(count) * 2, bytes.data()) != Rint64(count) * 2)
        RuntimeError(node, "Error on read file.");
    for (int i = 0; i < count; ++i) {
        const unsigned char first = bytes[size_t(i) * 2];
        const unsigned char second = bytes[size_t(i) * 2 + 1];
        units[i] = bigEndian ? char16_t((first << 8) | second) : char16_t((second << 8) | first);
    }
    if (count < text->length)
        units[count] = 0;
    text->ForgetTextEnd();
    UpdateVariable(node, variable, 0);
    return RVariant(kInt, count);
}

void RCompile::DoTextWriteLine(_node* node, const unsigned char* data, Ruint64 line, Rint64 size, int includeLinefeeds)
{
    RLineSpan span;
    if (!FindLine(targetDocument, line, includeLinefeeds, &span))
        return;
    if (size < span.width) {
        if (targetFile->DeleteBytes(span.address, span.width - size, kUndoPart) <= 0)
            RuntimeError(node, "Error on write to file.");
    } else if (size > span.width) {
        if (targetFile->InsertBytes(span.address, size - span.width, nullptr, 0, kUndoPart) <= 0)
            RuntimeError(node, "Error on write to file.");
    }
    CheckExpandFile(node, span.address, size, nullptr);
    if (size > 0 && targetFile->ChangeBytes(span.address, size, data, -1, kUndoPart) < size)
        RuntimeError(node, "Error on write file.");
}

RVariant RCompile::TextWriteLine(_node* node, RList* args)
{
    CheckWriteTarget(node);
    AddDefault(args, 2, kInt, 1);
    CheckArguments(node, args, nullptr, 3, RVariant::kString, kUInt64, kInt, -1, -1, 0);
    const RVariant* text = Arg(args, 0);
    DoTextWriteLine(node, reinterpret_cast<const unsigned char*>(TextData(*text)), Arg(args, 1)->data.uq,
                    TextLength(*text), Arg(args, 2)->data.i);
    return RVariant(kInt, 0);
}

RVariant RCompile::TextWriteLineW(_node* node, RList* args)
{
    CheckWriteTarget(node);
    AddDefault(args, 2, kInt, 1);
    CheckArguments(node, args, nullptr, 3, RVariant::kWString | kArgUtf8, kUInt64, kInt, -1, -1, 0);
    const RVariant* text = Arg(args, 0);
    const char16_t* units = UnitData(*text);
    const int count = UnitLength(*text);
    std::vector<unsigned char> bytes(size_t(count) * 2);
    for (int i = 0; i < count; ++i) {
        const auto high = static_cast<unsigned char>(units[i] >> 8);
        const auto low = static_cast<unsigned char>(units[i] & 0xFF);
        bytes[size_t(i) * 2] = bigEndian ? high : low;
        bytes[size_t(i) * 2 + 1] = bigEndian ? low : high;
    }
    DoTextWriteLine(node, bytes.data(), Arg(args, 1)->data.uq, Rint64(bytes.size()), Arg(args, 2)->data.i);
    return RVariant(kInt, 0);
}
