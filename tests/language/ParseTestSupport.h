#pragma once

// Parses source text into a compile wired to the headless output panel, and prints parse trees compactly so that a
// test can state a tree as one line.

#include "MessageTestSupport.h"
#include "RNode.h"
#include "RParser.h"
#include "RScanner.h"
#include "RTokens.h"

#include <QRegularExpression>
#include <string>
#include <vector>

struct ParseMessage
{
    int line;
    int column; // -1 when the message has none
    QString text;

    bool operator==(const ParseMessage& o) const { return line == o.line && column == o.column && text == o.text; }
    friend void PrintTo(const ParseMessage& m, std::ostream* os)
    {
        *os << "Line " << m.line << "(" << m.column << "): " << m.text.toStdString();
    }
};

// A source as one printable line, for test names.
inline void PrintSource(const char* source, std::ostream* os)
{
    for (const char* p = source; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '\n')
            *os << "\\n";
        else if (c == '\r')
            *os << "\\r";
        else if (c < 0x20 || c >= 0x7F)
            *os << "\\x" << std::hex << int(c) << std::dec;
        else
            *os << *p;
    }
}

// Every token of a text, the end marker left off.
inline std::vector<RScannedToken> LexAll(RCompile* compile, const QByteArray& text)
{
    RScanner scanner(compile, text);
    std::vector<RScannedToken> tokens;
    for (int guard = 0; guard < 10000; ++guard) {
        RScannedToken token;
        scanner.Lex(&token);
        if (token.code == TOKEN_END)
            break;
        tokens.push_back(token);
    }
    return tokens;
}

// Trees as S-expressions: "(+ a (* b 2))", "f(a,b)", "a[1].b", "(cast int x)", "(sizeof T)", "(? c t e)".
inline std::string DumpNode(const _node* node)
{
    if (!node)
        return "_";
    if (node == R_EmptyBracketsNode())
        return "[]";
    auto name = [node]() { return std::string(node->value ? static_cast<const char*>(node->value) : ""); };
    auto unary = [](const char* op, const _node* operand) {
        return std::string("(") + op + " " + DumpNode(operand) + ")";
    };
    auto binary = [](const char* op, const _node* a, const _node* b) {
        return std::string("(") + op + " " + DumpNode(a) + " " + DumpNode(b) + ")";
    };
    auto member = [](const _node* path) { return path ? "." + DumpNode(path) : std::string(); };
    auto index = [](const _node* list) { return list ? "[" + DumpNode(list) + "]" : std::string(); };
    switch (node->kind) {
    case NODE_VARIABLE:
        return name() + index(node->left) + member(node->right);
    case NODE_THIS:
        return "this" + index(node->left) + member(node->right);
    case NODE_PARENTOF:
        return "parentof(" + DumpNode(node->left) + ")" + member(node->right);
    case NODE_CONSTANT: {
        const auto* value = static_cast<const RVariant*>(node->value);
        if (value->IsString())
            return "\"" + std::string(static_cast<const char*>(value->data.p)) + "\"";
        if (value->type == 8)
            return std::to_string(value->data.f) + "f";
        if (value->type == 9)
            return std::to_string(value->data.d);
        RVariant asInt64(6);
        asInt64.Cast(value, 6);
        return std::to_string(asInt64.data.q);
    }
    case NODE_CALL: {
        std::string text = name() + "(";
        for (const _node* argument = node->right; argument; argument = argument->right)
            text += DumpNode(argument->left) + (argument->right ? "," : "");
        return text + ")";
    }
    case NODE_FUNCTION_EXISTS:
        return "function_exists(" + name() + ")";
    case NODE_LIST:
        return binary(",", node->left, node->right);
    case NODE_TYPE: {
        std::string text;
        for (const _node* specifier = node->right; specifier; specifier = specifier->right)
            text += std::to_string(specifier->op) + " ";
        return text + name();
    }
    case NODE_STRUCT:
    case NODE_UNION:
        return (node->kind == NODE_STRUCT ? "struct " : "union ") + name();
    case NODE_ENUM:
        return "enum " + name();
    case NODE_CAST:
        return binary("cast", node->left, node->right);
    case NODE_SIZEOF:
        return node->left ? unary("sizeof", node->left) : unary("sizeof", node->right);
    case NODE_TERNARY:
        return "(? " + DumpNode(static_cast<const _node*>(node->value)) + " " +
               DumpNode(static_cast<const _node*>(node->aux1)) + " " + DumpNode(static_cast<const _node*>(node->aux2)) +
               ")";
    case NODE_ASSIGN: {
        const std::string op = node->op == '='   ? "="
                               : node->op == '<' ? "<<="
                               : node->op == '>' ? ">>="
                                                 : std::string(1, char(node->op)) + "=";
        return binary(op.c_str(), node->left, node->right);
    }
    case NODE_PRE_INC:
        return unary("++pre", node->left);
    case NODE_PRE_DEC:
        return unary("--pre", node->left);
    case NODE_POST_INC:
        return unary("post++", node->left);
    case NODE_POST_DEC:
        return unary("post--", node->left);
    case NODE_EXISTS:
        return unary("exists", node->left);
    case NODE_STARTOF:
        return unary("startof", node->left);
    case NODE_NOT:
        return unary("!", node->left);
    case NODE_BIT_NOT:
        return unary("~", node->left);
    case NODE_SUB:
        return node->right ? binary("-", node->left, node->right) : unary("neg", node->left);
    default:
        break;
    }
    static const std::pair<int, const char*> kBinary[] = {
        {NODE_MUL, "*"},          {NODE_DIV, "/"}, {NODE_MOD, "%"},     {NODE_ADD, "+"},    {NODE_SHIFT_LEFT, "<<"},
        {NODE_SHIFT_RIGHT, ">>"}, {NODE_LT, "<"},  {NODE_GT, ">"},      {NODE_LE, "<="},    {NODE_GE, ">="},
        {NODE_EQ, "=="},          {NODE_NE, "!="}, {NODE_BIT_AND, "&"}, {NODE_BIT_OR, "|"}, {NODE_BIT_XOR, "^"},
        {NODE_AND, "&&"},         {NODE_OR, "||"},
    };
    for (const auto& [kind, op] : kBinary) {
        if (node->kind == kind)
            return binary(op, node->left, node->right);
    }
    return "#" + std::to_string(node->kind);
}

