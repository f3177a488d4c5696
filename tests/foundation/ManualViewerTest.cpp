// The help launcher against the real help viewer on a virtual X server of its own, over a small collection the test
// builds with qhelpgenerator: the page or entry a command asks for is the one the viewer shows (read from the state
// it saves when the user quits it), texts that would break a command apart stay one command, an unknown identifier
// shows nothing and no error, and a viewer that was closed starts again.

#include "BuildPaths.h"
#include "HelpViewerProbe.h"
#include "MessagesTestSupport.h"
#include "RHelp.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using namespace helpprobe;

const char kTitle[] = "Viewer Test Manual";

const QString kBase = QStringLiteral("qthelp://com.zyqeditor.manual/doc/html/");

const char kProject[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<QtHelpProject version="1.0">
  <namespace>com.zyqeditor.manual</namespace>
  <virtualFolder>doc</virtualFolder>
  <filterSection>
    <toc><section title="Start" ref="html/Introduction.htm"/></toc>
    <keywords><keyword name="ReadByte" id="ZyqEditor::ReadByte" ref="html/Other.htm#rb"/></keywords>
    <files><file>html/Introduction.htm</file><file>html/Find.htm</file><file>html/Other.htm</file></files>
  </filterSection>
</QtHelpProject>
)";

const char kCollectionProject[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<QHelpCollectionProject version="1.0">
  <assistant>
    <title>Viewer Test Manual</title>
    <startPage>qthelp://com.zyqeditor.manual/doc/html/Introduction.htm</startPage>
  </assistant>
  <docFiles>
    <generate><file><input>manual.qhp</input><output>ZyqEditor.qch</output></file></generate>
    <register><file>ZyqEditor.qch</file></register>
  </docFiles>
</QHelpCollectionProject>
)";

class ManualViewer : public MessagesFixture
{
protected:
    void SetUp() override
    {
        MessagesFixture::SetUp();
        RHelp::Deinitialize();
        for (const char* tool : {"Xvfb", "xdotool"})
            ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) << tool << " not found";
        ASSERT_TRUE(QFile::exists(QLatin1String(kSystemHelpViewer))) << "install assistant-qt6";
        ASSERT_FALSE(fServer.Display().isEmpty()) << "no virtual X server";

        for (const char* folder : {"src/html", "data", "config", "cache", "runtime", "program"})
            ASSERT_TRUE(QDir().mkpath(fDir.Path(QLatin1String(folder))));
        QFile::setPermissions(fDir.Path(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        fDir.Write(QStringLiteral("src/html/Introduction.htm"),
                   "<html><head><title>Start</title></head><body><h1>Start</h1></body></html>\n");
        fDir.Write(QStringLiteral("src/html/Find.htm"),
                   "<html><head><title>Find</title></head><body><h1>Find</h1><h2 id=\"opts\">Options</h2>"
                   "</body></html>\n");
        fDir.Write(QStringLiteral("src/html/Other.htm"),
                   "<html><head><title>Other</title></head><body><h1>Other</h1><h2 id=\"rb\">ReadByte</h2>"
                   "</body></html>\n");
        fDir.Write(QStringLiteral("src/manual.qhp"), kProject);
        fDir.Write(QStringLiteral("src/manual.qhcp"), kCollectionProject);
        fCollection = fDir.Path(QStringLiteral("program/ZyqEditor.qhc"));
        QProcess generator;
        generator.start(QString::fromUtf8(buildpaths::HelpCollectionGenerator()),
                        {fDir.Path(QStringLiteral("src/manual.qhcp")), QStringLiteral("-o"), fCollection});
        ASSERT_TRUE(generator.waitForFinished(60000));
        ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

        fEnvironment.Set("DISPLAY", fServer.Display());
        fEnvironment.Set("QT_QPA_PLATFORM", QStringLiteral("xcb"));
        fEnvironment.Set("XDG_DATA_HOME", fDir.Path(QStringLiteral("data")));
        fEnvironment.Set("XDG_CONFIG_HOME", fDir.Path(QStringLiteral("config")));
        fEnvironment.Set("XDG_CACHE_HOME", fDir.Path(QStringLiteral("cache")));
        fEnvironment.Set("XDG_RUNTIME_DIR", fDir.Path(QStringLiteral("runtime")));
        // No viewer in the program folder: the system's.
        RHelp::Initialize(fCollection, RHelp::FindViewer(fDir.Path(QStringLiteral("program"))));
    }

    void TearDown() override
    {
        RHelp::Deinitialize();
        fEnvironment.Restore();
        MessagesFixture::TearDown();
    }

    // The one viewer this process runs, once its window shows and it has taken every command written to it.
    qint64 ReadyViewer()
    {
        QList<qint64> viewers;
        const bool one = WaitUntil(
            [&] {
                viewers = ViewersOf(QCoreApplication::applicationPid());
                return viewers.size() == 1;
            },
            30000);
        EXPECT_TRUE(one) << viewers.size() << " viewers run";
        if (!one)
            return -1;
        const qint64 pid = viewers.first();
        EXPECT_TRUE(WaitUntil([&] { return Windows(fServer.Display(), QLatin1String(kTitle)).size() == 1; }, 30000))
            << "the viewer's window did not show";
        EXPECT_TRUE(WaitUntil([&] { return UnreadInput(pid) == 0; }, 30000)) << "the viewer left its commands";
        const QStringList windows = Windows(fServer.Display(), QLatin1String(kTitle));
        EXPECT_TRUE(!windows.isEmpty() && Settled(fServer.Display(), windows.first())) << "the viewer kept drawing";
        return pid;
    }

    // Quits the viewer as its user would and returns the page it saved as shown.
    QString QuitAndReadShown(qint64 pid)
    {
        const QStringList windows = Windows(fServer.Display(), QLatin1String(kTitle));
        if (pid < 0 || windows.isEmpty())
            return QStringLiteral("(no viewer)");
        EXPECT_TRUE(QuitViewer(fServer.Display(), windows.first(), pid)) << "the viewer did not quit";
        return LastShownPages(fDir.Path(QStringLiteral("data")), QStringLiteral("ZyqEditor.qhc"));
    }

    XServer fServer;
    TestDir fDir;
    QString fCollection;
    ViewerEnvironment fEnvironment;
};

} // namespace

