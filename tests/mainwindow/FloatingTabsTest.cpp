// Floating tab-group windows: the hidden first one, pages moved or torn off into them, hiding when empty, the View
// entries and Show/Hide All, their placement and size, and the parenting and stays-on-top hint of each style.

#include "RApplication.h"
#include "RFloatingDockWidget.h"
#include "RFloatingDockWindow.h"
#include "RProgress.h"
#include "RSettings.h"
#include "RTabHost.h"
#include "RTabWidget.h"
#include "RTabWidgetStack.h"
#include "StatusWindowFixture.h"

#include <QAction>
#include <QMenu>
#include <ostream>

namespace {

class FloatingTabs : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        fSavedStyle = gSettings->floatingTabGroupStyle;
        fFrame->setGeometry(100, 100, 1000, 700);
        fFrame->show();
        if (gStartup)
            fWindow->InitializeApplication();
        Settle();
    }
    void TearDown() override
    {
        gSettings->floatingTabGroupStyle = fSavedStyle;
        StatusWindowFixture::TearDown();
    }

    static void Settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    RFloatingDockWidget* Floating(int index) const { return fWindow->MainTabGroups()->GetFloatingDockWidget(index); }
    RFloatingDockWindow* Frame(int index) const { return Floating(index)->Window(); }
    RTabWidget* FirstGroup(int index) const { return Floating(index)->GetTabWidgetStack()->GetTabWidget(0); }
    // Moves the document into the first floating window as the Window menu does.
    void MoveToFloating(TFormEdit* document)
    {
        fWindow->SelectFile(document, 0);
        fWindow->on_ActionWindowsFloatingTabGroup_triggered();
        Settle();
    }

    int fSavedStyle = 0;
};

} // namespace

TEST_F(FloatingTabs, TheFirstWindowWaitsHiddenAtTheLastUsedSizeAndShowsWithAPage)
{
    ASSERT_EQ(fWindow->MainTabGroups()->GetNumFloatingDockWidgets(), 1);
    EXPECT_FALSE(Frame(0)->isVisible());
    EXPECT_EQ(Frame(0)->size(), QSize(600, 400));

    TFormEdit* a = OpenHex(QStringLiteral("a.bin"));
    ASSERT_NE(a, nullptr);
    MoveToFloating(a);
    EXPECT_TRUE(Frame(0)->isVisible());
    EXPECT_EQ(a->GetTabWidget(), FirstGroup(0));
    EXPECT_EQ(gEditPage, a);
}

TEST_F(FloatingTabs, TearingOffMovesReusesOrMakesAWindow)
{
    TFormEdit* a = OpenHex(QStringLiteral("a.bin"));
    TFormEdit* b = OpenHex(QStringLiteral("b.bin"));
    ASSERT_TRUE(a && b);

    // The first window is empty: it is moved to the point and takes the page, keeping its size.
    fWindow->SelectFile(b, 0);
    fWindow->MainTabGroups()->On_TabTearOff(QPoint(300, 200));
    Settle();
    EXPECT_EQ(fWindow->MainTabGroups()->GetNumFloatingDockWidgets(), 1);
    EXPECT_EQ(Frame(0)->geometry(), QRect(300, 200, 600, 400));
    EXPECT_EQ(b->GetTabWidget(), FirstGroup(0));
    EXPECT_TRUE(Frame(0)->isVisible());

    // The only page of that window dragged out: the window goes to the point, nothing else changes.
    fWindow->MainTabGroups()->On_TabTearOff(QPoint(350, 260));
    Settle();
    EXPECT_EQ(fWindow->MainTabGroups()->GetNumFloatingDockWidgets(), 1);
    EXPECT_EQ(Frame(0)->pos(), QPoint(350, 260));
    EXPECT_EQ(b->GetTabWidget(), FirstGroup(0));

    // The first window holds a page: a new one is made at the point, at the front of its group.
    fWindow->SelectFile(a, 0);
    fWindow->MainTabGroups()->On_TabTearOff(QPoint(120, 140));
    Settle();
    ASSERT_EQ(fWindow->MainTabGroups()->GetNumFloatingDockWidgets(), 2);
    EXPECT_EQ(Frame(1)->pos(), QPoint(120, 140));
    EXPECT_EQ(a->GetTabWidget(), FirstGroup(1));
    EXPECT_EQ(FirstGroup(1)->indexOf(a), 0);
    EXPECT_TRUE(Frame(1)->isVisible());
}

TEST_F(FloatingTabs, TheLastPageLeavingHidesTheWindowOnlyWithAutoHide)
{
    for (int autoHide : {1, 0}) {
        SCOPED_TRACE(autoHide);
        gConfig->fHideEmptyFloatingGroups = autoHide;
        TFormEdit* a = OpenHex(QStringLiteral("a%1.bin").arg(autoHide));
        ASSERT_NE(a, nullptr);
        MoveToFloating(a);
        ASSERT_TRUE(Frame(0)->isVisible());
        fWindow->on_ActionWindowsMainGroup_triggered();
        Settle();
        EXPECT_EQ(Frame(0)->isVisible(), autoHide == 0);
        EXPECT_EQ(fWindow->MainTabGroups()->GetNumFloatingDockWidgets(), 1) << "the last floating window stays";
        Frame(0)->hide();
    }
}

