#include "ConfigFixture.h"
#include "ConfigSettingsValues.h"
#include "RCharSet.h"
#include "RConverter.h"
#include "RHotkey.h"
#include "RInterface.h"
#include "RInterfaceHistory.h"
#include "RNewFileOptions.h"
#include "RScript.h"
#include "RSettingsStream.h"
#include "RStandardPaths.h"
#include "RTemplatePermissions.h"

#include <QtEndian>
#include <functional>

namespace {

void FillHistories(RConfig& c)
{
    int n = 0;
    for (RHistoryList* h :
         {&c.fRecentFiles, &c.fRecentProjects, &c.fFindHistory, &c.fReplaceHistory, &c.fGotoHistory,
          &c.fSelectStartHistory, &c.fSelectSizeHistory, &c.fFindInFilesDirHistory, &c.fFindInFilesTypeHistory,
          &c.fSortHistories[0], &c.fSortHistories[1], &c.fSortHistories[2]}) {
        h->Add(QStringLiteral("first %1").arg(n++));
        h->Add(QStringLiteral("second %1").arg(n++));
        h->SetMaxSize(20 + n);
    }
    c.fFavorites.Add(QStringLiteral("/fav/one"));
    c.fFavorites.Add(QStringLiteral("/fav/two"));
}

void ExpectSameHistories(RConfig& a, RConfig& b)
{
    const RHistoryList* left[] = {&a.fRecentFiles,       &a.fRecentProjects,        &a.fFindHistory,
                                  &a.fReplaceHistory,    &a.fGotoHistory,           &a.fSelectStartHistory,
                                  &a.fSelectSizeHistory, &a.fFindInFilesDirHistory, &a.fFindInFilesTypeHistory,
                                  &a.fSortHistories[0],  &a.fSortHistories[1],      &a.fSortHistories[2]};
    const RHistoryList* right[] = {&b.fRecentFiles,       &b.fRecentProjects,        &b.fFindHistory,
                                   &b.fReplaceHistory,    &b.fGotoHistory,           &b.fSelectStartHistory,
                                   &b.fSelectSizeHistory, &b.fFindInFilesDirHistory, &b.fFindInFilesTypeHistory,
                                   &b.fSortHistories[0],  &b.fSortHistories[1],      &b.fSortHistories[2]};
    for (size_t i = 0; i < std::size(left); ++i) {
        EXPECT_EQ(left[i]->ToStringList(), right[i]->ToStringList()) << "history " << i;
        EXPECT_EQ(left[i]->GetMaxSize(), right[i]->GetMaxSize()) << "history " << i;
    }
    EXPECT_EQ(a.fFavorites.Compare(b.fFavorites), 0);
}

// The lists hold these records alone, in place of the built-in ones.
void FillLists(RConfig& c)
{
    RConfig::ClearNewFileOptions(c.fNewFileOptions);
    RConfig::ClearHotkeys(c.fHotkeys);
    c.RemoveDeletedHotkeys();
    auto* script = new RScript;
    script->name = QStringLiteral("Script one");
    script->fileName = QStringLiteral("($SCRIPTDIR)/one.zsc");
    script->mask = QStringLiteral("*.bin");
    c.fScripts.Add(script);
    auto* hotkey = new RHotkey;
    hotkey->name = QStringLiteral("ActionFileSave");
    hotkey->type = 9;
    hotkey->keys = QStringLiteral("Ctrl+Shift+S");
    c.fHotkeys.Add(hotkey);
    auto* type = new RNewFileOptions;
    type->fName = QStringLiteral("New &Thing");
    type->fInterfaceID = 6;
    type->fSyntaxID = 17;
    type->fWordWrap = 1;
    c.fNewFileOptions.Add(type);
    c.UpdateTemplatePermissions(QStringLiteral("/t/one.bt"), 0x11);
    auto* custom = gCharSetList->Get(0)->Copy();
    custom->CreateCustom(gCharSetList->Get(0), 1001);
    custom->fName = QStringLiteral("My set");
    gCharSetList->GetList().Add(custom);
    RCharSet::RefreshList();
    gConverterList->Get(0)->fName = QStringLiteral("Renamed converter");
    auto* profile = static_cast<RInterface*>(c.fInterfaces.Get(1))->Copy();
    profile->fName = QStringLiteral("My &profile");
    profile->AddHighlight(4);
    c.fInterfaces.Add(profile);
    c.fInterfaceHistory->Add(QStringLiteral("/data/one.bin"), 1, 1, 1, 0, 0, 20, 24, 3);
    c.fInterfaceHistory->SetMaxSize(77);
}

// The theme record's every part: modified slots, bits, custom entries and styles.
void FillTheme(RTheme& t)
{
    t.ChangeTheme(QStringLiteral("Starry Sky"), 1, 0);
    t.SetColor(40, 0x0A0B0C);
    t.SetModified(40, 1);
    t.SetColor(320, 77);
    t.SetModified(320, 1);
    t.SetFlag(0x4, 1);
    t.SetRounded(0x8, 1);
    t.fResetOnSwitch = 0;
    t.fResetOnSwitchNoAsk = 1;
    t.fCustomCount = 1;
    t.fCustomIndex = {13};
    t.fCustomColor = {0x303030};
    t.fCustomBase = QStringLiteral("Midnight");
    t.fCustomName = QStringLiteral("Night");
    t.fCustomRounded = 0x21;
    const RTextColor light(0x111111, -1);
    const RTextColor dark(0x222222, -1);
    t.AddSyntaxStyle(QStringLiteral("style1"), RTextColor(), 1, 0, 1, &light, &dark);
    t.fCustomStyles = std::make_unique<RSyntaxStyleList>();
    t.fCustomStyles->emplace_back(t.fStyles.back()->Copy());
}

void ExpectSameTheme(const RTheme& a, const RTheme& b)
{
    EXPECT_EQ(a.fName, b.fName);
    for (int i = 0; i < RTheme::kSlotCount; ++i) {
        EXPECT_EQ(a.GetColor(i), b.GetColor(i)) << "slot " << i;
        EXPECT_EQ(a.GetModified(i), b.GetModified(i)) << "slot " << i;
    }
    EXPECT_EQ(a.fFlags, b.fFlags);
    EXPECT_EQ(a.fRounded, b.fRounded);
    EXPECT_EQ(a.fNative, b.fNative);
    EXPECT_EQ(a.fResetOnSwitchNoAsk, b.fResetOnSwitchNoAsk);
    EXPECT_EQ(a.fCustomIndex, b.fCustomIndex);
    EXPECT_EQ(a.fCustomName, b.fCustomName);
    EXPECT_EQ(a.fCustomRounded, b.fCustomRounded);
    EXPECT_EQ(RTheme::CompareSyntaxStyles(a.fStyles, b.fStyles), 1);
    ASSERT_NE(b.fCustomStyles, nullptr);
    EXPECT_EQ(RTheme::CompareSyntaxStyles(*a.fCustomStyles, *b.fCustomStyles), 1);
}

QByteArray WriteBytes(RConfig& c)
{
    c.Write();
    return ReadAll(c.fConfigFilename);
}

} // namespace

