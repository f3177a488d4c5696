// The running instance's side of a hand-over: when forwarded arguments run and when they wait, the window coming
// to the front, the application's activation, and the application-wide event filter.

#include "FormZyqEdWindow.h"
#include "RApplication.h"
#include "RLabelTitle.h"
#include "RMainGlobals.h"
#include "RProgress.h"
#include "RStringList.h"
#include "StatusWindowFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusTipEvent>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <ostream>

namespace {

QStringList Queue()
{
    QStringList texts;
    for (int i = 0; gExtraParams && i < gExtraParams->GetCount(); ++i)
        texts << *gExtraParams->Get(i);
    return texts;
}

QStringList OpenNames()
{
    QStringList names;
    for (RFile* file : RFile::GetOpenFiles())
        names << file->GetName();
    return names;
}

class SingleInstanceWindow : public StatusWindowFixture
{
protected:
    void SetUp() override
    {
        StatusWindowFixture::SetUp();
        if (!gProgressMain) {
            RProgress::CreateProgress();
            fOwnProgress = true;
        }
        fWindow->InitializeApplication();
        ASSERT_FALSE(gStartup);
    }
    void TearDown() override
    {
        while (gProgressMain && gProgressMain->depth.load() > 0)
            gProgressMain->PopProgress(false);
        delete gExtraParams;
        gExtraParams = nullptr;
        gShutdown = false;
        gActive = true;
        StatusWindowFixture::TearDown();
        if (fOwnProgress)
            RProgress::DestroyProgress();
    }
    bool Filter(QObject* watched, QEvent* event) { return fWindow->eventFilter(watched, event); }
    void SendToApplication(QEvent::Type type)
    {
        QEvent event(type);
        Filter(QCoreApplication::instance(), &event);
    }
    RLabelTitle* Title() const { return fFrame->TitleLabel(); }

    bool fOwnProgress = false;
};

} // namespace

TEST_F(SingleInstanceWindow, ArgumentsWhileInactiveWaitAndRunInOrderOnActivation)
{
    const QString a = fDir.Write(QStringLiteral("a.bin"), "A");
    const QString b = fDir.Write(QStringLiteral("b.bin"), "B");
    SendToApplication(QEvent::ApplicationDeactivate);
    EXPECT_FALSE(gActive);
    EXPECT_FALSE(Title()->isEnabled());
    RApplication::HandOverLoadRequest(a);
    RApplication::HandOverLoadRequest(b);
    EXPECT_EQ(Queue(), (QStringList{a, b}));
    EXPECT_TRUE(OpenNames().isEmpty());

    SendToApplication(QEvent::ApplicationActivate);
    EXPECT_TRUE(gActive);
    EXPECT_TRUE(Title()->isEnabled());
    EXPECT_EQ(OpenNames(), (QStringList{a, b}));
    EXPECT_EQ(gExtraParams, nullptr);
    // Active, a new one runs at once.
    const QString c = fDir.Write(QStringLiteral("c.bin"), "C");
    RApplication::HandOverLoadRequest(c);
    EXPECT_EQ(OpenNames(), (QStringList{a, b, c}));
}

TEST_F(SingleInstanceWindow, NothingRunsOnceTheProgramIsEnding)
{
    const QString a = fDir.Write(QStringLiteral("a.bin"), "A");
    gShutdown = true;
    RApplication::HandOverLoadRequest(a);
    EXPECT_EQ(Queue(), QStringList{a});
    SendToApplication(QEvent::ApplicationDeactivate);
    SendToApplication(QEvent::ApplicationActivate);
    EXPECT_TRUE(OpenNames().isEmpty());
}

TEST_F(SingleInstanceWindow, RaiseInAnyCaseRestoresTheWindowAndIsNeverQueued)
{
    fFrame->showNormal();
    fFrame->showMinimized();
    SendToApplication(QEvent::ApplicationDeactivate);
    gStartup = true; // even while starting up
    RApplication::HandOverLoadRequest(QStringLiteral("-RAISE"));
    gStartup = false;
    EXPECT_FALSE(fFrame->isMinimized());
    EXPECT_TRUE(fFrame->isVisible());
    EXPECT_TRUE(gActive);
    EXPECT_EQ(gExtraParams, nullptr);
}

TEST_F(SingleInstanceWindow, InTheBackgroundDocumentsLetGoOfTheirFilesUnlessAnOperationRuns)
{
    TFormEdit* document = OpenHex();
    ASSERT_TRUE(document);
    RFile* file = document->GetFile();
    // GrabHandle answers 0 when the handle had been let go, 1 when it was held all along.
    gProgressMain->PushProgress(100, true, false, false);
    SendToApplication(QEvent::ApplicationDeactivate);
    EXPECT_EQ(file->GrabHandle(), 1);
    gProgressMain->PopProgress(false);
    SendToApplication(QEvent::ApplicationActivate);
    SendToApplication(QEvent::ApplicationDeactivate);
    EXPECT_EQ(file->GrabHandle(), 0);
    // Still readable afterwards.
    EXPECT_EQ(file->GetSize(), 256);
}

// ---- The event filter during a main-thread operation ----

struct FilterCase
{
    const char* name;
    std::function<std::unique_ptr<QEvent>()> make;
    bool running;     // a main-thread operation runs
    bool paused;      // ...and shows a dialog
    bool cancellable; // ...and may be cancelled
    bool swallowed;
    bool cancelled;

