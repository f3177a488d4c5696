#include "BuiltinTestSupport.h"

#include <cstdlib>

// The math built-ins: degrees for the angles, exact zeros at the tangent's poles, NaN handling of Max and Min, and a
// generator that repeats for a seed whatever else draws random numbers.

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

TEST_F(BuiltinMath, RandomNumbers)
{
    const BuiltinCase cases[] = {
        {"Random of 0", "Random(0);", "Invalid maximum value for random.", true},
        {"Random of -3", "Random(-3);", "Invalid maximum value for random.", true},
        {"Random of 1 is always 0",
         "local int i; local int sum; for (i = 0; i < 200; i++) sum += Random(1); return sum;", "0"},
        {"Random stays below its maximum",
         "local int i; local int r; local int bad; for (i = 0; i < 1000; i++) { r = Random(7); if (r < 0 || r > 6) "
         "bad++; } return bad;",
         "0"},
        {"SRand returns 0", "return SRand(1);", "0"},
    };
    ExpectCases(cases);

    const std::string seeded = "SRand(5); return Str(\"%d %d %d\", Random(100), Random(100), Random(100));";
    ASSERT_EQ(Run(seeded).startResult, 0);
    const std::string first = ResultText();
    // Other code drawing from the C library's generator does not disturb the run's sequence.
    std::srand(1234);
    for (int i = 0; i < 10; ++i)
        (void)std::rand();
    ASSERT_EQ(Run(seeded).startResult, 0);
    EXPECT_EQ(ResultText(), first);
    ASSERT_EQ(Run("SRand(6); return Str(\"%d %d %d\", Random(100), Random(100), Random(100));").startResult, 0);
    EXPECT_NE(ResultText(), first);
}

} // namespace
