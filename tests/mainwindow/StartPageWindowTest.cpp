#include "BoxAnswerer.h"
#include "EventWait.h"
#include "FormAbout.h"
#include "FormEdit.h"
#include "FormFileList.h"
#include "FormNewVersion.h"
#include "FormRepository.h"
#include "FormStartup.h"
#include "FormWelcome.h"
#include "HelpViewer.h"
#include "HttpFixture.h"
#include "MenuWindowFixture.h"
#include "RApplication.h"
#include "RChangeRecord.h"
#include "RCustomRecentTreeModel.h"
#include "RMainGlobals.h"
#include "RRepository.h"
#include "RStyleOptionTab.h"
#include "RTabBar.h"
#include "RTabWidget.h"
#include "RWorkspace.h"
#include "RWorkspaceCommands.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <ostream>

namespace {

const QString kNewsPath = QStringLiteral("/cgibin/zyqeditor_check_news_5k.php");

QDateTime gNow;
QDateTime TestNow()
{
    return gNow;
}

class Browser : public QObject
{
    Q_OBJECT

public:
    Browser() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open"); }
    ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    std::vector<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened.push_back(url); }
};

// Runs the step once the dialog of the class is shown.
template <typename Dialog> void WhenShown(Dialog** global, std::function<void(Dialog*)> step)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, global, step] {
        if (!*global || !(*global)->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(*global);
    });
    timer->start();
}

QString News(const QString& version)
{
    return QStringLiteral("<ZyqEditorNews revision=\"3\">\n<item>One</item>\n<newversion>") + version +
           QStringLiteral("</newversion>\n</ZyqEditorNews>\n");
}

} // namespace

// The main window with the fixture server as update server and repository, the clock of the update checks in
// the test's hands and the web address fixed.
class StartPageWindow : public MenuWindowFixture
{
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        ASSERT_TRUE(fServer.Started());
        gConfig->updateAddress = fServer.Url();
        gConfig->repositoryAddress = fServer.Url();
        gConfig->webAddress = QStringLiteral("https://maker.example/");
        gConfig->tabTitleBar = 0;
        gNow = QDateTime(QDate(2026, 6, 1), QTime(12, 0));
        RUpdateCommands::SetClock(&TestNow);
    }
    void TearDown() override
    {
        RUpdateCommands::SetClock(nullptr);
        delete FormRepository;
        FormRepository = nullptr;
        gConfig->tabTitleBar = 0;
        MenuWindowFixture::TearDown();
    }
    bool StartPageIsTab() const { return fWindow->MainTabGroups()->FindEditPage(QStringLiteral("Startup")) != nullptr; }

    HttpFixture fServer;
    BoxAnswerer fBoxes;
};

class HelpMenu : public StartPageWindow
{
};

TEST_F(HelpMenu, WebEntriesOpenPagesOfTheMakerWithAndWithoutADocument)
{
    Browser browser;
    const struct
    {
        QAction* action;
        QString address;
    } cases[] = {
        {fWindow->ActionHelpGlimtrax, QStringLiteral("https://maker.example/")},
        {fWindow->ActionHelpHomepage, QStringLiteral("https://maker.example/zyqeditor/")},
        {fWindow->ActionHelpSupportForum, QStringLiteral("https://maker.example/forum/")},
        {fWindow->ActionHelpSupportWeb, QStringLiteral("https://maker.example/support/")},
        {fWindow->ActionHelpSupportEmail, RHelpCommands::GetSupportFormAddress()},
    };
    for (bool document : {false, true}) {
        if (document) {
            ASSERT_NE(OpenHex(), nullptr);
        }
        fWindow->UpdateMenus(0);
        for (const auto& c : cases) {
            browser.opened.clear();
            EXPECT_TRUE(c.action->isEnabled()) << c.action->text().toStdString();
            c.action->trigger();
            ASSERT_EQ(browser.opened.size(), 1u) << c.action->text().toStdString();
            EXPECT_EQ(browser.opened[0], QUrl(c.address));
        }
        for (QAction* action :
             {fWindow->ActionHelpAbout, fWindow->ActionHelpCheckNewVersion, fWindow->ActionHelpReleaseNotes,
              fWindow->ActionHelpRepositoryStatus, fWindow->ActionHelpRepositoryHistory, fWindow->ActionHelpTopics})
            EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    }
}

