#include "ParseTestSupport.h"

#include <gtest/gtest.h>
#include <pthread.h>

namespace {

// Grouping of operators, shown on one-expression programs.

struct GroupingCase
{
    const char* source;
    const char* tree;

    friend void PrintTo(const GroupingCase& c, std::ostream* os) { PrintSource(c.source, os); }
};

class LangGrammarGrouping : public ParseFixture, public ::testing::WithParamInterface<GroupingCase>
{
};

TEST_P(LangGrammarGrouping, ExpressionTree)
{
    const GroupingCase& c = GetParam();
    ASSERT_EQ(Parse(c.source), RParser::kParseOk) << c.source << "\n" << receiver.PlainOutput().toStdString();
    const _node* program = Program();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->left, nullptr);
    EXPECT_EQ(DumpNode(program->right), c.tree) << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    LangGrammar, LangGrammarGrouping,
    ::testing::Values(
        GroupingCase{"-a*b", "(* (neg a) b)"}, GroupingCase{"(int)a+b", "(+ (cast int a) b)"},
        GroupingCase{"sizeof a + b", "(+ (sizeof a) b)"}, GroupingCase{"a||b||c", "(|| a (|| b c))"},
        GroupingCase{"a&&b&&c", "(&& (&& a b) c)"}, GroupingCase{"a-b-c", "(- (- a b) c)"},
        GroupingCase{"a+b*c%d", "(+ a (% (* b c) d))"}, GroupingCase{"a<<1+2", "(<< a (+ 1 2))"},
        GroupingCase{"a<b==c>=d", "(== (< a b) (>= c d))"}, GroupingCase{"a&b|c^d", "(| (& a b) (^ c d))"},
        GroupingCase{"a|b&&c||d", "(|| (&& (| a b) c) d)"}, GroupingCase{"!a==~b", "(== (! a) (~ b))"},
        GroupingCase{"a?b:c?d:e", "(? a b (? c d e))"}, GroupingCase{"a||b?c:d", "(? (|| a b) c d)"},
        GroupingCase{"a?b=1:c", "(? a (= b 1) c)"}, GroupingCase{"a?b:c=d", "(? a b (= c d))"},
        // Assignment binds to the variable just before it and takes everything after it.
        GroupingCase{"x=y=3", "(= x (= y 3))"}, GroupingCase{"x+a=3+4", "(+ x (= a (+ 3 4)))"},
        GroupingCase{"-a=b?c:d", "(neg (= a (? b c d)))"}, GroupingCase{"x<<=2", "(<<= x 2)"},
        GroupingCase{"a+=b-=1", "(+= a (-= b 1))"}, GroupingCase{"-a++", "(neg (post++ a))"},
        GroupingCase{"++a.b[1]", "(++pre a.b[1])"}, GroupingCase{"(a+b)*c", "(* (+ a b) c)"},
        GroupingCase{"((((a))))", "a"}, GroupingCase{"- -a", "(neg (neg a))"},
        GroupingCase{"sizeof(int)", "(sizeof int)"}, GroupingCase{"sizeof(int) - 1", "(- (sizeof int) 1)"},
        GroupingCase{"sizeof (int) x", "(sizeof (cast int x))"}, GroupingCase{"sizeof(a)+b", "(+ (sizeof a) b)"},
        GroupingCase{"(int)-1", "(cast int (neg 1))"}, GroupingCase{"(const uint)x", "(cast 264 uint x)"},
        GroupingCase{"f(a, b+1, g())", "f(a,(+ b 1),g())"}, GroupingCase{"a[1].b[i+1].c", "a[1].b[(+ i 1)].c"},
        GroupingCase{"this[2].x", "this[2].x"}, GroupingCase{"parentof(this).y", "parentof(this).y"},
        GroupingCase{"exists(a.b) && startof(c)", "(&& (exists a.b) (startof c))"},
        GroupingCase{"function_exists(f)", "function_exists(f)"}, GroupingCase{"'A' + 1.5", "(+ 65 1.500000)"},
        GroupingCase{"\"s\"", "\"s\""}));

// Accepted programs and syntax errors with their position.

struct SourceCase
{
    const char* source;
    int result;
    std::vector<ParseMessage> errors;

    friend void PrintTo(const SourceCase& c, std::ostream* os) { PrintSource(c.source, os); }
};

class LangGrammarSources : public ParseFixture, public ::testing::WithParamInterface<SourceCase>
{
};

TEST_P(LangGrammarSources, ResultAndErrors)
{
    const SourceCase& c = GetParam();
    EXPECT_EQ(Parse(c.source), c.result) << c.source;
    EXPECT_EQ(Messages(), c.errors) << c.source;
}

