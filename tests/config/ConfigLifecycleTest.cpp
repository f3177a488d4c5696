#include "ConfigFixture.h"
#include "RConfigStartup.h"
#include "RStandardPaths.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

void SetVersion(const QString& fileName, int version)
{
    QByteArray bytes = ReadAll(fileName);
    qToLittleEndian<qint32>(version, bytes.data() + 4);
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// Presses the first of the named buttons that the box has; Esc when it has none of them.
BoxAction PressAny(QStringList names)
{
    return [names](QMessageBox* box) {
        for (const QString& name : names) {
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == name) {
                    button->click();
                    return;
                }
            }
        }
        PressEsc(box);
    };
}

} // namespace

// The name of the copy a release of the version keeps beside the configuration file.
QString CopyName(int version)
{
    return QStringLiteral(".v%1").arg(version);
}

// A file of a newer release, with and without the copy an older release kept beside it.
class ConfigLifecycleNewer : public ConfigFixture
{
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        fConfig->CreateDefaults();
        fConfig->fStartupAction = 1;
        fConfig->Write();
        fOld = ReadAll(name());
        fConfig->fStartupAction = 0;
        fConfig->Write();
        SetVersion(name(), RConfig::kVersion + 1);
        fNewer = ReadAll(name());
    }

    QByteArray fOld;
    QByteArray fNewer;
};

TEST_F(ConfigLifecycleNewer, LoadOldFileReadsTheCopyAndKeepsTheNewerFile)
{
    {
        QFile copy(name() + CopyName(RConfig::kVersion));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(fOld);
    }
    auto read = MakeConfig();
    BoxCloser closer(Press(QStringLiteral("&Load Old File")));
    bool cancelled = false;
    EXPECT_TRUE(read->Read(cancelled));
    EXPECT_FALSE(cancelled);
    ASSERT_EQ(closer.seen.size(), 1u);
    // The box lays its buttons out by role.
    QStringList buttons = closer.seen[0].buttons;
    buttons.sort();
    EXPECT_EQ(buttons,
              QStringList({QStringLiteral("&Cancel"), QStringLiteral("&Load Old File"), QStringLiteral("&Reset")}));
    EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("from a newer version of Zyq Editor")));
    EXPECT_EQ(read->fStartupAction, 1);
    EXPECT_EQ(ReadAll(name()), fOld);
    EXPECT_EQ(ReadAll(name() + CopyName(RConfig::kVersion + 1)), fNewer);
}

struct NewerAnswer
{
    const char* button;
    bool cancelled;
};

class ConfigLifecycleNewerAnswers : public ConfigLifecycleNewer, public ::testing::WithParamInterface<NewerAnswer>
{
};

TEST_P(ConfigLifecycleNewerAnswers, ResetAndCancelGiveTheDefaults)
{
    {
        QFile copy(name() + CopyName(RConfig::kVersion));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(fOld);
    }
    auto read = MakeConfig();
    read->fStartupAction = 2;
    bool cancelled = false;
    {
        BoxCloser closer(Press(QLatin1String(GetParam().button)));
        EXPECT_FALSE(read->Read(cancelled));
        EXPECT_EQ(closer.seen.size(), 1u);
    }
    EXPECT_EQ(cancelled, GetParam().cancelled);
    EXPECT_EQ(read->fStartupAction, 3);
    EXPECT_EQ(ReadAll(name()), fNewer);
    // The newer file is never lost to the defaults.
    read->Write();
    EXPECT_EQ(ReadAll(name() + CopyName(RConfig::kVersion + 1)), fNewer);
    EXPECT_EQ(IntAt(ReadAll(name()), 4), RConfig::kVersion);
}

INSTANTIATE_TEST_SUITE_P(, ConfigLifecycleNewerAnswers,
                         ::testing::Values(NewerAnswer{"&Reset", false}, NewerAnswer{"&Cancel", true}),
                         [](const ::testing::TestParamInfo<NewerAnswer>& info) {
                             return std::string(info.param.cancelled ? "Cancel" : "Reset");
                         });

