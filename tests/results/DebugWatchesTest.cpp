#include "DebugRunFixture.h"
#include "RDebugHint.h"
#include "RVariable.h"

#include <QStringList>
#include <cstring>
#include <memory>
#include <vector>

// Watches, hints and call-stack texts evaluated on the main thread against a run stopped on the interpreter thread.

namespace {

const char kWatched[] = "struct HDR { int x; int y; };\n"                               // 1
                        "local HDR hdr;\n"                                              // 2
                        "hdr.x = 3;\n"                                                  // 3
                        "int Twice(int a, string s) {\n"                                // 4
                        "    local int twiceLocal = a + 100;\n"                         // 5
                        "    return a * 2;\n"                                           // 6
                        "}\n"                                                           // 7
                        "int x = 5;\n"                                                  // 8
                        "int n = 0;\n"                                                  // 9
                        "x = Twice(x, \"abc\");\n"                                      // 10
                        "x = Twice(x, \"0123456789012345678901234567890123456789\");\n" // 11
                        "n = x;\n";                                                     // 12

class DebugWatches : public DebugRunFixture
{
protected:
    // The watch compile as the watches panel makes it: one variable per expression, compiled against the run.
    std::unique_ptr<RCompile> WatchCompile(const QStringList& expressions)
    {
        auto watches = std::make_unique<RCompile>();
        for (const QString& expression : expressions)
            watches->AddWatch(expression);
        watches->Compile(QStringLiteral("Watches"), 1, QString(), driver.compile.targetDocument, &driver.compile, 0,
                         driver.compile.permissions, 4, QStringList(), 0, 0, 0, 0);
        return watches;
    }

    static QStringList Values(RCompile& watches)
    {
        QStringList values;
        for (int i = 0; i < watches.GetNumWatches(); ++i)
            values << watches.GetWatch(i)->value;
        return values;
    }

    // Runs the source with a breakpoint on the 0-based line; at each stop, check runs on the main thread.
    void StopAt(const char* source, Rint64 line, const std::function<void()>& check)
    {
        ASSERT_NO_FATAL_FAILURE(Compile(source));
        FileBreakpoints()->SetBreakpoint(line);
        onStop = [check](int) { check(); };
        Start(RBreakpointControl::kRun);
    }
};

TEST_F(DebugWatches, TextsOfEachKindOfResult)
{
    QStringList values;
    int status = 1;
    StopAt(kWatched, 8, [&] {
        auto watches = WatchCompile({QStringLiteral("x + 5"), QStringLiteral("x +* 2"), QStringLiteral("hdr.x"),
                                     QStringLiteral("x / n"), QStringLiteral("Exit(3)"), QStringLiteral("(x + 1"),
                                     QString(10000, QLatin1Char('x')), QStringLiteral("x * 3")});
        status = watches->ExecuteWatches(&driver.compile);
        values = Values(*watches);
    });
    ASSERT_EQ(values.size(), 8);
    EXPECT_EQ(values[0], QStringLiteral("10 [Ah]"));
    EXPECT_TRUE(values[1].startsWith(QLatin1Char('(')) && values[1].endsWith(QLatin1Char(')')))
        << values[1].toStdString();
    EXPECT_EQ(values[2], QString()) << "a variable shows as itself, not as text";
    EXPECT_TRUE(values[3].startsWith(QLatin1Char('(')) && values[3].size() > 2) << values[3].toStdString();
    EXPECT_TRUE(values[4].startsWith(QLatin1Char('('))) << values[4].toStdString();
    EXPECT_TRUE(values[5].startsWith(QLatin1Char('('))) << values[5].toStdString();
    EXPECT_TRUE(values[6].startsWith(QLatin1Char('('))) << "an unknown name of 10,000 characters";
    EXPECT_EQ(values[7], QStringLiteral("15 [Fh]")) << "watches after failures keep their own results";
    EXPECT_EQ(status, 0) << "the status of the last watch";
    EXPECT_EQ(driver.compile.GetVariable(2)->value->data.i, 20) << "the debugged run went on normally";
}

TEST_F(DebugWatches, WithoutAStoppedRunNothingIsEvaluated)
{
    ASSERT_NO_FATAL_FAILURE(Compile(kWatched));
    RCompile watches;
    watches.AddWatch(QStringLiteral("x + 5"));
    watches.AddWatch(QStringLiteral("x = 7"));
    watches.Compile(QStringLiteral("Watches"), 1, QString(), nullptr, nullptr, 0, 0, 4, QStringList(), 0, 0, 0, 0);
    EXPECT_EQ(watches.ExecuteWatches(nullptr), 0);
    EXPECT_EQ(Values(watches),
              QStringList({QStringLiteral("(debug not active)"), QStringLiteral("(debug not active)")}));
}

TEST_F(DebugWatches, ANestedEvaluationIsRefused)
{
    RCompile watches;
    watches.watchExecuting = 1;
    EXPECT_EQ(watches.ExecuteWatches(nullptr), -1);
}

const char kFactorial[] = "int Fact(int k) {\n"               // 1
                          "    if (k > 1)\n"                  // 2
                          "        return k * Fact(k - 1);\n" // 3
                          "    return 1;\n"                   // 4
                          "}\n"                               // 5
                          "int r = Fact(2);\n";               // 6

// An outer frame chosen in the call stack makes its locals the ones watches see.
TEST_F(DebugWatches, TheChosenFrameDecidesWhichLocalIsSeen)
{
    QStringList seen;
    StopAt(kFactorial, 3, [&] {
        auto watches = WatchCompile({QStringLiteral("k")});
        for (int frame : {-1, 0, 1}) {
            driver.compile.SetCallStackIndex(frame);
            watches->ExecuteWatches(&driver.compile);
            seen << watches->ReadVariableView(watches->BuildVariableViews(0, 1, 1, 0), 0, nullptr, 0);
        }
        driver.compile.SetCallStackIndex(-1);
    });
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(seen, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(driver.compile.GetVariable(0)->value->data.i, 2) << "the run's own scope came back";
}

// Call-stack texts of the stopped run, as the call stack panel lists them.
class DebugCallStack : public DebugWatches
{
};

TEST_F(DebugCallStack, TextsOfEachStop)
{
    std::vector<QStringList> frames;
    StopAt(kWatched, 4, [&] {
        QStringList texts;
        for (int i = 0; i < driver.compile.GetCallStackSize(); ++i)
            texts << driver.compile.GetCallStackText(i);
        frames.push_back(texts);
    });
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], QStringList{QStringLiteral("Twice( int a=5, string s='abc' )")});
    EXPECT_EQ(frames[1], QStringList{QStringLiteral("Twice( int a=10, string s )")}) << "a long string is left out";
}

