#include "RAttributes.h"

#include "RAttributeData.h"
#include "RCompile.h"
#include "RCompileScope.h"
#include "RNodeBuilders.h"
#include "RVariable.h"
#include "RVariant.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kMaxAttributeFunction = 65534;
constexpr RColor kThemeStyleBase = RColor(0xFD000000u);
constexpr int kLastThemeStyle = 20;

enum ValueKind
{
    kNumber,
    kString,
    kName, // a plain name that is no constant
    kExpression,
};

struct AttributeValue
{
    ValueKind kind = kExpression;
    Rint64 number = 0;
    // Set for every plain name, a constant's too: read, write, comment and name take any plain name as a function.
    const char* name = nullptr;
    std::string text; // of a string
    bool isNull = false;
};

bool IsPlainName(const _node* value)
{
    return value->kind == NODE_VARIABLE && !value->left && !value->right && value->value;
}

// A name counts as a number when it names a built-in constant, a local top-level variable or an enum constant; the
// value is taken as a 32-bit signed integer.
bool ConstantValue(RCompile* compile, const char* name, Rint64* number)
{
    int status = -1;
    const int value = compile->CalculateConstant(name, &status);
    if (status == 0) {
        *number = value;
        return true;
    }
    const std::unique_ptr<RVariable> constant = compile->FindEnumConstant(name);
    if (!constant || !constant->value)
        return false;
    RVariant asInt(4);
    if (asInt.Cast(constant->value, 4) != 0)
        return false;
    *number = asInt.data.i;
    return true;
}

AttributeValue Classify(RCompile* compile, const _node* value)
{
    AttributeValue result;
    if (IsPlainName(value)) {
        result.name = static_cast<const char*>(value->value);
        result.isNull = std::strcmp(result.name, "NULL") == 0;
        result.kind = ConstantValue(compile, result.name, &result.number) ? kNumber : kName;
        return result;
    }
    if (value->kind == NODE_CONSTANT && value->value) {
        const auto* constant = static_cast<const RVariant*>(value->value);
        RVariant asInt64(6);
        if (asInt64.Cast(constant, 6) == 0) {
            result.kind = kNumber;
            result.number = asInt64.data.q;
        } else if (constant->IsString()) {
            result.kind = kString;
            const std::unique_ptr<char[]> text(constant->CopyString());
            result.text = text ? text.get() : "";
        }
    }
    return result;
}

bool NameIn(const AttributeValue& value, const char* const* names, int count, int* position)
{
    if (!value.name)
        return false;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(value.name, names[i]) == 0) {
            *position = i;
            return true;
        }
    }
    return false;
}

// Flag pairs set by the values 1 and 0.
bool SetByTruth(const AttributeValue& value, Ruint64 whenTrue, Ruint64 whenFalse, RAttributeData* data)
{
    if (value.kind != kNumber || (value.number != 0 && value.number != 1))
        return false;
    data->attrFlags |= value.number ? whenTrue : whenFalse;
    return true;
}

int CheckedFunctionNumber(_node* node, int number)
{
    if (number > kMaxAttributeFunction) {
        gCompile->ParseError(node, "%s", "Too many functions defined.");
        return -1;
    }
    return number;
}

} // namespace

int MapCustomSpecifier(_node* node, int isName, const char* name, _node* value)
{
    RCompile* compile = gCompile;
    int number = isName && name ? compile->FindCustomFunction(name) : -1;
    if (number < 0)
        number = compile->AddCustomFunction(isName && name ? name : "__expression", 0, value);
    return CheckedFunctionNumber(node, number);
}

