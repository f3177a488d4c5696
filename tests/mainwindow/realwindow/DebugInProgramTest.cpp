// The program under a virtual X server debugging a script: a breakpoint set by F9 shows in the line-number column,
// Debug > Start Debugging stops there with the debug line drawn, Quick Watch changes a variable of the stopped
// run and Continue finishes it; stepping into and out of a function marks each stop's line; Stop ends the run
// before it writes; with debugging off nothing starts.
//
// The line-number cells are probed at rectangles of the program's twin (ProgramTwin.h): the same main window built
// in this process on the same files. Its pictures stay in the grab folder.

#include "GrabProbe.h"
#include "ProgramTwin.h"
#include "REditZyq.h"
#include "RealWindow.h"
#include "TwinCaughtUp.h"

#include <QGuiApplication>
#include <QTest>
#include <algorithm>

namespace {

using namespace realwindow;

const QByteArray kScript = "int Twice(int a) { return a * 2; }\n" // 1
                           "int x = 5;\n"                         // 2
                           "x = Twice(x);\n"                      // 3
                           "Printf(\"%d\\n\", x);\n"              // 4
                           "OutputPaneSave(\"w.txt\");\n";        // 5

constexpr int kLines = 5;

// Pixels of the rectangle that differ clearly between two pictures.
int Changed(const QImage& a, const QImage& b, const QRect& r)
{
    int changed = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            changed += GrabProbe::Differs(a.pixel(x, y), b.pixel(x, y), 40) ? 1 : 0;
    return changed;
}

class DebugInProgram : public ProgramUnderX
{
protected:
    void WriteFiles(const QString& folder)
    {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(RealWindow::WriteFile(folder + QStringLiteral("/s.bin"), Counting(64)));
        ASSERT_TRUE(RealWindow::WriteFile(folder + QStringLiteral("/w.zsc"), kScript));
    }

    // The twin on the same files; the script is its current document.
    void StartTwin()
    {
        const QString folder = fSandbox.filePath(QStringLiteral("twin"));
        ASSERT_NO_FATAL_FAILURE(WriteFiles(folder));
        fTwin.Start(folder, {QStringLiteral("s.bin"), QStringLiteral("w.zsc")});
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        ASSERT_TRUE(TwinCaughtUp());
        QCoreApplication::sendPostedEvents();
        ASSERT_NE(gEdit, nullptr);
        ASSERT_TRUE(gEdit->IsScript());
    }

    // The line-number cell of a 1-based line of the script, in the program's screen.
    QRect LineCell(int line) const
    {
        REditZyq* editor = gEdit->GetMainEditor();
        Rint64 row = 0;
        if (!editor->LineToRow(line - 1, 0, row))
            return QRect();
        const QRect local(0, editor->RowToPixel(int(row)), editor->GetAddressWidth(), editor->GetRowHeight());
        return fTwin.OnScreen(editor, local).adjusted(1, 1, -1, -1);
    }

    // A band of the line's row well right of its text, where only the current line's ground differs.
    QRect LineEnd(int line) const
    {
        const QRect cell = LineCell(line);
        return QRect(cell.right() + 420, cell.top(), 80, cell.height());
    }

    // Whether the picture shows the cursor's line on line: its ground apart from the other lines', which are alike.
    bool CursorOn(const QImage& shot, int line) const
    {
        const QRgb current = GrabProbe::Background(shot, LineEnd(line));
        const QRgb other = GrabProbe::Background(shot, LineEnd(line == 1 ? 2 : 1));
        for (int l = 1; l <= kLines; ++l)
            if (l != line && GrabProbe::Differs(GrabProbe::Background(shot, LineEnd(l)), other, 8))
                return false;
        return GrabProbe::Differs(current, other, 8);
    }

    // The picture once the program shows the cursor on line (the last one after the step's time), as a reference
    // for marks drawn afterwards.
    QImage CursorShown(const QString& display, int line, const QString& name)
    {
        return ShotUntil([&] { return Shot(display, name); },
                         [&](const QImage& image) { return CursorOn(image, line); });
    }