TEST_F(ConfigLifecycleNewer, OldFileThatCannotBeCopiedWarnsAndGivesTheDefaults)
{
    // A folder exists under the copy's name but cannot be copied.
    ASSERT_TRUE(QDir().mkpath(name() + CopyName(RConfig::kVersion)));
    auto read = MakeConfig();
    BoxCloser closer(PressAny({QStringLiteral("&Load Old File"), QStringLiteral("&OK")}));
    bool cancelled = false;
    EXPECT_FALSE(read->Read(cancelled));
    EXPECT_FALSE(cancelled);
    ASSERT_EQ(closer.seen.size(), 2u);
    EXPECT_TRUE(closer.seen[1].text.contains(QStringLiteral("Could not read the old configuration file.")));
    EXPECT_EQ(read->fStartupAction, 3);
    EXPECT_EQ(ReadAll(name() + CopyName(RConfig::kVersion + 1)), fNewer);
}

TEST_F(ConfigLifecycleNewer, WithoutTheCopyTheFileIsReadAsCurrentAndKept)
{
    auto read = MakeConfig();
    BoxCloser closer;
    EXPECT_TRUE(read->ReadBack());
    EXPECT_TRUE(closer.seen.empty());
    EXPECT_EQ(read->fStartupAction, 0);
    read->Write();
    EXPECT_EQ(ReadAll(name() + CopyName(RConfig::kVersion + 1)), fNewer);
    EXPECT_EQ(IntAt(ReadAll(name()), 4), RConfig::kVersion);
}

using ConfigLifecycleAlternatives = ConfigFixture;

TEST_F(ConfigLifecycleAlternatives, NewestAlternativeIsReadWithoutACopy)
{
    fConfig->CreateDefaults();
    fConfig->fStartupAction = 0;
    ASSERT_TRUE(fConfig->WriteFixtureTo(folder() + QStringLiteral("ZyqEditor60.cfg"), 16012));
    fConfig->fNews = QStringLiteral("from 150");
    ASSERT_TRUE(fConfig->WriteFixtureTo(folder() + QStringLiteral("ZyqEditor150.cfg"), 16012));
    const QByteArray alternative = ReadAll(folder() + QStringLiteral("ZyqEditor150.cfg"));

    auto read = MakeConfig();
    BoxCloser closer;
    EXPECT_TRUE(read->ReadBack());
    EXPECT_EQ(read->fNews, QStringLiteral("from 150"));
    EXPECT_FALSE(QFile::exists(name()));
    EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral("*.v*")}).isEmpty());
    read->Write();
    EXPECT_EQ(IntAt(ReadAll(name()), 4), RConfig::kVersion);
    EXPECT_EQ(ReadAll(folder() + QStringLiteral("ZyqEditor150.cfg")), alternative);
    EXPECT_TRUE(closer.seen.empty());
}

TEST_F(ConfigLifecycleAlternatives, NameWithoutDigitsIsTriedAfterTheNumberedOnes)
{
    fConfig->CreateDefaults();
    fConfig->fNews = QStringLiteral("plain");
    ASSERT_TRUE(fConfig->WriteFixtureTo(folder() + QStringLiteral("ZyqEditor.cfg"), 16012));
    auto read = MakeConfig();
    EXPECT_TRUE(read->ReadBack());
    EXPECT_EQ(read->fNews, QStringLiteral("plain"));
}

using ConfigLifecycleLock = ConfigFixture;

TEST_F(ConfigLifecycleLock, ReadStoppedByACrashLeavesTheLockFile)
{
    fConfig->CreateDefaults();
    fConfig->fCheckOnlyOne = 1;
    fConfig->Write();

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto config = MakeConfig();
        // Ends the process half-way through the option blocks.
        config->RegisterBlock(RConfigBlock::FormWorkspace, {[](FILE*, int) -> int { _exit(0); }, nullptr});
        config->ReadBack();
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(QFile::exists(name() + QStringLiteral(".lock")));

    auto next = MakeConfig();
    EXPECT_TRUE(next->ReadStartupInfo());
    EXPECT_TRUE(next->DidLastReadFail());
    next->fCheckOnlyOne = 0;
    EXPECT_FALSE(next->DidLastReadFail());
    EXPECT_TRUE(next->ReadBack());
    EXPECT_FALSE(QFile::exists(name() + QStringLiteral(".lock")));
    EXPECT_FALSE(next->DidLastReadFail());
}

