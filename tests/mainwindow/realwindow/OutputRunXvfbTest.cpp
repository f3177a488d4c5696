// The Output panel in the program itself on a virtual X server, after runs from its command line: a script's
// printed lines, read back through the panel's own "Copy A&ll"; a template's error line, whose double click offers
// to load the template and opens it with the cursor on the line at fault. The panel's places come from the
// program's twin (ProgramTwin.h), which runs the same command line; the pictures stay in the grab folder.

#include "BuildPaths.h"
#include "FormOutput.h"
#include "GrabProbe.h"
#include "MessagesTestSupport.h"
#include "ProgramTwin.h"
#include "TwinCaughtUp.h"

#include <QDockWidget>
#include <QImage>
#include <QTextCursor>
#include <QTextEdit>
#include <memory>

namespace {

using namespace realwindow;

class OutputXvfbRun : public ProgramUnderX
{
protected:
    // The same files in the program's folder and the twin's; the program started on its own server, the twin here.
    // A run that asks a question holds the program's start-up until it is answered: then only the window is waited
    // for.
    void Start(const QList<std::pair<QString, QByteArray>>& files, const QStringList& arguments, const QString& title,
               bool untilStarted = true)
    {
        const QString twinFolder = fSandbox.filePath(QStringLiteral("twin"));
        ASSERT_TRUE(QDir().mkpath(twinFolder));
        for (const QString& folder : {Work(QString()), twinFolder + QLatin1Char('/')})
            for (const auto& [name, bytes] : files) {
                QFile file(folder + name);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(bytes);
            }
        fDisplay = StartServer();
        ASSERT_FALSE(fDisplay.isEmpty()) << "Xvfb did not report its display";
        StartProgram(fDisplay, QStringList{QStringLiteral("-debug")} + arguments);
        fTwin.Start(twinFolder, arguments);
        ASSERT_FALSE(HasFatalFailure());
        if (untilStarted) {
            ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
                << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
        }
        ASSERT_TRUE(WaitFor([&] { return FindWindow(fDisplay, title); }, kStartMs)) << title.toStdString();
        Focus(fWindowId);
        ASSERT_TRUE(fTwin.Place(fWindowId, fDisplay)) << "the twin's window is not the program's size";
    }

    void Focus(const QString& window)
    {
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, fDisplay);
    }

    // The point of the program's screen where the twin's Output panel shows the character at that offset.
    QPoint OutputPoint(int offset) const
    {
        QTextCursor cursor(FormOutput->OutputEdit->document());
        cursor.setPosition(offset);
        return fTwin.OnScreen(FormOutput->OutputEdit->viewport(), FormOutput->OutputEdit->cursorRect(cursor)).center();
    }

    void Click(const QPoint& point, int button, int count)
    {
        ASSERT_EQ(Tool(QStringLiteral("xdotool"),
                       {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(point.x()),
                        QString::number(point.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                        QString::number(count), QString::number(button)},
                       fDisplay),
                  QString());
    }

    // A visible window other than the main window, once one shows; empty after the time-out.
    QString OtherWindow()
    {
        QString shown;
        WaitFor(
            [&] {
                for (const QString& id : VisibleWindows(fDisplay))
                    if (id != fWindowId)
                        shown = id;
                return !shown.isEmpty();
            },
            kStepMs);
        return shown;
    }

    bool Gone(const QString& window) { return WindowGone(fDisplay, window); }

    QImage Grab(const QString& name) { return Shot(fDisplay, name); }

    ProgramTwin fTwin;
    QString fDisplay;
};

TEST_F(OutputXvfbRun, ScriptLinesShowInTheOutputPanel)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    const QString data = Work(QStringLiteral("s.bin"));
    Start({{QStringLiteral("s.bin"), QByteArray(16, 'A')},
           {QStringLiteral("three.zsc"), "Printf(\"first line\\n\");\nPrintf(\"second line\\n\");\n"
                                         "Printf(\"third line\\n\");\n"}},
          {QStringLiteral("s.bin"), QStringLiteral("-script:three.zsc")}, QStringLiteral("Zyq Editor - ") + data);
    ASSERT_FALSE(HasFatalFailure());
    const QString lines = QStringLiteral("first line\nsecond line\nthird line\n");
    ASSERT_TRUE(ProgramTwin::WaitFor([&] { return FormOutput && FormOutput->GetOutput().contains(lines); }))
        << "the twin's script did not run";
    // Auto-show is on for scripts: the panel came forward in the twin, and so where the program shows it.
    ASSERT_FALSE(fTwin.Window()->DockOutput->isHidden());
    ASSERT_TRUE(TwinCaughtUp());

