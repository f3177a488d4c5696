// View > Welcome in the program itself on a virtual X server: the wizard opens on its first page without Previous,
// its third dot slides to the theme page, "Dark - Starry Sky" recolours the main window's menu bar, "Show Tabs above
// Editor" takes the tabs out of the title bar, Close on the last page ends it, and "Install Templates or Scripts"
// opens the repository dialog whose close brings the wizard back on its learning page. The places of the dots,
// buttons and boxes come from the same wizard built in the program's twin at the program's size; which page shows
// is read from the dots, the current one drawn strongest.

#include "FormWelcome.h"
#include "ProgramTwin.h"
#include "RStackedWidgetIndicator.h"
#include "RTheme.h"
#include "RThemeSlotNames.h"
#include "TwinCaughtUp.h"

#include <QMenuBar>

namespace {

using namespace realwindow;

class TutorialsXvfbWelcome : public ProgramBesideTwin
{
protected:
    void TearDown() override
    {
        fLocal.reset();
        ProgramBesideTwin::TearDown();
    }

    // Nothing the program asks of the network leaves the machine: every address is a closed local port.
    bool Start()
    {
        QFile start(Work(QStringLiteral("start.txt")));
        if (!start.open(QIODevice::WriteOnly) || start.write("start\n") != 6)
            return false;
        start.close();
        QProcessEnvironment extra;
        for (const char* variable : {"ZYQ_UPDATE_URL", "ZYQ_REPOSITORY_URL", "ZYQ_WEB_URL"})
            extra.insert(QLatin1String(variable), QStringLiteral("http://127.0.0.1:9/"));
        return StartBesideTwin(extra);
    }
    // The twin's wizard at the size of the program's, showing the page, for the places of its widgets.
    TFormWelcome* Local(const QString& id, int page)
    {
        QSize size;
        fOrigin = ProgramTwin::WindowOrigin(id, fDisplay, &size);
        if (!fLocal)
            fLocal = std::make_unique<TFormWelcome>(nullptr, Qt::Dialog);
        fLocal->Setup(0);
        fLocal->resize(size);
        fLocal->show();
        (void)QTest::qWaitForWindowExposed(fLocal.get(), 2000);
        fLocal->Stack->setCurrentIndex(page);
        fLocal->ConfigureButtons();
        (void)TwinCaughtUp();
        return fLocal.get();
    }
    QPoint At(const QWidget* widget, const QPoint& local) const { return widget->mapTo(fLocal.get(), local) + fOrigin; }
    QPoint At(const QWidget* widget) const { return At(widget, widget->rect().center()); }
    QPoint Dot(int index) const
    {
        const int half = RStackedWidgetIndicator::kDot / 2;
        return At(fLocal->fIndicator, QPoint(half + RStackedWidgetIndicator::kDot * index, half));
    }
    // Clicks there, then takes the pointer away so that no dot is drawn hovered.
    void Click(const QPoint& point)
    {
        ASSERT_TRUE(ClickAt(fDisplay, point));
        Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")},
             fDisplay);
    }
    // The dot drawn strongest: the page the program's wizard shows.
    int CurrentDot(const QImage& shot) const
    {
        int best = -1, strongest = -1;
        for (int i = 0; i < fLocal->Stack->count(); ++i) {
            const int gray = qGray(shot.pixel(Dot(i)));
            if (gray > strongest) {
                strongest = gray;
                best = i;
            }
        }
        return best;
    }
    // Whether the screen's rectangle holds one colour only.
    static bool Plain(const QImage& shot, const QRect& rect)
    {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (shot.pixel(x, y) != shot.pixel(rect.topLeft()))
                    return false;
        return true;
    }
    QRect PreviousButton() const
    {
        const QWidget* button = fLocal->ButtonPrevious;
        return QRect(At(button, QPoint(0, 0)), button->size()).adjusted(2, 2, -2, -2);
    }
    QImage Shoot(const char* name) { return Shot(fDisplay, QLatin1String(name)); }
    QImage Until(const char* name, const std::function<bool(const QImage&)>& shows)
    {
        return ShotUntil([this, name] { return Shoot(name); }, shows);
    }
    // Shots until the page shows the dot and the slide has ended: the pages look the same in two shots running.
    QImage OnPage(const char* name, int page)
    {
        QImage last;
        return Until(name, [&](const QImage& image) {
            const QRect stack(At(fLocal->Stack, QPoint(0, 0)), fLocal->Stack->size());
            const bool still = !last.isNull() && last.copy(stack) == image.copy(stack);
            last = image;
            return CurrentDot(image) == page && still;
        });
    }
    QString OpenWizard()
    {
        Focus(fDisplay);
        const QString wizard =
            NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+v"), QStringLiteral("w"), QStringLiteral("w")});
        if (!wizard.isEmpty() && WindowName(fDisplay, wizard) != QStringLiteral("Welcome"))
            return QString();
        return wizard;
    }

    std::unique_ptr<TFormWelcome> fLocal;
    QPoint fOrigin;
};

} // namespace