// The head that start-up reads before anything else.
struct StartupCase
{
    const char* name;
    std::function<void(TestConfig&, const QString&)> prepare;
    bool singleInstance;
};

class ConfigLifecycleStartup : public ConfigFixture, public ::testing::WithParamInterface<StartupCase>
{
};

TEST_P(ConfigLifecycleStartup, ReturnsTheSingleInstanceSetting)
{
    fConfig->CreateDefaults();
    GetParam().prepare(*fConfig, name());
    auto read = MakeConfig();
    EXPECT_EQ(read->ReadStartupInfo(), GetParam().singleInstance);
}

INSTANTIATE_TEST_SUITE_P(, ConfigLifecycleStartup,
                         ::testing::Values(StartupCase{"NoFile", [](TestConfig&, const QString&) {}, true},
                                           StartupCase{"SingleInstanceOff",
                                                       [](TestConfig& c, const QString&) {
                                                           c.fCheckOnlyOne = 0;
                                                           c.Write();
                                                       },
                                                       false},
                                           StartupCase{"SingleInstanceOffInAnAlternative",
                                                       [](TestConfig& c, const QString& f) {
                                                           c.fCheckOnlyOne = 0;
                                                           c.WriteFixtureTo(QString(f).replace(QStringLiteral("170"),
                                                                                               QStringLiteral("90")),
                                                                            13000);
                                                       },
                                                       false},
                                           StartupCase{"Unreadable",
                                                       [](TestConfig&, const QString& f) {
                                                           QFile file(f);
                                                           if (file.open(QIODevice::WriteOnly))
                                                               file.write("not a configuration");
                                                       },
                                                       true},
                                           StartupCase{"NewerVersion",
                                                       [](TestConfig& c, const QString& f) {
                                                           c.fCheckOnlyOne = 0;
                                                           c.Write();
                                                           SetVersion(f, RConfig::kVersion + 1);
                                                       },
                                                       true}),
                         [](const ::testing::TestParamInfo<StartupCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ConfigLifecycleStartup, SixScaleFactorsKeepFourAndTheReadStaysAligned)
{
    fConfig->CreateDefaults();
    fConfig->fHideSplash = 1;
    fConfig->fCustomScaling = 1;
    fConfig->fScreensScaled = 4;
    for (int i = 0; i < 4; ++i)
        fConfig->fScaleFactors[i] = 110 + i;
    fConfig->fStartupAction = 0;
    fConfig->Write();
    QByteArray bytes = ReadAll(name());
    ASSERT_EQ(IntAt(bytes, 32), 4);
    qToLittleEndian<qint32>(6, bytes.data() + 32);
    QByteArray extra(8, '\0');
    qToLittleEndian<qint32>(150, extra.data());
    qToLittleEndian<qint32>(175, extra.data() + 4);
    bytes.insert(52, extra);
    {
        QFile file(name());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    auto head = MakeConfig();
    EXPECT_TRUE(head->ReadStartupInfo());
    EXPECT_EQ(head->fHideSplash, 1);
    EXPECT_EQ(head->fScaleFactors[3], 113);
    auto read = MakeConfig();
    BoxCloser closer;
    EXPECT_TRUE(read->ReadBack());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read->fScaleFactors[i], 110 + i);
    EXPECT_EQ(read->fStartupAction, 0);
    EXPECT_TRUE(closer.seen.empty());
}

// Start-up through the functions the main window calls, on the real configuration folder of the test's home.
class ConfigLifecycleStart : public ConfigFixture
{
protected:
    void TearDown() override
    {
        delete gConfig;
        gConfig = nullptr;
        ConfigFixture::TearDown();
    }
};

TEST_F(ConfigLifecycleStart, CreateConfigNamesTheFilesOnce)
{
    CreateConfig();
    ASSERT_NE(gConfig, nullptr);
    RConfig* first = gConfig;
    CreateConfig();
    EXPECT_EQ(gConfig, first);
    EXPECT_EQ(gSettings, gConfig);
    const QString dir = RStandardPaths::GetConfigDir(true);
    EXPECT_TRUE(dir.startsWith(fRoot.Path(QStringLiteral("data"))));
    EXPECT_EQ(gConfig->fConfigFilename, dir + QStringLiteral("ZyqEditor170.cfg"));
    EXPECT_EQ(gConfig->fBookmarkFilename, dir + QStringLiteral("Bookmark170.zbk"));
    ASSERT_GE(gConfig->fAltConfigFilenames.size(), 2);
    EXPECT_EQ(gConfig->fAltConfigFilenames[0], dir + QStringLiteral("ZyqEditor%1.cfg"));
    EXPECT_EQ(gConfig->fAltConfigFilenames[1], dir + QStringLiteral("ZyqEditor.cfg"));
}

TEST_F(ConfigLifecycleStart, ResetAfterAFailedReadMovesTheFileAside)
{
    CreateConfig();
    gConfig->CreateDefaults();
    gConfig->fStartupAction = 0;
    gConfig->Write();
    const QByteArray before = ReadAll(gConfig->fConfigFilename);
    gConfig->CreateLockFile();

    BoxCloser closer(Press(QStringLiteral("&Reset")));
    bool cancelled = false;
    EXPECT_FALSE(ReadConfig(cancelled));
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_TRUE(closer.seen[0].text.contains(QStringLiteral("Zyq Editor may have crashed")));
    QStringList buttons = closer.seen[0].buttons;
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({QStringLiteral("&Continue"), QStringLiteral("&Reset")}));
    EXPECT_FALSE(QFile::exists(gConfig->fConfigFilename));
    EXPECT_EQ(ReadAll(gConfig->fConfigFilename + QStringLiteral(".old")), before);
    EXPECT_FALSE(QFile::exists(gConfig->fConfigFilename + QStringLiteral(".lock")));
    EXPECT_TRUE(gConfig->fAltConfigFilenames.isEmpty());

    // A second reset finds the ".old" name taken.
    gConfig->Write();
    ResetConfigurationFile();
    EXPECT_TRUE(QFile::exists(gConfig->fConfigFilename + QStringLiteral(".1.old")));
}

