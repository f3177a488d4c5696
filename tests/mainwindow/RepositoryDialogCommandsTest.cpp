#include "EventWait.h"
#include "FormRepository.h"
#include "FormWelcome.h"
#include "HttpFixture.h"
#include "MenuWindowFixture.h"
#include "RChangeRecord.h"
#include "RFile.h"
#include "RRepository.h"
#include "RTheme.h"

#include <QBrush>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace {

// Runs the step once the welcome wizard shows; it runs modally, so the step ends it.
void WhenWizardShown(std::function<void(TFormWelcome*)> step)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (!FormWelcome || !FormWelcome->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(FormWelcome);
    });
    timer->start();
}

// The program's repository over a small working database, its address a fixture server of its own.
class RepoDialogCommands : public MenuWindowFixture
{
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        ASSERT_TRUE(fServer.Started());
        ASSERT_NE(gRepository, nullptr);
        gConfig->repositoryAddress = fServer.Url();
        fDatabase = gRepository->GetRepositoryChangeFile(1);
        QDir().mkpath(QFileInfo(fDatabase).absolutePath());
        Write("<template><id>1</id><filename>BMP.bt</filename><version>1.0</version><category>Image</category>"
              "</template>\n"
              "<template><id>2</id><filename>GIF.bt</filename><version>1.0</version><category>Image</category>"
              "</template>\n"
              "<script><id>3</id><filename>Tidy.zsc</filename><version>1.0</version></script>\n");
    }
    void TearDown() override
    {
        delete FormRepository;
        FormRepository = nullptr;
        QFile::remove(fDatabase);
        MenuWindowFixture::TearDown();
    }
    void Write(const QByteArray& xml)
    {
        QFile file(fDatabase);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml);
        file.close();
        gRepository->Read();
    }

    HttpFixture fServer;
    QString fDatabase;
};

} // namespace

TEST_F(RepoDialogCommands, MenuEntriesOpenTheirPageWithAndWithoutADocument)
{
    for (bool document : {false, true}) {
        if (document) {
            ASSERT_NE(OpenHex(), nullptr);
        }
        fWindow->UpdateMenus(0);
        EXPECT_TRUE(fWindow->ActionTemplateRepository->isEnabled()) << document;
        EXPECT_TRUE(fWindow->ActionScriptRepository->isEnabled()) << document;
        fWindow->ActionTemplateRepository->trigger();
        ASSERT_NE(FormRepository, nullptr);
        TFormRepository* first = FormRepository;
        EXPECT_TRUE(FormRepository->isVisible());
        EXPECT_EQ(FormRepository->windowTitle(), "Repository - Templates");
        EXPECT_EQ(FormRepository->TreeTemplates->currentIndex().data().toString(), "BMP.bt");
        fWindow->ActionScriptRepository->trigger();
        EXPECT_EQ(FormRepository, first); // made once
        EXPECT_EQ(FormRepository->windowTitle(), "Repository - Scripts");
        EXPECT_EQ(FormRepository->TreeScripts->currentIndex().data().toString(), "Tidy.zsc");
        EXPECT_EQ(FormRepository->CloseDialog(0), 0);
        EXPECT_FALSE(FormRepository->isVisible());
    }
}

TEST_F(RepoDialogCommands, ClosingClearsTheReturnToWelcome)
{
    fWindow->RepositoryCommands()->ShowDialog(-2, nullptr, 1);
    ASSERT_NE(FormRepository, nullptr);
    EXPECT_EQ(FormRepository->GetReturnToWelcome(), 1);
    EXPECT_EQ(FormRepository->windowTitle(), "Repository - Status");
    // The wizard that opened it comes back on its last page.
    int page = -1;
    WhenWizardShown([&page](TFormWelcome* wizard) {
        page = wizard->Stack->currentIndex();
        wizard->reject();
    });
    FormRepository->hide();
    EXPECT_EQ(FormRepository->GetReturnToWelcome(), 0);
    ASSERT_TRUE(WaitFor([&page] { return page >= 0; }, 30000));
    EXPECT_EQ(page, 4);
    // Opened on a record: its page and row.
    fWindow->RepositoryCommands()->ShowDialog(0, gRepository->FindChangeRecord(2, 0), 0);
    EXPECT_EQ(FormRepository->TreeTemplates->currentIndex().data().toString(), "GIF.bt");
    // A command that opens a file closes the dialog without the welcome page.
    FormRepository->SetReturnToWelcome(1);
    EXPECT_EQ(FormRepository->CloseDialog(1), 0);
    EXPECT_EQ(FormRepository->GetReturnToWelcome(), 0);
}