const QString kSyntax = QStringLiteral("Syntax error.");
const QString kEnd = QStringLiteral("Unexpected end of file.");
const QString kComma = QStringLiteral("Syntax error. Misplaced comma?");

INSTANTIATE_TEST_SUITE_P(
    LangGrammarAccepted, LangGrammarSources,
    ::testing::Values(SourceCase{"a, b, c;", 0, {}}, SourceCase{"int a[2] = {1,2};", 0, {}},
                      SourceCase{"int a[] = \"ab\";", 0, {}},
                      SourceCase{"int a <format=hex, comment=\"c\"> = 5;", 0, {}},
                      SourceCase{"int a <fgcolor=(a + 1)>;", 0, {}}, SourceCase{"int a <>, b;", 0, {}},
                      SourceCase{"struct { int a : 3, : 2, b[2] : 4 <hidden=true>; } s;", 0, {}},
                      SourceCase{"int f(int a) { return a; }\nvoid g(void);\nvoid h() {}", 0, {}},
                      SourceCase{"void h(int &a, int b[], int c[4], int, int[], int[2], int &, float d = 1.5);", 0, {}},
                      SourceCase{"uchar[] f() { return 0; }\nint[4] g();", 0, {}},
                      SourceCase{"typedef struct (int n) { uchar d[n]; } S;\nS s(4);", 0, {}},
                      SourceCase{"enum <uchar> E { A, B = 3, };\nE e;\nenum E f;", 0, {}},
                      SourceCase{"local int i; for (i = 0; i < 3; i++) { if (i) continue; else break; }", 0, {}},
                      SourceCase{"for (local int j = 0, k = 1; ; ) ;\ndo x++; while (x < 3);\nwhile (1) {}", 0, {}},
                      SourceCase{"switch (x) { case 1: case 2: a; break; default: {} }", 0, {}},
                      SourceCase{"struct A; struct A { int x; }; union U { A a; float f; } u;", 0, {}},
                      SourceCase{"return;\nreturn 1, 2;", 0, {}}, SourceCase{";;{;}", 0, {}}));

INSTANTIATE_TEST_SUITE_P(
    LangGrammarRejected, LangGrammarSources,
    ::testing::Values(
        SourceCase{"x = ;", -1, {{1, 5, kSyntax}}}, SourceCase{"x[1][2];", -1, {{1, 5, kSyntax}}},
        SourceCase{"int a[] = {1,2};", -1, {{1, 11, kSyntax}}},
        SourceCase{"int a = 5 <hidden=true>;", -1, {{1, 24, kSyntax}}},
        SourceCase{"int a <fgcolor=a + 1>;", -1, {{1, 18, kSyntax}}}, SourceCase{"(a, b);", -1, {{1, 3, kSyntax}}},
        SourceCase{"f(1,);", -1, {{1, 5, kSyntax}}}, SourceCase{"(a = 1) = 2;", -1, {{1, 9, kSyntax}}},
        SourceCase{"++a = 3;", -1, {{1, 5, kSyntax}}}, SourceCase{"f(a)++;", -1, {{1, 6, kSyntax}}},
        SourceCase{"x = a ? b;", -1, {{1, 10, kSyntax}}}, SourceCase{"x = (a;", -1, {{1, 7, kSyntax}}},
        SourceCase{"switch (x) { }", -1, {{1, 14, kSyntax}}},
        // Functions are declared at the top level only.
        SourceCase{"void f() { int g() { } }", -1, {{1, 20, kSyntax}}},
        SourceCase{"int a;\n  b c;", -1, {{2, 5, kSyntax}}}, SourceCase{"a = 1\nb = 2", -1, {{2, 1, kSyntax}}},
        SourceCase{"a <= b c", -1, {{1, 8, kSyntax}}}, SourceCase{"int x", -1, {{1, 5, kEnd}}},
        SourceCase{"if (a) {\n", -1, {{2, 0, kEnd}}}, SourceCase{"", -1, {{1, 0, kEnd}}},
        SourceCase{"/* only a comment */", -1, {{1, 20, kEnd}}},
        // The builders' own errors carry no column.
        SourceCase{"f(,1);", -1, {{1, -1, kComma}}}, SourceCase{"enum { , A };", -1, {{1, -1, kComma}}},
        // A misplaced comma leaves a hole and the parse goes on to the next error; a bad number ends it at once.
        SourceCase{"f(,1);\nx = ;", -1, {{1, -1, kComma}, {2, 5, kSyntax}}},
        SourceCase{"x = 09;\ny = ;", -1, {{1, -1, "Invalid number or overflow."}}},
        SourceCase{"c = 'ab';\nd = 1;", -1, {{1, -1, "Invalid character constant. May be multi-byte character."}}}));

