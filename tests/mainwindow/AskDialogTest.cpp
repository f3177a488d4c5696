#include "FormAsk.h"
#include "MainWindowFixture.h"
#include "MessagesTestSupport.h"
#include "RHelp.h"
#include "RTheme.h"
#include "TestFiles.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString kKeepRule = QStringLiteral(
    "Error: When option 'Always Keep for Later' is enabled, the button 'Keep For Later' must be clicked.");

void PressKey(QWidget* widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

class AskDialog : public MainWindowFixture
{
protected:
    void SetUp() override { Build(); }

    void TearDown() override
    {
        TFormAsk::fAnswer = nullptr;
        MainWindowFixture::TearDown();
    }

    // The closing question of a modified document: Save, Keep For Later, Discard, Cancel.
    static int AskToClose(int* check)
    {
        return TFormAsk::MessageBox(QMessageBox::Question, QStringLiteral("Save changes to '/tmp/a.bin'?"),
                                    QStringLiteral("Always Keep for Later"), check, QStringLiteral("&Save"),
                                    QMessageBox::YesRole, QStringLiteral("&Keep For Later"), QMessageBox::AcceptRole,
                                    QStringLiteral("&Discard"), QMessageBox::DestructiveRole, QStringLiteral("&Cancel"),
                                    QMessageBox::RejectRole);
    }
};

// A user's answer, one step a letter: T tick and U clear the box, 1 to 4 click that button, E Escape, X the
// window's close button.
struct RuleCase
{
    const char* name;
    int checkIn;
    const char* steps;
    int result;
    int checkOut;
    int refusals; // rule errors shown
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

class AskDialogRule : public AskDialog, public ::testing::WithParamInterface<RuleCase>
{
};

TEST_P(AskDialogRule, ClosesOnlyAsTheCheckBoxAllowsAndReportsItsState)
{
    const RuleCase& c = GetParam();
    BoxCloser closer;
    bool tickedOnEntry = false;
    TFormAsk::fAnswer = [&](TFormAsk* dialog) {
        tickedOnEntry = dialog->CheckBox->isChecked();
        const std::string steps = c.steps;
        for (size_t i = 0; i < steps.size(); ++i) {
            const char step = steps[i];
            ASSERT_TRUE(dialog->isVisible()) << "closed before step " << i;
            if (step == 'T' || step == 'U')
                dialog->CheckBox->setChecked(step == 'T');
            else if (step >= '1' && step <= '4')
                dialog->Buttons[step - '1']->click();
            else if (step == 'E')
                PressKey(dialog, Qt::Key_Escape);
            else if (step == 'X')
                dialog->close();
        }
        EXPECT_FALSE(dialog->isVisible()) << "still open after the last step";
    };
    int check = c.checkIn;
    EXPECT_EQ(AskToClose(&check), c.result);
    EXPECT_EQ(check, c.checkOut);
    EXPECT_EQ(tickedOnEntry, c.checkIn > 0);
    ASSERT_EQ(int(closer.seen.size()), c.refusals);
    for (const SeenBox& box : closer.seen)
        EXPECT_EQ(box.text, kKeepRule);
}

INSTANTIATE_TEST_SUITE_P(
    , AskDialogRule,
    ::testing::Values(RuleCase{"EscapeWritesTheTickedBox", 0, "TE", QMessageBox::RejectRole, 1, 0},
                      RuleCase{"EscapeWritesTheClearedBox", 1, "UE", QMessageBox::RejectRole, 0, 0},
                      RuleCase{"CloseButtonCancels", 0, "TX", QMessageBox::RejectRole, 1, 0},
                      RuleCase{"TickedOnEntryWithoutRule", 1, "3", QMessageBox::DestructiveRole, 1, 0},
                      RuleCase{"RequiredButtonAloneCloses", -2, "T12", QMessageBox::AcceptRole, 1, 1},
                      RuleCase{"EveryOtherButtonRefused", -2, "T1342", QMessageBox::AcceptRole, 1, 3},
                      RuleCase{"EscapeAfterARefusalCancels", -2, "T1E", QMessageBox::RejectRole, 1, 1},
                      RuleCase{"UntickedSaveCloses", -2, "1", QMessageBox::YesRole, 0, 0},
                      RuleCase{"UntickedDiscardCloses", -2, "3", QMessageBox::DestructiveRole, 0, 0},
                      RuleCase{"UntickedCancelCloses", -2, "4", QMessageBox::RejectRole, 0, 0},
                      RuleCase{"RuleEndsWhenTheBoxIsCleared", -2, "T1U1", QMessageBox::YesRole, 0, 1}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST_F(AskDialog, OnlyAWarningShowsTheWarningIcon)
{
    struct
    {
        QMessageBox::Icon icon;
        QStyle::StandardPixmap expected;
    } cases[] = {{QMessageBox::NoIcon, QStyle::SP_MessageBoxQuestion},
                 {QMessageBox::Information, QStyle::SP_MessageBoxQuestion},
                 {QMessageBox::Warning, QStyle::SP_MessageBoxWarning},
                 {QMessageBox::Critical, QStyle::SP_MessageBoxQuestion},
                 {QMessageBox::Question, QStyle::SP_MessageBoxQuestion}};
    TFormAsk dialog(fFrame);
    auto image = [&dialog](QStyle::StandardPixmap kind) {
        const QIcon icon = dialog.style()->standardIcon(kind, nullptr, &dialog);
        return icon.pixmap(icon.actualSize(QSize(32, 32))).toImage();
    };
    ASSERT_NE(image(QStyle::SP_MessageBoxWarning), image(QStyle::SP_MessageBoxQuestion));
    for (const auto& c : cases) {
        int check = 0;
        dialog.Setup(c.icon, QStringLiteral("?"), QString(), &check, QStringLiteral("&OK"), QMessageBox::AcceptRole);
        EXPECT_EQ(dialog.LabelImage->pixmap().toImage(), image(c.expected)) << "icon " << int(c.icon);
    }
}

TEST_F(AskDialog, ButtonsSitInPlatformOrderYetReturnTheirOwnRoles)
{
    const QString yes = QStringLiteral("&Yes");
    const QString no = QStringLiteral("&No");
    const QString other = QStringLiteral("&Later");
    std::vector<bool> yesFirst;
    for (bool yesGivenFirst : {true, false}) {
        for (const QString& pick : {yes, no, other}) {
            TFormAsk::fAnswer = [&](TFormAsk* dialog) {
                QPushButton* buttons[3] = {};
                for (QPushButton* b : dialog->Buttons)
                    if (b)
                        buttons[b->text() == yes ? 0 : b->text() == no ? 1 : 2] = b;
                ASSERT_TRUE(buttons[0] && buttons[1] && buttons[2]);
                // A role the box does not know still sits among the buttons.
                EXPECT_EQ(buttons[2]->parentWidget(), dialog->ButtonBox);
                if (pick == yes)
                    yesFirst.push_back(buttons[0]->x() < buttons[1]->x());
                buttons[pick == yes ? 0 : pick == no ? 1 : 2]->click();
            };
            int check = 0;
            const int result =
                yesGivenFirst ? TFormAsk::MessageBox(QMessageBox::Question, QStringLiteral("Go on?"), QString(), &check,
                                                     yes, QMessageBox::YesRole, no, QMessageBox::NoRole, other, 12)
                              : TFormAsk::MessageBox(QMessageBox::Question, QStringLiteral("Go on?"), QString(), &check,
                                                     no, QMessageBox::NoRole, yes, QMessageBox::YesRole, other, 12);
            EXPECT_EQ(result, pick == yes ? QMessageBox::YesRole : pick == no ? QMessageBox::NoRole : 12);
        }
    }
    ASSERT_EQ(yesFirst.size(), 2u);
    EXPECT_EQ(yesFirst[0], yesFirst[1]) << "the argument order moved the buttons";
}

TEST_F(AskDialog, ALongMessageEnlargesTheDialogForGood)
{
    TFormAsk dialog(fFrame);
    int check = 0;
    auto ask = [&](const QString& text) {
        dialog.Setup(QMessageBox::Question, text, QStringLiteral("Do not show this message again"), &check,
                     QStringLiteral("&OK"), QMessageBox::AcceptRole);
        return dialog.size();
    };
    const QSize small = ask(QStringLiteral("Short?"));
    QString longText;
    for (int i = 0; i < 120; ++i)
        longText += QStringLiteral("A rather long sentence of the question, number %1. ").arg(i);
    const QSize large = ask(longText);
    EXPECT_GT(large.height(), small.height());
    EXPECT_GE(large.width(), small.width());
    EXPECT_EQ(ask(QStringLiteral("Short again?")), large);
}

TEST_F(AskDialog, FooterIsTheMessageBoxColourUnderItsLine)
{
    gTheme->SetColor(215, 0x2040C0);
    gTheme->SetColor(216, 0x30A050);
    QColor fore = gTheme->GetQColor(215);
    QColor back = gTheme->GetQColor(216);
    fore.setAlpha(255);
    back.setAlpha(255);
    ASSERT_NE(fore, back);

    TFormAsk::fAnswer = [&](TFormAsk* dialog) {
        const QImage shot = dialog->grab().toImage();
        const int top = dialog->ButtonBox->geometry().top() - 10;
        ASSERT_GT(top, 1);
        // The left margin is free of widgets along the whole footer.
        EXPECT_EQ(QColor(shot.pixel(2, top)), fore);
        for (int y = top + 1; y < shot.height(); ++y)
            ASSERT_EQ(QColor(shot.pixel(2, y)), back) << "row " << y;
        EXPECT_NE(QColor(shot.pixel(2, top - 2)), back);
        EXPECT_NE(QColor(shot.pixel(2, top - 2)), fore);
        EXPECT_EQ(QColor(shot.pixel(shot.width() - 2, top)), fore);
        PressKey(dialog, Qt::Key_Escape);
    };
    int check = 0;
    TFormAsk::MessageBox(QMessageBox::Question, QStringLiteral("Colours?"), QStringLiteral("Box"), &check,
                         QStringLiteral("&OK"), QMessageBox::AcceptRole);
}

TEST_F(AskDialog, AnOperationCannotCloseItButTheQuestionStaysAnswerable)
{
    RProgress progress(1);
    RProgress* saved = gProgressMain;
    gProgressMain = &progress;
    fFrame->show();
    QApplication::setActiveWindow(fFrame);
    progress.PushProgress(100, true, true, false);
    ASSERT_TRUE(R_IsWaitCursorShown());

    bool enabled = false;
    bool waitCursor = true;
    int pauses = -1;
    bool stayedAfterClose = false;
    TFormAsk::fAnswer = [&](TFormAsk* dialog) {
        enabled = dialog->isEnabled() && dialog->Buttons[0]->isEnabled();
        waitCursor = R_IsWaitCursorShown();
        pauses = progress.pauseCount;
        dialog->close();
        stayedAfterClose = dialog->isVisible();
        dialog->Buttons[1]->click();
    };
    int check = 0;
    EXPECT_EQ(TFormAsk::MessageBox(QMessageBox::Question, QStringLiteral("Stop?"), QString(), &check,
                                   QStringLiteral("&Go On"), QMessageBox::AcceptRole, QStringLiteral("&Stop"),
                                   QMessageBox::DestructiveRole),
              QMessageBox::DestructiveRole);
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(waitCursor);
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(stayedAfterClose);
    EXPECT_EQ(progress.pauseCount, 0);
    EXPECT_TRUE(R_IsWaitCursorShown());

    progress.PopProgress(false);
    gProgressMain = saved;
    while (R_IsWaitCursorShown())
        R_ShowNormalCursor();
}

TEST_F(AskDialog, OneDialogTitledWithTheProductAndItsFirstButtonFocused)
{
    std::vector<QWidget*> focused;
    TFormAsk::fAnswer = [&](TFormAsk* dialog) {
        QApplication::setActiveWindow(dialog);
        QCoreApplication::processEvents();
        focused.push_back(dialog->focusWidget());
        EXPECT_EQ(focused.back(), dialog->Buttons[0]);
        EXPECT_TRUE(dialog->Buttons[0]->isDefault());
        PressKey(dialog, Qt::Key_Escape);
    };
    int check = 0;
    TFormAsk::MessageBox(QMessageBox::Question, QStringLiteral("One?"), QString(), &check, QStringLiteral("&A"), 0,
                         QStringLiteral("&B"), 1);
    TFormAsk* first = FormAsk;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parentWidget(), fFrame);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Zyq Editor"));
    TFormAsk::MessageBox(QMessageBox::Warning, QStringLiteral("Two?"), QString(), &check, QStringLiteral("&C"), 6,
                         QStringLiteral("&D"), 5);
    EXPECT_EQ(FormAsk, first);
    EXPECT_EQ(first->ButtonBox->buttons().size(), 2);
    EXPECT_EQ(focused.size(), 2u);
}

TEST_F(AskDialog, F1OpensTheIntroductionInTheHelpViewer)
{
    TestDir dir;
    const QString viewer = dir.Write(QStringLiteral("assistant"), R"(#!/bin/sh
dir=$(dirname "$0")
while IFS= read -r line; do printf '%s\n' "$line" >> "$dir/stdin"; done
)");
    QFile::setPermissions(viewer, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    RHelp::Initialize(dir.Write(QStringLiteral("ZyqEditor.qhc"), "collection"), viewer);

    TFormAsk::fAnswer = [&](TFormAsk* dialog) {
        EXPECT_EQ(dialog->ActionHelp->shortcut(), QKeySequence(Qt::Key_F1));
        QApplication::setActiveWindow(dialog);
        QCoreApplication::processEvents();
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_F1);
        PressKey(dialog, Qt::Key_Escape);
    };
    int check = 0;
    TFormAsk::MessageBox(QMessageBox::Question, QStringLiteral("Help?"), QString(), &check, QStringLiteral("&OK"),
                         QMessageBox::AcceptRole);

    QDeadlineTimer deadline(10000);
    QByteArray lines;
    while (!lines.contains('\n') && !deadline.hasExpired()) {
        QThread::msleep(5);
        lines = ReadAll(dir.Path(QStringLiteral("stdin")));
    }
    RHelp::Deinitialize();
    EXPECT_EQ(lines, QByteArray("SetSource qthelp://") + kHelpNamespace + "/doc/html/Introduction.htm\n");
}

} // namespace

namespace {

TEST_F(AskDialog, NobodyToAnswerEndsTheQuestionAsClosed)
{
    TFormAsk::fAnswer = [](TFormAsk*) { ADD_FAILURE() << "the question was shown"; };
    for (bool* flag : {&gNoInterface, &gSuppressErrors}) {
        *flag = true;
        for (auto [in, out] : {std::pair{-2, 0}, std::pair{0, 0}, std::pair{1, 1}}) {
            int check = in;
            EXPECT_EQ(AskToClose(&check), QMessageBox::RejectRole);
            EXPECT_EQ(check, out);
        }
        *flag = false;
    }
    EXPECT_EQ(FormAsk, nullptr);
}

TEST_F(AskDialog, WithoutATestAnswerItRunsAsAModalDialog)
{
    bool modal = false;
    QTimer::singleShot(0, [&modal] {
        auto* dialog = qobject_cast<TFormAsk*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        modal = dialog->isModal();
        dialog->Buttons[1]->click();
    });
    int check = 1;
    EXPECT_EQ(TFormAsk::MessageBox(QMessageBox::Question, QStringLiteral("Modal?"), QStringLiteral("Always"), &check,
                                   QStringLiteral("&A"), QMessageBox::YesRole, QStringLiteral("&B"),
                                   QMessageBox::NoRole),
              QMessageBox::NoRole);
    EXPECT_TRUE(modal);
    EXPECT_EQ(check, 1);
}

} // namespace
