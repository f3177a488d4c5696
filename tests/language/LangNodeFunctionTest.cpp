#include "NodeTestSupport.h"
#include "RUserFunction.h"

namespace {

using LangNodeFunction = NodeFixture;

TEST_F(LangNodeFunction, ParameterListChecks)
{
    struct Case
    {
        const char* label;
        std::vector<Param> a;
        std::vector<Param> b;
        int equal;
        int position;
        int duplicateDefault;
    } cases[] = {
        {"same", {{"int"}, {"char"}}, {{"int", "other"}, {"char"}}, 1, 0, 0},
        {"both empty", {}, {}, 1, 0, 0},
        {"type", {{"int"}, {"char"}}, {{"int"}, {"uchar"}}, 0, 2, 0},
        {"by reference", {{"int", "p", 1}}, {{"int", "p", 0}}, 0, 1, 0},
        {"array", {{"int"}, {"char", "s", 0, 1}}, {{"int"}, {"char", "s", 0, 0}}, 0, 2, 0},
        {"first difference wins", {{"int"}, {"int"}}, {{"char"}, {"char"}}, 0, 1, 0},
        {"length", {{"int"}}, {{"int"}, {"int"}}, 0, 0, 0},
        {"defaults on both", {{"int"}, {"int", "p", 0, 0, true}}, {{"int"}, {"int", "p", 0, 0, true}}, 1, 0, 2},
        {"default on one", {{"int", "p", 0, 0, true}}, {{"int"}}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        _node* a = Params(c.a);
        _node* b = Params(c.b);
        int position = -1;
        int duplicate = -1;
        EXPECT_EQ(RCompile::CompareArguments(a, b, &position, &duplicate), c.equal) << c.label;
        EXPECT_EQ(position, c.position) << c.label;
        EXPECT_EQ(duplicate, c.duplicateDefault) << c.label;
    }
}

TEST_F(LangNodeFunction, CountingAndDefaultChecks)
{
    struct Case
    {
        std::vector<Param> params;
        int count;
        int required;
        int missing; // 0: every parameter after a default has one
    } cases[] = {
        {{}, 0, 0, 0},
        {{{"int"}, {"int"}}, 2, 2, 0},
        {{{"int"}, {"int", "p", 0, 0, true}}, 2, 1, 0},
        {{{"int", "p", 0, 0, true}, {"int"}}, 2, 1, 2},
        {{{"int"}, {"int", "p", 0, 0, true}, {"int"}, {"int"}}, 4, 3, 3},
        {{{"int", "p", 0, 0, true}, {"int", "p", 0, 0, true}}, 2, 0, 0},
    };
    for (const Case& c : cases) {
        _node* params = Params(c.params);
        int required = -1;
        EXPECT_EQ(RCompile::CountListSize(params, &required), c.count);
        EXPECT_EQ(required, c.required);
        int position = -1;
        EXPECT_EQ(RCompile::CheckInvalidDefaultArguments(params, &position), c.missing ? 1 : 0);
        EXPECT_EQ(position, c.missing);
    }
}

TEST_F(LangNodeFunction, TheTableHoldsOneFunctionPerName)
{
    EXPECT_EQ(compile.FindUserFunction("f"), nullptr);
    EXPECT_EQ(compile.FindUserFunctionIndex("f"), -1);
    _node* declaration = NewNode(NODE_FUNCTION);
    _node* expression = NewNode(NODE_ADD);
    RUserFunction* f = compile.AddUserFunction("f", declaration, nullptr);
    RUserFunction* g = compile.AddUserFunction("__expression", nullptr, expression);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->declaration, declaration);
    EXPECT_EQ(f->expression, nullptr);
    EXPECT_EQ(f->errorMark, 0);
    EXPECT_EQ(g->expression, expression);
    EXPECT_EQ(compile.FindUserFunction("f"), f);
    EXPECT_EQ(compile.FindUserFunction("F"), nullptr);
    EXPECT_EQ(compile.FindUserFunctionIndex("f"), 0);
    EXPECT_EQ(compile.FindUserFunctionIndex("__expression"), 1);
    compile.FreeUserFunctions();
    EXPECT_EQ(compile.FindUserFunction("f"), nullptr);
    EXPECT_EQ(compile.userFunctions.GetCount(), 0);
}

TEST_F(LangNodeFunction, ADeclarationRegistersTheFunction)
{
    _node* params = Params({{"int", "a"}, {"char", "b", 0, 0, true}});
    _node* returnType = Type("int");
    _node* body = AddNode(nullptr, NODE_STATEMENT, nullptr);
    _node* node = AddFunctionDeclaration("f", returnType, params, body, 0, nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, NODE_FUNCTION);
    EXPECT_STREQ(R_NodeName(node), "f");
    EXPECT_EQ(node->right, params);
    EXPECT_EQ(node->aux2, params);
    EXPECT_EQ(node->aux1, returnType);
    EXPECT_EQ(node->aux3, body);
    EXPECT_EQ(node->aux4, nullptr);
    ASSERT_NE(compile.FindUserFunction("f"), nullptr);
    EXPECT_EQ(compile.FindUserFunction("f")->declaration, node);

    // Array returns: "[]" and "[n]".
    _node* open = AddFunctionDeclaration("g", Type("char"), nullptr, nullptr, 1, nullptr);
    EXPECT_EQ(open->aux4, R_EmptyBracketsNode());
    _node* size = AddNumberConstant("4");
    EXPECT_EQ(AddFunctionDeclaration("h", Type("char"), nullptr, nullptr, 1, size)->aux4, size);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LangNodeFunction, ASecondDeclarationMustMatchTheFirst)
{
    struct Case
    {
        const char* label;
        const char* returnType; // null: void
        std::vector<Param> params;
        bool body;
        const char* error;
    } cases[] = {
        {"return type",
         "char",
         {{"int"}, {"int", "p", 0, 0, true}},
         false,
         "Return types did not match previous declaration of function 'f'."},
        {"void",
         nullptr,
         {{"int"}, {"int", "p", 0, 0, true}},
         false,
         "Return types did not match previous declaration of function 'f'."},
        {"count", "int", {{"int"}}, false, "Number of arguments did not match previous declaration of function 'f'."},
        {"type", "int", {{"int"}, {"char"}}, false, "Argument 2 did not match previous declaration of function 'f'."},
        {"reference",
         "int",
         {{"int", "p", 1}, {"int"}},
         false,
         "Argument 1 did not match previous declaration of function 'f'."},
        {"default twice",
         "int",
         {{"int"}, {"int", "p", 0, 0, true}},
         false,
         "Argument 2 already has a default value from a previous declaration of function 'f'."},
        {"second body", "int", {{"int"}, {"int"}}, true, "Function 'f' already has a body."},
    };
    AtLine(1);
    ASSERT_NE(AddFunctionDeclaration("f", Type("int"), Params({{"int"}, {"int", "p", 0, 0, true}}),
                                     AddNode(nullptr, NODE_STATEMENT, nullptr), 0, nullptr),
              nullptr);
    int line = 20;
    for (const Case& c : cases) {
        AtLine(line);
        _node* returnType = c.returnType ? Type(c.returnType) : nullptr;
        _node* body = c.body ? AddNode(nullptr, NODE_STATEMENT, nullptr) : nullptr;
        EXPECT_EQ(AddFunctionDeclaration("f", returnType, Params(c.params), body, 0, nullptr), nullptr) << c.label;
        ASSERT_FALSE(Errors().empty()) << c.label;
        EXPECT_EQ(Errors().back().text, c.error) << c.label;
        EXPECT_EQ(Errors().back().line, line) << c.label;
        ++line;
    }
    EXPECT_EQ(int(Errors().size()), int(std::size(cases)));
}

TEST_F(LangNodeFunction, MessagesPointAtTheStartOfALongDefinition)
{
    ASSERT_NE(AddFunctionDeclaration("f", Type("int"), nullptr, nullptr, 0, nullptr), nullptr);
    AtLine(30);
    _node* returnType = Type("char");
    AtLine(45); // the scanner has reached the closing brace
    EXPECT_EQ(AddFunctionDeclaration("f", returnType, nullptr, AddNode(nullptr, NODE_STATEMENT, nullptr), 0, nullptr),
              nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].line, 30);
}

