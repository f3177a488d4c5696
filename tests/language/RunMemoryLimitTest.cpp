#include "BuiltinTestSupport.h"
#include "RRunMemory.h"
#include "RSettings.h"
#include "RUtilCore.h"
#include "RVariable.h"

// One run's values and variables together stay within the run memory limit: a template that would pass it stops
// with a run-time error at the statement that asked, and what it built before stays there to be looked at.

namespace {

constexpr Rint64 kLimit = Rint64(16) << 20;
const std::string kMessage = "Out of memory: this run would hold more than its limit of 16 MiB.";

class RunMemoryLimit : public BuiltinFixture
{
protected:
    void SetUp() override
    {
        saved = gSettings->runMemoryMegabytes;
        gSettings->runMemoryMegabytes = int(kLimit >> 20);
        driver.SetData(QByteArray(256, '\x11'));
    }
    void TearDown() override { gSettings->runMemoryMegabytes = saved; }

    int saved = 0;
};

TEST_F(RunMemoryLimit, PassingTheLimitStopsTheRunAndKeepsWhatRanBefore)
{
    const BuiltinCase cases[] = {
        {"one large local array", "local int before = 7; local uchar a[64 * 1024 * 1024];", kMessage, true},
        {"local arrays that add up",
         "local int before = 7; local uchar a[6 * 1024 * 1024]; "
         "local uchar b[6 * 1024 * 1024]; local uchar c[6 * 1024 * 1024];",
         kMessage, true},
        // The string limit is far away; the run's limit comes first.
        {"a string doubled", "local int before = 7; local string s = \"x\"; while (1) s += s;", kMessage, true},
        {"file variables declared without end", "local int before = 7; while (1) { FSeek(0); uchar b; }", kMessage,
         true},
    };
    for (const BuiltinCase& c : cases) {
        ExpectCase(c, 0);
        RVariable* before = driver.compile.FindVariableByString("before");
        ASSERT_NE(before, nullptr) << c.what;
        ASSERT_NE(before->value, nullptr) << c.what;
        EXPECT_EQ(before->value->data.i, 7) << c.what;
        // Refused before the allocation: the budget never went past the limit.
        EXPECT_LE(RRunMemory::LastRunPeak(), kLimit) << c.what;
    }
}

TEST_F(RunMemoryLimit, RunsWithinTheLimitAreUntouched)
{
    const BuiltinCase cases[] = {
        {"arrays below the limit",
         "local uchar a[4 * 1024 * 1024]; local uchar b[4 * 1024 * 1024]; return sizeof(a) "
         "+ sizeof(b);",
         "8388608"},
        // Memory given back counts no more: a function's local array made again and again stays within the limit.
        {"freed memory is given back",
         "void f() { local uchar a[4 * 1024 * 1024]; a[0] = 1; } local int i; for (i = 0; i < 50; i++) f(); return i;",
         "50"},
        {"file variables", "local int i; for (i = 0; i < 1000; i++) { FSeek(0); uchar b; } return b[999];", "17"},
    };
    for (const BuiltinCase& c : cases) {
        ExpectCase(c, 0);
        EXPECT_GT(RRunMemory::LastRunPeak(), 0) << c.what;
        EXPECT_LE(RRunMemory::LastRunPeak(), kLimit) << c.what;
    }
}

// The setting is read when a run starts: a run already going keeps the limit it started with.
TEST(RunMemoryLimitSetting, ARunTakesTheSettingAtItsStart)
{
    const int saved = gSettings->runMemoryMegabytes;
    const Rint64 quarter = std::max<Rint64>(Rint64(R_GetPhysicalMemorySize() / 4), Rint64(64) << 20);
    const struct
    {
        int megabytes;
        Rint64 limit;
    } cases[] = {{0, quarter}, {-5, quarter}, {300, Rint64(300) << 20}};
    for (const auto& c : cases) {
        gSettings->runMemoryMegabytes = c.megabytes;
        EXPECT_EQ(RRunMemory::Limit(), c.limit) << c.megabytes;
        const RRunMemory::Scope run;
        gSettings->runMemoryMegabytes = 7;
        EXPECT_EQ(RRunMemory::CurrentLimit(), c.limit) << c.megabytes;
    }
    gSettings->runMemoryMegabytes = saved;
    // Without a run nothing is counted or refused.
    EXPECT_EQ(RRunMemory::CurrentLimit(), 0);
    RRunMemory::Charge(Rint64(1) << 60);
    EXPECT_EQ(RRunMemory::Used(), 0);
}

} // namespace
