// The program on a virtual X server: a document moved into a floating tab-group window, which Alt+5 and Escape
// hide and show; a second floating window placed beside the first; the output group docked at the bottom by Alt+3
// and a group whose panels the program lacks left unseen. Windows are measured with xwininfo, the frame in grabbed
// pictures, which stay in the grab folder.

#include "ProgramUnderX.h"
#include "RealWindow.h"

#include <QImage>
#include <QRect>

namespace {

using namespace realwindow;

class WindowFrameXvfbDocks : public ProgramUnderX
{
protected:
    QRect Geometry(const QString& id)
    {
        const QString info = Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, fDisplay);
        return RealWindow::XWinInfoRect(info);
    }
    bool Visible(const QString& id) { return VisibleWindows(fDisplay).contains(id); }
    void FocusMain()
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, fDisplay);
    }
    QImage Grab(const QString& name) { return Shot(fDisplay, name); }
    // The share of pixels that differ between two grabs inside the rectangle, 0 to 1.
    static double Changed(const QImage& a, const QImage& b, const QRect& area)
    {
        const QRect inside = area & a.rect() & b.rect();
        if (inside.isEmpty())
            return 1.0;
        qint64 differing = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        return double(differing) / double(qint64(inside.width()) * inside.height());
    }
    // Presses the keys in the main window and waits until the picture settles (two equal grabs in a row).
    QImage AfterKeys(const QStringList& keys, const QString& name)
    {
        FocusMain();
        Keys(fDisplay, keys);
        QImage last = Grab(name);
        WaitFor(
            [&] {
                QThread::msleep(300);
                const QImage next = Grab(name);
                const bool same = Changed(last, next, fMain) < 0.002;
                last = next;
                return same;
            },
            kStepMs);
        return last;
    }

    QString fDisplay;
    QRect fMain;
};

} // namespace

TEST_F(WindowFrameXvfbDocks, FloatingWindowsAndDockGroupsInTheProgram)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString a = Work(QStringLiteral("a.bin"));
    const QString b = Work(QStringLiteral("b.bin"));
    for (const QString& name : {a, b}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Counting(4096));
    }
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    StartProgram(fDisplay, {QStringLiteral("-debug"), a, b});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor - ") + b); }, kStartMs))
        << "no window titled b.bin";
    fMain = Geometry(fWindowId);
    ASSERT_GT(fMain.height(), 300);

    // Alt+W, F: b.bin goes into the first floating window, shown at its first size.
    FocusMain();
    const QString second = NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+w"), QStringLiteral("f")});
    ASSERT_FALSE(second.isEmpty()) << "no floating window came";
    EXPECT_EQ(Geometry(second).size(), QSize(600, 400));
    EXPECT_TRUE(WindowName(fDisplay, second).contains(QStringLiteral("b.bin")));

    // The program moves the keyboard to the new window once X has mapped it, which may come after a focus given now.
    ASSERT_TRUE(WaitForKeyboard(fDisplay, second)) << "the floating window did not take the keyboard";
    FocusMain();
    Keys(fDisplay, {QStringLiteral("alt+5")});
    EXPECT_TRUE(WaitFor([&] { return !Visible(second); }, kStepMs)) << "Alt+5 did not hide it";
    FocusMain();
    Keys(fDisplay, {QStringLiteral("alt+5")});
    EXPECT_TRUE(WaitFor([&] { return Visible(second); }, kStepMs)) << "Alt+5 did not show it";
    const QRect secondPlace = Geometry(second);
    FocusMain();
    Keys(fDisplay, {QStringLiteral("Escape")});
    EXPECT_TRUE(WaitFor([&] { return !Visible(second); }, kStepMs)) << "Escape did not hide it";

    // With a.bin current, Alt+W, L makes a new floating window beside the last one.
    ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor - ") + a); }, kStepMs))
        << "a.bin did not become current";
    FocusMain();
    const QString third = NewWindowAfterMenu(fDisplay, {QStringLiteral("alt+w"), QStringLiteral("l")});
    ASSERT_FALSE(third.isEmpty()) << "no new floating window came";
    ASSERT_NE(third, second);
    EXPECT_EQ(Geometry(third).topLeft(), secondPlace.topLeft() + QPoint(-100, 50));

    // Alt+3 docks the output group at the bottom of the main window, and takes it away again.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowunmap"), QStringLiteral("--sync"), third}, fDisplay);
    const QRect bottom(fMain.left(), fMain.bottom() - 240, fMain.width(), 200);
    const QImage before = AfterKeys({}, QStringLiteral("frame-docks-before.png"));
    const QImage shown = AfterKeys({QStringLiteral("alt+3")}, QStringLiteral("frame-docks-output.png"));
    EXPECT_GT(Changed(before, shown, bottom), 0.2) << "the output group did not come up from the bottom";
    const QImage hidden = AfterKeys({QStringLiteral("alt+3")}, QStringLiteral("frame-docks-output-again.png"));
    EXPECT_LT(Changed(before, hidden, fMain), 0.01) << "the second Alt+3 did not restore the frame";

    // Of the workspace group only the Explorer is built, and Alt+1 toggles it.
    const QImage workspace = AfterKeys({QStringLiteral("alt+1")}, QStringLiteral("frame-docks-workspace.png"));
    EXPECT_GT(Changed(hidden, workspace, fMain), 0.01) << "Alt+1 did not toggle the Explorer";
}
