// The dialogs a new user opens in the first hour, in the built program on a virtual X server: the About box, Page
// Setup, the Options dialog on its Fonts page and the Shortcut List, each shot into the grab folder, each leaving
// the program quiet (no Qt warning) and running. What each picture shows is checked offscreen as well (the About
// box's text in the picture's footer, the footer codes from their start, the page list, the installed font, the
// Find menu's group); here the About box's picture is probed for text over the dark panel.

#include "ProgramUnderX.h"

#include <QImage>

namespace {

using namespace realwindow;

constexpr char kPattern[] = "QtMessage %{type}: %{message}";

class FirstHourXvfb : public ProgramUnderX
{
protected:
    // The lines the program printed that are Qt warnings or worse.
    QStringList Warnings()
    {
        fProgram.waitForReadyRead(50);
        fOut += fProgram.readAllStandardOutput();
        fErr += fProgram.readAllStandardError();
        QStringList bad;
        for (const QByteArray& line : (fOut + '\n' + fErr).split('\n'))
            if (line.startsWith("QtMessage warning") || line.startsWith("QtMessage critical"))
                bad << QString::fromLocal8Bit(line);
        return bad;
    }

    // Opens the dialog titled title with the keys, shoots it and closes it with Escape; its rectangle on the
    // screen, empty when it did not come.
    QRect Visit(const QString& display, const QStringList& keys, const QString& title, const QString& shot,
                QImage* picture = nullptr)
    {
        Focus(display);
        const QString dialog = NewDialogAfter(display, keys);
        if (dialog.isEmpty()) {
            ADD_FAILURE() << "no window came for " << title.toStdString()
                          << "; shown: " << ShownTitles(display).toStdString();
            return QRect();
        }
        EXPECT_EQ(WindowName(display, dialog), title);
        EXPECT_TRUE(WaitForKeyboard(display, dialog)) << title.toStdString();
        const QRect place =
            RealWindow::XWinInfoRect(Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), dialog}, display));
        // A dialog is painted a moment after it is mapped: shots until two in a row agree over it and it is not
        // one colour.
        const auto painted = [](const QImage& area) {
            for (int y = 0; y < area.height(); ++y)
                for (int x = 0; x < area.width(); ++x)
                    if (area.pixel(x, y) != area.pixel(0, 0))
                        return true;
            return false;
        };
        QImage last;
        const QImage image = ShotUntil([&] { return Shot(display, shot); },
                                       [&](const QImage& now) {
                                           const QImage area = now.copy(place);
                                           const bool settled = !last.isNull() && area == last.copy(place);
                                           last = now;
                                           return settled && painted(area);
                                       });
        if (picture)
            *picture = image;
        Keys(display, {QStringLiteral("Escape")});
        EXPECT_TRUE(WindowGone(display, dialog)) << title.toStdString();
        return place;
    }

    QByteArray fErr;
};

TEST_F(FirstHourXvfb, TheFirstDialogsShowWholeAndQuiet)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("notes.txt")), "hello [DEBUG] world\nline two\n"));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    QProcessEnvironment marked;
    marked.insert(QStringLiteral("QT_LOGGING_RULES"), QString());
    marked.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QLatin1String(kPattern));
    ASSERT_TRUE(StartOn(display, {QStringLiteral("notes.txt")}, marked)) << ProgramReport();

    // The About box: its links, slogan and year sit in the picture's light footer; over the dark panel above it
    // (where they used to overlap the picture) nothing is drawn in black.
    QImage about;
    const QRect box = Visit(display, {QStringLiteral("alt+h"), QStringLiteral("a")}, QStringLiteral("About"),
                            QStringLiteral("first-hour-about.png"), &about);
    ASSERT_FALSE(box.isEmpty());
    ASSERT_FALSE(about.isNull());
    int black = 0;
    for (int y = box.top() + 240; y < box.top() + 275; ++y)
        for (int x = box.left() + 20; x < box.left() + box.width() - 20; ++x)
            black += qGray(about.pixel(x, y)) < 12;
    EXPECT_EQ(black, 0) << "text drawn over the picture's dark panel";

    EXPECT_FALSE(Visit(display, {QStringLiteral("alt+f"), QStringLiteral("g")}, QStringLiteral("Page Setup"),
                       QStringLiteral("first-hour-page-setup.png"))
                     .isEmpty());
    EXPECT_FALSE(Visit(display, {QStringLiteral("ctrl+comma")}, QStringLiteral("Options"),
                       QStringLiteral("first-hour-options.png"))
                     .isEmpty());
    EXPECT_FALSE(Visit(display, {QStringLiteral("alt+h"), QStringLiteral("o")}, QStringLiteral("Shortcut List"),
                       QStringLiteral("first-hour-shortcut-list.png"))
                     .isEmpty());

    EXPECT_EQ(fProgram.state(), QProcess::Running) << ProgramReport();
    EXPECT_EQ(Warnings(), QStringList());
}

} // namespace
