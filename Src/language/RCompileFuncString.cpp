#include "RBuiltinText.h"
#include "RCompile.h"
#include "RList.h"
#include "RNode.h"
#include "RUtilCharBuffer.h"
#include "RUtilNumber.h"
#include "RVariable.h"
#include "RVariantBits.h"

#include <QByteArrayView>
#include <QChar>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace rbuiltin;

namespace {

constexpr int kCharSetAnsi = 1;
constexpr int kCharSetUnicode = 4;
constexpr int kCharSetUtf8 = 20;
constexpr Rint64 kMaxTextLength = 2147483646;
// Twenty-eight groups of nine characters fill the result's 251 characters and its terminator.
constexpr int kMaxBinaryGroups = 28;

RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

void AddDefault(RList* args, int position, int type, long long value)
{
    if (args->GetCount() == position)
        args->Add(new RVariant(type, value));
}

int Sign(long long value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// The range [start, start + count) of a text of length units, or false when start lies outside it.
bool SubRange(int length, int start, int count, int* from, int* to)
{
    if (start < 0 || start >= length)
        return false;
    *from = start;
    const Rint64 end = Rint64(start) + count;
    *to = count < 0 || end > length ? length : int(end);
    return true;
}

} // namespace

void RCompile::StoreTextVariable(_node* node, RVariable* variable, int code, int warn)
{
    if (variable->count >= 0)
        variable->count = variable->value->length;
    if (code < 0)
        CheckResult(node, code, 0);
    // Only a fixed-size array warns when it grows; string and wstring grow as a matter of course.
    if (code == 2 && warn && !(variable->flags & FLAG_OPEN_STRING))
        CheckResult(node, code, 1);
    UpdateVariable(node, variable, 0);
}

RVariant RCompile::Strlen(_node* node, RList* args)
{
    // A string variable is measured where it is: the argument check would copy its whole text on every call, and a
    // loop that builds a string tests its length again and again.
    if (args->GetCount() == 1) {
        const RVariant* argument = Arg(args, 0);
        if (argument->IsReference() && argument->data.var && argument->data.var->value &&
            argument->data.var->value->IsString())
            return RVariant(kInt, TextLength(*argument->data.var->value));
    }
    CheckArguments(node, args, nullptr, 1, RVariant::kString, -1, -1, -1, -1, 0);
    return RVariant(kInt, TextLength(*Arg(args, 0)));
}

RVariant RCompile::WStrlen(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, RVariant::kWString, -1, -1, -1, -1, 0);
    return RVariant(kInt, UnitLength(*Arg(args, 0)));
}

RVariant RCompile::Strchr(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, RVariant::kString, kChar, -1, -1, -1, 0);
    const RVariant* text = Arg(args, 0);
    const void* found = std::memchr(TextData(*text), Arg(args, 1)->data.uc, size_t(TextLength(*text)));
    return RVariant(kInt, found ? int(static_cast<const char*>(found) - TextData(*text)) : -1);
}

RVariant RCompile::WStrchr(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, RVariant::kWString, kWChar, -1, -1, -1, 0);
    const RVariant* text = Arg(args, 0);
    const char16_t* units = UnitData(*text);
    const int length = UnitLength(*text);
    const char16_t* found = std::find(units, units + length, char16_t(Arg(args, 1)->data.us));
    return RVariant(kInt, found == units + length ? -1 : int(found - units));
}

RVariant RCompile::Strstr(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, RVariant::kString, RVariant::kString, -1, -1, -1, 0);
    const QByteArrayView text(TextData(*Arg(args, 0)), TextLength(*Arg(args, 0)));
    const QByteArrayView pattern(TextData(*Arg(args, 1)), TextLength(*Arg(args, 1)));
    return RVariant(kInt, int(text.indexOf(pattern)));
}

RVariant RCompile::WStrstr(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 2, RVariant::kWString, RVariant::kWString, -1, -1, -1, 0);
    const QStringView text(UnitData(*Arg(args, 0)), UnitLength(*Arg(args, 0)));
    const QStringView pattern(UnitData(*Arg(args, 1)), UnitLength(*Arg(args, 1)));
    return RVariant(kInt, int(text.indexOf(pattern)));
}

