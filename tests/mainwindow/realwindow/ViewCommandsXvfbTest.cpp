// The View commands in the program under a virtual X server, by their menu keys and shortcuts: bytes per row,
// font sizes, the custom width dialog with its error, word wrap, Toggle Edit As Hex and the font dialog. The
// pictures are probed where the editor's text lies; they stay in the grab folder.

#include "ProgramUnderX.h"
#include "RealWindow.h"

#include <QImage>
#include <QRect>
#include <QRegularExpression>

namespace {

using namespace realwindow;

// What a grab shows of the editor: the rows that hold ink in a strip and the rightmost ink of the top rows.
struct Probe
{
    QList<int> rows;      // top of each row of ink in the address strip
    QList<int> rightRows; // the same in a strip near the text area's right end, which short rows do not reach
    int rightmost = -1;   // rightmost ink of the first rows, before the first wide gap
    bool operator==(const Probe& other) const
    {
        return rows == other.rows && rightRows == other.rightRows && rightmost == other.rightmost;
    }
};

// Ink is anything clearly lighter than the editor's dark background.
bool Ink(QRgb pixel)
{
    return qGray(pixel) > 110;
}

class ViewCommandsXvfb : public ProgramUnderX
{
protected:
    // The editor lies below the menu bar and the tab row, left of the docks: its address strip is the first 45
    // pixels, its rows from 90 pixels below the window's top to 40 above its bottom.
    Probe Measure(const QImage& image) const
    {
        Probe probe;
        const QRect& w = fWindowRect;
        const int top = w.top() + 90;
        const int bottom = w.bottom() - 40;
        const auto rowsIn = [&](int from, int to) {
            QList<int> rows;
            bool inRow = false;
            for (int y = top; y < bottom; ++y) {
                bool ink = false;
                for (int x = w.left() + from; x < w.left() + to && !ink; ++x)
                    ink = Ink(image.pixel(x, y));
                if (ink && !inRow)
                    rows << y - w.top();
                inRow = ink;
            }
            return rows;
        };
        probe.rows = rowsIn(6, 45);
        probe.rightRows = rowsIn(560, 600);
        // The first rows' ink, walking right until a gap wider than two characters (the mini map lies beyond).
        const int bandTop = probe.rows.value(0, 100) + w.top();
        const int bandBottom = probe.rows.value(10, probe.rows.value(0, 100) + 170) + w.top();
        int gap = 0;
        for (int x = w.left() + 45; x < w.right() && gap < 30; ++x) {
            bool ink = false;
            for (int y = bandTop; y < bandBottom && !ink; ++y)
                ink = Ink(image.pixel(x, y));
            if (ink) {
                probe.rightmost = x - w.left();
                gap = 0;
            } else if (probe.rightmost >= 0) {
                ++gap;
            }
        }
        return probe;
    }

    // Keys, then the picture once the menus they opened have closed and two pictures in a row agree (the program
    // repaints on its own time).
    Probe After(const QString& display, const QStringList& keys, const QString& name)
    {
        const Probe before = fLast;
        const int windows = int(VisibleWindows(display).size());
        Keys(display, keys);
        WaitFor([&] { return int(VisibleWindows(display).size()) == windows; }, kStepMs);
        Probe now;
        Probe previous;
        bool settled = false;
        WaitFor(
            [&] {
                QThread::msleep(150);
                previous = now;
                now = Measure(Shot(display, name));
                const bool same = settled && now == previous;
                settled = true;
                return same && !(now == before);
            },
            kStepMs);
        fLast = now;
        return now;
    }

    // The picture once two in a row agree: the program may still be painting after it started.
    Probe Settle(const QString& display, const QString& name)
    {
        Probe now;
        Probe previous;
        bool first = true;
        WaitFor(
            [&] {
                QThread::msleep(200);
                previous = now;
                now = Measure(Shot(display, name));
                const bool same = !first && now == previous && !now.rows.isEmpty();
                first = false;
                return same;
            },
            kStepMs);
        fLast = now;
        return now;
    }

