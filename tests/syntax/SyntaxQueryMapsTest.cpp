#include "RSyntaxStyleLink.h"
#include "RUtilCharBuffer.h"
#include "RUtilPath.h"
#include "SyntaxFixture.h"

#include <chrono>
#include <future>
#include <ostream>
#include <shared_mutex>
#include <thread>

namespace {

using SyntaxQueryMaps = SyntaxFixture;

TEST_F(SyntaxQueryMaps, AHighlightCaptureTakesTheLongestStyleNameThatExists)
{
    const int keyword = R_FindSyntaxStyle(QStringLiteral("keyword"));
    ASSERT_GE(keyword, 0);
    const char kName[] = "keyword.control.return";
    EXPECT_EQ(RSyntaxMap::CaptureValue(RSyntaxMap::kHighlight, kName, 22), keyword);
    const int control = R_AddSyntaxStyle(QStringLiteral("keyword.control"), RTextColor(1, -1), RTextColor(2, -1));
    ASSERT_GE(control, 0);
    EXPECT_EQ(RSyntaxMap::CaptureValue(RSyntaxMap::kHighlight, kName, 22), control);
    EXPECT_EQ(RSyntaxMap::CaptureValue(RSyntaxMap::kHighlight, "nosuch.style", 12), -1);
    EXPECT_EQ(RSyntaxMap::CaptureValue(RSyntaxMap::kHighlight, "nosuch", 6), -1);
}

struct CodeCase
{
    int type;
    const char* name;
    int value;
    friend void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.type << ' ' << c.name; }
};

class SyntaxQueryMapsCodes : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P(SyntaxQueryMapsCodes, CaptureNamesOfTheOtherMapsAreCodes)
{
    const CodeCase& c = GetParam();
    EXPECT_EQ(RSyntaxMap::CaptureValue(c.type, c.name, uint32_t(std::strlen(c.name))), c.value);
}

INSTANTIATE_TEST_SUITE_P(, SyntaxQueryMapsCodes,
                         ::testing::Values(CodeCase{1, "match", 100}, CodeCase{1, "match.brace", 101},
                                           CodeCase{2, "fold", 200}, CodeCase{2, "fold.close", 201},
                                           CodeCase{3, "name", 300}, CodeCase{3, "definition.function", 301},
                                           CodeCase{3, "reference.call", 303}, CodeCase{4, "injection.content", 400},
                                           CodeCase{1, "fold", -1}, CodeCase{1, "Match", -1},
                                           CodeCase{1, "match.brace.x", -1}, CodeCase{2, "fold.", -1},
                                           CodeCase{3, "definition", -1}, CodeCase{4, "injection", -1},
                                           CodeCase{4, "match", -1}));

// A query of rules against the JSON grammar, whose strings and numbers are single nodes.
const char kRules[] = "((string) @s (#match? @s \"^\\\"a.*\\\"$\"))\n"                             // 0: one condition
                      "((number) @n (#lua-match? @n \"1.*\") (#match? @n \".*9\"))\n"              // 1: two
                      "(null) @null\n"                                                             // 2: none
                      "((true) @t (#set! injection.language \"javascript\"))\n"                    // 3: injection
                      "((false) @f (#set! injection.language \"nosuch\"))\n"                       // 4: unknown name
                      "((pair key: (_) @k) (#eq? @k \"x\") (#match? @k \"\\\"k.*\\\"\" \"y\"))\n"; // 5: extra string

class SyntaxQueryMapsRules : public SyntaxFixture
{
protected:
    void SetUp() override
    {
        SyntaxFixture::SetUp();
        fJson = R_SyntaxList().FindSyntax(22);
        ASSERT_NE(fJson->GetLanguage(), nullptr);
        fMap = std::make_unique<RSyntaxMap>(RSyntaxMap::kHighlight, fJson);
        int offset = 0;
        int type = 0;
        ASSERT_EQ(fMap->CreateMap(kRules, int(std::strlen(kRules)), &offset, &type), 0) << offset;
        fMap->BuildStyleMap();
    }

    // The node spans the whole window unless given.
    int Check(int pattern, const QByteArray& window, int encoding = 0)
    {
        return fMap->CheckRegEx(pattern, 0, reinterpret_cast<const unsigned char*>(window.constData()), 100,
                                100 + window.size(), 100, 100 + window.size(), encoding);
    }

    RSyntax* fJson = nullptr;
    std::unique_ptr<RSyntaxMap> fMap;
};

