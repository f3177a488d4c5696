// The program under a virtual X server: copy and paste of a whole hex file, the select bar, the Insert Bytes
// dialog with its error, the Select menu's marks, cut, the X clipboard and Paste Special, all by keys. Its
// screenshots stay in the grab folder.

#include "BuildPaths.h"
#include "ProgramUnderX.h"
#include "RealWindow.h"

#include <QImage>

namespace {

using namespace realwindow;

class SelectionXvfb : public ProgramUnderX
{
protected:
    // Starts the program on the file and gives its window the keyboard.
    bool Start(const QString& display, const QString& name) { return StartOn(display, {name}); }

    // The visible windows of that exact title.
    QStringList WindowsNamed(const QString& display, const QString& title)
    {
        return SearchVisible(display, QLatin1Char('^') + title + QLatin1Char('$'))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    bool WaitForFile(const QString& name, const QByteArray& bytes)
    {
        return WaitFor([&] { return ReadFile(name) == bytes; }, kStepMs);
    }
};

TEST_F(SelectionXvfb, HexCopyPasteSelectBarAndInsertBytes)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString data = Work(QStringLiteral("a.bin"));
    const QByteArray counting = Counting(256);
    ASSERT_TRUE(RealWindow::WriteFile(data, counting));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(Start(display, QStringLiteral("a.bin")));

    // The whole file copied and pasted at its end, then taken back.
    Keys(display, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c"), QStringLiteral("ctrl+End"),
                   QStringLiteral("ctrl+v"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitForFile(data, counting + counting)) << ReadFile(data).size();
    Shot(display, QStringLiteral("selection-pasted.png"));
    Keys(display, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitForFile(data, counting)) << ReadFile(data).size();

    // The select bar reads hex in a hex view: 0x10 over 0x20 bytes, then deleted. The bar takes the keyboard as
    // it shows, and Return hands it back to the editor: the program takes the keys after each in turn.
    Keys(display, {QStringLiteral("ctrl+shift+a")});
    Keys(display,
         {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("Tab"), QStringLiteral("2"), QStringLiteral("0")});
    Shot(display, QStringLiteral("selection-bar.png"));
    Keys(display, {QStringLiteral("Return"), QStringLiteral("Delete"), QStringLiteral("ctrl+s")});
    QByteArray expected = counting;
    expected.remove(0x10, 0x20);
    EXPECT_TRUE(WaitForFile(data, expected)) << ReadFile(data).size();
    EXPECT_EQ(expected.size(), 224);
    EXPECT_EQ(expected.at(0x10), char(0x30));

    // Insert Bytes asks with its dialog: four bytes of FF at 0.
    const QString dialog = NewWindowAfter(display, {QStringLiteral("ctrl+shift+i")});
    ASSERT_FALSE(dialog.isEmpty()) << "no Insert Bytes window";
    EXPECT_EQ(WindowName(display, dialog), QStringLiteral("Insert Bytes"));
    Keys(display, {QStringLiteral("0"), QStringLiteral("alt+s"), QStringLiteral("4"), QStringLiteral("alt+e"),
                   QStringLiteral("F"), QStringLiteral("F")});
    Shot(display, QStringLiteral("selection-insert-bytes.png"));
    Keys(display, {QStringLiteral("Return")});
    EXPECT_TRUE(WaitFor([&] { return WindowsNamed(display, QStringLiteral("Insert Bytes")).isEmpty(); }, kStepMs));
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+s")});
    expected.prepend(QByteArray(4, char(0xFF)));
    EXPECT_TRUE(WaitForFile(data, expected)) << ReadFile(data).left(8).toHex().data();

    // A start past the end: the error box comes over the dialog, which stays; Escape twice changes nothing.
    ASSERT_FALSE(NewWindowAfter(display, {QStringLiteral("ctrl+shift+i")}).isEmpty());
    const QStringList before = VisibleWindows(display);
    Keys(display, {QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9"),
                   QStringLiteral("9"), QStringLiteral("Return")});
    // Told by the keyboard it takes: a count of windows is thrown off by any other that shows or goes meanwhile.
    const QString box = NewWindowWithKeyboard(display, before);
    ASSERT_FALSE(box.isEmpty()) << "no error box";
    EXPECT_EQ(WindowsNamed(display, QStringLiteral("Insert Bytes")).size(), 1);
    Shot(display, QStringLiteral("selection-insert-error.png"));
    Keys(display, {QStringLiteral("Escape")});
    EXPECT_TRUE(WindowGone(display, box));
    EXPECT_EQ(WindowsNamed(display, QStringLiteral("Insert Bytes")).size(), 1);
    Keys(display, {QStringLiteral("Escape")});
    EXPECT_TRUE(WaitFor([&] { return WindowsNamed(display, QStringLiteral("Insert Bytes")).isEmpty(); }, kStepMs));
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+s")});
    // Once a menu opened after Ctrl+S shows, the save has been done.
    const QString menu = OpenMenu(display, QStringLiteral("alt+f"));
    EXPECT_FALSE(menu.isEmpty());
    Keys(display, {QStringLiteral("Escape")});
    EXPECT_TRUE(WindowGone(display, menu));
    EXPECT_EQ(ReadFile(data), expected);

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

TEST_F(SelectionXvfb, TextMarksCutAndPasteSpecial)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString text = Work(QStringLiteral("b.txt"));
    ASSERT_TRUE(RealWindow::WriteFile(text, QByteArray("hello world")));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(Start(display, QStringLiteral("b.txt")));

    // A copy lands on the X clipboard, read there by another program.
    Keys(display, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
    QString copied;
    EXPECT_TRUE(ClipboardComes(
        display, [](const QString& text) { return text == QStringLiteral("hello world"); }, copied))
        << copied.toStdString();

    // The marks from the Select menu select "world", which Cut takes away.
    Keys(display, {QStringLiteral("Home")});
    for (int i = 0; i < 6; ++i)
        Keys(display, {QStringLiteral("Right")});
    Keys(display, {QStringLiteral("alt+s"), QStringLiteral("m")});
    Keys(display, {QStringLiteral("End"), QStringLiteral("alt+s"), QStringLiteral("e")});
    Shot(display, QStringLiteral("selection-marked.png"));
    Keys(display, {QStringLiteral("ctrl+x"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitForFile(text, QByteArray("hello "))) << ReadFile(text).data();

    // Paste Special lists the clipboard's formats; Enter pastes in the first.
    const QString dialog = NewWindowAfterMenu(display, {QStringLiteral("alt+e"), QStringLiteral("i")});
    ASSERT_FALSE(dialog.isEmpty()) << "no Paste Special window";
    EXPECT_EQ(WindowName(display, dialog), QStringLiteral("Paste Special"));
    Shot(display, QStringLiteral("selection-paste-special.png"));
    Keys(display, {QStringLiteral("Return")});
    EXPECT_TRUE(WaitFor([&] { return WindowsNamed(display, QStringLiteral("Paste Special")).isEmpty(); }, kStepMs));
    Focus(display);
    Keys(display, {QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitForFile(text, QByteArray("hello world"))) << ReadFile(text).data();

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