    QStringList WindowsNamed(const QString& display, const QString& title)
    {
        return SearchVisible(display, QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$'))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    Probe fLast;
};

TEST_F(ViewCommandsXvfb, HexWidthsFontsAndCustomWidth)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("a.bin")), Counting(4096)));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("a.bin")}));
    Settle(display, QStringLiteral("view-start.png"));

    const Probe four = After(display, {"alt+v", "l", "4"}, QStringLiteral("view-width4.png"));
    const Probe sixteen = After(display, {"alt+v", "l", "6"}, QStringLiteral("view-width16.png"));
    EXPECT_GE(sixteen.rightmost - four.rightmost, 250) << four.rightmost << " " << sixteen.rightmost;
    const Probe automatic = After(display, {"alt+v", "l", "a"}, QStringLiteral("view-width-auto.png"));
    EXPECT_GT(automatic.rightmost, sixteen.rightmost);

    // Three steps of the alias of Enlarge Font; Reset Font Size gives back the rows.
    const Probe first = fLast;
    Keys(display, {"ctrl+equal", "ctrl+equal"});
    const Probe larger = After(display, {"ctrl+equal"}, QStringLiteral("view-enlarged.png"));
    EXPECT_LT(larger.rows.size(), first.rows.size());
    const Probe reset = After(display, {"alt+v", "f", "z"}, QStringLiteral("view-reset-size.png"));
    EXPECT_EQ(reset.rows, first.rows);

    // Custom Width: the out-of-range value shows the error over the dialog, which stays; Escape twice changes
    // nothing.
    Keys(display, {"alt+v", "l", "c"});
    EXPECT_TRUE(WaitFor([&] { return WindowsNamed(display, QStringLiteral("Custom Width")).size() == 1; }, kStepMs));
    const QStringList before = VisibleWindows(display);
    Keys(display, {"ctrl+a", "9", "9", "9", "9", "9", "Return"});
    // Told by the keyboard it takes: a count of windows is thrown off by any other that shows or goes meanwhile
    // (the menu's popups may still be up when the list is taken).
    const QString box = NewWindowWithKeyboard(display, before);
    ASSERT_FALSE(box.isEmpty()) << "no error box";
    Shot(display, QStringLiteral("view-custom-width-error.png"));
    EXPECT_EQ(WindowsNamed(display, QStringLiteral("Custom Width")).size(), 1);
    Keys(display, {"Escape"});
    EXPECT_TRUE(WindowGone(display, box));
    Keys(display, {"Escape"});
    EXPECT_TRUE(WaitFor([&] { return WindowsNamed(display, QStringLiteral("Custom Width")).isEmpty(); }, kStepMs));
    Focus(display);
    EXPECT_EQ(Settle(display, QStringLiteral("view-custom-width-cancelled.png")), reset);

    // The font dialog names what it changes; Escape changes nothing.
    Keys(display, {"alt+v", "f", "f"});
    EXPECT_TRUE(WaitFor(
        [&] { return WindowsNamed(display, QStringLiteral("Change Default Hex Editor Font")).size() == 1; }, kStepMs));
    Shot(display, QStringLiteral("view-font-dialog.png"));
    Keys(display, {"Escape"});
    EXPECT_TRUE(WaitFor(
        [&] { return WindowsNamed(display, QStringLiteral("Change Default Hex Editor Font")).isEmpty(); }, kStepMs));
    Focus(display);
    EXPECT_EQ(Settle(display, QStringLiteral("view-font-cancelled.png")), reset);

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

TEST_F(ViewCommandsXvfb, TextWrapAndToggleHex)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    QByteArray text;
    for (int line = 0; line < 100; ++line)
        text += QByteArray::number(line).rightJustified(3, '0') + ' ' + QByteArray(295, 'a' + line % 26) + '\n';
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("b.txt")), text));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("b.txt")}));
    const Probe first = Settle(display, QStringLiteral("view-text.png"));

    const Probe wrapped = After(display, {"ctrl+semicolon"}, QStringLiteral("view-text-wrap.png"));
    EXPECT_NE(wrapped.rightRows.size(), first.rightRows.size());
    const Probe unwrapped = After(display, {"ctrl+semicolon"}, QStringLiteral("view-text-unwrap.png"));
    EXPECT_EQ(unwrapped, first);

    // In hex the address column holds an address on every row, and the hex columns reach further right.
    const Probe hex = After(display, {"ctrl+h"}, QStringLiteral("view-text-hex.png"));
    EXPECT_FALSE(hex == first);
    const Probe back = After(display, {"ctrl+h"}, QStringLiteral("view-text-back.png"));
    EXPECT_EQ(back, first);

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
