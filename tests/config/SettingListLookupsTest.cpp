#include "ConfigFixture.h"
#include "RCharSet.h"
#include "RHighlight.h"
#include "RHotkey.h"
#include "RInterface.h"
#include "RScript.h"
#include "RTemplate.h"
#include "RUtilPath.h"

namespace {

RInterface* AddProfile(RList& list, const char* name, int id = -1)
{
    auto* p = new RInterface;
    p->fName = QLatin1String(name);
    p->fID = id;
    list.Add(p);
    return p;
}

RTemplate* NewTemplate(const char* category, const char* name)
{
    auto* t = new RTemplate;
    t->fCategory = QLatin1String(category);
    t->fName = QLatin1String(name);
    return t;
}

} // namespace

using SettingListLookups = ConfigFixture;

struct ProfileNameCase
{
    const char* label;
    std::vector<const char*> names;
    const char* wanted;
    int expectedIndex; // -1: none
};

void PrintTo(const ProfileNameCase& c, std::ostream* os)
{
    *os << c.label;
}

class SettingListLookupsProfileNames : public ConfigFixture, public ::testing::WithParamInterface<ProfileNameCase>
{
};

TEST_P(SettingListLookupsProfileNames, ExactNamesWinOverNamesWithoutAmpersands)
{
    const ProfileNameCase& c = GetParam();
    for (const char* n : c.names)
        AddProfile(fConfig->fInterfaces, n);
    RInterface* found = fConfig->FindInterface(QString::fromUtf8(c.wanted));
    if (c.expectedIndex < 0) {
        EXPECT_EQ(found, nullptr);
    } else {
        EXPECT_EQ(found, fConfig->fInterfaces.Get(c.expectedIndex));
    }
}

INSTANTIATE_TEST_SUITE_P(, SettingListLookupsProfileNames,
                         ::testing::Values(ProfileNameCase{"ExactSecond", {"H&ex", "Hex"}, "Hex", 1},
                                           ProfileNameCase{"SecondPass", {"&Text", "&Hex"}, "Hex", 1},
                                           ProfileNameCase{"FirstPass", {"&Text", "&Hex"}, "&Hex", 1},
                                           ProfileNameCase{"CaseCounts", {"&Hex"}, "hex", -1},
                                           ProfileNameCase{"EmptyFindsNothing", {"&Hex", ""}, "", -1}),
                         [](const ::testing::TestParamInfo<ProfileNameCase>& info) { return info.param.label; });

TEST_F(SettingListLookups, ProfilesByIdAndTheScriptAndTemplateProfiles)
{
    fConfig->CreateDefaultInterfaces(fConfig->fInterfaces);
    EXPECT_EQ(fConfig->GetScriptInterface()->fName, QStringLiteral("&Script"));
    EXPECT_EQ(fConfig->GetTemplateInterface()->fName, QStringLiteral("&Template"));
    EXPECT_EQ(fConfig->FindInterface(8)->fName, QStringLiteral("B&inary"));
    EXPECT_EQ(fConfig->FindInterface(99), nullptr);
}

TEST_F(SettingListLookups, HotkeysNeedNameAndGroup)
{
    auto* key = new RHotkey;
    key->name = QStringLiteral("ActionFileSave");
    key->type = 9;
    fConfig->fHotkeys.Add(key);
    EXPECT_EQ(fConfig->FindHotkey(QStringLiteral("ActionFileSave"), 9), key);
    EXPECT_EQ(fConfig->FindHotkey(QStringLiteral("ActionFileSave"), 3), nullptr);
    EXPECT_EQ(fConfig->FindHotkey(QStringLiteral("actionfilesave"), 9), nullptr);
}

TEST_F(SettingListLookups, CharacterSetFromMenuText)
{
    fConfig->CreateDefaults();
    auto* utf16 = gCharSetList->Get(4)->Copy();
    utf16->CreateCustom(gCharSetList->Get(4), 1001);
    utf16->fName = QStringLiteral("UTF-&16");
    gCharSetList->GetList().Add(utf16);
    RCharSet::RefreshList();
    int endian = 5;
    RCharSet* set = fConfig->FindCharSetFromText(QStringLiteral("UTF-16 (Big Endian)"), &endian);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set, utf16);
    EXPECT_EQ(endian, 1);
    EXPECT_EQ(fConfig->FindCharSetFromText(QStringLiteral("UTF-16 (Big Endian)x"), &endian), nullptr);
    EXPECT_EQ(endian, -1);
    EXPECT_EQ(fConfig->FindCharSetByID(set->fID), set);
    EXPECT_EQ(fConfig->FindCharSet(set->fName), set);
    EXPECT_EQ(RConfig::FindCharSetIndexByID(gCharSetList->GetList(), set->fID), gCharSetList->GetList().Find(set));
}

