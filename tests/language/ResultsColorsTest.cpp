#include "RColor.h"
#include "RCompile.h"
#include "RCompileConnect.h"
#include "RFile.h"
#include "RRangeList.h"
#include "RUserFunction.h"
#include "RVariable.h"
#include "RVariableFlags.h"
#include "RVariableViewList.h"
#include "RealDisasm.h"
#include "TemplateTestDriver.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

// Template colours as ranges, colours under the theme, the variables at a position, going to a declaration and the
// real-time highlight callbacks.

namespace {

QByteArray Bytes(const char* hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// Puts a theme's answers in place for the object's life.
class ScopedTheme
{
public:
    explicit ScopedTheme(int dark)
    {
        sDark = dark;
        R_SetDarkThemeQuery([] { return sDark; });
        R_SetStyleColorLookups(
            [](int style, int* status) {
                if (status)
                    *status = 0;
                return RColor(0x100000 + style);
            },
            [](int style, int* status) {
                if (status)
                    *status = 0;
                return RColor(0x200000 + style);
            });
    }
    ~ScopedTheme()
    {
        R_SetDarkThemeQuery(nullptr);
        R_SetStyleColorLookups(nullptr, nullptr);
    }
    ScopedTheme(const ScopedTheme&) = delete;
    ScopedTheme& operator=(const ScopedTheme&) = delete;

private:
    static inline int sDark = 0;
};

QString RangesText(const RRangeList& ranges, int limit = 4)
{
    QString text;
    for (int i = 0; i < ranges.GetCount() && i < limit; i++) {
        const RRangeRecord* record = ranges.Get(i);
        text += QStringLiteral("%1+%2:%3/%4 ")
                    .arg(record->start)
                    .arg(record->size)
                    .arg(record->color.fore, 0, 16)
                    .arg(record->color.back, 0, 16);
    }
    return text.trimmed();
}

struct RangeCase
{
    const char* name;
    const char* source;
    int dataSize;
    int count;
    const char* first; // the first ranges, as RangesText shows them
};

const RangeCase kRangeCases[] = {
    {"ArrayOfStructuresRepeatsTheFirstMember", "struct S { int a <bgcolor=0x0000FF>; int b; } s[1000];", 8000, 1000,
     "0+4:-1/ff 8+4:-1/ff 16+4:-1/ff 24+4:-1/ff"},
    {"ScalarsAndMembers", "uchar a <fgcolor=0x00FF00>; struct { uchar b <bgcolor=0x0000FF>; } s; uchar c;", 3, 2,
     "0+1:ff00/-1 1+1:-1/ff"},
    {"ZeroSizeColoursNothing", "struct E { local int x; } e <bgcolor=0x0000FF>; char s[0] <bgcolor=0x0000FF>;", 4, 0,
     ""},
    // A structure with a size function fills its members on demand: until then it colours only itself.
    {"StructureWithASizeFunctionColoursItself",
     "int Two(struct T& t) { return 2; }\nstruct T { uchar a; uchar b <bgcolor=0xFF0000>; } t <size=Two, "
     "fgcolor=0x0000FF>;",
     2, 1, "0+2:ff/-1"},
};

class ResultsColorsRanges : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(ResultsColorsRanges, BuildRangeList)
{
    const RangeCase& c = GetParam();
    TemplateTestDriver driver;
    driver.SetData(QByteArray(c.dataSize, '\x01'));
    const TemplateRun run = driver.Run(c.source);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    RRangeList ranges;
    ranges.AddRange(100000, 1, RTextColor(1, 1)); // emptied first
    driver.compile.BuildRangeList(&ranges);
    EXPECT_EQ(ranges.GetCount(), c.count);
    EXPECT_EQ(RangesText(ranges), QString::fromLatin1(c.first));
}

INSTANTIATE_TEST_SUITE_P(ResultsColors, ResultsColorsRanges, ::testing::ValuesIn(kRangeCases),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

// Built again after the file shrank, an array of structures stops once its elements lie past the end.
TEST(ResultsColors, ArrayStopsAtTheEndOfTheFile)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray(8000, '\x01'));
    ASSERT_EQ(driver.Run("struct S { int a <bgcolor=0x0000FF>; int b; } s[1000];").startResult, 0);
    ASSERT_GT(driver.compile.targetFile->DeleteBytes(800, 7200, 0), 0);
    RRangeList ranges;
    driver.compile.BuildRangeList(&ranges);
    // Elements 0 to 100 start inside or at the end; the first one past it is the last coloured.
    EXPECT_EQ(ranges.GetCount(), 102);
    EXPECT_EQ(ranges.Get(ranges.GetCount() - 1)->start, 808);
}

struct ThemeCase
{
    const char* name;
    int dark;
    float scale;
    RColor fore;
    RColor back;
    RColor shownFore; // ExtractForeColor
    RColor shownBack; // ExtractBackColor, and the background the range gets
    RColor rangeFore;
    RColor rangeBack;
};

const RColor kStyle3 = R_MakeStyledColor(3);

const ThemeCase kThemeCases[] = {
    {"LightThemeKeepsColours", 0, 0.5f, 0x000080, 0x808080, 0x000080, 0x808080, 0x000080, 0x808080},
    {"DarkThemeScalesBackgrounds", 1, 0.5f, 0x000080, 0x808080, 0x000080, 0x404040, 0x000080, 0x404040},
    {"DarkThemeScaleOneKeeps", 1, 1.0f, 0x000080, 0x808080, 0x000080, 0x808080, 0x000080, 0x808080},
    {"ScaleZero", 1, 0.0f, gColorNone, 0x808080, gColorNone, 0x000000, gColorNone, 0x000000},
    // A style stays a style in the ranges (painting resolves it); shown, it is the theme's colour of the style.
    {"StylesComeFromTheTheme", 1, 0.5f, kStyle3, kStyle3, 0x100003, 0x200003, kStyle3, kStyle3},
    {"NoBackgroundStaysNone", 1, 0.5f, 0x0000FF, gColorNone, 0x0000FF, gColorNone, 0x0000FF, gColorNone},
};

class ResultsColorsTheme : public ::testing::TestWithParam<ThemeCase>
{
};

TEST_P(ResultsColorsTheme, ShownAndRangeColours)
{
    const ThemeCase& c = GetParam();
    ScopedTheme theme(c.dark);
    TemplateTestDriver driver;
    driver.SetData(QByteArray(4, '\x01'));
    ASSERT_EQ(driver.Run("int a;").startResult, 0);
    EXPECT_EQ(driver.compile.colorScale, 0.5f) << "every compile starts dark themes at half";
    driver.compile.colorScale = c.scale;
    RVariable* a = driver.compile.GetVariable(0);
    a->color = RTextColor(c.fore, c.back);
    EXPECT_EQ(driver.compile.ExtractForeColor(a), c.shownFore);
    EXPECT_EQ(driver.compile.ExtractBackColor(a), c.shownBack);
    RRangeList ranges;
    driver.compile.BuildRangeList(&ranges);
    ASSERT_EQ(ranges.GetCount(), 1);
    EXPECT_EQ(ranges.Get(0)->color.fore, c.rangeFore);
    EXPECT_EQ(ranges.Get(0)->color.back, c.rangeBack);
}

INSTANTIATE_TEST_SUITE_P(ResultsColors, ResultsColorsTheme, ::testing::ValuesIn(kThemeCases),
                         [](const ::testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });

QString PathText(const RVariableViewList& path)
{
    QStringList rows;
    for (int i = 0; i < path.GetCount(); i++) {
        const RVariableView* row = path.GetRow(i);
        rows << QStringLiteral("%1 L%2 %3+%4 e%5")
                    .arg(QString::fromStdString(row->variable->name))
                    .arg(row->GetLevel())
                    .arg(row->start)
                    .arg(row->size)
                    .arg(row->element);
    }
    return rows.join(QStringLiteral(" | "));
}

struct LookupCase
{
    const char* name;
    const char* source;
    QByteArray data;
    Rint64 position;
    const char* path;
};

const LookupCase kLookupCases[] = {
    {"ElementOfAnIntArray", "uchar h; int a[4];", QByteArray(17, '\0'), 9, "a L0 1+16 e-1 | a L1 9+4 e2"},
    {"OutsideEverything", "uchar h; int a[4];", QByteArray(20, '\0'), 18, ""},
    {"MemberOfAnElement", "struct P { int x; int y; } p[3];", QByteArray(24, '\0'), 13,
     "p L0 0+24 e-1 | p L1 8+8 e1 | y L2 12+4 e-1"},
    {"NestedStructures", "struct I { short u; short v; };\nstruct O { int k; I in; } o;", QByteArray(8, '\0'), 6,
     "o L0 0+8 e-1 | in L1 4+4 e-1 | v L2 6+2 e-1"},
    {"BitfieldsSharingBytesGetARowEach", "ushort f1 : 4; ushort f2 : 4; ushort f3;", QByteArray(4, '\0'), 1,
     "f1 L0 0+2 e-1 | f2 L0 0+2 e-1"},
    {"HiddenVariablesAreSkipped", "int h <hidden=true>; FSeek(0); short s;", QByteArray(4, '\0'), 1, "s L0 0+2 e-1"},
    // The first in declaration order, and after it the scalars starting at the same byte; arrays are left out.
    {"FirstInDeclarationOrder", "int a; FSeek(0); short b; FSeek(0); uchar c[2];", QByteArray(4, '\0'), 1,
     "a L0 0+4 e-1 | b L0 0+2 e-1"},
    {"SameStartSharesTheRow", "short a; FSeek(0); short b;", QByteArray(4, '\0'), 1, "a L0 0+2 e-1 | b L0 0+2 e-1"},
    {"StartsOutOfOrderAreWalked", "FSeek(8); int x; FSeek(0); int y;", QByteArray(12, '\0'), 9, "x L0 8+4 e-1"},
    {"StartsOutOfOrderSecond", "FSeek(8); int x; FSeek(0); int y;", QByteArray(12, '\0'), 2, "y L0 0+4 e-1"},
    {"CharString", "char s[6];", QByteArray("abcdef"), 3, "s L0 0+6 e-1 | s L1 3+1 e3"},
    {"InstructionOfAnOpcodeArray", "Opcode ops[6] <disasm=DISASM_X86_32>;", Bytes("89 D8 83 C0 01 C3"), 4,
     "ops L0 0+6 e-1 | ops L1 2+3 e1"},
    {"LastInstruction", "Opcode ops[6] <disasm=DISASM_X86_32>;", Bytes("89 D8 83 C0 01 C3"), 5,
     "ops L0 0+6 e-1 | ops L1 5+1 e2"},
};

class ResultsColorsLookup : public ::testing::TestWithParam<LookupCase>
{
};

TEST_P(ResultsColorsLookup, Path)
{
    const LookupCase& c = GetParam();
    ScopedRealDisasm disasm;
    TemplateTestDriver driver;
    driver.SetData(c.data);
    const TemplateRun run = driver.Run(c.source);
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    RVariableViewList path;
    driver.compile.FindVariableAtPos(c.position, &path);
    EXPECT_EQ(PathText(path), QString::fromLatin1(c.path));
    // A second lookup at the same place, reusing the path, gives the same rows.
    driver.compile.FindVariableAtPos(c.position, &path);
    EXPECT_EQ(PathText(path), QString::fromLatin1(c.path));
}

INSTANTIATE_TEST_SUITE_P(ResultsColors, ResultsColorsLookup, ::testing::ValuesIn(kLookupCases),
                         [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// Moving inside one structure keeps the path above and looks only at that structure's members; moving elsewhere
// drops what no longer holds the position.
TEST(ResultsColors, LookupReusesThePath)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray(64, '\0'));
    const TemplateRun run = driver.Run("struct I { int a; int b; };\n"
                                       "struct O { local int i; for (i = 0; i < 10; i++) int m; I in; } o;\n"
                                       "struct P { int x; int y; } p[2];");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    RVariableViewList path;
    driver.compile.FindVariableAtPos(41, &path);
    EXPECT_EQ(PathText(path), QStringLiteral("o L0 0+48 e-1 | in L1 40+8 e-1 | a L2 40+4 e-1"));

    Rint64 before = driver.compile.findVisits;
    driver.compile.FindVariableAtPos(45, &path);
    EXPECT_EQ(PathText(path), QStringLiteral("o L0 0+48 e-1 | in L1 40+8 e-1 | b L2 44+4 e-1"));
    EXPECT_LE(driver.compile.findVisits - before, 2) << "only the members of in are looked at";

    RVariableViewList fresh;
    before = driver.compile.findVisits;
    driver.compile.FindVariableAtPos(45, &fresh);
    EXPECT_EQ(PathText(fresh), PathText(path));
    EXPECT_GT(driver.compile.findVisits - before, 10);

    // Into the second element of p: the element row of the old path goes together with its array row.
    driver.compile.FindVariableAtPos(52, &path);
    EXPECT_EQ(PathText(path), QStringLiteral("p L0 48+16 e-1 | p L1 48+8 e0 | y L2 52+4 e-1"));
    driver.compile.FindVariableAtPos(60, &path);
    EXPECT_EQ(PathText(path), QStringLiteral("p L0 48+16 e-1 | p L1 56+8 e1 | y L2 60+4 e-1"));
    driver.compile.FindVariableAtPos(1000, &path);
    EXPECT_EQ(PathText(path), QString());
}

// Bookmark-like edits move the top-level variables; lookups see them where they are now.
TEST(ResultsColors, LookupFollowsMovedVariables)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray(16, '\0'));
    ASSERT_EQ(driver.Run("int a; int b;").startResult, 0);
    RVariableViewList path;
    driver.compile.FindVariableAtPos(5, &path);
    EXPECT_EQ(PathText(path), QStringLiteral("b L0 4+4 e-1"));
    EXPECT_EQ(driver.compile.InsertBytes(2, 4), 1);
    RVariableViewList other;
    driver.compile.FindVariableAtPos(9, &other);
    EXPECT_EQ(PathText(other), QStringLiteral("b L0 8+4 e-1"));
    EXPECT_EQ(driver.compile.DeleteBytes(6, 4), 2);
    other.Clear();
    driver.compile.FindVariableAtPos(9, &other);
    EXPECT_EQ(PathText(other), QString());
}