TEST_F(HelpMenu, SupportFormCarriesTheEncodedSubject)
{
    const QString expected = QStringLiteral("Support for Zyq Editor v17.0.1 ") + RApplication::GetVersionBitStr() +
                             (RApplication::IsPortable() ? QStringLiteral(" Portable") : QString()) +
                             QStringLiteral(" Linux");
    const QString address = RHelpCommands::GetSupportFormAddress();
    ASSERT_TRUE(address.startsWith(QStringLiteral("https://maker.example/support/support_form.html?subject=")));
    EXPECT_FALSE(address.contains(QLatin1Char(' ')));
    EXPECT_EQ(QUrl(address).query(QUrl::FullyDecoded), QStringLiteral("subject=") + expected);
}

TEST_F(HelpMenu, ReleaseNotesShowTheirTopic)
{
    HelpViewer viewer;
    fWindow->ActionHelpReleaseNotes->trigger();
    EXPECT_EQ(viewer.Commands(1).value(0), HelpViewer::Topic("ReleaseNotes"));
}

TEST_F(HelpMenu, CheckForUpdatesReportsNewVersionUpToDateAndNoServer)
{
    fServer.Answer(kNewsPath.mid(1), News(QStringLiteral("18.0.0")).toUtf8());
    int notices = 0;
    const std::function<void(TFormNewVersion*)> close = [&notices](TFormNewVersion* dialog) {
        ++notices;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Version Available"));
        EXPECT_EQ(dialog->LabelNewVersion->text(), QStringLiteral("<font>Zyq Editor v18.0.0 Released</font>"));
        EXPECT_TRUE(dialog->LabelInfo->text().contains(QStringLiteral("(your current version is 17.0.1):")));
        dialog->ButtonClose->click();
    };
    WhenShown(&FormNewVersion, close);
    fWindow->ActionHelpCheckNewVersion->trigger();
    EXPECT_EQ(fServer.Count(QStringLiteral("GET"), kNewsPath), 1);
    EXPECT_EQ(notices, 1);
    // Again within the day: the server is asked again, and the notice shows once more.
    WhenShown(&FormNewVersion, close);
    fWindow->ActionHelpCheckNewVersion->trigger();
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(fServer.Count(QStringLiteral("GET"), kNewsPath), 2);
    // The timer's check stays silent for the version it announced.
    fWindow->UpdateCommands()->ForgetLastTimerRun();
    QApplication::setActiveWindow(fWindow->window());
    fWindow->UpdateCommands()->TimerRun();
    EXPECT_EQ(notices, 2);

    gNow = gNow.addDays(2);
    fServer.Answer(kNewsPath.mid(1), News(QStringLiteral("17.0.1")).toUtf8());
    fWindow->ActionHelpCheckNewVersion->trigger();
    EXPECT_EQ(fServer.Count(QStringLiteral("GET"), kNewsPath), 3);
    EXPECT_EQ(fBoxes.texts.value(0),
              QStringLiteral("Your current version (17.0.1) is up to date. No new version is available."));

    gNow = gNow.addDays(2);
    gConfig->updateAddress = QStringLiteral("http://127.0.0.1:1/");
    fWindow->ActionHelpCheckNewVersion->trigger();
    EXPECT_TRUE(fBoxes.texts.value(1).startsWith(QStringLiteral("Error: Could not reach the update server. ")))
        << fBoxes.texts.value(1).toStdString();
    EXPECT_EQ(notices, 2);
}

TEST_F(HelpMenu, RepositoryStatusAndHistoryOpenTheirPages)
{
    fWindow->ActionHelpRepositoryStatus->trigger();
    ASSERT_NE(FormRepository, nullptr);
    EXPECT_TRUE(FormRepository->isVisible());
    const QString status = FormRepository->windowTitle();
    fWindow->ActionHelpRepositoryHistory->trigger();
    const QString history = FormRepository->windowTitle();
    EXPECT_TRUE(status.contains(QStringLiteral("Status"))) << status.toStdString();
    EXPECT_TRUE(history.contains(QStringLiteral("History")) || history.contains(QStringLiteral("Updates")))
        << history.toStdString();
    FormRepository->CloseDialog(0);
}

