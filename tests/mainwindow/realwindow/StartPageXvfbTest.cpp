// The start page and the Help menu's version check and about box in the program itself on a virtual X server. The
// sandbox's configuration is written first by the program's twin, as an earlier run leaves it: three recent
// files, the start page as the start-up action, the last news check two days back with a 5-day interval and the
// last repository check an hour back, so that the start-up run of the update timer asks for nothing. The fixture
// server is the update server, the repository and the maker's web address; the desktop opener is a recorder.

#include "FormStartup.h"
#include "HttpFixture.h"
#include "ProgramTwin.h"
#include "RConfig.h"

#include <QDateTime>

namespace {

using namespace realwindow;

const QString kNewsPath = QStringLiteral("/cgibin/zyqeditor_check_news_5k.php");

class StartPageXvfb : public ProgramBesideTwin
{
protected:
    void SetUp() override
    {
        ProgramBesideTwin::SetUp();
        ASSERT_TRUE(fHttp.Started());
        fHttp.Answer(kNewsPath.mid(1), "<ZyqEditorNews revision=\"4\">\n<item link=\"-7\">Intro</item>\n"
                                       "<newversion>18.0.0</newversion>\n</ZyqEditorNews>\n");
        // Nothing the program opens may reach a real browser.
        const QString bin = fSandbox.filePath(QStringLiteral("bin"));
        ASSERT_TRUE(QDir().mkpath(bin));
        for (const char* name : {"xdg-open", "browser"}) {
            QFile script(bin + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\necho \"$@\" >> \"$(dirname \"$0\")/opened\"\n");
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }

    // The twin writes the configuration of an earlier run, then the program starts over it without files.
    bool Start()
    {
        for (const char* name : {"one.bin", "two.bin", "three.txt"}) {
            QFile file(Work(QLatin1String(name)));
            if (!file.open(QIODevice::WriteOnly) || file.write("data\n") != 5)
                return false;
            fRecent << Work(QLatin1String(name));
        }
        // The twin alone, over the sandbox's folders, as StartBesideTwin starts it.
        const QString twinFolder = fSandbox.filePath(QStringLiteral("twin"));
        if (!QDir().mkpath(twinFolder))
            return false;
        for (const auto& [variable, folder] :
             {std::pair{"HOME", "home"}, std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "data"},
              std::pair{"XDG_CACHE_HOME", "cache"}})
            qputenv(variable, QFile::encodeName(fSandbox.filePath(QLatin1String(folder))));
        QCoreApplication::setOrganizationName(QStringLiteral("Glimtrax"));
        QCoreApplication::setApplicationName(QStringLiteral("Zyq Editor"));
        fTwin.Start(twinFolder, {});
        if (::testing::Test::HasFatalFailure())
            return false;
        fDisplay = StartServer();
        if (fDisplay.isEmpty())
            return false;
        for (const QString& name : fRecent)
            gConfig->fRecentFiles.Add(name);
        gConfig->fStartupAction = 0;
        gConfig->fFirstRun = 0;
        gConfig->tabTitleBar = 0;
        gConfig->fCheckUpdates = 1;
        gConfig->fUpdateDays = 5;
        gConfig->fLastUpdateCheck = QDateTime::currentDateTime().addDays(-2);
        gConfig->fCheckRepository = 1;
        gConfig->fLastRepositoryCheck = QDateTime::currentDateTime().addSecs(-3600);
        gConfig->Write();
        StartProgram(fDisplay, {QStringLiteral("-debug")}, Environment());
        if (!WaitForOutput("Finished Startup", kStartMs))
            return false;
        // With the start page current no document names the window.
        return WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor")); }, kStartMs);
    }
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment extra;
        for (const char* variable : {"ZYQ_UPDATE_URL", "ZYQ_REPOSITORY_URL", "ZYQ_WEB_URL"})
            extra.insert(QLatin1String(variable), fHttp.Url());
        const QString bin = fSandbox.filePath(QStringLiteral("bin"));
        extra.insert(QStringLiteral("BROWSER"), bin + QStringLiteral("/browser"));
        extra.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + qEnvironmentVariable("PATH"));
        return extra;
    }
    QString Shown(const QString& title) { return WindowTitled(fDisplay, title); }
    bool Gone(const QString& id) { return WindowGone(fDisplay, id); }

    HttpFixture fHttp;
    QStringList fRecent;
};

} // namespace

TEST_F(StartPageXvfb, StartsOnTheStartPageAndChecksForUpdatesFromTheHelpMenu)
{
    ASSERT_TRUE(Start()) << ProgramReport();
    Focus(fDisplay);
    ASSERT_TRUE(WaitForKeyboard(fDisplay, fWindowId));
    // The start-up run of the timer found nothing due.
    QThread::msleep(1500);
    EXPECT_EQ(fHttp.Log().size(), 0);

    // Help > Check for Updates asks the update server once and announces 18.0.0.
    Keys(fDisplay, {QStringLiteral("alt+h"), QStringLiteral("c")});
    const QString notice = Shown(QStringLiteral("New Version Available"));
    Shot(fDisplay, QStringLiteral("startpage-notice.png"));
    ASSERT_FALSE(notice.isEmpty()) << fHttp.Log().size() << " requests; " << ProgramReport();
    EXPECT_EQ(fHttp.Count(QStringLiteral("GET"), kNewsPath), 1);
    ASSERT_TRUE(WaitForKeyboard(fDisplay, notice));
    Keys(fDisplay, {QStringLiteral("Escape")});
    ASSERT_TRUE(Gone(notice));

    // Again: within a day the stored news answer and the notice shows once more.
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("alt+h"), QStringLiteral("c")});
    const QString again = Shown(QStringLiteral("New Version Available"));
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(fHttp.Count(QStringLiteral("GET"), kNewsPath), 1);
    ASSERT_TRUE(WaitForKeyboard(fDisplay, again));
    Keys(fDisplay, {QStringLiteral("Escape")});
    ASSERT_TRUE(Gone(again));

    // Help > About: 548 pixels wide.
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("alt+h"), QStringLiteral("a")});
    const QString about = Shown(QStringLiteral("About"));
    ASSERT_FALSE(about.isEmpty());
    EXPECT_EQ(Geometry(fDisplay, about).width(), 548);
    ASSERT_TRUE(WaitForKeyboard(fDisplay, about));
    Keys(fDisplay, {QStringLiteral("Escape")});
    EXPECT_TRUE(Gone(about));
    EXPECT_FALSE(QFile::exists(fSandbox.filePath(QStringLiteral("bin/opened"))));
}
