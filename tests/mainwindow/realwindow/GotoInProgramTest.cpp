// The program under a virtual X server: Ctrl+G shows the go-to bar, its field moves the cursor where typed keys
// then land, Goto Again repeats the last go-to, and an unreadable value keeps the bar open.

#include "ProgramUnderX.h"
#include "RealWindow.h"

#include <QImage>

namespace {

using namespace realwindow;

class GotoXvfb : public ProgramUnderX
{
protected:
    // Starts the program on the file and waits until its window has the keyboard.
    bool Start(const QString& display, const QString& name)
    {
        return StartOn(display, {name}) && WaitForKeyboard(display, fWindowId);
    }
};

// Rows of the two images that differ in more than a quarter of their width.
QList<int> WideDifferences(const QImage& a, const QImage& b)
{
    QList<int> rows;
    if (a.size() != b.size())
        return rows;
    for (int y = 0; y < a.height(); ++y) {
        int differ = 0;
        for (int x = 0; x < a.width(); ++x)
            differ += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        if (differ > a.width() / 4)
            rows << y;
    }
    return rows;
}

TEST_F(GotoXvfb, TheBarMovesTheCursorWhereKeysThenLand)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    QByteArray bytes(4096, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i & 0x0F);
    const QString data = Work(QStringLiteral("g.bin"));
    ASSERT_TRUE(RealWindow::WriteFile(data, bytes));

    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(Start(display, QStringLiteral("g.bin")));

    // Ctrl+G, a hex address and Enter; the digits typed next replace the byte there.
    Keys(display, {QStringLiteral("ctrl+g"), QStringLiteral("1"), QStringLiteral("F"), QStringLiteral("0"),
                   QStringLiteral("Return"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("ctrl+s")});
    QByteArray expected = bytes;
    expected[0x1F0] = char(0x42);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == expected; }, kStepMs))
        << ReadFile(data).mid(0x1F0, 4).toHex().data();

    // Goto Again after the cursor moved on.
    Keys(display, {QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("ctrl+shift+g"),
                   QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("ctrl+s")});
    expected[0x1F0] = char(0x43);
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == expected; }, kStepMs))
        << ReadFile(data).mid(0x1F0, 4).toHex().data();

    // An unreadable value leaves the bar open: its row differs across the window from the screen without it, taken
    // once the saves show the window painted.
    const QImage before = Shot(display, QStringLiteral("goto-before.png"));
    Keys(display, {QStringLiteral("ctrl+g"), QStringLiteral("ctrl+a"), QStringLiteral("1"), QStringLiteral("2"),
                   QStringLiteral("G"), QStringLiteral("Return")});
    const auto barRows = [&](const QImage& shot) { return WideDifferences(before, shot).size(); };
    const QImage open = ShotUntil([&] { return Shot(display, QStringLiteral("goto-bar-open.png")); },
                                  [&](const QImage& shot) { return barRows(shot) >= 12; });
    const qsizetype rows = barRows(open);
    EXPECT_GE(rows, 12) << "the bar's row is not on the screen";
    // Still open once letters typed after the Return show in its field: the Return was refused, not late. (A menu
    // would take the keyboard from the bar, which then hides on its own when idle.)
    const QList<int> barLines = WideDifferences(before, open);
    const auto typedIn = [&](const QImage& shot) {
        int changed = 0;
        for (int y : barLines)
            for (int x = 0; x < shot.width() && shot.size() == open.size(); ++x)
                changed += shot.pixel(x, y) != open.pixel(x, y) ? 1 : 0;
        return changed;
    };
    Keys(display, {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")});
    const QImage typed = ShotUntil([&] { return Shot(display, QStringLiteral("goto-bar-still-open.png")); },
                                   [&](const QImage& shot) { return typedIn(shot) > 60; });
    ASSERT_GT(typedIn(typed), 60) << "the letters typed after the Return did not show in the bar";
    EXPECT_GE(barRows(typed), 12) << "the bar closed on a bad value";
    Keys(display, {QStringLiteral("Escape")});
    const QImage closed = ShotUntil([&] { return Shot(display, QStringLiteral("goto-bar-closed.png")); },
                                    [&](const QImage& shot) { return barRows(shot) < rows; });
    EXPECT_LT(barRows(closed), rows) << "Escape did not hide the bar";
    EXPECT_EQ(ReadFile(data), expected);

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

TEST_F(GotoXvfb, ALineGotoInATextFile)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString text = Work(QStringLiteral("t.txt"));
    ASSERT_TRUE(RealWindow::WriteFile(text, QByteArray("first\nsecond\nthird\nfourth\n")));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(Start(display, QStringLiteral("t.txt")));

    Keys(display, {QStringLiteral("ctrl+g"), QStringLiteral("3"), QStringLiteral("comma"), QStringLiteral("l"),
                   QStringLiteral("Return"), QStringLiteral("X"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(text).startsWith("first\nsecond\nX"); }, kStepMs))
        << ReadFile(text).data();

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
