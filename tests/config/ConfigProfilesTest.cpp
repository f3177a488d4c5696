#include "ConfigFixture.h"
#include "RInterface.h"
#include "RInterfaceHistory.h"

#include <QApplication>

namespace {

RInterface* Profile(const RList& list, int i)
{
    return static_cast<RInterface*>(list.Get(i));
}

QStringList Names(const RList& list)
{
    QStringList names;
    for (int i = 0; i < list.GetCount(); ++i)
        names << Profile(list, i)->fName;
    return names;
}

RInterface* Add(RList& list, const char* name, const char* mask = "")
{
    auto* p = new RInterface;
    p->fName = QLatin1String(name);
    p->fFileMask = QLatin1String(mask);
    list.Add(p);
    return p;
}

} // namespace

using ConfigProfiles = ConfigFixture;

TEST_F(ConfigProfiles, AFreshListHoldsTheTwelveBuiltInProfiles)
{
    RList& list = fConfig->fInterfaces;
    fConfig->CreateDefaultInterfaces(list);
    EXPECT_EQ(Names(list), QStringList({"&Text", "&Hex", "B&inary", "&Script", "&Template", "E&BCDIC", "&Unicode",
                                        "UTF-&8", "D&rive", "&Process", "&Code", "Ta&gged"}));
    std::vector<int> ids;
    for (int i = 0; i < list.GetCount(); ++i)
        ids.push_back(Profile(list, i)->fID);
    EXPECT_EQ(ids, std::vector<int>({0, 1, 8, -100, -200, 2, 3, 7, 4, 5, 6, 11}));

    const RInterface* text = Profile(list, 0);
    EXPECT_EQ(text->fCharSetID, 20);
    EXPECT_EQ(text->fStandard, 1);
    EXPECT_EQ(text->fWordWrap, 0);
    EXPECT_EQ(text->fAddressType, 4);
    EXPECT_EQ(text->fTypeRight, -1);
    EXPECT_EQ(text->fMiniMapWidth, 50);
    EXPECT_EQ(text->fDefaultLinefeeds, 1);
    const RInterface* hex = Profile(list, 1);
    EXPECT_EQ(hex->fFileMask, QStringLiteral("*.bin"));
    EXPECT_TRUE(hex->IsHexInterface());
    EXPECT_EQ(hex->fAutoHighlight, 0);
    EXPECT_EQ(hex->fRulerShowLabels, 1);
    const RInterface* binary = Profile(list, 2);
    EXPECT_EQ(binary->fTypeLeft, 3);
    EXPECT_EQ(binary->fBytesPerLine, 8);
    EXPECT_EQ(Profile(list, 3)->fSyntaxKind, 2);
    EXPECT_EQ(Profile(list, 6)->fStandard, 1); // Unicode: set after the text settings
    EXPECT_EQ(Profile(list, 6)->fDefaultLinefeeds, 7);
    EXPECT_EQ(Profile(list, 5)->fDefaultLinefeeds, 5);
    EXPECT_EQ(Profile(list, 8)->fFileMask, QStringLiteral("Drive *:*,Physical Drive *:*"));
    EXPECT_EQ(Profile(list, 8)->fSectorLines, 1);
    EXPECT_EQ(Profile(list, 10)->fSyntaxKind, 1);
    const RInterface* tagged = Profile(list, 11);
    EXPECT_EQ(tagged->fFileMask, QStringLiteral("*.xml;*.xsl;*.xslt;*.html;*.htm;*.xhtml;*.xht"));
    EXPECT_EQ(tagged->fBeautifyMode, 7);
    EXPECT_EQ(tagged->fTabSize, 2);
    EXPECT_EQ(tagged->fSyntaxKind, 5);
}

struct LinefeedCase
{
    int charSet;
    int expected;
};

class ConfigProfilesLinefeeds : public ConfigFixture, public ::testing::WithParamInterface<LinefeedCase>
{
};

