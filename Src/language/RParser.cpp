#include "RParser.h"

#include "ERuntimeError.h"
#include "RAssert.h"
#include "RAttributes.h"
#include "RCompile.h"
#include "RCompileScope.h"
#include "RNodeBuilders.h"
#include "RStackDepth.h"
#include "RTokens.h"

#include <exception>

namespace {

enum OperatorKind
{
    kParen,
    kQuestion,
    kColon,
    kPrefix,
    kBinary,
    kAssign,
};

constexpr int kTernaryLevel = 12;
constexpr int kAssignLevel = 13;

struct ParseAbort
{
    int result;
};

bool IsTypeStart(int code)
{
    return code == TYPE_SPECIFIER || code == TYPE_NAME || code == STRUCT || code == UNION || code == ENUM;
}

bool StartsExpression(int code)
{
    switch (code) {
    case '(':
    case '!':
    case MINUS_OP:
    case B_NOT_OP:
    case SIZEOF:
    case INC_OP:
    case DEC_OP:
    case STARTOF:
    case EXISTS:
    case FUNCTION_EXISTS:
    case NUMBER:
    case FLOATING:
    case ONE_CHAR:
    case STRING:
    case NAME:
    case THIS:
    case PARENTOF:
        return true;
    default:
        return false;
    }
}

struct BinaryInfo
{
    int token;
    int level;
    int nodeKind;
};

// Level 1 binds tightest (the prefix operators); "||" is the one right-associative binary operator.
const BinaryInfo kBinaryOperators[] = {
    {MUL_OP, 2, NODE_MUL},
    {DIV_OP, 2, NODE_DIV},
    {MOD_OP, 2, NODE_MOD},
    {PLUS_OP, 3, NODE_ADD},
    {MINUS_OP, 3, NODE_SUB},
    {SHIFT_L_OP, 4, NODE_SHIFT_LEFT},
    {SHIFT_R_OP, 4, NODE_SHIFT_RIGHT},
    {LT_OP, 5, NODE_LT},
    {GT_OP, 5, NODE_GT},
    {LE_OP, 5, NODE_LE},
    {GE_OP, 5, NODE_GE},
    {EQ_OP, 6, NODE_EQ},
    {NE_OP, 6, NODE_NE},
    {B_AND_OP, 7, NODE_BIT_AND},
    {B_XOR_OP, 8, NODE_BIT_XOR},
    {B_OR_OP, 9, NODE_BIT_OR},
    {AND_OP, 10, NODE_AND},
    {OR_OP, 11, NODE_OR},
};

bool BinaryOperator(int code, int* level, int* nodeKind, bool* leftAssociative)
{
    for (const BinaryInfo& info : kBinaryOperators) {
        if (info.token == code) {
            *level = info.level;
            *nodeKind = info.nodeKind;
            *leftAssociative = code != OR_OP;
            return true;
        }
    }
    return false;
}

// The lowest frame address a parse may reach on this thread: what the thread's stack has left below the parse's
// entry, less a margin for the builders and the message code that run at the deepest point.
std::uintptr_t ComputeStackFloor()
{
    constexpr std::uintptr_t kMargin = 512 * 1024;
    constexpr std::uintptr_t kFallback = 1024 * 1024;
    constexpr std::uintptr_t kMaxBudget = 64 * 1024 * 1024;
    const std::uintptr_t stackLow = R_ThreadStackLow();
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    std::uintptr_t budget = kFallback;
    if (stackLow && here > stackLow) {
        const std::uintptr_t available = here - stackLow;
        budget = available > 2 * kMargin ? available - kMargin : available / 2;
    }
    if (budget > kMaxBudget)
        budget = kMaxBudget;
    return here - budget;
}

} // namespace

