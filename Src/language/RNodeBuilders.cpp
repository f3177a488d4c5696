#include "RNodeBuilders.h"

#include "RAssert.h"
#include "RCompile.h"
#include "RFunctionList.h"
#include "RTypeNames.h"
#include "RUtilCharBuffer.h"
#include "RUtilNumber.h"

#include <QString>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>

namespace {

int (*sLineNumberHook)() = nullptr;

_node* NamedNode(int kind, const char* name)
{
    _node* node = NewNode(kind);
    node->value = R_CopyNodeName(name);
    return node;
}

_node* ConstantNode(std::unique_ptr<RVariant> value)
{
    _node* node = NewNode(NODE_CONSTANT);
    node->value = value.release();
    return node;
}

void MarkStatement(_node* node)
{
    if (R_IsRealNode(node))
        node->line |= kNodeStatementMark;
}

int NumberType(Ruint64 value, bool isUnsigned, bool isLong, bool negative)
{
    if (negative) {
        const Rint64 signedValue = Rint64(value);
        return (isLong || signedValue < INT_MIN || signedValue > INT_MAX) ? kTypeSignedInt64 : kTypeSignedInt;
    }
    if (value >= 0x8000000000000000ull)
        return kTypeUnsignedInt64;
    if (isUnsigned && isLong)
        return kTypeUnsignedInt64;
    if (isLong)
        return kTypeSignedInt64;
    if (value > 0xFFFFFFFFull)
        return isUnsigned ? kTypeUnsignedInt64 : kTypeSignedInt64;
    if (value > 0x7FFFFFFFull)
        return kTypeUnsignedInt;
    return isUnsigned ? kTypeUnsignedInt : kTypeSignedInt;
}

// Literals are read in the C locale whatever the user's locale says about decimal separators.
double ReadDouble(const char* text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return cLocale ? strtod_l(text, nullptr, cLocale) : std::strtod(text, nullptr);
}

// Rounds as the hardware does but without the undefined conversion of values beyond the float range: from half an
// ulp above FLT_MAX the result is an infinity.
float ToSingle(double value)
{
    if (std::isfinite(value) && std::fabs(value) >= 0x1.ffffffp127)
        return value > 0 ? INFINITY : -INFINITY;
    return float(value);
}

} // namespace

char* R_CopyNodeName(const char* name)
{
    const size_t length = name ? std::strlen(name) : 0;
    char* copy = new char[length + 1];
    if (length)
        std::memcpy(copy, name, length);
    copy[length] = 0;
    return copy;
}

void R_SetLineNumberHook(int (*lineNumber)())
{
    sLineNumberHook = lineNumber;
}

int R_CurrentLineNumber()
{
    return sLineNumberHook ? sLineNumberHook() : 0;
}

_node* NewNode(int kind)
{
    R_ASSERT(gCompile);
    _node* node = gCompile->NewNode();
    node->kind = kind;
    R_SetNodeLine(node, R_CurrentLineNumber());
    return node;
}

void FixupLineNumbers(_node* node, _node* left, _node* right)
{
    int line = R_NodeLine(node);
    for (const _node* child : {left, right}) {
        if (R_IsRealNode(child) && R_NodeLine(child) < line)
            line = R_NodeLine(child);
    }
    R_SetNodeLine(node, line);
}

_node* AddNode(_node* left, int kind, _node* right)
{
    _node* node = NewNode(kind);
    node->left = left;
    node->right = right;
    FixupLineNumbers(node, left, right);
    switch (kind) {
    case NODE_STATEMENT:
        MarkStatement(node);
        break;
    case NODE_BRANCHES:
        MarkStatement(left);
        MarkStatement(right);
        break;
    case NODE_FOR:
        MarkStatement(left);
        break;
    case NODE_WHILE:
    case NODE_DO_WHILE:
        MarkStatement(right);
        break;
    case NODE_CASE_LIST:
        if (R_IsRealNode(left) && left->kind != NODE_CASE && left->kind != NODE_DEFAULT)
            MarkStatement(left);
        break;
    default:
        break;
    }
    return node;
}

_node* AppendNode(_node* head, _node* item)
{
    if (!head) {
        if (R_IsRealNode(item))
            return gCompile->ParseError(item, "Syntax error. Misplaced comma?");
        // Nothing on either side of the comma: the scanner's line is all there is.
        gCompile->ParseError(R_CurrentLineNumber(), -1, QStringLiteral("Syntax error. Misplaced comma?"));
        return nullptr;
    }
    _node* last = head;
    while (last->right)
        last = last->right;
    last->right = item;
    return head;
}

_node* AddVariable(const char* name, _node* index, _node* memberPath)
{
    _node* node = NamedNode(NODE_VARIABLE, name);
    node->left = index;
    node->right = memberPath;
    node->lookupSlot = gCompile->NewLookupSlot();
    node->nameCounter = static_cast<unsigned short>(RQuickList::NameCounter(name));
    return node;
}

_node* AddType(const char* name, _node* specifiers)
{
    _node* node = NamedNode(NODE_TYPE, name);
    node->right = specifiers;
    return node;
}

_node* AddTypeSpecifier(int token)
{
    _node* node = NewNode(NODE_TYPE_SPECIFIER);
    node->op = token;
    return node;
}

