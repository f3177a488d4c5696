// The program under a virtual X server stepping back and forward through the places the cursor jumped to, by
// Alt+Left and Alt+Right; the typed bytes show where the cursor went. Its screenshots stay in the grab folder.

#include "ProgramUnderX.h"
#include "RealWindow.h"

namespace {

using namespace realwindow;

using NavCommandsXvfb = ProgramUnderX;

TEST_F(NavCommandsXvfb, BackReturnsToTheStartAndForwardToTheEnd)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QByteArray counting = Counting(256);
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("a.bin")), counting));
    const QString b = Work(QStringLiteral("b.bin"));
    ASSERT_TRUE(RealWindow::WriteFile(b, counting));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("a.bin"), QStringLiteral("b.bin")}));

    // From the start to the end and back: the typed byte lands at 0.
    Keys(display, {QStringLiteral("ctrl+End"), QStringLiteral("alt+Left"), QStringLiteral("4"), QStringLiteral("2"),
                   QStringLiteral("ctrl+s")});
    QByteArray expected = counting;
    expected[0] = char(0x42);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(b) == expected; }, kStepMs)) << ReadFile(b).left(4).toHex().data();
    Shot(display, QStringLiteral("nav-back.png"));

    // Forward to the end again: the typed byte is added there.
    Keys(display, {QStringLiteral("alt+Right"), QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("ctrl+s")});
    expected.append(char(0x77));
    EXPECT_TRUE(WaitFor([&] { return ReadFile(b) == expected; }, kStepMs))
        << ReadFile(b).size() << " " << ReadFile(b).right(2).toHex().data();
    Shot(display, QStringLiteral("nav-forward.png"));
    EXPECT_EQ(ReadFile(Work(QStringLiteral("a.bin"))), counting) << "the other file is untouched";
}

} // namespace
