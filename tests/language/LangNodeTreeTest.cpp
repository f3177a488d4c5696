#include "NodeTestSupport.h"

#include <cstring>
#include <stdexcept>

namespace {

using LangNodeTree = NodeFixture;

bool Marked(const _node* node)
{
    return (node->line & kNodeStatementMark) != 0;
}

TEST_F(LangNodeTree, NodesJoinTheChainInCreationOrderWithTheScannerLine)
{
    AtLine(4);
    _node* first = NewNode(NODE_BREAK);
    AtLine(9);
    _node* second = AddVariable("x", nullptr, nullptr);
    _node* third = AddNumberConstant("1");
    EXPECT_EQ(compile.firstNode, first);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->next, third);
    EXPECT_EQ(compile.lastNode, third);
    EXPECT_EQ(third->next, nullptr);
    EXPECT_EQ(R_NodeLine(first), 4);
    EXPECT_EQ(R_NodeLine(second), 9);
    EXPECT_EQ(first->line & ~kNodeLineMask, 0u) << "marks start clear";

    // A node whose builder failed stays in the chain until the compile is cleared.
    EXPECT_EQ(AddNumberConstant("09"), nullptr);
    EXPECT_NE(compile.lastNode, third);
    EXPECT_EQ(compile.lastNode->kind, NODE_CONSTANT);

    compile.FreeNodes();
    EXPECT_EQ(compile.firstNode, nullptr);
    EXPECT_EQ(compile.lastNode, nullptr);
    _node* fresh = NewNode(NODE_CONTINUE);
    EXPECT_EQ(compile.firstNode, fresh);
}

TEST_F(LangNodeTree, WithoutAScannerTheLineIsZero)
{
    R_SetLineNumberHook(nullptr);
    EXPECT_EQ(R_NodeLine(NewNode(NODE_BREAK)), 0);
}

TEST_F(LangNodeTree, AConstructTakesTheEarliestLineOfItsChildren)
{
    struct Case
    {
        int nodeLine;
        int leftLine;  // 0: no left child
        int rightLine; // 0: no right child; -100: the "[]" marker
        int expected;
    } cases[] = {
        {7, 3, 5, 3},
        {7, 5, 3, 3},
        {2, 5, 6, 2},
        {7, 0, 4, 4},
        {7, 4, 0, 4},
        {7, 0, -100, 7},
        {7, 9, -100, 7},
        // Lines are signed 29-bit values.
        {7, -2, 3, -2},
    };
    for (const Case& c : cases) {
        _node* left = nullptr;
        _node* right = nullptr;
        if (c.leftLine) {
            left = NewNode(NODE_BREAK);
            R_SetNodeLine(left, c.leftLine);
        }
        if (c.rightLine == -100) {
            right = R_EmptyBracketsNode();
        } else if (c.rightLine) {
            right = NewNode(NODE_BREAK);
            R_SetNodeLine(right, c.rightLine);
            right->line |= kNodeBreakpointMark;
        }
        AtLine(c.nodeLine);
        _node* node = AddNode(left, NODE_ADD, right);
        EXPECT_EQ(R_NodeLine(node), c.expected) << c.nodeLine << " " << c.leftLine << " " << c.rightLine;
        EXPECT_EQ(node->line & kNodeBreakpointMark, 0u) << "a child's marks are not copied";
    }
}

TEST_F(LangNodeTree, FixingUpKeepsTheNodesOwnMarks)
{
    _node* node = NewNode(NODE_BREAK);
    R_SetNodeLine(node, 8);
    node->line |= kNodeBreakpointMark | kNodeStatementMark;
    _node* child = NewNode(NODE_BREAK);
    R_SetNodeLine(child, 5);
    FixupLineNumbers(node, child, nullptr);
    EXPECT_EQ(R_NodeLine(node), 5);
    EXPECT_EQ(node->line & ~kNodeLineMask, kNodeBreakpointMark | kNodeStatementMark);
}

