#include "BuiltinTestSupport.h"

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// The math built-ins: degrees for the angles, exact zeros at the tangent's poles, NaN handling of Max and Min, and a
// generator that gives the C library's sequence for a seed whatever else draws random numbers.

namespace {

using BuiltinMath = BuiltinFixture;

TEST_F(BuiltinMath, Functions)
{
    const BuiltinCase cases[] = {
        {"Sin of 30", "return Sin(30);", "0.5"},
        {"Cos of 180", "return Cos(180);", "-1"},
        {"Tan of 45", "return Tan(45);", "1"},
        {"Tan of 90 is exactly 0", "return Tan(90) == 0.0 && Tan(90) >= 0;", "1"},
        {"Tan of -270", "return Str(\"%.17lg\", Tan(-270));", "0"},
        {"Tan of 450", "return Str(\"%.17lg\", Tan(450));", "0"},
        {"Tan of -90", "return Str(\"%.17lg\", Tan(-90));", "0"},
        {"Abs", "return Abs(-2.5);", "2.5"},
        {"Ceil", "return Ceil(1.2);", "2"},
        {"Floor", "return Floor(-1.2);", "-2"},
        {"Exp", "return Exp(0);", "1"},
        {"Log", "return Log(1);", "0"},
        {"Log10", "return Log10(1000);", "3"},
        {"Pow", "return Pow(2, 10);", "1024"},
        {"Sqrt", "return Sqrt(2.25);", "1.5"},
        {"Sqrt of 0", "return Sqrt(0);", "0"},
        {"Sqrt of -1", "Sqrt(-1);", "Invalid value for square-root.", true},
        {"Max", "return Max(1, 2);", "2"},
        {"Min", "return Min(1, 2);", "1"},
        {"Max of equal values is the first", "return Str(\"%lg\", Max(0.0, -0.0));", "0"},
        {"Min of equal values is the first", "return Str(\"%lg\", Min(-0.0, 0.0));", "-0"},
        {"Max with a NaN first", "return Max(Log(-1), 3);", "3"},
        {"Min with a NaN first", "return Min(Log(-1), 3);", "3"},
        {"Max with a NaN second", "return Strstr(Str(\"%lf\", Max(3, Log(-1))), \"nan\") >= 0;", "1"},
        {"Min with a NaN second", "return Strstr(Str(\"%lf\", Min(3, Log(-1))), \"nan\") >= 0;", "1"},
        {"a text is no number", "Sin(\"x\");", "For function 'Sin', argument 1 was an incompatible type.", true},
    };
    ExpectCases(cases);
}

using BuiltinRandom = BuiltinFixture;

// What a run of "SRand(seed)" followed by Random(max) draws should give: the C library's own sequence for the seed.
std::string CLibrarySequence(unsigned seed, int max, int count)
{
    std::srand(seed);
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + std::to_string(std::rand() % max);
    return text;
}

std::string DrawScript(const char* seed, int max, int count)
{
    return std::string(seed) + "local int i; local string s; for (i = 0; i < " + std::to_string(count) +
           "; i++) { if (i) s += \" \"; s += Str(\"%d\", Random(" + std::to_string(max) + ")); } return s;";
}

TEST_F(BuiltinRandom, Limits)
{
    const BuiltinCase cases[] = {
        {"Random of 0", "Random(0);", "Invalid maximum value for random.", true},
        {"Random of -3", "Random(-3);", "Invalid maximum value for random.", true},
        {"Random of 0 after SRand", "SRand(5); Random(0);", "Invalid maximum value for random.", true},
        {"Random of 1 is always 0",
         "local int i; local int sum; for (i = 0; i < 200; i++) sum += Random(1); return sum;", "0"},
        {"Random stays below its maximum",
         "local int i; local int r; local int bad; for (i = 0; i < 1000; i++) { r = Random(7); if (r < 0 || r > 6) "
         "bad++; } return bad;",
         "0"},
        {"SRand returns 0", "return SRand(1);", "0"},
    };
    ExpectCases(cases);
}

TEST_F(BuiltinRandom, SeededRunsFollowTheCLibrarySequence)
{
    const struct
    {
        const char* seed;
        unsigned value;
        int max;
    } seeds[] = {{"SRand(5);", 5, 100},
                 {"SRand(0);", 0, 100},
                 {"SRand(1);", 1, 7},
                 {"SRand(-1);", 0xFFFFFFFFu, 1000},
                 {"SRand(123456789);", 123456789, 2147483647}};
    for (const auto& s : seeds) {
        SCOPED_TRACE(s.seed);
        const std::string expected = CLibrarySequence(s.value, s.max, 20);
        // Other code drawing from the C library's generator between runs does not disturb a run's sequence.
        std::srand(1234);
        (void)std::rand();
        const TemplateRun run = Run(DrawScript(s.seed, s.max, 20));
        ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(ResultText(), expected);
    }
}

TEST_F(BuiltinRandom, WithoutSRandEachRunSeedsFromTheTime)
{
    const std::string seeded = CLibrarySequence(5, 1000000, 8);
    ASSERT_EQ(Run(DrawScript("SRand(5);", 1000000, 8)).startResult, 0);
    ASSERT_EQ(ResultText(), seeded);
    // The seeded flag starts false in every run: the next run neither goes on with nor repeats the seeded sequence.
    ASSERT_EQ(Run(DrawScript("", 1000000, 8)).startResult, 0);
    const std::string first = ResultText();
    EXPECT_NE(first, seeded);
    ASSERT_EQ(Run(DrawScript("", 1000000, 8)).startResult, 0);
    EXPECT_NE(ResultText(), first);
}

TEST_F(BuiltinRandom, RunsOnTwoThreadsKeepTheirOwnSequences)
{
    const std::string expected[2] = {CLibrarySequence(5, 1000, 2000), CLibrarySequence(6, 1000, 2000)};
    const std::string sources[2] = {DrawScript("SRand(5);", 1000, 2000), DrawScript("SRand(6);", 1000, 2000)};
    // Parsing is the main thread's; the runs themselves go on two threads at once, as a template and a script do.
    TemplateTestDriver drivers[2];
    TemplateRunOptions compileOnly;
    compileOnly.isScript = 1;
    compileOnly.run = false;
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(drivers[i].Run(QByteArray::fromStdString(sources[i]), compileOnly).compileResult, 0);
    std::string results[2];
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&, i] {
            if (drivers[i].compile.Start() == 0 && drivers[i].compile.returnValue)
                results[i] = std::string(static_cast<const char*>(drivers[i].compile.returnValue->data.p));
        });
    }
    // The C library's generator is drawn from meanwhile too.
    for (int i = 0; i < 10000; ++i)
        (void)std::rand();
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(results[0], expected[0]);
    EXPECT_EQ(results[1], expected[1]);
}

} // namespace