using ConfigFileRoundTrip = ConfigFixture;

TEST_F(ConfigFileRoundTrip, FileBeginsAndEndsWithItsTags)
{
    fConfig->CreateDefaults();
    BoxCloser closer;
    const QByteArray bytes = WriteBytes(*fConfig);
    ASSERT_GT(bytes.size(), 16);
    EXPECT_EQ(bytes.left(4), QByteArray("%CFG"));
    EXPECT_EQ(IntAt(bytes, 4), RConfig::kVersion);
    EXPECT_EQ(bytes.right(8).left(4), QByteArray("%CFE"));
    EXPECT_EQ(IntAt(bytes, bytes.size() - 4), 1);
    EXPECT_TRUE(closer.seen.empty());
}

TEST_F(ConfigFileRoundTrip, FourScaleFactorsAreAlwaysWritten)
{
    fConfig->CreateDefaults();
    fConfig->fScreensScaled = 1;
    fConfig->fScaleFactors[1] = 150;
    const QByteArray bytes = WriteBytes(*fConfig);
    // Tag, single instance, two empty folders, splash, scaling, screens scaled: the count comes next.
    ASSERT_GT(bytes.size(), 52);
    EXPECT_EQ(IntAt(bytes, 32), 4);
    EXPECT_EQ(IntAt(bytes, 36), 100);
    EXPECT_EQ(IntAt(bytes, 40), 150);
    EXPECT_EQ(IntAt(bytes, 48), 100);
}

