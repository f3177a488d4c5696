#include "RBuiltinText.h"
#include "RCompile.h"
#include "RDocumentLink.h"
#include "RFile.h"
#include "RList.h"
#include "RMessages.h"
#include "RNode.h"
#include "RVariable.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

using namespace rbuiltin;

namespace {

constexpr int kMinCapacity = 4096;
// One conversion never asks the C library for a field or precision wider than this: it would otherwise allocate
// and write that much for a single value.
constexpr int kMaxField = 4096;
// The longest text one formatting call produces; a longer one is a run-time error rather than an allocation that a
// hostile template could steer.
constexpr Rint64 kMaxFormattedLength = 16 * 1024 * 1024;

// Every run of digits in the written flags, width and precision is capped at kMaxField. Zeros that lead a run are
// flags and stay.
void CapDigits(std::string& directive)
{
    // Nearly every directive needs no cap: it is left as it is.
    bool capped = false;
    for (size_t i = 0; i < directive.size() && !capped;) {
        if (directive[i] < '1' || directive[i] > '9') {
            ++i;
            continue;
        }
        int value = 0;
        size_t end = i;
        for (; end < directive.size() && directive[end] >= '0' && directive[end] <= '9' && value <= kMaxField; ++end)
            value = value * 10 + (directive[end] - '0');
        capped = value > kMaxField;
        i = end;
    }
    if (!capped)
        return;
    std::string text;
    text.reserve(directive.size());
    for (size_t i = 0; i < directive.size();) {
        if (directive[i] < '0' || directive[i] > '9') {
            text += directive[i++];
            continue;
        }
        while (i < directive.size() && directive[i] == '0')
            text += directive[i++];
        size_t end = i;
        while (end < directive.size() && directive[end] >= '0' && directive[end] <= '9')
            ++end;
        if (end - i > 4 || (end > i && std::stoi(directive.substr(i, end - i)) > kMaxField))
            text += std::to_string(kMaxField);
        else
            text.append(directive, i, end - i);
        i = end;
    }
    directive = std::move(text);
}

// A width taken from an argument keeps its sign (negative means left-aligned); a negative precision means none.
int CapStar(int value, bool precision)
{
    if (value > kMaxField)
        return kMaxField;
    if (!precision && value < -kMaxField)
        return -kMaxField;
    return value;
}

// Indices are checked against the count before any use.
RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Items()[index]);
}

// Flags, width and precision characters of a directive.
bool InSpecSet(char c)
{
    switch (c) {
    case '-':
    case '+':
    case ' ':
    case '#':
    case '.':
    case '*':
        return true;
    default:
        return c >= '0' && c <= '9';
    }
}

bool IsIntegerConversion(char c)
{
    return c == 'd' || c == 'i' || c == 'u' || c == 'o' || c == 'x' || c == 'X';
}

bool IsRealConversion(char c)
{
    return c == 'e' || c == 'E' || c == 'f' || c == 'F' || c == 'g' || c == 'G';
}

// What snprintf does with text of count bytes that it has composed: what fits, terminated, and the full length back.
int PutComposed(char* out, size_t size, const char* text, size_t count)
{
    const size_t written = std::min(count, size - 1);
    std::memcpy(out, text, written);
    out[written] = 0;
    return int(count);
}

// The flags and the width of an integer directive that the formatter writes itself ("%d", "%-8d", "%06x", "%+d").
struct IntegerField
{
    bool left = false;
    bool zeros = false;
    bool plus = false;
    bool space = false;
    int width = 0;
};

// Reads the directive's flags and width (its digits already capped); false for anything else in it (a precision,
// '#', an asterisk), which the C library formats.
bool ReadIntegerField(const std::string& directive, IntegerField& field)
{
    size_t i = 1;
    for (; i < directive.size(); ++i) {
        const char c = directive[i];
        if (c == '-')
            field.left = true;
        else if (c == '0')
            field.zeros = true;
        else if (c == '+')
            field.plus = true;
        else if (c == ' ')
            field.space = true;
        else
            break;
    }
    for (; i < directive.size(); ++i) {
        const char c = directive[i];
        if (c < '0' || c > '9' || field.width > kMaxField)
            return false;
        field.width = field.width * 10 + (c - '0');
    }
    return field.width <= kMaxField;
}

