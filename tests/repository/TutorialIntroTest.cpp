// The tutorial windows' shared behaviour and the introduction to templates: the three windows' titles, sizes and
// stay-on-top flag, the page buttons at the ends, the placement on an edge of the main window, copying and opening
// a sample (with each failure's box and code), the last page's links and the pictures that follow the theme.

#include "TutorialFixture.h"

#include <QScreen>
#include <QTest>

namespace {

class TutorialIntro : public TutorialFixture
{
protected:
    TFormTutorial* Window()
    {
        if (!FormTutorial)
            FormTutorial = new TFormTutorial(nullptr, kFlags);
        return FormTutorial;
    }
};

struct WindowCase
{
    const char* title;
    QSize size;
    int pages;
    std::function<QDialog*()> make;
    std::function<QStackedWidget*()> stack;
    std::function<QWidget*()> previous;
    std::function<QWidget*()> next;
};

std::vector<WindowCase> Windows()
{
    constexpr Qt::WindowFlags flags = kFlags;
    return {{"Tutorial - Introduction to Binary Templates", QSize(357, 370), 10,
             [=] { return FormTutorial = new TFormTutorial(nullptr, flags); }, [] { return FormTutorial->WidgetStack; },
             [] { return FormTutorial->ButtonPrevious; }, [] { return FormTutorial->ButtonNext; }},
            {"Tutorial - Writing Binary Templates", QSize(357, 366), 17,
             [=] { return FormTutorialWriting = new TFormTutorialWriting(nullptr, flags); },
             [] { return FormTutorialWriting->WidgetStack; }, [] { return FormTutorialWriting->ButtonPrevious; },
             [] { return FormTutorialWriting->ButtonNext; }},
            {"Tutorial - Using the Repository", QSize(357, 364), 12,
             [=] { return FormTutorialRepository = new TFormTutorialRepository(nullptr, flags); },
             [] { return FormTutorialRepository->WidgetStack; }, [] { return FormTutorialRepository->ButtonPrevious; },
             [] { return FormTutorialRepository->ButtonNext; }}};
}

} // namespace

TEST_F(TutorialIntro, EachWindowHasItsTitleSizeAndStaysOnTopOverTheFlagsGiven)
{
    for (const WindowCase& c : Windows()) {
        SCOPED_TRACE(c.title);
        QDialog* dialog = c.make();
        EXPECT_EQ(dialog->windowTitle(), QLatin1String(c.title));
        EXPECT_EQ(dialog->size(), c.size);
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowTitleHint));
        EXPECT_EQ(c.stack()->count(), c.pages);
    }
}

TEST_F(TutorialIntro, PageButtonsHideAtTheEndsAndSteppingPastAnEndChangesNothing)
{
    for (const WindowCase& c : Windows()) {
        SCOPED_TRACE(c.title);
        QDialog* dialog = c.make();
        QStackedWidget* stack = c.stack();
        auto* previous = static_cast<QPushButton*>(c.previous());
        auto* next = static_cast<QPushButton*>(c.next());
        dialog->show();
        // As Setup leaves it: the first page.
        stack->setCurrentIndex(0);
        R_UpdateTutorialButtons(stack, previous, next);
        EXPECT_EQ(Buttons(previous, next), QStringLiteral("N"));
        previous->click();
        EXPECT_EQ(stack->currentIndex(), 0);
        next->click();
        EXPECT_EQ(stack->currentIndex(), 1);
        EXPECT_EQ(Buttons(previous, next), QStringLiteral("PN"));
        for (int i = 1; i < c.pages - 1; ++i)
            next->click();
        EXPECT_EQ(stack->currentIndex(), c.pages - 1);
        EXPECT_EQ(Buttons(previous, next), QStringLiteral("P"));
        next->click();
        EXPECT_EQ(stack->currentIndex(), c.pages - 1);
        previous->click();
        EXPECT_EQ(stack->currentIndex(), c.pages - 2);
        dialog->hide();
    }
}

TEST_F(TutorialIntro, CentresTheWindowOnTheAnchorsEdgeAndPullsItOntoTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(screen.width(), 700);
    ASSERT_GE(screen.height(), 560);
    const struct
    {
        const char* name;
        QRect anchor;
        int useLeft;
        QPoint topLeft;
    } cases[] = {
        // x = 0 + 400 - 1, y = (0 + 399) / 2 = 199.5 rounded to 200; halves of 357 and 370 truncated.
        {"right edge, half rounded up", QRect(0, 0, 400, 400), 0, QPoint(399 - 178, 200 - 185)},
        {"left edge", QRect(300, 100, 200, 301), 1, QPoint(300 - 178, 250 - 185)},
        {"past the right edge", QRect(screen.left(), 100, screen.width(), 400), 0,
         QPoint(screen.right() - 357 + 1, 300 - 185)},
        {"above the top", QRect(0, 0, 400, 200), 0, QPoint(399 - 178, screen.top())},
        {"bottom edge not kept", QRect(0, screen.bottom() - 100, 400, 100), 0,
         QPoint(399 - 178, screen.bottom() - 50 - 185)},
    };
    TFormTutorial* window = Window();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormTutorial::CheckTutorialPosition(c.anchor, window, c.useLeft);
        EXPECT_EQ(window->geometry(), QRect(c.topLeft, QSize(357, 370)));
    }
}

