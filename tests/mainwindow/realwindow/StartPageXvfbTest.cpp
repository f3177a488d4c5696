// The start page and the Help menu's version check and about box in the program itself on a virtual X server. The
// sandbox's configuration is written first by the program's twin, as an earlier run leaves it: three recent
// files, the start page as the start-up action, the news of an earlier check, the last news check two days back
// with a 5-day interval and the last repository check an hour back, so that the start-up run of the update timer
// asks for nothing. The fixture server is the update server, the repository and the maker's web address; the
// desktop opener is a recorder. The twin shows its start page as the program does, and gives the places of the
// recent files, the news links and the repository rows to click.

#include "FormStartup.h"
#include "HttpFixture.h"
#include "ProgramTwin.h"
#include "RConfig.h"
#include "RStartPageHost.h"
#include "RTabBar.h"
#include "RTabWidget.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QTextDocument>

namespace {

using namespace realwindow;

const QString kNewsPath = QStringLiteral("/cgibin/zyqeditor_check_news_5k.php");

// The server's news: what an earlier check brought named the running version, the server now names 18.0.0.
QByteArray News(const char* version)
{
    return QByteArray("<ZyqEditorNews revision=\"4\">\n<item link=\"-repositorydialog\">Browse the repository</item>\n"
                      "<item link=\"-7\">Intro</item>\n<newversion>") +
           version + "</newversion>\n</ZyqEditorNews>\n";
}

// A record of the working repository database.
QByteArray Record(const char* kind, int id, const char* name, const char* category)
{
    const QByteArray body = QByteArray("// ") + name + " 1.0\n";
    return QByteArray("<") + kind + "><id>" + QByteArray::number(id) + "</id><filename>" + name +
           "</filename><version>1.0</version><category>" + category + "</category><description>" + name +
           "</description><hash>" + QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex() +
           "</hash><date>2026-01-" + QByteArray::number(10 + id) + "</date></" + kind + ">\n";
}

class StartPageXvfb : public ProgramBesideTwin
{
protected:
    void SetUp() override
    {
        ProgramBesideTwin::SetUp();
        ASSERT_TRUE(fHttp.Started());
        fHttp.Answer(kNewsPath.mid(1), News("18.0.0"));
        // The newest change is a script's, so that the dialog it opens shows another page than the templates'.
        const QString database =
            fSandbox.filePath(QStringLiteral("data/Glimtrax/Zyq Editor/Repository/ZyqRepository170.xml"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(database).absolutePath()));
        QFile records(database);
        ASSERT_TRUE(records.open(QIODevice::WriteOnly));
        records.write(Record("template", 1, "TGA.bt", "Image") + Record("template", 2, "PNG.bt", "Image") +
                      Record("script", 3, "Count.zsc", "Text"));
        records.close();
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

    // The twin alone, over the sandbox's folders, as StartBesideTwin starts it, and the program's server.
    bool StartTwinAndServer()
    {
        const QString twinFolder = fSandbox.filePath(QStringLiteral("twin"));
        if (!QDir().mkpath(twinFolder))
            return false;
        UseSandboxFolders();
        fTwin.Start(twinFolder, {});
        if (::testing::Test::HasFatalFailure())
            return false;
        fDisplay = StartServer();
        return !fDisplay.isEmpty();
    }

    // The twin writes the configuration of an earlier run and shows its start page in the same place, then the
    // program starts over it without files.
    bool Start(bool titleBarTabs = false)
    {
        for (const char* name : {"one.bin", "two.bin", "three.txt"}) {
            QFile file(Work(QLatin1String(name)));
            if (!file.open(QIODevice::WriteOnly) || file.write("data\n") != 5)
                return false;
            fRecent << Work(QLatin1String(name));
        }
        if (!StartTwinAndServer())
            return false;
        for (const QString& name : fRecent)
            gConfig->fRecentFiles.Add(name);
        gConfig->fStartupAction = 0;
        gConfig->fFirstRun = 0;
        gConfig->tabTitleBar = titleBarTabs ? 1 : 0;
        gConfig->fNews = QString::fromUtf8(News("17.0.1"));
        gConfig->fCheckUpdates = 1;
        gConfig->fUpdateDays = 5;
        gConfig->fLastUpdateCheck = QDateTime::currentDateTime().addDays(-2);
        gConfig->fCheckRepository = 1;
        gConfig->fLastRepositoryCheck = QDateTime::currentDateTime().addSecs(-3600);
        gConfig->Write();
        TFormZyqEd* twin = fTwin.Window();
        twin->MainTabGroups()->On_UpdateTabsLocation();
        twin->StartPageCommands()->ShowPage(1, 0, 0);
        if (!FormStartup)
            return false;
        StartProgram(fDisplay, {QStringLiteral("-debug")}, Environment());
        if (!WaitForOutput("Finished Startup", kStartMs))
            return false;
        // With the start page current no document names the window.
        return WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor")); }, kStartMs) &&
               fTwin.Place(fWindowId, fDisplay);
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
    QString Shown(const QString& title, int ms = kStepMs) { return WindowTitled(fDisplay, title, ms); }
    bool Gone(const QString& id) { return WindowGone(fDisplay, id); }
    QImage Shoot(const char* name) { return Shot(fDisplay, QLatin1String(name)); }
    bool TitleIs(const QString& title)
    {
        return WaitFor([&] { return Title(fDisplay) == title; }, kStepMs);
    }
    // The pointer away from the window, so that no row is drawn hovered.
    void PointerAway()
    {
        RunTool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("2")},
                fDisplay);
    }
    bool Click(const QPoint& at) { return ClickAt(fDisplay, at); }