// Shapes of the tree.

class LangGrammarTree : public ParseFixture
{
protected:
    static const _node* Declarator(const _node* declaration, int n)
    {
        const _node* item = declaration ? declaration->right : nullptr;
        for (int i = 0; item && i < n; ++i)
            item = item->right;
        return item ? item->left : nullptr;
    }
    static std::string Name(const _node* node)
    {
        return node && node->value ? static_cast<const char*>(node->value) : "";
    }
};

TEST_F(LangGrammarTree, ProgramIsAnExpressionOnlyWithoutSemicolon)
{
    ASSERT_EQ(Parse("a + 1"), 0);
    EXPECT_EQ(Program()->left, nullptr);
    EXPECT_EQ(DumpNode(Program()->right), "(+ a 1)");

    RCompile other;
    ASSERT_EQ(RParser::Parse(&other, "a + 1;"), 0);
    const _node* program = nullptr;
    for (const _node* node = other.firstNode; node && !program; node = node->next)
        program = node->kind == NODE_PROGRAM ? node : nullptr;
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->right, nullptr);
    ASSERT_NE(program->left, nullptr);
    EXPECT_EQ(program->left->kind, NODE_STATEMENT);
    EXPECT_EQ(DumpNode(program->left->left), "(+ a 1)");
}

TEST_F(LangGrammarTree, ElseBelongsToTheNearestIf)
{
    ASSERT_EQ(Parse("if (a) if (b) x = 1; else x = 2;"), 0);
    const _node* outer = Statement(0);
    ASSERT_EQ(outer->kind, NODE_IF);
    EXPECT_EQ(DumpNode(outer->left), "a");
    ASSERT_EQ(outer->right->kind, NODE_BRANCHES);
    EXPECT_EQ(outer->right->right, nullptr);
    const _node* inner = outer->right->left;
    ASSERT_EQ(inner->kind, NODE_IF);
    EXPECT_EQ(DumpNode(inner->right->left), "(= x 1)");
    EXPECT_EQ(DumpNode(inner->right->right), "(= x 2)");
}

TEST_F(LangGrammarTree, LoopsSwitchAndCommaLists)
{
    ASSERT_EQ(Parse("for (i = 0, j = 1; i < 3; i++) x;\n"
                    "switch (x) { case 1: a = 1; break; default: b; }\n"
                    "while (a, b) c;\n"
                    "do c; while (d);"),
              0);
    const _node* loop = Statement(0);
    ASSERT_EQ(loop->kind, NODE_FOR);
    EXPECT_EQ(DumpNode(loop->left), "x");
    const _node* header = loop->right;
    ASSERT_EQ(header->kind, NODE_FOR);
    EXPECT_EQ(DumpNode(static_cast<const _node*>(header->value)), "(, (= i 0) (= j 1))");
    EXPECT_EQ(DumpNode(static_cast<const _node*>(header->aux1)), "(< i 3)");
    EXPECT_EQ(DumpNode(static_cast<const _node*>(header->aux2)), "(post++ i)");

    const _node* switchNode = Statement(1);
    ASSERT_EQ(switchNode->kind, NODE_SWITCH);
    std::vector<int> kinds;
    for (const _node* item = switchNode->right; item; item = item->right) {
        EXPECT_EQ(item->kind, NODE_CASE_LIST);
        kinds.push_back(item->left->kind);
    }
    EXPECT_EQ(kinds, (std::vector<int>{NODE_CASE, NODE_ASSIGN, NODE_BREAK, NODE_DEFAULT, NODE_VARIABLE}));

    EXPECT_EQ(Statement(2)->kind, NODE_WHILE);
    EXPECT_EQ(DumpNode(Statement(2)->left), "(, a b)");
    EXPECT_EQ(Statement(3)->kind, NODE_DO_WHILE);
    EXPECT_EQ(DumpNode(Statement(3)->left), "d");
    EXPECT_EQ(DumpNode(Statement(3)->right), "c");
}

