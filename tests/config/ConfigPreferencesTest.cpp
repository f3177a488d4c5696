#include "ConfigFixture.h"
#include "ConfigSettingsValues.h"
#include "RSettingsStream.h"
#include "RStandardPaths.h"
#include "RTemplatePermissions.h"

#include <QtEndian>
#include <functional>

// The preferences block of older files: fields a version lacks keep their defaults and the others are read in
// their current order, with the conversions of old values.
struct PreferencesCase
{
    const char* name;
    int version;
    std::function<void(TestConfig&)> before;
    std::function<void(TestConfig&)> check;
};

void PrintTo(const PreferencesCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfigPreferencesVersions : public ConfigFixture, public ::testing::WithParamInterface<PreferencesCase>
{
};

TEST_P(ConfigPreferencesVersions, ReadAsTheVersionHoldsThem)
{
    const PreferencesCase& c = GetParam();
    fConfig->CreateDefaults();
    c.before(*fConfig);
    ASSERT_TRUE(fConfig->WriteFixture(c.version));
    auto read = MakeConfig();
    BoxCloser closer;
    ASSERT_TRUE(read->ReadBack());
    c.check(*read);
    EXPECT_TRUE(closer.seen.empty());
}

namespace {

void SetMouseWheel2(TestConfig& c)
{
    c.fMouseWheelLines = 2;
}

void SetPermissions(TestConfig& c, int word)
{
    c.fDefaultPermissions = word;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    , ConfigPreferencesVersions,
    ::testing::Values(PreferencesCase{"v14006_LaterFieldsDefault", 14006,
                                      [](TestConfig& c) {
                                          c.lowercaseHex = 1;
                                          c.fPrefSpare54 = 5;
                                          c.fHighlightStructs = 0;
                                          c.fMinimizeAddressDigits = 1;
                                          c.fTypeSpecifiers = 1;
                                          c.fLineNumbersSpace = 0;
                                          c.fAnimatedScrolling = 0;
                                          c.fCaretStyle = 5;
                                          c.fHighlightLineHex = 0;
                                          c.fColonAfterAddress = 1;
                                          c.fAllowIMEs = 1;
                                          c.clipboardLimit = 77;
                                          c.undoRecordLimit = 9;
                                      },
                                      [](TestConfig& c) {
                                          EXPECT_EQ(c.lowercaseHex, 0);
                                          EXPECT_EQ(c.fPrefSpare54, 0);
                                          EXPECT_EQ(c.fHighlightStructs, 1);
                                          EXPECT_EQ(c.fMinimizeAddressDigits, 0);
                                          EXPECT_EQ(c.fTypeSpecifiers, 0);
                                          EXPECT_EQ(c.fLineNumbersSpace, 1);
                                          EXPECT_EQ(c.fAnimatedScrolling, 1);
                                          EXPECT_EQ(c.fCaretStyle, 5);
                                          EXPECT_EQ(c.fHighlightLineHex, 0);
                                          EXPECT_EQ(c.fColonAfterAddress, 1);
                                          EXPECT_EQ(c.fAllowIMEs, 1);
                                          EXPECT_EQ(c.clipboardLimit, 77);
                                          EXPECT_EQ(c.undoRecordLimit, 9);
                                      }},
                      PreferencesCase{"v15007_TwoWheelLinesBecomeThree", 15007, SetMouseWheel2,
                                      [](TestConfig& c) { EXPECT_EQ(c.fMouseWheelLines, 3); }},
                      PreferencesCase{"v15008_TwoWheelLinesStay", 15008, SetMouseWheel2,
                                      [](TestConfig& c) { EXPECT_EQ(c.fMouseWheelLines, 2); }},
                      PreferencesCase{"v80_ColoursDroppedSeparatorThree", 80,
                                      [](TestConfig& c) {
                                          c.fCustomColors[0] = 5;
                                          c.fSeparatorWidth = 7;
                                          c.fSeparatorSpacing = 9;
                                          c.fRecentListSize = 4;
                                      },
                                      [](TestConfig& c) {
                                          EXPECT_EQ(c.fCustomColors[0], 0xffffff);
                                          EXPECT_EQ(c.fSeparatorWidth, 3);
                                          EXPECT_EQ(c.fSeparatorSpacing, 3);
                                          EXPECT_EQ(c.fRecentListSize, 4);
                                      }},
                      PreferencesCase{"v87_ColoursAndSeparatorKept", 87,
                                      [](TestConfig& c) {
                                          c.fCustomColors[15] = 5;
                                          c.fSeparatorWidth = 7;
                                      },
                                      [](TestConfig& c) {
                                          EXPECT_EQ(c.fCustomColors[15], 5);
                                          EXPECT_EQ(c.fSeparatorWidth, 7);
                                      }},
                      PreferencesCase{"v82_LegacyPairConverted", 82,
                                      [](TestConfig& c) {
                                          c.fLegacyPairs[3].back = 0xf67745;
                                          c.fLegacyColors2[2] = -5;
                                      },
                                      [](TestConfig& c) {
                                          EXPECT_EQ(c.fLegacyPairs[3].back, 0xff9933);
                                          EXPECT_EQ(c.fLegacyColors2[2], -5);
                                      }},
                      PreferencesCase{"v81_LegacyColourConverted", 81, [](TestConfig& c) { c.fLegacyColors2[2] = -5; },
                                      [](TestConfig& c) { EXPECT_EQ(c.fLegacyColors2[2], -2); }},
                      PreferencesCase{"v9002_PermissionOneBecomes64", 9002, [](TestConfig& c) { SetPermissions(c, 1); },
                                      [](TestConfig& c) { EXPECT_EQ(c.fDefaultPermissions, 64); }},
                      PreferencesCase{"v9002_PermissionTwoBecomes68", 9002, [](TestConfig& c) { SetPermissions(c, 2); },
                                      [](TestConfig& c) { EXPECT_EQ(c.fDefaultPermissions, 68); }},
                      PreferencesCase{"v9003_PermissionKept", 9003, [](TestConfig& c) { SetPermissions(c, 1); },
                                      [](TestConfig& c) { EXPECT_EQ(c.fDefaultPermissions, 1); }},
                      PreferencesCase{"v16002_WhitespaceArrowConverted", 16002,
                                      [](TestConfig& c) { c.fWhitespaceChars[9] = 11182; },
                                      [](TestConfig& c) { EXPECT_EQ(c.fWhitespaceChars[9], 10136); }},
                      PreferencesCase{"v16003_WhitespaceArrowKept", 16003,
                                      [](TestConfig& c) { c.fWhitespaceChars[9] = 11182; },
                                      [](TestConfig& c) { EXPECT_EQ(c.fWhitespaceChars[9], 11182); }},
                      PreferencesCase{"v17009_RecoveryFolderWithoutValues", 17009,
                                      [](TestConfig& c) {
                                          c.fRecoveryDir = QStringLiteral("/r/");
                                          c.fRecoveryOn = 0;
                                          c.fRecoveryCount = 3;
                                      },
                                      [](TestConfig& c) {
                                          EXPECT_EQ(c.fRecoveryDir, QStringLiteral("/r/"));
                                          EXPECT_EQ(c.fRecoveryOn, 1);
                                          EXPECT_EQ(c.fRecoveryCount, 150);
                                      }},
                      PreferencesCase{"v17008_OldTemporaryFolderForm", 17008,
                                      [](TestConfig& c) {
                                          c.fTempDir = RStandardPaths::GetDefaultTempDir(1, 1);
                                          c.swapDir = RStandardPaths::GetDefaultTempDir(1, 1);
                                      },
                                      [](TestConfig& c) {
                                          EXPECT_EQ(c.fTempDir, RStandardPaths::GetDefaultTempDir(1, 0));
                                          EXPECT_TRUE(c.swapDir.isEmpty());
                                          EXPECT_TRUE(c.IsDefaultSwapDirectory());
                                      }},
                      PreferencesCase{"v16_EndsAfterTheLocalVariableSwitches", 16,
                                      [](TestConfig& c) {
                                          c.fShowLocals[1] = 1;
                                          c.fDefaultPermissions = 64;
                                          c.fPersistentBreakpoints = 0;
                                          c.fHexFont = QFont(QStringLiteral("Serif"), 31);
                                          c.clipboardLimitOn = 0;
                                      },
                                      [](TestConfig& c) {
                                          EXPECT_EQ(c.fShowLocals[1], 1);
                                          EXPECT_EQ(c.fDefaultPermissions, 0);
                                          EXPECT_EQ(c.fPersistentBreakpoints, 1);
                                          EXPECT_NE(c.fHexFont.pointSize(), 31);
                                          EXPECT_EQ(c.clipboardLimitOn, 1);
                                      }},
                      PreferencesCase{"v7999_EarlyFontsDropped", 7999,
                                      [](TestConfig& c) {
                                          c.fTextFont = QFont(QStringLiteral("Serif"), 23);
                                          c.fWorkspaceFont = QFont(QStringLiteral("Serif"), 29);
                                          c.fCustomInspector = 1;
                                      },
                                      [](TestConfig& c) {
                                          // The reader puts the built-in fonts in place of all of them.
                                          EXPECT_EQ(c.fTextFont, c.GetBaseTextFont(0));
                                          EXPECT_NE(c.fWorkspaceFont.pointSize(), 29);
                                          EXPECT_EQ(c.fCustomInspector, 1);
                                      }}),
    [](const ::testing::TestParamInfo<PreferencesCase>& info) { return std::string(info.param.name); });

using ConfigPreferencesBlock = ConfigFixture;

TEST_F(ConfigPreferencesBlock, WhitespaceCountAboveTenKeepsTenAndStaysAligned)
{
    for (int i = 0; i < 10; ++i)
        fConfig->fWhitespaceChars[i] = 0x7a000 + i;
    fConfig->fAllowIMEs = 1;
    fConfig->clipboardLimit = 123456789012LL;
    MemStream out;
    fConfig->WritePreferences(out.f());
    QByteArray bytes = out.Bytes();
    QByteArray run(4, '\0');
    qToLittleEndian<qint32>(10, run.data());
    QByteArray first(4, '\0');
    qToLittleEndian<qint32>(0x7a000, first.data());
    const qsizetype at = bytes.indexOf(run + first);
    ASSERT_GE(at, 0);
    qToLittleEndian<qint32>(12, bytes.data() + at);
    QByteArray extra(8, '\0');
    qToLittleEndian<qint32>(0x7b000, extra.data());
    qToLittleEndian<qint32>(0x7b001, extra.data() + 4);
    bytes.insert(at + 4 + 40, extra);

    auto read = MakeConfig();
    MemStream in(bytes);
    read->ReadPreferences(in.f(), RConfig::kVersion);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(read->fWhitespaceChars[i], 0x7a000 + i);
    EXPECT_EQ(read->fLegacyPairs97[0], fConfig->fLegacyPairs97[0]);
    EXPECT_EQ(read->fAllowIMEs, 1);
    EXPECT_EQ(read->clipboardLimit, 123456789012LL);
    EXPECT_EQ(std::fgetc(in.f()), EOF);
}

TEST_F(ConfigPreferencesBlock, WhitespaceCountIsAlwaysWrittenAsTen)
{
    MemStream out;
    fConfig->WritePreferences(out.f());
    QByteArray bytes = out.Bytes();
    fConfig->fWhitespaceChars[0] = 0x7a0ff;
    MemStream marked;
    fConfig->WritePreferences(marked.f());
    const QByteArray withMark = marked.Bytes();
    ASSERT_EQ(bytes.size(), withMark.size());
    qsizetype differs = 0;
    while (bytes[differs] == withMark[differs])
        ++differs;
    EXPECT_EQ(IntAt(withMark, differs - 4), 10);
}

// The facade: what lower layers read through gSettings comes from the file, and what they change there is what
// the next write stores.
using ConfigPreferencesFacade = ConfigFixture;

TEST_F(ConfigPreferencesFacade, SettingsReadThroughTheFacadeComeFromTheFile)
{
    fConfig->CreateDefaults();
    FillFacade(*fConfig);
    fConfig->Write();

    auto read = MakeConfig();
    ASSERT_TRUE(read->ReadBack());
    ASSERT_EQ(gSettings, read.get());
    ExpectSameFacade(*fConfig, *gSettings);
    EXPECT_EQ(gSettings->GetSwapDirectory(0), QStringLiteral("/t/swap"));
    EXPECT_EQ(gSettings->GetDefaultDateFormat(), QStringLiteral("yyyy-MM-dd"));

    gSettings->undoRecordLimit = 31;
    gSettings->hexDisplayFormat = 1;
    gSettings->swapDir.clear();
    gSettings->SetShowCompileWarningType(0x4, 0);
    read->Write();
    auto again = MakeConfig();
    ASSERT_TRUE(again->ReadBack());
    EXPECT_EQ(again->undoRecordLimit, 31);
    EXPECT_EQ(again->hexDisplayFormat, 1);
    EXPECT_EQ(again->numberFormatOption, 1);
    EXPECT_TRUE(again->IsDefaultSwapDirectory());
    EXPECT_EQ(again->compileWarningMask, 0x11);
    // The default swap folder is stored as the folder itself.
    const QString standard = RStandardPaths::GetDefaultTempDir(1, 0);
    const QByteArray units(reinterpret_cast<const char*>(standard.utf16()), standard.size() * 2);
    EXPECT_TRUE(ReadAll(name()).contains(units));
}

TEST_F(ConfigPreferencesFacade, TemplatePermissionsKeepTheirWordsInTheFile)
{
    fConfig->CreateDefaults();
    RSettings* settings = gSettings;
    // Allow reading for one template; deny writing for every template.
    settings->UpdateTemplatePermissions(QStringLiteral("/t/a.bt"), 0x1 | 0x40);
    EXPECT_EQ(fConfig->fDefaultPermissions, 0x40);
    ASSERT_EQ(fConfig->fTemplatePermissions.GetCount(), 1);
    EXPECT_EQ(static_cast<RTemplatePermissions*>(fConfig->fTemplatePermissions.Get(0))->fPermissions, 0x1);
    EXPECT_EQ(settings->RetrieveTemplatePermissions(QStringLiteral("/t/a.bt")), 0x1 | 0x20 | 0x40);
    EXPECT_EQ(settings->RetrieveTemplatePermissions(QStringLiteral("/t/b.bt")), 0x20 | 0x40);
    // An unchanged word changes nothing.
    settings->UpdateTemplatePermissions(QStringLiteral("/t/b.bt"), 0x20 | 0x40);
    EXPECT_EQ(fConfig->fTemplatePermissions.GetCount(), 1);
    fConfig->Write();

    auto read = MakeConfig();
    ASSERT_TRUE(read->ReadBack());
    EXPECT_EQ(gSettings->RetrieveTemplatePermissions(QStringLiteral("/t/a.bt")), 0x1 | 0x20 | 0x40);
    EXPECT_EQ(gSettings->RetrieveTemplatePermissions(QStringLiteral("/t/c.bt")), 0x20 | 0x40);
}

// Files up to 16001 hold the panels' fonts of the old look: the panels take the base interface fonts, the output
// panel keeps the user's font.
struct BaseFontCase
{
    const char* name;
    int version;
    bool upgraded;
};

void PrintTo(const BaseFontCase& c, std::ostream* os)
{
    *os << c.name;
}

class BaseFontUpgrade : public ConfigFixture, public ::testing::WithParamInterface<BaseFontCase>
{
};

TEST_P(BaseFontUpgrade, OldFilesTakeTheBaseInterfaceFonts)
{
    const BaseFontCase& c = GetParam();
    fConfig->CreateDefaults();
    const QFont stored(QStringLiteral("Serif"), 27);
    const QFont outputPanel(QStringLiteral("Monospace"), 19);
    for (QFont* font : {&fConfig->fWorkspaceFont, &fConfig->fInspectorFont, &fConfig->fOutputFont,
                        &fConfig->fTemplateResultsFont, &fConfig->fDockHeaderFont})
        *font = stored;
    fConfig->fOutputPanelFont = outputPanel;
    ASSERT_TRUE(fConfig->WriteFixture(c.version));
    auto read = MakeConfig();
    BoxCloser closer;
    ASSERT_TRUE(read->ReadBack());

    const QFont interface = c.upgraded ? read->GetBaseInterfaceFont(0) : stored;
    ASSERT_NE(read->GetBaseInterfaceFont(0), stored);
    EXPECT_EQ(read->fWorkspaceFont, interface);
    EXPECT_EQ(read->fInspectorFont, interface);
    EXPECT_EQ(read->fOutputFont, interface);
    EXPECT_EQ(read->fTemplateResultsFont, interface);
    EXPECT_EQ(read->fDockHeaderFont, c.upgraded ? read->GetBaseDockHeaderFont(0) : stored);
    EXPECT_EQ(read->fOutputPanelFont, outputPanel);
}

INSTANTIATE_TEST_SUITE_P(, BaseFontUpgrade,
                         ::testing::Values(BaseFontCase{"v11011_Upgraded", 11011, true},
                                           BaseFontCase{"v16001_Upgraded", 16001, true},
                                           BaseFontCase{"v16002_Kept", 16002, false}),
                         [](const ::testing::TestParamInfo<BaseFontCase>& info) {
                             return std::string(info.param.name);
                         });