TEST_F(SyntaxQueryMapsRules, PredicatesBecomeConditionAndInjectionRules)
{
    const RSyntaxMap& map = *fMap;
    ASSERT_EQ(map.fPatternCount, 6);
    for (const auto& [pattern, has] : {std::pair{0, 1}, {1, 1}, {2, 0}, {3, 1}, {4, 1}, {5, 1}})
        EXPECT_EQ(map.HaveRule(pattern), has) << pattern;
    // Placeholder, one, two, one, one, and one for the match? of pattern 5 (its second string is none).
    ASSERT_EQ(map.fRules.size(), 7u);
    EXPECT_EQ(map.fRules[2]->fExpression, "1.*");
    EXPECT_EQ(map.fRules[3]->fExpression, ".*9");
    EXPECT_EQ(map.fRules[3]->fPattern, 1u);
    EXPECT_EQ(map.fPatternRules[1], 2u);
    EXPECT_FALSE(map.fRules[4]->fHasExpression);
    EXPECT_EQ(map.fRules[6]->fExpression, "\"k.*\"");
    EXPECT_EQ(map.CheckInjectionID(3, 0), 21) << "JavaScript's id";
    EXPECT_EQ(map.CheckInjectionID(4, 0), 0) << "no syntax of that injection name";
    EXPECT_EQ(map.CheckInjectionID(2, 0), 0) << "a pattern without rules";
    EXPECT_EQ(map.CheckInjectionID(0, 0), 0) << "a condition injects nothing";

    RSyntaxMap plain(RSyntaxMap::kInjection, fJson);
    int offset = 0;
    int type = 0;
    ASSERT_EQ(plain.CreateMap("(string) @injection.content", 27, &offset, &type), 0);
    EXPECT_EQ(plain.CheckInjectionID(0, 0), -1) << "a map without rules";
    plain.BuildStyleMap();
    EXPECT_EQ(plain.MapCaptureToStyle(0), 400);
    EXPECT_EQ(plain.MapCaptureToStyle(1), -1);
    EXPECT_EQ(plain.MapCaptureToStyle(-1), -1);
}

struct ConditionCase
{
    const char* label;
    int pattern;
    const char* text;
    int accepted;
};

class SyntaxQueryMapsConditions : public SyntaxQueryMapsRules, public ::testing::WithParamInterface<ConditionCase>
{
};

// Every condition of the pattern must match the node's whole text: a prefix match rejects.
TEST_P(SyntaxQueryMapsConditions, AcceptOnlyWhenEveryExpressionMatchesTheWholeText)
{
    const ConditionCase& c = GetParam();
    for (int encoding : {RSyntaxMap::kUtf8, RSyntaxMap::kUtf16LE, RSyntaxMap::kUtf16BE}) {
        QByteArray window;
        if (encoding == RSyntaxMap::kUtf8) {
            window = c.text;
        } else {
            int length = 0;
            std::unique_ptr<char[]> wide(
                R_QStringToCString(QString::fromUtf8(c.text), 4, encoding == RSyntaxMap::kUtf16BE, &length, 1));
            window = QByteArray(wide.get(), length);
        }
        EXPECT_EQ(Check(c.pattern, window, encoding), c.accepted) << "encoding " << encoding;
    }
}

INSTANTIATE_TEST_SUITE_P(
    , SyntaxQueryMapsConditions,
    ::testing::Values(ConditionCase{"BothMatch", 1, "1239", 1}, ConditionCase{"SecondFails", 1, "1238", 0},
                      ConditionCase{"FirstFails", 1, "2239", 0}, ConditionCase{"PrefixOnlyRejects", 1, "19x", 0},
                      ConditionCase{"OneCondition", 0, "\"abc\"", 1},
                      ConditionCase{"OneConditionFails", 0, "\"bc\"", 0},
                      ConditionCase{"NoRulesAccepts", 2, "anything", 1},
                      ConditionCase{"InjectionOnlyAccepts", 3, "true", 1}),
    [](const ::testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.label); });

