// The manual from the built program on a virtual X server, with the real help viewer and the collection the build
// put beside the program: F1 on a function name, on a keyword and without a document, and the Sort dialog's Help
// button open the viewer at their pages; a second F1 reuses the running viewer; no error box shows. What the viewer
// showed is read from the state it saves when its user quits it, in its own copy of the collection in the sandbox.

#include "HelpViewerProbe.h"
#include "ProgramUnderX.h"

#include <QFileInfo>
#include <csignal>

namespace {

using namespace realwindow;

const QString kViewerTitle = QStringLiteral("Zyq Editor Manual");
const QString kBase = QStringLiteral("qthelp://com.zyqeditor.manual/doc/html/");

class ManualXvfb : public ProgramUnderX
{
protected:
    void SetUp() override
    {
        ProgramUnderX::SetUp();
        const QString collection =
            QFileInfo(QString::fromUtf8(buildpaths::Program())).absolutePath() + QStringLiteral("/ZyqEditor.qhc");
        ASSERT_TRUE(QFile::exists(collection)) << collection.toStdString() << " was not built";
        ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/lib/qt6/bin/assistant"))) << "install assistant-qt6";
        fDisplay = StartServer();
        ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
    }

    void TearDown() override
    {
        // A viewer left by a failed case would outlive the program.
        for (qint64 pid : helpprobe::ViewersOf(fProgram.processId()))
            ::kill(pid_t(pid), SIGKILL);
        if (fProgram.state() != QProcess::NotRunning) {
            fProgram.terminate();
            fProgram.waitForFinished(kStepMs);
        }
    }

    bool StartWithout()
    {
        StartProgram(fDisplay, {QStringLiteral("-debug")});
        if (!WaitForOutput("Finished Startup", kStartMs) ||
            !WaitFor([&] { return FindWindow(fDisplay, QStringLiteral("Zyq Editor")); }, kStartMs))
            return false;
        Focus(fDisplay);
        return true;
    }