    // Where the program draws the twin page's recent file, news link or repository row.
    QPoint RecentFile(const QString& path) const
    {
        QAbstractItemModel* model = FormStartup->TreeRecent->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data().toString() == path)
                return fTwin.OnScreen(FormStartup->TreeRecent->viewport(), FormStartup->TreeRecent->visualRect(index))
                    .center();
        }
        ADD_FAILURE() << "the twin's page lists no " << path.toStdString();
        return QPoint();
    }
    QPoint NewsLink(const QString& text) const
    {
        QTextBrowser* news = FormStartup->EditNews;
        const QTextCursor found = news->document()->find(text);
        EXPECT_FALSE(found.isNull()) << "the twin's news show no " << text.toStdString();
        QTextCursor inside(news->document());
        inside.setPosition(found.selectionStart() + 2);
        return fTwin.OnScreen(news->viewport(), news->cursorRect(inside)).center();
    }
    QPoint RepositoryRow(int row) const
    {
        QListView* list = FormStartup->ListRepository;
        return fTwin.OnScreen(list->viewport(), list->visualRect(list->model()->index(row, 0))).center();
    }
    // The repository dialog of that title after the step, closed again by Escape.
    void ExpectRepositoryDialog(const std::function<void()>& step, const QString& title)
    {
        step();
        const QString dialog = Shown(title);
        Shot(fDisplay, QStringLiteral("startpage-repository.png"));
        ASSERT_FALSE(dialog.isEmpty()) << "no " << title.toStdString() << " among "
                                       << ShownTitles(fDisplay).toStdString();
        ASSERT_TRUE(WaitForKeyboard(fDisplay, dialog));
        Keys(fDisplay, {QStringLiteral("Escape")});
        ASSERT_TRUE(Gone(dialog));
        Focus(fDisplay);
    }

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

    // Again within the day: the server is asked again and the notice shows once more.
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("alt+h"), QStringLiteral("c")});
    const QString again = Shown(QStringLiteral("New Version Available"));
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(fHttp.Count(QStringLiteral("GET"), kNewsPath), 2);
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

TEST_F(StartPageXvfb, NewsLinksRepositoryRowsAndRecentFilesOpenWhatTheyName)
{
    ASSERT_TRUE(Start()) << ProgramReport();
    Focus(fDisplay);
    ASSERT_TRUE(WaitForKeyboard(fDisplay, fWindowId));

    // A news link to a command: the repository dialog on its templates.
    ExpectRepositoryDialog([&] { ASSERT_TRUE(Click(NewsLink(QStringLiteral("Browse the repository")))); },
                           QStringLiteral("Repository - Templates"));
    // Enter on the newest change opens the dialog on that record: the script's page.
    ExpectRepositoryDialog(
        [&] {
            ASSERT_TRUE(Click(RepositoryRow(0)));
            Keys(fDisplay, {QStringLiteral("Return")});
        },
        QStringLiteral("Repository - Scripts"));

    // A click on a recent file opens it beside the start page, whose tab stays.
    ASSERT_TRUE(Click(RecentFile(Work(QStringLiteral("one.bin")))));
    EXPECT_TRUE(TitleIs(QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("one.bin"))))
        << Title(fDisplay).toStdString();
    TFormStartup::GetHost()->ShowFile(Work(QStringLiteral("one.bin")));
    RTabBar* tabs = FormStartup->GetTabWidget()->tabBar();
    ASSERT_EQ(tabs->count(), 2);
    PointerAway();
    fTwin.ExpectDrawnAlike([&] { return Shoot("startpage-recent-opened.png"); }, tabs, tabs->rect(),
                           "the tabs of the start page and the opened file");
    EXPECT_FALSE(QFile::exists(fSandbox.filePath(QStringLiteral("bin/opened"))));
}