// A member placed outside its structure is found through the structures around it.
TEST(ResultsColors, LookupInADisjointStructure)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray(16, '\0'));
    const TemplateRun run = driver.Run("struct D { int a; local int64 p = FTell(); FSeek(12); int b; FSeek(p); } d;\n"
                                       "int c;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    RVariableViewList path;
    driver.compile.FindVariableAtPos(13, &path);
    ASSERT_GT(path.GetCount(), 0);
    EXPECT_EQ(path.GetRow(0)->variable->name, "d");
    EXPECT_EQ(path.GetRow(0)->GetLevel(), 0);
    EXPECT_EQ(path.GetRow(path.GetCount() - 1)->variable->name, "b");
    // Rows of members outside their structure are never reused: the next lookup builds them again.
    driver.compile.FindVariableAtPos(14, &path);
    EXPECT_EQ(path.GetRow(path.GetCount() - 1)->variable->name, "b");
    driver.compile.FindVariableAtPos(5, &path);
    EXPECT_EQ(PathText(path), QStringLiteral("c L0 4+4 e-1"));
}

// The top-level step of a lookup searches an index while starts never decrease and walks the list otherwise. One
// hidden variable declared last at byte 0 (which no lookup sees) turns the walk on: both must give the same paths,
// looked up afresh and while moving through the file, over a random layout of overlapping, hidden, array,
// structure and bitfield variables with gaps between them.
TEST(ResultsColors, LookupIndexAgreesWithTheWalk)
{
    std::mt19937 random(7);
    QByteArray source = "struct S { short x; uchar y; };\n";
    int position = 0;
    for (int i = 0; i < 150; i++) {
        // Starts never go back: a variable starts where the last one did, inside it, just past it or after a gap.
        if (random() % 5 != 0)
            position += 1 + int(random() % 6);
        source += "FSeek(" + QByteArray::number(position) + ");\n";
        const QByteArray name = "v" + QByteArray::number(i);
        switch (random() % 6) {
        case 0:
            source += "uchar " + name + ";\n";
            break;
        case 1:
            source += "int " + name + ";\n";
            break;
        case 2:
            source += "short " + name + "[" + QByteArray::number(1 + random() % 4) + "];\n";
            break;
        case 3:
            source += "S " + name + ";\n";
            break;
        case 4:
            source += "int " + name + " <hidden=true>;\n";
            break;
        default:
            source += "ushort " + name + " : 4;\n";
            break;
        }
    }
    const QByteArray data(position + 16, '\x5A');

    auto lookups = [&](const QByteArray& text, int last) {
        TemplateTestDriver driver;
        driver.SetData(data);
        const TemplateRun run = driver.Run(text);
        EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        QStringList paths;
        RVariableViewList moving;
        for (int p = 0; p <= last; p++) {
            RVariableViewList fresh;
            driver.compile.FindVariableAtPos(p, &fresh);
            driver.compile.FindVariableAtPos(p, &moving);
            EXPECT_EQ(PathText(moving), PathText(fresh)) << "at " << p;
            paths << PathText(fresh);
        }
        return paths;
    };
    const int last = int(data.size()) + 2;
    const QStringList indexed = lookups(source, last);
    const QStringList walked = lookups(source + "FSeek(0);\nuchar z <hidden=true>;\n", last);
    ASSERT_EQ(indexed.size(), walked.size());
    int found = 0;
    for (int p = 0; p < indexed.size(); p++) {
        EXPECT_EQ(indexed[p], walked[p]) << "at " << p;
        found += indexed[p].isEmpty() ? 0 : 1;
    }
    // The layout leaves both found bytes and gaps.
    EXPECT_GT(found, indexed.size() / 2);
    EXPECT_LT(found, indexed.size());
}

