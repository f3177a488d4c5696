#include "RBuiltinText.h"
#include "RCompile.h"
#include "RList.h"
#include "RNode.h"
#include "RVariable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace rbuiltin;

namespace {

constexpr int kMaxScanTargets = 30;
constexpr int kMinScanLength = 1023;

RVariant* Arg(RList* args, int index)
{
    return static_cast<RVariant*>(args->Get(index));
}

// One conversion of a scan format, rebuilt so that the C library never stores more than its target holds.
struct ScanDirective
{
    QByteArray literal; // the format text before the conversion, passed as written
    char kind = 0;      // the first character after flags and width; 's' for a scanset
    int width = -1;     // as written; -1 none
    QByteArray modifier;
    QByteArray conversion; // the conversion character, or the whole scanset "[...]"
    int storeSize = 0;     // bytes a scalar conversion stores; -1 refused
};

int ScalarStoreSize(const QByteArray& modifier, char conversion, int width)
{
    if (std::strchr("diouxX", conversion)) {
        if (modifier.isEmpty())
            return 4;
        if (modifier == "hh")
            return 1;
        if (modifier == "h")
            return 2;
        if (modifier == "l" || modifier == "ll" || modifier == "L" || modifier == "q" || modifier == "j" ||
            modifier == "z" || modifier == "t")
            return 8;
        return -1;
    }
    if (std::strchr("aAeEfFgG", conversion)) {
        if (modifier.isEmpty())
            return 4;
        return modifier == "l" ? 8 : -1;
    }
    if (conversion == 'c' && modifier.isEmpty()) {
        const int count = width < 0 ? 1 : width;
        return count <= 8 ? count : -1;
    }
    if (conversion == 'p' && modifier.isEmpty())
        return 8;
    return -1;
}

// Splits the format into conversions; false for a format the scan refuses.
bool ParseScanFormat(const QByteArray& format, std::vector<ScanDirective>* directives)
{
    QByteArray literal;
    const qsizetype length = format.size();
    for (qsizetype i = 0; i < length; ++i) {
        if (format[i] != '%') {
            literal += format[i];
            continue;
        }
        if (i + 1 < length && format[i + 1] == '%') {
            literal += "%%";
            ++i;
            continue;
        }
        ScanDirective directive;
        directive.literal = literal;
        literal.clear();
        qsizetype j = i + 1;
        while (j < length && format[j] && std::strchr("-+ #.0123456789*", format[j])) {
            if (format[j] == '*')
                return false;
            ++j;
        }
        const QByteArray flags = format.mid(i + 1, j - i - 1);
        for (char c : flags)
            if (c < '0' || c > '9')
                return false;
        if (!flags.isEmpty()) {
            bool ok = false;
            directive.width = flags.toInt(&ok);
            if (!ok || directive.width <= 0)
                return false;
        }
        if (j >= length)
            return false;
        directive.kind = format[j];
        if (format[j] == '[') {
            qsizetype k = j + 1;
            if (k < length && format[k] == '^')
                ++k;
            if (k < length && format[k] == ']')
                ++k;
            while (k < length && format[k] != ']')
                ++k;
            if (k >= length)
                return false;
            directive.kind = 's';
            directive.conversion = format.mid(j, k - j + 1);
            i = k;
        } else {
            qsizetype k = j;
            if (k + 2 < length && (format[k] == 'I' || format[k] == 'i') && format[k + 1] == '6' &&
                format[k + 2] == '4') {
                directive.modifier = "ll";
                k += 3;
            } else {
                while (k < length && format[k] && std::strchr("hlLqjzt", format[k]) && directive.modifier.size() < 2)
                    directive.modifier += format[k++];
            }
            if (k >= length)
                return false;
            const char conversion = format[k];
            directive.conversion = QByteArray(1, conversion);
            if (conversion == 's') {
                if (!directive.modifier.isEmpty())
                    return false;
            } else {
                directive.storeSize = ScalarStoreSize(directive.modifier, conversion, directive.width);
                if (directive.storeSize < 0)
                    return false;
            }
            i = k;
        }
        directives->push_back(directive);
    }
    return true;
}

} // namespace