    // The lines whose cells differ from the reference picture.
    QList<int> MarkedLines(const QImage& reference, const QImage& shot) const
    {
        QList<int> lines;
        for (int line = 1; line <= kLines; ++line)
            if (Changed(reference, shot, LineCell(line)) > 6)
                lines << line;
        return lines;
    }

    // Takes pictures until the marked lines are the expected ones; the last picture.
    QImage WaitForMarks(const QString& display, const QImage& reference, const QList<int>& expected,
                        const QString& name)
    {
        QImage shot;
        WaitFor(
            [&] {
                shot = Shot(display, name).convertToFormat(QImage::Format_RGB32);
                return MarkedLines(reference, shot) == expected;
            },
            kStepMs);
        return shot;
    }

    // Without a window manager the window takes shortcuts only once a click has activated it; the click lands on
    // the script's text, and the keys then put the cursor on the line.
    void CursorToLine(const QString& display, int line)
    {
        const QPoint inText = LineCell(kLines).center() + QPoint(200, 0);
        Tool(QStringLiteral("xdotool"),
             {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(inText.x()),
              QString::number(inText.y()), QStringLiteral("click"), QStringLiteral("1")},
             display);
        Focus(display);
        QStringList keys{QStringLiteral("ctrl+Home")};
        for (int i = 1; i < line; ++i)
            keys << QStringLiteral("Down");
        Keys(display, keys);
    }

    ProgramTwin fTwin;
};

TEST_F(DebugInProgram, BreakpointsSteppingAndStop)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    ASSERT_NO_FATAL_FAILURE(WriteFiles(Work(QString())));
    const QString output = Work(QStringLiteral("w.txt"));
    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    ASSERT_TRUE(StartOn(display, {QStringLiteral("s.bin"), QStringLiteral("w.zsc")}));
    ASSERT_NO_FATAL_FAILURE(StartTwin());
    ASSERT_TRUE(fTwin.Place(fWindowId, display)) << "the twin's window is not the program's size";

    // F9 on line 4: the mark shows in that line's cell only.
    CursorToLine(display, 4);
    const QImage idle = CursorShown(display, 4, QStringLiteral("debug-idle.png"));
    ASSERT_TRUE(CursorOn(idle, 4)) << "the cursor is not on line 4 (see debug-idle.png)";
    Keys(display, {QStringLiteral("F9")});
    const QImage marked = WaitForMarks(display, idle, {4}, QStringLiteral("debug-breakpoint.png"));
    ASSERT_EQ(MarkedLines(idle, marked), QList<int>{4}) << "the breakpoint mark is not in line 4's cell";

    // Debug > Start Debugging stops there: the debug line is drawn over the mark.
    Keys(display, {QStringLiteral("alt+g"), QStringLiteral("a")});
    const QImage stopped = WaitForMarks(display, marked, {4}, QStringLiteral("debug-stopped-4.png"));
    EXPECT_EQ(MarkedLines(marked, stopped), QList<int>{4}) << "no debug line at the breakpoint";