TEST_F(ConfigLifecycleStart, ContinueAfterAFailedReadReadsTheFile)
{
    CreateConfig();
    gConfig->CreateDefaults();
    gConfig->fStartupAction = 0;
    gConfig->Write();
    gConfig->fStartupAction = 2;
    gConfig->CreateLockFile();
    BoxCloser closer(Press(QStringLiteral("&Continue")));
    bool cancelled = false;
    EXPECT_TRUE(ReadConfig(cancelled));
    EXPECT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(gConfig->fStartupAction, 0);
    EXPECT_FALSE(gConfig->DidLastReadFail());
}

// A write killed at any moment leaves the old file or the new one, whole.
using ConfigLifecycleWriteCrash = ConfigFixture;

TEST_F(ConfigLifecycleWriteCrash, KilledWriterLeavesOneWholeFile)
{
    fConfig->CreateDefaults();
    fConfig->fNews = QStringLiteral("short");
    fConfig->Write();
    const QByteArray shortFile = ReadAll(name());
    fConfig->fNews = QString(200000, QLatin1Char('n'));
    fConfig->Write();
    const QByteArray longFile = ReadAll(name());
    ASSERT_NE(shortFile.size(), longFile.size());

    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 0;; ++n) {
                fConfig->fNews = n % 2 ? QStringLiteral("short") : QString(200000, QLatin1Char('n'));
                fConfig->Write();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(QRandomGenerator::global()->bounded(2000, 40000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const QByteArray now = ReadAll(name());
        EXPECT_TRUE(now == shortFile || now == longFile) << "round " << round << ": " << now.size() << " bytes";
    }
}