TEST_F(ConfigFileRoundTrip, EveryValueListAndHistoryReadsBackEqual)
{
    fConfig->CreateDefaults();
    FillConfigSettings(*fConfig, 0);
    FillFacade(*fConfig);
    FillHistories(*fConfig);
    FillLists(*fConfig);
    FillTheme(*gTheme);
    const int charSets = gCharSetList->GetCount();
    BoxCloser closer;
    const QByteArray first = WriteBytes(*fConfig);

    auto again = MakeConfig();
    EmptyBuiltInLists();
    RTheme written;
    written.Copy(*gTheme);
    gTheme->ChangeTheme(QStringLiteral("Classic"), 1, 1);
    ASSERT_TRUE(again->ReadBack());
    ExpectSameTheme(written, *gTheme);
    ExpectSameConfigSettings(*fConfig, *again);
    ExpectSameFacade(*fConfig, *again);
    ExpectSameHistories(*fConfig, *again);
    ASSERT_EQ(again->fScripts.GetCount(), 1);
    EXPECT_EQ(static_cast<RScript*>(again->fScripts.Get(0))->fileName, QStringLiteral("($SCRIPTDIR)/one.zsc"));
    ASSERT_EQ(again->fHotkeys.GetCount(), 1);
    EXPECT_EQ(static_cast<RHotkey*>(again->fHotkeys.Get(0))->keys, QStringLiteral("Ctrl+Shift+S"));
    ASSERT_EQ(again->fNewFileOptions.GetCount(), 1);
    EXPECT_EQ(static_cast<RNewFileOptions*>(again->fNewFileOptions.Get(0))->fSyntaxID, 17);
    EXPECT_EQ(again->fDefaultPermissions, fConfig->fDefaultPermissions);
    ASSERT_EQ(again->fTemplatePermissions.GetCount(), 1);
    EXPECT_EQ(static_cast<RTemplatePermissions*>(again->fTemplatePermissions.Get(0))->fPermissions, 0x11);
    EXPECT_EQ(gCharSetList->GetCount(), charSets);
    EXPECT_EQ(gCharSetList->Get(charSets - 1)->fName, QStringLiteral("My set"));
    EXPECT_EQ(gConverterList->Get(0)->fName, QStringLiteral("Renamed converter"));
    ASSERT_EQ(again->fInterfaces.GetCount(), fConfig->fInterfaces.GetCount());
    EXPECT_EQ(again->FindInterface(QStringLiteral("My profile"))->GetNumHighlights(), 1);
    EXPECT_EQ(again->fInterfaceHistory->Find(QStringLiteral("/data/one.bin")), 0);
    EXPECT_EQ(again->fInterfaceHistory->GetMaxSize(), 77);

    // Nothing is lost or added on the way: the second write is the same file.
    const QByteArray second = WriteBytes(*again);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(closer.seen.empty());
}

// Older files come from the writer of the current layout restricted to what a release of that version wrote.
struct VersionCase
{
    const char* name;
    int version;
    std::function<void(TestConfig&)> before;
    std::function<void(TestConfig&, const QString& fileName)> check;
};

void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfigFileVersions : public ConfigFixture, public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(ConfigFileVersions, ReadsTheOlderLayoutAndUpgradesIt)
{
    const VersionCase& c = GetParam();
    fConfig->CreateDefaults();
    // The cases write the new-file types they read back.
    RConfig::ClearNewFileOptions(fConfig->fNewFileOptions);
    if (c.before)
        c.before(*fConfig);
    ASSERT_TRUE(fConfig->WriteFixture(c.version));
    auto read = MakeConfig();
    BoxCloser closer;
    ASSERT_TRUE(read->ReadBack());
    c.check(*read, name());
    EXPECT_TRUE(closer.seen.empty());
}

