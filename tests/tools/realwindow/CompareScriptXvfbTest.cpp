// The built program in a real X window, started on two files and a script that compares them with the Compare
// built-in: the Output panel holds the records, and the documents keep no comparison colours (the script's
// comparison is its own).

#include "ProgramUnderX.h"

#include <QRandomGenerator>

namespace {

using namespace realwindow;

class CompareScriptXvfb : public ProgramUnderX
{
};

} // namespace

TEST_F(CompareScriptXvfb, ScriptPrintsTheRecordsOfTwoOpenDocuments)
{
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    QByteArray a(4000, '\0');
    QRandomGenerator random(7);
    for (char& c : a)
        c = char(random.bounded(256));
    QByteArray b = a;
    b.insert(1000, QByteArray::fromHex("F1F2F3F4F5"));
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("a.bin")), a));
    ASSERT_TRUE(RealWindow::WriteFile(Work(QStringLiteral("b.bin")), b));
    const QString saved = Work(QStringLiteral("output.txt"));
    // The two files are the first two of the program's file list, in the order they were opened.
    ASSERT_TRUE(RealWindow::WriteFile(
        Work(QStringLiteral("compare.zsc")),
        "int i;\n"
        "local TCompareResults r = Compare(COMPARE_SYNCHRONIZE, 0, 1);\n"
        "Printf(\"count %d\\n\", r.count);\n"
        "for (i = 0; i < r.count; i++)\n"
        "    Printf(\"record %d: %d %Ld %Ld %Ld %Ld\\n\", i, r.record[i].type, r.record[i].startA,\n"
        "           r.record[i].sizeA, r.record[i].startB, r.record[i].sizeB);\n"
        "OutputPaneSave(GetArg(0));\n"));

    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    StartProgram(display, {QStringLiteral("-debug"), QStringLiteral("a.bin"), QStringLiteral("b.bin"),
                           QStringLiteral("-script:compare.zsc:(%1)").arg(saved)});
    const QByteArray expected = "count 3\n"
                                "record 0: 0 0 1000 0 1000\n"
                                "record 1: 3 1000 0 1000 5\n"
                                "record 2: 0 1000 3000 1005 3000\n";
    QByteArray text;
    WaitFor(
        [&] {
            text = ReadFile(saved);
            return text.contains(expected) || fProgram.state() == QProcess::NotRunning;
        },
        kStartMs);
    EXPECT_TRUE(text.contains(expected)) << text.toStdString() << "\n" << ProgramReport();

    // No byte on the screen wears the Difference or Only In background, once the window with both documents shows.
    ASSERT_TRUE(WaitFor(
        [&] { return FindWindow(display, QStringLiteral("Zyq Editor - ") + Work(QStringLiteral("b.bin"))); }, kStartMs))
        << ShownTitles(display).toStdString();
    const QImage image = Shot(display, QStringLiteral("compare-script.png"));
    ASSERT_FALSE(image.isNull());
    int marked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
            marked += (pixel == 0xC0C0FF || pixel == 0xC0FFC0 || pixel == 0x40407F || pixel == 0x407F40) ? 1 : 0;
        }
    EXPECT_EQ(0, marked);
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}