    friend void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }
};

std::unique_ptr<QEvent> Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return std::make_unique<QKeyEvent>(type, key, modifiers);
}

std::unique_ptr<QEvent> Mouse(QEvent::Type type)
{
    return std::make_unique<QMouseEvent>(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                                         Qt::NoModifier);
}

std::unique_ptr<QEvent> Wheel()
{
    return std::make_unique<QWheelEvent>(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                                         Qt::NoModifier, Qt::NoScrollPhase, false);
}

class SingleInstanceFilter : public SingleInstanceWindow, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(SingleInstanceFilter, SwallowsInputOnlyWhileAnOperationOwnsTheWindow)
{
    const FilterCase& c = GetParam();
    TFormEdit* document = OpenHex();
    ASSERT_TRUE(document);
    RProgress* progress = gProgressMain;
    if (c.running) {
        progress->PushProgress(100, true, false, false);
        progress->CancelEnabled(c.cancellable);
        if (c.paused)
            progress->PauseProgress();
    }
    const std::unique_ptr<QEvent> event = c.make();
    EXPECT_EQ(Filter(document, event.get()), c.swallowed);
    EXPECT_EQ(progress->cancelState.load(), c.cancelled ? 1 : 0);
    if (c.running && c.paused)
        progress->UnpauseProgress();
}

INSTANTIATE_TEST_SUITE_P(
    , SingleInstanceFilter,
    ::testing::Values(
        FilterCase{"KeyPressBusy", [] { return Key(QEvent::KeyPress, Qt::Key_A); }, true, false, false, true, false},
        FilterCase{"KeyReleaseBusy", [] { return Key(QEvent::KeyRelease, Qt::Key_A); }, true, false, false, true,
                   false},
        FilterCase{"MousePressBusy", [] { return Mouse(QEvent::MouseButtonPress); }, true, false, false, true, false},
        FilterCase{"DoubleClickBusy", [] { return Mouse(QEvent::MouseButtonDblClick); }, true, false, false, true,
                   false},
        FilterCase{"MouseMoveBusy", [] { return Mouse(QEvent::MouseMove); }, true, false, false, true, false},
        FilterCase{"HoverBusy", [] { return std::make_unique<QEvent>(QEvent::HoverMove); }, true, false, false, true,
                   false},
        FilterCase{"MouseReleasePasses", [] { return Mouse(QEvent::MouseButtonRelease); }, true, false, false, false,
                   false},
        FilterCase{"WheelPasses", [] { return Wheel(); }, true, false, false, false, false},
        FilterCase{"PausedForADialogPasses", [] { return Key(QEvent::KeyPress, Qt::Key_A); }, true, true, true, false,
                   false},
        FilterCase{"EscapeCancels", [] { return Key(QEvent::KeyPress, Qt::Key_Escape); }, true, false, true, true,
                   true},
        FilterCase{"EscapeWithoutCancelOnlySwallowed", [] { return Key(QEvent::KeyPress, Qt::Key_Escape); }, true,
                   false, false, true, false},
        FilterCase{"ShiftEscapeDoesNotCancel", [] { return Key(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier); },
                   true, false, true, true, false},
        FilterCase{"IdleKeyPasses", [] { return Key(QEvent::KeyPress, Qt::Key_A); }, false, false, false, false, false},
        FilterCase{"IdleEscapePasses", [] { return Key(QEvent::KeyPress, Qt::Key_Escape); }, false, false, false, false,
                   false}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// A menu open during an operation is the operation's too, except during a save: there its keys reach it, so that
// its commands can say why they wait for the save.
TEST_F(SingleInstanceWindow, AnOpenMenuTakesKeysDuringASaveOnly)
{
    TFormEdit* document = OpenHex();
    ASSERT_TRUE(document);
    RFile* file = document->GetFile();
    QMenu menu;
    menu.addAction(QStringLiteral("E&xit"));
    menu.popup(QPoint(20, 20));
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    gProgressMain->PushProgress(100, true, false, false);
    const struct
    {
        const char* name;
        bool saving;
        bool swallowed;
    } cases[] = {{"another operation", false, true}, {"a save", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.saving)
            file->LockEditsForOperation(RFile::kOperationSave);
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_X, Qt::NoModifier);
            EXPECT_EQ(Filter(&menu, &key), c.swallowed) << int(type);
        }
        // The menu takes no mouse even then: the save's Cancel is the one control it leaves.
        const std::unique_ptr<QEvent> press = Mouse(QEvent::MouseButtonPress);
        EXPECT_TRUE(Filter(&menu, press.get()));
        if (c.saving)
            file->UnlockEditsForOperation(RFile::kOperationSave);
    }
    menu.close();
}

TEST_F(SingleInstanceWindow, MarkerStatusTipsOfTheMainWindowAreSwallowed)
{
    struct
    {
        const char* tip;
        QObject* target;
        bool swallowed;
    } cases[] = {{"1", fWindow, true},
                 {"(not a help text)", fWindow, true},
                 {"Opens a file.", fWindow, false},
                 {"", fWindow, false},
                 {"10", fWindow, false},
                 {"1", fFrame, false}};
    for (const auto& c : cases) {
        QStatusTipEvent tip(QString::fromLatin1(c.tip));
        EXPECT_EQ(Filter(c.target, &tip), c.swallowed) << c.tip;
    }
}