// An integer with flags and a width, as the C library prints it: the sign flags count for signed conversions only,
// and '-' wins over '0'.
template <typename T> int PrintFieldInteger(char* out, size_t size, char conversion, const IntegerField& field, T value)
{
    using Unsigned = std::make_unsigned_t<T>;
    const bool negative = std::is_signed_v<T> && value < 0;
    const Unsigned magnitude = negative ? Unsigned(Unsigned(0) - Unsigned(value)) : Unsigned(value);
    char digits[32];
    const int base = conversion == 'o' ? 8 : conversion == 'x' || conversion == 'X' ? 16 : 10;
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude, base);
    (void)ec;
    const size_t count = size_t(end - digits);
    if (conversion == 'X')
        std::transform(digits, end, digits, [](char c) { return c >= 'a' && c <= 'f' ? char(c - 'a' + 'A') : c; });
    char sign = 0;
    if (std::is_signed_v<T>)
        sign = negative ? '-' : field.plus ? '+' : field.space ? ' ' : 0;
    const size_t body = count + (sign ? 1 : 0);
    const size_t pad = size_t(field.width) > body ? size_t(field.width) - body : 0;
    // Nothing to pad and room for all of it: straight into the output, as most directives are.
    if (pad == 0 && body < size) {
        char* at = out;
        if (sign)
            *at++ = sign;
        std::memcpy(at, digits, count);
        at[count] = 0;
        return int(body);
    }
    char text[kMaxField + 40];
    size_t at = 0;
    if (!field.left && !field.zeros) {
        std::memset(text, ' ', pad);
        at = pad;
    }
    if (sign)
        text[at++] = sign;
    if (!field.left && field.zeros) {
        std::memset(text + at, '0', pad);
        at += pad;
    }
    std::memcpy(text + at, digits, count);
    at += count;
    if (field.left) {
        std::memset(text + at, ' ', pad);
        at += pad;
    }
    return PutComposed(out, size, text, at);
}

// Arguments that one directive takes: one for the value and one per asterisk.
int CountArguments(QByteArrayView format)
{
    int count = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        ++count;
        while (i + 1 < format.size() && InSpecSet(format[i + 1])) {
            ++i;
            if (format[i] == '*')
                ++count;
        }
    }
    return count;
}

enum class Modifier
{
    None,
    H,
    L,
    Long64,
    W
};

template <typename T>
int PrintOne(char* out, size_t size, const char* directive, const int* stars, int starCount, T value)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    switch (starCount) {
    case 0:
        return std::snprintf(out, size, directive, value);
    case 1:
        return std::snprintf(out, size, directive, stars[0], value);
    default:
        return std::snprintf(out, size, directive, stars[0], stars[1], value);
    }
#pragma GCC diagnostic pop
}

// A bare "%s", as snprintf gives it.
int PrintPlainText(char* out, size_t size, const char* text)
{
    return PutComposed(out, size, text, std::strlen(text));
}

// Formatting reuses one buffer per thread: the engine never calls back into the interpreter while it fills it, and
// every caller copies the text out before the next call.
std::vector<char>& FormatBuffer()
{
    static thread_local std::vector<char> buffer;
    return buffer;
}

void CheckCount(RCompile* compile, _node* node, RList* args, int formatIndex, QByteArrayView format)
{
    const int expected = formatIndex + 1 + CountArguments(format);
    if (args->GetCount() != expected)
        compile->RuntimeError(node, "Function '%s' requires %d arguments, but %d were received.", R_NodeName(node),
                              expected, args->GetCount());
}

} // namespace

void RCompile::CheckFormatCount(_node* node, RList* args, int formatIndex, const QByteArray& format)
{
    CheckCount(this, node, args, formatIndex, format);
}

