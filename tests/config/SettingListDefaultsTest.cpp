#include "ConfigFixture.h"
#include "RCharSet.h"
#include "RExternal.h"
#include "RHighlight.h"
#include "RHotkey.h"
#include "RNewFileOptions.h"
#include "RTemplate.h"
#include "RTemplatePermissions.h"

#include <QKeySequence>

namespace {

using SettingListDefaults = ConfigFixture;

template <typename T> T* At(const RList& list, int i)
{
    return static_cast<T*>(list.Get(i));
}

RHotkey* AddHotkey(RList& list, const char* name, int group, const char* keys)
{
    auto* key = new RHotkey;
    key->name = QLatin1String(name);
    key->type = group;
    key->keys = QLatin1String(keys);
    list.Add(key);
    return key;
}

} // namespace

TEST_F(SettingListDefaults, CharacterSetsInTheTablesOrder)
{
    RList sets;
    RConfig::CreateDefaultCharSets(sets);
    RConfig::CreateDefaultCharSets(sets); // a second fill replaces the first
    const int ids[] = {0,  1,  2,  3,  4,  20, 5,  6,  21, 7,  22, 8,  9,  10, 23,
                       24, 25, 11, 26, 12, 27, 13, 28, 14, 29, 15, 17, 18, 31, 19};
    ASSERT_EQ(sets.GetCount(), 30);
    QStringList onTop;
    for (int i = 0; i < sets.GetCount(); ++i) {
        EXPECT_EQ(At<RCharSet>(sets, i)->fID, ids[i]) << i;
        if (At<RCharSet>(sets, i)->fKeepOnTop)
            onTop << At<RCharSet>(sets, i)->fName;
    }
    EXPECT_EQ(onTop, QStringList({"ASCII+A&NSI", "&Unicode", "UTF-&8"}));
    RConfig::ClearCharSets(sets);
    EXPECT_EQ(sets.GetCount(), 0);
}

TEST_F(SettingListDefaults, HighlightRulesEndWithZerosOnce)
{
    RList rules;
    RConfig::CreateDefaultHighlights(rules);
    ASSERT_EQ(rules.GetCount(), 5);
    EXPECT_EQ(At<RHighlight>(rules, 4)->fName, QStringLiteral("&Zeros"));
    EXPECT_EQ(At<RHighlight>(rules, 4)->fID, 5);

    const struct
    {
        const char* present;
        int added;
    } cases[] = {{"&Zero", 0}, {"Ze&ros", 0}, {"zeros", 1}, {"Zeros ", 1}};
    for (const auto& c : cases) {
        RConfig::ClearHighlights(rules);
        auto* rule = new RHighlight;
        rule->fName = QLatin1String(c.present);
        rules.Add(rule);
        RConfig::CreateNew160DefaultHighlights(rules);
        EXPECT_EQ(rules.GetCount(), 1 + c.added) << c.present;
    }
    RConfig::ClearHighlights(rules);
}

TEST_F(SettingListDefaults, NewFileTypesWithTheirProfilesAndSyntaxes)
{
    RList types;
    RConfig::CreateDefaultNewFileOptions(types);
    const struct
    {
        const char* name;
        int profile;
        int syntax;
    } expected[] = {{"New &Text File", 0, 0},  {"New &Hex File", 1, 0},   {"New &Unicode File", 3, 0},
                    {"New UTF-&8 File", 7, 0}, {"New &C/C++ File", 6, 1}, {"New HT&ML File", 11, 3},
                    {"New PHP File", 6, 4},    {"New &XML File", 11, 5}};
    ASSERT_EQ(types.GetCount(), 8);
    for (int i = 0; i < 8; ++i) {
        const auto* type = At<RNewFileOptions>(types, i);
        EXPECT_EQ(type->fName, QLatin1String(expected[i].name));
        EXPECT_EQ(type->fInterfaceID, expected[i].profile) << expected[i].name;
        EXPECT_EQ(type->fSyntaxID, expected[i].syntax) << expected[i].name;
        EXPECT_EQ(type->fWordWrap, 0);
        EXPECT_EQ(type->fRuntime, -1);
    }

    // Copies are the source's values in records of their own; an empty source empties the target.
    RList copy;
    RConfig::CopyNewFileOptions(copy, types);
    ASSERT_EQ(copy.GetCount(), 8);
    At<RNewFileOptions>(copy, 0)->fName = QStringLiteral("changed");
    EXPECT_EQ(At<RNewFileOptions>(types, 0)->fName, QStringLiteral("New &Text File"));
    EXPECT_EQ(At<RNewFileOptions>(copy, 7)->fSyntaxID, 5);
    RList empty;
    RConfig::CopyNewFileOptions(copy, empty);
    EXPECT_EQ(copy.GetCount(), 0);
    RConfig::ClearNewFileOptions(types);
    EXPECT_EQ(types.GetCount(), 0);
}