TEST_F(SettingListLookups, RecentCharacterSetRanks)
{
    fConfig->CreateDefaults();
    RList& sets = gCharSetList->GetList();
    ASSERT_GE(sets.GetCount(), 4);
    for (int i = 0; i < sets.GetCount(); ++i)
        static_cast<RCharSet*>(sets.Get(i))->fRecent = 0;
    RCharSet* s[4];
    const int ranks[4] = {1, 2, 0, 3};
    for (int i = 0; i < 4; ++i) {
        s[i] = static_cast<RCharSet*>(sets.Get(i));
        s[i]->fRecent = ranks[i];
    }
    const auto now = [&] { return std::vector<int>({s[0]->fRecent, s[1]->fRecent, s[2]->fRecent, s[3]->fRecent}); };
    fConfig->MoveCharSetToRecentTop(s[3]);
    EXPECT_EQ(now(), std::vector<int>({2, 3, 0, 1}));
    fConfig->MoveCharSetToRecentTop(s[2]);
    EXPECT_EQ(now(), std::vector<int>({3, 4, 1, 2}));
    fConfig->MoveCharSetToRecentTop(s[2]);
    EXPECT_EQ(now(), std::vector<int>({3, 4, 1, 2}));
}

TEST_F(SettingListLookups, SortedInsertionByCategoryThenName)
{
    RList& list = fConfig->fTemplates;
    EXPECT_EQ(fConfig->AddTemplateInOrder(NewTemplate("Archive", "ZIP")), 0);
    EXPECT_EQ(fConfig->AddTemplateInOrder(NewTemplate("Image", "BMP")), 1);
    EXPECT_EQ(fConfig->AddTemplateInOrder(NewTemplate("Archive", "zip")), 1);
    EXPECT_EQ(static_cast<RTemplate*>(list.Get(1))->fName, QStringLiteral("zip"));
    EXPECT_EQ(fConfig->AddTemplateInOrder(NewTemplate("", "Z")), 0);
    auto* script = new RScript;
    script->category = QStringLiteral("b");
    EXPECT_EQ(fConfig->AddScriptInOrder(script), 0);
}

TEST_F(SettingListLookups, UniqueNames)
{
    AddProfile(fConfig->fInterfaces, "Custom");
    AddProfile(fConfig->fInterfaces, "Custom1");
    EXPECT_EQ(fConfig->GetUniqueInterface(QStringLiteral("Custom")), QStringLiteral("Custom2"));
    EXPECT_EQ(fConfig->GetUniqueInterface(QStringLiteral("New")), QStringLiteral("New"));

    RList templates;
    templates.Add(NewTemplate("", "ZIP (2)"));
    EXPECT_EQ(RConfig::EnsureUniqueTemplate(templates, QStringLiteral("ZIP")), QStringLiteral("ZIP"));
    templates.Add(NewTemplate("", "ZIP"));
    EXPECT_EQ(RConfig::EnsureUniqueTemplate(templates, QStringLiteral("ZIP")), QStringLiteral("ZIP (3)"));
    RList none;
    RConfig::CopyTemplates(templates, none);
    EXPECT_EQ(templates.GetCount(), 0);
}

TEST_F(SettingListLookups, RemovalByPointerAndDeletedHotkeys)
{
    auto* mine = new RScript;
    fConfig->fScripts.Add(mine);
    RScript foreign;
    EXPECT_EQ(fConfig->RemoveScript(&foreign), 0);
    EXPECT_EQ(fConfig->fScripts.GetCount(), 1);
    EXPECT_EQ(fConfig->RemoveScript(mine), 1);
    EXPECT_EQ(fConfig->fScripts.GetCount(), 0);

    auto* t = NewTemplate("", "T");
    fConfig->fTemplates.Add(t);
    EXPECT_EQ(fConfig->RemoveTemplate(t), 1);

    for (int deleted : {0, 1, 0, 1}) {
        auto* key = new RHotkey;
        key->name = QString::number(fConfig->fHotkeys.GetCount());
        key->deleted = deleted;
        fConfig->fHotkeys.Add(key);
    }
    fConfig->RemoveDeletedHotkeys();
    ASSERT_EQ(fConfig->fHotkeys.GetCount(), 2);
    EXPECT_EQ(static_cast<RHotkey*>(fConfig->fHotkeys.Get(1))->name, QStringLiteral("2"));
}

TEST_F(SettingListLookups, WholeListCopiesFreeTheTargetAndStayIndependent)
{
    RList target;
    for (int i = 0; i < 3; ++i)
        AddProfile(target, "old");
    RList empty;
    RConfig::CopyInterfaces(target, empty); // ASan reports the three if they leak
    EXPECT_EQ(target.GetCount(), 0);

    fConfig->CreateDefaultInterfaces(fConfig->fInterfaces);
    RConfig::CopyInterfaces(target, fConfig->fInterfaces);
    ASSERT_EQ(target.GetCount(), 12);
    static_cast<RInterface*>(target.Get(1))->fName = QStringLiteral("changed");
    EXPECT_EQ(static_cast<RInterface*>(fConfig->fInterfaces.Get(1))->fName, QStringLiteral("&Hex"));

    // Onto itself: nothing changes and nothing is freed.
    RConfig::CopyInterfaces(target, target);
    ASSERT_EQ(target.GetCount(), 12);
    EXPECT_EQ(static_cast<RInterface*>(target.Get(1))->fName, QStringLiteral("changed"));
    RConfig::ClearInterfaces(target);
}

TEST_F(SettingListLookups, NewestHighlightIsTheFirstOfTheLargestId)
{
    EXPECT_EQ(fConfig->FindNewestHighlight(), nullptr);
    for (int id : {3, 7, 7, 2}) {
        auto* rule = new RHighlight;
        rule->fID = id;
        fConfig->fHighlights.Add(rule);
    }
    EXPECT_EQ(fConfig->FindNewestHighlight(), fConfig->fHighlights.Get(1));
}
