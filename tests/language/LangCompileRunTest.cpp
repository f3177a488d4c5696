#include "EExitException.h"
#include "ERuntimeError.h"
#include "RAppGlobals.h"
#include "RNode.h"
#include "RProgress.h"
#include "RQuickList.h"
#include "RVariable.h"
#include "TemplateTestDriver.h"

#include <functional>
#include <new>
#include <stdexcept>
#include <thread>

// The run cycle around the walkers: Start, Execute and ExecuteVariable with stand-in walkers installed through the
// run hooks, on program nodes built by hand.

namespace {

// What the stand-in walkers do; each test sets what it needs.
std::function<void(RCompile*, _node*)> sStatement;
std::function<void(RCompile*, _node*, RVariant*, int)> sEvaluate;
std::function<void(RCompile*, RVariable*, int)> sLoadChildren;

class ScopedRunHooks
{
public:
    ScopedRunHooks() : saved(gCompileRunHooks)
    {
        gCompileRunHooks.doStatement = [](RCompile* compile, _node* statements) {
            if (sStatement)
                sStatement(compile, statements);
        };
        gCompileRunHooks.evaluate = [](RCompile* compile, _node* expression, RVariant* value, int asReference) {
            if (sEvaluate)
                sEvaluate(compile, expression, value, asReference);
        };
        gCompileRunHooks.loadVariableChildren = [](RCompile* compile, RVariable* variable, int checkSize) {
            if (sLoadChildren)
                sLoadChildren(compile, variable, checkSize);
        };
    }
    ~ScopedRunHooks()
    {
        gCompileRunHooks = saved;
        sStatement = nullptr;
        sEvaluate = nullptr;
        sLoadChildren = nullptr;
    }

private:
    RCompileRunHooks saved;
};

class RunCycle : public ::testing::Test
{
protected:
    void SetUp() override { driver.SetData(QByteArray(1000, 'x')); }

    // The state Compile leaves for a template (or script) on the driver's document, without any program yet.
    void Prepare(int isScript = 0)
    {
        compile.FreeNodes();
        FakeDocument* document = driver.OpenDocument();
        compile.targetDocument = document;
        compile.targetFile = document->file;
        compile.templateDocument = isScript ? nullptr : document;
        compile.scriptMode = isScript ? 1 : 0;
    }

    _node* Program(int line, bool expression)
    {
        _node* program = compile.NewNode();
        program->kind = NODE_PROGRAM;
        _node* child = compile.NewNode();
        child->kind = expression ? NODE_CONSTANT : NODE_STATEMENT;
        R_SetNodeLine(child, line);
        R_SetNodeLine(program, line);
        (expression ? program->right : program->left) = child;
        return program;
    }

    RVariable* AddVariable(const char* name)
    {
        if (!compile.variables)
            compile.variables = std::make_unique<RQuickList>();
        auto* variable = new RVariable;
        variable->name = name;
        compile.variables->Add(variable->name.c_str(), variable, true);
        return variable;
    }