    // Quick Watch (Shift+F9) changes x in the stopped run: "x = 7", Return evaluates it, Escape closes.
    Keys(display, {QStringLiteral("shift+F9")});
    QString quickWatch;
    ASSERT_TRUE(
        WaitFor([&] { return !(quickWatch = FindNamed(display, QStringLiteral("Quick Watch"))).isEmpty(); }, kStepMs))
        << "no Quick Watch dialog";
    ASSERT_TRUE(WaitForKeyboard(display, quickWatch));
    Keys(display, {QStringLiteral("ctrl+a")});
    ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                   {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("x = 7")},
                   display),
              QString());
    // Return evaluates: the dialog draws the answer.
    const QRect dialog = Geometry(display, quickWatch);
    const QImage typed = Shot(display, QStringLiteral("debug-quick-watch-typed.png"));
    Keys(display, {QStringLiteral("Return")});
    const QImage evaluated = ShotUntil([&] { return Shot(display, QStringLiteral("debug-quick-watch.png")); },
                                       [&](const QImage& shot) { return Changed(typed, shot, dialog) > 0; });
    EXPECT_GT(Changed(typed, evaluated, dialog), 0) << "Return drew no answer in Quick Watch";
    Keys(display, {QStringLiteral("Escape")});
    EXPECT_TRUE(WaitFor([&] { return FindNamed(display, QStringLiteral("Quick Watch")).isEmpty(); }, kStepMs));
    Focus(display);

    // Debug > Continue runs to the end with the changed value.
    Keys(display, {QStringLiteral("alt+g"), QStringLiteral("c")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(output).trimmed().endsWith("7"); }, kStepMs))
        << ReadFile(output).constData();
    const QImage done = WaitForMarks(display, marked, {}, QStringLiteral("debug-continued.png"));
    EXPECT_TRUE(MarkedLines(marked, done).isEmpty()) << "the debug line stayed after the run";

    // Stepping from the idle script: into line 2 (the definition is no stop), 3, into Twice on line 1, out to 4.
    ASSERT_TRUE(QFile::remove(output));
    const struct
    {
        const char* key;
        int line;
    } steps[] = {{"ctrl+8", 2}, {"ctrl+8", 3}, {"ctrl+8", 1}, {"ctrl+9", 4}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        Keys(display, {QLatin1String(step.key)});
        const QImage shot =
            WaitForMarks(display, marked, {step.line}, QStringLiteral("debug-step-%1.png").arg(step.line));
        EXPECT_EQ(MarkedLines(marked, shot), QList<int>{step.line});
    }

    // Shift+Esc ends the run: the debug line goes and the output is never saved.
    Keys(display, {QStringLiteral("shift+Escape")});
    const QImage ended = WaitForMarks(display, marked, {}, QStringLiteral("debug-stopped-run.png"));
    EXPECT_TRUE(MarkedLines(marked, ended).isEmpty());
    QThread::msleep(1000);
    EXPECT_FALSE(QFile::exists(output)) << "the stopped run wrote its output";

    // Debugging off (Debug > Debugging Enabled): Step Into starts nothing, Toggle Breakpoint still toggles.
    const QStringList windows = VisibleWindows(display);
    ASSERT_TRUE(MenuKeys(display, {QStringLiteral("alt+g"), QStringLiteral("e")}));
    ASSERT_TRUE(WaitFor(
        [&] {
            const QStringList shown = VisibleWindows(display);
            return std::all_of(shown.begin(), shown.end(), [&](const QString& id) { return windows.contains(id); });
        },
        kStepMs))
        << "the Debug menu stayed open";
    Keys(display, {QStringLiteral("ctrl+8")});
    QThread::msleep(1500);
    EXPECT_FALSE(QFile::exists(output)) << "Step Into started a run with debugging off";
    CursorToLine(display, 2);
    const QImage off = CursorShown(display, 2, QStringLiteral("debug-off.png"));
    ASSERT_TRUE(CursorOn(off, 2)) << "the cursor is not on line 2 (see debug-off.png)";
    Keys(display, {QStringLiteral("F9")});
    const QImage toggled = WaitForMarks(display, off, {2}, QStringLiteral("debug-off-toggled.png"));
    EXPECT_EQ(MarkedLines(off, toggled), QList<int>{2});

    // The program prints no Qt warning on the way (with -debug its warnings go to its output).
    fOut += fProgram.readAllStandardOutput();
    EXPECT_FALSE(fOut.contains("Warning:")) << fOut.toStdString();
    const QByteArray errors = fProgram.readAllStandardError();
    EXPECT_FALSE(errors.contains("QObject::")) << errors.toStdString();

    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