// Counts the parser states a construct holds while its inner parts are parsed.
class RParser::Nest
{
public:
    Nest(RParser& parser, int weight) : parser(parser), weight(weight)
    {
        parser.depth += weight;
        parser.CheckStack();
    }
    ~Nest() { parser.depth -= weight; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

private:
    RParser& parser;
    int weight;
};

int RParser::Parse(RCompile* compile, const QByteArray& text)
{
    RCompileScope scope(compile);
    RParser parser(compile, text);
    RScanner::LineHookScope lineHook(&parser.scanner);
    return parser.Run();
}

RParser::RParser(RCompile* compile, const QByteArray& text) : compile(compile), scanner(compile, text) {}

int RParser::Run()
{
    stackFloor = ComputeStackFloor();
    scanner.ResetParseVars();
    try {
        ParseProgram();
        return softError ? kParseFailed : kParseOk;
    } catch (const ParseAbort& abort) {
        return abort.result;
    } catch (const ERuntimeError&) {
        // A builder's evaluation has shown its error already.
        return kParseFailed;
    } catch (const std::exception&) {
        // Running out of memory or any other internal failure fails the parse; it never ends the process.
        compile->ParseError(scanner.LineNumber(), scanner.ColumnNumber(), QStringLiteral("parse error"));
        return kParseFailed;
    }
}

const RScannedToken& RParser::Peek(int ahead)
{
    while (lookaheadCount <= ahead) {
        scanner.Lex(&lookahead[(lookaheadStart + lookaheadCount) % 3]);
        ++lookaheadCount;
    }
    return lookahead[(lookaheadStart + ahead) % 3];
}

const RScannedToken& RParser::Cur()
{
    return Peek(0);
}

void RParser::Advance()
{
    Peek(0);
    lookaheadStart = (lookaheadStart + 1) % 3;
    --lookaheadCount;
}

void RParser::Expect(int code)
{
    if (CurCode() != code)
        SyntaxError();
    Advance();
}

std::string RParser::TakeText()
{
    return Cur().text;
}

void RParser::SyntaxError()
{
    const RScannedToken& token = Cur();
    compile->ParseError(token.line, token.column,
                        token.code == TOKEN_END ? QStringLiteral("Unexpected end of file.")
                                                : QStringLiteral("parse error"));
    throw ParseAbort{kParseFailed};
}

void RParser::Overflow()
{
    compile->ParseError(scanner.LineNumber(), scanner.ColumnNumber(), QStringLiteral("parser stack overflow"));
    throw ParseAbort{kParseStackOverflow};
}

void RParser::CheckStack()
{
    // The state count is the language's limit; the frame check keeps a deep parse off the end of a small stack.
    if (depth > kStackLimit || reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < stackFloor)
        Overflow();
}

// Builders whose failure ends the parse (numbers, typedefs, structs, enums, functions, attributes).
_node* RParser::Hard(_node* node)
{
    if (!node)
        throw ParseAbort{kParseFailed};
    return node;
}

// Builders whose failure leaves a hole and lets the parse go on to report more; the parse still fails, so a tree
// with a hole never runs.
_node* RParser::Soft(_node* node)
{
    if (!node)
        softError = true;
    return node;
}

void RParser::Start(ListBuilder* list, _node* first)
{
    list->head = first;
    list->tail = first;
}

// Appends behind the remembered tail, which is what appending to the head does, without walking the list.
void RParser::Append(ListBuilder* list, _node* item)
{
    if (!list->head) {
        Soft(AppendNode(nullptr, item));
        return;
    }
    if (!item)
        return;
    AppendNode(list->tail, item);
    list->tail = item;
    while (list->tail->right)
        list->tail = list->tail->right;
}

void RParser::ParseProgram()
{
    if (CurCode() == TOKEN_END)
        SyntaxError();
    ListBuilder statements;
    bool first = true;
    while (CurCode() != TOKEN_END) {
        _node* statement = nullptr;
        if (first && StartsExpression(CurCode())) {
            // A program that is one expression (a watch, a calculator entry) has no semicolon.
            _node* expression = ParseExpression();
            if (CurCode() == TOKEN_END) {
                AddNode(nullptr, NODE_PROGRAM, expression);
                return;
            }
            statement = ParseExpressionStatement(expression);
        } else {
            statement = ParseProgramStatement();
        }
        _node* item = AddNode(statement, NODE_STATEMENT, nullptr);
        if (first)
            Start(&statements, item);
        else
            Append(&statements, item);
        first = false;
    }
    AddNode(statements.head, NODE_PROGRAM, nullptr);
}

// Function declarations exist only at the top level. After a type and a name, "(" followed by ")", void or a type
// begins a function; anything else there is the argument list of a structure declarator.
_node* RParser::ParseProgramStatement()
{
    const int code = CurCode();
    if (code == ID_VOID) {
        Advance();
        if (CurCode() != NAME)
            SyntaxError();
        const std::string name = TakeText();
        Advance();
        Expect('(');
        return ParseFunctionRest(name, nullptr, 0, nullptr);
    }
    if (!IsTypeStart(code))
        return ParseStatement();

    Nest nest(*this, 1);
    _node* type = ParseTypeName();
    if (CurCode() == '[') {
        Advance();
        _node* arraySize = R_EmptyBracketsNode();
        if (CurCode() != ']')
            arraySize = ParseConstant();
        Expect(']');
        if (CurCode() != NAME)
            SyntaxError();
        const std::string name = TakeText();
        Advance();
        Expect('(');
        return ParseFunctionRest(name, type, 1, arraySize);
    }
    if (CurCode() != NAME) {
        _node* declaration = ParseDeclarationRest(type, nullptr);
        Expect(';');
        return declaration;
    }
    const std::string name = TakeText();
    Advance();
    _node* structArguments = nullptr;
    if (CurCode() == '(') {
        Advance();
        const int next = CurCode();
        if (next == ')' || next == ID_VOID || IsTypeStart(next))
            return ParseFunctionRest(name, type, 0, nullptr);
        structArguments = ParseArgumentList();
        Expect(')');
    }
    _node* declarator = ParseDeclaratorAfterName(name, structArguments);
    _node* declaration = ParseDeclarationRest(type, declarator);
    Expect(';');
    return declaration;
}

// At least one statement, up to the closing brace.
_node* RParser::ParseStatements()
{
    ListBuilder statements;
    Start(&statements, AddNode(ParseStatement(), NODE_STATEMENT, nullptr));
    while (CurCode() != '}')
        Append(&statements, AddNode(ParseStatement(), NODE_STATEMENT, nullptr));
    return statements.head;
}

_node* RParser::ParseStatement()
{
    Nest nest(*this, 1);
    const int code = CurCode();
    switch (code) {
    case '{':
        return ParseBlock();
    case ';':
        Advance();
        return nullptr;
    case IF:
        return ParseIf();
    case WHILE:
        return ParseWhile();
    case DO:
        return ParseDoWhile();
    case FOR:
        return ParseFor();
    case SWITCH:
        return ParseSwitch();
    case TYPEDEF:
        return ParseTypedef();
    case RETURN:
        return ParseReturn();
    case BREAK:
    case CONTINUE:
        Advance();
        Expect(';');
        return AddNode(nullptr, code == BREAK ? NODE_BREAK : NODE_CONTINUE, nullptr);
    default:
        break;
    }
    if (IsTypeStart(code)) {
        _node* declaration = ParseDeclarationRest(ParseTypeName(), nullptr);
        Expect(';');
        return declaration;
    }
    if (!StartsExpression(code))
        SyntaxError();
    return ParseExpressionStatement(ParseExpression());
}

_node* RParser::ParseBlock()
{
    Nest nest(*this, 2);
    Expect('{');
    if (CurCode() == '}') {
        Advance();
        return nullptr;
    }
    _node* statements = ParseStatements();
    Expect('}');
    return statements;
}

_node* RParser::ParseIf()
{
    Nest nest(*this, 4);
    Expect(IF);
    Expect('(');
    _node* condition = ParseExpressionList();
    Expect(')');
    _node* thenStatement = ParseStatement();
    _node* elseStatement = nullptr;
    // The else belongs to the nearest if.
    if (CurCode() == ELSE) {
        Advance();
        elseStatement = ParseStatement();
    }
    return AddNode(condition, NODE_IF, AddNode(thenStatement, NODE_BRANCHES, elseStatement));
}

_node* RParser::ParseWhile()
{
    Nest nest(*this, 4);
    Expect(WHILE);
    Expect('(');
    _node* condition = ParseExpressionList();
    Expect(')');
    _node* body = ParseStatement();
    return AddNode(condition, NODE_WHILE, body);
}

_node* RParser::ParseDoWhile()
{
    Nest nest(*this, 2);
    Expect(DO);
    _node* body = ParseStatement();
    Expect(WHILE);
    Expect('(');
    _node* condition = ParseExpressionList();
    Expect(')');
    Expect(';');
    return AddNode(condition, NODE_DO_WHILE, body);
}

_node* RParser::ParseFor()
{
    Nest nest(*this, 8);
    Expect(FOR);
    Expect('(');
    _node* initialisation = nullptr;
    if (IsTypeStart(CurCode()))
        initialisation = ParseDeclarationRest(ParseTypeName(), nullptr);
    else if (CurCode() != ';')
        initialisation = ParseExpressionList();
    Expect(';');
    _node* condition = CurCode() != ';' ? ParseExpressionList() : nullptr;
    Expect(';');
    _node* step = CurCode() != ')' ? ParseExpressionList() : nullptr;
    Expect(')');
    _node* body = ParseStatement();
    return AddNode(body, NODE_FOR, AddForLoop(initialisation, condition, step));
}

// Labels and statements of a switch body form one flat list, at least one entry long.
_node* RParser::ParseSwitch()
{
    Nest nest(*this, 6);
    Expect(SWITCH);
    Expect('(');
    _node* expression = ParseExpression();
    Expect(')');
    Expect('{');
    if (CurCode() == '}')
        SyntaxError();
    ListBuilder cases;
    Start(&cases, AddNode(ParseCaseStatement(), NODE_CASE_LIST, nullptr));
    while (CurCode() != '}')
        Append(&cases, AddNode(ParseCaseStatement(), NODE_CASE_LIST, nullptr));
    Advance();
    return AddNode(expression, NODE_SWITCH, cases.head);
}

_node* RParser::ParseCaseStatement()
{
    if (CurCode() == CASE) {
        Advance();
        _node* expression = ParseExpression();
        Expect(':');
        return AddNode(expression, NODE_CASE, nullptr);
    }
    if (CurCode() == DEFAULT) {
        Advance();
        Expect(':');
        return AddNode(nullptr, NODE_DEFAULT, nullptr);
    }
    return ParseStatement();
}

_node* RParser::ParseTypedef()
{
    Expect(TYPEDEF);
    _node* type = ParseTypeName();
    ListBuilder declarators;
    const int code = CurCode();
    if (code == NAME || code == TYPE_NAME)
        Start(&declarators, AddNode(ParseTypedefDeclarator(), NODE_TYPEDEF_LIST, nullptr));
    while (CurCode() == ',') {
        Advance();
        Append(&declarators, AddNode(ParseTypedefDeclarator(), NODE_TYPEDEF_LIST, nullptr));
    }
    _node* typedefNode = Hard(AddTypedef(type, declarators.head));
    Expect(';');
    return typedefNode;
}

_node* RParser::ParseTypedefDeclarator()
{
    const int code = CurCode();
    if (code != NAME && code != TYPE_NAME)
        SyntaxError();
    const std::string name = TakeText();
    Advance();
    _node* size = nullptr;
    int emptyBrackets = 0;
    if (CurCode() == '[') {
        Advance();
        if (CurCode() == ']')
            emptyBrackets = 1;
        else
            size = ParseExpression();
        Expect(']');
    }
    _node* attributes = ParseCustomSpecifiers();
    return AddTypedefDeclarator(name.c_str(), size, emptyBrackets, attributes);
}

_node* RParser::ParseReturn()
{
    Expect(RETURN);
    _node* expression = CurCode() != ';' ? ParseExpressionList() : nullptr;
    _node* node = AddNode(expression, NODE_RETURN, nullptr);
    Expect(';');
    return node;
}

_node* RParser::ParseExpressionStatement(_node* first)
{
    _node* list = ParseExpressionListFrom(first);
    Expect(';');
    return list;
}

// type_name then its declarators (possibly none, as in "struct X { ... };"). firstDeclarator is one already read.
_node* RParser::ParseDeclarationRest(_node* type, _node* firstDeclarator)
{
    ListBuilder declarators;
    if (firstDeclarator)
        Start(&declarators, AddNode(firstDeclarator, NODE_DECLARATOR_LIST, nullptr));
    else if (CurCode() == NAME || CurCode() == ':')
        Start(&declarators, AddNode(ParseDeclarator(), NODE_DECLARATOR_LIST, nullptr));
    while (CurCode() == ',') {
        Advance();
        Append(&declarators, AddNode(ParseDeclarator(), NODE_DECLARATOR_LIST, nullptr));
    }
    return Soft(AddDeclaration(type, declarators.head));
}

_node* RParser::ParseDeclarator()
{
    if (CurCode() == ':') {
        Advance();
        _node* width = ParseExpression(true);
        _node* attributes = ParseCustomSpecifiers();
        return AddDeclarator("", nullptr, nullptr, 0, width, attributes, nullptr);
    }
    if (CurCode() != NAME)
        SyntaxError();
    const std::string name = TakeText();
    Advance();
    _node* structArguments = nullptr;
    if (CurCode() == '(') {
        Advance();
        structArguments = ParseArgumentList();
        Expect(')');
    }
    return ParseDeclaratorAfterName(name, structArguments);
}

// Name, struct arguments, brackets, bitfield width, attributes, initialiser, in that order; a braced initialiser
// needs a sized array.
_node* RParser::ParseDeclaratorAfterName(const std::string& name, _node* structArguments)
{
    if (CurCode() == '[') {
        Advance();
        if (CurCode() == ']') {
            Advance();
            _node* attributes = ParseCustomSpecifiers();
            _node* initialiser = nullptr;
            if (CurCode() == '=') {
                Advance();
                initialiser = ParseExpression();
            }
            return AddDeclarator(name.c_str(), nullptr, initialiser, 1, nullptr, attributes, structArguments);
        }
        _node* size = ParseExpressionList();
        Expect(']');
        if (CurCode() == ':') {
            Advance();
            _node* width = ParseExpression(true);
            _node* attributes = ParseCustomSpecifiers();
            return AddDeclarator(name.c_str(), size, nullptr, 0, width, attributes, structArguments);
        }
        _node* attributes = ParseCustomSpecifiers();
        _node* initialiser = nullptr;
        if (CurCode() == '=') {
            Advance();
            if (CurCode() == '{') {
                Advance();
                initialiser = ParseExpressionList();
                Expect('}');
            } else {
                initialiser = ParseExpression();
            }
        }
        return AddDeclarator(name.c_str(), size, initialiser, 0, nullptr, attributes, structArguments);
    }
    if (CurCode() == ':') {
        Advance();
        _node* width = ParseExpression(true);
        _node* attributes = ParseCustomSpecifiers();
        return AddDeclarator(name.c_str(), nullptr, nullptr, 0, width, attributes, structArguments);
    }
    _node* attributes = ParseCustomSpecifiers();
    _node* initialiser = nullptr;
    if (CurCode() == '=') {
        Advance();
        initialiser = ParseExpression();
    }
    return AddDeclarator(name.c_str(), nullptr, initialiser, 0, nullptr, attributes, structArguments);
}

_node* RParser::ParseCustomSpecifiers()
{
    if (CurCode() != LT_OP)
        return nullptr;
    Nest nest(*this, 2);
    Advance();
    if (CurCode() == GT_OP) {
        Advance();
        return nullptr;
    }
    ListBuilder attributes;
    Start(&attributes, AddNode(ParseCustomSpecifier(), NODE_ATTRIBUTE_LIST, nullptr));
    while (CurCode() == ',') {
        Advance();
        Append(&attributes, AddNode(ParseCustomSpecifier(), NODE_ATTRIBUTE_LIST, nullptr));
    }
    Expect(GT_OP);
    return attributes.head;
}

_node* RParser::ParseCustomSpecifier()
{
    if (CurCode() != NAME)
        SyntaxError();
    const std::string name = TakeText();
    Advance();
    if (CurCode() != '=')
        return Hard(AddCustomSpecifier(name.c_str(), 0, nullptr));
    Advance();
    _node* value = ParseSimpleExpression();
    return Hard(AddCustomSpecifier(name.c_str(), 0, value));
}

// An attribute value: a parenthesised expression, a call, a variable or a literal. Anything longer needs
// parentheses, so that ">" and "," end the value.
_node* RParser::ParseSimpleExpression()
{
    switch (CurCode()) {
    case '(': {
        Nest nest(*this, 2);
        Advance();
        _node* expression = ParseExpression();
        Expect(')');
        return expression;
    }
    case NAME: {
        const std::string name = TakeText();
        Advance();
        if (CurCode() == '(')
            return ParseCall(name);
        return ParseVariable(&name);
    }
    case THIS:
    case PARENTOF:
        return ParseVariable(nullptr);
    case NUMBER:
    case FLOATING:
    case ONE_CHAR:
    case STRING:
        return ParseConstant();
    default:
        SyntaxError();
    }
}

// After "(": the parameters, ")" and the ending: ";" for a prototype, or a body.
_node* RParser::ParseFunctionRest(const std::string& name, _node* returnType, int arrayReturn, _node* arraySize)
{
    Nest nest(*this, 6);
    _node* parameters = ParseFunctionArguments();
    Expect(')');
    _node* body = nullptr;
    if (CurCode() == ';')
        Advance();
    else if (CurCode() == '{')
        body = ParseBody();
    else
        SyntaxError();
    return Hard(AddFunctionDeclaration(name.c_str(), returnType, parameters, body, arrayReturn, arraySize));
}

_node* RParser::ParseFunctionArguments()
{
    if (CurCode() == ')')
        return nullptr;
    if (CurCode() == ID_VOID) {
        Advance();
        return nullptr;
    }
    ListBuilder parameters;
    Start(&parameters, AddNode(ParseFunctionArgument(), NODE_ARGUMENT_LIST, nullptr));
    while (CurCode() == ',') {
        Advance();
        Append(&parameters, AddNode(ParseFunctionArgument(), NODE_ARGUMENT_LIST, nullptr));
    }
    return parameters.head;
}

_node* RParser::ParseFunctionArgument()
{
    if (!IsTypeStart(CurCode()))
        SyntaxError();
    _node* type = ParseTypeName();
    if (CurCode() == B_AND_OP) {
        Advance();
        if (CurCode() != NAME)
            return AddFunctionArgument("", type, 1, 0, nullptr, nullptr);
        const std::string name = TakeText();
        Advance();
        _node* defaultValue = ParseDefaultValue();
        return AddFunctionArgument(name.c_str(), type, 1, 0, nullptr, defaultValue);
    }
    std::string name;
    const bool named = CurCode() == NAME;
    if (named) {
        name = TakeText();
        Advance();
    }
    if (CurCode() == '[') {
        Advance();
        _node* size = CurCode() != ']' ? ParseConstant() : nullptr;
        Expect(']');
        _node* defaultValue = named ? ParseDefaultValue() : nullptr;
        return AddFunctionArgument(name.c_str(), type, 0, 1, size, defaultValue);
    }
    _node* defaultValue = named ? ParseDefaultValue() : nullptr;
    return AddFunctionArgument(name.c_str(), type, 0, 0, nullptr, defaultValue);
}

_node* RParser::ParseDefaultValue()
{
    if (CurCode() != '=')
        return nullptr;
    Advance();
    return ParseExpression();
}

// "{" "}" is one empty statement, so that a body exists; otherwise the statement list.
_node* RParser::ParseBody()
{
    Nest nest(*this, 2);
    Expect('{');
    if (CurCode() == '}') {
        Advance();
        return AddNode(nullptr, NODE_STATEMENT, nullptr);
    }
    _node* statements = ParseStatements();
    Expect('}');
    return statements;
}

_node* RParser::ParseTypeName()
{
    Nest nest(*this, 2);
    ListBuilder specifiers;
    bool first = true;
    while (CurCode() == TYPE_SPECIFIER) {
        _node* specifier = AddTypeSpecifier(Cur().value);
        Advance();
        if (first)
            Start(&specifiers, specifier);
        else
            Append(&specifiers, specifier);
        first = false;
    }
    switch (CurCode()) {
    case TYPE_NAME: {
        const std::string name = TakeText();
        Advance();
        return AddType(name.c_str(), specifiers.head);
    }
    case STRUCT:
    case UNION:
        return ParseStructOrUnion(specifiers.head);
    case ENUM:
        return ParseEnum(specifiers.head);
    default:
        SyntaxError();
    }
}

_node* RParser::ParseStructOrUnion(_node* specifiers)
{
    const int isUnion = CurCode() == UNION ? 1 : 0;
    Advance();
    std::string tag;
    const bool named = CurCode() == NAME || CurCode() == TYPE_NAME;
    if (named) {
        tag = TakeText();
        Advance();
    }
    if (CurCode() == '(' || CurCode() == '{') {
        _node* parameters = nullptr;
        if (CurCode() == '(') {
            Advance();
            parameters = ParseFunctionArguments();
            Expect(')');
        }
        _node* body = ParseBody();
        return Hard(AddStruct(named ? tag.c_str() : nullptr, body, isUnion, parameters, specifiers));
    }
    if (!named)
        SyntaxError();
    return Hard(AddStruct(tag.c_str(), nullptr, isUnion, nullptr, specifiers));
}

_node* RParser::ParseEnum(_node* specifiers)
{
    Advance();
    _node* baseType = nullptr;
    if (CurCode() == LT_OP) {
        Advance();
        baseType = ParseTypeName();
        Expect(GT_OP);
    }
    std::string tag;
    const bool named = CurCode() == NAME || CurCode() == TYPE_NAME;
    if (named) {
        tag = TakeText();
        Advance();
    }
    if (CurCode() == '{') {
        Advance();
        ListBuilder constants;
        Start(&constants, ParseEnumerator());
        while (CurCode() == ',') {
            Advance();
            Append(&constants, ParseEnumerator());
        }
        Expect('}');
        return Hard(AddEnum(named ? tag.c_str() : nullptr, baseType, constants.head, 1, specifiers));
    }
    if (!named || baseType)
        SyntaxError();
    return Hard(AddEnum(tag.c_str(), nullptr, nullptr, 0, specifiers));
}

// An empty enumerator is allowed, so a list may end with a comma.
_node* RParser::ParseEnumerator()
{
    if (CurCode() != NAME)
        return nullptr;
    const std::string name = TakeText();
    Advance();
    if (CurCode() != '=')
        return Hard(AddEnumConstant(name.c_str(), 0, nullptr));
    Advance();
    _node* value = ParseExpression();
    return Hard(AddEnumConstant(name.c_str(), '=', value));
}

_node* RParser::ParseConstant()
{
    const int code = CurCode();
    const std::string text = TakeText();
    switch (code) {
    case NUMBER:
        Advance();
        return Hard(AddNumberConstant(text.c_str()));
    case FLOATING:
        Advance();
        return AddFloatConstant(text.c_str());
    case ONE_CHAR:
        Advance();
        return Soft(AddCharConstant(text.c_str()));
    case STRING:
        Advance();
        return AddStringConstant(text.c_str());
    default:
        SyntaxError();
    }
}

// The comma operator: each further expression makes a NODE_LIST of the list so far and the new expression.
_node* RParser::ParseExpressionList()
{
    return ParseExpressionListFrom(ParseExpression());
}

_node* RParser::ParseExpressionListFrom(_node* first)
{
    _node* list = first;
    while (CurCode() == ',') {
        Advance();
        _node* expression = ParseExpression();
        list = AddNode(list, NODE_LIST, expression);
    }
    return list;
}

// After "(": the call arguments, possibly none. A comma with nothing before it is "Misplaced comma?".
_node* RParser::ParseArgumentList()
{
    ListBuilder arguments;
    if (CurCode() != ')' && CurCode() != ',')
        Start(&arguments, AddNode(ParseExpression(), NODE_LIST, nullptr));
    while (CurCode() == ',') {
        Advance();
        Append(&arguments, AddNode(ParseExpression(), NODE_LIST, nullptr));
    }
    return arguments.head;
}

_node* RParser::ParseCall(const std::string& name)
{
    Nest nest(*this, 2);
    Expect('(');
    _node* arguments = ParseArgumentList();
    Expect(')');
    return AddFunctionCall(name.c_str(), arguments);
}

// NAME, this or parentof(variable), each optionally indexed once (parentof never), then "." and the member path.
// The path is built from its end, as a right-recursive rule reduces it.
_node* RParser::ParseVariable(const std::string* consumedName)
{
    struct Segment
    {
        int kind;
        std::string name;
        _node* index;
        _node* inner;
    };
    std::vector<Segment> segments;
    int added = 0;
    const std::string* pendingName = consumedName;
    for (;;) {
        depth += 2;
        added += 2;
        CheckStack();
        Segment segment{NAME, std::string(), nullptr, nullptr};
        if (pendingName) {
            segment.name = *pendingName;
            pendingName = nullptr;
        } else if (CurCode() == NAME) {
            segment.name = TakeText();
            Advance();
        } else if (CurCode() == THIS) {
            segment.kind = THIS;
            Advance();
        } else if (CurCode() == PARENTOF) {
            segment.kind = PARENTOF;
            Advance();
            Expect('(');
            segment.inner = ParseVariable(nullptr);
            Expect(')');
        } else {
            SyntaxError();
        }
        if (segment.kind != PARENTOF && CurCode() == '[') {
            Advance();
            segment.index = ParseExpressionList();
            Expect(']');
        }
        segments.push_back(std::move(segment));
        if (CurCode() != '.')
            break;
        Advance();
    }
    _node* path = nullptr;
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        if (it->kind == NAME)
            path = AddVariable(it->name.c_str(), it->index, path);
        else if (it->kind == THIS)
            path = AddNode(it->index, NODE_THIS, path);
        else
            path = AddNode(it->inner, NODE_PARENTOF, path);
    }
    depth -= added;
    return path;
}