int RCompile::FormatText(_node* node, RList* args, int formatIndex, std::vector<char>& out)
{
    const char* name = R_NodeName(node);
    // The format is read in place: it is an argument of this call and lives until the call returns.
    const QByteArrayView format(TextData(*Arg(args, formatIndex)), TextLength(*Arg(args, formatIndex)));
    CheckCount(this, node, args, formatIndex, format);

    Rint64 capacity = format.size();
    for (int i = formatIndex + 1; i < args->GetCount(); ++i) {
        const RVariant* value = Arg(args, i);
        if (value->IsString())
            capacity += 2 * Rint64(TextLength(*value));
        else if (value->IsWString())
            capacity += 4 * Rint64(UnitLength(*value));
    }
    // Past the limit the call fails, so the buffer never needs more than the limit and its terminator.
    const bool limited = capacity > kMaxFormattedLength;
    capacity = std::clamp<Rint64>(capacity, kMinCapacity, kMaxFormattedLength + 1);
    // What the text would take without any cap: the limit is checked against this.
    Rint64 wanted = 0;
    if (out.size() < size_t(capacity))
        out.resize(size_t(capacity));
    // Text bytes written; one byte of the capacity stays for the terminator.
    size_t used = 0;
    auto room = [&] { return size_t(capacity) - used; };
    auto advance = [&](int printed) {
        if (printed > 0) {
            used = std::min(used + size_t(printed), size_t(capacity) - 1);
            wanted += printed;
        }
    };
    auto put = [&](char c) {
        ++wanted;
        if (used + 1 < size_t(capacity))
            out[used++] = c;
    };
    // A run of text between directives, in one copy.
    auto putRun = [&](const char* text, size_t count) {
        wanted += Rint64(count);
        const size_t fits = std::min(count, size_t(capacity) - 1 - used);
        std::memcpy(out.data() + used, text, fits);
        used += fits;
    };

    int next = formatIndex + 1;
    const qsizetype length = format.size();
    for (qsizetype i = 0; i < length; ++i) {
        const char c = format[i];
        if (c != '%') {
            const char* percent = static_cast<const char*>(std::memchr(format.data() + i, '%', size_t(length - i)));
            const qsizetype runEnd = percent ? qsizetype(percent - format.data()) : length;
            putRun(format.data() + i, size_t(runEnd - i));
            i = runEnd - 1;
            continue;
        }
        if (i + 1 < length && format[i + 1] == '%') {
            put('%');
            ++i;
            continue;
        }
        std::string directive("%");
        int stars[2] = {0, 0};
        int starCount = 0;
        bool widthStar = false;
        bool precisionStar = false;
        bool afterPoint = false;
        while (i + 1 < length && InSpecSet(format[i + 1])) {
            const char s = format[++i];
            if (s == '.')
                afterPoint = true;
            if (s == '*') {
                bool& seen = afterPoint ? precisionStar : widthStar;
                if (seen || next >= args->GetCount())
                    RuntimeError(node, "Invalid specifier for argument %d of function '%s'.", next, name);
                seen = true;
                RVariant star;
                if (star.Cast(Arg(args, next), kInt) < 0)
                    RuntimeError(node, "Argument %d was an incompatible type for function '%s'.", next, name);
                stars[starCount++] = CapStar(star.data.i, afterPoint);
                ++next;
            }
            directive += s;
        }
        CapDigits(directive);
        const int number = next;
        Modifier modifier = Modifier::None;
        if (i + 1 < length) {
            const char m = format[i + 1];
            if (m == 'h' || m == 'l' || m == 'L' || m == 'w') {
                modifier = m == 'h' ? Modifier::H : m == 'l' ? Modifier::L : m == 'L' ? Modifier::Long64 : Modifier::W;
                ++i;
            } else if ((m == 'I' || m == 'i') && i + 3 < length && format[i + 2] == '6' && format[i + 3] == '4') {
                modifier = Modifier::Long64;
                i += 3;
            }
        }
        if (i + 1 >= length)
            RuntimeError(node, "Unsupported format specifier for argument %d of function '%s'.", number, name);
        const char conversion = format[++i];
        const bool integer = IsIntegerConversion(conversion);
        const bool real = IsRealConversion(conversion);
        if (!integer && !real && conversion != 'c' && conversion != 's')
            RuntimeError(node, "Unsupported format specifier for argument %d of function '%s'.", number, name);
        const bool refused = modifier == Modifier::W || (real && modifier == Modifier::H) ||
                             ((conversion == 'c' || conversion == 's') && modifier != Modifier::None);
        if (refused)
            RuntimeError(node, "Unsupported format modifier for argument %d of function '%s'.", number, name);
        if (next >= args->GetCount())
            RuntimeError(node, "Internal Printf error (1).");
        const RVariant* value = Arg(args, next++);
        auto incompatible = [&] {
            RuntimeError(node, "Argument %d was an incompatible type for function '%s'.", number, name);
        };
        int printed = 0;
        if (conversion == 's') {
            directive += 's';
            QByteArray copy;
            const char* text = nullptr;
            if (value->IsWString()) {
                copy = WideText(*value).toUtf8();
            } else if (value->IsString() && TextLength(*value) < value->length) {
                text = TextData(*value);
            } else if (value->IsString()) {
                // Every element is text: printed from a terminated copy.
                copy = TextBytes(*value);
            } else {
                RVariant converted;
                if (converted.Cast(value, RVariant::kString) < 0)
                    incompatible();
                copy = TextBytes(converted);
            }
            const char* source = text ? text : copy.constData();
            if (directive.size() == 2)
                printed = PrintPlainText(out.data() + used, room(), source);
            else
                printed = PrintOne(out.data() + used, room(), directive.c_str(), stars, starCount, source);
        } else {
            const bool isSigned = conversion == 'd' || conversion == 'i';
            int type = kChar;
            if (integer)
                type = modifier == Modifier::H        ? (isSigned ? kShort : kUShort)
                       : modifier == Modifier::Long64 ? (isSigned ? kInt64 : kUInt64)
                                                      : (isSigned ? kInt : kUInt);
            else if (real)
                type = modifier == Modifier::None ? kFloat : kDouble;
            RVariant converted;
            if (converted.Cast(value, type) < 0)
                incompatible();
            // No precision and no '#': the digits with their sign and padding.
            IntegerField field;
            const bool plain = integer && starCount == 0 && ReadIntegerField(directive, field);
            switch (type) {
            case kShort:
                if (plain) {
                    printed = PrintFieldInteger(out.data() + used, room(), conversion, field, int(converted.data.s));
                    break;
                }
                directive += 'h';
                directive += conversion;
                printed =
                    PrintOne(out.data() + used, room(), directive.c_str(), stars, starCount, int(converted.data.s));
                break;
            case kUShort:
                if (plain) {
                    printed =
                        PrintFieldInteger(out.data() + used, room(), conversion, field, unsigned(converted.data.us));
                    break;
                }
                directive += 'h';
                directive += conversion;
                printed = PrintOne(out.data() + used, room(), directive.c_str(), stars, starCount,
                                   unsigned(converted.data.us));
                break;
            case kInt:
                if (plain) {
                    printed = PrintFieldInteger(out.data() + used, room(), conversion, field, converted.data.i);
                    break;
                }
                directive += conversion;
                printed = PrintOne(out.data() + used, room(), directive.c_str(), stars, starCount, converted.data.i);
                break;
            case kUInt:
                if (plain) {
                    printed = PrintFieldInteger(out.data() + used, room(), conversion, field, converted.data.ui);
                    break;
                }
                directive += conversion;
                printed = PrintOne(out.data() + used, room(), directive.c_str(), stars, starCount, converted.data.ui);
                break;
            case kInt64:
                if (plain) {
                    printed = PrintFieldInteger(out.data() + used, room(), conversion, field,
                                                static_cast<long long>(converted.data.q));
                    break;
                }
                directive += "ll";
                directive += conversion;
                printed = PrintOne(out.data() + used, room(), directive.c_str(), stars, starCount,
                                   static_cast<long long>(converted.data.q));
                break;
            case kUInt64:
                if (plain) {
                    printed = PrintFieldInteger(out.data() + used, room(), conversion, field,
                                                static_cast<unsigned long long>(converted.data.uq));
                    break;
                }
                directive += "ll";
                directive += conversion;
                printed = PrintOne(out.data() + used, room(), directive.c_str(), stars, starCount,
                                   static_cast<unsigned long long>(converted.data.uq));
                break;
            case kFloat:
                directive += conversion;
                printed =
                    PrintOne(out.data() + used, room(), directive.c_str(), stars, starCount, double(converted.data.f));
                break;
            case kDouble:
                directive += conversion;
                printed = PrintOne(out.data() + used, room(), directive.c_str(), stars, starCount, converted.data.d);
                break;
            case kChar:
                directive += 'c';
                printed =
                    PrintOne(out.data() + used, room(), directive.c_str(), stars, starCount, int(converted.data.uc));
                break;
            default:
                RuntimeError(node, "Internal Printf error (2).");
            }
        }
        advance(printed);
    }
    if (limited && wanted > kMaxFormattedLength)
        RuntimeError(node, "Formatted text of function '%s' is longer than the limit of %lld bytes.", name,
                     static_cast<long long>(kMaxFormattedLength));
    out[used] = 0;
    return int(used);
}