TEST_F(TutorialIntro, LoadCopiesAMissingSampleAndNeverOverwritesTheUsersCopy)
{
    QString path;
    ASSERT_EQ(TFormTutorial::LoadTutorialFile("Sample.zip", &path, 0), 0) << Boxes().join('\n').toStdString();
    EXPECT_EQ(path, Copy("Sample.zip"));
    EXPECT_EQ(ReadAll(path), ReadAll(SampleDir() + QStringLiteral("Sample.zip")));
    EXPECT_FALSE(ReadAll(path).isEmpty());
    EXPECT_EQ(fHost.calls, QStringList{QStringLiteral("OpenFile ") + path});

    // The user's own bytes survive the next start, which selects the open copy instead of opening it again.
    fHost.calls.clear();
    ASSERT_TRUE(WriteAll(Copy("Sample.bmp"), "mine"));
    ASSERT_EQ(TFormTutorial::LoadTutorialFile("Sample.bmp", nullptr, 0), 0);
    EXPECT_EQ(ReadAll(Copy("Sample.bmp")), QByteArray("mine"));
    ASSERT_EQ(TFormTutorial::LoadTutorialFile("Sample.bmp", nullptr, 0), 0);
    EXPECT_EQ(fHost.calls, (QStringList{QStringLiteral("OpenFile ") + Copy("Sample.bmp"),
                                        QStringLiteral("SelectFile ") + Copy("Sample.bmp")}));
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('\n').toStdString();
}

TEST_F(TutorialIntro, AnOpenSampleWithEditsIsSelectedAndReopenClosesAndOpensItAgain)
{
    ASSERT_EQ(TFormTutorial::LoadTutorialFile("Tutorial.bt", nullptr, 0), 0);
    TFormEdit* first = fHost.open.at(Copy("Tutorial.bt"));
    RFile* file = first->GetFile();
    ASSERT_EQ(file->InsertBytes(0, 3, reinterpret_cast<const unsigned char*>("abc"), 0, 1), 3);
    fHost.calls.clear();

    // Not reloaded: the same document with its unsaved edit.
    ASSERT_EQ(TFormTutorial::LoadTutorialFile("Tutorial.bt", nullptr, 0), 0);
    EXPECT_EQ(fHost.calls, QStringList{QStringLiteral("SelectFile ") + Copy("Tutorial.bt")});
    EXPECT_EQ(fHost.open.at(Copy("Tutorial.bt")), first);
    EXPECT_TRUE(file->IsModified());

    fHost.calls.clear();
    ASSERT_EQ(TFormTutorial::LoadTutorialFile("Tutorial.bt", nullptr, 1), 0);
    EXPECT_EQ(fHost.calls,
              (QStringList{QStringLiteral("CloseFile"), QStringLiteral("OpenFile ") + Copy("Tutorial.bt")}));
    EXPECT_NE(fHost.open.at(Copy("Tutorial.bt")), first);
}