void RParser::PushOperator(const PendingOperator& pending)
{
    operators.push_back(pending);
    depth += pending.weight;
    CheckStack();
}

void RParser::PushOperand(_node* node)
{
    operands.push_back(node);
    ++depth;
    CheckStack();
}

void RParser::ReduceTop()
{
    const PendingOperator pending = operators.back();
    operators.pop_back();
    depth -= pending.weight;
    auto pop = [this]() {
        _node* node = operands.back();
        operands.pop_back();
        --depth;
        return node;
    };
    _node* result = nullptr;
    switch (pending.kind) {
    case kPrefix: {
        _node* operand = pop();
        result = pending.nodeKind == NODE_CAST ? AddNode(pending.extra, NODE_CAST, operand)
                                               : AddNode(operand, pending.nodeKind, nullptr);
        break;
    }
    case kBinary: {
        _node* right = pop();
        _node* left = pop();
        result = AddNode(left, pending.nodeKind, right);
        break;
    }
    case kAssign: {
        _node* value = pop();
        result = AddNode(pending.extra, NODE_ASSIGN, value);
        result->op = pending.assignOp;
        break;
    }
    case kColon: {
        _node* elseExpression = pop();
        _node* thenExpression = pop();
        _node* condition = pop();
        result = AddTernary(condition, thenExpression, elseExpression);
        break;
    }
    default:
        R_ASSERT(false);
    }
    PushOperand(result);
}

