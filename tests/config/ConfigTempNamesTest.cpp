#include "ConfigFixture.h"
#include "RDataEngine.h"
#include "RFileUnix.h"
#include "RStandardPaths.h"

#include <QDir>
#include <QRegularExpression>
#include <sys/stat.h>

namespace {

class ConfigTempNamesBase : public ConfigFixture
{
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        R_InitDataEngine();
        fTemp = fRoot.Path(QStringLiteral("temp")) + QLatin1Char('/');
        fConfig->fTempDir = fTemp;
        fConfig->diskFree = [this](const QString& dir) { return fFree.contains(dir) ? fFree[dir] : ~Ruint64(0); };
    }

    void TearDown() override
    {
        R_ShutdownDataEngine();
        ConfigFixture::TearDown();
    }

    QString fTemp;
    QHash<QString, Ruint64> fFree;
};

bool Touch(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly);
}

} // namespace

using ConfigTempNames = ConfigTempNamesBase;

TEST_F(ConfigTempNames, NamesAreFreshAndOfTheirForm)
{
    const QRegularExpression form(QStringLiteral("^%1zyq[0-9]{1,4}\\.tmp$").arg(QRegularExpression::escape(fTemp)));
    for (int i = 0; i < 20; ++i) {
        const QString name = fConfig->GetTempFile(100);
        ASSERT_TRUE(form.match(name).hasMatch()) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(name));
        ASSERT_TRUE(Touch(name));
    }
    EXPECT_TRUE(QFileInfo(fTemp).isDir()); // made when missing
}

TEST_F(ConfigTempNames, ADrawThatHitsTakenNamesGoesOn)
{
    QDir().mkpath(fTemp);
    ASSERT_TRUE(Touch(fTemp + QStringLiteral("zyq7.tmp")));
    const quint32 draws[] = {7, 10007, 42};
    int next = 0;
    fConfig->tempRandom = [&] { return draws[next++]; };
    EXPECT_EQ(fConfig->GetTempFile(0), fTemp + QStringLiteral("zyq42.tmp"));
}

TEST_F(ConfigTempNames, AllNamesTakenEndsWithNone)
{
    QDir().mkpath(fTemp);
    fConfig->tempRandom = [] { return 5u; };
    for (int n = 0; n < 10000; ++n) {
        if (n != 9998) {
            ASSERT_TRUE(Touch(fTemp + QStringLiteral("zyq%1.tmp").arg(n)));
        }
    }
    // The draws keep hitting a taken name; the names in order find the free one.
    EXPECT_EQ(fConfig->GetTempFile(0), fTemp + QStringLiteral("zyq9998.tmp"));
    ASSERT_TRUE(Touch(fTemp + QStringLiteral("zyq9998.tmp")));
    EXPECT_EQ(fConfig->GetTempFile(0), QString());
}

struct RoomCase
{
    const char* label;
    Rint64 size;
    Ruint64 free; // ~0: unknown
    bool named;
};

void PrintTo(const RoomCase& c, std::ostream* os)
{
    *os << c.label;
}

class ConfigTempNamesRoom : public ConfigTempNamesBase, public ::testing::WithParamInterface<RoomCase>
{
};

TEST_P(ConfigTempNamesRoom, TheRoomCheck)
{
    const RoomCase& c = GetParam();
    fFree[fTemp] = c.free;
    EXPECT_EQ(!fConfig->GetTempFile(c.size).isEmpty(), c.named);
}

INSTANTIATE_TEST_SUITE_P(, ConfigTempNamesRoom,
                         ::testing::Values(RoomCase{"ZeroSizeSkipsTheCheck", 0, 0, true},
                                           RoomCase{"NegativeSizeSkipsTheCheck", -5, 0, true},
                                           RoomCase{"UnknownFreeSpace", 1000, ~Ruint64(0), true},
                                           RoomCase{"TooLittleRoom", 1000, 999, false},
                                           RoomCase{"JustEnough", 1000, 1000, true}),
                         [](const ::testing::TestParamInfo<RoomCase>& info) { return info.param.label; });

TEST_F(ConfigTempNames, BesideAFileOrInTheTemporaryFolder)
{
    const QString dataDir = fRoot.Path(QStringLiteral("data")) + QLatin1Char('/');
    const QString file = dataDir + QStringLiteral("x.bin");
    EXPECT_TRUE(fConfig->GetTempFile(file, 10).startsWith(dataDir + QStringLiteral("zyq")));
    fFree[dataDir] = 5;
    EXPECT_TRUE(fConfig->GetTempFile(file, 10).startsWith(fTemp + QStringLiteral("zyq")));
    fFree[fTemp] = 5;
    EXPECT_EQ(fConfig->GetTempFile(file, 10), QString());
    EXPECT_EQ(fConfig->GetTempFile(QStringLiteral("x.bin"), 10), QString()); // no folder
    EXPECT_EQ(fConfig->GetTempFile(dataDir, 10), QString());                 // no name
}

