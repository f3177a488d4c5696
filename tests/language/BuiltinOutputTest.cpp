#include "BuiltinTestSupport.h"
#include "RAppGlobals.h"
#include "RMainWindowLink.h"
#include "ROutputText.h"
#include "RSettings.h"
#include "RUtilCore.h"
#include "TurnEvents.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <atomic>
#include <thread>

// The output panel requests, status-bar messages, assertions and pauses.

namespace {

enum Answer
{
    kAllow = 0,
    kDeny = 2
};

class BuiltinOutput : public BuiltinFixture
{
protected:
    void SetUp() override { driver.SetData(QByteArray::fromHex("0102030405060708")); }
    void TearDown() override { RTestCompile::probe = nullptr; }

    // The script's text with the file name in it.
    static std::string WithPath(const char* format, const QString& path)
    {
        return QString::fromLatin1(format).arg(path).toStdString();
    }

    // The raw text the run sent to the panel, HTML included.
    QString RawLog() const
    {
        QString all;
        for (const LogEntry& entry : driver.receiver.log)
            all += entry.text;
        return all;
    }

    TestDir dir;
};

struct AssertCase
{
    const char* what;
    const char* source;
    const char* raw; // null: the run goes on and returns 5
};

// The message is escaped for the HTML panel: the template's "<" must not start a tag.
TEST_F(BuiltinOutput, AssertStopsOnZeroWithTheEscapedMessage)
{
    const AssertCase cases[] = {
        {"true value", "Assert(1); Assert(-3, \"never\"); return 5;", nullptr},
        {"double converts to int", "Assert(0.5 + 0.6); return 5;", nullptr},
        {"zero with a message", "Assert(0, \"a<b & c>d\"); return 5;", "Assertion Failed: a&lt;b &amp; c&gt;d</font>"},
        {"zero alone", "Assert(0); return 5;", "Assertion Failed: </font>"},
    };
    for (const AssertCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TemplateRun run = Run(c.source);
        ASSERT_EQ(run.compileResult, 0) << run.output.toStdString();
        if (!c.raw) {
            EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
            EXPECT_EQ(ResultText(), "5");
            continue;
        }
        EXPECT_EQ(run.startResult, -2);
        EXPECT_TRUE(RawLog().contains(QString::fromLatin1(c.raw))) << RawLog().toStdString();
        EXPECT_EQ(driver.compile.returnValue, nullptr);
    }
    // Templates assert as scripts do.
    const TemplateRun run = Run("Assert(0, \"in template\");", 0);
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(run.output.contains("Assertion Failed: in template")) << run.output.toStdString();
}

// Each request reaches the panel in the order of the run's own output, so a save holds what came before it only.
TEST_F(BuiltinOutput, PanelRequestsActInRunOrder)
{
    const QString path = dir.Path("out.txt");
    const TemplateRun run = Run(WithPath("Printf(\"one\\n\"); OutputPaneClear(); Printf(\"two \\x7A\\n\"); "
                                         "OutputPaneCopy(); int r = OutputPaneSave(\"%1\"); Printf(\"three\\n\"); "
                                         "return r;",
                                         path));
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "0");
    EXPECT_EQ(driver.receiver.panelClears, 1);
    ASSERT_EQ(driver.receiver.copiedTexts.size(), 1);
    EXPECT_FALSE(driver.receiver.copiedTexts[0].contains("one"));
    EXPECT_TRUE(driver.receiver.copiedTexts[0].endsWith("two z\n")) << driver.receiver.copiedTexts[0].toStdString();
    EXPECT_EQ(ReadAll(path), driver.receiver.copiedTexts[0].toUtf8());
    EXPECT_TRUE(driver.receiver.output.GetText().contains("two z\nthree\n"));
    EXPECT_EQ(driver.receiver.savedFiles, QStringList{path});
}

// From the interpreter thread each request waits until the main thread has carried it out, and a save's result is
// there when the call returns.
TEST_F(BuiltinOutput, PanelRequestsWaitForTheMainThread)
{
    const QString path = dir.Path("worker.txt");
    TemplateRunOptions options;
    options.isScript = 1;
    options.run = false;
    const TemplateRun compiled =
        driver.Run(QByteArray::fromStdString(WithPath("OutputPaneClear(); TestProbe(); OutputPaneCopy(); TestProbe(); "
                                                      "return OutputPaneSave(\"%1\");",
                                                      path)),
                   options);
    ASSERT_EQ(compiled.compileResult, 0) << compiled.output.toStdString();
    std::vector<std::pair<int, qsizetype>> seen;
    RTestCompile::probe = [&](RTestCompile*, _node*, RList*) {
        seen.emplace_back(driver.receiver.panelClears, driver.receiver.copiedTexts.size());
        return RVariant(4, 0);
    };
    std::atomic<bool> done{false};
    int result = 0;
    std::thread worker([&] {
        result = driver.compile.Start();
        done = true;
    });
    while (!done)
        TurnEvents(10);
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen, (std::vector<std::pair<int, qsizetype>>{{1, 0}, {1, 1}}));
    EXPECT_EQ(ResultText(), "0");
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(BuiltinOutput, SaveIntoAMissingFolderReturnsMinusOneAndTheRunGoesOn)
{
    const QString path = dir.Path("missing/out.txt");
    const TemplateRun run = Run(WithPath("Printf(\"x\"); int r = OutputPaneSave(\"%1\"); return r * 10;", path));
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "-10");
    EXPECT_FALSE(QFile::exists(path));
}

