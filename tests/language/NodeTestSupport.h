#pragma once

// A compile made current for the parse-tree builders, with the scanner's line under the test's control and the
// parse errors collected from the headless output panel.

#include "MessageTestSupport.h"
#include "RCompileScope.h"
#include "RNodeBuilders.h"

#include <QRegularExpression>
#include <initializer_list>
#include <string>
#include <vector>

struct ReportedError
{
    int line;
    QString text;
};

// One parameter of a test function: its type name, and defaults for the rest.
struct Param
{
    const char* type;
    const char* name = "p";
    int byReference = 0;
    int isArray = 0;
    bool hasDefault = false;
};

class NodeFixture : public MessageFixture
{
protected:
    void SetUp() override
    {
        MessageFixture::SetUp();
        sLine = 1;
        R_SetLineNumberHook(&ScannerLine);
        // The builders' own evaluator; the interpreter installs one that knows every operator.
        R_SetEnumValueEvaluator(nullptr);
    }
    void TearDown() override
    {
        R_SetLineNumberHook(nullptr);
        R_SetEnumValueEvaluator(&RCompile::EnumValueHook);
        MessageFixture::TearDown();
    }

    static int ScannerLine() { return sLine; }
    void AtLine(int line) { sLine = line; }

    std::vector<ReportedError> Errors() const
    {
        static const QRegularExpression pattern(QStringLiteral("^\\*ERROR Line (-?\\d+): (.*)$"));
        std::vector<ReportedError> errors;
        for (const QString& line : receiver.PlainOutput().split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = pattern.match(line.trimmed());
            if (match.hasMatch())
                errors.push_back({match.captured(1).toInt(), match.captured(2)});
        }
        return errors;
    }
    QStringList ErrorTexts() const
    {
        QStringList texts;
        for (const ReportedError& error : Errors())
            texts << error.text;
        return texts;
    }

    static const RVariant* ConstantOf(const _node* node)
    {
        return node && node->kind == NODE_CONSTANT ? static_cast<const RVariant*>(node->value) : nullptr;
    }

    // A type name with its specifier tokens (264 const, 265 local, 266 signed, 267 unsigned).
    _node* Type(const char* name, std::initializer_list<int> specifiers = {})
    {
        _node* list = nullptr;
        for (int token : specifiers) {
            _node* item = AddTypeSpecifier(token);
            list = list ? AppendNode(list, item) : item;
        }
        return AddType(name, list);
    }

    // A parameter list as the grammar chains it: NODE_ARGUMENT_LIST items through `right`.
    _node* Params(const std::vector<Param>& params)
    {
        _node* head = nullptr;
        for (const Param& p : params) {
            _node* value = p.hasDefault ? AddNumberConstant("1") : nullptr;
            _node* argument = AddFunctionArgument(p.name, Type(p.type), p.byReference, p.isArray, nullptr, value);
            _node* item = AddNode(argument, NODE_ARGUMENT_LIST, nullptr);
            head = head ? AppendNode(head, item) : item;
        }
        return head;
    }

    // typedef type name[size]: size "" none, "[]" empty brackets, else a number literal.
    _node* Typedef(_node* type, const char* name, const std::string& size = "")
    {
        _node* sizeNode = nullptr;
        int empty = 0;
        if (size == "[]")
            empty = 1;
        else if (!size.empty())
            sizeNode = AddNumberConstant(size.c_str());
        _node* declarator = AddTypedefDeclarator(name, sizeNode, empty, nullptr);
        return AddTypedef(type, AddNode(declarator, NODE_TYPEDEF_LIST, nullptr));
    }

    // A struct or union body of one statement.
    _node* Body() { return AddNode(Type("int"), NODE_STATEMENT, nullptr); }

    int TypeId(const char* name) { return compile.FindType(name, 1); }
    RTypedef* TypeRecord(const char* name) { return compile.GetTypedef(compile.FindType(name, 1)); }

    RCompileScope scope{&compile};
    static inline int sLine = 1;
};