TEST_F(LangNodeTree, StatementMarksGoWhereTheDebuggerMayStop)
{
    enum Marks
    {
        kSelf = 1,
        kLeft = 2,
        kRight = 4
    };
    struct Case
    {
        int kind;
        int leftKind;
        int marks;
    } cases[] = {
        {NODE_STATEMENT, NODE_ASSIGN, kSelf},
        {NODE_BRANCHES, NODE_ASSIGN, kLeft | kRight},
        {NODE_FOR, NODE_ASSIGN, kLeft},
        {NODE_WHILE, NODE_LT, kRight},
        {NODE_DO_WHILE, NODE_LT, kRight},
        {NODE_CASE_LIST, NODE_ASSIGN, kLeft},
        {NODE_CASE_LIST, NODE_CASE, 0},
        {NODE_CASE_LIST, NODE_DEFAULT, 0},
        {NODE_IF, NODE_LT, 0},
        {NODE_ADD, NODE_VARIABLE, 0},
    };
    for (const Case& c : cases) {
        _node* left = NewNode(c.leftKind);
        _node* right = NewNode(NODE_ASSIGN);
        _node* node = AddNode(left, c.kind, right);
        EXPECT_EQ(Marked(node), (c.marks & kSelf) != 0) << "kind " << c.kind;
        EXPECT_EQ(Marked(left), (c.marks & kLeft) != 0) << "kind " << c.kind;
        EXPECT_EQ(Marked(right), (c.marks & kRight) != 0) << "kind " << c.kind;
    }
    // Missing branches are simply skipped.
    EXPECT_NE(AddNode(NewNode(NODE_ASSIGN), NODE_BRANCHES, nullptr), nullptr);
    EXPECT_NE(AddNode(nullptr, NODE_FOR, NewNode(NODE_FOR)), nullptr);
}

TEST_F(LangNodeTree, AppendingWalksToTheEndOfTheList)
{
    _node* head = AddNode(AddVariable("a", nullptr, nullptr), NODE_LIST, nullptr);
    _node* second = AddNode(AddVariable("b", nullptr, nullptr), NODE_LIST, nullptr);
    _node* third = AddNode(AddVariable("c", nullptr, nullptr), NODE_LIST, nullptr);
    EXPECT_EQ(AppendNode(head, second), head);
    EXPECT_EQ(AppendNode(head, third), head);
    EXPECT_EQ(head->right, second);
    EXPECT_EQ(second->right, third);
    EXPECT_EQ(third->right, nullptr);
    EXPECT_TRUE(Errors().empty());

    AtLine(12);
    EXPECT_EQ(AppendNode(nullptr, AddNode(nullptr, NODE_LIST, nullptr)), nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].text, "Syntax error. Misplaced comma?");
    EXPECT_EQ(Errors()[0].line, 12);
    AtLine(13);
    EXPECT_EQ(AppendNode(nullptr, nullptr), nullptr);
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[1].line, 13);
}

TEST_F(LangNodeTree, BuildersCopyTheNamesTheyAreGiven)
{
    char name[] = "counter";
    _node* nodes[] = {
        AddVariable(name, nullptr, nullptr),
        AddType(name, nullptr),
        AddFunctionCall(name, nullptr),
        AddFunctionExists(name),
        AddTypedefDeclarator(name, nullptr, 0, nullptr),
        AddDeclarator(name, nullptr, nullptr, 0, nullptr, nullptr, nullptr),
        AddFunctionArgument(name, nullptr, 0, 0, nullptr, nullptr),
        AddEnumConstant(name, 0, nullptr),
    };
    std::strcpy(name, "changed");
    for (const _node* node : nodes) {
        ASSERT_NE(node, nullptr);
        EXPECT_STREQ(R_NodeName(node), "counter") << "kind " << node->kind;
    }
    // Unnamed parameters and bitfields get an empty text, not a missing one.
    EXPECT_STREQ(R_NodeName(AddFunctionArgument(nullptr, nullptr, 0, 0, nullptr, nullptr)), "");
    EXPECT_STREQ(R_NodeName(AddDeclarator("", nullptr, nullptr, 0, nullptr, nullptr, nullptr)), "");
}