// A name with non-ASCII letters arrives as its UTF-8 bytes read back.
TEST_F(BuiltinOutput, SaveNameIsUtf8)
{
    const QString path = dir.Path(QString::fromUtf8("r\xC3\xA9sultat.txt"));
    const TemplateRun run = Run(WithPath("Printf(\"\\xC3\\xA9t\\xC3\\xA9\"); return OutputPaneSave(\"%1\");", path));
    ASSERT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(ResultText(), "0");
    EXPECT_TRUE(ReadAll(path).endsWith("\xC3\xA9t\xC3\xA9"));
}

// Saving the panel writes a file of its own: a template asks for the write permission even when it only works on
// its own document, and a refusal ends the run before anything is written.
TEST_F(BuiltinOutput, SaveInATemplateAsksForWritePermission)
{
    RSettings* savedSettings = gSettings;
    RSettings settings = *gSettings;
    gSettings = &settings;
    gSuppressErrors = false;
    struct Restore
    {
        RSettings* saved;
        ~Restore()
        {
            gSuppressErrors = true;
            gSettings = saved;
        }
    } restore{savedSettings};

    const QString denied = dir.Path("denied.txt");
    driver.receiver.answers = {{kDeny, 0}};
    TemplateRun run = Run(WithPath("OutputPaneSave(\"%1\");", denied), 0);
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(run.output.contains("Function 'OutputPaneSave' does not have permission to write to files in this "
                                    "template."))
        << run.output.toStdString();
    ASSERT_EQ(driver.receiver.boxes.size(), 1u);
    EXPECT_TRUE(driver.receiver.boxes[0].text.contains("write to another file in the function 'OutputPaneSave'"));
    EXPECT_TRUE(driver.receiver.savedFiles.isEmpty());
    EXPECT_FALSE(QFile::exists(denied));

    const QString allowed = dir.Path("allowed.txt");
    driver.receiver.answers = {{kAllow, 0}};
    run = Run(WithPath("Printf(\"t\"); local int r = OutputPaneSave(\"%1\");", allowed), 0);
    EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_TRUE(QFile::exists(allowed));
}

TEST(BuiltinOutputText, KeepsPlainTextAndSavesItWhole)
{
    TestDir dir;
    ROutputText text;
    text.Append("<b>bold</b> &lt;tag&gt;\n", 1);
    text.Append("<plain>", 0);
    EXPECT_EQ(text.GetText(), "bold <tag>\n<plain>");

    const QString path = dir.Write("old.txt", "old contents");
    ASSERT_EQ(text.Save(path), 0);
    EXPECT_EQ(ReadAll(path), QByteArray("bold <tag>\n<plain>"));
    // No byte-order mark, the text as UTF-8.
    text.Clear();
    text.Append(QString::fromUtf8("\xE2\x82\xAC"), 0);
    ASSERT_EQ(text.Save(path), 0);
    EXPECT_EQ(ReadAll(path), QByteArray("\xE2\x82\xAC"));
    EXPECT_EQ(text.Save(dir.Path("none/x.txt")), -1);
}

TEST(BuiltinOutputText, MarkupLineBreaksBecomeLines)
{
    ROutputText text;
    text.Append("Executing script 'a.zsc'...<br>", 1);
    text.Append("first<br>\n", 1);
    text.Append("<br>", 0);
    EXPECT_EQ(text.GetText(), "Executing script 'a.zsc'...\nfirst\n<br>");
}