    TemplateTestDriver driver;
    RCompile& compile = driver.compile;
    ScopedRunHooks hooks;
};

struct EndCase
{
    const char* name;
    std::function<void(RCompile*, _node*)> body;
    int startResult;
    int executeVariableResult;
    bool internalError; // reported as an internal failure
};

const EndCase kEndCases[] = {
    {"normal end", [](RCompile*, _node*) {}, 0, 0, false},
    {"run-time error", [](RCompile* c, _node* n) { c->RuntimeError(n, "%s", "Divide by zero."); }, -2, -2, false},
    {"exit built-in", [](RCompile*, _node*) { throw EExitException(); }, 0, -2, false},
    {"out of memory", [](RCompile*, _node*) { throw std::bad_alloc(); }, -3, -3, true},
    {"library exception", [](RCompile*, _node*) { throw std::runtime_error("x"); }, -3, -3, true},
    {"foreign exception", [](RCompile*, _node*) { throw 7; }, -3, -3, true},
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunEnds : public RunCycle, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(RunEnds, StartMapsTheEndAndLeavesTheRunIdle)
{
    Prepare();
    Program(3, false);
    int depthInside = -1;
    Rint64 totalInside = -1;
    int runningInside = -1;
    sStatement = [&](RCompile* c, _node* n) {
        depthInside = gProgressMain->depth;
        totalInside = gProgressMain->total;
        runningInside = c->running;
        GetParam().body(c, n);
    };
    gExitCode = 0;
    const int result = compile.Start();

    EXPECT_EQ(GetParam().startResult, result);
    EXPECT_EQ(result, compile.startResult);
    EXPECT_EQ(1, runningInside);
    EXPECT_EQ(0, compile.running);
    EXPECT_EQ(1, compile.finished);
    // A template on a document counts its file's bytes.
    EXPECT_EQ(1, depthInside);
    EXPECT_EQ(1000, totalInside);
    EXPECT_EQ(0, gProgressMain->depth);
    // With boxes suppressed, an internal failure shows up as the error exit code.
    EXPECT_EQ(GetParam().internalError ? -100 : 0, gExitCode);
    if (GetParam().startResult == -2) {
        EXPECT_TRUE(driver.receiver.PlainOutput().contains(QStringLiteral("*ERROR Line 3: Divide by zero.")))
            << driver.receiver.PlainOutput().toStdString();
    }
}

TEST_P(RunEnds, ExecuteVariableMapsTheEndAndRestoresTheRun)
{
    Prepare();
    Program(2, false);
    RVariable* target = AddVariable("header");
    sLoadChildren = [](RCompile* c, RVariable*, int) { GetParam().body(c, nullptr); };
    sStatement = [](RCompile* c, _node* n) { GetParam().body(c, n); };
    const int scriptModeBefore = compile.scriptMode;
    const Rint64 positionBefore = compile.position = 77;

    struct Call
    {
        RVariable* variable;
        int kind;
        const char* failure;
    } calls[] = {
        {target, 0, "An error occurred executing variable 'header'."},
        {nullptr, 2, "An error occurred executing the inspector template."},
    };
    for (const Call& call : calls) {
        driver.window.statusMessages.clear();
        EXPECT_EQ(GetParam().executeVariableResult,
                  compile.ExecuteVariable(call.variable, driver.Document(), call.kind))
            << "kind " << call.kind;
        EXPECT_EQ(0, compile.running);
        EXPECT_EQ(nullptr, compile.loadTarget);
        EXPECT_EQ(0, compile.inspectorRun);
        EXPECT_EQ(scriptModeBefore, compile.scriptMode);
        EXPECT_EQ(positionBefore, compile.position);
        EXPECT_EQ(0, gProgressMain->depth);
        EXPECT_EQ(1, gProgressMain->enabled);
        EXPECT_EQ(GetParam().internalError, driver.window.statusMessages.contains(QString::fromLatin1(call.failure)))
            << driver.window.statusMessages.join(QStringLiteral(" | ")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(LangCompileRun, RunEnds, ::testing::ValuesIn(kEndCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ' || c == '-')
            c = '_';
    return name;
});

using LangCompileRun = RunCycle;

TEST_F(LangCompileRun, ScriptRunsCountNoBytes)
{
    Prepare(1);
    Program(1, false);
    Rint64 totalInside = -1;
    sStatement = [&](RCompile*, _node*) { totalInside = gProgressMain->total; };
    EXPECT_EQ(0, compile.Start());
    EXPECT_EQ(0, totalInside);
}

TEST_F(LangCompileRun, ExpressionProgramsWriteTheirResultOnlyWhenAsked)
{
    Prepare();
    Program(1, true);
    int asReference = -1;
    sEvaluate = [&](RCompile*, _node*, RVariant* value, int reference) {
        asReference = reference;
        *value = RVariant(4, 10);
    };
    struct Case
    {
        int calculatorRun;
        int watchRun;
        const char* output;
        bool hasValue;
        int asReference;
    } cases[] = {
        {1, 0, "Result = 10 [Ah]\n", true, 0},
        // A watch keeps the value (as a reference) and says nothing.
        {1, 1, "", true, 1},
        // A template evaluates a lone expression and drops it.
        {0, 0, "", false, 0},
    };
    for (const Case& c : cases) {
        driver.receiver.log.clear();
        compile.returnValue.reset();
        compile.calculatorRun = c.calculatorRun;
        compile.watchRun = c.watchRun;
        EXPECT_EQ(0, compile.Start());
        EXPECT_EQ(QString::fromLatin1(c.output), driver.receiver.PlainOutput()) << c.calculatorRun << c.watchRun;
        EXPECT_EQ(c.hasValue, compile.returnValue != nullptr);
        EXPECT_EQ(c.asReference, asReference);
        int value = 0;
        EXPECT_EQ(c.hasValue ? 0 : -1, compile.GetReturnValInteger(&value));
        EXPECT_EQ(c.hasValue ? 10 : 0, value);
    }
}

TEST_F(LangCompileRun, ExecuteStepsThroughProgramNodes)
{
    Prepare();
    _node* first = Program(1, true);
    compile.NewNode()->kind = NODE_STATEMENT; // not a program: skipped
    _node* second = Program(2, false);
    std::vector<_node*> run;
    sEvaluate = [&](RCompile*, _node* expression, RVariant*, int) { run.push_back(expression); };
    sStatement = [&](RCompile*, _node* statements) { run.push_back(statements); };

    _node* at = nullptr;
    compile.Execute(0, &at);
    EXPECT_EQ(first, at);
    compile.Execute(0, &at);
    EXPECT_EQ(second, at);
    compile.Execute(0, &at);
    EXPECT_EQ(nullptr, at);
    EXPECT_EQ((std::vector<_node*>{first->right, second->left}), run);

    // Without a node argument only the first program runs.
    run.clear();
    compile.Execute(0, nullptr);
    EXPECT_EQ(std::vector<_node*>{first->right}, run);
}

TEST_F(LangCompileRun, ExecuteVariableRefusesWhileAnotherRunIsBusy)
{
    Prepare();
    Program(1, false);
    int calls = 0;
    sStatement = [&](RCompile*, _node*) { ++calls; };
    compile.running = 1;
    EXPECT_EQ(0, compile.ExecuteVariable(nullptr, driver.Document(), 2));
    EXPECT_EQ(0, calls);
    EXPECT_EQ(1, compile.running);

    // Paused at a breakpoint, it runs and gives the paused run its state back.
    compile.paused = 1;
    compile.scriptMode = 1;
    EXPECT_EQ(0, compile.ExecuteVariable(nullptr, driver.Document(), 2));
    EXPECT_EQ(1, calls);
    EXPECT_EQ(1, compile.running);
    EXPECT_EQ(1, compile.scriptMode);
    compile.paused = 0;
    compile.running = 0;
}

TEST_F(LangCompileRun, ExecuteVariableWaitsOutARunOnTheInterpreterThread)
{
    Prepare();
    Program(1, false);
    RVariable* target = AddVariable("late");
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};
    sStatement = [&](RCompile*, _node*) {
        inside = true;
        while (!release)
            std::this_thread::yield();
    };
    int loads = 0;
    sLoadChildren = [&](RCompile*, RVariable*, int) { ++loads; };

    int result = -99;
    std::thread interpreter([&] { result = compile.Start(); });
    while (!inside)
        std::this_thread::yield();
    EXPECT_EQ(0, compile.ExecuteVariable(target, driver.Document(), 0));
    EXPECT_EQ(0, loads);
    release = true;
    interpreter.join();
    EXPECT_EQ(0, result);

    EXPECT_EQ(0, compile.ExecuteVariable(target, driver.Document(), 0));
    EXPECT_EQ(1, loads);
}

TEST_F(LangCompileRun, ExecuteVariableSetsTheKindAndQuietsInspectors)
{
    Prepare();
    RVariable* target = AddVariable("s");
    driver.Document()->endian = 1;
    struct Seen
    {
        int inspectorRun, bookmarkRun, calculatorRun, watchRun, scriptMode, bigEndian, progressEnabled, depth;
        RVariable* loadTarget;
    } seen{};
    sLoadChildren = [&](RCompile* c, RVariable* variable, int checkSize) {
        EXPECT_EQ(1, checkSize);
        seen = {c->inspectorRun, c->bookmarkRun,         c->calculatorRun,     c->watchRun,  c->scriptMode,
                c->bigEndian,    gProgressMain->enabled, gProgressMain->depth, c->loadTarget};
        EXPECT_EQ(variable, c->loadTarget);
    };
    struct Case
    {
        int kind;
        Seen expected;
    } cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 1, 1, target}},
        {1, {0, 0, 1, 0, 0, 0, 1, 1, target}},
        // Only the inspector takes the document's byte order; inspector and bookmark runs show no progress.
        {2, {1, 0, 0, 0, 0, 1, 0, 0, target}},
        {3, {1, 1, 0, 0, 0, 0, 0, 0, target}},
        {4, {0, 0, 0, 1, 0, 0, 1, 1, target}},
    };
    for (const Case& c : cases) {
        compile.bigEndian = 0;
        compile.scriptMode = 1;
        EXPECT_EQ(0, compile.ExecuteVariable(target, driver.Document(), c.kind));
        const Seen& e = c.expected;
        EXPECT_EQ(e.inspectorRun, seen.inspectorRun) << c.kind;
        EXPECT_EQ(e.bookmarkRun, seen.bookmarkRun) << c.kind;
        EXPECT_EQ(e.calculatorRun, seen.calculatorRun) << c.kind;
        EXPECT_EQ(e.watchRun, seen.watchRun) << c.kind;
        EXPECT_EQ(e.scriptMode, seen.scriptMode) << c.kind;
        EXPECT_EQ(e.progressEnabled, seen.progressEnabled) << c.kind;
        EXPECT_EQ(e.depth, seen.depth) << c.kind;
        EXPECT_EQ(e.loadTarget, seen.loadTarget) << c.kind;
        EXPECT_EQ(e.bigEndian, seen.bigEndian) << c.kind;
        EXPECT_EQ(1, compile.scriptMode);
    }
}

TEST_F(LangCompileRun, OnDemandStructureTakesItsSizeFromItsLastMember)
{
    Prepare();
    RVariable* target = AddVariable("record");
    target->start = 100;
    sLoadChildren = [](RCompile*, RVariable* variable, int) {
        variable->children = new RQuickList;
        for (Rint64 start : {100, 104, 110}) {
            auto* member = new RVariable;
            member->name = "m" + std::to_string(start);
            member->start = start;
            member->size = 4;
            member->parent = variable;
            variable->children->Add(member->name.c_str(), member, true);
        }
    };
    EXPECT_EQ(0, compile.ExecuteVariable(target, driver.Document(), 0));
    EXPECT_EQ(14, target->size);

    // A size the loader set stays.
    target->size = 50;
    for (int i = 0; i < target->children->GetCount(); i++)
        delete static_cast<RVariable*>(target->children->Get(i));
    delete target->children;
    target->children = nullptr;
    EXPECT_EQ(0, compile.ExecuteVariable(target, driver.Document(), 0));
    EXPECT_EQ(50, target->size);
}

TEST_F(LangCompileRun, WatchCompilesHandExecuteVariableToTheDebuggedCompile)
{
    RCompile watches;
    watches.watches.resize(1);
    RVariable* target = AddVariable("v");
    Prepare();
    Program(1, false);
    RCompile* seenBy = nullptr;
    sLoadChildren = [&](RCompile* c, RVariable*, int) { seenBy = c; };
    EXPECT_EQ(0, watches.ExecuteVariable(target, driver.Document(), 0));
    EXPECT_EQ(nullptr, seenBy);

    watches.parent = &compile;
    EXPECT_EQ(0, watches.ExecuteVariable(target, driver.Document(), 0));
    EXPECT_EQ(&compile, seenBy);
}

TEST_F(LangCompileRun, ProgressIsLeftAloneInsideAttachedFunctionsAndLoads)
{
    Prepare();
    _node* node = Program(4, false);
    gProgressMain->cancelState = 1;
    compile.loadTarget = AddVariable("x");
    EXPECT_NO_THROW(compile.UpdateProgress(node, 0));
    compile.loadTarget = nullptr;
    compile.customFunction = reinterpret_cast<RUserFunction*>(&node);
    EXPECT_NO_THROW(compile.UpdateProgress(node, 0));
    compile.customFunction = nullptr;
    gProgressMain->cancelState = 0;
}

TEST_F(LangCompileRun, CancelEndsTheRunAndKeepsWhatItMade)
{
    struct Case
    {
        int isScript;
        const char* status;
    } cases[] = {
        {0, "Template cancelled by user."},
        {1, "Script cancelled by user."},
    };
    for (const Case& c : cases) {
        Prepare(c.isScript);
        Program(5, false);
        sStatement = [this](RCompile* run, _node* statements) {
            AddVariable("made");
            run->UpdateProgress(statements, 100);
            RProgress::FindProgress()->cancelState = 1;
            run->UpdateProgress(statements, 0);
            ADD_FAILURE() << "the run went on after the cancel";
        };
        driver.receiver.log.clear();
        driver.window.statusMessages.clear();
        EXPECT_EQ(-2, compile.Start());
        EXPECT_TRUE(driver.window.statusMessages.contains(QString::fromLatin1(c.status)))
            << driver.window.statusMessages.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(driver.receiver.PlainOutput().contains(QStringLiteral("*ERROR Line 5: Cancelled by user.")))
            << driver.receiver.PlainOutput().toStdString();
        ASSERT_TRUE(compile.variables);
        EXPECT_NE(nullptr, compile.variables->Find("made"));
        EXPECT_EQ(0, compile.running);
        // A cancelled run does not wait for the window to show the error line.
        ASSERT_FALSE(driver.receiver.errorLines.empty());
        EXPECT_EQ(1, driver.receiver.errorLines.back().cancelled);
    }
}

TEST_F(LangCompileRun, BytesAdvanceTheProgress)
{
    Prepare();
    Program(1, false);
    Rint64 positionInside = -1;
    sStatement = [&](RCompile* run, _node* statements) {
        run->UpdateProgress(statements, 300);
        run->UpdateProgress(statements, 0);
        run->UpdateProgress(statements, 200);
        positionInside = gProgressMain->position;
    };
    EXPECT_EQ(0, compile.Start());
    EXPECT_EQ(500, positionInside);
}

} // namespace