struct GotoCall
{
    int line;
    QString file;
    int kind;
    int a;
    int b;
};

TEST(ResultsColors, GotoDefinition)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray(16, '\0'));
    const TemplateRun run = driver.Run("typedef struct {\n  int x;\n} T;\nint a;\nT t;");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    std::vector<GotoCall> calls;
    QObject::connect(&driver.bridge, &RCompileConnect::onGotoLine,
                     [&](int line, const QString& file, int kind, int a, int b) {
                         calls.push_back({line, file, kind, a, b});
                     });
    RVariableViewList path;
    driver.compile.FindVariableAtPos(5, &path);
    ASSERT_EQ(PathText(path), QStringLiteral("t L0 4+4 e-1 | x L1 4+4 e-1"));

    struct
    {
        int row;
        int type;
        int result;
        int line;
    } cases[] = {{0, 0, 1, 4}, {0, 1, 1, 2}, {1, 0, 1, 1}, {1, 1, 0, -1}, {2, 0, 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " type " << c.type);
        calls.clear();
        EXPECT_EQ(driver.compile.GotoVariableViewDefinition(&path, c.row, c.type), c.result);
        if (c.result) {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].line, c.line);
            EXPECT_EQ(calls[0].file, driver.TemplatePath());
            EXPECT_EQ(calls[0].kind, 2);
            EXPECT_EQ(calls[0].a, 1);
            EXPECT_EQ(calls[0].b, 13);
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
}