RVariant RCompile::SScanf(_node* node, RList* args)
{
    const char* name = R_NodeName(node);
    // The targets must stay references, so only the input and the format go through the frame's conversion.
    const int received = args->GetCount();
    if (received < 2)
        RuntimeError(node, "Function '%s' requires at least %d arguments but only %d were received.", name, 2,
                     received);
    for (int i = 0; i < 2; ++i) {
        RVariant* argument = Arg(args, i);
        RVariant text;
        const RVariant* source = argument;
        if (argument->IsReference())
            source = argument->data.var ? argument->data.var->value : nullptr;
        if (!source || text.Cast(source, RVariant::kString) < 0)
            RuntimeError(node, "For function '%s', argument %d was an incompatible type.", name, i + 1);
        if (argument->IsReference() && argument->data.var->IsTemporary())
            FreeVariable(argument->data.var);
        *argument = std::move(text);
    }
    const QByteArray input = TextBytes(*Arg(args, 0));
    const QByteArray format = TextBytes(*Arg(args, 1));
    std::vector<ScanDirective> directives;
    if (!ParseScanFormat(format, &directives))
        RuntimeError(node, "Invalid format string for function '%s'.", name);
    CheckFormatCount(node, args, 1, format);
    if (directives.size() > size_t(kMaxScanTargets))
        RuntimeError(node, "Too many arguments received for SScanf function.");

    std::vector<RVariable*> targets;
    for (size_t t = 0; t < directives.size(); ++t) {
        const int number = int(t) + 2;
        const RVariant* argument = Arg(args, number);
        if (!argument->IsReference() || !argument->data.var)
            RuntimeError(node, "Argument %d was an incompatible type for function '%s'.", number, name);
        RVariable* variable = argument->data.var;
        if (!variable->value)
            RuntimeError(node, "Internal error in function call.");
        const bool isArray = variable->value->IsArray();
        const bool textArray = variable->value->IsString();
        if ((directives[t].kind == 's') != isArray || (isArray && !textArray))
            RuntimeError(node, "Argument %d was an incompatible type for function '%s'.", number, name);
        if (isArray && variable->value->length == 0) {
            variable->value->InitArray(variable->value->type, std::max(kMinScanLength, int(input.size()) + 1));
            if (variable->count >= 0)
                variable->count = variable->value->length;
        }
        targets.push_back(variable);
    }

    // Each conversion is scanned on its own with the literal text before it; %n then tells how far it read.
    int assigned = 0;
    qsizetype at = 0;
    std::vector<char> buffer(size_t(input.size()) + 2);
    for (size_t t = 0; t < directives.size(); ++t) {
        const ScanDirective& directive = directives[t];
        RVariable* variable = targets[t];
        RVariant* value = variable->value;
        QByteArray piece = directive.literal + '%';
        if (directive.width > 0)
            piece += QByteArray::number(std::min(directive.width, int(input.size()) + 1));
        piece += directive.modifier + directive.conversion + "%n";
        int consumed = -1;
        int stored = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        if (directive.kind == 's') {
            // The whole rest of the input fits the buffer, so no width is needed to keep the scan inside it.
            stored = std::sscanf(input.constData() + at, piece.constData(), buffer.data(), &consumed);
        } else {
            RVariantData slot = value->data;
            stored = std::sscanf(input.constData() + at, piece.constData(), slot.bytes, &consumed);
            if (stored == 1 && consumed >= 0)
                value->data = slot;
        }
#pragma GCC diagnostic pop
        if (stored != 1 || consumed < 0)
            break;
        if (directive.kind == 's') {
            // Cut to the array: the text and its terminator stay inside it.
            const size_t room = size_t(value->length) - 1;
            const size_t length = std::min(std::strlen(buffer.data()), room);
            std::memcpy(value->data.p, buffer.data(), length);
            static_cast<char*>(value->data.p)[length] = 0;
            value->ForgetTextEnd();
        }
        at += consumed;
        ++assigned;
    }
    for (int t = 0; t < assigned; ++t)
        UpdateVariable(node, targets[size_t(t)], 0);
    return RVariant(kInt, assigned);
}