RVariant RCompile::SubStr(_node* node, RList* args)
{
    AddDefault(args, 2, kInt, -1);
    CheckArguments(node, args, nullptr, 3, RVariant::kString, kInt, kInt, -1, -1, 0);
    const RVariant* text = Arg(args, 0);
    int from = 0;
    int to = 0;
    if (!SubRange(TextLength(*text), Arg(args, 1)->data.i, Arg(args, 2)->data.i, &from, &to))
        return MakeString("", 0);
    return MakeString(TextData(*text) + from, to - from);
}

RVariant RCompile::StrDel(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 3, RVariant::kString, kInt, kInt, -1, -1, 0);
    QByteArray text = TextBytes(*Arg(args, 0));
    int from = 0;
    int to = 0;
    if (Arg(args, 2)->data.i > 0 && SubRange(int(text.size()), Arg(args, 1)->data.i, Arg(args, 2)->data.i, &from, &to))
        text.remove(from, to - from);
    return MakeString(text);
}

RVariant RCompile::WStrDel(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 3, RVariant::kWString, kInt, kInt, -1, -1, 0);
    QString text = WideText(*Arg(args, 0));
    int from = 0;
    int to = 0;
    if (Arg(args, 2)->data.i > 0 && SubRange(int(text.size()), Arg(args, 1)->data.i, Arg(args, 2)->data.i, &from, &to))
        text.remove(from, to - from);
    return MakeWString(text);
}

RVariant RCompile::CompareTexts(_node* node, RList* args, int wide, int ignoreCase, int counted)
{
    const int code = wide ? RVariant::kWString : RVariant::kString;
    CheckArguments(node, args, nullptr, counted ? 3 : 2, code, code, counted ? kInt : -1, -1, -1, 0);
    const RVariant* a = Arg(args, 0);
    const RVariant* b = Arg(args, 1);
    int n = 0;
    if (counted) {
        n = Arg(args, 2)->data.i;
        if (n <= 0)
            return RVariant(kInt, -2);
    }
    const int result = wide ? a->WStrcmp(b, ignoreCase, n) : a->Strcmp(b, ignoreCase, n);
    if (result == -2)
        RuntimeError(node, "Error in string comparison.");
    return RVariant(kInt, result);
}

// clang-format off
RVariant RCompile::Strcmp(_node* node, RList* args) { return CompareTexts(node, args, 0, 0, 0); }
RVariant RCompile::Stricmp(_node* node, RList* args) { return CompareTexts(node, args, 0, 1, 0); }
RVariant RCompile::Strncmp(_node* node, RList* args) { return CompareTexts(node, args, 0, 0, 1); }
RVariant RCompile::Strnicmp(_node* node, RList* args) { return CompareTexts(node, args, 0, 1, 1); }
RVariant RCompile::WStrcmp(_node* node, RList* args) { return CompareTexts(node, args, 1, 0, 0); }
RVariant RCompile::WStricmp(_node* node, RList* args) { return CompareTexts(node, args, 1, 1, 0); }
RVariant RCompile::WStrncmp(_node* node, RList* args) { return CompareTexts(node, args, 1, 0, 1); }
RVariant RCompile::WStrnicmp(_node* node, RList* args) { return CompareTexts(node, args, 1, 1, 1); }
// clang-format on

RVariant RCompile::Memcmp(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 3, RVariant::kUString, RVariant::kUString, kInt, -1, -1, 0);
    const RVariant* a = Arg(args, 0);
    const RVariant* b = Arg(args, 1);
    const int n = std::min({Arg(args, 2)->data.i, a->length, b->length});
    if (n <= 0)
        return RVariant(kInt, 0);
    return RVariant(kInt, Sign(std::memcmp(a->data.p, b->data.p, size_t(n))));
}

RVariant RCompile::WMemcmp(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 3, RVariant::kWString, RVariant::kWString, kInt, -1, -1, 0);
    const RVariant* a = Arg(args, 0);
    const RVariant* b = Arg(args, 1);
    const int n = std::min({Arg(args, 2)->data.i, a->length, b->length});
    const auto* ua = static_cast<const char16_t*>(a->data.p);
    const auto* ub = static_cast<const char16_t*>(b->data.p);
    for (int i = 0; i < n; ++i)
        if (ua[i] != ub[i])
            return RVariant(kInt, ua[i] < ub[i] ? -1 : 1);
    return RVariant(kInt, 0);
}

