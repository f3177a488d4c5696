// The program in a real X window: Tools > Hex Operations > Add through its dialog, and Sort through Ctrl+Shift+J,
// each checked in the saved file, then undone in one step.

#include "ProgramUnderX.h"

#include <QFileInfo>

namespace {

using namespace realwindow;

class HexOpsSortXvfb : public ProgramUnderX
{
protected:
    // Starts the program on the file and focuses its window.
    void Open(const QString& name)
    {
        fOut.clear();
        StartProgram(fDisplay, {QStringLiteral("-debug"), name});
        ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs)) << fOut.toStdString();
        const QString base = QFileInfo(name).fileName().replace(QLatin1Char('.'), QStringLiteral("\\."));
        ASSERT_TRUE(WaitFor(
            [&] {
                fWindowId =
                    Tool(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), base},
                         fDisplay)
                        .section(QLatin1Char('\n'), 0, 0);
                return !fWindowId.isEmpty();
            },
            kStartMs));
        Focus();
    }

    void Focus()
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, fDisplay);
    }

    QString WindowName(const QString& id)
    {
        return Tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}, fDisplay);
    }

    void Exit()
    {
        Focus();
        Keys(fDisplay, {QStringLiteral("alt+f"), QStringLiteral("x")});
        EXPECT_TRUE(fProgram.waitForFinished(kStartMs)) << "the program did not exit from File > Exit";
    }

    QString fDisplay;
};

TEST_F(HexOpsSortXvfb, AddThroughTheDialogAndSortLines)
{
    ChildGuard serverGuard{fServer};
    fDisplay = StartServer();
    ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";

    {
        ChildGuard programGuard{fProgram};
        const QString name = Work(QStringLiteral("bytes.bin"));
        const QByteArray original = Counting(16);
        {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(original);
        }
        Open(name);
        // Tools > Hex Operations > Add.
        const QString dialog =
            NewWindowAfter(fDisplay, {QStringLiteral("alt+t"), QStringLiteral("p"), QStringLiteral("d")});
        ASSERT_FALSE(dialog.isEmpty()) << "no dialog came";
        EXPECT_EQ(WindowName(dialog), QStringLiteral("Hex Operations"));
        // The operand has the focus.
        Keys(fDisplay, {QStringLiteral("ctrl+a"), QStringLiteral("1"), QStringLiteral("Return")});
        ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(dialog); }, kStepMs));
        Focus();
        Keys(fDisplay, {QStringLiteral("ctrl+s")});
        QByteArray added = original;
        for (char& c : added)
            c = char(c + 1);
        EXPECT_TRUE(WaitFor([&] { return ReadFile(name) == added; }, kStepMs)) << ReadFile(name).toHex().toStdString();
        Keys(fDisplay, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")});
        EXPECT_TRUE(WaitFor([&] { return ReadFile(name) == original; }, kStepMs));
        Exit();
    }
    {
        ChildGuard programGuard{fProgram};
        const QString name = Work(QStringLiteral("lines.txt"));
        const QByteArray original("b\na\nB\nA\n");
        {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(original);
        }
        Open(name);
        const QString dialog = NewWindowAfter(fDisplay, {QStringLiteral("ctrl+shift+j")});
        ASSERT_FALSE(dialog.isEmpty()) << "no dialog came";
        EXPECT_EQ(WindowName(dialog), QStringLiteral("Sort"));
        // "&Sort" has the focus.
        Keys(fDisplay, {QStringLiteral("Return")});
        ASSERT_TRUE(WaitFor([&] { return !VisibleWindows(fDisplay).contains(dialog); }, kStepMs));
        Focus();
        // The sort runs on its thread: save until the sorted lines are on disk.
        EXPECT_TRUE(WaitFor(
            [&] {
                Keys(fDisplay, {QStringLiteral("ctrl+s")});
                return ReadFile(name) == QByteArray("A\nB\na\nb\n");
            },
            kStepMs))
            << ReadFile(name).toStdString();
        Keys(fDisplay, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")});
        EXPECT_TRUE(WaitFor([&] { return ReadFile(name) == original; }, kStepMs));
        Exit();
    }
}

} // namespace