TEST_F(HelpMenu, StartPageIsATabOrTheWholeAreaAndComesBackWhenAllIsClosed)
{
    fWindow->ActionViewStartupPage->trigger();
    ASSERT_NE(FormStartup, nullptr);
    EXPECT_TRUE(StartPageIsTab());
    EXPECT_EQ(gEditPage, FormStartup);
    EXPECT_EQ(FormStartup->GetCaption(), QStringLiteral("Startup"));
    // The window's refresh of its recent-files views reaches the page.
    const int rows = FormStartup->GetRecentModel()->rowCount();
    gConfig->fRecentFiles.Add(fDir.Path(QStringLiteral("listed.bin")));
    fWindow->MainDocumentOpen()->UpdateRecentFiles();
    EXPECT_EQ(FormStartup->GetRecentModel()->index(0, 0).data().toString(), fDir.Path(QStringLiteral("listed.bin")));
    EXPECT_GE(FormStartup->GetRecentModel()->rowCount(), rows);

    // Closing the last document brings the page back, unless its option is off.
    fWindow->MainSaveClose()->CloseFile(FormStartup, true, true, true);
    EXPECT_FALSE(StartPageIsTab());
    ASSERT_NE(OpenHex(), nullptr);
    fWindow->on_ActionFileClose_triggered();
    EXPECT_TRUE(StartPageIsTab());
    fWindow->MainSaveClose()->CloseFile(FormStartup, true, true, true);
    gConfig->fStartPageAllClosed = 0;
    ASSERT_NE(OpenHex(), nullptr);
    fWindow->on_ActionFileClose_triggered();
    EXPECT_FALSE(StartPageIsTab());
    gConfig->fStartPageAllClosed = 1;

    // With the tabs in the title bar: the whole area and no document current; back as a tab when they move out.
    ASSERT_NE(OpenHex(), nullptr);
    gConfig->tabTitleBar = 1;
    fWindow->ActionViewStartupPage->trigger();
    EXPECT_FALSE(StartPageIsTab());
    EXPECT_EQ(fWindow->fCentralStack->currentIndex(), 1);
    EXPECT_EQ(gEdit, nullptr);
    gConfig->tabTitleBar = 0;
    fWindow->StartPageCommands()->UpdatePageLocation();
    EXPECT_TRUE(StartPageIsTab());
    EXPECT_EQ(fWindow->fCentralStack->currentIndex(), 0);

    // A current tab becomes the whole area when the tabs move up; one that is not current only loses its tab.
    gConfig->tabTitleBar = 1;
    fWindow->StartPageCommands()->UpdatePageLocation();
    EXPECT_EQ(fWindow->fCentralStack->currentIndex(), 1);
    gConfig->tabTitleBar = 0;
    fWindow->StartPageCommands()->UpdatePageLocation();
    fWindow->SelectFile(static_cast<REditPage*>(gEditList.first()), 0);
    gConfig->tabTitleBar = 1;
    fWindow->StartPageCommands()->UpdatePageLocation();
    EXPECT_FALSE(StartPageIsTab());
    EXPECT_EQ(fWindow->fCentralStack->currentIndex(), 0);
}

// The tabs a bar draws as the current one (at most one).
static QList<int> DrawnCurrent(const RTabBar* bar)
{
    QList<int> drawn;
    for (int i = 0; i < bar->count(); ++i) {
        RStyleOptionTab option;
        bar->initStyleOption(&option, i);
        if (option.state & QStyle::State_Selected)
            drawn << i;
    }
    return drawn;
}