TEST_F(LangGrammarTree, DeclaratorParts)
{
    ASSERT_EQ(
        Parse("int a[2] = {1, 2}, b : 3 <format=hex>, : 4, d[] <hidden=true>, e[2] : 3, f = g < h, c : x < y + 1;"), 0)
        << receiver.PlainOutput().toStdString();
    const _node* declaration = Statement(0);
    ASSERT_EQ(declaration->kind, NODE_DECLARATION);

    const _node* a = Declarator(declaration, 0);
    EXPECT_EQ(Name(a), "a");
    EXPECT_EQ(DumpNode(a->left), "2");
    EXPECT_EQ(DumpNode(a->right), "(, 1 2)");
    EXPECT_EQ(a->op, '=');

    // After a bitfield width, "<" opens attributes when a name and "=" follow, and compares otherwise.
    const _node* b = Declarator(declaration, 1);
    EXPECT_EQ(DumpNode(static_cast<const _node*>(b->aux1)), "3");
    ASSERT_NE(b->aux2, nullptr);
    EXPECT_EQ(static_cast<const _node*>(b->aux2)->left->kind, NODE_ATTRIBUTE);
    const _node* unnamed = Declarator(declaration, 2);
    EXPECT_EQ(Name(unnamed), "");
    EXPECT_EQ(DumpNode(static_cast<const _node*>(unnamed->aux1)), "4");

    const _node* d = Declarator(declaration, 3);
    EXPECT_EQ(d->left, R_EmptyBracketsNode());
    EXPECT_NE(d->aux2, nullptr);

    const _node* e = Declarator(declaration, 4);
    EXPECT_EQ(DumpNode(e->left), "2");
    EXPECT_EQ(DumpNode(static_cast<const _node*>(e->aux1)), "3");

    const _node* f = Declarator(declaration, 5);
    EXPECT_EQ(DumpNode(f->right), "(< g h)");
    const _node* c = Declarator(declaration, 6);
    EXPECT_EQ(DumpNode(static_cast<const _node*>(c->aux1)), "(< x (+ y 1))");
    EXPECT_EQ(c->aux2, nullptr);
    EXPECT_EQ(Declarator(declaration, 7), nullptr);
}

TEST_F(LangGrammarTree, FunctionsAndStructArguments)
{
    ASSERT_EQ(Parse("int f(int a, int &b = 2) { return a; }\n"
                    "void g();\n"
                    "void h() {}\n"
                    "uchar[] k() { return 0; }\n"
                    "int[4] m();\n"
                    "struct P (int n) { uchar d[n]; };\n"
                    "P p(1, 2);\n"
                    "P q();\n"
                    "struct O { P r(); } o;"),
              0)
        << receiver.PlainOutput().toStdString();
    const _node* f = Statement(0);
    ASSERT_EQ(f->kind, NODE_FUNCTION);
    EXPECT_EQ(Name(f), "f");
    EXPECT_EQ(DumpNode(static_cast<const _node*>(f->aux1)), "int");
    int parameters = 0;
    for (const _node* item = f->right; item; item = item->right)
        ++parameters;
    EXPECT_EQ(parameters, 2);
    EXPECT_TRUE(R_ArgumentByReference(f->right->right->left));
    ASSERT_NE(f->aux3, nullptr);
    EXPECT_EQ(static_cast<const _node*>(f->aux3)->kind, NODE_STATEMENT);

    EXPECT_EQ(Statement(1)->aux3, nullptr);
    const auto* emptyBody = static_cast<const _node*>(Statement(2)->aux3);
    ASSERT_NE(emptyBody, nullptr);
    EXPECT_EQ(emptyBody->kind, NODE_STATEMENT);
    EXPECT_EQ(emptyBody->left, nullptr);
    EXPECT_EQ(Statement(3)->aux4, R_EmptyBracketsNode());
    EXPECT_EQ(DumpNode(static_cast<const _node*>(Statement(4)->aux4)), "4");

    // At the top level "()" after a type and a name starts a function; arguments make it a declarator.
    const _node* p = Declarator(Statement(6), 0);
    EXPECT_EQ(Name(p), "p");
    EXPECT_EQ(DumpNode(static_cast<const _node*>(p->aux3)->left), "1");
    EXPECT_EQ(Statement(7)->kind, NODE_FUNCTION);
    // Inside a statement list there are no functions: "()" is an empty argument list.
    const _node* structO = Statement(8)->left;
    ASSERT_EQ(structO->kind, NODE_STRUCT);
    const _node* memberDeclaration = structO->left->left;
    ASSERT_EQ(memberDeclaration->kind, NODE_DECLARATION);
    EXPECT_EQ(Name(Declarator(memberDeclaration, 0)), "r");
}

