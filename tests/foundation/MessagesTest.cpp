#include "MessagesTestSupport.h"

#include <QScopeGuard>
#include <cstdlib>

namespace {

struct QuestionCase
{
    const char* name;
    const char* texts[4];
    int roles[4];
    QStringList shownButtons;
    int escAnswer; // also what a suppressed question answers
};

const QuestionCase kQuestions[] = {
    {"YesNoCancel", {"Yes", "No", "Cancel", nullptr}, {5, 6, 1, -1}, {"Yes", "No", "Cancel"}, 1},
    {"YesNo", {"Yes", "No", nullptr, nullptr}, {5, 6, -1, -1}, {"Yes", "No"}, 5},
    {"RejectLast", {"Save", "Discard", "Retry", "Cancel"}, {0, 2, 3, 1}, {"Save", "Discard", "Retry", "Cancel"}, 1},
    {"SkippedRole", {"Keep", "Gone", "Drop", nullptr}, {0, -1, 6, -1}, {"Keep", "Drop"}, 0},
    {"FirstSkipped", {"Gone", "Later", nullptr, nullptr}, {-1, 6, -1, -1}, {"Later"}, 6},
    {"AcceptBeforeYes",
     {"Reload", "Always Reload", "Ignore", "Always Ignore"},
     {0, 5, 1, 6},
     {"Reload", "Always Reload", "Ignore", "Always Ignore"},
     1},
};

void PrintTo(const QuestionCase& c, std::ostream* os)
{
    *os << c.name;
}

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

int Ask(const QuestionCase& c)
{
    auto text = [&](int i) { return c.texts[i] ? QString::fromLatin1(c.texts[i]) : QString(); };
    return R_MessageBox(QMessageBox::Question, QStringLiteral("Save changes?"), text(0), c.roles[0], text(1),
                        c.roles[1], text(2), c.roles[2], text(3), c.roles[3]);
}

class MessagesQuestions : public MessagesFixture, public ::testing::WithParamInterface<QuestionCase>
{
};

TEST_P(MessagesQuestions, EscPressesTheRejectButtonElseTheFirst)
{
    const QuestionCase& c = GetParam();
    BoxCloser closer(PressEsc);
    EXPECT_EQ(Ask(c), c.escAnswer);
    ASSERT_EQ(closer.seen.size(), 1u);
    // The order on screen is the platform's button layout; the box must hold exactly these buttons.
    EXPECT_EQ(Sorted(closer.seen[0].buttons), Sorted(c.shownButtons));
    EXPECT_EQ(closer.seen[0].icon, QMessageBox::Question);
    EXPECT_EQ(closer.seen[0].title, "Zyq Editor");
}

// Enter presses the first button shown, whatever the roles: left to itself the box picks by role in its platform's
// layout order.
TEST_P(MessagesQuestions, EnterPressesTheFirstButton)
{
    const QuestionCase& c = GetParam();
    int first = -1;
    for (int i = 0; i < 4 && first == -1; ++i)
        if (c.roles[i] != -1 && c.texts[i])
            first = c.roles[i];
    BoxCloser closer([](QMessageBox* box) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    });
    EXPECT_EQ(Ask(c), first);
}

TEST_P(MessagesQuestions, SuppressedAnswersWithoutABox)
{
    gSuppressErrors = true;
    BoxCloser closer;
    EXPECT_EQ(Ask(GetParam()), GetParam().escAnswer);
    QCoreApplication::processEvents();
    EXPECT_TRUE(closer.seen.empty());
}

TEST_P(MessagesQuestions, EachButtonGivesItsRole)
{
    const QuestionCase& c = GetParam();
    for (int i = 0; i < 4; ++i) {
        if (c.roles[i] == -1)
            continue;
        BoxCloser closer(Press(QString::fromLatin1(c.texts[i])));
        EXPECT_EQ(Ask(c), c.roles[i]) << c.texts[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, MessagesQuestions, ::testing::ValuesIn(kQuestions),
                         [](const auto& info) { return std::string(info.param.name); });

using MessagesBoxes = MessagesFixture;

TEST_F(MessagesBoxes, OneButtonBoxesCarryTheirPrefixAndPlainText)
{
    struct Case
    {
        void (*show)(const QString&);
        QString expected;
        QMessageBox::Icon icon;
    };
    const QString text = QStringLiteral("Value <b>7</b> & more");
    const Case cases[] = {
        {R_ShowInfo, text, QMessageBox::Information},
        {R_ShowWarning, "Warning: " + text, QMessageBox::Warning},
        {R_ShowError, "Error: " + text, QMessageBox::Critical},
    };
    for (const Case& c : cases) {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        c.show(text);
        ASSERT_EQ(closer.seen.size(), 1u) << c.expected.toStdString();
        const SeenBox& s = closer.seen[0];
        EXPECT_EQ(s.text, c.expected);
        EXPECT_EQ(s.icon, c.icon);
        EXPECT_EQ(s.buttons, QStringList{"&OK"});
        EXPECT_EQ(s.title, "Zyq Editor");
        EXPECT_EQ(s.labelFormat, Qt::PlainText) << "markup in a message must show as typed";
        EXPECT_EQ(s.labelText, c.expected);
        EXPECT_TRUE(s.selectable);
    }
}

TEST_F(MessagesBoxes, EscClosesAnOkBox)
{
    BoxCloser closer(PressEsc);
    EXPECT_EQ(R_MessageBox(QMessageBox::Information, "x", "&OK", QMessageBox::AcceptRole), 0);
    EXPECT_EQ(closer.seen.size(), 1u);
}

TEST_F(MessagesBoxes, GivenTitleIsKept)
{
    BoxCloser closer;
    R_MessageBox(QMessageBox::Question, "Go on?", "Yes", 5, "No", 6, {}, -1, {}, -1, "Replace");
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].title, "Replace");
}

