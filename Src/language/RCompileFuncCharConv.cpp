#include "RBuiltinText.h"
#include "RCharSet.h"
#include "RCompile.h"
#include "RList.h"
#include "RVariable.h"

#include <algorithm>

using namespace rbuiltin;

namespace {

constexpr int kCharSetAnsi = 1;
constexpr int kCharSetEbcdic = 3;

RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

// The first unit that the set decodes the byte to, 0 when it gives none.
char16_t DecodeByte(int charSet, unsigned char byte)
{
    const RCharSet* set = RCharSet::LocateCharSet(charSet, 0);
    if (!set)
        return 0;
    const char c = char(byte);
    const QString text = set->ToUnicode(0, &c, 1, nullptr);
    return text.isEmpty() ? 0 : text[0].unicode();
}

// The first byte that the set encodes the unit to, 0 when it gives none.
unsigned char EncodeUnit(int charSet, char16_t unit)
{
    const RCharSet* set = RCharSet::LocateCharSet(charSet, 0);
    if (!set)
        return 0;
    const QChar c(unit);
    const QByteArray bytes = set->FromUnicode(0, &c, 1, nullptr);
    return bytes.isEmpty() ? 0 : static_cast<unsigned char>(bytes[0]);
}

} // namespace

RVariant RCompile::ConvertASCIIToEBCDIC(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kChar, -1, -1, -1, -1, 0);
    return RVariant(kChar, static_cast<signed char>(EncodeUnit(kCharSetEbcdic, Arg(args, 0)->data.uc)));
}

RVariant RCompile::ConvertEBCDICToASCII(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 1, kChar, -1, -1, -1, -1, 0);
    return RVariant(kChar, static_cast<signed char>(DecodeByte(kCharSetEbcdic, Arg(args, 0)->data.uc) & 0xFF));
}

RVariant RCompile::ConvertASCIIToUNICODE(_node* node, RList* args)
{
    if (args->GetCount() == 3)
        args->Add(new RVariant(kInt, 0));
    CheckArguments(node, args, nullptr, 4, kInt, RVariant::kString, kArgVariable | RVariant::kUString, kInt, -1, 0);
    const int len = std::max(Arg(args, 0)->data.i, 0);
    const RVariant* ascii = Arg(args, 1);
    RVariable* variable = Arg(args, 2)->data.var;
    RVariant* unicode = variable->value;
    if (ascii->length < len || Rint64(unicode->length) < 2 * Rint64(len))
        RuntimeError(node, "Arrays not large enough to hold data.");
    const bool big = Arg(args, 3)->data.i > 0;
    const auto* in = static_cast<const unsigned char*>(ascii->data.p);
    auto* out = static_cast<unsigned char*>(unicode->data.p);
    for (int i = len - 1; i >= 0; --i) {
        const char16_t unit = in[i] < 128 ? in[i] : DecodeByte(kCharSetAnsi, in[i]);
        out[2 * i + (big ? 1 : 0)] = static_cast<unsigned char>(unit & 0xFF);
        out[2 * i + (big ? 0 : 1)] = static_cast<unsigned char>(unit >> 8);
    }
    unicode->ForgetTextEnd();
    UpdateVariable(node, variable, 0);
    return RVariant(kInt, 0);
}

RVariant RCompile::ConvertASCIIToUNICODEW(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 3, kInt, RVariant::kString, kArgVariable | RVariant::kWString, -1, -1, 0);
    const int len = std::max(Arg(args, 0)->data.i, 0);
    const RVariant* ascii = Arg(args, 1);
    RVariable* variable = Arg(args, 2)->data.var;
    RVariant* unicode = variable->value;
    if (ascii->length < len || unicode->length < len)
        RuntimeError(node, "Arrays not large enough to hold data.");
    const auto* in = static_cast<const unsigned char*>(ascii->data.p);
    auto* out = static_cast<char16_t*>(unicode->data.p);
    for (int i = 0; i < len; ++i)
        out[i] = in[i];
    unicode->ForgetTextEnd();
    UpdateVariable(node, variable, 0);
    return RVariant(kInt, 0);
}

RVariant RCompile::ConvertUNICODEToASCII(_node* node, RList* args)
{
    if (args->GetCount() == 3)
        args->Add(new RVariant(kInt, 0));
    CheckArguments(node, args, nullptr, 4, kInt, RVariant::kUString, kArgVariable | RVariant::kString, kInt, -1, 0);
    const int len = std::max(Arg(args, 0)->data.i, 0);
    const RVariant* unicode = Arg(args, 1);
    RVariable* variable = Arg(args, 2)->data.var;
    RVariant* ascii = variable->value;
    if (Rint64(unicode->length) < 2 * Rint64(len) || ascii->length < len)
        RuntimeError(node, "Arrays not large enough to hold data.");
    const bool big = Arg(args, 3)->data.i > 0;
    const auto* in = static_cast<const unsigned char*>(unicode->data.p);
    auto* out = static_cast<unsigned char*>(ascii->data.p);
    for (int i = 0; i < len; ++i) {
        const char16_t unit =
            big ? char16_t((in[2 * i] << 8) | in[2 * i + 1]) : char16_t(in[2 * i] | (in[2 * i + 1] << 8));
        out[i] = unit < 128 ? static_cast<unsigned char>(unit) : EncodeUnit(kCharSetAnsi, unit);
    }
    ascii->ForgetTextEnd();
    UpdateVariable(node, variable, 0);
    return RVariant(kInt, 0);
}

RVariant RCompile::ConvertUNICODEToASCIIW(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, 3, kInt, RVariant::kWString, kArgVariable | RVariant::kString, -1, -1, 0);
    const int len = std::max(Arg(args, 0)->data.i, 0);
    const RVariant* unicode = Arg(args, 1);
    RVariable* variable = Arg(args, 2)->data.var;
    RVariant* ascii = variable->value;
    if (unicode->length < len || ascii->length < len)
        RuntimeError(node, "Arrays not large enough to hold data.");
    const auto* in = static_cast<const char16_t*>(unicode->data.p);
    auto* out = static_cast<unsigned char*>(ascii->data.p);
    for (int i = 0; i < len; ++i)
        out[i] = static_cast<unsigned char>(in[i] & 0xFF);
    ascii->ForgetTextEnd();
    UpdateVariable(node, variable, 0);
    return RVariant(kInt, 0);
}

RVariant RCompile::WSubStr(_node* node, RList* args)
{
    if (args->GetCount() == 2)
        args->Add(new RVariant(kInt, -1));
    CheckArguments(node, args, nullptr, 3, RVariant::kWString, kInt, kInt, -1, -1, 0);
    const RVariant* text = Arg(args, 0);
    const int length = UnitLength(*text);
    const int start = Arg(args, 1)->data.i;
    const int count = Arg(args, 2)->data.i;
    if (start < 0 || start >= length)
        return MakeWString(QStringView());
    const Rint64 end = Rint64(start) + count;
    const int to = count < 0 || end > length ? length : int(end);
    return MakeWString(QStringView(UnitData(*text) + start, to - start));
}