TEST_F(HelpMenu, StartPageOverTheTitleBarTabsLeavesNoDocumentTabDrawnCurrent)
{
    gConfig->tabTitleBar = 1;
    ASSERT_NE(OpenHex(), nullptr);
    RTabWidget* group = fWindow->MainTabGroups()->GetMainTabWidget();
    ASSERT_NE(group, nullptr);
    RTabBar* own = group->tabBar();
    RTabBar* title = own->fLinkedBar;
    ASSERT_NE(title, nullptr) << "the main group has no title-bar tabs";
    ASSERT_EQ(title->count(), 1);
    EXPECT_EQ(DrawnCurrent(title), QList<int>{0});

    // The start page covers the documents: their tab stays in the title bar but is not drawn as the current one.
    fWindow->ActionViewStartupPage->trigger();
    ASSERT_EQ(fWindow->fCentralStack->currentIndex(), 1);
    EXPECT_EQ(gEditPage, nullptr);
    EXPECT_EQ(title->tabText(0), QStringLiteral("a.bin"));
    EXPECT_EQ(DrawnCurrent(title), QList<int>());
    EXPECT_EQ(DrawnCurrent(own), QList<int>());

    // A click on that tab (the press makes it current) brings its document back, drawn current again.
    title->setCurrentIndex(0);
    EXPECT_EQ(fWindow->fCentralStack->currentIndex(), 0);
    EXPECT_EQ(gEditPage, static_cast<REditPage*>(gEditList.first()));
    EXPECT_EQ(DrawnCurrent(title), QList<int>{0});

    // A group made while the page is shown draws no current tab either; a document opened ends the page.
    fWindow->ActionViewStartupPage->trigger();
    ASSERT_EQ(fWindow->fCentralStack->currentIndex(), 1);
    RTabWidget* added = fWindow->MainTabGroups()->AddTabWidget(fWindow->fTabWidgetStack, -1, false, false);
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->tabBar()->IsCurrentShown());
    ASSERT_NE(added->tabBar()->fLinkedBar, nullptr);
    EXPECT_FALSE(added->tabBar()->fLinkedBar->IsCurrentShown());
    fWindow->MainTabGroups()->DeleteTabWidget(added);
    ASSERT_NE(OpenHex(QStringLiteral("b.bin")), nullptr);
    EXPECT_EQ(fWindow->fCentralStack->currentIndex(), 0);
    EXPECT_EQ(title->count(), 2);
    EXPECT_EQ(DrawnCurrent(title), QList<int>{title->currentIndex()});
    EXPECT_EQ(title->tabText(title->currentIndex()), QStringLiteral("b.bin"));
}

TEST_F(HelpMenu, StartUpSequenceFollowsTheActionAndTheFirstStart)
{
    const struct
    {
        const char* label;
        int action;
        bool safe;
        int firstRun, upgrade, again;
        int documents;
        bool startPage;
        int welcomePage; // -1: the wizard does not show
    } cases[] = {
        {"StartPage", 0, false, 0, 0, 0, 0, true, -1},
        {"NewFile", 1, false, 0, 0, 0, 1, false, -1},
        {"Empty", 2, false, 0, 0, 0, 0, false, -1},
        {"RestoreNothing", 3, false, 0, 0, 0, 0, true, -1},
        {"PageAndRestore", 4, false, 0, 0, 0, 0, true, -1},
        {"Safe", 0, true, 1, 1, 0, 0, false, -1},
        {"FirstStart", 2, false, 1, 0, 0, 1, true, 0},
        {"Upgrade", 2, false, 0, 1, 0, 1, true, 3},
        {"ShowAgain", 1, false, 0, 0, 1, 1, false, 0},
        // Something open already: no new file, and the start page only as the action left it.
        {"FirstStartAfterRestore", 1, false, 1, 0, 0, 1, false, 0},
        {"SafeShowAgain", 0, true, 0, 0, 1, 0, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fWindow->MainSaveClose()->CloseAll(0);
        if (REditPage* tab = fWindow->MainTabGroups()->FindEditPage(QStringLiteral("Startup")))
            fWindow->MainSaveClose()->CloseFile(tab, true, true, true);
        fWindow->WorkspaceCommands()->GetAppWorkspace()->Clear();
        gConfig->fStartupAction = c.action;
        gConfig->fFirstRun = c.firstRun;
        gConfig->fAfterUpgradeWelcome = c.upgrade;
        gConfig->fWelcomeAtStartup = c.again;
        gConfig->fLastUpdateCheck = gNow;
        gConfig->fLastRepositoryCheck = gNow;
        gSafeMode = c.safe;
        fWindow->UpdateCommands()->ForgetLastTimerRun();
        // The wizard runs modally: the page it opened on is noted and it is closed.
        int welcomePage = -1;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&welcomePage] {
            if (FormWelcome && FormWelcome->isVisible()) {
                welcomePage = FormWelcome->Stack->currentIndex();
                FormWelcome->reject();
            }
        });
        closer.start();
        fWindow->ShowStartupPage();
        closer.stop();
        gSafeMode = false;
        EXPECT_EQ(welcomePage, c.welcomePage);
        EXPECT_EQ(gEditList.size(), c.documents);
        EXPECT_EQ(StartPageIsTab(), c.startPage);
        EXPECT_EQ(gConfig->fFirstRun, c.safe ? c.firstRun : 0);
        EXPECT_EQ(gConfig->fAfterUpgradeWelcome, c.safe ? c.upgrade : 0);
    }
    EXPECT_TRUE(fServer.Log().isEmpty());
}

