// A run without a window ("-noui") shows its output panel's lines on standard output as they arrive; errors stay
// on standard error with the failing status, and a reader that stops early (| head -1) ends nothing badly.

#include "BuildPaths.h"
#include "ChildSandbox.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// -100 as the shell sees it.
constexpr int kFailedStatus = 156;

QByteArray Zeros(int size)
{
    return QByteArray(size, '\0');
}

bool SaysSomethingWentWrong(const QString& err)
{
    return err.contains(QLatin1String("AddressSanitizer")) || err.contains(QLatin1String("runtime error")) ||
           err.contains(QLatin1String("QObject::")) || err.contains(QLatin1String("Broken pipe"));
}

} // namespace

TEST(HeadlessOutput, TemplateAndScriptLinesGoToStdout)
{
    ChildSandbox box;
    box.Write(QStringLiteral("f.bin"), Zeros(64));
    box.Write(QStringLiteral("t.bt"), "Printf(\"x=%d\\n\", 5);\n");
    box.Write(QStringLiteral("s.zsc"), "Printf(\"size=%d\\n\", FileSize());\nPrintf(\"last\\n\");\n");

    const ChildRun run = box.Run({QStringLiteral("-noui"), QStringLiteral("f.bin"), QStringLiteral("-template:t.bt"),
                                  QStringLiteral("-script:s.zsc")});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.OutLines();
    const qsizetype x = lines.indexOf(QStringLiteral("x=5"));
    const qsizetype size = lines.indexOf(QStringLiteral("size=64"));
    EXPECT_GE(x, 0) << run.out.toStdString();
    EXPECT_GT(size, x) << run.out.toStdString();
    EXPECT_EQ(lines.indexOf(QStringLiteral("last")), size + 1) << run.out.toStdString();
    EXPECT_FALSE(SaysSomethingWentWrong(run.err)) << run.err.toStdString();
}

// A file for which the repository has a template to offer: without a window nobody could answer the offer, so the
// run goes on without asking.
TEST(HeadlessOutput, FileWithARepositoryTemplateRunsWithoutAnOffer)
{
    ChildSandbox box;
    box.Write(QStringLiteral("a.zip"), QByteArray("PK\x05\x06") + Zeros(18));
    box.Write(QStringLiteral("t.bt"), "Printf(\"size=%d\\n\", FileSize());\n");

    const ChildRun run = box.Run({QStringLiteral("-noui"), QStringLiteral("a.zip"), QStringLiteral("-template:t.bt")});
    ASSERT_TRUE(run.finished) << "the run waits on a dialog";
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.OutLines().contains(QStringLiteral("size=22"))) << run.out.toStdString();
    EXPECT_FALSE(SaysSomethingWentWrong(run.err)) << run.err.toStdString();
}

// The first line is on stdout while the script still waits for the test to let it go on.
TEST(HeadlessOutput, LinesArriveWhileTheRunGoesOn)
{
    ChildSandbox box;
    box.Write(QStringLiteral("f.bin"), Zeros(16));
    const QString go = box.Work(QStringLiteral("go"));
    box.Write(QStringLiteral("wait.zsc"), "Printf(\"first\\n\");\nwhile (!FileExists(\"" + go.toUtf8() +
                                              "\"))\n    Sleep(20);\nPrintf(\"second\\n\");\n");

    QProcess process;
    box.Prepare(process, QString());
    process.start(buildpaths::Program(),
                  {QStringLiteral("-noui"), QStringLiteral("f.bin"), QStringLiteral("-script:wait.zsc")});
    QByteArray seen;
    const QDeadlineTimer deadline(ChildSandbox::kDeadlineMs);
    while (!seen.contains("first\n") && !deadline.hasExpired() && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 1000)));
        seen += process.readAllStandardOutput();
    }
    EXPECT_TRUE(seen.contains("first\n")) << seen.toStdString();
    EXPECT_FALSE(seen.contains("second")) << seen.toStdString();
    {
        QFile flag(go);
        ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
    }
    const ChildRun run = ChildSandbox::Finish(process);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE((seen + run.out.toUtf8()).contains("second\n"));
}

TEST(HeadlessOutput, ReaderThatStopsEarlyEndsNothingBadly)
{
    ChildSandbox box;
    box.Write(QStringLiteral("f.bin"), Zeros(64));
    box.Write(QStringLiteral("t.bt"), "local int i;\nfor (i = 0; i < 20000; i++)\n    Printf(\"x=%d\\n\", i);\n");

    const ChildRun run =
        box.RunShell(QStringLiteral("\"$ZYQ\" -noui f.bin -template:t.bt | head -1; echo \"status=${PIPESTATUS[0]}\""));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    // The run's announcement is the panel's first line; head takes it and stops reading.
    const QStringList lines = run.OutLines();
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QLatin1String("Executing template"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("status=0")) << run.err.toStdString();
    EXPECT_FALSE(SaysSomethingWentWrong(run.err)) << run.err.toStdString();
}

TEST(HeadlessOutput, ErrorsStayOnStderrWithTheFailingStatus)
{
    ChildSandbox box;
    box.Write(QStringLiteral("f.bin"), Zeros(64));
    box.Write(QStringLiteral("bad.bt"), "Printf(\"before\\n\");\nuchar a[100];\n");

    const ChildRun run =
        box.Run({QStringLiteral("-noui"), QStringLiteral("f.bin"), QStringLiteral("-template:bad.bt")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, kFailedStatus) << run.err.toStdString();
    EXPECT_TRUE(run.OutLines().contains(QStringLiteral("before"))) << run.out.toStdString();
    EXPECT_FALSE(run.err.trimmed().isEmpty());
}