TEST_F(SyntaxQueryMapsRules, ANodeIsClippedToTheWindowAndTheEncodingRecompiles)
{
    const QByteArray window("1239");
    const auto* bytes = reinterpret_cast<const unsigned char*>(window.constData());
    // The node runs from before the window to after it: the window's text is matched.
    EXPECT_EQ(fMap->CheckRegEx(1, 0, bytes, 50, 500, 100, 104, 0), 1);
    // Starts inside: "239" fails the first condition.
    EXPECT_EQ(fMap->CheckRegEx(1, 0, bytes, 101, 500, 100, 104, 0), 0);
    // Ends inside: "12" fails the second.
    EXPECT_EQ(fMap->CheckRegEx(1, 0, bytes, 50, 102, 100, 104, 0), 0);
    EXPECT_EQ(fMap->CheckRegEx(1, 0, nullptr, 100, 104, 100, 104, 0), 1) << "no bytes: no judgement";
    EXPECT_EQ(fMap->CheckRegEx(99, 0, bytes, 100, 104, 100, 104, 0), 1) << "a pattern outside the table";

    EXPECT_EQ(fMap->fRules[2]->fCompiledEncoding, 0);
    QByteArray wide;
    for (char c : window)
        wide.append('\0').append(c);
    EXPECT_EQ(Check(1, wide, RSyntaxMap::kUtf16BE), 1);
    EXPECT_EQ(fMap->fRules[2]->fCompiledEncoding, RSyntaxMap::kUtf16BE);
    EXPECT_EQ(Check(1, window, RSyntaxMap::kUtf8), 1);
    EXPECT_EQ(fMap->fRules[2]->fCompiledEncoding, RSyntaxMap::kUtf8);
}

// Queries anchor their expressions with "^" and "$" at the captured node's own text, which mostly starts inside a
// line: "(let" in Lisp, "\"key\": 1" in JSON.
TEST_F(SyntaxQueryMapsRules, AnAnchoredExpressionHoldsForANodeInsideALine)
{
    RSyntaxMap map(RSyntaxMap::kHighlight, fJson);
    const char* query = "((number) @n (#match? @n \"^[0-9]+$\"))";
    int offset = 0;
    int type = 0;
    ASSERT_EQ(map.CreateMap(query, int(std::strlen(query)), &offset, &type), 0);
    const QByteArray line("{\"a\": 42, \"b\": 4e2}\n");
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.constData());
    const Rint64 at = 1000; // the window's place in the file
    const auto check = [&](const char* node) {
        const Rint64 start = at + line.indexOf(node);
        return map.CheckRegEx(0, 0, bytes, start, start + Rint64(std::strlen(node)), at, at + line.size(), 0);
    };
    EXPECT_EQ(check("42"), 1);
    EXPECT_EQ(check("4e2"), 0);
    // Its start is the window's: the same as before.
    EXPECT_EQ(map.CheckRegEx(0, 0, reinterpret_cast<const unsigned char*>("42"), at, at + 2, at, at + 2, 0), 1);
}

TEST_F(SyntaxQueryMapsRules, AnExpressionThatDoesNotCompileNeverRejects)
{
    RSyntaxMap map(RSyntaxMap::kHighlight, fJson);
    const char query[] = "((number) @n (#match? @n \"(\") (#match? @n \"1.*\"))";
    int offset = 0;
    int type = 0;
    ASSERT_EQ(map.CreateMap(query, int(std::strlen(query)), &offset, &type), 0);
    const QByteArray one("12");
    const QByteArray two("22");
    EXPECT_EQ(map.CheckRegEx(0, 0, reinterpret_cast<const unsigned char*>(one.constData()), 0, 2, 0, 2, 0), 1);
    EXPECT_EQ(map.CheckRegEx(0, 0, reinterpret_cast<const unsigned char*>(two.constData()), 0, 2, 0, 2, 0), 0);
    EXPECT_EQ(map.fRules[1]->fCompiled, nullptr) << "tried again next time";
}

// A pattern that backtracks without end over a long line gives up at the retry limit and rejects the node.
TEST_F(SyntaxQueryMapsRules, AHostileConditionIsStoppedAndRejects)
{
    RSyntaxMap map(RSyntaxMap::kHighlight, fJson);
    const char query[] = "((string) @s (#match? @s \"(a+)+$\"))";
    int offset = 0;
    int type = 0;
    ASSERT_EQ(map.CreateMap(query, int(std::strlen(query)), &offset, &type), 0);
    QByteArray line(64 * 1024, 'a');
    line.append('!');
    EXPECT_EQ(map.CheckRegEx(0, 0, reinterpret_cast<const unsigned char*>(line.constData()), 0, line.size(), 0,
                             line.size(), 0),
              0);
}