RVariant RCompile::CopyText(_node* node, RList* args, int wide, int counted)
{
    const int code = wide ? RVariant::kWString : RVariant::kString;
    CheckArguments(node, args, nullptr, counted ? 3 : 2, kArgVariable | code, code, counted ? kInt : -1, -1, -1, 0);
    RVariable* destination = Arg(args, 0)->data.var;
    int n = -1;
    if (counted) {
        n = Arg(args, 2)->data.i;
        if (n <= 0)
            CheckResult(node, -1, 0);
    }
    const RVariant* source = Arg(args, 1);
    const int result = wide ? destination->value->WStrcpy(source, n) : destination->value->Strcpy(source, n);
    StoreTextVariable(node, destination, result, 0);
    return RVariant(kInt, 0);
}

// clang-format off
RVariant RCompile::Strcpy(_node* node, RList* args) { return CopyText(node, args, 0, 0); }
RVariant RCompile::Strncpy(_node* node, RList* args) { return CopyText(node, args, 0, 1); }
RVariant RCompile::WStrcpy(_node* node, RList* args) { return CopyText(node, args, 1, 0); }
RVariant RCompile::WStrncpy(_node* node, RList* args) { return CopyText(node, args, 1, 1); }
// clang-format on

RVariant RCompile::AppendText(_node* node, RList* args, int wide)
{
    const int code = wide ? RVariant::kWString : RVariant::kString;
    CheckArguments(node, args, nullptr, 2, kArgVariable | code, code, -1, -1, -1, 0);
    RVariable* destination = Arg(args, 0)->data.var;
    RVariant* value = destination->value;
    const RVariant* source = Arg(args, 1);
    const Rint64 total =
        (wide ? UnitLength(*value) : TextLength(*value)) + (wide ? UnitLength(*source) : TextLength(*source));
    if (total > kMaxTextLength)
        CheckResult(node, -1, 0);
    // The value's own concatenation keeps spare room, so appending in a loop does not copy the text each time.
    const int result = value->Add(source);
    if (result == rvariant::kStringTooLarge)
        RuntimeError(node, "%s", "Could not allocate array. String too large.");
    if (result < 0)
        CheckResult(node, -1, 0);
    StoreTextVariable(node, destination, result, 1);
    return RVariant(kInt, 0);
}

// clang-format off
RVariant RCompile::Strcat(_node* node, RList* args) { return AppendText(node, args, 0); }
RVariant RCompile::WStrcat(_node* node, RList* args) { return AppendText(node, args, 1); }
// clang-format on

RVariant RCompile::CopyBlock(_node* node, RList* args, int wide)
{
    AddDefault(args, 3, kInt, 0);
    AddDefault(args, 4, kInt, 0);
    const int code = wide ? RVariant::kWString : RVariant::kUString;
    CheckArguments(node, args, nullptr, 5, kArgVariable | code, code, kInt, kInt, kInt, 0);
    RVariable* destination = Arg(args, 0)->data.var;
    RVariant* target = destination->value;
    const RVariant* source = Arg(args, 1);
    const int destinationOffset = Arg(args, 3)->data.i;
    const int sourceOffset = Arg(args, 4)->data.i;
    if (destinationOffset < 0 || sourceOffset < 0)
        return RVariant(kInt, 0);
    const Rint64 k = std::min({Rint64(Arg(args, 2)->data.i), Rint64(source->length) - sourceOffset,
                               Rint64(target->length) - destinationOffset});
    if (k <= 0)
        return RVariant(kInt, 0);
    const int unit = wide ? 2 : 1;
    std::memmove(static_cast<unsigned char*>(target->data.p) + Rint64(destinationOffset) * unit,
                 static_cast<const unsigned char*>(source->data.p) + Rint64(sourceOffset) * unit, size_t(k * unit));
    target->ForgetTextEnd();
    UpdateVariable(node, destination, 0);
    return RVariant(kInt, 0);
}

RVariant RCompile::FillBlock(_node* node, RList* args, int wide)
{
    const int code = wide ? RVariant::kWString : RVariant::kUString;
    CheckArguments(node, args, nullptr, 3, kArgVariable | code, wide ? kUShort : kUChar, kInt, -1, -1, 0);
    RVariable* destination = Arg(args, 0)->data.var;
    RVariant* target = destination->value;
    const int n = std::min(Arg(args, 2)->data.i, target->length);
    if (n <= 0)
        return RVariant(kInt, 0);
    if (wide)
        std::fill_n(static_cast<char16_t*>(target->data.p), n, char16_t(Arg(args, 1)->data.us));
    else
        std::memset(target->data.p, Arg(args, 1)->data.uc, size_t(n));
    target->ForgetTextEnd();
    UpdateVariable(node, destination, 0);
    return RVariant(kInt, 0);
}

