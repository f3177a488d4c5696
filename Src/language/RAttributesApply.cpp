#include "RAttributeData.h"
#include "RCompile.h"
#include "RTokens.h"
#include "RUserFunction.h"

int RCompile::FindCustomFunction(const char* name) const
{
    const auto found = customFunctionIndex.find(name);
    return found == customFunctionIndex.end() ? -1 : found->second;
}

int RCompile::AddCustomFunction(const char* name, Rint64 value, _node* node)
{
    if (customFunctions.empty())
        customFunctions.push_back(std::make_unique<RCustomFunction>());
    auto record = std::make_unique<RCustomFunction>();
    record->name = name;
    record->value = value;
    record->node = node;
    customFunctions.push_back(std::move(record));
    const int number = int(customFunctions.size()) - 1;
    customFunctionIndex.emplace(name, number);
    return number;
}

void RCompile::FreeCustomFunctions()
{
    customFunctions.clear();
    customFunctionIndex.clear();
}

void RCompile::ClearCustomFunctionErrors()
{
    for (const std::unique_ptr<RCustomFunction>& record : customFunctions) {
        if (record && record->function)
            record->function->errorMark = 0;
    }
}

namespace {

// Sets one flag of a pair and clears the other.
void SetExclusive(Ruint64* flags, Ruint64 set, Ruint64 clear)
{
    *flags = (*flags | set) & ~clear;
}

// A removed function (0xFFFF) clears its flag; the number goes to the extra data either way.
void ApplyFunction(Ruint64* flags, Ruint64 flag, unsigned short number, unsigned short* target)
{
    if (number == kNoAttributeFunction)
        *flags &= ~flag;
    else
        *flags |= flag;
    if (target)
        *target = number;
}

} // namespace

void RCompile::DoCustomSpecifierList(const _node* attributes, Ruint64* flags, RExtraVarData* extra) const
{
    for (const _node* item = attributes; item; item = item->right) {
        const _node* attribute = item->left;
        if (!attribute || attribute->kind != NODE_ATTRIBUTE)
            continue;
        const RAttributeData data = R_GetAttributeData(attribute);
        const Ruint64 a = data.attrFlags;

        if (a & FLAG_OPTIMIZED)
            SetExclusive(flags, FLAG_OPTIMIZED, FLAG_NOT_OPTIMIZED);
        else if (a & FLAG_NOT_OPTIMIZED)
            SetExclusive(flags, FLAG_NOT_OPTIMIZED, FLAG_OPTIMIZED);

        if (a & FLAG_WARN) {
            SetExclusive(flags, FLAG_WARN, FLAG_NO_WARN);
        } else if (a & FLAG_NO_WARN) {
            SetExclusive(flags, FLAG_NO_WARN, FLAG_WARN);
        } else if (a & FLAG_FORMAT) {
            *flags &= ~(FLAG_FORMAT_MASK | FLAG_DECIMALHEX);
            *flags |= a & (FLAG_FORMAT | FLAG_FORMAT_MASK | FLAG_DECIMALHEX);
        } else if (a & FLAG_EDITOR_MASK) {
            *flags = (*flags & ~FLAG_EDITOR_MASK) | (a & FLAG_EDITOR_MASK);
        } else if (a & FLAG_READ_FUNC) {
            ApplyFunction(flags, FLAG_READ_FUNC, data.readFunc, extra ? &extra->readFunc : nullptr);
        } else if (a & FLAG_WRITE_FUNC) {
            ApplyFunction(flags, FLAG_WRITE_FUNC, data.writeFunc, extra ? &extra->writeFunc : nullptr);
        } else if (a & FLAG_SIZE_FUNC) {
            ApplyFunction(flags, FLAG_SIZE_FUNC, data.sizeFunc, extra ? &extra->sizeFunc : nullptr);
        } else if (a & FLAG_OPEN) {
            SetExclusive(flags, FLAG_OPEN, FLAG_CLOSED);
        } else if (a & FLAG_CLOSED) {
            SetExclusive(flags, FLAG_CLOSED, FLAG_OPEN);
        } else if (a & FLAG_OPEN_SUPPRESS) {
            *flags |= FLAG_OPEN_SUPPRESS;
        } else if (a & FLAG_HIDDEN) {
            SetExclusive(flags, FLAG_HIDDEN, FLAG_SHOWN);
        } else if (a & FLAG_SHOWN) {
            SetExclusive(flags, FLAG_SHOWN, FLAG_HIDDEN);
        } else if (a & FLAG_HIDDEN_FUNC) {
            SetExclusive(flags, FLAG_HIDDEN_FUNC, FLAG_HIDDEN | FLAG_SHOWN);
            if (extra)
                extra->hiddenFunc = data.hiddenFunc;
        } else if (a & (FLAG_POS_FUNC | FLAG_LOCALPOS_FUNC)) {
            if (a & FLAG_POS_FUNC)
                SetExclusive(flags, FLAG_POS_FUNC, FLAG_LOCALPOS_FUNC);
            else
                SetExclusive(flags, FLAG_LOCALPOS_FUNC, FLAG_POS_FUNC);
            if (extra)
                extra->posFunc = data.posFunc;
        } else if (a & FLAG_FGCOLOR_FUNC) {
            if (data.fgColor != kColorUnset)
                *flags |= FLAG_FGCOLOR_FUNC;
            else
                *flags &= ~FLAG_FGCOLOR_FUNC;
        } else if (a & FLAG_BGCOLOR_FUNC) {
            if (data.bgColor != kColorUnset)
                *flags |= FLAG_BGCOLOR_FUNC;
            else
                *flags &= ~FLAG_BGCOLOR_FUNC;
        } else if (a & FLAG_DISASM_FUNC) {
            if (data.disasm != kNoAttributeFunction)
                *flags |= FLAG_DISASM_FUNC;
            else
                *flags &= ~FLAG_DISASM_FUNC;
        }

        if (!extra)
            continue;
        if (data.comment != 0)
            extra->comment = data.comment;
        if (data.name != 0)
            extra->name = data.name;
        // A plain colour replaces a colour function the type gave, and the other way round.
        if (data.fgColor != kColorUnset) {
            extra->fgColor = data.fgColor;
            *flags = (*flags & ~FLAG_FGCOLOR_FUNC) | (a & FLAG_FGCOLOR_FUNC);
        }
        if (data.bgColor != kColorUnset) {
            extra->bgColor = data.bgColor;
            *flags = (*flags & ~FLAG_BGCOLOR_FUNC) | (a & FLAG_BGCOLOR_FUNC);
        }
        if (data.disasm != 0)
            extra->disasm = static_cast<unsigned short>(data.disasm);
    }
}

void RCompile::DoTypeSpecifierList(const _node* specifiers, Ruint64* flags)
{
    for (const _node* specifier = specifiers; specifier; specifier = specifier->right) {
        switch (specifier->op) {
        case CONSTANT:
            *flags |= FLAG_CONST;
            break;
        case LOCAL:
            *flags |= FLAG_LOCAL;
            break;
        case SIGNED:
            *flags |= FLAG_SIGNED;
            break;
        case UNSIGNED:
            *flags |= FLAG_UNSIGNED;
            break;
        default:
            break;
        }
    }
}
