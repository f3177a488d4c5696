// The find built-ins in the program itself: a headless batch run that counts, lists files with hits and lists a
// folder, checked against grep and ls; and a script that replaces in a window, saved and undone by keys.

#include "ChildSandbox.h"
#include "realwindow/ProgramUnderX.h"

#include <QProcess>
#include <QStringList>

namespace {

// A tool's standard output, run in folder.
QString Shell(const QString& command, const QString& folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    EXPECT_TRUE(process.waitForFinished(60000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList SortedLines(const QString& text)
{
    QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

TEST(ScriptFindProgram, CountsFilesAndListingMatchGrepAndLs)
{
    ChildSandbox box;
    QByteArray data;
    for (int i = 0; i < 3000; ++i)
        data += (i % 3 == 0 ? "line with Needle " : "plain line ") + QByteArray::number(i) + "\n";
    box.Write(QStringLiteral("data.txt"), data);
    const QString tree = box.Work(QStringLiteral("tree"));
    QDir().mkpath(tree + QStringLiteral("/sub/deeper"));
    box.Write(QStringLiteral("tree/a.txt"), "Needle");
    box.Write(QStringLiteral("tree/b.bin"), QByteArray(100000, 'x') + "Needle");
    box.Write(QStringLiteral("tree/c.txt"), "no hit");
    box.Write(QStringLiteral("tree/sub/d.txt"), "..Needle..Needle");
    box.Write(QStringLiteral("tree/sub/deeper/e.txt"), "needle in lower case");
    box.Write(QStringLiteral("count.zsc"),
              "TFindResults r = FindAll(\"Needle\");\n"
              "Printf(\"count=%d\\n\", r.count);\n"
              "TFindInFilesResults f = FindInFiles(\"Needle\", \"tree\", \"*\");\n"
              "int i;\n"
              "for (i = 0; i < f.count; i++) Printf(\"hit=%s\\n\", f.file[i].filename);\n"
              "TFileList l = FindFiles(\"tree\", \"*\");\n"
              "for (i = 0; i < l.filecount; i++) Printf(\"ls=%s\\n\", l.file[i].filename);\n"
              "for (i = 0; i < l.dircount; i++) Printf(\"ls=%s\\n\", l.dir[i].dirname);\n"
              "OutputPaneSave(GetArg(0));\n");
    const QString saved = box.Work(QStringLiteral("out.txt"));

    const ChildRun run = box.Run({QStringLiteral("-noui"), QStringLiteral("data.txt"),
                                  QStringLiteral("-script:count.zsc:(") + saved + QStringLiteral(")")});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile out(saved);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << run.err.toStdString();
    QStringList counts, hits, listing;
    for (const QString& line : QString::fromUtf8(out.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("count=")))
            counts << line.mid(6);
        else if (line.startsWith(QStringLiteral("hit=")))
            hits << line.mid(4);
        else if (line.startsWith(QStringLiteral("ls=")))
            listing << line.mid(3);
    }
    hits.sort();
    listing.sort();
    const QString work = box.Work(QString());
    EXPECT_EQ(counts, QStringList{Shell(QStringLiteral("grep -o -F Needle data.txt | wc -l"), work).trimmed()});
    // The folder is given relative to the work folder, as to grep and ls.
    EXPECT_EQ(hits, SortedLines(Shell(QStringLiteral("grep -rlF Needle tree"), work)));
    EXPECT_EQ(listing, SortedLines(Shell(QStringLiteral("ls tree"), work)));
}

using ScriptFindXvfb = realwindow::ProgramUnderX;

TEST_F(ScriptFindXvfb, AScriptReplacesThenKeysSaveAndUndo)
{
    using namespace realwindow;
    ChildGuard serverGuard{fServer};
    ChildGuard programGuard{fProgram};
    QByteArray original;
    for (int i = 0; i < 500; ++i)
        original += "row " + QByteArray::number(i) + (i % 4 == 0 ? " Needle Needle\n" : " plain\n");
    const QString data = Work(QStringLiteral("data.txt"));
    {
        QFile file(data);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
        QFile script(Work(QStringLiteral("replace.zsc")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("int n = ReplaceAll(\"Needle\", \"Pin\");\nPrintf(\"replaced=%d\\n\", n);\n");
    }
    QProcess sed;
    sed.start(QStringLiteral("sed"), {QStringLiteral("s/Needle/Pin/g"), data});
    ASSERT_TRUE(sed.waitForFinished(60000));
    const QByteArray replaced = sed.readAllStandardOutput();
    ASSERT_NE(replaced, original);

    const QString display = StartServer();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb did not report its display";
    StartProgram(display,
                 {QStringLiteral("-debug"), QStringLiteral("data.txt"), QStringLiteral("-script:replace.zsc")});
    ASSERT_TRUE(WaitForOutput("Finished Startup", kStartMs))
        << fOut.toStdString() << fProgram.readAllStandardError().toStdString();
    const QString title = QStringLiteral("Zyq Editor - ") + data;
    ASSERT_TRUE(WaitFor(
        [&] {
            return FindWindow(display, title) || FindWindow(display, title + QStringLiteral(" *")) ||
                   FindWindow(display, title + QStringLiteral("*"));
        },
        kStartMs))
        << "no window titled " << title.toStdString();
    ASSERT_EQ(
        Tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), fWindowId}, display),
        QString());
    // The script runs once the window is up: save until its replacements are on disk.
    EXPECT_TRUE(WaitFor(
        [&] {
            Keys(display, {QStringLiteral("ctrl+s")});
            return ReadFile(data) == replaced;
        },
        kStartMs))
        << ReadFile(data).left(80).data() << ProgramReport();
    Keys(display, {QStringLiteral("ctrl+z"), QStringLiteral("ctrl+s")});
    EXPECT_TRUE(WaitFor([&] { return ReadFile(data) == original; }, kStepMs)) << ReadFile(data).left(80).data();
    fProgram.terminate();
    EXPECT_TRUE(fProgram.waitForFinished(kStepMs));
}

} // namespace
