#include "DesktopInstallSandbox.h"
#include "FormInstall.h"
#include "RAppGlobals.h"

namespace {

class DesktopInstallCheck : public DesktopInstallSandbox
{
protected:
    void TearDown() override
    {
        gInstall = gUninstall = gSuppressErrors = false;
        DesktopInstallSandbox::TearDown();
    }
};

TEST_F(DesktopInstallCheck, MarkerOptionsAndAnswersDecideWhatRuns)
{
    const QString install = QStringLiteral("Zyq Editor - Software License Agreement");
    const QString question =
        QStringLiteral("Uninstalling Zyq Editor will delete the current directory. Are you sure you want to continue?");
    const struct
    {
        const char* name;
        const char* marker; // null: none
        bool install, uninstall, suppress;
        std::vector<InstallAnswer> answers;
        QStringList seen;
        bool tasks;
        const char* markerAfter; // null: none
        int result;
    } cases[] = {
        {"first start", nullptr, false, false, false, {Finish}, {install}, true, "17.0.1\n", 0},
        {"installed", "17.0.1\n", false, false, false, {}, {}, false, "17.0.1\n", 0},
        {"-install when installed", "17.0.1\n", true, false, false, {Finish}, {install}, true, "17.0.1\n", 0},
        {"older version", "16.0.2\n", false, false, false, {Finish}, {install}, true, "16.0.2\n17.0.1\n", 0},
        {"cancelled", nullptr, false, false, false, {CancelFirst}, {install}, false, nullptr, -1},
        {"escape on the tasks", nullptr, false, false, false, {EscapeSecond}, {install}, false, nullptr, -1},
        {"closed", "16.0.2\n", false, false, false, {CloseFirst}, {install}, false, "16.0.2\n", -1},
        {"both, rejected", "17.0.1\n", true, true, false, {CancelFirst}, {install}, false, "17.0.1\n", -1},
        {"both, kept", "17.0.1\n", true, true, false, {Finish, ClickCancel}, {install, question}, true, "17.0.1\n", 0},
        {"uninstall cancelled", "17.0.1\n", false, true, false, {ClickCancel}, {question}, false, "17.0.1\n", 0},
        {"uninstall suppressed", "17.0.1\n", false, true, true, {}, {}, false, "17.0.1\n", 0},
        {"uninstalled", "17.0.1\n", false, true, false, {ClickUninstall}, {question}, false, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(Path("data")).removeRecursively();
        QDir(fProgDir).removeRecursively();
        MakeProgramFolder(QStringLiteral("prog"));
        const QString marker = TFormInstall::GetMarkerPath();
        if (c.marker)
            Write(marker, c.marker);
        QFile::remove(Path("calls.log"));
        QFile::remove(Launcher());
        QFile::remove(Path("home/.bashrc"));
        gInstall = c.install;
        gUninstall = c.uninstall;
        gSuppressErrors = c.suppress;

        InstallAnswerer answerer(c.answers);
        EXPECT_EQ(TFormInstall::CheckInstallUninstall(), c.result);
        EXPECT_EQ(Lines(answerer.fSeen), Lines(c.seen));
        EXPECT_EQ(FormInstall, nullptr);
        EXPECT_EQ(QFileInfo::exists(Applications("zyqeditor.desktop")), c.tasks);
        EXPECT_EQ(QFileInfo::exists(Launcher()), c.tasks);
        EXPECT_EQ(Registered().size(), c.tasks ? 6 : 0);
        EXPECT_EQ(Read(Path("home/.bashrc")).contains("#ADDED BY ZYQ EDITOR"), c.tasks);
        if (!c.tasks && c.result != 1) {
            EXPECT_TRUE(Calls().isEmpty()) << Calls().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(QFileInfo::exists(marker), c.markerAfter != nullptr);
        if (c.markerAfter) {
            EXPECT_EQ(Read(marker), c.markerAfter);
        }
        EXPECT_EQ(QFileInfo::exists(fProgDir), c.result != 1);
    }
}

TEST_F(DesktopInstallCheck, AnUnwritableMarkerIsReportedAndTheStartGoesOn)
{
    const QString marker = TFormInstall::GetMarkerPath();
    ASSERT_TRUE(QDir().mkpath(marker));
    InstallAnswerer answerer({Finish, ClickOk});
    EXPECT_EQ(TFormInstall::CheckInstallUninstall(), 0);
    EXPECT_EQ(Lines(answerer.fSeen), Lines({QStringLiteral("Zyq Editor - Software License Agreement"),
                                            QStringLiteral("Error: Could not write to file '") + marker +
                                                QStringLiteral("'. The program may not be installed correctly.")}));
    EXPECT_TRUE(QFileInfo::exists(Applications("zyqeditor.desktop")));
}

} // namespace