// More rules than 16 bits can index (7,000 patterns of ten conditions each): each pattern still finds its own.
TEST_F(SyntaxQueryMapsRules, SeventyThousandConditionsKeepTheirPatterns)
{
    QByteArray query;
    for (int i = 0; i < 7000; ++i) {
        const QByteArray condition = i % 2 ? " (#match? @s \"odd\")" : " (#match? @s \"even\")";
        query += "((string) @s" + condition.repeated(10) + ")\n";
    }
    RSyntaxMap map(RSyntaxMap::kHighlight, fJson);
    int offset = 0;
    int type = 0;
    ASSERT_EQ(map.CreateMap(query.constData(), int(query.size()), &offset, &type), 0);
    ASSERT_EQ(map.fRules.size(), 70001u);
    EXPECT_EQ(map.fPatternRules[6999], 69991u);
    const QByteArray odd("odd");
    const QByteArray even("even");
    auto check = [&](int pattern, const QByteArray& text) {
        return map.CheckRegEx(pattern, 0, reinterpret_cast<const unsigned char*>(text.constData()), 0, text.size(), 0,
                              text.size(), 0);
    };
    EXPECT_EQ(check(6999, odd), 1);
    EXPECT_EQ(check(6999, even), 0);
    EXPECT_EQ(check(6998, even), 1);
    EXPECT_EQ(check(6998, odd), 0);
    EXPECT_EQ(check(3, odd), 1);
}

// ---- building the maps of a definition ----

class ErrorPositions : public RSyntaxDocuments
{
public:
    bool ReadOpenDocument(const QString&, QByteArray*) override { return false; }
    bool ShowErrorPosition(const QString& fileName, qint64 offset, qint64* line, int* column) override
    {
        shown << QStringLiteral("%1@%2").arg(R_GetBaseName(fileName)).arg(offset);
        *line = 2;
        *column = 5;
        return true;
    }
    QStringList shown;
};

TEST_F(SyntaxQueryMaps, AHighlightOnlyDefinitionBuildsOnlyTheHighlightMap)
{
    RSyntax* cpp = WithDefinition("cpp", "; comment\n(identifier) @variable\n(comment) @comment\n");
    ASSERT_NE(cpp, nullptr);
    ASSERT_EQ(cpp->CreateMaps(), 0);
    ASSERT_NE(cpp->fHighlightMap, nullptr);
    EXPECT_EQ(cpp->fHighlightMap->MapCaptureToStyle(1), R_FindSyntaxStyle(QStringLiteral("comment")));
    EXPECT_EQ(cpp->fHighlightMap->MapCaptureToStyle(0), R_FindSyntaxStyle(QStringLiteral("variable")));
    EXPECT_EQ(cpp->fInjectionMap, nullptr);
    EXPECT_EQ(cpp->fMatchMap, nullptr);
    EXPECT_EQ(cpp->fFoldMap, nullptr);
    EXPECT_EQ(cpp->fNeedRebuild.load(), 0);
    EXPECT_TRUE(Warnings().isEmpty());
}

TEST_F(SyntaxQueryMaps, AQueryErrorStopsTheBuildAndIsReportedOnce)
{
    const QByteArray text = "(identifier) @variable\n)\n#section match\n(compound_statement) @match\n";
    RSyntax* cpp = WithDefinition("cpp", text);
    ASSERT_EQ(cpp->CreateMaps(), 0);
    ASSERT_NE(cpp->fHighlightMap, nullptr);
    EXPECT_EQ(cpp->fHighlightMap->fQuery, nullptr);
    EXPECT_EQ(cpp->fHighlightMap->MapCaptureToStyle(0), -1);
    EXPECT_EQ(cpp->fMatchMap, nullptr);
    EXPECT_EQ(Warnings(), QStringList{"Error in syntax 'cpp.syntaxzyq' at byte 23: Syntax error."});
    // Not rebuilt at the next use...
    EXPECT_EQ(cpp->CreateMaps(), 0);
    EXPECT_EQ(Warnings().size(), 1);
    // ...until asked to, or the styles change.
    cpp->SetNeedRebuild(1);
    EXPECT_EQ(cpp->CreateMaps(), 0);
    cpp->ApplyStyles();
    EXPECT_EQ(cpp->CreateMaps(), 0);
    EXPECT_EQ(Warnings().size(), 3);
}

