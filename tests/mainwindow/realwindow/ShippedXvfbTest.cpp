// The shipped scripts in the program itself on a virtual X server, on a fresh configuration: the first start
// installs them, and Scripts > Analysis > IsASCII, chosen by its menu keys, runs on the open file and answers in a
// box of its own title; on a file that is not ASCII it also selects the first other byte, which Delete then takes out
// and Ctrl+S saves, so that the file on disk shows which byte the script named.

#include "ProgramUnderX.h"

namespace {

using namespace realwindow;

struct AsciiCase
{
    const char* what;
    QByteArray bytes;
    QByteArray afterDelete; // the file once Delete and Ctrl+S have acted on the script's selection
};

class ShippedXvfb : public ProgramUnderX, public ::testing::WithParamInterface<AsciiCase>
{
protected:
    QString WindowName(const QString& window)
    {
        return Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}, fDisplay);
    }

    void Shot(const QString& name)
    {
        ProgramUnderX::Shot(fDisplay,
                            QStringLiteral("shipped-") + QLatin1String(GetParam().what) + QLatin1Char('-') + name);
    }

    QString fDisplay;
};

TEST_P(ShippedXvfb, IsASCIIFromTheScriptsMenuNamesTheFirstOtherByte)
{
    const AsciiCase& c = GetParam();
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString data = Work(QStringLiteral("check.txt"));
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
    }
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(fDisplay, {QStringLiteral("check.txt")})) << ProgramReport();

    // Scripts (Alt+I), its first category (Analysis) and the category's first script (IsASCII).
    const QString box = NewWindowAfter(fDisplay, {QStringLiteral("alt+i"), QStringLiteral("1"), QStringLiteral("1")});
    ASSERT_FALSE(box.isEmpty()) << "the menu keys brought no box; " << ProgramReport();
    EXPECT_EQ(WindowName(box), QStringLiteral("IsASCII"));
    Shot(QStringLiteral("box.png"));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}, fDisplay);
    Keys(fDisplay, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(box); }, kStepMs));

    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("Delete"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == c.afterDelete; }, kStepMs))
        << ReadFile(data).toHex().toStdString();
    Shot(QStringLiteral("after.png"));
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

// An ASCII file leaves the cursor where it was, at the start: Delete takes the first byte.
INSTANTIATE_TEST_SUITE_P(Files, ShippedXvfb,
                         ::testing::Values(AsciiCase{"ascii", "plain text\n", "lain text\n"},
                                           AsciiCase{"binary",
                                                     QByteArray("ab\x01"
                                                                "cd\n"),
                                                     "abcd\n"}),
                         [](const auto& info) { return std::string(info.param.what); });

} // namespace