TEST_F(MessagesBoxes, ErrorSetsTheExitCodeOnlyWhenSuppressedAndUnset)
{
    struct Case
    {
        bool suppress;
        int before;
        int after;
    };
    const Case cases[] = {{true, 0, -100}, {true, 3, 3}, {true, -100, -100}, {false, 0, 0}};
    for (const Case& c : cases) {
        gSuppressErrors = c.suppress;
        gExitCode = c.before;
        BoxCloser closer;
        R_ShowError("no room");
        EXPECT_EQ(gExitCode, c.after) << c.suppress << " " << c.before;
        EXPECT_EQ(closer.seen.size(), c.suppress ? 0u : 1u);
    }
}

TEST_F(MessagesBoxes, SuppressedInfoAndWarningShowNothingAndKeepTheExitCode)
{
    gSuppressErrors = true;
    BoxCloser closer;
    R_ShowInfo("i");
    R_ShowWarning("w");
    QCoreApplication::processEvents();
    EXPECT_TRUE(closer.seen.empty());
    EXPECT_EQ(gExitCode, 0);
}

TEST_F(MessagesBoxes, WaitCursorAndProgressStandAsideWhileTheBoxShows)
{
    RProgress progress(1);
    RProgress* const savedMain = gProgressMain;
    gProgressMain = &progress;
    // Also when an assertion below ends the test early.
    const auto restore = qScopeGuard([&] {
        R_ShowNormalCursor();
        gProgressMain = savedMain;
    });
    R_ShowWaitCursor();

    BoxCloser closer;
    closer.onSeen = [&](SeenBox& s) { s.pauseCount = progress.pauseCount; };
    R_ShowError("busy");

    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_FALSE(closer.seen[0].waitCursor);
    EXPECT_EQ(closer.seen[0].pauseCount, 1);
    EXPECT_TRUE(R_IsWaitCursorShown()) << "the wait cursor comes back after the box";
    EXPECT_EQ(progress.pauseCount, 0);
}

TEST_F(MessagesBoxes, StaysOnTopUnlessFloatingGroupsAreSubWindows)
{
    for (int style : {0, 1, 2}) {
        gSettings->floatingTabGroupStyle = style;
        BoxCloser closer;
        R_ShowInfo("top?");
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].onTop, style != 0) << style;
    }
}

TEST_F(MessagesBoxes, CentredOnTheFrameWindowItBelongsTo)
{
    RFrameWindow frame;
    frame.setGeometry(100, 50, 900, 700);
    fWindow.frame = &frame;
    Register();

    BoxCloser closer;
    R_ShowWarning("centred");
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].parent, &frame);
    const QPoint offset = closer.seen[0].geometry.center() - frame.geometry().center();
    EXPECT_LE(std::abs(offset.x()), 1) << offset.x();
    EXPECT_LE(std::abs(offset.y()), 1) << offset.y();
}

TEST_F(MessagesBoxes, WithoutMainWindowTheBoxHasNoParent)
{
    BoxCloser closer;
    R_ShowInfo("early");
    ASSERT_EQ(closer.seen.size(), 1u);
    EXPECT_EQ(closer.seen[0].parent, nullptr);
}

using MessagesStatus = MessagesFixture;

TEST_F(MessagesStatus, MainThreadCallsReachTheWindowDirectly)
{
    Register();
    R_ShowStatusMessage("one", 1);
    R_ShowStatusWarning("two", 500, 1);
    R_ShowStatusOverride("three");
    R_ReplaceStatusMessage("four");
    R_ClearStatusMessage();
    R_EnableTitleBarMasks(true);

    const std::vector<FakeMainWindow::Call> expected = {
        {"message", "one", 1, 0},  {"warning", "two", 500, 1}, {"override", "three", 0, 0},
        {"replace", "four", 0, 0}, {"clear", "", 0, 0},
    };
    EXPECT_EQ(fWindow.calls, expected) << "no queueing on the main thread";
    EXPECT_EQ(fWindow.titleBarMasks, 1);
    EXPECT_EQ(R_GetStatusMessage(), "Ready");
    EXPECT_TRUE(R_GetStatusMessageHighlighted());
}

TEST_F(MessagesStatus, DefaultsOfTheOptionalArguments)
{
    Register();
    R_ShowStatusMessage("m");
    R_ShowStatusWarning("w");
    const std::vector<FakeMainWindow::Call> expected = {{"message", "m", 0, 0}, {"warning", "w", -1, 0}};
    EXPECT_EQ(fWindow.calls, expected);
}

TEST_F(MessagesStatus, NothingHappensBeforeAMainWindowIsRegistered)
{
    auto callAll = [] {
        R_ShowStatusMessage("a", 1);
        R_ShowStatusWarning("b");
        R_ShowStatusOverride("c");
        R_ReplaceStatusMessage("d");
        R_ClearStatusMessage();
        R_EnableTitleBarMasks(false);
        return R_GetStatusMessage().isEmpty() && !R_GetStatusMessageHighlighted();
    };
    EXPECT_TRUE(callAll());
    bool workerSawEmpty = false;
    Worker worker([&] { workerSawEmpty = callAll(); });
    ASSERT_TRUE(worker.WaitBlocking(60000));
    EXPECT_TRUE(workerSawEmpty);

    Register();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(fWindow.calls.empty()) << "nothing was kept for a window that came later";
    EXPECT_EQ(fWindow.titleBarMasks, -1);
}

} // namespace