namespace {

RNewFileOptions* AddNewFileType(RConfig& c, const char* keyword, int syntax, int wrap)
{
    auto* type = new RNewFileOptions;
    type->fName = QLatin1String(keyword);
    type->fOldSyntax = QLatin1String(keyword);
    type->fSyntaxID = syntax;
    type->fWordWrap = wrap;
    c.fNewFileOptions.Add(type);
    return type;
}

int SyntaxOf(const RConfig& c, int i)
{
    return static_cast<RNewFileOptions*>(c.fNewFileOptions.Get(i))->fSyntaxID;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    , ConfigFileVersions,
    ::testing::Values(
        VersionCase{"v15024_StartupActionAndFirstRun", 15024,
                    [](TestConfig& c) {
                        c.fStartupAction = 1;
                        c.fFirstRun = 0;
                    },
                    [](TestConfig& c, const QString&) {
                        EXPECT_EQ(c.fStartupAction, 3);
                        EXPECT_EQ(c.fFirstRun, 1);
                        EXPECT_EQ(c.fAfterUpgradeWelcome, 0);
                    }},
        VersionCase{"v15025_WelcomeAfterUpgrade", 15025,
                    [](TestConfig& c) {
                        c.fStartupAction = 1;
                        c.fFirstRun = 0;
                    },
                    [](TestConfig& c, const QString&) {
                        EXPECT_EQ(c.fStartupAction, 3);
                        EXPECT_EQ(c.fFirstRun, 0);
                        EXPECT_EQ(c.fAfterUpgradeWelcome, 1);
                    }},
        VersionCase{"v16006_NoWelcomeMark", 16006, [](TestConfig& c) { c.fStartupAction = 1; },
                    [](TestConfig& c, const QString&) {
                        EXPECT_EQ(c.fStartupAction, 1);
                        EXPECT_EQ(c.fAfterUpgradeWelcome, 0);
                    }},
        VersionCase{"v16012_LaterFieldsDefaultAndCopyKept", 16012,
                    [](TestConfig& c) {
                        c.hexDisplayFormat = 2;
                        c.floatingTabGroupStyle = 2;
                        c.fSortHistories[0].Add(QStringLiteral("sorted"));
                        c.fForceReadOnly = 1;
                    },
                    [](TestConfig& c, const QString& fileName) {
                        EXPECT_EQ(c.hexDisplayFormat, 0);
                        EXPECT_EQ(c.floatingTabGroupStyle, 0);
                        EXPECT_EQ(c.fSortHistories[0].GetCount(), 0);
                        EXPECT_EQ(c.fForceReadOnly, 1);
                        EXPECT_TRUE(QFile::exists(fileName + QStringLiteral(".v16012")));
                    }},
        VersionCase{"v11007_OldFileBarOff", 11007,
                    [](TestConfig& c) {
                        c.fOldFileBar = 1;
                        c.fOldFileBarScripts = 1;
                        c.fFileBarAreas[0] = 3;
                    },
                    [](TestConfig& c, const QString&) {
                        EXPECT_EQ(c.fOldFileBar, 0);
                        EXPECT_EQ(c.fOldFileBarScripts, 0);
                        EXPECT_EQ(c.fFileBarAreas[0], 3);
                    }},
        VersionCase{"v16015_RecentFilesLimit", 16015, [](TestConfig& c) { c.fRecentFiles.SetMaxSize(10); },
                    [](TestConfig& c, const QString&) { EXPECT_EQ(c.fRecentFiles.GetMaxSize(), 128); }},
        VersionCase{"v13004_EightFolderKinds", 13004,
                    [](TestConfig& c) {
                        for (int& kind : c.fLastDirKinds)
                            kind = 7;
                    },
                    [](TestConfig& c, const QString&) {
                        EXPECT_EQ(c.fLastDirKinds[7], 7);
                        EXPECT_EQ(c.fLastDirKinds[8], 1);
                        EXPECT_EQ(c.fLastDirKinds[9], 3);
                    }},
        VersionCase{"v27_OldFindBarBlockSkipped", 27,
                    [](TestConfig& c) {
                        c.fRecentListSize = 9;
                        c.fBackupExtension = QStringLiteral("OLD");
                    },
                    [](TestConfig& c, const QString&) {
                        EXPECT_EQ(c.fRecentListSize, 9);
                        EXPECT_EQ(c.fBackupExtension, QStringLiteral("OLD"));
                    }},
        VersionCase{"v9001_CharSetsAndTypesBuiltIn", 9001, [](TestConfig& c) { AddNewFileType(c, "CPP", 0, 1); },
                    [](TestConfig& c, const QString&) {
                        EXPECT_EQ(gCharSetList->GetCount(), 30);
                        EXPECT_EQ(c.fNewFileOptions.GetCount(), 8);
                    }},
        VersionCase{"v15025_SyntaxFromKeyword", 15025,
                    [](TestConfig& c) {
                        for (const char* keyword : {"CPP", "HTML", "PHP", "XML", "Other"})
                            AddNewFileType(c, keyword, 9, 1);
                    },
                    [](TestConfig& c, const QString&) {
                        ASSERT_EQ(c.fNewFileOptions.GetCount(), 5);
                        const int expected[] = {1, 3, 4, 5, 0};
                        for (int i = 0; i < 5; ++i) {
                            EXPECT_EQ(SyntaxOf(c, i), expected[i]) << i;
                            EXPECT_EQ(static_cast<RNewFileOptions*>(c.fNewFileOptions.Get(i))->fWordWrap, 0);
                        }
                    }},
        // The list of moved built-in files came with 17019; what follows it reads on in both layouts.
        VersionCase{"v17018_NoMovedBuiltinFiles", 17018,
                    [](TestConfig& c) {
                        c.fUpdatedBuiltinFiles = {QStringLiteral("/t/ZIP.bt"), QStringLiteral("=> /r/ZIP.bt")};
                        c.fRecentListSize = 7;
                    },
                    [](TestConfig& c, const QString&) {
                        EXPECT_TRUE(c.fUpdatedBuiltinFiles.isEmpty());
                        EXPECT_EQ(c.fRecentListSize, 7);
                    }},
        VersionCase{"v17019_MovedBuiltinFilesKept", 17019,
                    [](TestConfig& c) {
                        c.fUpdatedBuiltinFiles = {QStringLiteral("/t/ZIP.bt"), QStringLiteral("=> /r/ZIP.bt")};
                        c.fRecentListSize = 7;
                    },
                    [](TestConfig& c, const QString&) {
                        EXPECT_EQ(c.fUpdatedBuiltinFiles,
                                  QStringList({QStringLiteral("/t/ZIP.bt"), QStringLiteral("=> /r/ZIP.bt")}));
                        EXPECT_EQ(c.fRecentListSize, 7);
                    }},
        VersionCase{"v15026_SyntaxStored", 15026, [](TestConfig& c) { AddNewFileType(c, "CPP", 9, 1); },
                    [](TestConfig& c, const QString&) {
                        ASSERT_EQ(c.fNewFileOptions.GetCount(), 1);
                        EXPECT_EQ(SyntaxOf(c, 0), 9);
                    }}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

// Reading failures: the message, a false result and the defaults.
struct FailureCase
{
    const char* name;
    // Damages the written file, or prepares what the read meets.
    std::function<void(TestConfig& writer, const QString& fileName)> damage;
    const char* message; // %1 is the file name; empty for none
    const char* keptAs;  // the copy the next write keeps, empty for none; %1 is a newer release's version
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfigFileFailures : public ConfigFixture, public ::testing::WithParamInterface<FailureCase>
{
};

namespace {

void Patch(const QString& fileName, const std::function<void(QByteArray&)>& change)
{
    QByteArray bytes = ReadAll(fileName);
    change(bytes);
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST_P(ConfigFileFailures, EndsWithTheDefaultsAndFalse)
{
    const FailureCase& c = GetParam();
    fConfig->CreateDefaults();
    fConfig->fStartupAction = 1;
    fConfig->fScripts.Add(new RScript);
    fConfig->Write();
    c.damage(*fConfig, name());
    const QByteArray damaged = ReadAll(name());

    auto read = MakeConfig();
    read->fScripts.Add(new RScript);
    read->fNews = QStringLiteral("kept from before");
    EmptyBuiltInLists();
    BoxCloser closer;
    EXPECT_FALSE(read->ReadBack());
    const QString expected = *c.message ? QString::fromLatin1(c.message).arg(name()) : QString();
    if (expected.isEmpty()) {
        EXPECT_TRUE(closer.seen.empty());
    } else {
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_TRUE(closer.seen[0].text.contains(expected)) << closer.seen[0].text.toStdString();
    }
    EXPECT_EQ(read->fStartupAction, 3);
    EXPECT_TRUE(read->fNews.isEmpty());
    EXPECT_EQ(read->fScripts.GetCount(), 0);
    EXPECT_EQ(gCharSetList->GetCount(), 30);
    EXPECT_EQ(gConverterList->GetCount(), 4);
    EXPECT_FALSE(QFile::exists(name() + QStringLiteral(".lock")));

    // The user's file survives the next write.
    read->Write();
    if (*c.keptAs) {
        QString kept = QString::fromLatin1(c.keptAs);
        if (kept.contains(QLatin1String("%1")))
            kept = kept.arg(RConfig::kVersion + 1);
        EXPECT_EQ(ReadAll(name() + kept), damaged);
    }
    if (QFile::exists(name())) {
        EXPECT_EQ(ReadAll(name()).left(4), QByteArray("%CFG"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ConfigFileFailures,
    ::testing::Values(
        FailureCase{"NoFileAndNoAlternative", [](TestConfig&, const QString& f) { QFile::remove(f); }, "", ""},
        FailureCase{"WrongTag", [](TestConfig&, const QString& f) { Patch(f, [](QByteArray& b) { b[3] = 'X'; }); },
                    "The configuration file '%1' is corrupt. File will be overwritten.", ".corrupt"},
        FailureCase{"Version11",
                    [](TestConfig&, const QString& f) {
                        Patch(f, [](QByteArray& b) { qToLittleEndian<qint32>(11, b.data() + 4); });
                    },
                    "The configuration file '%1' is an old version and could not be loaded.", ".v11"},
        FailureCase{"NoCharacterSets",
                    [](TestConfig& c, const QString&) {
                        RList none;
                        gCharSetList->Replace(none);
                        c.Write();
                    },
                    "A problem occurred loading the configuration file '%1'. The file must be reset.", ".corrupt"},
        FailureCase{"WrongEndTag",
                    [](TestConfig&, const QString& f) { Patch(f, [](QByteArray& b) { b[b.size() - 5] = 'X'; }); },
                    "The configuration file '%1' is corrupt.", ".corrupt"},
        FailureCase{"CutOffInTheMiddle",
                    [](TestConfig&, const QString& f) { Patch(f, [](QByteArray& b) { b.truncate(b.size() / 2); }); },
                    "The configuration file '%1' is corrupt.", ".corrupt"},
        FailureCase{"RecordsOfAnUnknownOwner",
                    [](TestConfig& c, const QString&) {
                        RConfigListHandler unknown;
                        unknown.clear = [] {};
                        unknown.count = [] { return 2; };
                        unknown.read = [](FILE*, int) { return 0; };
                        unknown.write = [](FILE* f, int, int) {
                            return R_WriteString(QStringLiteral("x"), f) ? 0 : -1;
                        };
                        c.RegisterList(RConfigList::ToolBars, unknown);
                        c.Write();
                    },
                    "The configuration file '%1' is corrupt.", ".corrupt"},
        FailureCase{"NewerFileWithOtherLayout",
                    [](TestConfig&, const QString& f) {
                        Patch(f, [](QByteArray& b) {
                            qToLittleEndian<qint32>(RConfig::kVersion + 1, b.data() + 4);
                            b.insert(b.size() - 8, QByteArray(4, '\0'));
                        });
                    },
                    "The configuration file '%1' is corrupt.", ".v%1"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

using ConfigFileWrite = ConfigFixture;

TEST_F(ConfigFileWrite, UnopenableTemporaryFileLeavesTheOldFile)
{
    fConfig->CreateDefaults();
    fConfig->Write();
    const QByteArray before = ReadAll(name());
    ASSERT_TRUE(QDir().mkpath(name() + QStringLiteral(".tmp")));
    fConfig->fStartupAction = 0;
    BoxCloser closer;
    fConfig->Write();
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("Could not open file '%1.tmp' for writing.").arg(name())));
    EXPECT_EQ(ReadAll(name()), before);
}

TEST_F(ConfigFileWrite, StreamErrorLeavesTheOldFile)
{
    fConfig->CreateDefaults();
    fConfig->Write();
    const QByteArray before = ReadAll(name());
    fConfig->RegisterBlock(RConfigBlock::FormExport, {[](FILE*, int) { return 0; }, [](FILE*, int) { return -1; }});
    fConfig->fStartupAction = 0;
    BoxCloser closer;
    fConfig->Write();
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("Error writing to the file '%1' (1).").arg(name())));
    EXPECT_EQ(ReadAll(name()), before);
}

TEST_F(ConfigFileWrite, SeveralInstancesTakeAFreeNumberedTemporaryFile)
{
    fConfig->CreateDefaults();
    fConfig->fCheckOnlyOne = 0;
    const QString first = name() + QStringLiteral(".tmp1");
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("another instance");
    file.close();
    BoxCloser closer;
    fConfig->Write();
    EXPECT_TRUE(closer.seen.empty());
    EXPECT_EQ(ReadAll(first), QByteArray("another instance"));
    EXPECT_FALSE(QFile::exists(name() + QStringLiteral(".tmp2")));
    EXPECT_EQ(ReadAll(name()).left(4), QByteArray("%CFG"));
}

TEST_F(ConfigFileWrite, TenLeftOverTemporaryFilesAreDeleted)
{
    fConfig->CreateDefaults();
    fConfig->fCheckOnlyOne = 0;
    for (int n = 1; n <= 10; ++n) {
        QFile file(name() + QStringLiteral(".tmp%1").arg(n));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    BoxCloser closer;
    fConfig->Write();
    EXPECT_TRUE(closer.seen.empty());
    for (int n = 1; n <= 11; ++n) {
        EXPECT_FALSE(QFile::exists(name() + QStringLiteral(".tmp%1").arg(n))) << n;
    }
    EXPECT_TRUE(fConfig->ReadBack());
}

// The parts that later owners fill: blocks with content of their own, and the steps called around the layout.
using ConfigFileOwners = ConfigFixture;

TEST_F(ConfigFileOwners, OldFindBarBlockIsConsumedWhateverItHolds)
{
    fConfig->CreateDefaults();
    fConfig->fRecentListSize = 9;
    fConfig->fHighlightModified = 0;
    // What a release of version 27 wrote in that place.
    fConfig->RegisterBlock(RConfigBlock::FindBarOld, {nullptr, [](FILE* f, int version) {
                                                          if (version > 27)
                                                              return 0;
                                                          for (int i = 1; i <= 6; ++i)
                                                              R_WriteInt(i, f);
                                                          R_WriteString(QStringLiteral("find text"), f);
                                                          R_WriteInt(7, f);
                                                          R_WriteString(QStringLiteral("replace text"), f);
                                                          R_WriteInt(8, f);
                                                          R_WriteInt(9, f);
                                                          RTextColor(0x123456, 0x654321).Write(f);
                                                          for (int i = 0; i < 16; ++i)
                                                              R_WriteInt(100 + i, f);
                                                          return 0;
                                                      }});
    ASSERT_TRUE(fConfig->WriteFixture(27));
    auto read = MakeConfig();
    BoxCloser closer;
    ASSERT_TRUE(read->ReadBack());
    EXPECT_EQ(read->fRecentListSize, 9);
    EXPECT_EQ(read->fHighlightModified, 0);
    EXPECT_TRUE(closer.seen.empty());
}

TEST_F(ConfigFileOwners, NoDisplayProfilesOnceTheirOwnerIsKnownMustBeReset)
{
    fConfig->CreateDefaults();
    RConfig::ClearInterfaces(fConfig->fInterfaces);
    fConfig->Write();
    auto read = MakeConfig();
    int profiles = 0;
    RConfigListHandler handler;
    handler.clear = [&profiles] { profiles = 0; };
    handler.count = [&profiles] { return profiles; };
    handler.read = [&profiles](FILE*, int) { return ++profiles, 0; };
    handler.write = [](FILE*, int, int) { return 0; };
    read->RegisterList(RConfigList::Interfaces, handler);
    BoxCloser closer;
    EXPECT_FALSE(read->ReadBack());
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("The file must be reset.")));
}

namespace {

// Records the hooks as they run.
void RecordHooks(RConfig& c, QStringList& calls, const std::vector<std::pair<RConfigHook, const char*>>& hooks)
{
    for (const auto& [hook, label] : hooks) {
        const QString name = QLatin1String(label);
        c.RegisterHook(hook, [&calls, name](int) { calls << name; });
    }
}

} // namespace

TEST_F(ConfigFileOwners, DefaultsFillTheListsInTheirOrder)
{
    QStringList calls;
    RecordHooks(*fConfig, calls,
                {{RConfigHook::CreateDefaultNewFileOptions, "types"},
                 {RConfigHook::CreateDefaultHighlights, "highlights"},
                 {RConfigHook::CreateDefaultSyntaxes, "syntaxes"},
                 {RConfigHook::CreateDefaultInterfaces, "profiles"},
                 {RConfigHook::CreateDefaultTemplates, "templates"},
                 {RConfigHook::CreateDefaultScripts, "scripts"},
                 {RConfigHook::CreateDefaultExternals, "externals"},
                 {RConfigHook::CreateDefaultHotkeys, "hotkeys"},
                 {RConfigHook::CreateDefaultToolBars, "toolbars"},
                 {RConfigHook::CreateDefaultCustomMenus, "menus"}});
    fConfig->templateDir = QStringLiteral("/t/");
    fConfig->syntaxDLLDir = QStringLiteral("/d/");
    fConfig->CreateDefaults();
    EXPECT_EQ(calls, QStringList({"highlights", "syntaxes", "profiles", "templates", "scripts", "externals", "hotkeys",
                                  "toolbars", "menus", "types"}));
    EXPECT_TRUE(fConfig->templateDir.isEmpty());
    EXPECT_TRUE(fConfig->syntaxDLLDir.isEmpty());
}

struct UpgradeCase
{
    int version;
    QStringList steps;
};

void PrintTo(const UpgradeCase& c, std::ostream* os)
{
    *os << c.version;
}

class ConfigFileUpgrades : public ConfigFixture, public ::testing::WithParamInterface<UpgradeCase>
{
};

TEST_P(ConfigFileUpgrades, StepsRunInTheirOrderForTheVersion)
{
    fConfig->CreateDefaults();
    ASSERT_TRUE(fConfig->WriteFixture(GetParam().version));
    auto read = MakeConfig();
    QStringList calls;
    RecordHooks(*read, calls,
                {{RConfigHook::CreateNew31DefaultInterfaces, "31"},
                 {RConfigHook::CreateNew32DefaultInterfaces, "32"},
                 {RConfigHook::TextInterfaceWordWrap, "wrap"},
                 {RConfigHook::InterfacesCharSet20, "set20"},
                 {RConfigHook::CreateDefaultCustomMenus, "menus"},
                 {RConfigHook::CreateNew100CustomMenus, "m100"},
                 {RConfigHook::CreateNew110CustomMenus, "m110"},
                 {RConfigHook::CreateNew130CustomMenus, "m130"},
                 {RConfigHook::CreateNew160CustomMenus, "m160"},
                 {RConfigHook::CreateNew50DefaultInterfaces, "50"},
                 {RConfigHook::InterfaceLinefeeds, "linefeeds"},
                 {RConfigHook::CreateNew90DefaultInterfaces, "90"},
                 {RConfigHook::ShowTextInterfaceAddresses, "addresses"},
                 {RConfigHook::AddDefaultTemplates, "templates"},
                 {RConfigHook::AddDefaultScripts, "scripts"},
                 {RConfigHook::SwitchToNewInspectorTemplate, "inspector"},
                 {RConfigHook::ApplyTheme, "theme"},
                 {RConfigHook::ReadBookmarks, "bookmarks"}});
    ASSERT_TRUE(read->ReadBack());
    EXPECT_EQ(calls, GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    , ConfigFileUpgrades,
    ::testing::Values(UpgradeCase{12,
                                  {"theme", "31", "32", "wrap", "set20", "menus", "50", "linefeeds", "90", "addresses",
                                   "templates", "scripts", "templates", "inspector", "bookmarks"}},
                      UpgradeCase{50,
                                  {"theme", "set20", "m100", "m110", "m130", "m160", "50", "linefeeds", "90",
                                   "addresses", "templates", "scripts", "templates", "inspector", "bookmarks"}},
                      UpgradeCase{13021, {"theme", "set20", "m160", "addresses", "templates", "bookmarks"}},
                      UpgradeCase{16019, {"theme", "m160", "bookmarks"}}, UpgradeCase{17013, {"theme", "bookmarks"}}),
    [](const ::testing::TestParamInfo<UpgradeCase>& info) { return "v" + std::to_string(info.param.version); });