TEST_F(TutorialIntro, EachFailureShowsItsBoxAndReturnsItsCode)
{
    const QString empty = Path(QStringLiteral("empty"));
    ASSERT_TRUE(QDir().mkpath(empty));
    ASSERT_TRUE(QDir().mkpath(empty + QStringLiteral("/Sample.zip")));
    const QString docs = Path(QStringLiteral("home/Documents/Glimtrax"));
    const struct
    {
        const char* name;
        std::function<void()> arrange;
        int code;
        QString message;
    } cases[] = {
        {"the tutorial folder is a file", [&] { ASSERT_TRUE(WriteAll(docs + QStringLiteral("/Tutorial"), "a file")); },
         -1,
         QStringLiteral("Could not create the directory '") + TutorialDir() +
             QStringLiteral("'. The tutorial could not be started.")},
        {"the sample is its own target", [&] { TFormTutorial::SetSampleDir(TutorialDir()); }, -1,
         QStringLiteral("Could not open file '") + Copy("Sample.bmp") +
             QStringLiteral("'. The tutorial could not be started.")},
        {"the sample is missing", [&] { TFormTutorial::SetSampleDir(empty); }, -2,
         QStringLiteral("Could not copy file '") + empty + QStringLiteral("/Sample.bmp' to '") + Copy("Sample.bmp") +
             QStringLiteral("'. The tutorial could not be started.")},
        {"the sample is a folder", [&] { TFormTutorial::SetSampleDir(empty + QLatin1Char('/')); }, -2,
         QStringLiteral("Could not copy file '") + empty + QStringLiteral("/Sample.zip' to '") + Copy("Sample.zip") +
             QStringLiteral("'. The tutorial could not be started.")},
        {"the copy does not open", [&] { fHost.opener = nullptr; }, -3,
         QStringLiteral("Could not open the file '") + Copy("Sample.bmp") +
             QStringLiteral("'. The tutorial could not be started.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(docs).removeRecursively();
        QFile::remove(docs);
        ASSERT_TRUE(QDir().mkpath(docs));
        TFormTutorial::SetSampleDir(SampleDir());
        c.arrange();
        fBoxes.texts.clear();
        const char* sample = c.message.contains(QLatin1String("Sample.zip")) ? "Sample.zip" : "Sample.bmp";
        QString path = QStringLiteral("untouched");
        EXPECT_EQ(TFormTutorial::LoadTutorialFile(sample, &path, 0), c.code);
        EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Error: ") + c.message});
        EXPECT_EQ(path, QStringLiteral("untouched"));
    }
}

TEST_F(TutorialIntro, AFailedStartLeavesThePageAndAStartReturnsToPageZero)
{
    TFormTutorial* window = Window();
    window->WidgetStack->setCurrentIndex(4);
    TFormTutorial::SetSampleDir(Path(QStringLiteral("nothing")));
    EXPECT_EQ(window->Setup(QRect(0, 0, 400, 400)), -2);
    EXPECT_EQ(window->WidgetStack->currentIndex(), 4);
    // The folder was made before the copy failed, and stays.
    EXPECT_TRUE(QFileInfo(TutorialDir()).isDir());

    TFormTutorial::SetSampleDir(SampleDir());
    EXPECT_EQ(window->Setup(QRect(0, 0, 400, 400)), 0);
    EXPECT_EQ(window->WidgetStack->currentIndex(), 0);
    EXPECT_EQ(Buttons(window->ButtonPrevious, window->ButtonNext), QStringLiteral("N"));
}

TEST_F(TutorialIntro, LinksAndF1ShowTheirHelpTopicsAndTheTutorialLinksHideTheWindow)
{
    HelpViewer help;
    TFormTutorial* window = Window();
    window->show();
    const struct
    {
        QLabel* label;
        const char* link;
        const char* topic;
    } links[] = {
        {window->LabelColumn, "here", "TemplateResults"},  {window->LabelEnd, "Introduction", "IntroTempScripts"},
        {window->LabelEnd, "Results", "TemplateResults"},  {window->LabelEnd, "Writing", "IntroTemplates"},
        {window->LabelEnd, "Options", "OptionsTemplates"}, {window->LabelEnd, "options", nullptr}};
    QStringList expected;
    for (const auto& link : links) {
        emit link.label->linkActivated(QLatin1String(link.link));
        if (link.topic)
            expected << HelpViewer::Topic(link.topic);
    }
    window->ActionHelp->trigger();
    expected << HelpViewer::Topic("Introduction");
    EXPECT_EQ(help.Commands(int(expected.size())), expected);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(fHost.calls.isEmpty());
    EXPECT_EQ(window->ActionHelp->shortcut(), QKeySequence(Qt::Key_F1));

    for (const auto& [link, call] :
         {std::pair{"TutorialWriting", "ShowTutorial 1"}, std::pair{"TutorialRepository", "ShowTutorial 2"}}) {
        window->show();
        fHost.calls.clear();
        emit window->LabelEnd->linkActivated(QLatin1String(link));
        EXPECT_FALSE(window->isVisible()) << link;
        EXPECT_EQ(fHost.calls, QStringList{QLatin1String(call)});
    }
    // The last page offers exactly those links.
    for (const char* target :
         {"TutorialWriting", "TutorialRepository", "Introduction", "Results", "Writing", "Options"})
        EXPECT_TRUE(window->LabelEnd->text().contains(QStringLiteral("href=\"%1\"").arg(QLatin1String(target))))
            << target;
}

TEST_F(TutorialIntro, PicturesFollowTheThemeBackAndForth)
{
    TFormTutorial* window = Window();
    for (const char* theme : {"Starry Sky", "Bright Sky", "Midnight", "Classic"}) {
        SCOPED_TRACE(theme);
        gTheme->ChangeTheme(QLatin1String(theme), 1, 1);
        const bool dark = gTheme->IsDark();
        window->ApplyTheme();
        window->ApplyTheme();
        EXPECT_EQ(window->LabelIntro->text().contains(QLatin1String("refresh_dark_10.png")), dark);
        EXPECT_EQ(window->LabelIntro->text().contains(QLatin1String("refresh_10.png")), !dark);
        EXPECT_EQ(window->LabelRerunning->text().contains(QLatin1String("refresh_dark_10.png")), dark);
        EXPECT_EQ(window->LabelRerunning->text().contains(QLatin1String("TutRunFileDark.png")), dark);
        EXPECT_EQ(window->LabelRerunning->text().contains(QLatin1String("TutRunFile.png")), !dark);
        // The other pictures stay as they are.
        EXPECT_TRUE(window->LabelTemplateResults->text().contains(QLatin1String("TutPlus.png")));
    }
}