TEST_F(FloatingTabs, HideModeTwoHidesTheFirstWindowEvenWithPages)
{
    TFormEdit* a = OpenHex(QStringLiteral("a.bin"));
    TFormEdit* b = OpenHex(QStringLiteral("b.bin"));
    ASSERT_TRUE(a && b);
    MoveToFloating(b);
    ASSERT_TRUE(Frame(0)->isVisible());
    fWindow->MainTabGroups()->MoveEditWindow(a, fWindow->MainTabGroups()->GetMainTabWidget(), 0, 2);
    Settle();
    EXPECT_FALSE(Frame(0)->isVisible());
    EXPECT_EQ(b->GetTabWidget(), FirstGroup(0));
}

TEST_F(FloatingTabs, AViewEntryTogglesEveryWindowOfItsTitle)
{
    fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
    fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
    ASSERT_EQ(fWindow->MainTabGroups()->GetNumFloatingDockWidgets(), 3);
    Frame(0)->setWindowTitle(QStringLiteral("Same"));
    Frame(1)->setWindowTitle(QStringLiteral("Same"));
    Frame(2)->setWindowTitle(QStringLiteral("Other"));
    fWindow->MainTabGroups()->FillFloatingMenu();
    QAction* entry = nullptr;
    for (QAction* action : fWindow->MenuViewFloatingTabs->actions())
        if (action->text() == QLatin1String("Same") && !entry)
            entry = action;
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());

    entry->trigger();
    Settle();
    EXPECT_TRUE(Frame(0)->isVisible());
    EXPECT_TRUE(Frame(1)->isVisible());
    EXPECT_FALSE(Frame(2)->isVisible());
    entry->trigger();
    Settle();
    EXPECT_FALSE(Frame(0)->isVisible());
    EXPECT_FALSE(Frame(1)->isVisible());
}

TEST_F(FloatingTabs, ShowHideAllHidesWhenAnyIsVisibleElseShowsAll)
{
    fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
    Frame(1)->show();
    fWindow->ActionViewFloatingAll->trigger();
    Settle();
    EXPECT_FALSE(Frame(0)->isVisible()) << "the hidden one is not shown";
    EXPECT_FALSE(Frame(1)->isVisible());
    fWindow->ActionViewFloatingAll->trigger();
    Settle();
    EXPECT_TRUE(Frame(0)->isVisible());
    EXPECT_TRUE(Frame(1)->isVisible());
}

TEST_F(FloatingTabs, NewWindowsArePlacedAfterTheLastAndAtLeastThreeHundredByOneHundred)
{
    const QPoint last = Frame(0)->pos();
    RFloatingDockWidget* placed = fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
    EXPECT_EQ(placed->Window()->pos(), last + QPoint(-100, 50));
    EXPECT_EQ(placed->Window()->size(), QSize(RFloatingDockWidget::fRecentWidth, RFloatingDockWidget::fRecentHeight));
    RFloatingDockWidget* small = fWindow->MainTabGroups()->AddFloatingDockWidget(200, 150, 40, 20);
    EXPECT_EQ(small->Window()->geometry(), QRect(200, 150, 300, 100));
    EXPECT_EQ(small->objectName(), QStringLiteral("DockFloating1"));
    EXPECT_EQ(small->fWindowIndex, 2);
}

