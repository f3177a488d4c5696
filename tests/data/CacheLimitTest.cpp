#include "DataEngineFixture.h"
#include "RUtilCore.h"

namespace {

// The block cache runs with the memory limit the settings give, from the engine's start on.
class CacheLimit : public EngineFixture
{
};

TEST_F(CacheLimit, StartAndSettingChangesApplyTheSettingsLimit)
{
    struct Case
    {
        const char* name;
        int percentMode;
        int percent;
        int megabytes;
    };
    const Case cases[] = {
        {"the default quarter of memory", 1, 25, 0},
        {"half of memory", 1, 50, 0},
        {"a size in MiB", 0, 25, 300},
    };
    const Ruint64 physical = R_GetPhysicalMemorySize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSettings->memPercentMode = c.percentMode;
        gSettings->memPercent = c.percent;
        gSettings->memMegabytes = c.megabytes;
        const Rint64 expect = RCache::ComputeMemLimit(c.percentMode, c.percent, c.megabytes, physical);
        R_ShutdownDataEngine();
        R_InitDataEngine();
        EXPECT_EQ(expect, gCache->GetMemLimit());

        gCache->SetMemLimit(1 << 20);
        R_ApplyDataEngineSettings();
        EXPECT_EQ(expect, gCache->GetMemLimit());
    }
    // The default setting is a quarter of memory, not a fixed few megabytes.
    EXPECT_EQ(Rint64(physical / 4), RCache::ComputeMemLimit(RSettings().memPercentMode, RSettings().memPercent,
                                                            RSettings().memMegabytes, physical));
}

} // namespace
