#include "HelpViewer.h"
#include "StartPageFixture.h"

#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs the step once the modal dialog shows, then closes it as the close argument says.
void WhenShown(std::function<void(TFormNewVersion*)> step)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        if (!FormNewVersion || !FormNewVersion->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(FormNewVersion);
    });
    timer->start();
}

} // namespace

class NewVersion : public StartPageFixture
{
protected:
    TFormNewVersion* Dialog()
    {
        if (!FormNewVersion)
            FormNewVersion = new TFormNewVersion(nullptr, Qt::Dialog);
        return FormNewVersion;
    }
};

TEST_F(NewVersion, SetupNamesTheVersionsEachTime)
{
    TFormNewVersion* dialog = Dialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("New Version Available"));
    dialog->Setup(QStringLiteral("18.0.0"));
    EXPECT_EQ(dialog->LabelNewVersion->text(), QStringLiteral("<font>Zyq Editor v18.0.0 Released</font>"));
    EXPECT_EQ(dialog->LabelInfo->text(), QStringLiteral("<font>A new version 18.0.0 of Zyq Editor is now available "
                                                        "for download (your current version is 17.0.1):</font>"));
    dialog->Setup(QStringLiteral("19.1"));
    EXPECT_TRUE(dialog->LabelNewVersion->text().contains(QStringLiteral("v19.1 Released")));
    EXPECT_TRUE(dialog->LabelInfo->text().contains(QStringLiteral("version 19.1 of")));
    for (const QString& text : {dialog->LabelNewVersion->text(), dialog->LabelInfo->text()})
        EXPECT_FALSE(text.contains(QStringLiteral("(V)")) || text.contains(QStringLiteral("(O)")));
}

TEST_F(NewVersion, KeepInformedMirrorsBothFlags)
{
    const struct
    {
        int show, check;
        bool box;
    } cases[] = {{1, 1, true}, {1, 0, false}, {0, 1, false}, {0, 0, false}};
    TFormNewVersion* dialog = Dialog();
    for (const auto& c : cases) {
        fConfig->fShowNewVersion = c.show;
        fConfig->fCheckUpdates = c.check;
        dialog->show();
        EXPECT_EQ(dialog->CheckKeepInformed->isChecked(), c.box) << c.show << c.check;
        dialog->hide();
    }
    fConfig->fShowNewVersion = 1;
    fConfig->fCheckUpdates = 0;
    dialog->show();
    dialog->CheckKeepInformed->click();
    EXPECT_EQ(fConfig->fShowNewVersion, 1);
    EXPECT_EQ(fConfig->fCheckUpdates, 1);
    dialog->CheckKeepInformed->click();
    EXPECT_EQ(fConfig->fShowNewVersion, 0);
    EXPECT_EQ(fConfig->fCheckUpdates, 1);
    dialog->hide();
}

TEST_F(NewVersion, LinksOpenTheMakersPagesAndLeaveTheDialogOpen)
{
    BrowserRecorder browser;
    TFormNewVersion* dialog = Dialog();
    dialog->show();
    emit dialog->LinkDownload->linkActivated(QStringLiteral("Download"));
    emit dialog->LinkInfo->linkActivated(QStringLiteral("elsewhere"));
    emit dialog->LinkRelease->linkActivated(QStringLiteral("release"));
    ASSERT_EQ(browser.opened.size(), 3u);
    EXPECT_EQ(browser.opened[0], QUrl(TFormNewVersion::GetDownloadAddress()));
    EXPECT_EQ(browser.opened[1], QUrl(TFormNewVersion::GetInfoAddress()));
    EXPECT_EQ(browser.opened[2], QUrl(TFormNewVersion::GetReleaseAddress()));
    for (const QUrl& url : browser.opened)
        EXPECT_EQ(url.host(), QStringLiteral("maker.example"));
    EXPECT_TRUE(dialog->isVisible());

    HelpViewer viewer;
    dialog->ActionHelp->trigger();
    EXPECT_EQ(viewer.Commands(1).value(0), HelpViewer::Topic("OptionsGeneral"));
    EXPECT_EQ(dialog->ActionHelp->shortcut(), QKeySequence(Qt::Key_F1));
    dialog->hide();
}

TEST_F(NewVersion, CloseButtonEscapeAndWindowCloseEndItAlike)
{
    fConfig->fNews = News({QStringLiteral("<newversion>18.0.0</newversion>")});
    const std::function<void(TFormNewVersion*)> closers[] = {
        [](TFormNewVersion* d) { d->ButtonClose->click(); },
        [](TFormNewVersion* d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](TFormNewVersion* d) { d->close(); },
    };
    for (const auto& closer : closers) {
        WhenShown(closer);
        EXPECT_EQ(TFormStartup::CheckNewVersion(0), 1);
        EXPECT_EQ(FormNewVersion->result(), QDialog::Rejected);
        EXPECT_FALSE(FormNewVersion->isVisible());
    }
}

TEST_F(NewVersion, AnnouncesANewerVersionOnceUnlessAsked)
{
    fConfig->fNews = News({QStringLiteral("<newversion>18.0.0</newversion>")});
    int shown = 0;
    const auto count = [&shown](TFormNewVersion* d) {
        ++shown;
        EXPECT_TRUE(d->LabelNewVersion->text().contains(QStringLiteral("v18.0.0")));
        d->ButtonClose->click();
    };
    WhenShown(count);
    EXPECT_EQ(TFormStartup::CheckNewVersion(1), 1);
    EXPECT_EQ(fConfig->fVersionShown, QStringLiteral("18.0.0"));
    EXPECT_TRUE(QFile::exists(fConfig->fConfigFilename));
    EXPECT_EQ(TFormStartup::CheckNewVersion(1), 0);
    WhenShown(count);
    EXPECT_EQ(TFormStartup::CheckNewVersion(0), 1);
    EXPECT_EQ(shown, 2);

    // Not newer, or nothing named: nothing shown, the stored newest version kept when the news names none.
    for (const char* version : {"17.0.1", "17", "16.9.9"}) {
        fConfig->fNews = News({QStringLiteral("<newversion>%1</newversion>").arg(QLatin1String(version))});
        EXPECT_EQ(TFormStartup::CheckNewVersion(0), 0) << version;
    }
    fConfig->fNews = QStringLiteral("junk");
    EXPECT_EQ(TFormStartup::CheckNewVersion(0), 0);
    EXPECT_EQ(fConfig->fNewestVersion, QStringLiteral("16.9.9"));
    EXPECT_EQ(shown, 2);
}