_node* AddCustomSpecifier(const char* name, int reserved, _node* value)
{
    Q_UNUSED(reserved);
    RCompile* compile = gCompile;
    _node* node = AddNode(value, NODE_ATTRIBUTE, nullptr);
    RAttributeData data;
    R_SetAttributeData(node, data);
    auto fail = [&](const char* format) { return compile->ParseError(node, format, name); };
    if (!value)
        return fail("Custom attribute '%s' specified incorrectly.");

    const AttributeValue attribute = Classify(compile, value);
    // The function a value names, or an expression function of the value; false after the error.
    auto function = [&](bool anyPlainName, int* number) {
        const bool byName = anyPlainName ? attribute.name != nullptr : attribute.kind == kName;
        *number = MapCustomSpecifier(node, byName ? 1 : 0, byName ? attribute.name : nullptr, value);
        return *number >= 0;
    };
    const char* unsupportedValue = "Unsupported value for custom attribute '%s'.";
    const std::string key = name;
    int number = 0;

    if (key == "read" || key == "write") {
        const bool read = key == "read";
        data.attrFlags |= read ? FLAG_READ_FUNC : FLAG_WRITE_FUNC;
        if (!attribute.isNull && !function(true, &number))
            return nullptr;
        (read ? data.readFunc : data.writeFunc) =
            attribute.isNull ? kNoAttributeFunction : static_cast<unsigned short>(number);
    } else if (key == "size") {
        if (attribute.isNull) {
            data.attrFlags |= FLAG_SIZE_FUNC;
            data.sizeFunc = kNoAttributeFunction;
        } else if (attribute.kind == kNumber) {
            if (attribute.number <= 0)
                return fail("Invalid size.");
            number = CheckedFunctionNumber(node, compile->AddCustomFunction("__internal", attribute.number, value));
            if (number < 0)
                return nullptr;
            data.attrFlags |= FLAG_SIZE_FUNC;
            data.sizeFunc = static_cast<unsigned short>(number);
        } else if (attribute.kind == kName || attribute.kind == kExpression) {
            if (!function(false, &number))
                return nullptr;
            data.attrFlags |= FLAG_SIZE_FUNC;
            data.sizeFunc = static_cast<unsigned short>(number);
        } else {
            return fail(unsupportedValue);
        }
    } else if (key == "comment" || key == "name") {
        int& target = key == "comment" ? data.comment : data.name;
        if (attribute.isNull) {
            target = -1;
        } else if (attribute.kind == kString) {
            int text = compile->FindComment(attribute.text.c_str());
            if (text < 0)
                text = compile->AddComment(attribute.text.c_str());
            target = kCommentPoolBit + text;
        } else {
            if (!function(true, &number))
                return nullptr;
            target = number;
        }
    } else if (key == "fgcolor" || key == "bgcolor") {
        const bool foreground = key == "fgcolor";
        RColor& target = foreground ? data.fgColor : data.bgColor;
        if (attribute.isNull) {
            // The type's colour stays.
        } else if (attribute.kind == kNumber) {
            target = RColor(static_cast<unsigned int>(attribute.number));
        } else {
            if (!function(false, &number))
                return nullptr;
            data.attrFlags |= foreground ? FLAG_FGCOLOR_FUNC : FLAG_BGCOLOR_FUNC;
            target = number;
        }
    } else if (key == "style") {
        if (attribute.isNull) {
            // Nothing set.
        } else if (attribute.kind == kNumber) {
            if (attribute.number < 0 || attribute.number > kLastThemeStyle)
                return fail(unsupportedValue);
            data.fgColor = data.bgColor = kThemeStyleBase + RColor(attribute.number);
        } else {
            return fail("Invalid style.");
        }
    } else if (key == "optimize") {
        if (!SetByTruth(attribute, FLAG_OPTIMIZED, FLAG_NOT_OPTIMIZED, &data))
            return fail(unsupportedValue);
    } else if (key == "warn") {
        if (!SetByTruth(attribute, FLAG_WARN, FLAG_NO_WARN, &data))
            return fail(unsupportedValue);
    } else if (key == "open") {
        if (attribute.name && std::strcmp(attribute.name, "suppress") == 0)
            data.attrFlags |= FLAG_OPEN_SUPPRESS;
        else if (!SetByTruth(attribute, FLAG_OPEN, FLAG_CLOSED, &data))
            return fail(unsupportedValue);
    } else if (key == "hidden") {
        if (attribute.kind == kNumber) {
            if (!SetByTruth(attribute, FLAG_HIDDEN, FLAG_SHOWN, &data))
                return fail(unsupportedValue);
        } else {
            if (!function(false, &number))
                return nullptr;
            data.attrFlags |= FLAG_HIDDEN_FUNC;
            data.hiddenFunc = static_cast<unsigned short>(number);
        }
    } else if (key == "format") {
        static const char* const kFormats[] = {"decimal", "hex", "octal", "binary", "decimalhex"};
        static const int kFormatCodes[] = {1, 2, 3, 4, 6};
        int position = 0;
        if (!NameIn(attribute, kFormats, 5, &position))
            return fail(unsupportedValue);
        data.attrFlags |= FLAG_FORMAT;
        RCompile::EncodeFormatToFlags(kFormatCodes[position], &data.attrFlags);
    } else if (key == "edit") {
        static const char* const kEditors[] = {"none", "check", "flags", "color"};
        int position = 0;
        if (!NameIn(attribute, kEditors, 4, &position))
            return fail(unsupportedValue);
        RCompile::EncodeVarEditorToFlags(position + 1, &data.attrFlags);
    } else if (key == "disasm") {
        if (attribute.kind == kNumber) {
            data.disasm = static_cast<unsigned int>(attribute.number);
        } else {
            if (!function(false, &number))
                return nullptr;
            data.attrFlags |= FLAG_DISASM_FUNC;
            data.disasm = static_cast<unsigned int>(number);
        }
    } else if (key == "pos" || key == "localpos") {
        if (!function(false, &number))
            return nullptr;
        data.attrFlags |= key == "pos" ? FLAG_POS_FUNC : FLAG_LOCALPOS_FUNC;
        data.posFunc = static_cast<unsigned short>(number);
    } else {
        return fail("Unsupported custom attribute '%s'.");
    }
    R_SetAttributeData(node, data);
    return node;
}
