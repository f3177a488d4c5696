// The frame under a virtual X server: View > Theme switched by its menu keys from a dark theme to a light one, seen
// in the grabbed status-bar band and title bar of the main frame. The pictures stay in the grab folder.

#include "ProgramUnderX.h"
#include "RealWindow.h"

#include <QImage>
#include <QRect>

namespace {

using namespace realwindow;

// Mean luminance (0 to 255) of a rectangle of the picture.
double MeanLuminance(const QImage& image, const QRect& rect)
{
    const QRect area = rect.intersected(image.rect());
    if (area.isEmpty())
        return -1;
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (double(area.width()) * area.height());
}

class WindowFrameXvfb : public ProgramUnderX
{
protected:
    // The status bar's band: the frame's last rows above its border, its left half (the message field).
    QRect StatusBand() const
    {
        const QRect& w = fWindowRect;
        return QRect(w.left() + 8, w.bottom() - 16, w.width() / 2, 10);
    }
    // The free part of the title bar: right of the tabs, left of the caption buttons.
    QRect TitleBand() const
    {
        const QRect& w = fWindowRect;
        return QRect(w.right() - 260, w.top() + 6, 120, 20);
    }

    struct Bands
    {
        double status = -1;
        double title = -1;
    };

    // Grabs until two pictures in a row agree on both bands and differ from before (when given).
    Bands After(const QString& display, const QStringList& keys, const QString& name, const Bands* before)
    {
        if (!keys.isEmpty()) {
            Focus(display);
            Keys(display, keys);
        }
        Bands now;
        Bands previous;
        bool first = true;
        WaitFor(
            [&] {
                QThread::msleep(200);
                previous = now;
                const QImage image = Shot(display, name);
                now = {MeanLuminance(image, StatusBand()), MeanLuminance(image, TitleBand())};
                const bool same =
                    !first && qAbs(now.status - previous.status) < 1 && qAbs(now.title - previous.title) < 1;
                first = false;
                return same && (!before || qAbs(now.status - before->status) >= 1);
            },
            kStepMs);
        return now;
    }
};

TEST_F(WindowFrameXvfb, ThemeSwitchReachesStatusBarAndTitleBar)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("a.bin")), Counting(4096)));
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("b.bin")), Counting(2048)));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("a.bin"), QStringLiteral("b.bin")}));
    After(display, {}, QStringLiteral("frame-theme-start.png"), nullptr);

    // Starry Sky, then Bright Sky, from View > Theme.
    const Bands dark = After(display, {"alt+v", "m", "t"}, QStringLiteral("frame-theme-starry.png"), nullptr);
    const Bands light = After(display, {"alt+v", "m", "b"}, QStringLiteral("frame-theme-bright.png"), &dark);
    ASSERT_GE(dark.status, 0);
    EXPECT_GE(light.status - dark.status, 80) << dark.status << " -> " << light.status;
    EXPECT_GE(qAbs(light.title - dark.title), 40) << dark.title << " -> " << light.title;

    // And back: the dark bands return.
    const Bands again = After(display, {"alt+v", "m", "t"}, QStringLiteral("frame-theme-starry2.png"), &light);
    EXPECT_LT(qAbs(again.status - dark.status), 10);
}

TEST_F(WindowFrameXvfb, ThemeSwitchReachesAFloatingWindow)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("a.bin")), Counting(4096)));
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("b.bin")), Counting(2048)));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("a.bin"), QStringLiteral("b.bin")}));
    Focus(display);
    const QString floating = NewWindowAfterMenu(display, {QStringLiteral("alt+w"), QStringLiteral("f")});
    ASSERT_FALSE(floating.isEmpty()) << "Alt+W, F showed no floating window";
    const QRect place = Geometry(display, floating).adjusted(10, 10, -10, -10);
    ASSERT_FALSE(place.isEmpty());

    // The floating window's picture, once two grabs in a row agree and it differs from before (when given).
    const auto settled = [&](const QStringList& keys, const QString& name, const double* before) {
        Focus(display);
        Keys(display, keys);
        double now = -1;
        double previous = -1;
        WaitFor(
            [&] {
                QThread::msleep(200);
                previous = now;
                now = MeanLuminance(Shot(display, name), place);
                return qAbs(now - previous) < 1 && (!before || qAbs(now - *before) >= 1);
            },
            kStepMs);
        return now;
    };
    const double dark = settled({"alt+v", "m", "t"}, QStringLiteral("floating-theme-starry.png"), nullptr);
    const double light = settled({"alt+v", "m", "b"}, QStringLiteral("floating-theme-bright.png"), &dark);
    ASSERT_GE(dark, 0);
    EXPECT_GE(light - dark, 80) << dark << " -> " << light;

    // Its title bar's caption buttons follow too (a theme without a button colour shows the bar through them).
    const QRect window = Geometry(display, floating);
    const QRect buttons(window.right() - 110, window.top() + 4, 100, 20);
    const double darkButtons = MeanLuminance(QImage(GrabDir() + QStringLiteral("/floating-theme-starry.png")), buttons);
    const double lightButtons =
        MeanLuminance(QImage(GrabDir() + QStringLiteral("/floating-theme-bright.png")), buttons);
    EXPECT_GE(lightButtons - darkButtons, 80) << darkButtons << " -> " << lightButtons;
}

} // namespace