// Reduces the pending operators that bind tighter than an incoming operator of this level (or as tight, for a
// left-associative one). Parentheses and an open "?" stop it.
void RParser::ReduceWhileTighter(size_t base, int level, bool leftAssociative)
{
    while (operators.size() > base) {
        const PendingOperator& top = operators.back();
        if (top.kind == kParen || top.kind == kQuestion)
            return;
        if (top.level < level || (top.level == level && leftAssociative))
            ReduceTop();
        else
            return;
    }
}

void RParser::ReduceToBarrier(size_t base)
{
    while (operators.size() > base && operators.back().kind != kParen && operators.back().kind != kQuestion)
        ReduceTop();
}

// After a bitfield width, "<" may open the attributes instead of comparing: it does when it is followed by ">" or by
// a name that "=", "," or ">" follows.
bool RParser::AttributesFollow()
{
    const int next = Peek(1).code;
    if (next == GT_OP)
        return true;
    if (next != NAME)
        return false;
    const int after = Peek(2).code;
    return after == '=' || after == ',' || after == GT_OP;
}

// Operator precedence over explicit stacks: parentheses, prefix operators and binary chains nest without
// recursion, so only calls, indexes, types and statements use the machine stack.
_node* RParser::ParseExpression(bool bitfieldWidth)
{
    const size_t operatorBase = operators.size();
    const size_t operandBase = operands.size();
    bool expectOperand = true;
    for (;;) {
        if (expectOperand) {
            expectOperand = !ParseOperand();
            continue;
        }
        const int code = CurCode();
        int level = 0;
        int nodeKind = 0;
        bool leftAssociative = true;
        if (BinaryOperator(code, &level, &nodeKind, &leftAssociative)) {
            ReduceWhileTighter(operatorBase, level, leftAssociative);
            if (bitfieldWidth && code == LT_OP && operators.size() == operatorBase && AttributesFollow())
                break;
            Advance();
            PushOperator({kBinary, level, nodeKind, 0, nullptr, 1});
            expectOperand = true;
            continue;
        }
        if (code == '?') {
            ReduceWhileTighter(operatorBase, kTernaryLevel, false);
            Advance();
            PushOperator({kQuestion, kTernaryLevel, NODE_TERNARY, 0, nullptr, 1});
            expectOperand = true;
            continue;
        }
        if (code == ':' || code == ')') {
            ReduceToBarrier(operatorBase);
            if (operators.size() > operatorBase) {
                PendingOperator& top = operators.back();
                if (code == ':' && top.kind == kQuestion) {
                    top.kind = kColon;
                    Advance();
                    expectOperand = true;
                    continue;
                }
                if (code == ')' && top.kind == kParen) {
                    depth -= top.weight;
                    operators.pop_back();
                    Advance();
                    continue;
                }
            }
        }
        break;
    }
    ReduceToBarrier(operatorBase);
    // An unclosed "(" or a "?" without its ":".
    if (operators.size() > operatorBase)
        SyntaxError();
    R_ASSERT(operands.size() == operandBase + 1);
    _node* result = operands.back();
    operands.pop_back();
    --depth;
    return result;
}

