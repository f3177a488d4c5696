#include "ConfigFixture.h"
#include "RInterface.h"
#include "RScript.h"
#include "RTemplate.h"
#include "RTemplatePermissions.h"

namespace {

struct TemplateEntry
{
    const char* mask;
    const char* idBytes;
    int check;
};

struct MatchCase
{
    const char* label;
    std::vector<TemplateEntry> templates;
    const char* fileName;
    const char* bytes; // null: none handed in
    int expected;      // index into the templates, -1 none
};

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << c.label;
}

} // namespace

class ConfigMatchingTemplates : public ConfigFixture, public ::testing::WithParamInterface<MatchCase>
{
};

TEST_P(ConfigMatchingTemplates, FirstFittingEntryWins)
{
    const MatchCase& c = GetParam();
    for (const TemplateEntry& entry : c.templates) {
        auto* t = new RTemplate;
        t->fFileMask = QString::fromUtf8(entry.mask);
        t->fIDBytes = QString::fromUtf8(entry.idBytes);
        t->fCheckIDBytes = entry.check;
        fConfig->fTemplates.Add(t);
    }
    const QByteArray data = c.bytes ? QByteArray(c.bytes) : QByteArray();
    const RTemplate* found = fConfig->MatchTemplate(
        QString::fromUtf8(c.fileName), c.bytes ? reinterpret_cast<const unsigned char*>(data.constData()) : nullptr,
        int(data.size()));
    if (c.expected < 0) {
        EXPECT_EQ(found, nullptr);
    } else {
        EXPECT_EQ(found, fConfig->fTemplates.Get(c.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ConfigMatchingTemplates,
    ::testing::Values(
        MatchCase{
            "OtherBytesPassOverToALaterEntry", {{"*.bin", "42 4D", 1}, {"*.bin", "", 1}}, "x.bin", "PK\x03\x04", 1},
        MatchCase{"MatchingBytes", {{"*.bin", "42 4D", 1}, {"*.bin", "", 1}}, "x.bin", "BMxx", 0},
        MatchCase{"NoBytesHandedIn", {{"*.bin", "42 4D", 1}, {"*.bin", "", 1}}, "x.bin", nullptr, 0},
        MatchCase{"CheckOff", {{"*.bin", "42 4D", 0}, {"*.bin", "", 1}}, "x.bin", "PK", 0},
        MatchCase{"BareNameOnlyInTheBaseNamePass", {{"Makefile", "", 1}}, "/src/Makefile", nullptr, 0},
        MatchCase{"StarCrossesSlashes", {{"/data/*", "", 1}, {"*.bin", "", 1}}, "/data/x.bin", nullptr, 0},
        MatchCase{"FullPathPassFirst", {{"x.bin", "", 1}, {"*/x.bin", "", 1}}, "/data/x.bin", nullptr, 1},
        MatchCase{"NoCase", {{"*.bin", "", 1}}, "/data/DATA.BIN", nullptr, 0},
        MatchCase{"QuestionMarkNeedsACharacter", {{"a?", "", 1}}, "a", nullptr, -1},
        MatchCase{"StarDotStarMatchesNamesWithoutDot", {{"*.*", "", 1}}, "README", nullptr, 0},
        MatchCase{"BlankBelongsToTheMask", {{"*.txt; *.bin", "", 1}}, "x.bin", nullptr, -1},
        MatchCase{"BlankNameMatchesBlankMask", {{"*.txt; *.bin", "", 1}}, " x.bin", nullptr, 0},
        MatchCase{"EmptyMaskNeverMatches", {{"", "", 1}}, "x", nullptr, -1}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return info.param.label; });

using ConfigMatching = ConfigFixture;

TEST_F(ConfigMatching, LaterProfilesWinAndTheFlagDecidesTheFallback)
{
    EXPECT_TRUE(fConfig->fInterfaces.IsEmpty());
    RInterface* first = fConfig->MatchInterface(QStringLiteral("/fw.bin"), 1);
    ASSERT_EQ(fConfig->fInterfaces.GetCount(), 12);
    EXPECT_EQ(first, fConfig->fInterfaces.Get(0));

    EXPECT_EQ(fConfig->MatchInterface(QStringLiteral("/fw.bin"), 1)->fName, QStringLiteral("&Hex"));
    auto* mine = new RInterface;
    mine->fName = QStringLiteral("Mine");
    mine->fFileMask = QStringLiteral("*.bin");
    fConfig->fInterfaces.Add(mine);
    EXPECT_EQ(fConfig->MatchInterface(QStringLiteral("/fw.bin"), 1), mine);
    EXPECT_EQ(fConfig->MatchInterface(QStringLiteral("Drive C:"), 1)->fName, QStringLiteral("D&rive"));
    EXPECT_EQ(fConfig->MatchInterface(QStringLiteral("/x.nothing"), 1), nullptr);
    EXPECT_EQ(fConfig->MatchInterface(QStringLiteral("/x.nothing"), 0), fConfig->fInterfaces.Get(0));
}

TEST_F(ConfigMatching, ScriptsMatchByMaskInTwoPasses)
{
    auto* none = new RScript;
    fConfig->fScripts.Add(none);
    auto* make = new RScript;
    make->mask = QStringLiteral("Makefile");
    fConfig->fScripts.Add(make);
    EXPECT_EQ(fConfig->MatchScript(QStringLiteral("/src/Makefile")), make);
    EXPECT_EQ(fConfig->MatchScript(QStringLiteral("/src/other")), nullptr);
}

struct ByNameCase
{
    int byFullName;
    int repositoryOnly;
    const char* wanted;
    int expected;
};

class ConfigMatchingByFilename : public ConfigFixture, public ::testing::WithParamInterface<ByNameCase>
{
};

// Entries: 0 "($TEMPLATEDIR)/a.bt" local, 1 the same installed, 2 "/abs/b.bt" installed.
TEST_P(ConfigMatchingByFilename, TemplatesAndScriptsAlike)
{
    const ByNameCase& c = GetParam();
    fConfig->templateDir = fRoot.Path(QStringLiteral("t"));
    fConfig->scriptDir = fRoot.Path(QStringLiteral("t"));
    const char* names[3] = {"($TEMPLATEDIR)/a.bt", "($SCRIPTDIR)/a.bt", "/abs/b.bt"};
    const int ids[3] = {0, 5, 7};
    for (int i = 0; i < 3; ++i) {
        auto* t = new RTemplate;
        t->fFilename = QString::fromUtf8(names[i]).replace(QStringLiteral("SCRIPTDIR"), QStringLiteral("TEMPLATEDIR"));
        t->fRepositoryID = ids[i];
        fConfig->fTemplates.Add(t);
        auto* s = new RScript;
        s->fileName = QString::fromUtf8(names[i]).replace(QStringLiteral("TEMPLATEDIR"), QStringLiteral("SCRIPTDIR"));
        s->repositoryId = ids[i];
        fConfig->fScripts.Add(s);
    }
    QString wanted = QString::fromUtf8(c.wanted);
    wanted.replace(QStringLiteral("<dir>"), fRoot.Path(QStringLiteral("t")));
    const RTemplate* t = fConfig->FindTemplateByFilename(wanted, c.byFullName, c.repositoryOnly);
    const RScript* s = fConfig->FindScriptByFilename(wanted, c.byFullName, c.repositoryOnly);
    EXPECT_EQ(fConfig->fTemplates.Find(t), c.expected);
    EXPECT_EQ(fConfig->fScripts.Find(s), c.expected);
    // The facade reaches the same lookup.
    EXPECT_EQ(gSettings->FindTemplateByFilename(wanted, c.byFullName, c.repositoryOnly), t);
}

INSTANTIATE_TEST_SUITE_P(, ConfigMatchingByFilename,
                         ::testing::Values(ByNameCase{1, 1, "<dir>/a.bt", 1}, ByNameCase{1, 0, "<dir>/a.bt", 0},
                                           ByNameCase{0, 1, "a.bt", 1}, ByNameCase{0, 0, "a.bt", 0},
                                           ByNameCase{0, 0, "/abs/b.bt", 2}, ByNameCase{1, 1, "a.bt", -1},
                                           ByNameCase{0, 1, "<dir>/a.bt", -1}));

struct PermissionCase
{
    const char* label;
    int global;
    int record; // -1: no record
    int runEnd; // -1: only the start is checked
    int start;
    int globalAfter;
    int recordAfter; // -1: no record
};

void PrintTo(const PermissionCase& c, std::ostream* os)
{
    *os << c.label;
}

class ConfigPermissions : public ConfigFixture, public ::testing::WithParamInterface<PermissionCase>
{
};

TEST_P(ConfigPermissions, RunsStartAndEndThroughTheSameRule)
{
    const PermissionCase& c = GetParam();
    const QString name = QStringLiteral("/t/a.bt");
    fConfig->fDefaultPermissions = c.global;
    if (c.record >= 0) {
        auto* r = new RTemplatePermissions;
        r->fFilename = name;
        r->fPermissions = c.record;
        fConfig->fTemplatePermissions.Add(r);
    }
    // The interpreter reaches the configuration through the settings facade.
    EXPECT_EQ(gSettings->RetrieveTemplatePermissions(name), c.start);
    if (c.runEnd >= 0)
        gSettings->UpdateTemplatePermissions(name, c.runEnd);
    EXPECT_EQ(fConfig->fDefaultPermissions, c.globalAfter);
    const RTemplatePermissions* r = fConfig->FindTemplatePermission(name);
    EXPECT_EQ(r ? r->fPermissions : -1, c.recordAfter);
    EXPECT_LE(fConfig->fTemplatePermissions.GetCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(, ConfigPermissions,
                         ::testing::Values(PermissionCase{"DenyAllStartsDenied", 0x4, -1, -1, 0x6, 0x4, -1},
                                           PermissionCase{"DenyAllClearsTheAllowBit", 0x4, 0x11, -1, 0x16, 0x4, 0x11},
                                           PermissionCase{"DenyAllGoesGlobalRestToARecord", 0, -1, 0x16, 0, 0x4, 0x10},
                                           PermissionCase{"OnlyDenyAllMakesNoRecord", 0, -1, 0x600, 0, 0x400, -1},
                                           PermissionCase{"UnchangedWordChangesNothing", 0x40, 0x1, 0x61, 0x61, 0x40,
                                                          0x1},
                                           PermissionCase{"RecordIsUpdated", 0, 0x1, 0x21, 0x1, 0, 0x21}),
                         [](const ::testing::TestParamInfo<PermissionCase>& info) { return info.param.label; });