TEST_F(ManualViewer, PagesAndEntriesShowAndAClosedViewerStartsAgain)
{
    BoxCloser closer;
    // One command at a time: the viewer reads its input in blocks and acts on the first line of each only once
    // the next block comes.
    RHelp::ShowContents();
    const qint64 first = ReadyViewer();
    RHelp::ShowTopic("Find", "opts");
    ASSERT_EQ(ReadyViewer(), first);
    EXPECT_EQ(QuitAndReadShown(first).toStdString(), (kBase + QStringLiteral("Find.htm#opts")).toStdString());

    // Closed by its user; the next command starts it again, and an entry's identifier leads to its anchor.
    RHelp::ShowID("ReadByte");
    const qint64 second = ReadyViewer();
    EXPECT_NE(second, first);
    EXPECT_EQ(QuitAndReadShown(second).toStdString(), (kBase + QStringLiteral("Other.htm#rb")).toStdString());
    EXPECT_TRUE(closer.seen.empty());
}

TEST_F(ManualViewer, UnknownIdentifierShowsNothingAndNoError)
{
    BoxCloser closer;
    RHelp::ShowTopic("Find", nullptr);
    const qint64 pid = ReadyViewer();
    RHelp::ShowID("NoSuchFunction");
    ASSERT_EQ(ReadyViewer(), pid);
    EXPECT_EQ(QuitAndReadShown(pid).toStdString(), (kBase + QStringLiteral("Find.htm")).toStdString());
    EXPECT_TRUE(closer.seen.empty());
}

TEST_F(ManualViewer, TextsThatWouldBreakACommandStayOneCommand)
{
    BoxCloser closer;
    const QByteArray other = (kBase + QStringLiteral("Other.htm")).toUtf8();
    // A line break ends a command and ";" separates two: either would let the text run a command of its own.
    const QByteArray anchor = "x;setSource " + other + "\x01";
    RHelp::ShowTopic("Introduction", anchor.constData());
    const qint64 pid = ReadyViewer();
    const QByteArray page = "Find\nsetSource " + other;
    RHelp::ShowTopic(page.constData(), nullptr);
    ASSERT_EQ(ReadyViewer(), pid);
    const QString shown = QuitAndReadShown(pid);
    // The viewer's not-found page for the one garbled address, not the page a second command would have shown.
    EXPECT_NE(shown, QString::fromUtf8(other));
    EXPECT_TRUE(shown.startsWith(kBase + QStringLiteral("FindsetSource "))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QLatin1Char('\x01')));
    EXPECT_TRUE(closer.seen.empty());
}
