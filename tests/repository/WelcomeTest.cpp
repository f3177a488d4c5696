// The welcome wizard offscreen, over a configuration and theme of its own, the main window answered by a recorder.
// The slides and the hex page's timer are driven by the test: a slide is run to its end, a tick is a timer event.

#include "FormWelcome.h"
#include "HelpViewer.h"
#include "RInterface.h"
#include "RStackedWidgetIndicator.h"
#include "RTheme.h"
#include "RWelcomeHost.h"
#include "RepositoryFixture.h"
#include "ShippedFiles.h"

#include <QApplication>
#include <QParallelAnimationGroup>
#include <QRegularExpression>
#include <QTest>
#include <QTimerEvent>
#include <functional>
#include <vector>

namespace {

// The main window as the wizard sees it: every request noted.
class RecordingWelcomeHost : public RWelcomeHost
{
public:
    void ApplyTheme() override { calls << QStringLiteral("ApplyTheme ") + gTheme->fName; }
    void ApplyInterface(RInterface* profile) override
    {
        calls << QStringLiteral("ApplyInterface %1").arg(profile->fID);
    }
    void UpdateTabsLocation() override { calls << QStringLiteral("UpdateTabsLocation %1").arg(gConfig->tabTitleBar); }

    QStringList calls;
};

const int kAllProfiles[] = {0, 3, 7, 6, -200, -100, 11};

class WelcomeFixture : public RepositoryFixture
{
protected:
    void SetUp() override
    {
        RepositoryFixture::SetUp();
        fSavedTheme = gTheme;
        gTheme = &fTheme;
        fTheme.ChangeTheme(QStringLiteral("Sunset Sky"), 1, 0);
        for (int id : kAllProfiles)
            AddProfile(id);
        fConfig->tabTitleBar = 1;
        TFormWelcome::SetHost(&fHost);
    }
    void TearDown() override
    {
        delete FormWelcome;
        TFormWelcome::SetHost(nullptr);
        gTheme = fSavedTheme;
        RepositoryFixture::TearDown();
    }

    void AddProfile(int id)
    {
        auto* profile = new RInterface;
        profile->fID = id;
        fConfig->fInterfaces.Add(profile);
    }
    TFormWelcome* Wizard(int kind = 0)
    {
        if (!FormWelcome)
            FormWelcome = new TFormWelcome(nullptr, Qt::Dialog);
        FormWelcome->Setup(kind);
        return FormWelcome;
    }
    // Runs the slide under way to its end.
    static void EndSlide(TFormWelcome* wizard)
    {
        if (QParallelAnimationGroup* group = wizard->Stack->fGroup)
            group->setCurrentTime(group->totalDuration());
        ASSERT_FALSE(wizard->Stack->IsActive());
    }
    static void Tick(TFormWelcome* wizard)
    {
        ASSERT_TRUE(wizard->fPictureTimer.isActive());
        QTimerEvent tick(wizard->fPictureTimer.timerId());
        QCoreApplication::sendEvent(wizard, &tick);
    }
    // The number of the resource picture the label shows (name + number + ".png"), 0 for none or another one.
    static int PictureOf(const QLabel* label, const char* name)
    {
        const QImage shown = label->pixmap().toImage();
        if (shown.isNull())
            return 0;
        for (int i = 1; i <= 4; ++i) {
            const QImage picture(QStringLiteral(":/Icons/resources/%1%2.png").arg(QLatin1String(name)).arg(i));
            if (!picture.isNull() && picture.convertToFormat(shown.format()) == shown)
                return i;
        }
        return 0;
    }

