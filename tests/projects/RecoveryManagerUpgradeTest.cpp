// An older release kept the recovery folder in the temporary folder; its setting moves to the per-user data folder
// with the files copied over.

#include "ConfigFixture.h"
#include "RRecoveryManager.h"
#include "RStandardPaths.h"
#include "TestEnv.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The per-user data folder, and with it the present default, inside the test's scratch folder.
class RecoveryManagerUpgrade : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fPresent = RStandardPaths::GetDefaultRecoveryDir(1, 0);
        ASSERT_TRUE(fPresent.startsWith(fDir.Path(QStringLiteral("data")))) << fPresent.toStdString();
    }

    TestDir fDir;
    ScopedEnv fDataHome{"XDG_DATA_HOME", fDir.Path(QStringLiteral("data"))};
    QString fPresent;
};

// The configuration reader hands the folder setting of files from 17009 to 17012 to the upgrade.
using RecoveryManagerUpgradeConfig = ConfigFixture;

TEST_F(RecoveryManagerUpgradeConfig, OlderConfigurationsMoveATemporaryFolderOnReading)
{
    const QString old = fRoot.Path(QStringLiteral("tmp/Temp/Recovery/"));
    const QString present = RStandardPaths::GetDefaultRecoveryDir(1, 0);
    const struct
    {
        int version;
        bool moves;
    } cases[] = {{17009, true}, {17012, true}, {17013, false}};
    fConfig->CreateDefaults();
    for (const auto& c : cases) {
        fConfig->SetRecoveryDir(old);
        ASSERT_TRUE(fConfig->WriteFixture(c.version));
        std::unique_ptr<TestConfig> read = MakeConfig();
        RRecoveryManager::RegisterConfig(*read);
        BoxCloser closer;
        ASSERT_TRUE(read->ReadBack()) << c.version;
        EXPECT_TRUE(closer.seen.empty()) << c.version;
        EXPECT_EQ(c.moves ? present : old, read->GetRecoveryDir(0)) << c.version;
    }
}

TEST_F(RecoveryManagerUpgrade, TempFolderMovesToThePresentDefaultWithItsFiles)
{
    const QString old = fDir.Path(QStringLiteral("Temp/Recovery/"));
    ASSERT_TRUE(QDir().mkpath(old + QStringLiteral("folder")));
    const auto put = [](const QString& path, const QByteArray& bytes) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    };
    put(old + QStringLiteral("1_a.bin.recovery"), "old a");
    put(old + QStringLiteral("2_b.bin.recovery"), "old b");
    // A file already at the target stays as it is.
    put(fPresent + QStringLiteral("1_a.bin.recovery"), "present a");

    QString setting = old;
    RRecoveryManager::UpgradeDirectory(setting);
    EXPECT_EQ(fPresent, setting);
    EXPECT_EQ("present a", ReadAll(fPresent + QStringLiteral("1_a.bin.recovery")));
    EXPECT_EQ("old b", ReadAll(fPresent + QStringLiteral("2_b.bin.recovery")));
    EXPECT_FALSE(QFileInfo::exists(fPresent + QStringLiteral("folder")));
    // The old copies stay where they were.
    EXPECT_EQ("old a", ReadAll(old + QStringLiteral("1_a.bin.recovery")));
    EXPECT_EQ("old b", ReadAll(old + QStringLiteral("2_b.bin.recovery")));
}

struct UpgradeSetting
{
    const char* name;
    QString setting;
    bool moves;
};

void PrintTo(const UpgradeSetting& c, std::ostream* os)
{
    *os << c.name;
}

class RecoveryManagerUpgradeSettings : public RecoveryManagerUpgrade,
                                       public ::testing::WithParamInterface<UpgradeSetting>
{
};

TEST_P(RecoveryManagerUpgradeSettings, OnlyTemporaryFoldersMove)
{
    // An empty setting stands for the old default, which needs the application to be named.
    const QString given =
        GetParam().setting.isEmpty() ? RStandardPaths::GetDefaultRecoveryDir(1, 1) : GetParam().setting;
    QString setting = given;
    RRecoveryManager::UpgradeDirectory(setting);
    EXPECT_EQ(GetParam().moves ? fPresent : given, setting);
}

INSTANTIATE_TEST_SUITE_P(
    , RecoveryManagerUpgradeSettings,
    ::testing::Values(UpgradeSetting{"LowerTemp", QStringLiteral("/var/temp/Recovery/"), true},
                      UpgradeSetting{"Tmp", QStringLiteral("/tmp/Recovery/"), true},
                      UpgradeSetting{"OldDefault", QString(), true},
                      UpgradeSetting{"ChosenFolder", QStringLiteral("/data/zyq/Recovery/"), false},
                      // The match is case-sensitive.
                      UpgradeSetting{"UpperTemp", QStringLiteral("/srv/TEMP/Recovery/"), false},
                      UpgradeSetting{"PathVariable", QStringLiteral("($BASEDIR)/AppData/Recovery/"), false}),
    [](const ::testing::TestParamInfo<UpgradeSetting>& info) { return std::string(info.param.name); });

} // namespace