// A run that prints without end keeps at most the run limit in the panel and says once that the rest is left out;
// the echo of a headless run still gets every character, and the next run starts a limit of its own.
TEST(HostileTemplateOutput, ARunKeepsItsLimitInThePanelAndEchoesEverything)
{
    const QString note = QStringLiteral("Output limit reached: this run wrote more than 16777216 characters; the rest "
                                        "is not shown.\n");
    const struct
    {
        const char* what;
        QString piece;
        qsizetype pieces;
        qsizetype kept; // characters of the run kept before the note
    } cases[] = {
        {"lines: whole lines are kept", QString(1023, QLatin1Char('x')) + QLatin1Char('\n'),
         ROutputText::kRunLimit / 1024 + 50, ROutputText::kRunLimit},
        {"lines that do not fill it exactly", QString(999, QLatin1Char('y')) + QLatin1Char('\n'),
         ROutputText::kRunLimit / 1000 + 50, ROutputText::kRunLimit / 1000 * 1000},
        {"one text longer than the limit", QString(ROutputText::kRunLimit + 1, QLatin1Char('z')), 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FILE* echo = std::tmpfile();
        ASSERT_NE(echo, nullptr);
        ROutputText text;
        text.SetEcho(echo);
        text.Append(QStringLiteral("start\n"), 0);
        text.StartRun();
        for (qsizetype i = 0; i < c.pieces; ++i)
            text.Append(c.piece, 0);
        const QString& kept = text.GetText();
        EXPECT_EQ(kept.size(), 6 + c.kept + note.size());
        EXPECT_TRUE(kept.startsWith(QStringLiteral("start\n"))) << kept.left(20).toStdString();
        EXPECT_TRUE(kept.endsWith(note)) << kept.right(200).toStdString();
        EXPECT_EQ(kept.count(QStringLiteral("Output limit reached")), 1);
        EXPECT_EQ(long(std::ftell(echo)), long(6 + c.piece.size() * c.pieces));

        text.StartRun();
        text.Append(QStringLiteral("next run\n"), 0);
        EXPECT_TRUE(text.GetText().endsWith(note + QStringLiteral("next run\n")));
        text.Clear();
        text.Append(QStringLiteral("after clearing"), 0);
        EXPECT_EQ(text.GetText(), QStringLiteral("after clearing"));
        std::fclose(echo);
    }
}

// A status bar with the main window's hold rules: a held message or a warning keeps the bar for 2000 ms, during which
// a normal message is not shown.
class HoldingStatusBar : public FakeStatusWindow
{
public:
    void ShowStatusMessage(const QString& text, int hold) override
    {
        FakeStatusWindow::ShowStatusMessage(text, hold);
        holds << hold;
        if (R_GetTime() < heldUntil)
            return;
        shown = text;
        if (hold)
            heldUntil = R_GetTime() + 2000;
    }
    void ShowStatusWarning(const QString& text, int holdMs, int wait) override
    {
        FakeStatusWindow::ShowStatusWarning(text, holdMs, wait);
        warningHolds << holdMs;
        shown = text;
        heldUntil = R_GetTime() + (holdMs < 0 ? 2000 : holdMs);
    }

    QString shown;
    Ruint64 heldUntil = 0;
    QList<int> holds;
    QList<int> warningHolds;
};

TEST_F(BuiltinOutput, WarningHoldsTheBarAndStatusMessagesWaitBehindIt)
{
    HoldingStatusBar bar;
    RMainWindowLink* saved = R_GetMainWindowLink();
    R_SetMainWindowLink(&bar);
    TemplateRun run = Run("Warning(\"bad %d\", 7); StatusMessage(\"fine %s\", \"now\");");
    EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(bar.statusWarnings, QStringList{"bad 7"});
    EXPECT_EQ(bar.warningHolds, QList<int>{-1});
    EXPECT_EQ(bar.statusMessages.last(), "fine now");
    EXPECT_EQ(bar.shown, "bad 7");

    bar.heldUntil = 0;
    run = Run("StatusMessage(\"first\"); StatusMessage(\"second\");", 0);
    EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
    EXPECT_EQ(bar.shown, "first");
    EXPECT_EQ(bar.holds.mid(bar.holds.size() - 2), (QList<int>{1, 1}));
    R_SetMainWindowLink(saved);

    // Format errors are those of the formatting engine.
    run = Run("Warning(\"%d %d\", 1);");
    EXPECT_EQ(run.startResult, -2);
    EXPECT_TRUE(run.output.contains("Function 'Warning' requires 3 arguments, but 2 were received."))
        << run.output.toStdString();
}

// A long pause lets the thread's queued events run first; a short one does not.
TEST_F(BuiltinOutput, SleepProcessesPendingEventsOnlyBeforeALongPause)
{
    struct SleepCase
    {
        const char* source;
        bool eventsRan;
    };
    const SleepCase cases[] = {{"Sleep(0); Sleep(-5); TestProbe();", false},
                               {"Sleep(1000); TestProbe();", false},
                               {"Sleep(1500); TestProbe();", true}};
    for (const SleepCase& c : cases) {
        SCOPED_TRACE(c.source);
        bool posted = false;
        QTimer::singleShot(0, [&posted] { posted = true; });
        bool seenInRun = false;
        RTestCompile::probe = [&](RTestCompile*, _node*, RList*) {
            seenInRun = posted;
            return RVariant(4, 0);
        };
        const Ruint64 before = R_GetTime();
        const TemplateRun run = Run(c.source);
        EXPECT_EQ(run.startResult, 0) << run.output.toStdString();
        EXPECT_EQ(seenInRun, c.eventsRan);
        // The pause itself happened (a lower bound only).
        if (c.eventsRan) {
            EXPECT_GE(R_GetTime() - before, 1500u);
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(posted);
    }
}

} // namespace