    RTheme fTheme;
    RTheme* fSavedTheme = nullptr;
    RecordingWelcomeHost fHost;
};

class WelcomeSetup : public WelcomeFixture
{
};

TEST_F(WelcomeSetup, KindChoosesThePageShownWithoutASlide)
{
    const struct
    {
        int kind, page;
        bool previous;
        const char* next;
    } cases[] = {{0, 0, false, "&Next"}, {1, 3, true, "&Next"}, {2, 4, true, "&Close"}, {7, 0, false, "&Next"}};
    TFormWelcome* wizard = Wizard();
    EXPECT_EQ(wizard->windowTitle(), QStringLiteral("Welcome"));
    EXPECT_EQ(wizard->size(), QSize(739, 552));
    EXPECT_EQ(wizard->Stack->count(), 5);
    EXPECT_EQ(wizard->fIndicator->fCount, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        wizard->fChosenTutorial = 2;
        wizard->fInstallRequested = 1;
        wizard->Setup(c.kind);
        EXPECT_FALSE(wizard->Stack->IsActive());
        EXPECT_EQ(wizard->Stack->currentIndex(), c.page);
        EXPECT_EQ(wizard->fIndicator->fCurrentIndex, c.page);
        EXPECT_EQ(!wizard->ButtonPrevious->isHidden(), c.previous);
        EXPECT_EQ(wizard->ButtonNext->text(), QLatin1String(c.next));
        EXPECT_EQ(wizard->ButtonNext->icon().isNull(), c.page == 4);
        EXPECT_EQ(wizard->fChosenTutorial, 0);
        EXPECT_EQ(wizard->fInstallRequested, 0);
    }
}

TEST_F(WelcomeSetup, TextsCarryTheirCountsAndTheHeadingTheThemeTextColour)
{
    TFormWelcome* wizard = Wizard();
    EXPECT_FALSE(wizard->LabelTextInfo->text().contains(QLatin1Char('%')));
    EXPECT_FALSE(wizard->LabelHexInfo->text().contains(QLatin1Char('%')));
    EXPECT_TRUE(wizard->LabelHexInfo->textInteractionFlags() & Qt::TextSelectableByMouse);
    const QString text = fTheme.GetQColor(1).name();
    EXPECT_TRUE(wizard->LabelWelcome->text().contains(QStringLiteral("color=\"") + text + QLatin1Char('"')))
        << wizard->LabelWelcome->text().toStdString();
    // A theme switch writes over the colour written before.
    fTheme.ChangeTheme(QStringLiteral("Bright Sky"), 1, 0);
    wizard->ApplyColors();
    const QString light = fTheme.GetQColor(1).name();
    ASSERT_NE(light, text);
    EXPECT_TRUE(wizard->LabelWelcome->text().contains(QStringLiteral("color=\"") + light + QLatin1Char('"')));
    EXPECT_FALSE(wizard->LabelWelcome->text().contains(text));

    QLabel label;
    label.setText(QStringLiteral("<font color=\"#000000\">a</font><font color=\"#123456\">b</font>"));
    TFormWelcome::ChangeTextColor(&label, QColor(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(label.text(), QStringLiteral("<font color=\"#abcdef\">a</font><font color=\"#abcdef\">b</font>"));
}

TEST_F(WelcomeSetup, IndicatorSitsCentredOnTheCheckBoxRow)
{
    TFormWelcome* wizard = Wizard();
    wizard->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard));
    for (const int width : {739, 901}) {
        wizard->resize(width, 552);
        QApplication::processEvents();
        const QRect dots = wizard->fIndicator->geometry();
        EXPECT_EQ(dots.left(), wizard->width() / 2 - dots.width() / 2) << width;
        EXPECT_EQ(dots.top(), wizard->CheckShowOnStartup->geometry().center().y() - dots.height() / 2) << width;
        EXPECT_FALSE(wizard->fIndicator->isHidden());
    }
    wizard->hide();
}

class WelcomePages : public WelcomeFixture
{
};

TEST_F(WelcomePages, ThirdDotSlidesStraightToTheThemePage)
{
    TFormWelcome* wizard = Wizard();
    emit wizard->fIndicator->clicked(2);
    EXPECT_TRUE(wizard->Stack->IsActive());
    EXPECT_EQ(wizard->Stack->GetTargetIndex(), 2);
    EXPECT_EQ(wizard->fIndicator->fCurrentIndex, 2);
    EXPECT_FALSE(wizard->ButtonPrevious->isHidden());
    // Page 1 is passed over: its animation never starts.
    EXPECT_FALSE(wizard->fPictureTimer.isActive());
    EndSlide(wizard);
    EXPECT_EQ(wizard->Stack->currentIndex(), 2);
    EXPECT_EQ(wizard->Stack->currentWidget(), wizard->PageTheme);
    EXPECT_TRUE(wizard->PageHex->isHidden());
    EXPECT_EQ(wizard->LabelChooseTheme->text(), QStringLiteral("Choose Theme"));
}

TEST_F(WelcomePages, NextWalksToTheLastPageWhereItCloses)
{
    TFormWelcome* wizard = Wizard();
    wizard->show();
    for (int page = 1; page <= 4; ++page) {
        wizard->ButtonNext->click();
        EndSlide(wizard);
        EXPECT_EQ(wizard->Stack->currentIndex(), page);
    }
    EXPECT_EQ(wizard->ButtonNext->text(), QStringLiteral("&Close"));
    EXPECT_TRUE(wizard->ButtonNext->icon().isNull());
    EXPECT_EQ(wizard->LabelLearningCenter->text(), QStringLiteral("Learning Center"));
    wizard->ButtonPrevious->click();
    EndSlide(wizard);
    EXPECT_EQ(wizard->Stack->currentIndex(), 3);
    EXPECT_EQ(wizard->ButtonNext->text(), QStringLiteral("&Next"));
    EXPECT_FALSE(wizard->ButtonNext->icon().isNull());
    wizard->ButtonNext->click();
    EndSlide(wizard);
    wizard->ButtonNext->click();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
}

TEST_F(WelcomePages, HexPictureStepsOncePerTickAndRestartsWhenTheSlideEnds)
{
    TFormWelcome* wizard = Wizard();
    wizard->ButtonNext->click();
    ASSERT_TRUE(wizard->fPictureTimer.isActive());
    EXPECT_EQ(PictureOf(wizard->LabelHexImage, "WelcomeHex"), 1);
    // Two ticks during the slide, then its end starts the pictures over.
    Tick(wizard);
    Tick(wizard);
    EXPECT_EQ(PictureOf(wizard->LabelHexImage, "WelcomeHex"), 3);
    EndSlide(wizard);
    EXPECT_EQ(wizard->fPictureStep, 1);
    std::vector<int> shown;
    for (int i = 0; i < 13; ++i) {
        Tick(wizard);
        shown.push_back(PictureOf(wizard->LabelHexImage, "WelcomeHex"));
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 4, 4, 1, 2, 3, 4, 4, 4, 1, 2}));
    // Leaving the page stops the timer and keeps the picture.
    wizard->ButtonNext->click();
    EXPECT_FALSE(wizard->fPictureTimer.isActive());
    EXPECT_EQ(PictureOf(wizard->LabelHexImage, "WelcomeHex"), 2);
}