TEST_F(HelpMenu, StartUpListsTheMovedBuiltinFilesOnceEvenInSafeMode)
{
    const QStringList moved = {QStringLiteral("/old/Templates/ZIP.bt"),
                               QStringLiteral("=> /new/Templates/Repository/ZIP.bt")};
    const struct
    {
        const char* label;
        bool safe;
        QStringList files;
    } cases[] = {{"Listed", false, moved}, {"ListedInSafeMode", true, moved}, {"NothingMoved", false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::pair<int, QStringList>> shown;
        TFormFileList::fAnswer = [&shown](TFormFileList* dialog) {
            QStringList rows;
            for (int i = 0; i < dialog->TreeFiles->topLevelItemCount(); ++i)
                rows << dialog->TreeFiles->topLevelItem(i)->text(1) + dialog->TreeFiles->topLevelItem(i)->text(0);
            shown.emplace_back(dialog->GetMode(), rows);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Repository - File Replacements"));
            dialog->ActivateButton()->click();
        };
        gConfig->fStartupAction = 2;
        gConfig->fFirstRun = 0;
        gConfig->fLastUpdateCheck = gNow;
        gConfig->fLastRepositoryCheck = gNow;
        gConfig->fUpdatedBuiltinFiles = c.files;
        gSafeMode = c.safe;
        fWindow->ShowStartupPage();
        // Shown once: the next start has nothing to list.
        fWindow->ShowStartupPage();
        gSafeMode = false;
        TFormFileList::fAnswer = nullptr;
        if (c.files.isEmpty()) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, 103);
        EXPECT_EQ(shown[0].second, QStringList({QStringLiteral("/old/Templates/ZIP.bt"),
                                                QStringLiteral("=> /new/Templates/Repository/ZIP.bt")}));
        EXPECT_TRUE(gConfig->fUpdatedBuiltinFiles.isEmpty());
    }
}

class AboutBox : public StartPageWindow
{
};

TEST_F(AboutBox, ShowsTheVersionOnItsGradient)
{
    QImage grab;
    QString title;
    int width = 0;
    WhenShown(&FormAbout, std::function<void(TFormAbout*)>([&](TFormAbout* about) {
        title = about->windowTitle();
        width = about->width();
        // The text lies in the picture's light footer, not over its dark panel.
        for (QLabel* label : {about->LabelLinks, about->LabelSlogan, about->LabelYear}) {
            const QRect place(label->mapTo(about, QPoint(0, 0)), label->size());
            EXPECT_GE(place.top(), TFormAbout::FooterTop()) << label->objectName().toStdString();
            EXPECT_LE(place.bottom(), about->ButtonClose->mapTo(about, QPoint(0, 0)).y());
        }
        grab = about->grab().toImage();
        about->ButtonClose->click();
    }));
    fWindow->ActionHelpAbout->trigger();
    EXPECT_EQ(FormAbout, nullptr);
    EXPECT_EQ(title, QStringLiteral("About"));
    EXPECT_EQ(width, 548);
    ASSERT_FALSE(grab.isNull());
    EXPECT_EQ(RApplication::GetVersionStr(),
              QStringLiteral("v17.0.1 ") + RApplication::GetVersionBitStr() +
                  (RApplication::IsPortable() ? QStringLiteral(" Portable") : QString()));
    // The bottom edge is the gradient's end colour; right of the splash the version text is drawn in black.
    const QColor bottom = grab.pixelColor(grab.width() / 2, grab.height() - 1);
    EXPECT_NEAR(bottom.red(), 255, 2);
    EXPECT_NEAR(bottom.green(), 184, 2);
    EXPECT_NEAR(bottom.blue(), 0, 2);
    const QRect version = TFormAbout::VersionRect(grab.size()).intersected(QRect(521, 4, 27, 20));
    int dark = 0;
    for (int y = version.top(); y <= version.bottom(); ++y)
        for (int x = version.left(); x <= version.right(); ++x)
            dark += qGray(grab.pixel(x, y)) < 60;
    EXPECT_GT(dark, 5);
    EXPECT_EQ(TFormAbout::LogoPosition(grab.size()), QPoint(4, grab.height() - 34));
}

class UpdateCheck : public StartPageWindow
{
};