bool RParser::ParseOperand()
{
    const int code = CurCode();
    switch (code) {
    case '(':
        Advance();
        if (IsTypeStart(CurCode())) {
            _node* type = ParseTypeName();
            Expect(')');
            PushOperator({kPrefix, 1, NODE_CAST, 0, type, 3});
        } else {
            PushOperator({kParen, 0, 0, 0, nullptr, 1});
        }
        return false;
    case MINUS_OP:
    case B_NOT_OP:
    case '!':
        Advance();
        PushOperator({kPrefix, 1,
                      code == MINUS_OP   ? NODE_SUB
                      : code == B_NOT_OP ? NODE_BIT_NOT
                                         : NODE_NOT,
                      0, nullptr, 1});
        return false;
    case SIZEOF:
        Advance();
        if (CurCode() == '(') {
            Advance();
            if (IsTypeStart(CurCode())) {
                _node* type = ParseTypeName();
                Expect(')');
                // "sizeof (T) x" is the size of a cast; before "-", as everywhere else, "sizeof (T)" is complete.
                const int next = CurCode();
                if (StartsExpression(next) && next != MINUS_OP) {
                    PushOperator({kPrefix, 1, NODE_SIZEOF, 0, nullptr, 1});
                    PushOperator({kPrefix, 1, NODE_CAST, 0, type, 3});
                    return false;
                }
                PushOperand(AddNode(nullptr, NODE_SIZEOF, type));
                return true;
            }
            PushOperator({kPrefix, 1, NODE_SIZEOF, 0, nullptr, 1});
            PushOperator({kParen, 0, 0, 0, nullptr, 1});
            return false;
        }
        PushOperator({kPrefix, 1, NODE_SIZEOF, 0, nullptr, 1});
        return false;
    case INC_OP:
    case DEC_OP: {
        Advance();
        _node* variable = ParseVariable(nullptr);
        PushOperand(AddNode(variable, code == INC_OP ? NODE_PRE_INC : NODE_PRE_DEC, nullptr));
        return true;
    }
    case STARTOF:
    case EXISTS: {
        Nest nest(*this, 2);
        Advance();
        Expect('(');
        _node* variable = ParseVariable(nullptr);
        Expect(')');
        PushOperand(AddNode(variable, code == STARTOF ? NODE_STARTOF : NODE_EXISTS, nullptr));
        return true;
    }
    case FUNCTION_EXISTS: {
        Advance();
        Expect('(');
        if (CurCode() != NAME)
            SyntaxError();
        const std::string name = TakeText();
        Advance();
        Expect(')');
        PushOperand(AddFunctionExists(name.c_str()));
        return true;
    }
    case NUMBER:
    case FLOATING:
    case ONE_CHAR:
    case STRING:
        PushOperand(ParseConstant());
        return true;
    case NAME:
    case THIS:
    case PARENTOF:
        break;
    default:
        SyntaxError();
    }

    _node* variable = nullptr;
    if (code == NAME) {
        const std::string name = TakeText();
        Advance();
        if (CurCode() == '(') {
            PushOperand(ParseCall(name));
            return true;
        }
        variable = ParseVariable(&name);
    } else {
        variable = ParseVariable(nullptr);
    }
    // Only a variable takes "++", "--" or an assignment; the assignment's right side runs as far as an expression
    // can, whatever stands to the variable's left.
    const int next = CurCode();
    if (next == INC_OP || next == DEC_OP) {
        Advance();
        PushOperand(AddNode(variable, next == INC_OP ? NODE_POST_INC : NODE_POST_DEC, nullptr));
        return true;
    }
    if (next == '=' || next == ASSIGN_OP) {
        const int assignOp = next == '=' ? '=' : Cur().value;
        Advance();
        PushOperator({kAssign, kAssignLevel, NODE_ASSIGN, assignOp, variable, 2});
        return false;
    }
    PushOperand(variable);
    return true;
}