// The text, colour arrays and line state a text document hands to a template's line callback.
struct Highlight
{
    RVariant text{RVariant::kArray + 0};
    RVariant fore{RVariant::kArray + 4};
    RVariant back{RVariant::kArray + 4};
    int state = 7;

    explicit Highlight(const char* line)
    {
        const int length = int(std::strlen(line));
        text.InitArray(RVariant::kArray + 0, length);
        std::memcpy(text.data.p, line, size_t(length));
        fore.InitArray(RVariant::kArray + 4, length);
        back.InitArray(RVariant::kArray + 4, length);
    }
    int Fore(int i) const { return static_cast<const int*>(fore.data.p)[i]; }
    int Back(int i) const { return static_cast<const int*>(back.data.p)[i]; }
};

TEST(ResultsColors, HighlightLineCallback)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray("text\n"));
    const TemplateRun run = driver.Run(
        "void HighlightLineRealtime(int64 line, char text[], int fg[], int bg[], int count, ushort &state) {\n"
        "  local int i;\n"
        "  for (i = 0; i < count; i++) { if (text[i] == 'x') { fg[i] = 0xFF; bg[i] = line; } }\n"
        "  state = state * 2 + count;\n"
        "}\n");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    Highlight h("axbx");
    EXPECT_EQ(driver.compile.ExecuteHighlightRealtime(9, &h.text, &h.fore, &h.back, 4, &h.state, driver.Document()), 0);
    EXPECT_EQ(h.Fore(0), 0);
    EXPECT_EQ(h.Fore(1), 0xFF);
    EXPECT_EQ(h.Back(3), 9);
    EXPECT_EQ(h.state, 18);

    // Never while the run executes.
    driver.compile.running = 1;
    EXPECT_EQ(driver.compile.ExecuteHighlightRealtime(9, &h.text, &h.fore, &h.back, 4, &h.state, driver.Document()),
              -1);
    driver.compile.running = 0;
}

