// The repository tutorial: a start opens no file, the "bmp" link copies and opens the sample bitmap (a second click
// closes and opens it again), "info" shows its topic and opens nothing, the Repository-icon pictures follow the
// theme on their two pages only, and the links lead to their topics and to the other tutorials.

#include "TutorialFixture.h"

namespace {

class TutorialRepository : public TutorialFixture
{
protected:
    TFormTutorialRepository* Window()
    {
        if (!FormTutorialRepository)
            FormTutorialRepository = new TFormTutorialRepository(nullptr, kFlags);
        return FormTutorialRepository;
    }
};

} // namespace

TEST_F(TutorialRepository, StartOpensNothingAndReturnsToPageZero)
{
    TFormTutorialRepository* window = Window();
    window->WidgetStack->setCurrentIndex(7);
    EXPECT_EQ(window->Setup(QRect(0, 0, 400, 400)), 0);
    EXPECT_EQ(window->WidgetStack->currentIndex(), 0);
    EXPECT_EQ(window->geometry().topLeft(), QPoint(399 - 178, 200 - 182));
    EXPECT_TRUE(fHost.calls.isEmpty());
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Copy("Sample.bmp")));
}

TEST_F(TutorialRepository, TheBmpLinkOpensTheSampleAndASecondClickReopensIt)
{
    HelpViewer help;
    TFormTutorialRepository* window = Window();
    emit window->LabelAutoInstall->linkActivated(QStringLiteral("info"));
    EXPECT_EQ(help.Commands(1), QStringList{HelpViewer::Topic("RepositoryOpen")});
    EXPECT_TRUE(fHost.calls.isEmpty());

    emit window->LabelAutoInstall->linkActivated(QStringLiteral("bmp"));
    EXPECT_EQ(ReadAll(Copy("Sample.bmp")), ReadAll(SampleDir() + QStringLiteral("Sample.bmp")));
    EXPECT_TRUE(ReadAll(Copy("Sample.bmp")).startsWith("BM"));
    emit window->LabelAutoInstall->linkActivated(QStringLiteral("bmp"));
    EXPECT_EQ(fHost.calls, (QStringList{QStringLiteral("OpenFile ") + Copy("Sample.bmp"), QStringLiteral("CloseFile"),
                                        QStringLiteral("OpenFile ") + Copy("Sample.bmp")}));

    // A failure shows its box and leaves the window as it was.
    window->WidgetStack->setCurrentIndex(2);
    QFile::remove(Copy("Sample.bmp"));
    fHost.open.clear();
    TFormTutorial::SetSampleDir(Path(QStringLiteral("nothing")));
    emit window->LabelAutoInstall->linkActivated(QStringLiteral("bmp"));
    EXPECT_EQ(Boxes().size(), 1);
    EXPECT_EQ(window->WidgetStack->currentIndex(), 2);
}

TEST_F(TutorialRepository, TheRepositoryMenuPicturesFollowTheThemeOnTheirPagesOnly)
{
    TFormTutorialRepository* window = Window();
    for (const char* theme : {"Midnight", "Morning Sky", "Starry Sky"}) {
        SCOPED_TRACE(theme);
        gTheme->ChangeTheme(QLatin1String(theme), 1, 1);
        window->ApplyTheme();
        const bool dark = gTheme->IsDark();
        for (int i = 0; i < window->WidgetStack->count(); ++i) {
            const QLabel* label = window->WidgetStack->widget(i)->findChild<QLabel*>();
            ASSERT_TRUE(label);
            const bool shows = i == 5 || i == 10;
            EXPECT_EQ(label->text().contains(QLatin1String("TutRepositoryMenuDark.png")), shows && dark) << i;
            EXPECT_EQ(label->text().contains(QLatin1String("TutRepositoryMenu.png")), shows && !dark) << i;
        }
    }
}

TEST_F(TutorialRepository, LinksShowTheirTopicsAndLeadToTheOtherTutorials)
{
    HelpViewer help;
    TFormTutorialRepository* window = Window();
    const struct
    {
        QLabel* label;
        const char* link;
        const char* topic;
    } links[] = {{window->LabelRepositoryDialog, "info", "RepositoryDialog"},
                 {window->LabelInstalledList, "info", "OptionsTemplates"},
                 {window->LabelRunOnLoad, "idbytes", "OptionsTemplates"},
                 {window->LabelMenu, "info", "RepositoryMenu"},
                 {window->LabelVersions, "info", "RepositoryDialog"},
                 {window->LabelUpdateVersion, "info", "RepositoryMerge"},
                 {window->LabelMerging, "info", "RepositoryMerge"},
                 {window->LabelUpdate, "info", "RepositoryUpdate"},
                 {window->LabelSubmitting, "info", "RepositorySubmit"},
                 {window->LabelEnd, "repository", "RepositoryIntro"},
                 {window->LabelEnd, "Repository", nullptr}};
    window->show();
    QStringList expected;
    for (const auto& link : links) {
        emit link.label->linkActivated(QLatin1String(link.link));
        if (link.topic)
            expected << HelpViewer::Topic(link.topic);
    }
    window->ActionHelp->trigger();
    expected << HelpViewer::Topic("RepositoryIntro");
    EXPECT_EQ(help.Commands(int(expected.size())), expected);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(fHost.calls.isEmpty());

    for (const auto& [link, call] : {std::pair{"writing", "ShowTutorial 1"}, std::pair{"tutorial", "ShowTutorial 0"}}) {
        window->show();
        fHost.calls.clear();
        emit window->LabelEnd->linkActivated(QLatin1String(link));
        EXPECT_FALSE(window->isVisible()) << link;
        EXPECT_EQ(fHost.calls, QStringList{QLatin1String(call)});
    }
}