TEST_F(StartPageXvfb, WithTabsInTheTitleBarThePageIsTheWholeArea)
{
    ASSERT_TRUE(Start(true)) << ProgramReport();
    Focus(fDisplay);
    ASSERT_TRUE(WaitForKeyboard(fDisplay, fWindowId));
    PointerAway();
    fTwin.ExpectDrawnAlike([&] { return Shoot("startpage-titlebar.png"); }, FormStartup->FrameRecent,
                           FormStartup->FrameRecent->rect(), "the start page as the whole main area");

    ASSERT_TRUE(Click(RecentFile(Work(QStringLiteral("one.bin")))));
    ASSERT_TRUE(TitleIs(QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("one.bin"))))
        << Title(fDisplay).toStdString();

    // View > Other Windows > Startup Page: the whole area again, and no document current.
    TFormStartup::GetHost()->ShowFile(Work(QStringLiteral("one.bin")));
    fTwin.Window()->StartPageCommands()->ShowPage(1, 0, 0);
    Keys(fDisplay, {QStringLiteral("alt+v"), QStringLiteral("w"), QStringLiteral("s")});
    EXPECT_TRUE(TitleIs(QStringLiteral("Zyq Editor"))) << Title(fDisplay).toStdString();
    PointerAway();
    fTwin.ExpectDrawnAlike([&] { return Shoot("startpage-titlebar-again.png"); }, FormStartup->FrameRecent,
                           FormStartup->FrameRecent->rect(), "the start page over the opened file");
}

TEST_F(StartPageXvfb, FirstStartShowsTheWelcomeOverANewFileAndTheStartPage)
{
    // A user's very first start: no earlier run, no configuration.
    fFirstStart = true;
    ASSERT_TRUE(StartTwinAndServer());
    ASSERT_FALSE(QFile::exists(gConfig->fConfigFilename));
    StartProgram(fDisplay, {QStringLiteral("-debug")}, Environment());

    // The wizard on its first page, over the main window, before the start-up goes on to the command line. It is the
    // program's first window: it comes when the start-up does.
    const QString welcome = Shown(QStringLiteral("Welcome"), kStartMs);
    Shot(fDisplay, QStringLiteral("startpage-first-start.png"));
    ASSERT_FALSE(welcome.isEmpty()) << ShownTitles(fDisplay).toStdString() << ProgramReport();
    ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor")); }, kStepMs))
        << ShownTitles(fDisplay).toStdString();
    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Finished Startup"));
    ASSERT_TRUE(WaitForKeyboard(fDisplay, welcome));
    Keys(fDisplay, {QStringLiteral("Escape")});
    ASSERT_TRUE(Gone(welcome));
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << ProgramReport();

    // Under it: the start page as the whole main area (the tabs are in the title bar), as the twin shows it.
    TFormZyqEd* twin = fTwin.Window();
    twin->MainTabGroups()->On_UpdateTabsLocation();
    twin->on_ActionFileNew_triggered();
    twin->StartPageCommands()->ShowPage(1, 0, 0);
    ASSERT_TRUE(FormStartup);
    ASSERT_TRUE(fTwin.Place(fWindowId, fDisplay));
    EXPECT_TRUE(TitleIs(QStringLiteral("Zyq Editor"))) << Title(fDisplay).toStdString();
    PointerAway();
    fTwin.ExpectDrawnAlike([&] { return Shoot("startpage-first-start-page.png"); }, FormStartup->FrameRecent,
                           FormStartup->FrameRecent->rect(), "the start page over the new file");
    // The new file's title-bar tab stays, not drawn as the current one: the page covers it.
    RTabBar* titleTabs = twin->MainTabGroups()->GetMainTabWidget()->tabBar()->fLinkedBar;
    ASSERT_TRUE(titleTabs);
    ASSERT_EQ(titleTabs->count(), 1);
    EXPECT_EQ(titleTabs->tabText(0), QStringLiteral("Untitled1"));
    EXPECT_FALSE(titleTabs->IsCurrentShown());
    fTwin.ExpectDrawnAlike([&] { return Shoot("startpage-first-start-tabs.png"); }, titleTabs, titleTabs->tabRect(0),
                           "the new file's title-bar tab under the start page");

    // The window takes keys again, and File > New names the second new file after the first start's one.
    Focus(fDisplay);
    ASSERT_TRUE(WaitForKeyboard(fDisplay, fWindowId));
    Keys(fDisplay, {QStringLiteral("ctrl+n")});
    EXPECT_TRUE(TitleIs(QStringLiteral("Zyq Editor - Untitled2"))) << Title(fDisplay).toStdString();

    // The first start wrote that it happened: the next start shows no wizard.
    fProgram.terminate();
    ASSERT_TRUE(fProgram.waitForFinished(kStartMs));
    fOut.clear();
    StartProgram(fDisplay, {QStringLiteral("-debug")}, Environment());
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << ProgramReport();
    ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor")); }, kStartMs))
        << ShownTitles(fDisplay).toStdString();
    EXPECT_TRUE(FindNamed(fDisplay, QStringLiteral("Welcome")).isEmpty());
}