_node* AddFunctionCall(const char* name, _node* arguments)
{
    _node* node = NamedNode(NODE_CALL, name);
    node->right = arguments;
    // Looked up once here rather than on every call.
    node->aux1 = const_cast<RFunctionEntry*>(R_FindTableFunction(name));
    return node;
}

_node* AddFunctionExists(const char* name)
{
    return NamedNode(NODE_FUNCTION_EXISTS, name);
}

_node* AddForLoop(_node* initialisation, _node* condition, _node* step)
{
    _node* node = NewNode(NODE_FOR);
    node->value = initialisation;
    node->aux1 = condition;
    node->aux2 = step;
    return node;
}

_node* AddTernary(_node* condition, _node* thenExpression, _node* elseExpression)
{
    _node* node = NewNode(NODE_TERNARY);
    node->value = condition;
    node->aux1 = thenExpression;
    node->aux2 = elseExpression;
    return node;
}

_node* AddTypedefDeclarator(const char* name, _node* size, int emptyBrackets, _node* attributes)
{
    _node* node = NamedNode(NODE_TYPEDEF_DECLARATOR, name);
    node->left = emptyBrackets ? R_EmptyBracketsNode() : size;
    node->aux1 = attributes;
    return node;
}

_node* AddDeclarator(const char* name, _node* size, _node* initialiser, int emptyBrackets, _node* bitfieldWidth,
                     _node* attributes, _node* structArguments)
{
    _node* node = NamedNode(NODE_DECLARATOR, name);
    node->left = emptyBrackets ? R_EmptyBracketsNode() : size;
    node->right = initialiser;
    node->aux1 = bitfieldWidth;
    node->aux2 = attributes;
    node->aux3 = structArguments;
    node->op = initialiser ? '=' : 0;
    return node;
}

_node* AddFunctionArgument(const char* name, _node* type, int byReference, int isArray, _node* arraySize,
                           _node* defaultValue)
{
    _node* node = NamedNode(NODE_ARGUMENT, name);
    node->left = type;
    node->right = arraySize;
    const std::uintptr_t flags = (byReference ? 1u : 0u) | ((isArray ? 1u : 0u) << 16);
    node->aux1 = reinterpret_cast<void*>(flags);
    node->aux2 = defaultValue;
    return node;
}

_node* AddEnumConstant(const char* name, int token, _node* value)
{
    _node* node = NamedNode(NODE_ENUMERATOR, name);
    if (token != 0 && token != '=')
        return gCompile->ParseError(node, "Syntax error in enum.");
    node->left = value;
    return node;
}

_node* AddNumberConstant(const char* text)
{
    if (!text)
        text = "";
    size_t length = std::strlen(text);
    bool isUnsigned = false;
    bool isLong = false;
    while (length > 0) {
        const char last = text[length - 1];
        if (last == 'u' || last == 'U')
            isUnsigned = true;
        else if (last == 'l' || last == 'L')
            isLong = true;
        else
            break;
        --length;
    }
    const QByteArray digits(text, qsizetype(length));
    int status = 0;
    int negative = 0;
    const Rint64 value = R_StringToInt(digits.constData(), 1, &status, 1, 1, &negative);
    _node* node = ConstantNode(std::make_unique<RVariant>(kTypeSignedInt));
    if (status != 0)
        return gCompile->ParseError(node, "Invalid number or overflow.");
    auto* constant = static_cast<RVariant*>(node->value);
    constant->type = NumberType(Ruint64(value), isUnsigned, isLong, negative != 0);
    constant->CastQuad(value);
    return node;
}

_node* AddFloatConstant(const char* text)
{
    if (!text)
        text = "";
    const double value = ReadDouble(text);
    const size_t length = std::strlen(text);
    const bool single = length > 0 && (text[length - 1] == 'f' || text[length - 1] == 'F');
    auto constant = std::make_unique<RVariant>(single ? kTypeFloat : kTypeDouble);
    if (single)
        constant->data.f = ToSingle(value);
    else
        constant->data.d = value;
    return ConstantNode(std::move(constant));
}

_node* AddCharConstant(const char* text)
{
    if (!text)
        text = "";
    const bool wide = text[0] == 'L';
    if (wide)
        ++text;
    int status = 0;
    const Rint64 value = R_StringToInt(text, 1, &status, 0, 0, nullptr);
    _node* node = ConstantNode(std::make_unique<RVariant>(wide ? kTypeUnsignedShort : kTypeSignedByte));
    // Only a quoted literal reaches the routine's character rules; anything else would read as a number.
    if (status != 0 || text[0] != '\'')
        return gCompile->ParseError(node, "Invalid character constant. May be multi-byte character.");
    static_cast<RVariant*>(node->value)->CastQuad(value);
    return node;
}

_node* AddStringConstant(const char* text)
{
    if (!text)
        text = "";
    const bool wide = text[0] == 'L';
    if (wide)
        ++text;
    int length = 0;
    const std::unique_ptr<char[]> bytes(R_MakeCStr(text, &length));
    auto constant = std::make_unique<RVariant>(RVariant::kString);
    if (wide)
        constant->SetString(QString::fromUtf8(bytes.get(), length));
    else
        constant->SetByteArray(reinterpret_cast<const unsigned char*>(bytes.get()), length, 1);
    return ConstantNode(std::move(constant));
}