    // The three lines are drawn where the twin draws them, as the twin draws them.
    QTextEdit* edit = FormOutput->OutputEdit;
    const int first = int(FormOutput->GetOutput().indexOf(QStringLiteral("first line")));
    QTextCursor from(edit->document());
    from.setPosition(first);
    QTextCursor to(edit->document());
    to.setPosition(first + int(lines.size()) - 1);
    const QRect local(QPoint(0, edit->cursorRect(from).top()),
                      QPoint(edit->fontMetrics().horizontalAdvance(QStringLiteral("second line")) + 8,
                             edit->cursorRect(to).bottom()));
    const QRect onScreen = fTwin.OnScreen(edit->viewport(), local);
    const QImage twin = fTwin.Frame()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint inTwin = edit->viewport()->mapTo(fTwin.Frame(), local.topLeft());
    int differing = 0;
    int ink = 0;
    const auto probe = [&](const QImage& shot) {
        differing = 0;
        ink = 0;
        const QRgb back = GrabProbe::Background(shot, onScreen);
        for (int y = 0; y < local.height(); ++y)
            for (int x = 0; x < local.width(); ++x) {
                const QRgb program = shot.pixel(onScreen.x() + x, onScreen.y() + y);
                differing += GrabProbe::Differs(program, twin.pixel(inTwin.x() + x, inTwin.y() + y), 40) ? 1 : 0;
                ink += GrabProbe::Differs(program, back, 60) ? 1 : 0;
            }
        return differing <= local.width() * local.height() / 20 && ink >= local.width() * local.height() / 50;
    };
    // The program's panel fills in as the run prints: judged once it shows the lines, or after the step's time.
    const QImage shot = ShotUntil([&] { return Grab(QStringLiteral("output-xvfb-script.png")); }, probe);
    ASSERT_FALSE(shot.isNull());
    probe(shot);
    EXPECT_LE(differing, local.width() * local.height() / 20) << "the panel's lines differ from the twin's";
    EXPECT_GE(ink, local.width() * local.height() / 50) << "no text where the lines belong";

    // The panel's context menu, "Copy A&ll": the X clipboard then holds what the program's panel shows.
    const int at = int(FormOutput->GetOutput().indexOf(QStringLiteral("second line")));
    Click(OutputPoint(at + 2), 3, 1);
    const QString menu = OtherWindow();
    ASSERT_FALSE(menu.isEmpty()) << "no context menu came";
    Grab(QStringLiteral("output-xvfb-script-menu.png"));
    // Without a window manager the menu gets the keyboard only when it is given it.
    Focus(menu);
    // "C&lear" shares the letter: the first press only reaches "Copy A&ll", Return triggers it.
    Keys(fDisplay, {QStringLiteral("l"), QStringLiteral("Return")});
    QString copied;
    EXPECT_TRUE(ClipboardComes(
        fDisplay, [&](const QString& text) { return text.contains(lines.trimmed()); }, copied))
        << copied.toStdString();
    EXPECT_FALSE(copied.contains(QStringLiteral("executed successfully"))) << "the run wrote lines of its own";
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

TEST_F(OutputXvfbRun, TemplateErrorLineLoadsTheTemplateAtTheLine)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the twin needs an X server (run through ctest, which starts one)";
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    // The twin's run asks its own question too: it is ignored.
    BoxCloser twinCloser(Press(QStringLiteral("&Ignore")));
    const QString data = Work(QStringLiteral("s.bin"));
    const QString source = Work(QStringLiteral("bad.bt"));
    const QByteArray text("uchar a;\nuchar b;\nnosuchtype c;\n");
    Start({{QStringLiteral("s.bin"), QByteArray(16, 'A')}, {QStringLiteral("bad.bt"), text}},
          {QStringLiteral("s.bin"), QStringLiteral("-template:bad.bt")}, QStringLiteral("Zyq Editor - ") + data, false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ProgramTwin::WaitFor([&] {
        return FormOutput && FormOutput->GetOutput().contains(QStringLiteral("*ERROR Line 3"));
    })) << "the twin's template did not fail on line 3";

    // The run's own question, if it asks: "&Ignore".
    QString question = OtherWindow();
    if (!question.isEmpty()) {
        Grab(QStringLiteral("output-xvfb-run-question.png"));
        Focus(question);
        Keys(fDisplay, {QStringLiteral("alt+i")});
        ASSERT_TRUE(Gone(question));
        Focus(fWindowId);
    }

    // The double click goes to the error line once the program's panel shows it where the twin does.
    const int at = int(FormOutput->GetOutput().indexOf(QStringLiteral("*ERROR Line 3")));
    const QPoint errorAt = OutputPoint(at + 3);
    const QRect errorWords(errorAt.x() - 20, errorAt.y() - 5, 60, 10);
    const auto shows = [&](const QImage& shot) {
        return GrabProbe::Ink(shot, errorWords, GrabProbe::Background(shot, errorWords)) > 20;
    };
    ASSERT_TRUE(shows(ShotUntil([&] { return Grab(QStringLiteral("output-xvfb-error-line.png")); }, shows)))
        << "the program's Output panel does not show the error line (see output-xvfb-error-line.png)";
    Click(OutputPoint(at + 3), 1, 2);
    question = OtherWindow();
    ASSERT_FALSE(question.isEmpty()) << "the double click asked nothing";
    Grab(QStringLiteral("output-xvfb-load-question.png"));
    Focus(question);
    Keys(fDisplay, {QStringLiteral("alt+l")});
    ASSERT_TRUE(Gone(question));
    const QString title = QStringLiteral("Zyq Editor - ") + source;
    ASSERT_TRUE(WaitFor([&] { return Title(fDisplay) == title; }, kStepMs)) << Title(fDisplay).toStdString();
    Focus(fWindowId);
    Grab(QStringLiteral("output-xvfb-loaded.png"));

    // The cursor stands at the start of line 3: what is typed lands there.
    Keys(fDisplay, {QStringLiteral("X"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(source) != text; }, kStepMs));
    const QList<QByteArray> saved = ReadFile(source).split('\n');
    ASSERT_GE(saved.size(), 3) << ReadFile(source).constData();
    EXPECT_EQ(saved[0], "uchar a;");
    EXPECT_EQ(saved[1], "uchar b;");
    EXPECT_TRUE(saved[2].startsWith('X')) << saved[2].constData();
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
