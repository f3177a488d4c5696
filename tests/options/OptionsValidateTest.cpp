#include "OptionsFixture.h"

namespace {

using OptionsValidate = OptionsFixture;

struct ValidateCase
{
    const char* field;
    QString text;
    // Empty: the input passes.
    const char* message;
};

QLineEdit* Field(TFormOptions& d, const char* name)
{
    return d.findChild<QLineEdit*>(QLatin1String(name));
}

const char kHistory[] = "History list size must be an integer between 1 and 64.";
const char kAutoHide[] = "Auto-Hide time must be an integer greater than zero and less than 2147483647.";
const char kDays[] = "Number of days between updates must be an integer between 1 and 365.";
const char kClipboard[] = "Invalid clipboard limit.";

const ValidateCase kCases[] = {
    {"EditHistorySize", QStringLiteral("64"), ""},
    {"EditHistorySize", QStringLiteral("1"), ""},
    {"EditHistorySize", QStringLiteral("0x10"), ""},
    {"EditHistorySize", QStringLiteral("65"), kHistory},
    {"EditHistorySize", QStringLiteral("0"), kHistory},
    {"EditHistorySize", QStringLiteral("-5"), kHistory},
    {"EditHistorySize", QString(), kHistory},
    {"EditHistorySize", QStringLiteral("twelve"), kHistory},
    {"EditHistorySize", QString(10000, QLatin1Char('7')), kHistory},
    {"EditAutoHide", QStringLiteral("2147483647"), ""},
    {"EditAutoHide", QStringLiteral("2147483648"), kAutoHide},
    {"EditAutoHide", QStringLiteral("0"), kAutoHide},
    {"EditUpdateDays", QStringLiteral("365"), ""},
    {"EditUpdateDays", QStringLiteral("366"), kDays},
    {"EditUpdateDays", QStringLiteral("0"), kDays},
    {"EditLimitClipboard", QStringLiteral("1"), ""},
    {"EditLimitClipboard", QStringLiteral("9223372036854775807"), ""},
    {"EditLimitClipboard", QStringLiteral("9223372036854775808"), kClipboard},
    {"EditLimitClipboard", QStringLiteral("0"), kClipboard},
    {"EditLimitClipboard", QString(10000, QLatin1Char('9')), kClipboard},
};

} // namespace

TEST_F(OptionsValidate, EachFieldPassesItsRangeAndFailsOnItsPageWithItsMessage)
{
    fDialog->show();
    QApplication::setActiveWindow(fDialog.get());
    for (const ValidateCase& c : kCases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.text.left(20).toStdString());
        fDialog->Setup();
        fDialog->ShowGroup(9);
        QLineEdit* field = Field(*fDialog, c.field);
        ASSERT_NE(field, nullptr);
        field->setText(c.text);
        const QByteArray before = Written();
        BoxCloser closer(Press(QStringLiteral("&OK")));
        fDialog->ApplyOptions(0);
        if (!*c.message) {
            EXPECT_TRUE(closer.seen.empty());
            continue;
        }
        ASSERT_EQ(closer.seen.size(), 1u);
        EXPECT_EQ(closer.seen[0].text, QStringLiteral("Error: ") + QLatin1String(c.message));
        EXPECT_EQ(fDialog->fCurrentPage, 0);
        EXPECT_EQ(fDialog->StackOptions->currentIndex(), 0);
        EXPECT_EQ(fDialog->focusWidget(), field);
        // Nothing was applied, and the user's text waits for the next OK.
        EXPECT_EQ(Written(), before);
        EXPECT_EQ(field->text(), c.text);
    }
    fDialog->hide();
}

TEST_F(OptionsValidate, OnlyTheFirstBadFieldInCheckOrderIsReported)
{
    fDialog->Setup();
    fDialog->EditLimitClipboard->setText(QStringLiteral("0"));
    fDialog->EditUpdateDays->setText(QStringLiteral("0"));
    fDialog->EditAutoHide->setText(QStringLiteral("0"));
    BoxCloser closer(Press(QStringLiteral("&OK")));
    EXPECT_EQ(fDialog->ValidateInput(), -1);
    fDialog->EditAutoHide->setText(QStringLiteral("5"));
    EXPECT_EQ(fDialog->ValidateInput(), -1);
    fDialog->EditUpdateDays->setText(QStringLiteral("5"));
    EXPECT_EQ(fDialog->ValidateInput(), -1);
    fDialog->EditLimitClipboard->setText(QStringLiteral("5"));
    EXPECT_EQ(fDialog->ValidateInput(), 0);
    ASSERT_EQ(closer.seen.size(), 3u);
    EXPECT_TRUE(closer.seen[0].text.endsWith(QLatin1String(kAutoHide)));
    EXPECT_TRUE(closer.seen[1].text.endsWith(QLatin1String(kDays)));
    EXPECT_TRUE(closer.seen[2].text.endsWith(QLatin1String(kClipboard)));
}

TEST_F(OptionsValidate, AFailedOkKeepsTheDialogOpenAndAppliesNothing)
{
    fDialog->Setup();
    fDialog->CheckHideSplash->setChecked(true);
    fDialog->EditHistorySize->setText(QStringLiteral("65"));
    fDialog->show();
    {
        BoxCloser closer(Press(QStringLiteral("&OK")));
        PressOK();
        EXPECT_EQ(closer.seen.size(), 1u);
    }
    EXPECT_TRUE(fDialog->isVisible());
    EXPECT_EQ(fConfig->fHideSplash, 0);
    fDialog->EditHistorySize->setText(QStringLiteral("64"));
    PressOK();
    EXPECT_FALSE(fDialog->isVisible());
    EXPECT_EQ(fConfig->fHideSplash, 1);
    EXPECT_EQ(fConfig->fRecentListSize, 64);
}
