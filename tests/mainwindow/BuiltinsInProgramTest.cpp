// The document, text-line and clipboard built-ins in the built program, run without a window ("-noui") as a child
// in a sandbox: a script opens the file the program was given, copies from it through a chosen clipboard, creates
// a document, writes what it learnt and saves it, then edits the lines of a text file and saves that in place.

#include "ChildSandbox.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray ReadOrMissing(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

const char* const kScript = R"(int own = FileOpen("s.bin");
int again = FileCount();
SetClipboardIndex(1);
SetSelection(2, 3);
CopyToClipboard();
string copied = GetClipboardString();
int slot = GetClipboardIndex();
int text = FileOpen("t.txt");
int64 lines = TextGetNumLines();
string first;
TextReadLine(first, 0, 100, 0);
TextWriteLine("XY", 1, 0);
int textSaved = FileSave();
int made = FileNew();
string report;
SPrintf(report, "own=%d count=%d slot=%d copied=%s text=%d lines=%Ld first=%s saved=%d made=%d missing=%d\n",
        own, again, slot, copied, text, lines, first, textSaved, made, FileOpen("missing.bin"));
WriteString(0, report);
Exit(FileSave(GetArg(0)) == 0 ? 5 : 6);
)";

} // namespace

TEST(BuiltinsInProgram, AScriptOpensCopiesCreatesEditsLinesAndSaves)
{
    ChildSandbox box;
    const QString data = box.Write(QStringLiteral("s.bin"), "ABCDEFGH");
    const QString text = box.Write(QStringLiteral("t.txt"), "one\ntwo\nthree\n");
    box.Write(QStringLiteral("files.zsc"), kScript);
    const QString out = box.Work(QStringLiteral("out.txt"));

    const ChildRun run = box.Run({QStringLiteral("-noui"), QStringLiteral("s.bin"),
                                  QStringLiteral("-script:files.zsc:(") + out + QLatin1Char(')')});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitStatus, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 5) << run.err.toStdString();
    EXPECT_EQ(ReadOrMissing(out).toStdString(),
              "own=0 count=1 slot=1 copied=CDE text=1 lines=4 first=one saved=0 made=2 missing=-1\n")
        << run.err.toStdString();
    EXPECT_EQ(ReadOrMissing(text).toStdString(), "one\nXY\nthree\n");
    EXPECT_EQ(ReadOrMissing(data).toStdString(), "ABCDEFGH") << "a copy changes nothing";
}