TEST_F(UpdateCheck, TimerStartsOneDueRequestAndWaitsBetweenRuns)
{
    fServer.Answer(kNewsPath.mid(1), News(QStringLiteral("18.0.0")).toUtf8());
    // The first opportunity only starts the clock.
    gConfig->fLastUpdateCheck = QDateTime();
    EXPECT_EQ(fWindow->UpdateCommands()->CheckForUpdates(0), 0);
    EXPECT_EQ(gConfig->fLastUpdateCheck, gNow);

    // Due: the news request and no repository request.
    gConfig->fLastUpdateCheck = gNow.addDays(-6);
    gConfig->fLastRepositoryCheck = gNow.addDays(-6);
    fWindow->UpdateCommands()->ForgetLastTimerRun();
    fWindow->UpdateCommands()->TimerRun();
    ASSERT_TRUE(WaitFor([&] { return gConfig->fNews.contains(QStringLiteral("18.0.0")); }, 20000));
    EXPECT_EQ(fServer.Log().size(), 1);
    EXPECT_EQ(fServer.Count(QStringLiteral("GET"), kNewsPath), 1);
    EXPECT_EQ(gConfig->fLastUpdateCheck, gNow);

    // Within 300 seconds nothing runs; a long operation holds the timer too.
    gConfig->fLastUpdateCheck = gNow.addDays(-6);
    gNow = gNow.addSecs(299);
    fWindow->UpdateCommands()->TimerRun();
    gNow = gNow.addSecs(2);
    gProgressMain->depth.store(1);
    fWindow->UpdateCommands()->TimerRun();
    gProgressMain->depth.store(0);
    TurnEvents();
    EXPECT_EQ(fServer.Log().size(), 1);

    // Not due: the repository's request instead.
    gConfig->fLastUpdateCheck = gNow;
    fWindow->UpdateCommands()->TimerRun();
    ASSERT_TRUE(WaitFor([&] { return fServer.Log().size() == 2; }, 20000));
    EXPECT_EQ(fServer.Count(QStringLiteral("GET"), kNewsPath), 1);
    EXPECT_EQ(gConfig->fLastRepositoryCheck, gNow);
}

TEST_F(UpdateCheck, ForcedCheckAsksEveryTime)
{
    fServer.Answer(kNewsPath.mid(1), News(QStringLiteral("18.0.0")).toUtf8());
    gConfig->fNews = News(QStringLiteral("17.5"));
    // A check a second ago, or one a day ago: the user's choice asks the server either way.
    for (const qint64 ago : {1, 86400}) {
        gConfig->fLastUpdateCheck = gNow.addSecs(-ago);
        EXPECT_EQ(fWindow->UpdateCommands()->CheckForUpdates(1), 0);
        EXPECT_TRUE(gConfig->fNews.contains(QStringLiteral("18.0.0")));
        EXPECT_EQ(gConfig->fLastUpdateCheck, gNow);
    }
    EXPECT_EQ(fServer.Count(QStringLiteral("GET"), kNewsPath), 2);
}

struct UnreachableCase
{
    const char* name;
    bool closedPort;    // else the test's server answers
    const char* status; // the server's status for the news page; empty: 200
    const char* answer; // its bytes
    const char* reason; // what the message says besides

    friend void PrintTo(const UnreachableCase& c, std::ostream* os) { *os << c.name; }
};

class UpdateCheckUnreachable : public StartPageWindow, public ::testing::WithParamInterface<UnreachableCase>
{
};

TEST_P(UpdateCheckUnreachable, TheMenuCommandSaysWhyAndNeverThatAllIsUpToDate)
{
    const UnreachableCase& c = GetParam();
    const QString before = News(QStringLiteral("17.0.1"));
    gConfig->fNews = before;
    // Checked a minute ago: the command still asks.
    gConfig->fLastUpdateCheck = gNow.addSecs(-60);
    if (c.closedPort) {
        gConfig->updateAddress = QStringLiteral("http://127.0.0.1:1/");
    } else {
        if (*c.status)
            fServer.Behave(kNewsPath.mid(1), QByteArray("{\"status\": ") + c.status + "}");
        fServer.Answer(kNewsPath.mid(1), QByteArray(c.answer));
    }
    fWindow->ActionHelpCheckNewVersion->trigger();
    ASSERT_EQ(fBoxes.texts.size(), 1) << fBoxes.texts.join('\n').toStdString();
    EXPECT_TRUE(fBoxes.texts[0].startsWith(QStringLiteral("Error: Could not reach the update server. ") +
                                           QLatin1String(c.reason)))
        << fBoxes.texts[0].toStdString();
    if (!c.closedPort) {
        EXPECT_EQ(fServer.Count(QStringLiteral("GET"), kNewsPath), 1);
    }
    EXPECT_EQ(gConfig->fNews, before);
    EXPECT_EQ(gConfig->fLastUpdateCheck, gNow.addSecs(-60));
}