TEST_F(RepoDialogCommands, UpdateCheckRunsWhenDueOrForced)
{
    fServer.Answer("update.php", "<none>");
    struct Case
    {
        const char* name;
        int check;
        int days;
        qint64 lastCheckAgo; // seconds; -1 for none stored
        int force;
        int result;
        bool requested;
    };
    const Case cases[] = {
        {"Off", 0, 3, 10 * 86400, 0, 1, false},  {"NoIntervalDays", 1, 0, 10 * 86400, 0, 1, false},
        {"NeverChecked", 1, 3, -1, 0, 1, false}, {"NotDue", 1, 3, 2 * 86400, 0, 1, false},
        {"Forced", 0, 3, 60, 1, 0, true},
    };
    for (const Case& c : cases) {
        fServer.ClearLog();
        gConfig->fCheckRepository = c.check;
        gConfig->fRepositoryDays = c.days;
        gConfig->fLatestRecord = -1;
        gConfig->fLastRepositoryCheck =
            c.lastCheckAgo < 0 ? QDateTime() : QDateTime::currentDateTime().addSecs(-c.lastCheckAgo);
        EXPECT_EQ(fWindow->RepositoryCommands()->CheckForUpdate(c.force), c.result) << c.name;
        EXPECT_EQ(!fServer.Log().isEmpty(), c.requested) << c.name;
        // A check that ran, or one that found no time stored, stores now.
        if (c.requested || c.lastCheckAgo < 0) {
            EXPECT_LT(gConfig->fLastRepositoryCheck.secsTo(QDateTime::currentDateTime()), 60) << c.name;
        }
        if (c.requested) {
            EXPECT_EQ(gConfig->fLatestRecord, 3) << c.name;
        }
    }
}

TEST_F(RepoDialogCommands, NewRecordsCountBackFromTheNewest)
{
    gConfig->fLatestRecord = 1;
    gConfig->fPreviousLatestRecord = -1;
    // Nothing is counted until an update brought records.
    gConfig->fRepositoryUpdated = 0;
    EXPECT_EQ(fWindow->RepositoryCommands()->CheckForNewRecords(), 0);
    EXPECT_EQ(gConfig->fLatestRecord, 1);
    gConfig->fRepositoryUpdated = 1;
    EXPECT_EQ(fWindow->RepositoryCommands()->CheckForNewRecords(), 2);
    EXPECT_EQ(gConfig->fPreviousLatestRecord, 1);
    EXPECT_EQ(gConfig->fLatestRecord, 3);
    EXPECT_EQ(gConfig->fRepositoryUpdated, 0);
    // An update that brought nothing newer leaves the seen id where it was.
    gConfig->fRepositoryUpdated = 1;
    EXPECT_EQ(fWindow->RepositoryCommands()->CheckForNewRecords(), 0);
    EXPECT_EQ(gConfig->fPreviousLatestRecord, 1);
}

TEST_F(RepoDialogCommands, ThemeAndOfferRefreshReachTheDialog)
{
    fWindow->RepositoryCommands()->ShowDialog(0, nullptr, 0);
    const int native = gTheme->fNative;
    gTheme->fNative = 0;
    fWindow->ThemeCommands()->ApplyTheme(0);
    const auto background = [] {
        return FormRepository->TreeTemplates->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color();
    };
    ASSERT_EQ(FormRepository->TreeTemplates->model()->index(0, 0).data().toString(), "Image");
    EXPECT_EQ(background(), gTheme->GetQColor(226));
    gTheme->fNative = RTheme::kNativeDialogs;
    fWindow->ThemeCommands()->ApplyTheme(0);
    EXPECT_EQ(background(), QColor(235, 235, 235));
    gTheme->fNative = native;
    fWindow->ThemeCommands()->ApplyTheme(0);

    // The offer's refresh (after an install from the offer) reads the catalogue into the shown dialog.
    Write("<template><id>1</id><filename>BMP.bt</filename><version>1.0</version><category>Image</category>"
          "</template>\n"
          "<template><id>4</id><filename>New.bt</filename><version>1.0</version><category>Image</category>"
          "</template>\n");
    gRepository->RefreshDialog();
    EXPECT_TRUE(TFormRepository::LocateTreeItemByText(FormRepository->TreeTemplates, 0, "New.bt").isValid());
}