TEST_F(TutorialsXvfbWelcome, ChoicesTakeEffectAtOnceAndTheRepositoryLeadsBackToLearning)
{
    ASSERT_TRUE(Start()) << ProgramReport();
    ASSERT_TRUE(fTwin.Place(fWindowId, fDisplay));
    TFormZyqEd* twin = fTwin.Window();
    QMenuBar* bar = twin->menuBar();
    const QPoint menuPixel = fTwin.OnScreen(bar, QRect(bar->width() - 30, bar->height() / 2, 1, 1)).topLeft();
    // The title bar above the menu bar, where the tabs are drawn at first.
    const int menuTop = fTwin.OnScreen(bar, QRect(0, 0, 1, 1)).top();
    const QRect titleStrip(fTwin.Origin(), QSize(bar->width() / 2, menuTop - fTwin.Origin().y()));
    ASSERT_GT(titleStrip.height(), 10);
    // The two dark skies share their menu bar's colour: the window goes light first.
    const auto menuColour = [](const char* name) {
        RTheme theme;
        theme.ChangeTheme(QLatin1String(name), 1, 0);
        return theme.GetQColor(RSlot::MenuBarBack).name();
    };
    const QString bright = menuColour("Bright Sky");
    const QString starry = menuColour("Starry Sky");
    ASSERT_NE(bright, starry);
    const auto menuShows = [&menuPixel](const QImage& image, const QString& colour) {
        return QColor(image.pixel(menuPixel)).name() == colour;
    };

    // Page 0 without Previous.
    const QString wizard = OpenWizard();
    ASSERT_FALSE(wizard.isEmpty()) << ShownTitles(fDisplay).toStdString();
    EXPECT_EQ(Geometry(fDisplay, wizard).size(), QSize(739, 552));
    Local(wizard, 1);
    const QRect previous = PreviousButton();
    Local(wizard, 2);
    QImage shot = OnPage("welcome-page0.png", 0);
    EXPECT_EQ(CurrentDot(shot), 0);
    EXPECT_TRUE(Plain(shot, previous));

    // The third dot: the theme page, with Previous.
    Click(Dot(2));
    shot = OnPage("welcome-theme.png", 2);
    EXPECT_EQ(CurrentDot(shot), 2);
    EXPECT_FALSE(Plain(shot, previous));

    // Light - Bright Sky, then Dark - Starry Sky: the whole window takes each at once.
    Click(At(fLocal->CheckLight1));
    shot = Until("welcome-bright.png", [&](const QImage& image) { return menuShows(image, bright); });
    EXPECT_EQ(QColor(shot.pixel(menuPixel)).name(), bright);
    Click(At(fLocal->CheckDark2));
    shot = Until("welcome-starry.png", [&](const QImage& image) { return menuShows(image, starry); });
    EXPECT_EQ(QColor(shot.pixel(menuPixel)).name(), starry);

    // Next to the tabs page; Show Tabs above Editor empties the title bar of its tabs.
    Click(At(fLocal->ButtonNext));
    shot = OnPage("welcome-tabs.png", 3);
    ASSERT_EQ(CurrentDot(shot), 3);
    Local(wizard, 3);
    const QImage tabsBefore = shot.copy(titleStrip);
    const auto changed = [&](const QImage& image) {
        const QImage strip = image.copy(titleStrip);
        int count = 0;
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); ++x)
                count += strip.pixel(x, y) != tabsBefore.pixel(x, y);
        return count;
    };
    Click(At(fLocal->CheckTabsEditor));
    shot = Until("welcome-tabs-moved.png", [&](const QImage& image) { return changed(image) > 100; });
    EXPECT_GT(changed(shot), 100) << "the tab did not leave the title bar";

    // Next to the learning page, whose Close ends the wizard.
    Click(At(fLocal->ButtonNext));
    shot = OnPage("welcome-learn.png", 4);
    ASSERT_EQ(CurrentDot(shot), 4);
    Click(At(fLocal->ButtonNext));
    ASSERT_TRUE(WindowGone(fDisplay, wizard));

    // Again, to the learning page by its dot; Install opens the repository dialog.
    const QString again = OpenWizard();
    ASSERT_FALSE(again.isEmpty()) << ShownTitles(fDisplay).toStdString();
    Local(again, 4);
    shot = OnPage("welcome-again.png", 0);
    EXPECT_EQ(CurrentDot(shot), 0);
    Click(Dot(4));
    shot = OnPage("welcome-again-learn.png", 4);
    ASSERT_EQ(CurrentDot(shot), 4);
    Click(At(fLocal->LabelInstallTemplates));
    const QString repository = WindowTitled(fDisplay, QStringLiteral("Repository - Templates"));
    ASSERT_FALSE(repository.isEmpty()) << ShownTitles(fDisplay).toStdString();
    EXPECT_TRUE(FindNamed(fDisplay, QStringLiteral("Welcome")).isEmpty());

    // Closing it brings the wizard back on Learning Center.
    ASSERT_TRUE(WaitForKeyboard(fDisplay, repository));
    Keys(fDisplay, {QStringLiteral("Escape")});
    ASSERT_TRUE(WindowGone(fDisplay, repository));
    const QString back = WindowTitled(fDisplay, QStringLiteral("Welcome"));
    ASSERT_FALSE(back.isEmpty()) << ShownTitles(fDisplay).toStdString();
    Local(back, 4);
    shot = OnPage("welcome-back.png", 4);
    EXPECT_EQ(CurrentDot(shot), 4);
    ASSERT_TRUE(WaitForKeyboard(fDisplay, back));
    Keys(fDisplay, {QStringLiteral("Escape")});
    EXPECT_TRUE(WindowGone(fDisplay, back));
    fProgram.waitForReadyRead(200);
    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
}