TEST_F(LangNodeFunction, TheDefinitionTakesTheDefaultsOfItsPrototype)
{
    _node* prototype =
        AddFunctionDeclaration("f", Type("int"), Params({{"int", "a"}, {"int", "b", 0, 0, true}}), nullptr, 0, nullptr);
    ASSERT_NE(prototype, nullptr);
    _node* definitionParams = Params({{"int", "x"}, {"int", "y"}});
    _node* definition = AddFunctionDeclaration("f", Type("int"), definitionParams,
                                               AddNode(nullptr, NODE_STATEMENT, nullptr), 0, nullptr);
    ASSERT_NE(definition, nullptr) << ErrorTexts().join("; ").toStdString();
    RUserFunction* function = compile.FindUserFunction("f");
    ASSERT_NE(function, nullptr);
    // The body runs with the definition's parameter names and the prototype's default.
    EXPECT_EQ(function->declaration, definition);
    int required = 0;
    EXPECT_EQ(RCompile::CountListSize(function->declaration->right, &required), 2);
    EXPECT_EQ(required, 1);
    EXPECT_STREQ(R_NodeName(function->declaration->right->right->left), "y");

    // A prototype after the definition adds its defaults to the definition.
    _node* later =
        AddFunctionDeclaration("f", Type("int"), Params({{"int", "a", 0, 0, true}, {"int"}}), nullptr, 0, nullptr);
    ASSERT_NE(later, nullptr) << ErrorTexts().join("; ").toStdString();
    EXPECT_EQ(function->declaration, definition);
    RCompile::CountListSize(function->declaration->right, &required);
    EXPECT_EQ(required, 0);
}