TEST_P(ConfigProfilesLinefeeds, TextSettingsTakeTheLineEndingOfTheSet)
{
    RInterface p;
    p.fCharSetID = GetParam().charSet;
    fConfig->SetTextInterface(&p);
    EXPECT_EQ(p.fDefaultLinefeeds, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(, ConfigProfilesLinefeeds,
                         ::testing::Values(LinefeedCase{4, 7}, LinefeedCase{3, 5}, LinefeedCase{20, 1}));

TEST_F(ConfigProfiles, InsertGoesAfterTheFirstExactNameElseAtTheEnd)
{
    RList list;
    Add(list, "&Hex");
    Add(list, "Same");
    Add(list, "Same");
    RConfig::InsertInterface(new RInterface, list, QStringLiteral("Same"));
    EXPECT_EQ(Profile(list, 2)->fName, QString());
    RConfig::InsertInterface(new RInterface, list, QStringLiteral("&hex"));
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(Profile(list, 4)->fName, QString());
    EXPECT_EQ(Profile(list, 1)->fName, QStringLiteral("Same"));
    RConfig::ClearInterfaces(list);
}

TEST_F(ConfigProfiles, UpgradeAt9001RenamesAndDropsOldProfiles)
{
    RList list;
    Add(list, "&Text");
    Add(list, "HT&ML", "*.html");
    Add(list, "&C/C++", "*.cpp;*.c");
    Add(list, "PHP", "*.php");
    Add(list, "&XML", "*.xml");
    Add(list, "Mine");
    RConfig::CreateNew90DefaultInterfaces(list);
    EXPECT_EQ(Names(list), QStringList({"&Text", "&Code", "Ta&gged", "Mine"}));
    EXPECT_EQ(Profile(list, 1)->fFileMask,
              QStringLiteral("*.cpp;*.c;*.php;*.sql;*.js;*.css;*.sh;*.java;*.py;*.pl;*.cs"));
    EXPECT_EQ(Profile(list, 2)->fFileMask, QStringLiteral("*.xml;*.html;*.htm;*.xhtml;*.xht"));
    RConfig::ClearInterfaces(list);
}

TEST_F(ConfigProfiles, Upgrade15FixesTheDriveMaskAndKeepsOwnFonts)
{
    RList list;
    RInterface* drive = Add(list, "D&rive", "Drive ?:*,Physical Drive *:");
    drive->fTextMode = 0;
    drive->fFont = fConfig->fHexFont;
    drive->fUseDefaultFont = 1;
    RInterface* text = Add(list, "&Text");
    text->fFont = QFont(QStringLiteral("Serif"), 31);
    fConfig->CreateNew32DefaultInterfaces(list);
    EXPECT_EQ(drive->fFileMask, QStringLiteral("Drive *:*,Physical Drive *:*"));
    EXPECT_EQ(drive->fUseDefaultFont, 1);
    EXPECT_EQ(text->fUseDefaultFont, 0);
    RConfig::ClearInterfaces(list);
}

// Through the file: the hooks the reader runs for the version.
struct FileUpgradeCase
{
    const char* name;
    int version;
    QStringList before;
    QStringList after;
};

void PrintTo(const FileUpgradeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfigProfilesUpgrades : public ConfigFixture, public ::testing::WithParamInterface<FileUpgradeCase>
{
};

TEST_P(ConfigProfilesUpgrades, ReadingAnOlderFileUpgradesTheProfiles)
{
    const FileUpgradeCase& c = GetParam();
    fConfig->CreateDefaults();
    RConfig::ClearInterfaces(fConfig->fInterfaces);
    for (const QString& n : c.before)
        Add(fConfig->fInterfaces, n.toUtf8().constData());
    ASSERT_TRUE(fConfig->WriteFixture(c.version));
    auto read = MakeConfig();
    BoxCloser closer;
    ASSERT_TRUE(read->ReadBack());
    EXPECT_EQ(Names(read->fInterfaces), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    , ConfigProfilesUpgrades,
    ::testing::Values(
        FileUpgradeCase{"v12AddsUtf8AndBinaryOnce",
                        12,
                        {"&Text", "&Hex", "&Unicode"},
                        {"&Text", "&Hex", "B&inary", "&Unicode", "UTF-&8", "Ta&gged"}},
        FileUpgradeCase{"v13AddsNeither", 13, {"&Text", "&Hex", "&Unicode"}, {"&Text", "&Hex", "&Unicode", "Ta&gged"}},
        FileUpgradeCase{
            "v9000Renames", 9000, {"A", "HT&ML", "&C/C++", "PHP", "&XML", "B"}, {"A", "&Code", "Ta&gged", "B"}},
        FileUpgradeCase{"v17013KeepsTheList", 17013, {"A", "PHP"}, {"A", "PHP"}}),
    [](const ::testing::TestParamInfo<FileUpgradeCase>& info) { return std::string(info.param.name); });

TEST_F(ConfigProfiles, TheFileCarriesProfilesAndHistory)
{
    fConfig->CreateDefaults();
    Profile(fConfig->fInterfaces, 1)->fBytesPerLine = 24;
    fConfig->fInterfaceHistory->Add(QStringLiteral("/data/x.bin"), 1, 1, 0, 0, 0, 20, 24, 3);
    fConfig->Write();
    auto read = MakeConfig();
    BoxCloser closer;
    ASSERT_TRUE(read->ReadBack());
    EXPECT_EQ(Names(read->fInterfaces), Names(fConfig->fInterfaces));
    EXPECT_EQ(Profile(read->fInterfaces, 1)->fBytesPerLine, 24);
    int bytes = 0;
    EXPECT_EQ(read->fInterfaceHistory->Find(QStringLiteral("/data/x.bin"), nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, &bytes),
              0);
    EXPECT_EQ(bytes, 24);
    EXPECT_TRUE(closer.seen.empty());
}

TEST_F(ConfigProfiles, AnEmptyProfileListMustBeReset)
{
    fConfig->CreateDefaults();
    RConfig::ClearInterfaces(fConfig->fInterfaces);
    fConfig->Write();
    auto read = MakeConfig();
    BoxCloser closer;
    EXPECT_FALSE(read->ReadBack());
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("The file must be reset.")));
    EXPECT_EQ(read->fInterfaces.GetCount(), 12);
}

TEST_F(ConfigProfiles, BaseFonts)
{
    EXPECT_EQ(fConfig->GetBaseHexFont(0).family(), QStringLiteral("Droid Sans Mono"));
    EXPECT_EQ(fConfig->GetBaseHexFont(0).pointSize(), 10);
    EXPECT_EQ(fConfig->GetBaseHexFont(1).family(), QStringLiteral("Courier New"));
    EXPECT_EQ(fConfig->GetBaseTextFont(1).family(), QStringLiteral("Courier New"));
    EXPECT_EQ(fConfig->GetBaseOutputFont(0).pointSize(), 8);
    QFont app(QStringLiteral("Sans"), 9);
    QFont old(QStringLiteral("Sans"), 8);
    fConfig->SetCapturedApplicationFonts(app, old);
    EXPECT_EQ(fConfig->GetBaseDockHeaderFont(0).pointSizeF(), 11.0);
    EXPECT_EQ(fConfig->GetBaseInterfaceFont(0).pointSizeF(), 10.0);
    EXPECT_EQ(fConfig->GetBaseInterfaceFont(1), fConfig->GetBaseApplicationFont(1));
    EXPECT_EQ(fConfig->SetApplicationFont(app), 1);
    EXPECT_EQ(fConfig->SetApplicationFont(old), 0);
    EXPECT_EQ(fConfig->fApplicationFont, old);

    fConfig->CreateDefaultFonts();
    EXPECT_EQ(fConfig->fApplicationFontIsDefault, 1);
    EXPECT_EQ(fConfig->fHexFont.family(), QStringLiteral("Droid Sans Mono"));
    EXPECT_EQ(fConfig->fOutputPanelFont.pointSize(), 8);
    EXPECT_EQ(fConfig->fDockHeaderFont.pointSizeF(), 11.0);
    EXPECT_EQ(fConfig->fWorkspaceFont.pointSizeF(), 10.0);
}

// The walking skeleton: a new profile takes its font through the settings facade from the configuration.
TEST_F(ConfigProfiles, NewProfilesTakeTheBaseHexFont)
{
    RInterface p;
    EXPECT_EQ(p.fFont.family(), QStringLiteral("Droid Sans Mono"));
    EXPECT_EQ(p.fMiniMapWidth, 32);
}
