// The calculator, the base converter and the character set conversion in the program itself on a virtual X
// server: F8 opens the calculator with its keypad (its red "=" is probed in a picture of the screen) and runs it,
// Ctrl+F11 shows the base converter whose Hex field follows the Decimal one, and Ctrl+T converts a text document
// to UTF-8, which Save writes and Undo takes back.

#include "BuildPaths.h"
#include "ProgramUnderX.h"

#include <QImage>

namespace {

using namespace realwindow;

using SmallToolsXvfb = ProgramUnderX;

// Pixels near the keypad's red "=" (its glyph is smoothed, so few are pure red).
int RedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qRed(pixel) >= 170 && qGreen(pixel) <= 70 && qBlue(pixel) <= 70 ? 1 : 0;
        }
    return count;
}

} // namespace

TEST_F(SmallToolsXvfb, CalculatorBaseConverterAndConvert)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString data = Work(QStringLiteral("a.txt"));
    const QByteArray original("caf\xE9\n");
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("a.txt")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    const QString title = QStringLiteral("Zyq Editor - ") + data;
    ASSERT_TRUE(WaitFor([&] { return FindWindow(display, title); }, kStartMs)) << title.toStdString();
    const auto focusMain = [&] {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, display);
    };
    const auto clipboard = [&] { return Tool(buildpaths::ClipboardText(), {}, display); };
    focusMain();
    const int redBefore = RedPixels(Shot(display, QStringLiteral("small-tools-before.png")));

    // F8 opens the calculator document with its keypad. When it comes up in a window of its own, that window may
    // cover red images of the main window: the keypad's red is then counted in it alone.
    const QStringList windowsBefore = VisibleWindows(display);
    Keys(display, {QStringLiteral("F8")});
    ASSERT_TRUE(WaitFor([&] { return Title(display).endsWith(QStringLiteral("Calculator")); }, kStepMs))
        << Title(display).toStdString();
    const QString own = NewWindowSince(display, windowsBefore, 2000);
    const QRect keypad = own.isEmpty() ? QRect() : Geometry(display, own);
    EXPECT_TRUE(WaitFor(
        [&] {
            const QImage shot = Shot(display, QStringLiteral("small-tools-keypad.png"));
            return keypad.isEmpty() ? RedPixels(shot) > redBefore + 8 : RedPixels(shot.copy(keypad)) > 8;
        },
        kStepMs));

    // F8 again runs it; the document then holds the result line.
    ASSERT_EQ(Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("7+2")}, display), QString());
    Keys(display, {QStringLiteral("F8")});
    QString copied;
    EXPECT_TRUE(WaitFor(
        [&] {
            Keys(display, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
            copied = clipboard();
            return copied.contains(QStringLiteral("<<< Result = 9 [9h]"));
        },
        kStepMs))
        << copied.toStdString();

    // Ctrl+F11 shows the base converter with Decimal focused; Hex follows.
    Keys(display, {QStringLiteral("ctrl+F11")});
    QString converter;
    ASSERT_TRUE(WaitFor([&] { return !(converter = FindNamed(display, QStringLiteral("Base Converter"))).isEmpty(); },
                        kStepMs));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), converter}, display);
    ASSERT_EQ(Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("97")}, display), QString());
    Keys(display, {QStringLiteral("Tab"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
    EXPECT_TRUE(WaitFor([&] { return (copied = clipboard()) == QStringLiteral("61"); }, kStepMs))
        << copied.toStdString();
    Keys(display, {QStringLiteral("Escape")});
    EXPECT_TRUE(WaitFor([&] { return FindNamed(display, QStringLiteral("Base Converter")).isEmpty(); }, kStepMs));

    // Back on the text document, Ctrl+T converts it to UTF-8: the target list is two fields before the focused
    // Convert button, and Enter on an item converts.
    focusMain();
    Keys(display, {QStringLiteral("ctrl+Tab")});
    ASSERT_TRUE(WaitFor([&] { return Title(display) == title; }, kStepMs)) << Title(display).toStdString();
    Keys(display, {QStringLiteral("ctrl+t")});
    QString convert;
    ASSERT_TRUE(WaitFor([&] { return !(convert = FindNamed(display, QStringLiteral("Convert"))).isEmpty(); }, kStepMs));
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), convert}, display);
    Keys(display, {QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")});
    ASSERT_EQ(Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("UTF-8")}, display), QString());
    Keys(display, {QStringLiteral("Return")});
    EXPECT_TRUE(WaitFor([&] { return FindNamed(display, QStringLiteral("Convert")).isEmpty(); }, kStepMs));
    focusMain();
    Keys(display, {QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == QByteArray("caf\xC3\xA9\n"); }, kStepMs))
        << ReadFile(data).toHex().toStdString();

    // Undo Convert restores the bytes exactly.
    Keys(display, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == original; }, kStepMs)) << ReadFile(data).toHex().toStdString();
}

// Edit > Insert Color opens the colour dialog: Escape leaves the file as it was, Return writes the colour's text
// at the cursor.
TEST_F(SmallToolsXvfb, InsertColorEscapeInsertsNothing)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString data = Work(QStringLiteral("c.bin"));
    const QByteArray original = Counting(64);
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("c.bin")}));

    const QString dialog = NewWindowAfter(display, {QStringLiteral("alt+e"), QStringLiteral("l")});
    ASSERT_FALSE(dialog.isEmpty()) << "no colour dialog came";
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), dialog}, display);
    ASSERT_TRUE(WaitForKeyboard(display, dialog));
    Keys(display, {QStringLiteral("Escape")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(display).contains(dialog); }, kStepMs));
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+s")});

    // The program takes keys in turn: once the dialog asked for after Ctrl+S shows, the save has been done.
    const QString again = NewWindowAfter(display, {QStringLiteral("alt+e"), QStringLiteral("l")});
    ASSERT_FALSE(again.isEmpty()) << "no colour dialog came the second time";
    EXPECT_EQ(ReadFile(data), original) << "Escape inserted something";
    Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), again}, display);
    ASSERT_TRUE(WaitForKeyboard(display, again));
    Keys(display, {QStringLiteral("Return")});
    ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(display).contains(again); }, kStepMs));
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data).startsWith('#'); }, kStepMs))
        << ReadFile(data).left(16).toHex().toStdString();
}