TEST_F(LangGrammarTree, TypedefsAndEnums)
{
    ASSERT_EQ(Parse("typedef uchar A, B[4], C[];\nenum <ushort> E { X, Y = 3, };\nA a; E e;"), 0)
        << receiver.PlainOutput().toStdString();
    const _node* typedefNode = Statement(0);
    ASSERT_EQ(typedefNode->kind, NODE_TYPEDEF);
    std::vector<std::string> names;
    for (const _node* item = typedefNode->right; item; item = item->right)
        names.push_back(Name(item->left));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(DumpNode(typedefNode->right->right->left->left), "4");
    EXPECT_EQ(typedefNode->right->right->right->left->left, R_EmptyBracketsNode());

    const _node* enumNode = Statement(1)->left;
    ASSERT_EQ(enumNode->kind, NODE_ENUM);
    std::vector<std::string> constants;
    for (const _node* item = enumNode->left; item; item = item->right)
        constants.push_back(Name(item));
    EXPECT_EQ(constants, (std::vector<std::string>{"X", "Y"}));
}

TEST_F(LangGrammarTree, ConstructsCarryTheLineWhereTheyStart)
{
    ASSERT_EQ(Parse("\nx =\n  1 +\n  2;\nif (a)\n  b;"), 0);
    EXPECT_EQ(R_NodeLine(Statement(0)), 2);
    EXPECT_EQ(R_NodeLine(Statement(1)), 5);
}

// Nesting limits: 10,000 parser states, and never more machine stack than the thread has.

struct DepthCase
{
    const char* name;
    std::string source;
    int result;

    friend void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }
};

std::string Repeat(const std::string& text, int n)
{
    std::string result;
    result.reserve(text.size() * size_t(n));
    for (int i = 0; i < n; ++i)
        result += text;
    return result;
}

std::vector<DepthCase> DepthCases()
{
    return {
        {"Parens", Repeat("(", 20000) + "1" + Repeat(")", 20000), 2},
        {"ParensShallow", Repeat("(", 1000) + "1" + Repeat(")", 1000), 0},
        {"Negations", Repeat("- ", 20000) + "1", 2},
        {"RightAssociativeOr", Repeat("a||", 10000) + "a", 2},
        {"LeftAssociativeSum", Repeat("a+", 50000) + "a", 0},
        {"Assignments", Repeat("a=", 10000) + "1", 2},
        {"Calls", Repeat("f(", 10000) + "1" + Repeat(")", 10000), 2},
        {"CallsShallow", Repeat("f(", 500) + "1" + Repeat(")", 500), 0},
        {"Indexes", Repeat("a[", 10000) + "1" + Repeat("]", 10000), 2},
        {"Members", Repeat("a.", 10000) + "a", 2},
        {"Parents", Repeat("parentof(", 10000) + "a" + Repeat(")", 10000), 2},
        {"Blocks", Repeat("{", 10000) + Repeat("}", 10000), 2},
        {"BlocksShallow", Repeat("{", 500) + Repeat("}", 500), 0},
        {"Ifs", Repeat("if(a)", 10000) + "x;", 2},
        {"CastStructs", Repeat("(struct{", 10000) + Repeat("}) 1;", 10000), 2},
        {"Statements", Repeat("a;", 100000), 0},
    };
}

class LangGrammarDepth : public ParseFixture, public ::testing::WithParamInterface<DepthCase>
{
};

TEST_P(LangGrammarDepth, DeepNestingOverflowsCleanly)
{
    const DepthCase& c = GetParam();
    EXPECT_EQ(RParser::Parse(&compile, QByteArray::fromStdString(c.source)), c.result);
    const std::vector<ParseMessage> errors = Messages();
    if (c.result == RParser::kParseStackOverflow) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].text.toStdString(), "parser stack overflow");
    } else {
        EXPECT_TRUE(errors.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(LangGrammar, LangGrammarDepth, ::testing::ValuesIn(DepthCases()),
                         [](const ::testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

TEST(LangGrammarDepthSmallStack, ThreadWithASmallStackOverflowsInsteadOfCrashing)
{
    const std::string source = Repeat("f(", 3000) + "1" + Repeat(")", 3000);
    struct Job
    {
        const std::string* source = nullptr;
        RCompile compile;
        int result = -100;
    } job;
    job.source = &source;
    // A plain pthread: its join is visible to ThreadSanitizer, unlike QThread::wait in an uninstrumented Qt.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(0, pthread_create(
                     &thread, &attributes,
                     [](void* data) -> void* {
                         Job* j = static_cast<Job*>(data);
                         j->result = RParser::Parse(&j->compile, QByteArray::fromStdString(*j->source));
                         return nullptr;
                     },
                     &job));
    pthread_attr_destroy(&attributes);
    pthread_join(thread, nullptr);
    EXPECT_EQ(job.result, RParser::kParseStackOverflow);
}

} // namespace