    bool StartOnText(const QString& name, const QByteArray& text)
    {
        QFile file(Work(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return false;
        file.close();
        return StartOn(fDisplay, {name});
    }

    // The one viewer the program runs, once its window shows, it has read every command and drawn the last.
    qint64 ReadyViewer()
    {
        QList<qint64> viewers;
        const bool one = WaitFor(
            [&] {
                viewers = helpprobe::ViewersOf(fProgram.processId());
                return viewers.size() == 1;
            },
            kStartMs);
        EXPECT_TRUE(one) << viewers.size() << " viewers run; " << ProgramReport();
        if (!one)
            return -1;
        const qint64 pid = viewers.first();
        QStringList windows;
        EXPECT_TRUE(WaitFor(
            [&] {
                windows = helpprobe::Windows(fDisplay, kViewerTitle);
                return windows.size() == 1;
            },
            kStartMs))
            << "the viewer's window did not show";
        EXPECT_TRUE(WaitFor([&] { return helpprobe::UnreadInput(pid) == 0; }, kStartMs))
            << "the viewer left its commands";
        EXPECT_TRUE(!windows.isEmpty() && helpprobe::Settled(fDisplay, windows.first()));
        return pid;
    }

    // Quits the viewer with Ctrl+Q in its window and returns the page it saved as shown.
    QString QuitAndReadShown(qint64 pid)
    {
        // A search fails now and then while other windows come and go (a destroyed one asked about): looked for
        // again, the viewer ReadyViewer saw is found.
        QStringList windows;
        WaitFor(
            [&] {
                windows = helpprobe::Windows(fDisplay, kViewerTitle);
                return !windows.isEmpty();
            },
            kStepMs);
        if (pid < 0 || windows.isEmpty())
            return QStringLiteral("(no viewer)");
        EXPECT_TRUE(helpprobe::QuitViewer(fDisplay, windows.first(), pid)) << "the viewer did not quit";
        return helpprobe::LastShownPages(fSandbox.filePath(QStringLiteral("data")), QStringLiteral("ZyqEditor.qhc"));
    }

    // The windows that came besides the viewer (an error box would be one). The viewer's window is known by its
    // title: it may be mapped again between two looks at the screen, so a list of ids taken apart would miss it.
    // A second viewer would be a second process, which ReadyViewer counts.
    QStringList OtherNewWindows(const QStringList& before, const QStringList& expected = {})
    {
        QStringList others;
        for (const QString& id : VisibleWindows(fDisplay)) {
            if (before.contains(id))
                continue;
            const QString name = WindowName(fDisplay, id);
            if (name != kViewerTitle && !expected.contains(name))
                others << name;
        }
        return others;
    }

    QString fDisplay;
};

} // namespace

TEST_F(ManualXvfb, F1OnAFunctionNameOpensItsReferenceAndASecondF1ReusesTheViewer)
{
    ASSERT_TRUE(StartOnText(QStringLiteral("t.bt"), "ReadByte(0);\n"));
    const QStringList before = VisibleWindows(fDisplay);
    Keys(fDisplay, {QStringLiteral("F1")});
    const qint64 pid = ReadyViewer();
    EXPECT_EQ(OtherNewWindows(before), QStringList());

    // The program's window again, the cursor still on the name.
    Focus(fDisplay);
    Keys(fDisplay, {QStringLiteral("F1")});
    EXPECT_EQ(ReadyViewer(), pid) << "a second viewer started";
    EXPECT_EQ(QuitAndReadShown(pid).toStdString(), (kBase + QStringLiteral("FuncIO.htm#ReadByte")).toStdString());
    EXPECT_EQ(OtherNewWindows(before), QStringList());
}

TEST_F(ManualXvfb, F1OnAKeywordOpensItsPage)
{
    ASSERT_TRUE(StartOnText(QStringLiteral("t.bt"), "struct S { int a; } s;\n"));
    const QStringList before = VisibleWindows(fDisplay);
    Keys(fDisplay, {QStringLiteral("F1")});
    const qint64 pid = ReadyViewer();
    EXPECT_EQ(OtherNewWindows(before), QStringList());
    EXPECT_EQ(QuitAndReadShown(pid).toStdString(), (kBase + QStringLiteral("Structs.htm")).toStdString());
}

TEST_F(ManualXvfb, F1WithoutADocumentOpensTheIntroduction)
{
    ASSERT_TRUE(StartWithout()) << ProgramReport();
    const QStringList before = VisibleWindows(fDisplay);
    Keys(fDisplay, {QStringLiteral("F1")});
    const qint64 pid = ReadyViewer();
    EXPECT_EQ(OtherNewWindows(before), QStringList());
    EXPECT_EQ(QuitAndReadShown(pid).toStdString(), (kBase + QStringLiteral("Introduction.htm")).toStdString());
}

TEST_F(ManualXvfb, SortDialogsHelpOpensTheSortPage)
{
    QFile data(Work(QStringLiteral("d.bin")));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(Counting(256));
    data.close();
    ASSERT_TRUE(StartOn(fDisplay, {QStringLiteral("d.bin")}));
    const QStringList before = VisibleWindows(fDisplay);
    Keys(fDisplay, {QStringLiteral("alt+t"), QStringLiteral("s")});
    QString dialog;
    ASSERT_TRUE(WaitFor(
        [&] {
            dialog = FindNamed(fDisplay, QStringLiteral("Sort"));
            return !dialog.isEmpty();
        },
        kStepMs));
    ASSERT_TRUE(WaitForKeyboard(fDisplay, dialog.section(QLatin1Char('\n'), 0, 0)));
    Keys(fDisplay, {QStringLiteral("alt+h")});
    const qint64 pid = ReadyViewer();
    EXPECT_EQ(OtherNewWindows(before, {QStringLiteral("Sort")}), QStringList());
    EXPECT_EQ(QuitAndReadShown(pid).toStdString(), (kBase + QStringLiteral("Sort.htm")).toStdString());
}