TEST_F(LangNodeTree, BuildersPutEachPartInItsSlot)
{
    _node* a = NewNode(NODE_BREAK);
    _node* b = NewNode(NODE_BREAK);
    _node* c = NewNode(NODE_BREAK);
    _node* d = NewNode(NODE_BREAK);
    _node* e = NewNode(NODE_BREAK);

    _node* declarator = AddDeclarator("x", a, b, 0, c, d, e);
    EXPECT_EQ(declarator->kind, NODE_DECLARATOR);
    EXPECT_EQ(declarator->left, a);
    EXPECT_EQ(declarator->right, b);
    EXPECT_EQ(declarator->aux1, c);
    EXPECT_EQ(declarator->aux2, d);
    EXPECT_EQ(declarator->aux3, e);
    EXPECT_EQ(declarator->op, '=');
    _node* open = AddDeclarator("y", a, nullptr, 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(open->left, R_EmptyBracketsNode()) << "empty brackets win over a size";
    EXPECT_EQ(open->op, 0);

    _node* typedefDeclarator = AddTypedefDeclarator("T", nullptr, 1, d);
    EXPECT_EQ(typedefDeclarator->left, R_EmptyBracketsNode());
    EXPECT_EQ(typedefDeclarator->aux1, d);

    struct FlagCase
    {
        int byReference;
        int isArray;
    } flagCases[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {7, 9}};
    for (const FlagCase& f : flagCases) {
        _node* argument = AddFunctionArgument("p", a, f.byReference, f.isArray, b, c);
        EXPECT_EQ(argument->left, a);
        EXPECT_EQ(argument->right, b);
        EXPECT_EQ(argument->aux2, c);
        EXPECT_EQ(R_ArgumentByReference(argument), f.byReference != 0);
        EXPECT_EQ(R_ArgumentIsArray(argument), f.isArray != 0);
    }

    _node* header = AddForLoop(a, b, c);
    EXPECT_EQ(header->kind, NODE_FOR);
    EXPECT_EQ(header->value, a);
    EXPECT_EQ(header->aux1, b);
    EXPECT_EQ(header->aux2, c);
    _node* ternary = AddTernary(a, b, c);
    EXPECT_EQ(ternary->kind, NODE_TERNARY);
    EXPECT_EQ(ternary->value, a);
    EXPECT_EQ(ternary->aux1, b);
    EXPECT_EQ(ternary->aux2, c);
    _node* specifier = AddTypeSpecifier(267);
    EXPECT_EQ(specifier->kind, NODE_TYPE_SPECIFIER);
    EXPECT_EQ(specifier->op, 267);
    _node* variable = AddVariable("v", a, b);
    EXPECT_EQ(variable->left, a);
    EXPECT_EQ(variable->right, b);
    _node* call = AddFunctionCall("f", a);
    EXPECT_EQ(call->kind, NODE_CALL);
    EXPECT_EQ(call->right, a);
    EXPECT_EQ(AddType("int", specifier)->right, specifier);
}

TEST_F(LangNodeTree, EnumConstantsTakeOnlyAnEqualsSign)
{
    _node* value = AddNumberConstant("3");
    _node* plain = AddEnumConstant("A", 0, nullptr);
    _node* given = AddEnumConstant("B", '=', value);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->left, value);
    AtLine(6);
    EXPECT_EQ(AddEnumConstant("C", '+', value), nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0].text, "Syntax error in enum.");
    EXPECT_EQ(Errors()[0].line, 6);
}

TEST(LangNodeScope, TheCurrentCompileIsRestoredOnEveryExit)
{
    ASSERT_EQ(gCompile, nullptr);
    RCompile outer;
    RCompile inner;
    {
        RCompileScope first(&outer);
        EXPECT_EQ(gCompile, &outer);
        try {
            RCompileScope second(&inner);
            EXPECT_EQ(gCompile, &inner);
            throw std::runtime_error("parse failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(gCompile, &outer);
    }
    EXPECT_EQ(gCompile, nullptr);
}

TEST_F(LangNodeTree, EqualAttributeTextsShareOneNumber)
{
    EXPECT_EQ(compile.FindComment("x"), -1) << "no pool yet";
    EXPECT_EQ(compile.GetComment(1), nullptr);
    const int first = compile.AddComment("Header size");
    const int second = compile.AddComment("Flags");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(compile.AddComment("Header size"), first);
    EXPECT_EQ(compile.FindComment("Flags"), second);
    EXPECT_EQ(compile.FindComment("flags"), -1);
    EXPECT_EQ(compile.AddComment(""), 3) << "an empty text is a text like any other";
    EXPECT_STREQ(compile.GetComment(first), "Header size");
    for (int outside : {0, -1, 4, 1000})
        EXPECT_EQ(compile.GetComment(outside), nullptr) << outside;
}

TEST_F(LangNodeTree, AWatchCompileReadsTheTextsOfTheProgramItWatches)
{
    RCompile program;
    const int number = program.AddComment("from the template");
    RCompile watches;
    watches.parent = &program;
    watches.watches.resize(1);
    EXPECT_STREQ(watches.GetComment(number), "from the template");
    // A child that is no watch compile keeps its own pool.
    RCompile script;
    script.parent = &program;
    EXPECT_EQ(script.GetComment(number), nullptr);
}

} // namespace