// A wide text reaches the callback as wchar_t elements.
TEST(ResultsColors, HighlightWideText)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray("text\n"));
    const TemplateRun run = driver.Run(
        "void HighlightLineRealtime(int64 line, wchar_t text[], int fg[], int bg[], int count, ushort &state) {\n"
        "  if (text[1] == 0x263A) fg[1] = 1;\n"
        "}\n");
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    Highlight h("ab");
    RVariant wide(RVariant::kArray + 3);
    wide.InitArray(RVariant::kArray + 3, 2);
    static_cast<char16_t*>(wide.data.p)[0] = u'a';
    static_cast<char16_t*>(wide.data.p)[1] = char16_t(0x263A);
    EXPECT_EQ(driver.compile.ExecuteHighlightRealtime(0, &wide, &h.fore, &h.back, 2, &h.state, driver.Document()), 0);
    EXPECT_EQ(h.Fore(1), 1);
}

struct FailureCase
{
    const char* name;
    const char* body;
};

const FailureCase kFailureCases[] = {
    {"RuntimeError", "fg[100] = 1;"},
    {"Exit", "Exit(3);"},
    // The budget of evaluations ends an endless loop instead of freezing the painting.
    {"EndlessLoop", "while (1) ;"},
};

class ResultsColorsHighlightFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(ResultsColorsHighlightFailure, FailsOnceThenIsNotCalled)
{
    const FailureCase& c = GetParam();
    TemplateTestDriver driver;
    driver.SetData(QByteArray("text\n"));
    const QByteArray source =
        QByteArray("void HighlightBytesRealtime(int64 pos, char text[], int fg[], int bg[], int count) {\n  ") +
        c.body + "\n}\n";
    ASSERT_EQ(driver.Run(source).startResult, 0);
    Highlight h("ab");
    EXPECT_EQ(driver.compile.ExecuteHighlightRealtime(0, &h.text, &h.fore, &h.back, 2, &h.state, driver.Document()),
              -2);
    EXPECT_EQ(h.state, 7) << "the bytes callback has no line state";
    EXPECT_EQ(driver.compile.ExecuteHighlightRealtime(0, &h.text, &h.fore, &h.back, 2, &h.state, driver.Document()),
              -1);
}

INSTANTIATE_TEST_SUITE_P(ResultsColors, ResultsColorsHighlightFailure, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ResultsColors, HighlightWithoutCallbackMakesNoCall)
{
    TemplateTestDriver driver;
    driver.SetData(QByteArray("text\n"));
    ASSERT_EQ(driver.Run("int x;").startResult, 0);
    Highlight h("ab");
    EXPECT_EQ(driver.compile.ExecuteHighlightRealtime(0, &h.text, &h.fore, &h.back, 2, &h.state, driver.Document()),
              -1);
}

} // namespace