TEST_F(SettingListDefaults, HotkeysUpdateTheirRecordsAndMarkTheRest)
{
    RList keys;
    RConfig::ClearHotkeys(keys);
    EXPECT_EQ(keys.GetCount(), 0);

    RHotkey* existing = AddHotkey(keys, "New &Text File", 9, "F5");
    existing->deleted = 1;
    RHotkey* other = AddHotkey(keys, "ActionFileSave", -1, "F2");
    RHotkey* otherGroup = AddHotkey(keys, "New &Hex File", 3, "F3");
    RConfig::CreateDefaultHotkeys(keys);

    ASSERT_EQ(keys.GetCount(), 4); // one record added, for the Hex type of group 9
    EXPECT_EQ(At<RHotkey>(keys, 0), existing);
    const QString ctrlN = QKeySequence(Qt::CTRL | Qt::Key_N).toString(QKeySequence::NativeText);
    EXPECT_EQ(existing->keys, ctrlN);
    EXPECT_EQ(existing->defaultKeys, ctrlN);
    EXPECT_EQ(existing->deleted, 0);
    EXPECT_EQ(other->deleted, 1);
    EXPECT_EQ(other->keys, QStringLiteral("F2")); // marked, not changed or freed
    EXPECT_EQ(otherGroup->deleted, 1);
    const auto* hex = At<RHotkey>(keys, 3);
    EXPECT_EQ(hex->name, QStringLiteral("New &Hex File"));
    EXPECT_EQ(hex->type, 9);
    EXPECT_EQ(hex->keys, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N).toString(QKeySequence::NativeText));
    for (int i = 0; i < keys.GetCount(); ++i)
        delete At<RHotkey>(keys, i);
}

TEST_F(SettingListDefaults, ProgramsPermissionsAndTheFreshConfiguration)
{
    RList programs;
    RConfig::CreateDefaultExternals(programs);
    ASSERT_EQ(programs.GetCount(), 1);
    EXPECT_EQ(At<RExternal>(programs, 0)->fName, QStringLiteral("Edit with vi"));
    EXPECT_EQ(At<RExternal>(programs, 0)->fProgram, QStringLiteral("xterm"));
    EXPECT_EQ(At<RExternal>(programs, 0)->fArguments, QStringLiteral("-e vi %f"));
    RConfig::ClearExternals(programs);

    fConfig->fTemplatePermissions.Add(new RTemplatePermissions);
    RConfig::CreateDefaultTemplatePermissions(fConfig->fTemplatePermissions);
    EXPECT_EQ(fConfig->fTemplatePermissions.GetCount(), 0);

    fConfig->CreateDefaults();
    EXPECT_EQ(fConfig->fNewFileOptions.GetCount(), 8);
    ASSERT_NE(fConfig->FindHotkey(QStringLiteral("New &Hex File"), 9), nullptr);
    EXPECT_EQ(fConfig->fExternals.GetCount(), 1);
    EXPECT_EQ(fConfig->fHighlights.GetCount(), 5);
}

TEST_F(SettingListDefaults, TemplatesAndScriptsNeedTheRepository)
{
    ASSERT_FALSE(RConfig::fInstallBuiltinFile);
    auto* mine = new RTemplate;
    mine->fName = QStringLiteral("Mine");
    fConfig->fTemplates.Add(mine);
    for (int clear : {0, 1}) {
        fConfig->CreateDefaultTemplates(fConfig->fTemplates, clear, 1);
        fConfig->CreateDefaultScripts(fConfig->fScripts, clear, 1);
        ASSERT_EQ(fConfig->fTemplates.GetCount(), 1);
        EXPECT_EQ(fConfig->fTemplates.Get(0), mine);
        EXPECT_EQ(fConfig->fScripts.GetCount(), 0);
    }

    // With an installer, each built-in file is asked for in order, the changed names collected when asked.
    QStringList asked;
    RConfig::fInstallBuiltinFile = [&asked](int type, const QString& name, RList*, QStringList* changes, int update) {
        asked << QStringLiteral("%1:%2:%3:%4").arg(type).arg(name).arg(update).arg(changes ? 1 : 0);
        return 0;
    };
    fConfig->CreateDefaultTemplates(fConfig->fTemplates, 1, 0);
    fConfig->CreateDefaultScripts(fConfig->fScripts, 0, 1);
    RConfig::fInstallBuiltinFile = nullptr;
    EXPECT_EQ(fConfig->fTemplates.GetCount(), 0);
    EXPECT_EQ(asked,
              QStringList({"0:BMP.bt:1:0", "0:WAV.bt:1:0", "0:ZIP.bt:1:0", "0:Zyq.bt:1:0", "0:CPP.bt:0:0",
                           "0:PHP.bt:0:0", "0:XML.bt:0:0", "0:HTML.bt:0:0", "1:Randomize.zsc:0:1", "1:IsASCII.zsc:0:1",
                           "1:MultiplePaste.zsc:0:1", "1:SplitFile.zsc:0:1", "1:JoinFile.zsc:0:1"}));
}
