// The built program in a real X window, started on two files and a script that compares them with the Compare
// built-in: the Output panel holds the records, and the documents keep no comparison colours (the script's
// comparison is its own).

#include "BuildPaths.h"
#include "ChildSandbox.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

namespace {

bool WaitForFile(const QString& name, QProcess& process, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (QFile::exists(name) && QFile(name).size() > 0)
            return true;
        if (process.state() == QProcess::NotRunning)
            return false;
        process.waitForReadyRead(100);
    }
    return false;
}

} // namespace

TEST(CompareScriptXvfb, ScriptPrintsTheRecordsOfTwoOpenDocuments)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (run through ctest, which starts one)";
    ChildSandbox box;
    QByteArray a(4000, '\0');
    QRandomGenerator random(7);
    for (char& c : a)
        c = char(random.bounded(256));
    QByteArray b = a;
    b.insert(1000, QByteArray::fromHex("F1F2F3F4F5"));
    box.Write(QStringLiteral("a.bin"), a);
    box.Write(QStringLiteral("b.bin"), b);
    const QString saved = box.Work(QStringLiteral("output.txt"));
    // The two files are the first two of the program's file list, in the order they were opened.
    box.Write(QStringLiteral("compare.zsc"),
              "int i;\n"
              "local TCompareResults r = Compare(COMPARE_SYNCHRONIZE, 0, 1);\n"
              "Printf(\"count %d\\n\", r.count);\n"
              "for (i = 0; i < r.count; i++)\n"
              "    Printf(\"record %d: %d %Ld %Ld %Ld %Ld\\n\", i, r.record[i].type, r.record[i].startA,\n"
              "           r.record[i].sizeA, r.record[i].startB, r.record[i].sizeB);\n"
              "OutputPaneSave(GetArg(0));\n");

    QProcess program;
    box.Prepare(program, QStringLiteral("xcb"));
    QProcessEnvironment env = program.processEnvironment();
    env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    program.setProcessEnvironment(env);
    program.start(buildpaths::Program(), {QStringLiteral("a.bin"), QStringLiteral("b.bin"),
                                          QStringLiteral("-script:compare.zsc:(%1)").arg(saved)});
    ASSERT_TRUE(program.waitForStarted());
    const bool written = WaitForFile(saved, program, ChildSandbox::kDeadlineMs);
    QFile out(saved);
    const QString text = out.open(QIODevice::ReadOnly) ? QString::fromUtf8(out.readAll()) : QString();
    const QString expected = QStringLiteral("count 3\n"
                                            "record 0: 0 0 1000 0 1000\n"
                                            "record 1: 3 1000 0 1000 5\n"
                                            "record 2: 0 1000 3000 1005 3000\n");
    EXPECT_TRUE(written) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(text.contains(expected)) << text.toStdString();

    // No byte on the screen wears the Difference or Only In background.
    QThread::msleep(500);
    const QString shot = box.Work(QStringLiteral("screen.png"));
    QProcess grab;
    grab.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
    if (grab.waitForFinished(30000) && grab.exitCode() == 0) {
        const QImage image = QImage(shot).convertToFormat(QImage::Format_RGB32);
        int marked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
                marked += (pixel == 0xC0C0FF || pixel == 0xC0FFC0 || pixel == 0x40407F || pixel == 0x407F40) ? 1 : 0;
            }
        EXPECT_EQ(0, marked);
    }
    program.terminate();
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished();
    }
}