TEST_F(LangNodeFunction, ALaterParameterWithoutADefault)
{
    AtLine(3);
    EXPECT_EQ(
        AddFunctionDeclaration("f", nullptr, Params({{"int", "a", 0, 0, true}, {"int", "b"}}), nullptr, 0, nullptr),
        nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].text, "Argument 2 was missing a default value for function 'f'.");
    EXPECT_EQ(Errors()[0].line, 3);
}

TEST_F(LangNodeFunction, BuiltInFunctionsNeedNoDeclaration)
{
    EXPECT_EQ(AddFunctionDeclaration("Exit", nullptr, Params({{"int"}}), nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(AddFunctionDeclaration("Exit", nullptr, Params({{"int"}}), AddNode(nullptr, NODE_STATEMENT, nullptr), 0,
                                     nullptr),
              nullptr);
    EXPECT_EQ(ErrorTexts(), (QStringList{"No prototype necessary for built-in function 'Exit'.",
                                         "Built-in function 'Exit' already exists."}));
    EXPECT_EQ(compile.FindUserFunction("Exit"), nullptr);
    // Names are matched exactly.
    EXPECT_NE(AddFunctionDeclaration("exit", nullptr, nullptr, nullptr, 0, nullptr), nullptr);
}

class LangNodeLinkedFunction : public NodeFixture
{
protected:
    void SetUp() override
    {
        NodeFixture::SetUp();
        RLinkFile block;
        block.name = QStringLiteral("libdemo.so");
        block.startLine = 4;
        block.endLine = 8;
        compile.linkedFiles.push_back(block);
    }
};

// Nothing is loaded or resolved while parsing: the library's code must not run before the user allowed it.
TEST_F(LangNodeLinkedFunction, PrototypesInsideALinkBlockCompileWithAnEmptySymbolSlot)
{
    AtLine(6);
    _node* node = AddFunctionDeclaration("Sum", Type("int"), Params({{"int"}, {"int"}}), nullptr, 0, nullptr);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind, NODE_LINKED_FUNCTION);
    EXPECT_EQ(node->aux3, nullptr);
    EXPECT_EQ(compile.FindUserFunction("Sum")->declaration, node);
    // A symbol no library holds is no error yet; its first call reports it.
    EXPECT_NE(AddFunctionDeclaration("Missing", Type("int"), nullptr, nullptr, 0, nullptr), nullptr);

    AtLine(9);
    _node* plain = AddFunctionDeclaration("Local", nullptr, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->kind, NODE_FUNCTION);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(compile.linkedFiles[0].library, nullptr);
}

TEST_F(LangNodeLinkedFunction, APrototypeInsideALinkBlockCannotHaveABody)
{
    AtLine(6);
    _node* body = AddNode(nullptr, NODE_STATEMENT, nullptr);
    EXPECT_EQ(AddFunctionDeclaration("Sum", Type("int"), nullptr, body, 0, nullptr), nullptr);
    ASSERT_FALSE(Errors().empty());
    EXPECT_EQ(Errors().back().text, "Functions inside a #link statement cannot have a body.");
    EXPECT_EQ(compile.FindUserFunction("Sum"), nullptr);
}

} // namespace
