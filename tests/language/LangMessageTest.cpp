#include "ERuntimeError.h"
#include "MessageTestSupport.h"
#include "RProgress.h"
#include "RThemeColorNames.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <atomic>
#include <thread>

namespace {

// Main file lines 0-5, then inc.bt (included at main line 6) for its lines 0-4, then main again from line 7.
void LoadIncludeMap(RCompile& compile)
{
    compile.includeFiles.resize(2);
    compile.includeFiles[0].fileName = compile.fileName;
    compile.includeFiles[1].fileName = QStringLiteral("inc.bt");
    compile.includeFiles[1].parentIndex = 0;
    compile.includeFiles[1].mainLine = 6;
    for (int i = 0; i < 6; ++i)
        compile.lineMap.push_back({i, 0});
    for (int i = 0; i < 5; ++i)
        compile.lineMap.push_back({i, 1});
    compile.lineMap.push_back({7, 0});
}

// Preprocessed line whose map entry is (3, include 1).
constexpr int kIncludeLine = 10;

TEST(LangMessageLineMap, MapsThroughTheEntryBeforeTheLine)
{
    RCompile compile;
    compile.fileName = QStringLiteral("main.bt");
    LoadIncludeMap(compile);
    struct Case
    {
        int line;
        int sourceLine;
        int fileIndex;
    } cases[] = {
        {1, 1, 0},
        {6, 6, 0},
        {7, 1, 1},
        {kIncludeLine, 4, 1},
        {12, 8, 0},
        // Outside the map: unchanged, main file.
        {0, 0, 0},
        {-3, -3, 0},
        {13, 13, 0},
    };
    for (const Case& c : cases) {
        int sourceLine = -99;
        int fileIndex = -99;
        compile.MapLine(c.line, &sourceLine, &fileIndex);
        EXPECT_EQ(sourceLine, c.sourceLine) << "line " << c.line;
        EXPECT_EQ(fileIndex, c.fileIndex) << "line " << c.line;
    }
}

using LangMessageErrors = MessageFixture;

TEST_F(LangMessageErrors, IncludeErrorNamesTheIncludeAndShowsBothLines)
{
    LoadIncludeMap(compile);
    compile.outputStart = 17;
    EXPECT_THROW(compile.RuntimeError(Node(kIncludeLine), "Bad value %d.", 5), ERuntimeError);

    EXPECT_EQ(receiver.PlainOutput(), QStringLiteral("*ERROR (inc.bt) Line 4: Bad value 5. \n\n"));
    const std::vector<ErrorLineRequest> expected = {
        {0, 0, QStringLiteral("main.bt"), 0, 0, 7, -1, false, 0},
        {1, 0, QStringLiteral("inc.bt"), 0, 1, 4, -1, true, 17},
    };
    EXPECT_EQ(receiver.errorLines, expected);
    EXPECT_EQ(receiver.flushes, 1);
}

TEST_F(LangMessageErrors, MessageFormsAndTheirColours)
{
    LoadIncludeMap(compile);
    struct Case
    {
        int line;
        int column;
        QString text;
        QString expected;
    } cases[] = {
        {2, -1, "Oops.", "*ERROR Line 2: Oops."},
        {2, 5, "Oops.", "*ERROR Line 2(5): Oops."},
        {kIncludeLine, 3, "Oops.", "*ERROR (inc.bt) Line 4(3): Oops."},
        {0, -1, "parse error", "*ERROR Line 0: Syntax error."},
        // Only the parser's own text is renamed.
        {1, -1, "parse error here", "*ERROR Line 1: parse error here"},
    };
    for (const Case& c : cases) {
        receiver.log.clear();
        compile.ParseError(c.line, c.column, c.text);
        ASSERT_EQ(receiver.log.size(), 1u);
        const LogEntry& entry = receiver.log[0];
        EXPECT_EQ(entry.Plain(), c.expected + " \n\n");
        EXPECT_EQ(entry.html, 1);
        EXPECT_EQ(entry.show, 0) << "errors may show the panel";
        EXPECT_TRUE(entry.text.startsWith(
            QStringLiteral("<span style=\"background-color:") + R_GetThemeColorName(kThemeColorErrorBack) +
            QStringLiteral(";\"><font color=\"") + R_GetThemeColorName(kThemeColorErrorText) + "\">"))
            << entry.text.toStdString();
    }
}

TEST_F(LangMessageErrors, ErrorWithoutNodeIsAtLineZero)
{
    EXPECT_THROW(compile.RuntimeError(nullptr, "%s", "No node."), ERuntimeError);
    EXPECT_EQ(receiver.PlainOutput(), QStringLiteral("*ERROR Line 0: No node. \n\n"));
    ASSERT_EQ(receiver.errorLines.size(), 1u);
    EXPECT_EQ(receiver.errorLines[0].line, 0);
}

TEST_F(LangMessageErrors, MessagesAreCutAndNeverUsedAsFormats)
{
    const QByteArray longText(5000, 'x');
    EXPECT_THROW(compile.RuntimeError(nullptr, "%s", longText.constData()), ERuntimeError);
    EXPECT_EQ(receiver.PlainOutput(), "*ERROR Line 0: " + QString(RCompile::kMessageLimit, 'x') + " \n\n");

    // Template text with conversions in it arrives as an argument and is printed as it stands.
    receiver.log.clear();
    compile.ParseError(Node(3), "Unknown name '%s'.", "%s%n%d");
    EXPECT_EQ(receiver.PlainOutput(), QStringLiteral("*ERROR Line 3: Unknown name '%s%n%d'. \n\n"));
    receiver.log.clear();
    compile.ParseError(4, -1, QStringLiteral("100% %1 %s"));
    EXPECT_EQ(receiver.PlainOutput(), QStringLiteral("*ERROR Line 4: 100% %1 %s \n\n"));
}

TEST_F(LangMessageErrors, WatchRunOnlyKeepsTheText)
{
    compile.watchRun = 1;
    try {
        compile.RuntimeError(Node(2), "Variable '%s' not found.", "x");
        FAIL() << "no throw";
    } catch (const ERuntimeError& e) {
        EXPECT_EQ(e.message, QStringLiteral("Variable 'x' not found."));
    }
    EXPECT_EQ(compile.parseError, QStringLiteral("Variable 'x' not found."));
    EXPECT_TRUE(receiver.log.empty());
    EXPECT_TRUE(receiver.errorLines.empty());
    EXPECT_EQ(receiver.flushes, 0);
}

TEST_F(LangMessageErrors, StartupMessageIsPrintedOnceBeforeTheFirstError)
{
    compile.startupMessage = QStringLiteral("Executing template 'main.bt' on 'a.bin'...<br>");
    compile.ParseError(Node(1), "%s", "First.");
    EXPECT_THROW(compile.RuntimeError(Node(2), "%s", "Second."), ERuntimeError);

    ASSERT_EQ(receiver.log.size(), 3u);
    EXPECT_EQ(receiver.log[0].text, QStringLiteral("Executing template 'main.bt' on 'a.bin'...<br>"));
    EXPECT_EQ(receiver.log[0].runStart, 1);
    EXPECT_EQ(receiver.log[0].show, -1);
    EXPECT_TRUE(receiver.log[1].Plain().startsWith("*ERROR Line 1: First."));
    EXPECT_EQ(receiver.log[1].runStart, 0);
    EXPECT_TRUE(receiver.log[2].Plain().startsWith("*ERROR Line 2: Second."));
    EXPECT_TRUE(compile.startupMessage.isEmpty());
}

TEST_F(LangMessageErrors, SizeofErrorIsReportedAtTheAskingNode)
{
    _node* asking = Node(9);
    compile.sizeofNode = asking;
    EXPECT_THROW(compile.RuntimeError(Node(4), "%s", "Inner failure."), ERuntimeError);
    EXPECT_EQ(receiver.PlainOutput(),
              QStringLiteral("*ERROR Line 9: An error occurred computing sizeof this struct or union. \n\n"));
}

TEST_F(LangMessageErrors, DebugAnswerStopsAndAttachedRunsAskNothing)
{
    receiver.debugAnswer = 1;
    EXPECT_THROW(compile.RuntimeError(Node(2), "%s", "Stop here."), ERuntimeError);
    EXPECT_EQ(window.statusMessages, QStringList{QStringLiteral("Stopped.")});

    // Errors of an inspector, on-demand or attached-function run show no error line.
    receiver.errorLines.clear();
    compile.inspectorRun = 1;
    EXPECT_THROW(compile.RuntimeError(Node(2), "%s", "Quiet."), ERuntimeError);
    EXPECT_TRUE(receiver.errorLines.empty());
}

TEST_F(LangMessageErrors, ThemeLookupReplacesTheDefaults)
{
    R_SetThemeColorNameHook(
        [](int index) { return index == kThemeColorErrorBack ? QStringLiteral("#123456") : QString(); });
    compile.ParseError(1, -1, QStringLiteral("x"));
    R_SetThemeColorNameHook(nullptr);
    ASSERT_EQ(receiver.log.size(), 1u);
    EXPECT_TRUE(receiver.log[0].text.contains("background-color:#123456;"));
    // An empty answer falls back to the fixed colour.
    EXPECT_TRUE(receiver.log[0].text.contains("color=\"" + R_GetThemeColorName(kThemeColorErrorText) + "\""));
}

// The interpreter thread blocks on each error-line request until the main thread's slot has run.
TEST_F(LangMessageErrors, InterpreterThreadWaitsForTheWindow)
{
    LoadIncludeMap(compile);
    std::atomic<bool> done{false};
    QEventLoop loop;
    std::thread worker([&] {
        try {
            compile.RuntimeError(Node(kIncludeLine), "%s", "Threaded.");
        } catch (const ERuntimeError&) {
        }
        done = true;
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    EXPECT_TRUE(done);
    ASSERT_EQ(receiver.errorLines.size(), 2u);
    EXPECT_EQ(receiver.errorLines[1].line, 4);
    EXPECT_EQ(receiver.PlainOutput(), QStringLiteral("*ERROR (inc.bt) Line 4: Threaded. \n\n"));
}

// A cancelled run still prints its errors but neither waits for the window nor offers to debug.
TEST_F(LangMessageErrors, CancelledRunPrintsWithoutWaiting)
{
    RProgress::CreateProgress();
    gProgressMain->cancelState = 1;
    LoadIncludeMap(compile);
    receiver.debugAnswer = 1;
    EXPECT_THROW(compile.RuntimeError(Node(kIncludeLine), "%s", "Cancelled by user."), ERuntimeError);
    RProgress::DestroyProgress();

    EXPECT_EQ(receiver.PlainOutput(), QStringLiteral("*ERROR (inc.bt) Line 4: Cancelled by user. \n\n"));
    const std::vector<ErrorLineRequest> expected = {
        {0, 0, QStringLiteral("main.bt"), 1, 0, 7, -1, false, 0},
        {1, 0, QStringLiteral("inc.bt"), 1, 1, 4, -1, false, 0},
    };
    EXPECT_EQ(receiver.errorLines, expected);
    EXPECT_TRUE(window.statusMessages.isEmpty());
}

using LangMessageWarnings = MessageFixture;

TEST_F(LangMessageWarnings, HundredWarningsThenOneNoticeThenSilence)
{
    for (int i = 1; i <= 102; ++i)
        compile.Warn(Node(i), RCompile::kWarnAlways, "Warning %d.", i);
    ASSERT_EQ(receiver.log.size(), 101u);
    EXPECT_EQ(receiver.log[99].Plain(), QStringLiteral("*WARNING Line 100: Warning 100. \n\n"));
    EXPECT_EQ(receiver.log[100].Plain(), QStringLiteral("*WARNING Line 101: Too many warnings to display. \n\n"));
    EXPECT_EQ(compile.warningCount, 102);
    EXPECT_TRUE(receiver.errorLines.empty());
}

TEST_F(LangMessageWarnings, SwitchedOffWarningsAreNeitherShownNorCounted)
{
    struct Case
    {
        int master;
        int mask;
        int kind;
        bool shown;
    } cases[] = {
        {1, 0x7F & ~2, RCompile::kWarnStringExpanded, false},
        {1, 0x7F & ~2, RCompile::kWarnEmptyStruct, true},
        {1, 0, RCompile::kWarnAlways, true},
        {0, 0x7F, RCompile::kWarnAlways, false},
        {0, 0x7F, RCompile::kWarnZeroArray, false},
    };
    for (const Case& c : cases) {
        gSettings->showCompileWarnings = c.master;
        gSettings->compileWarningMask = c.mask;
        receiver.log.clear();
        compile.warningCount = 0;
        compile.Warn(5, 0, c.kind, QStringLiteral("String was automatically expanded."));
        EXPECT_EQ(receiver.log.size(), c.shown ? 1u : 0u) << "kind " << c.kind << " master " << c.master;
        EXPECT_EQ(compile.warningCount, c.shown ? 1 : 0) << "kind " << c.kind << " master " << c.master;
    }
}

TEST_F(LangMessageWarnings, IncludeFormAndColours)
{
    LoadIncludeMap(compile);
    compile.ShowWarning(kIncludeLine, QStringLiteral("Empty structure."));
    ASSERT_EQ(receiver.log.size(), 1u);
    EXPECT_EQ(receiver.log[0].Plain(), QStringLiteral("*WARNING (inc.bt) Line 4: Empty structure. \n\n"));
    EXPECT_TRUE(receiver.log[0].text.startsWith(
        "</font><span style=\"background-color:" + R_GetThemeColorName(kThemeColorWarningBack) + ";\">"));
    EXPECT_TRUE(receiver.log[0].text.contains("</font></span><font color=\"" + R_GetThemeColorName(kThemeColorText) +
                                              "\"> \n"));
    EXPECT_EQ(receiver.flushes, 1);
}

TEST_F(LangMessageWarnings, OptimizeQuestionAnswers)
{
    struct Case
    {
        ScriptedAnswer answer;
        bool ends;
        bool questionOffAfter;
        QStringList help;
    } cases[] = {
        {{0, 0}, false, false, {}},
        {{0, 1}, false, true, {}},
        {{1, 0}, true, false, {}},
        {{4, 0}, true, false, {QStringLiteral("ArraysDuplicates#optimizing")}},
    };
    for (const Case& c : cases) {
        gSettings->compileWarningMask = 0x7F;
        receiver.answers = {c.answer};
        receiver.helpTopics.clear();
        receiver.questions.clear();
        compile.warningCount = 0;
        bool ended = false;
        try {
            compile.ShowOptimizeWarning(Node(3));
        } catch (const ERuntimeError&) {
            ended = true;
        }
        EXPECT_EQ(ended, c.ends) << "button " << c.answer.button;
        ASSERT_EQ(receiver.questions.size(), 1);
        EXPECT_TRUE(receiver.questions[0].startsWith("Warning: Template 'main.bt' has detected"));
        EXPECT_EQ(gSettings->GetShowCompileWarningType(RCompile::kWarnOptimizeQuestion) == 0, c.questionOffAfter);
        EXPECT_EQ(receiver.helpTopics, c.help);
    }
    // With the question switched off only the warning remains.
    gSettings->SetShowCompileWarningType(RCompile::kWarnOptimizeQuestion, 0);
    receiver.questions.clear();
    receiver.log.clear();
    compile.ShowOptimizeWarning(Node(3));
    EXPECT_TRUE(receiver.questions.isEmpty());
    ASSERT_EQ(receiver.log.size(), 1u);
    EXPECT_TRUE(receiver.log[0].Plain().contains("Optimizing array of structures may cause incorrect results."));
}

using LangMessageOutput = MessageFixture;

TEST_F(LangMessageOutput, FlagsReachThePanel)
{
    struct Case
    {
        int show;
        int flags;
        QString sent;
        int panelShow;
        int html;
        int runStart;
    } cases[] = {
        {0, 0, "a", -1, 0, 0},
        {1, 2, "a\n", 0, 0, 0},
        {1, 3, "a<br>\n", 0, 1, 0},
        {0, 9, "a", -1, 1, 1},
    };
    compile.scriptMode = 1;
    for (const Case& c : cases) {
        receiver.log.clear();
        compile.Output(c.show, c.flags, QStringLiteral("a"));
        ASSERT_EQ(receiver.log.size(), 1u);
        EXPECT_EQ(receiver.log[0].text, c.sent);
        EXPECT_EQ(receiver.log[0].show, c.panelShow);
        EXPECT_EQ(receiver.log[0].html, c.html);
        EXPECT_EQ(receiver.log[0].runStart, c.runStart);
        EXPECT_EQ(receiver.log[0].scriptMode, 1);
    }
}

// Opaque records of other layers stand in as tagged addresses; their names come from the hooks.
RVariable* const kVariable = reinterpret_cast<RVariable*>(0x1000);
RUserFunction* const kNamedFunction = reinterpret_cast<RUserFunction*>(0x2000);
RUserFunction* const kExpression = reinterpret_cast<RUserFunction*>(0x3000);
RVariableView* const kRow = reinterpret_cast<RVariableView*>(0x4000);

TEST_F(LangMessageOutput, SpecialRunsRouteToTheStatusBar)
{
    gCompileNameHooks.variableName = [](const RVariable*) { return QStringLiteral("hdr"); };
    gCompileNameHooks.functionName = [](const RUserFunction* f) {
        return f == kNamedFunction ? QStringLiteral("ReadName") : QString();
    };
    gCompileNameHooks.rowViewName = [](const RVariableView*) { return QStringLiteral("hdr.size"); };
    struct Case
    {
        const char* name;
        int inspector, bookmark;
        RVariable* target;
        RUserFunction* function;
        RVariableView* row;
        int show, flags;
        QString status; // empty: none
        bool panel;
    } cases[] = {
        {"inspector", 1, 0, nullptr, nullptr, nullptr, 1, 0, "Inspector template: first", false},
        {"inspector bookmark", 1, 1, nullptr, nullptr, nullptr, 1, 0, "", true},
        {"bookmark", 1, 1, kVariable, nullptr, nullptr, 1, 0, "Defining bookmark 'hdr': first", false},
        {"define echo", 0, 0, kVariable, nullptr, nullptr, 1, 4, "Defining variable 'hdr': first", true},
        {"define", 0, 0, kVariable, nullptr, nullptr, 1, 0, "", true},
        {"row function", 0, 0, nullptr, kNamedFunction, kRow, 1, 4, "Function 'ReadName' for 'hdr.size': first", false},
        {"row expression quiet", 0, 0, nullptr, kExpression, kRow, 0, 4, "Expression for 'hdr.size': first", true},
        {"function", 0, 0, nullptr, kNamedFunction, nullptr, 0, 4, "Function 'ReadName': first", true},
        {"expression shown", 0, 0, nullptr, kExpression, nullptr, 1, 4, "", true},
        {"expression", 0, 0, nullptr, kExpression, nullptr, 0, 4, "Expression: first", true},
    };
    for (const Case& c : cases) {
        compile.inspectorRun = c.inspector;
        compile.bookmarkRun = c.bookmark;
        compile.loadTarget = c.target;
        compile.customFunction = c.function;
        compile.functionRow = c.row;
        receiver.log.clear();
        window.statusWarnings.clear();
        compile.Output(c.show, c.flags | RCompile::kOutputHtml, QStringLiteral("<b>first</b>\nsecond"));
        EXPECT_EQ(window.statusWarnings, c.status.isEmpty() ? QStringList() : QStringList{c.status}) << c.name;
        EXPECT_EQ(!receiver.log.empty(), c.panel) << c.name;
        if (!receiver.log.empty()) {
            EXPECT_TRUE(receiver.log[0].text.startsWith("<b>first</b>\nsecond")) << c.name;
        }
    }
    gCompileNameHooks = {};
}

} // namespace