TEST_F(SyntaxQueryMaps, AnErrorInALaterSectionIsPlacedInTheFileAndInAnOpenView)
{
    const QByteArray text = "(identifier) @variable\n#section match\n(nosuchnode) @match\n";
    RSyntax* cpp = WithDefinition("cpp", text);
    ErrorPositions positions;
    R_SetSyntaxDocuments(&positions);
    ASSERT_EQ(cpp->CreateMaps(), 0);
    const qint64 at = text.indexOf("nosuchnode");
    EXPECT_EQ(positions.shown, QStringList{QStringLiteral("cpp.syntaxzyq@%1").arg(at)});
    EXPECT_EQ(Warnings(), QStringList{"Error in syntax 'cpp.syntaxzyq' at line 2(5): Node type error."});
    EXPECT_NE(cpp->fHighlightMap->fQuery, nullptr);
    ASSERT_NE(cpp->fMatchMap, nullptr);
    EXPECT_EQ(cpp->fMatchMap->fQuery, nullptr);
    EXPECT_EQ(cpp->fFoldMap, nullptr);
}

struct BadDefinitionCase
{
    const char* label;
    QByteArray text;
    int result;
    bool warned;
};

class SyntaxQueryMapsBadInput : public SyntaxFixture, public ::testing::WithParamInterface<BadDefinitionCase>
{
};

TEST_P(SyntaxQueryMapsBadInput, GivesAWarningOrNoMapNeverACrash)
{
    const BadDefinitionCase& c = GetParam();
    RSyntax* json = WithDefinition("json", c.text);
    EXPECT_EQ(json->CreateMaps(), c.result);
    EXPECT_EQ(!Warnings().isEmpty(), c.warned) << Warnings().join('\n').toStdString();
    if (c.result < 0) {
        EXPECT_EQ(json->fHighlightMap, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , SyntaxQueryMapsBadInput,
    ::testing::Values(BadDefinitionCase{"OnlyAnOpenParenthesis", "(", 0, true},
                      BadDefinitionCase{"NulByte", QByteArray("(string) @string\n\0(number) @number\n", 35), 0, true},
                      BadDefinitionCase{"TwentyMegabytes", QByteArray(20 * 1024 * 1024, ';'), -1, false},
                      BadDefinitionCase{"Empty", "", 0, false}),
    [](const ::testing::TestParamInfo<BadDefinitionCase>& info) { return std::string(info.param.label); });

TEST_F(SyntaxQueryMaps, AnUnreadableDefinitionIsTriedAgainWithoutAMessage)
{
    RSyntax* go = R_SyntaxList().FindSyntax(18);
    ASSERT_EQ(go->InstallSyntax(), 0);
    ASSERT_TRUE(QFile::remove(SyntaxDir() + QStringLiteral("/go.syntaxzyq")));
    EXPECT_EQ(go->CreateMaps(), -1);
    EXPECT_EQ(go->fNeedRebuild.load(), 1);
    EXPECT_EQ(go->fHighlightMap, nullptr);
    EXPECT_TRUE(Warnings().isEmpty());
    EXPECT_EQ(go->InstallSyntaxFile(), 1);
    EXPECT_EQ(go->CreateMaps(), 0);
    EXPECT_NE(go->fHighlightMap, nullptr);
}

// While one caller builds, a second (painting) gives up at once and builds nothing; a third (the parse thread)
// waits for the build and uses its maps.
TEST_F(SyntaxQueryMaps, OfThreeBuildersOneBuildsOneGivesUpAtOnceAndOneWaitsForItsMaps)
{
    RSyntax* go = R_SyntaxList().FindSyntax(18);
    ASSERT_EQ(go->InstallSyntax(), 0);
    HeldDefinitionRead held;
    R_SetSyntaxDocuments(&held);
    std::future<int> first = std::async(std::launch::async, [go] { return go->CreateMaps(); });
    held.inside.get_future().wait();
    const int second = std::async(std::launch::async, [go] { return go->CreateMaps(); }).get();
    std::future<int> waiting = std::async(std::launch::async, [go] {
        const int result = go->CreateMaps(1);
        std::shared_lock lock(*go->fLock);
        return result == 0 && go->fHighlightMap ? 0 : -1;
    });
    // It cannot end before the build does; one that gave up would.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    held.release.set_value();
    EXPECT_EQ(second, -1);
    EXPECT_EQ(first.get(), 0);
    EXPECT_EQ(waiting.get(), 0);
    EXPECT_EQ(held.reads.load(), 1) << "a caller that did not build read the definition";
    EXPECT_NE(go->fHighlightMap, nullptr);
    EXPECT_EQ(go->CreateMaps(), 0);
    R_SetSyntaxDocuments(nullptr);
}

} // namespace