TEST_F(FloatingTabs, TheStyleParentsTheFrameAndSetsTheStaysOnTopHint)
{
    const struct
    {
        int style;
        bool parented;
        bool onTop;
    } cases[] = {{0, true, false}, {1, false, false}, {2, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        gSettings->floatingTabGroupStyle = c.style;
        RFloatingDockWindow* frame = fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1)->Window();
        EXPECT_EQ(frame->parentWidget() == fWindow, c.parented);
        EXPECT_EQ(frame->parentWidget() == nullptr, !c.parented);
        EXPECT_EQ(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop);
        EXPECT_TRUE(frame->isWindow());
    }

    // Between styles 1 and 2 the hint follows at once, and a visible frame stays visible.
    Frame(2)->show();
    gSettings->floatingTabGroupStyle = 2;
    fWindow->MainTabGroups()->ApplyFloatingTabGroupAlwaysOnTop();
    EXPECT_TRUE(Frame(2)->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Frame(2)->isVisible());
    gSettings->floatingTabGroupStyle = 1;
    fWindow->MainTabGroups()->ApplyFloatingTabGroupAlwaysOnTop();
    EXPECT_FALSE(Frame(3)->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(Frame(2)->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(FloatingTabs, MoveToNewFloatingGroupTearsOffBesideTheLastWindow)
{
    // Without a document nothing moves and nothing is made.
    fWindow->on_ActionWindowsFloatingTabGroupNew_triggered();
    fWindow->on_ActionWindowsFloatingTabGroup_triggered();
    fWindow->MainTabGroups()->On_TabTearOff(QPoint(10, 10));
    EXPECT_EQ(fWindow->MainTabGroups()->GetNumFloatingDockWidgets(), 1);
    EXPECT_FALSE(Frame(0)->isVisible());

    TFormEdit* a = OpenHex(QStringLiteral("a.bin"));
    TFormEdit* b = OpenHex(QStringLiteral("b.bin"));
    ASSERT_TRUE(a && b);
    MoveToFloating(a);
    const QPoint corner = Frame(0)->pos();
    fWindow->SelectFile(b, 0);
    fWindow->on_ActionWindowsFloatingTabGroupNew_triggered();
    Settle();
    ASSERT_EQ(fWindow->MainTabGroups()->GetNumFloatingDockWidgets(), 2);
    EXPECT_EQ(Frame(1)->pos(), corner + QPoint(-100, 50));
    EXPECT_EQ(b->GetTabWidget(), FirstGroup(1));
}

TEST_F(FloatingTabs, ATabDroppedOutsideEveryWindowArrivesThroughTheApplicationOnceTheDragHasEnded)
{
    ASSERT_NE(gApplication, nullptr);
    TFormEdit* a = OpenHex(QStringLiteral("a.bin"));
    ASSERT_NE(a, nullptr);
    // The drag calls the host while it is still ending: nothing moves before the event loop runs.
    R_GetTabHost()->TearOffTab(QPoint(240, 180));
    EXPECT_EQ(a->GetTabWidget(), fWindow->MainTabGroups()->GetMainTabWidget());
    Settle();
    EXPECT_EQ(a->GetTabWidget(), FirstGroup(0));
    EXPECT_EQ(Frame(0)->pos(), QPoint(240, 180));
}

namespace {

struct FloatingCloseCase
{
    const char* name;
    int answer;  // to the save question of the modified document
    bool closes; // the window's documents go and it hides
    bool saved;  // the edit reached the disk

    friend void PrintTo(const FloatingCloseCase& c, std::ostream* os) { *os << c.name; }
};

class FloatingWindowClose : public FloatingTabs, public ::testing::WithParamInterface<FloatingCloseCase>
{
protected:
    void SetUp() override
    {
        FloatingTabs::SetUp();
        // The application makes this at start-up; a save reports through it.
        if (!RProgress::FindProgress()) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
    }
    void TearDown() override
    {
        FloatingTabs::TearDown();
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }
    bool fOwnProgress = false;
};

// Closing the frame is closing its documents: asked about as Close asks, never hidden with them still open.
TEST_P(FloatingWindowClose, ClosesItsDocumentsWithTheUsualQuestions)
{
    const FloatingCloseCase& c = GetParam();
    TFormEdit* main = OpenHex(QStringLiteral("main.bin"));
    TFormEdit* clean = OpenHex(QStringLiteral("clean.bin"));
    TFormEdit* edited = OpenHex(QStringLiteral("edited.bin"));
    ASSERT_TRUE(main && clean && edited);
    MoveToFloating(clean);
    MoveToFloating(edited);
    ASSERT_TRUE(Frame(0)->isVisible());
    const QString editedName = edited->GetFile()->GetName();
    const unsigned char byte = 0x5A;
    ASSERT_EQ(edited->GetFile()->ChangeBytes(0, 1, &byte, 0, 1), 1);
    const QByteArray before = ReadAll(editedName);

    fAnswer = c.answer;
    EXPECT_TRUE(Frame(0)->close() == false) << "the frame is never closed for good, only hidden";
    Settle();
    ASSERT_EQ(fQuestions.size(), 1u);
    EXPECT_TRUE(fQuestions[0].text.contains(QStringLiteral("edited.bin"))) << fQuestions[0].text.toStdString();
    EXPECT_EQ(Frame(0)->isVisible(), !c.closes);
    EXPECT_EQ(fWindow->FindFilePtr(editedName, 0) != nullptr, !c.closes);
    EXPECT_NE(fWindow->FindFilePtr(main->GetFile()->GetName(), 0), nullptr) << "the main window's page stays";
    const QByteArray after = ReadAll(editedName);
    EXPECT_EQ(after.at(0) == char(byte), c.saved);
    if (!c.closes) {
        // Nothing is lost: the edit is still in the open document.
        RFile* file = fWindow->FindFilePtr(editedName, 0);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->IsModified());
        EXPECT_EQ(after, before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FloatingWindowClose, FloatingWindowClose,
    ::testing::Values(FloatingCloseCase{"SaveClosesAll", QMessageBox::YesRole, true, true},
                      FloatingCloseCase{"DiscardClosesAll", QMessageBox::DestructiveRole, true, false},
                      FloatingCloseCase{"CancelKeepsTheWindow", QMessageBox::RejectRole, false, false}),
    [](const ::testing::TestParamInfo<FloatingCloseCase>& info) { return std::string(info.param.name); });

} // namespace
