#pragma once

#include "RScanner.h"

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

class RCompile;
struct _node;

// The parser of the template language: a recursive-descent parser with an operator-precedence core that reads the
// scanner's tokens and calls the parse-tree builders in the order of a bottom-up parse (children before parents, left
// to right), so that types registered by a declaration are known from the next token on. One parse at a time, on
// the main thread.
class RParser
{
public:
    static constexpr int kParseOk = 0;
    static constexpr int kParseFailed = -1;
    static constexpr int kParseStackOverflow = 2;
    // A parse nested deeper than this many parser states ends with "parser stack overflow".
    static constexpr int kStackLimit = 10000;

    // Parses text (a preprocessed source, or one watch expression) into compile's node chain, with compile as
    // gCompile and the scanner's line stamped on new nodes for the length of the parse. kParseFailed after a syntax
    // error or a builder's error, both already reported through compile; kParseStackOverflow after
    // "parser stack overflow".
    static int Parse(RCompile* compile, const QByteArray& text);

private:
    struct PendingOperator
    {
        int kind;  // OperatorKind in RParser.cpp
        int level; // 1 binds tightest, 13 loosest
        int nodeKind;
        int assignOp;
        _node* extra; // the type of a cast, the variable of an assignment
        int weight;
    };
    // A list built left to right; tail keeps appending linear.
    struct ListBuilder
    {
        _node* head = nullptr;
        _node* tail = nullptr;
    };
    class Nest;

    RParser(RCompile* compile, const QByteArray& text);
    int Run();

    const RScannedToken& Cur();
    const RScannedToken& Peek(int ahead);
    int CurCode() { return Cur().code; }
    void Advance();
    void Expect(int code);
    std::string TakeText();
    [[noreturn]] void SyntaxError();
    [[noreturn]] void Overflow();
    void CheckStack();
    _node* Hard(_node* node);
    _node* Soft(_node* node);
    void Start(ListBuilder* list, _node* first);
    void Append(ListBuilder* list, _node* item);

    void ParseProgram();
    _node* ParseProgramStatement();
    _node* ParseStatements();
    _node* ParseStatement();
    _node* ParseBlock();
    _node* ParseIf();
    _node* ParseWhile();
    _node* ParseDoWhile();
    _node* ParseFor();
    _node* ParseSwitch();
    _node* ParseCaseStatement();
    _node* ParseTypedef();
    _node* ParseTypedefDeclarator();
    _node* ParseReturn();
    _node* ParseExpressionStatement(_node* first);
    _node* ParseDeclarationRest(_node* type, _node* firstDeclarator);
    _node* ParseDeclarator();
    _node* ParseDeclaratorAfterName(const std::string& name, _node* structArguments);
    _node* ParseCustomSpecifiers();
    _node* ParseCustomSpecifier();
    _node* ParseSimpleExpression();
    _node* ParseFunctionRest(const std::string& name, _node* returnType, int arrayReturn, _node* arraySize);
    _node* ParseFunctionArguments();
    _node* ParseFunctionArgument();
    _node* ParseDefaultValue();
    _node* ParseBody();
    _node* ParseTypeName();
    _node* ParseStructOrUnion(_node* specifiers);
    _node* ParseEnum(_node* specifiers);
    _node* ParseEnumerator();
    _node* ParseConstant();

    _node* ParseExpressionList();
    _node* ParseExpressionListFrom(_node* first);
    _node* ParseExpression(bool bitfieldWidth = false);
    // One operand, or one prefix operator pushed; false when an operator was pushed and an operand is still due.
    bool ParseOperand();
    _node* ParseArgumentList();
    _node* ParseVariable(const std::string* consumedName);
    _node* ParseCall(const std::string& name);
    bool AttributesFollow();
    void PushOperator(const PendingOperator& pending);
    void PushOperand(_node* node);
    void ReduceTop();
    void ReduceWhileTighter(size_t base, int level, bool leftAssociative);
    void ReduceToBarrier(size_t base);

    RCompile* compile;
    RScanner scanner;
    // Tokens read but not yet consumed; the scanner reads only as far as the parse has looked.
    RScannedToken lookahead[3];
    int lookaheadStart = 0;
    int lookaheadCount = 0;
    int depth = 0;
    std::uintptr_t stackFloor = 0;
    bool softError = false;
    std::vector<PendingOperator> operators;
    std::vector<_node*> operands;
};