RVariant RCompile::Printf(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, -1, RVariant::kString, -1, -1, -1, -1, 0);
    std::vector<char>& text = FormatBuffer();
    const int length = FormatText(node, args, 0, text);
    Output(1, 0, QString::fromUtf8(text.data(), length));
    return RVariant(kInt, length);
}

// Status-bar texts do not wait: from the interpreter thread they are queued to the main window.
RVariant RCompile::Warning(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, -1, RVariant::kString, -1, -1, -1, -1, 0);
    std::vector<char>& text = FormatBuffer();
    const int length = FormatText(node, args, 0, text);
    R_ShowStatusWarning(QString::fromUtf8(text.data(), length));
    return RVariant(kInt, 0);
}

// Held: the text waits behind a message still within its hold time and then holds the bar itself.
RVariant RCompile::StatusMessage(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, -1, RVariant::kString, -1, -1, -1, -1, 0);
    std::vector<char>& text = FormatBuffer();
    const int length = FormatText(node, args, 0, text);
    R_ShowStatusMessage(QString::fromUtf8(text.data(), length), 1);
    return RVariant(kInt, 0);
}

RVariant RCompile::Str(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, -1, RVariant::kString, -1, -1, -1, -1, 0);
    std::vector<char>& text = FormatBuffer();
    const int length = FormatText(node, args, 0, text);
    return MakeString(text.data(), length);
}