INSTANTIATE_TEST_SUITE_P(
    UpdateCheckUnreachable, UpdateCheckUnreachable,
    ::testing::Values(UnreachableCase{"ClosedPort", true, "", "", "The server refused the connection."},
                      UnreachableCase{"NoNewsPage", false, "404", "", "The server has no news page at this address."},
                      UnreachableCase{"ServerError", false, "500", "", "The server reported an error."},
                      UnreachableCase{"AnswerIsNotTheNews", false, "", "<html>maintenance</html>",
                                      "The server's answer was not the news."}),
    [](const ::testing::TestParamInfo<UnreachableCase>& info) { return std::string(info.param.name); });

TEST_F(UpdateCheck, AnswersWithoutTheNewsHeadAreDropped)
{
    const QString before = News(QStringLiteral("17.5"));
    gConfig->fNews = before;
    QFile::remove(gConfig->fConfigFilename);
    for (QByteArray answer : {QByteArray("<html>error</html>"), QByteArray(), QByteArray("<ZyqEditorNews")}) {
        EXPECT_EQ(fWindow->UpdateCommands()->NewsArrived(answer.data(), answer.size()), 0);
        EXPECT_EQ(gConfig->fNews, before);
    }
    EXPECT_FALSE(QFile::exists(gConfig->fConfigFilename));
    QByteArray good = "<ZyqEditorNews revision=\"9\">\nx\n";
    EXPECT_EQ(fWindow->UpdateCommands()->NewsArrived(good.data(), -1), 1);
    EXPECT_EQ(gConfig->fNews, QString::fromUtf8(good));
    EXPECT_TRUE(QFile::exists(gConfig->fConfigFilename));
}

TEST_F(UpdateCheck, NewRecordsAreCountedAndOpenTheDialogWhenAsked)
{
    const QString database = gRepository->GetRepositoryChangeFile(1);
    QDir().mkpath(QFileInfo(database).absolutePath());
    QFile file(database);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (int id = 1; id <= 5; ++id)
        file.write(QStringLiteral("<template><id>%1</id><filename>T%1.bt</filename><version>1.0</version>"
                                  "</template>\n")
                       .arg(id)
                       .toUtf8());
    file.close();
    gRepository->Read();

    gConfig->fLatestRecord = 2;
    gConfig->fRepositoryUpdated = 0;
    EXPECT_EQ(fWindow->RepositoryCommands()->CheckForNewRecords(), 0);
    gConfig->fRepositoryUpdated = 1;
    EXPECT_EQ(fWindow->RepositoryCommands()->CheckForNewRecords(), 3);
    EXPECT_EQ(gConfig->fLatestRecord, 5);
    EXPECT_EQ(gConfig->fPreviousLatestRecord, 2);
    EXPECT_EQ(gConfig->fRepositoryUpdated, 0);

    // From the timer, with no dialog in the way: the dialog on its recent records.
    gConfig->fLatestRecord = 2;
    gConfig->fRepositoryUpdated = 1;
    gConfig->fLastUpdateCheck = gNow;
    gConfig->fLastRepositoryCheck = gNow;
    fWindow->UpdateCommands()->ForgetLastTimerRun();
    fWindow->window()->show();
    QApplication::setActiveWindow(fWindow->window());
    ASSERT_TRUE(fWindow->UpdateCommands()->IsNoDialogActive());
    fWindow->UpdateCommands()->TimerRun();
    ASSERT_NE(FormRepository, nullptr);
    EXPECT_TRUE(FormRepository->isVisible());
    FormRepository->CloseDialog(0);

    // Option off: counted, no dialog.
    gConfig->fShowRepositoryDialog = 0;
    EXPECT_EQ(fWindow->UpdateCommands()->ShowNewRecords(), 0);
    gConfig->fShowRepositoryDialog = 1;
}

#include "StartPageWindowTest.moc"