class WelcomeTheme : public WelcomeFixture
{
};

TEST_F(WelcomeTheme, SkyBoxesAreOneChoiceThatTakesEffectAtOnce)
{
    TFormWelcome* wizard = Wizard();
    const struct
    {
        QCheckBox* box;
        const char* theme;
        int picture;
    } cases[] = {{wizard->CheckDark2, "Starry Sky", 2},
                 {wizard->CheckLight1, "Bright Sky", 3},
                 {wizard->CheckLight2, "Morning Sky", 4},
                 {wizard->CheckDark1, "Sunset Sky", 1},
                 // A second click on the chosen box keeps it chosen.
                 {wizard->CheckDark1, "Sunset Sky", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        fHost.calls.clear();
        c.box->click();
        EXPECT_EQ(fTheme.fName, QLatin1String(c.theme));
        EXPECT_EQ(fHost.calls, QStringList{QStringLiteral("ApplyTheme ") + QLatin1String(c.theme)});
        for (QCheckBox* box : {wizard->CheckDark1, wizard->CheckDark2, wizard->CheckLight1, wizard->CheckLight2})
            EXPECT_EQ(box->isChecked(), box == c.box) << box->objectName().toStdString();
        EXPECT_FALSE(wizard->CheckOldTheme->isChecked());
        EXPECT_TRUE(wizard->ComboTheme->isHidden());
        EXPECT_EQ(PictureOf(wizard->LabelThemeImage, "WelcomeText"), c.picture);
        EXPECT_EQ(PictureOf(wizard->LabelTextImage, "WelcomeText"), c.picture);
    }
}

TEST_F(WelcomeTheme, OlderThemesComeFromTheComboBox)
{
    TFormWelcome* wizard = Wizard();
    QStringList listed;
    for (int i = 0; i < wizard->ComboTheme->count(); ++i)
        listed << wizard->ComboTheme->itemText(i);
    EXPECT_EQ(listed, fTheme.GetThemeList(1, 0, 1, 1));
    EXPECT_TRUE(listed.contains(QStringLiteral("Midnight (Dark)")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Classic (Light)")));
    for (const QString& sky : {QStringLiteral("Sunset Sky"), QStringLiteral("Starry Sky"), QStringLiteral("Bright Sky"),
                               QStringLiteral("Morning Sky")})
        for (const QString& entry : listed)
            EXPECT_FALSE(entry.startsWith(sky));

    // Use Older Theme from a sky theme: the first older one; clicking again keeps it checked and the theme.
    wizard->CheckOldTheme->click();
    const QString first = TFormWelcome::GetPlainThemeList().first();
    EXPECT_EQ(fTheme.fName, first);
    EXPECT_TRUE(wizard->CheckOldTheme->isChecked());
    EXPECT_FALSE(wizard->ComboTheme->isHidden());
    EXPECT_EQ(wizard->ComboTheme->currentIndex(), 0);
    wizard->CheckOldTheme->click();
    EXPECT_TRUE(wizard->CheckOldTheme->isChecked());
    EXPECT_EQ(fTheme.fName, first);

    // An older dark theme: no preview, page 0 shows the dark picture; an older light one the light picture.
    const struct
    {
        const char* theme;
        int picture;
    } olders[] = {{"Midnight", 1}, {"Classic", 3}};
    for (const auto& c : olders) {
        SCOPED_TRACE(c.theme);
        wizard->ComboTheme->setCurrentIndex(TFormWelcome::GetPlainThemeList().indexOf(QLatin1String(c.theme)));
        EXPECT_EQ(fTheme.fName, QLatin1String(c.theme));
        EXPECT_TRUE(wizard->CheckOldTheme->isChecked());
        for (QCheckBox* box : {wizard->CheckDark1, wizard->CheckDark2, wizard->CheckLight1, wizard->CheckLight2})
            EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(wizard->LabelThemeImage->pixmap().isNull());
        EXPECT_EQ(PictureOf(wizard->LabelTextImage, "WelcomeText"), c.picture);
    }
    // A sky box unchecks Use Older Theme again.
    wizard->CheckLight2->click();
    EXPECT_FALSE(wizard->CheckOldTheme->isChecked());
    EXPECT_EQ(wizard->ComboTheme->currentIndex(), -1);
}

class WelcomeLineNumbers : public WelcomeFixture
{
protected:
    void Hide(std::initializer_list<int> ids)
    {
        for (int id : kAllProfiles)
            fConfig->FindInterface(id)->fAddressAutoHide = 0;
        for (int id : ids)
            fConfig->FindInterface(id)->fAddressAutoHide = 1;
    }
};

TEST_F(WelcomeLineNumbers, BoxesSumUpTheirProfileGroups)
{
    const struct
    {
        std::initializer_list<int> hidden;
        Qt::CheckState text, code, tagged;
    } cases[] = {
        {{}, Qt::Checked, Qt::Checked, Qt::Checked},
        {{7}, Qt::PartiallyChecked, Qt::Checked, Qt::Checked},
        {{0, 3, 7}, Qt::Unchecked, Qt::Checked, Qt::Checked},
        {{6, -200}, Qt::Checked, Qt::PartiallyChecked, Qt::Checked},
        {{6, -200, -100, 11}, Qt::Checked, Qt::Unchecked, Qt::Unchecked},
    };
    TFormWelcome* wizard = Wizard();
    for (const auto& c : cases) {
        Hide(c.hidden);
        wizard->UpdateLineNumberChecks();
        EXPECT_EQ(wizard->CheckLineNumbersText->checkState(), c.text);
        EXPECT_EQ(wizard->CheckLineNumbersCode->checkState(), c.code);
        EXPECT_EQ(wizard->CheckLineNumbersTagged->checkState(), c.tagged);
    }
    // No ids and no profiles found both count as shown.
    QCheckBox box;
    TFormWelcome::UpdateLineNumberCheck(&box, nullptr, 0);
    EXPECT_EQ(box.checkState(), Qt::Checked);
    const int missing[] = {900, 901};
    TFormWelcome::UpdateLineNumberCheck(&box, missing, 2);
    EXPECT_EQ(box.checkState(), Qt::Checked);
}

TEST_F(WelcomeLineNumbers, ClicksShowOrHideTheWholeGroup)
{
    TFormWelcome* wizard = Wizard();
    // A partial box checks: the two profiles that hid their numbers show them, the one showing is left alone.
    Hide({3, 7});
    wizard->UpdateLineNumberChecks();
    wizard->CheckLineNumbersText->click();
    EXPECT_EQ(wizard->CheckLineNumbersText->checkState(), Qt::Checked);
    EXPECT_EQ(fHost.calls, (QStringList{QStringLiteral("ApplyInterface 3"), QStringLiteral("ApplyInterface 7")}));
    for (int id : {0, 3, 7})
        EXPECT_EQ(fConfig->FindInterface(id)->fAddressAutoHide, 0) << id;
    // A checked box hides them all; an unchecked one shows them all again.
    wizard->CheckLineNumbersText->click();
    EXPECT_EQ(wizard->CheckLineNumbersText->checkState(), Qt::Unchecked);
    for (int id : {0, 3, 7})
        EXPECT_EQ(fConfig->FindInterface(id)->fAddressAutoHide, 1) << id;
    wizard->CheckLineNumbersText->click();
    EXPECT_EQ(wizard->CheckLineNumbersText->checkState(), Qt::Checked);
    // The other groups were not touched; a missing profile of a group is passed over.
    EXPECT_EQ(fConfig->FindInterface(6)->fAddressAutoHide, 0);
    delete static_cast<RInterface*>(fConfig->fInterfaces.Get(fConfig->fInterfaces.GetCount() - 1));
    fConfig->fInterfaces.SetCount(fConfig->fInterfaces.GetCount() - 1);
    ASSERT_EQ(fConfig->FindInterface(11), nullptr);
    fHost.calls.clear();
    wizard->UpdateLineNumberChecks();
    EXPECT_EQ(wizard->CheckLineNumbersTagged->checkState(), Qt::Checked);
    wizard->CheckLineNumbersTagged->click();
    EXPECT_TRUE(fHost.calls.isEmpty());
    EXPECT_EQ(wizard->CheckLineNumbersTagged->checkState(), Qt::Checked);
}

class WelcomeTabs : public WelcomeFixture
{
};

TEST_F(WelcomeTabs, ChoiceStoresTheSettingMovesTheTabsAndShowsItsPicture)
{
    TFormWelcome* wizard = Wizard(1);
    EXPECT_TRUE(wizard->CheckTabsTitle->isChecked());
    EXPECT_FALSE(wizard->CheckTabsEditor->isChecked());
    EXPECT_EQ(PictureOf(wizard->LabelTabsImage, "WelcomeTabs"), 1);
    const struct
    {
        QCheckBox* box;
        int setting;
    } cases[] = {{wizard->CheckTabsEditor, 0}, {wizard->CheckTabsEditor, 0}, {wizard->CheckTabsTitle, 1}};
    for (const auto& c : cases) {
        fHost.calls.clear();
        c.box->click();
        EXPECT_EQ(fConfig->tabTitleBar, c.setting);
        EXPECT_EQ(fHost.calls, QStringList{QStringLiteral("UpdateTabsLocation %1").arg(c.setting)});
        EXPECT_EQ(wizard->CheckTabsTitle->isChecked(), c.setting == 1);
        EXPECT_EQ(wizard->CheckTabsEditor->isChecked(), c.setting == 0);
        EXPECT_EQ(PictureOf(wizard->LabelTabsImage, "WelcomeTabs"), c.setting ? 1 : 2);
    }
    fConfig->tabTitleBar = 0;
    wizard->Setup(0);
    EXPECT_TRUE(wizard->CheckTabsEditor->isChecked());
    EXPECT_EQ(PictureOf(wizard->LabelTabsImage, "WelcomeTabs"), 2);
}

class WelcomeClose : public WelcomeFixture
{
};

TEST_F(WelcomeClose, HelpAndTheManualLinksShowTheirTopicsAndLeaveTheWizardOpen)
{
    HelpViewer viewer;
    TFormWelcome* wizard = Wizard(2);
    wizard->show();
    EXPECT_EQ(wizard->ActionHelp->shortcut(), QKeySequence(Qt::Key_F1));
    wizard->ActionHelp->trigger();
    emit wizard->LabelGettingStarted->clicked();
    emit wizard->LabelManualTemplates->clicked();
    EXPECT_EQ(viewer.Commands(3), (QStringList{HelpViewer::Topic("Introduction"), HelpViewer::Topic("Introduction"),
                                               HelpViewer::Topic("IntroTempScripts")}));
    EXPECT_TRUE(wizard->isVisible());
    wizard->hide();
}

TEST_F(WelcomeClose, ShowOnStartupIsStoredAtOnce)
{
    fConfig->fWelcomeAtStartup = 1;
    TFormWelcome* wizard = Wizard();
    wizard->show();
    EXPECT_TRUE(wizard->CheckShowOnStartup->isChecked());
    wizard->CheckShowOnStartup->click();
    EXPECT_EQ(fConfig->fWelcomeAtStartup, 0);
    wizard->hide();
    wizard->CheckShowOnStartup->setChecked(true);
    wizard->show();
    EXPECT_FALSE(wizard->CheckShowOnStartup->isChecked());
    wizard->CheckShowOnStartup->click();
    EXPECT_EQ(fConfig->fWelcomeAtStartup, 1);
    wizard->hide();
}

TEST_F(WelcomeClose, LinksAcceptWithTheirChoiceAndTheRestRejectKeepingEveryChoice)
{
    TFormWelcome* wizard = Wizard(2);
    const struct
    {
        RLabelHover* link;
        int tutorial, install;
    } links[] = {{wizard->LabelTutorialTemplates, 1, 0},
                 {wizard->LabelTutorialWriting, 2, 0},
                 {wizard->LabelTutorialRepository, 3, 0},
                 {wizard->LabelInstallTemplates, 0, 1}};
    for (const auto& c : links) {
        SCOPED_TRACE(c.link->text().toStdString());
        wizard->Setup(2);
        wizard->show();
        emit c.link->clicked();
        EXPECT_FALSE(wizard->isVisible());
        EXPECT_EQ(wizard->result(), QDialog::Accepted);
        EXPECT_EQ(wizard->fChosenTutorial, c.tutorial);
        EXPECT_EQ(wizard->fInstallRequested, c.install);
    }

    // Escape and the title bar's close button on the hex page, Close on the last: rejected, the theme and the tabs
    // as chosen. The close button and Close stop the picture timer; Escape leaves it to the next Setup.
    const struct
    {
        int kind;
        bool timerStopped;
        std::function<void(TFormWelcome*)> close;
    } closes[] = {
        {0, false, [](TFormWelcome* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {0, true, [](TFormWelcome* w) { w->close(); }},
        {2, true, [](TFormWelcome* w) { w->ButtonNext->click(); }},
    };
    for (const auto& c : closes) {
        wizard->Setup(c.kind);
        wizard->show();
        if (c.kind == 0) {
            wizard->ButtonNext->click();
            EndSlide(wizard);
            EXPECT_TRUE(wizard->fPictureTimer.isActive());
        }
        wizard->CheckDark2->click();
        wizard->CheckTabsEditor->click();
        c.close(wizard);
        EXPECT_FALSE(wizard->isVisible());
        EXPECT_EQ(wizard->result(), QDialog::Rejected);
        EXPECT_EQ(fTheme.fName, QStringLiteral("Starry Sky"));
        EXPECT_EQ(fConfig->tabTitleBar, 0);
        EXPECT_TRUE(!c.timerStopped || !wizard->fPictureTimer.isActive()) << c.kind;
        fConfig->tabTitleBar = 1;
    }
}

} // namespace

// The hex page's claims about templates against the files this build ships: the catalogue in the source tree
// counted here by itself, the wizard reading the program's data folder.
TEST_F(WelcomeSetup, HexPageCountsAndNamesTheTemplatesThatShip)
{
    QStringList names;
    for (const QString& name : shipped::Names(QStringLiteral("template")))
        names << QFileInfo(name).completeBaseName();
    ASSERT_GE(names.size(), 2);
    names.sort(Qt::CaseInsensitive);

    RRepository* savedRepository = gRepository;
    // The program's data folder of this build: bin/Data beside tests/.
    fRepository->SetFoldersForTest(Path(QStringLiteral("config")),
                                   QCoreApplication::applicationDirPath() + QStringLiteral("/../../bin/Data"));
    gRepository = fRepository.get();
    const QString text = Wizard()->LabelHexInfo->text();
    delete FormWelcome;
    gRepository = savedRepository;

    EXPECT_TRUE(text.contains(QStringLiteral("Ships with %1 templates (%2)").arg(names.size()).arg(names.join(", "))))
        << text.toStdString();
    // No format the build does not ship, and no count of the online side it cannot know.
    for (const char* absent : {"PNG", "EXE", "MP3", "AVI", "over "})
        EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent;
}

TEST_F(WelcomeSetup, HexPageWithoutACatalogueGivesNoNumber)
{
    RRepository* savedRepository = gRepository;
    // The fixture's data folder holds no catalogue.
    gRepository = fRepository.get();
    const QString text = Wizard()->LabelHexInfo->text();
    delete FormWelcome;
    gRepository = savedRepository;
    EXPECT_TRUE(text.contains(QStringLiteral("Integrated online repository of templates and scripts.")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[0-9]")))) << text.toStdString();
}