class ParseFixture : public MessageFixture
{
protected:
    void SetUp() override
    {
        MessageFixture::SetUp();
        gSettings->showCompileWarnings = true;
    }

    int Parse(const char* text) { return RParser::Parse(&compile, QByteArray(text)); }

    // The first program node of the chain: the one the interpreter runs.
    const _node* Program() const
    {
        for (const _node* node = compile.firstNode; node; node = node->next) {
            if (node->kind == NODE_PROGRAM)
                return node;
        }
        return nullptr;
    }

    // The n-th statement of the program's statement list (null past the end).
    const _node* Statement(int n) const
    {
        const _node* program = Program();
        const _node* item = program ? program->left : nullptr;
        for (int i = 0; item && i < n; ++i)
            item = item->right;
        return item ? item->left : nullptr;
    }

    std::vector<ParseMessage> Messages(const char* kind = "ERROR") const
    {
        const QRegularExpression pattern(
            QStringLiteral("^\\*%1 Line (-?\\d+)(?:\\((\\d+)\\))?: (.*)$").arg(QLatin1String(kind)));
        std::vector<ParseMessage> messages;
        for (const QString& line : receiver.PlainOutput().split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = pattern.match(line.trimmed());
            if (match.hasMatch())
                messages.push_back({match.captured(1).toInt(),
                                    match.captured(2).isEmpty() ? -1 : match.captured(2).toInt(), match.captured(3)});
        }
        return messages;
    }

    QStringList ErrorTexts() const
    {
        QStringList texts;
        for (const ParseMessage& message : Messages())
            texts << message.text;
        return texts;
    }
};