TEST_F(DebugCallStack, TheMainProgramHasNoFrames)
{
    int depth = -1;
    StopAt(kWatched, 8, [&] { depth = driver.compile.GetCallStackSize(); });
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(driver.compile.GetCallStackText(0), QString());
}

// Hints: what the mouse rests over, evaluated without side effects.
TEST_F(DebugWatches, HintsShowValuesButNeverChangeTheRun)
{
    struct Case
    {
        const char* expression;
        bool fromSelection;
        const char* expected; // null: any non-empty text
    };
    const std::vector<Case> cases = {
        {"x", false, "int x = 5"},
        {"hdr.x", false, "int hdr.x = 3"},
        {"12", false, ""},
        {"Twice", false, ""},
        {"sizeof(hdr)", true, nullptr},
        {"Twice(1, \"a\")", true, ""},
        {"x = 0", true, ""},
        {"n++", true, ""},
        {"x == 5", true, nullptr},
        {"x <<= 1", true, ""},
    };
    std::vector<QString> hints;
    StopAt(kWatched, 8, [&] {
        RDebugHint hint;
        for (const Case& c : cases)
            hints.push_back(hint.Evaluate(&driver.compile, driver.compile.targetDocument,
                                          QString::fromLatin1(c.expression), c.fromSelection));
    });
    ASSERT_EQ(hints.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].expression);
        if (cases[i].expected)
            EXPECT_EQ(hints[i], QString::fromLatin1(cases[i].expected));
        else
            EXPECT_FALSE(hints[i].isEmpty());
    }
    EXPECT_EQ(driver.compile.GetVariable(2)->value->data.i, 20) << "x was not changed by a hint";
}

// Resting twice over the same expression evaluates it once.
TEST_F(DebugWatches, AHintIsEvaluatedOncePerExpression)
{
    QString first;
    QString second;
    QString afterChange;
    StopAt(kWatched, 8, [&] {
        RDebugHint hint;
        first = hint.Evaluate(&driver.compile, nullptr, QStringLiteral("x + 1"), true);
        driver.compile.GetVariable(1)->value->data.i = 50;
        second = hint.Evaluate(&driver.compile, nullptr, QStringLiteral("x + 1"), true);
        hint.ClearCache();
        afterChange = hint.Evaluate(&driver.compile, nullptr, QStringLiteral("x + 1"), true);
        driver.compile.GetVariable(1)->value->data.i = 5;
    });
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(second, first);
    EXPECT_NE(afterChange, first);
}

TEST(DebugWatchesHintText, IdentifiersUnderTheMouse)
{
    struct
    {
        const char* line;
        int position;
        bool found;
        const char* expression;
    } cases[] = {
        {"y = a[i].b.c;", 9, true, "a[i].b"},
        {"y = hdr . x + 1;", 10, true, "hdr . x"},
        {"y = 123;", 5, false, ""},
        {"y = x;", 3, false, ""},
        {"x", 0, true, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        int start = -1;
        int end = -1;
        const int length = int(std::strlen(c.line));
        EXPECT_EQ(RDebugHint::LocateComplexIdentifier(c.line, length, c.position, &start, &end), c.found);
        if (c.found) {
            EXPECT_EQ(QByteArray(c.line + start, end - start), QByteArray(c.expression));
        }
    }
}

TEST(DebugWatchesHintText, OnlySideEffectFreeExpressionsAreEvaluated)
{
    struct
    {
        const char* text;
        bool fromSelection;
        bool allowed;
    } cases[] = {
        {"sizeof(hdr)", true, true}, {"exists(hdr.x)", true, true},
        {"(a + b) * 2", true, true}, {"Printf(\"x\")", true, false},
        {"x = 0", true, false},      {"n++", true, false},
        {"--n", true, false},        {"a <= b && c != d", true, true},
        {"a >>= 1", true, false},    {"s == \"a=b\"", true, true},
        {"(x)", false, false},       {"x", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray text(c.text);
        EXPECT_EQ(RDebugHint::CanExecuteDebugHint(text, c.fromSelection) && !RDebugHint::HasSideEffectOperator(text),
                  c.allowed);
    }
}

} // namespace