// clang-format off
RVariant RCompile::Memcpy(_node* node, RList* args) { return CopyBlock(node, args, 0); }
RVariant RCompile::WMemcpy(_node* node, RList* args) { return CopyBlock(node, args, 1); }
RVariant RCompile::Memset(_node* node, RList* args) { return FillBlock(node, args, 0); }
RVariant RCompile::WMemset(_node* node, RList* args) { return FillBlock(node, args, 1); }
// clang-format on

int RCompile::CharClassArgument(_node* node, RList* args, int wide)
{
    CheckArguments(node, args, nullptr, 1, wide ? kWChar : kChar, -1, -1, -1, -1, 0);
    return wide ? Arg(args, 0)->data.us : Arg(args, 0)->data.uc;
}

namespace {

bool IsLetter(int c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    return c >= 128 && QChar(char16_t(c)).isLetter();
}

bool IsDigit(int c)
{
    if (c >= '0' && c <= '9')
        return true;
    return c >= 128 && QChar(char16_t(c)).category() == QChar::Number_DecimalDigit;
}

bool IsWhite(int c)
{
    if ((c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0)
        return true;
    return c > 0xA0 && QChar(char16_t(c)).isSpace();
}

} // namespace

// clang-format off
RVariant RCompile::IsCharAlpha(_node* node, RList* args) { return RVariant(kInt, IsLetter(CharClassArgument(node, args, 0))); }
RVariant RCompile::IsCharAlphaW(_node* node, RList* args) { return RVariant(kInt, IsLetter(CharClassArgument(node, args, 1))); }
RVariant RCompile::IsCharNum(_node* node, RList* args) { return RVariant(kInt, IsDigit(CharClassArgument(node, args, 0))); }
RVariant RCompile::IsCharNumW(_node* node, RList* args) { return RVariant(kInt, IsDigit(CharClassArgument(node, args, 1))); }
RVariant RCompile::IsCharWhitespace(_node* node, RList* args) { return RVariant(kInt, IsWhite(CharClassArgument(node, args, 0))); }
RVariant RCompile::IsCharWhitespaceW(_node* node, RList* args) { return RVariant(kInt, IsWhite(CharClassArgument(node, args, 1))); }
RVariant RCompile::IsCharSymbol(_node* node, RList* args) { return RVariant(kInt, QChar(char16_t(CharClassArgument(node, args, 0))).isSymbol()); }
RVariant RCompile::IsCharSymbolW(_node* node, RList* args) { return RVariant(kInt, QChar(char16_t(CharClassArgument(node, args, 1))).isSymbol()); }
RVariant RCompile::IsCharPunct(_node* node, RList* args) { return RVariant(kInt, QChar(char16_t(CharClassArgument(node, args, 0))).isPunct()); }
RVariant RCompile::IsCharPunctW(_node* node, RList* args) { return RVariant(kInt, QChar(char16_t(CharClassArgument(node, args, 1))).isPunct()); }
// clang-format on

RVariant RCompile::IsCharAlphaNum(_node* node, RList* args)
{
    const int c = CharClassArgument(node, args, 0);
    return RVariant(kInt, IsLetter(c) || IsDigit(c));
}

RVariant RCompile::IsCharAlphaNumW(_node* node, RList* args)
{
    const int c = CharClassArgument(node, args, 1);
    return RVariant(kInt, IsLetter(c) || IsDigit(c));
}

RVariant RCompile::ToLower(_node* node, RList* args)
{
    const int c = CharClassArgument(node, args, 0);
    return RVariant(kChar, c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
}

RVariant RCompile::ToUpper(_node* node, RList* args)
{
    const int c = CharClassArgument(node, args, 0);
    return RVariant(kChar, c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
}

RVariant RCompile::ToLowerW(_node* node, RList* args)
{
    return RVariant(kWChar, QChar(char16_t(CharClassArgument(node, args, 1))).toLower().unicode());
}

RVariant RCompile::ToUpperW(_node* node, RList* args)
{
    return RVariant(kWChar, QChar(char16_t(CharClassArgument(node, args, 1))).toUpper().unicode());
}

RVariant RCompile::Atof(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, RVariant::kString, -1, -1, -1, -1, 0);
    const QByteArray text = TextBytes(*Arg(args, 0));
    RVariant result(kDouble);
    result.data.d = std::strtod(text.constData(), nullptr);
    return result;
}

RVariant RCompile::Atoi(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, RVariant::kString, -1, -1, -1, -1, 0);
    const QByteArray text = TextBytes(*Arg(args, 0));
    const long long value = std::strtoll(text.constData(), nullptr, 10);
    return RVariant(kInt, std::clamp<long long>(value, INT_MIN, INT_MAX));
}

RVariant RCompile::BinaryStrToInt(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, RVariant::kString, -1, -1, -1, -1, 0);
    QByteArray text = TextBytes(*Arg(args, 0));
    qsizetype first = 0;
    while (first < text.size() && text[first] == ' ')
        ++first;
    text.remove(0, first);
    int status = 0;
    const Rint64 value = text.isEmpty() ? 0 : R_StringToInt(text.constData(), 4, &status);
    return RVariant(kInt64, status == 0 ? value : 0);
}

