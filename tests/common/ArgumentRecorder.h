#pragma once

// A program for tests that records what it got: one file per run in the folder's out/, with the folder it ran in
// on the first line when asked for, and one argument per line. A run's file appears whole or not at all.

#include "TestFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QThread>

class ArgumentRecorder
{
public:
    ArgumentRecorder(const TestDir& dir, const QString& scriptName, bool recordFolder) : fOut(dir.Path("out"))
    {
        QDir().mkpath(fOut);
        const QByteArray folder = recordFolder ? "pwd -P; " : "";
        fScript = dir.Write(scriptName, "#!/bin/sh\n"
                                        "f=\"$(dirname \"$0\")/out/$$\"\n"
                                        "{ " +
                                            folder +
                                            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$f.tmp\"\n"
                                            "mv \"$f.tmp\" \"$f.txt\"\n");
        QFile::setPermissions(fScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Script() const { return fScript; }

    QStringList Runs() const { return QDir(fOut).entryList({QStringLiteral("*.txt")}, QDir::Files); }

    // The lines of each finished run once count runs have finished; fewer when the deadline passed.
    QList<QStringList> WaitForRuns(int count) const
    {
        const QDeadlineTimer deadline(20000);
        while (Runs().size() < count && !deadline.hasExpired())
            QThread::msleep(5);
        QList<QStringList> runs;
        for (const QString& run : Runs())
            runs << QString::fromUtf8(ReadAll(fOut + QLatin1Char('/') + run))
                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return runs;
    }

private:
    QString fOut;
    QString fScript;
};