TEST_F(RepoDialogCommands, RepositoryFilesOpenReadOnlyOnlyFromTheTemporaryFolder)
{
    const QString temp = gRepository->GetRepositoryTempDir(1);
    QDir().mkpath(temp);
    const QString viewed = temp + "ZIP.v1.0.bt";
    QFile file(viewed);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("viewed\n");
    file.close();
    const QString installed = fDir.Write("ZIP.bt", "installed\n");
    fWindow->RepositoryCommands()->ShowFile(viewed);
    fWindow->RepositoryCommands()->ShowFile(installed);
    RFile* a = fWindow->FindFilePtr(viewed, RFile::kDocument);
    RFile* b = fWindow->FindFilePtr(installed, RFile::kDocument);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->IsReadOnly());
    EXPECT_FALSE(b->IsReadOnly());
    QFile::remove(viewed);
}

namespace {

class WelcomeCommands : public RepoDialogCommands
{
};

} // namespace

TEST_F(WelcomeCommands, ViewWelcomeOpensTheFirstPageWithAndWithoutADocument)
{
    for (const bool document : {false, true}) {
        SCOPED_TRACE(document);
        if (document) {
            ASSERT_NE(OpenHex(), nullptr);
        }
        fWindow->UpdateMenus(0);
        ASSERT_TRUE(fWindow->ActionViewWelcomePage->isEnabled());
        QString title;
        int page = -1;
        bool previous = true;
        WhenWizardShown([&](TFormWelcome* wizard) {
            title = wizard->windowTitle();
            page = wizard->Stack->currentIndex();
            previous = !wizard->ButtonPrevious->isHidden();
            wizard->reject();
        });
        fWindow->ActionViewWelcomePage->trigger();
        EXPECT_EQ(title, QStringLiteral("Welcome"));
        EXPECT_EQ(page, 0);
        EXPECT_FALSE(previous);
        EXPECT_EQ(FormWelcome->parentWidget(), fWindow->window());
    }
}

TEST_F(WelcomeCommands, InstallOpensTheRepositoryWhoseCloseBringsTheWizardBackOnLearning)
{
    WhenWizardShown([](TFormWelcome* wizard) { emit wizard->LabelInstallTemplates->clicked(); });
    fWindow->ActionViewWelcomePage->trigger();
    EXPECT_FALSE(FormWelcome->isVisible());
    ASSERT_NE(FormRepository, nullptr);
    EXPECT_TRUE(FormRepository->isVisible());
    EXPECT_EQ(FormRepository->windowTitle(), "Repository - Templates");
    EXPECT_EQ(FormRepository->GetReturnToWelcome(), 1);

    QString heading;
    WhenWizardShown([&heading](TFormWelcome* wizard) {
        heading = wizard->Stack->currentWidget() == wizard->PageLearn ? wizard->LabelLearningCenter->text()
                                                                      : QStringLiteral("another page");
        wizard->ButtonNext->click();
    });
    EXPECT_EQ(FormRepository->CloseDialog(0), 0);
    ASSERT_TRUE(WaitFor([&heading] { return !heading.isEmpty(); }, 30000));
    EXPECT_EQ(heading, QStringLiteral("Learning Center"));
    EXPECT_FALSE(FormRepository->isVisible());
    // Opened from the Templates menu it carries no return mark.
    fWindow->ActionTemplateRepository->trigger();
    EXPECT_EQ(FormRepository->GetReturnToWelcome(), 0);
    EXPECT_EQ(FormRepository->CloseDialog(0), 0);
}

TEST_F(WelcomeCommands, ThemeAndTabChoicesReachTheWindowAtOnce)
{
    gConfig->tabTitleBar = 1;
    fWindow->MainTabGroups()->On_UpdateTabsLocation();
    fWindow->StartPageCommands()->ShowPage(1, 0, 0);
    ASSERT_EQ(fWindow->fCentralStack->currentIndex(), 1);
    bool tabsMoved = false;
    bool startPageTab = false;
    WhenWizardShown([&](TFormWelcome* wizard) {
        wizard->CheckDark2->click();
        wizard->CheckTabsEditor->click();
        tabsMoved = !fWindow->MainTabGroups()->AreTabsInTitleBar();
        startPageTab = fWindow->MainTabGroups()->FindEditPage(QStringLiteral("Startup")) != nullptr;
        wizard->reject();
    });
    fWindow->ActionViewWelcomePage->trigger();
    EXPECT_EQ(gTheme->fName, QStringLiteral("Starry Sky"));
    EXPECT_TRUE(fWindow->ActionViewThemeDark2->isChecked());
    EXPECT_EQ(gConfig->tabTitleBar, 0);
    EXPECT_TRUE(tabsMoved);
    // The start page that filled the main area is a tab again.
    EXPECT_TRUE(startPageTab);
    EXPECT_EQ(fWindow->fCentralStack->currentIndex(), 0);
}