RVariant RCompile::SPrintf(_node* node, RList* args)
{
    CheckArguments(node, args, nullptr, -1, kArgVariable | RVariant::kString, RVariant::kString, -1, -1, -1, 0);
    std::vector<char>& text = FormatBuffer();
    const int length = FormatText(node, args, 1, text);
    RVariable* destination = Arg(args, 0)->data.var;
    // Copied from the buffer as from a string of the text, up to a zero that a value may have put in it.
    const void* zero = std::memchr(text.data(), 0, size_t(length));
    const int count = zero ? int(static_cast<const char*>(zero) - text.data()) : length;
    StoreTextVariable(node, destination, destination->value->CopyText(text.data(), count, false), 0);
    return RVariant(kInt, length);
}

RVariant RCompile::FPrintf(_node* node, RList* args)
{
    CheckFile(node);
    CheckArguments(node, args, nullptr, -1, kInt, RVariant::kString, -1, -1, -1, 0);
    std::vector<char>& text = FormatBuffer();
    const int length = FormatText(node, args, 1, text);
    if (length == 0)
        return RVariant(kInt, 0);
    const int index = Arg(args, 0)->data.i;
    if (index < 0 || index >= int(documents.size()) || !documents[size_t(index)])
        RuntimeError(node, "Invalid file number '%d'.", index);
    RDocumentLink* document = documents[size_t(index)];
    CheckWrite(node, document, 0, 0, 0);
    const bool isTarget = document == targetDocument;
    RFile* file = document->GetFile();
    const Rint64 at = isTarget ? position : document->GetScriptPosition();
    CheckExpandFile(node, at, length, file);
    if (file->ChangeBytes(at, length, reinterpret_cast<const unsigned char*>(text.data()), 0, 0) < length)
        RuntimeError(node, "Error on write to file.");
    if (isTarget)
        position = at + length;
    else
        document->SetScriptPosition(at + length);
    return RVariant(kInt, length);
}