RVariant RCompile::IntToBinaryStr(_node* node, RList* args)
{
    AddDefault(args, 1, kInt, 0);
    AddDefault(args, 2, kInt, 1);
    CheckArguments(node, args, nullptr, 3, kInt64, kInt, kInt, -1, -1, 0);
    const Ruint64 value = Arg(args, 0)->data.uq;
    int groups = 1;
    while (groups < 8 && (value >> (8 * groups)) != 0)
        ++groups;
    groups = std::min(std::max(groups, Arg(args, 1)->data.i), kMaxBinaryGroups);
    const bool spaces = Arg(args, 2)->data.i != 0;
    QByteArray text;
    for (int group = groups - 1; group >= 0; --group) {
        const unsigned byte = group < 8 ? unsigned(value >> (8 * group)) & 0xFF : 0;
        for (int bit = 7; bit >= 0; --bit)
            text += (byte >> bit) & 1 ? '1' : '0';
        if (group > 0 && spaces)
            text += ' ';
    }
    return MakeString(text);
}

RVariant RCompile::StringToWString(_node* node, RList* args)
{
    AddDefault(args, 1, kInt, kCharSetAnsi);
    CheckArguments(node, args, nullptr, 2, RVariant::kString, kInt, -1, -1, -1, 0);
    const RVariant* text = Arg(args, 0);
    return MakeWString(R_CStringToQString(TextData(*text), Arg(args, 1)->data.i, TextLength(*text)));
}

RVariant RCompile::EncodeText(const QString& text, int charSet)
{
    int length = 0;
    std::unique_ptr<char[]> bytes(R_QStringToCString(text, charSet, 0, &length, 0));
    return MakeString(bytes.get(), length);
}

RVariant RCompile::WStringToString(_node* node, RList* args)
{
    AddDefault(args, 1, kInt, kCharSetAnsi);
    CheckArguments(node, args, nullptr, 2, RVariant::kWString, kInt, -1, -1, -1, 0);
    return EncodeText(WideText(*Arg(args, 0)), Arg(args, 1)->data.i);
}

RVariant RCompile::StringToUTF8(_node* node, RList* args)
{
    AddDefault(args, 1, kInt, kCharSetAnsi);
    CheckArguments(node, args, nullptr, 2, RVariant::kString, kInt, -1, -1, -1, 0);
    const RVariant* text = Arg(args, 0);
    return MakeString(R_CStringToQString(TextData(*text), Arg(args, 1)->data.i, TextLength(*text)).toUtf8());
}

RVariant RCompile::WStringToUTF8(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, RVariant::kWString, -1, -1, -1, -1, 0);
    return EncodeText(WideText(*Arg(args, 0)), kCharSetUtf8);
}

RVariant RCompile::ConvertString(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 3, RVariant::kString, kInt, kInt, -1, -1, 0);
    const int from = Arg(args, 1)->data.i;
    const int to = Arg(args, 2)->data.i;
    if (from == kCharSetUnicode || to == kCharSetUnicode)
        return MakeString("", 0);
    const RVariant* text = Arg(args, 0);
    return EncodeText(R_CStringToQString(TextData(*text), from, TextLength(*text)), to);
}
