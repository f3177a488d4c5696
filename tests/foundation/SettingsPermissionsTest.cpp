#include "RSettings.h"

#include <gtest/gtest.h>

// The permission words that template runs start from and leave behind: answers for one template stay with it,
// "Deny All" answers hold for every template.

namespace {

struct UpdateCase
{
    const char* what;
    int stored; // word stored for a.bt first (0: nothing)
    int update; // then stored for a.bt
    int a;      // what a.bt retrieves afterwards
    int b;      // what another template retrieves afterwards
};

TEST(SettingsPermissions, UpdatesSplitIntoTheTemplatesRecordAndTheGlobalWord)
{
    const UpdateCase cases[] = {
        {"allow stays with the template", 0, 0x100, 0x100, 0},
        {"deny stays with the template", 0, 0x22, 0x22, 0},
        {"deny all of library calls", 0, 0x600, 0x600, 0x600},
        {"deny all of reading keeps the template's writing answer", 0, 0x16, 0x16, 0x6},
        {"deny all overrides an earlier allow everywhere", 0x100, 0x700, 0x600, 0x600},
        {"all three groups at once", 0x111, 0x777, 0x666, 0x666},
        {"an unchanged word stores nothing", 0x100, 0x100, 0x100, 0},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.what);
        RSettings settings;
        const QString a = QStringLiteral("/t/a.bt");
        if (c.stored)
            settings.UpdateTemplatePermissions(a, c.stored);
        settings.UpdateTemplatePermissions(a, c.update);
        EXPECT_EQ(settings.RetrieveTemplatePermissions(a), c.a);
        EXPECT_EQ(settings.RetrieveTemplatePermissions(QStringLiteral("/t/b.bt")), c.b);
    }
}

TEST(SettingsPermissions, TheDefaultKnowsNoTemplates)
{
    RSettings settings;
    EXPECT_EQ(settings.RetrieveTemplatePermissions(QStringLiteral("/t/a.bt")), 0);
    EXPECT_EQ(settings.FindTemplateByFilename(QStringLiteral("/t/a.bt"), 1, 1), nullptr);
}

} // namespace