TEST_F(ConfigTempNames, TheDefaultFolderIsMadePrivateAndAnEmptySettingUsesIt)
{
    fConfig->fTempDir.clear();
    const QString name = fConfig->GetTempFile(0);
    const QString standard = RStandardPaths::GetDefaultTempDir(1, 0);
    ASSERT_TRUE(name.startsWith(standard)) << name.toStdString();
    struct stat info;
    ASSERT_EQ(::lstat(QFile::encodeName(RStandardPaths::GetDefaultTempDir(0, 0)).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
    // The same through the facade's stand-in.
    EXPECT_TRUE(gSettings->GetTempFile(0).startsWith(standard));
}

struct BackupCase
{
    const char* label;
    int backup;
    int limitMiB;
    Rint64 size;
    int naming;
    const char* extension;
    const char* backupDir; // relative to the sandbox; "" none
    const char* expected;  // "<data>" and "<root>" replaced; "" none
};

void PrintTo(const BackupCase& c, std::ostream* os)
{
    *os << c.label;
}

class ConfigTempNamesBackup : public ConfigTempNamesBase, public ::testing::WithParamInterface<BackupCase>
{
};

TEST_P(ConfigTempNamesBackup, BackupNames)
{
    const BackupCase& c = GetParam();
    const QString data = fRoot.Path(QStringLiteral("data"));
    const QString name = data + QStringLiteral("/image.bin");
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(c.size));
    }
    RFileUnix file(0);
    ASSERT_EQ(file.Open(name, 1), 0);
    fConfig->fBackup = c.backup;
    fConfig->fBackupSizeLimit = c.limitMiB;
    fConfig->fBackupNaming = c.naming;
    fConfig->fBackupExtension = QLatin1String(c.extension);
    fConfig->fBackupDir = *c.backupDir ? fRoot.Path(QLatin1String(c.backupDir)) : QString();
    QString expected = QLatin1String(c.expected);
    expected.replace(QStringLiteral("<data>"), data).replace(QStringLiteral("<root>"), fRoot.Path(QString()));
    EXPECT_EQ(fConfig->GetBackupFile(&file), expected);
}

INSTANTIATE_TEST_SUITE_P(
    , ConfigTempNamesBackup,
    ::testing::Values(BackupCase{"Off", 0, 0, 10, 1, "BAK", "", ""},
                      BackupCase{"AtTheLimit", 1, 10, Rint64(10) << 20, 1, "BAK", "", ""},
                      BackupCase{"BelowTheLimit", 1, 10, (Rint64(10) << 20) - 1, 1, "BAK", "", "<data>/image.bin.BAK"},
                      BackupCase{"EmptyFile", 1, 0, 0, 1, "BAK", "", ""},
                      BackupCase{"Naming0IsTheFileItself", 1, 0, 10, 0, "BAK", "", "<data>/image.bin"},
                      BackupCase{"Naming2DropsTheExtension", 1, 0, 10, 2, "BAK", "", "<data>/image.BAK"},
                      BackupCase{"DottedExtension", 1, 0, 10, 1, ".old", "", "<data>/image.bin.old"},
                      BackupCase{"BackupFolder", 1, 0, 10, 0, "BAK", "b", "<root>/b/image.bin"},
                      BackupCase{"FolderSpelledAnotherWay", 1, 0, 10, 0, "BAK", "data/.", "<data>/image.bin"}),
    [](const ::testing::TestParamInfo<BackupCase>& info) { return info.param.label; });

TEST_F(ConfigTempNames, NoBackupOfNewOrVanishedFiles)
{
    fConfig->fBackup = 1;
    const QString name = fRoot.Write(QStringLiteral("gone.bin"), "abc");
    RFileUnix file(0);
    ASSERT_EQ(file.Open(name, 1), 0);
    EXPECT_FALSE(fConfig->GetBackupFile(&file).isEmpty());
    file.SetNew(1);
    EXPECT_EQ(fConfig->GetBackupFile(&file), QString());
    file.SetNew(0);
    ASSERT_TRUE(QFile::remove(name));
    EXPECT_EQ(fConfig->GetBackupFile(&file), QString());
}
