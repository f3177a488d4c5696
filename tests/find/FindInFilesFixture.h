#pragma once

// A folder tree on disk searched by a real engine: files, sub-folders, links (one of them back up the tree) and a
// named pipe, and the tools that compare a run with grep.

#include "FindFixture.h"
#include "RFindRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

class FindInFilesFixture : public FindFixture
{
protected:
    void SetUp() override
    {
        FindFixture::SetUp();
        fRoot = fDir.Path(QStringLiteral("tree"));
        fFind.SetClock([this] { return fNow; });
    }

    // tree/x.bin, tree/y.txt, tree/a/b.bin, tree/a/sub/c.BIN, tree/link -> a, tree/a/sub/up -> tree, tree/pipe.bin
    // (a named pipe). Every file holds "MARK" except y.txt.
    void MakeTree()
    {
        QDir().mkpath(fRoot + QStringLiteral("/a/sub"));
        WriteFile(QStringLiteral("x.bin"), "..MARK..MARK");
        WriteFile(QStringLiteral("y.txt"), "nothing here\n");
        WriteFile(QStringLiteral("a/b.bin"), "MARK");
        WriteFile(QStringLiteral("a/sub/c.BIN"), "line one\nline MARK two\n");
        ASSERT_EQ(0, ::symlink(QFile::encodeName(fRoot + QStringLiteral("/a")).constData(),
                               QFile::encodeName(fRoot + QStringLiteral("/link")).constData()));
        ASSERT_EQ(0, ::symlink(QFile::encodeName(fRoot).constData(),
                               QFile::encodeName(fRoot + QStringLiteral("/a/sub/up")).constData()));
        ASSERT_EQ(0, ::mkfifo(QFile::encodeName(fRoot + QStringLiteral("/pipe.bin")).constData(), 0600));
    }

    QString WriteFile(const QString& relative, const QByteArray& bytes)
    {
        const QString path = fRoot + u'/' + relative;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    void StartFindInFiles(const QString& value, int type = RFind::kTypeText)
    {
        fFind.StartFind(nullptr, fOptions, value, nullptr, 0, type, 0, 1, 0, 0, nullptr);
    }

    void StartReplaceInFiles(const QString& value, const QString& replacement)
    {
        fFind.StartReplace(nullptr, fOptions, value, nullptr, 0, RFind::kTypeText, replacement, nullptr, 0,
                           RFind::kTypeText, 0, 1, 0, 0, nullptr);
    }

    // The real names of the files with a record, sorted; a name listed twice shows up twice.
    static QStringList RecordFiles(RFindRanges& ranges)
    {
        QStringList names;
        for (int i = 0; i < ranges.GetNumRecords(); ++i)
            names << QFileInfo(ranges.GetRecord(i)->fFileName).canonicalFilePath();
        names.sort();
        return names;
    }

    QStringList Canonical(const QStringList& relative) const
    {
        QStringList names;
        for (const QString& name : relative)
            names << QFileInfo(fRoot + u'/' + name).canonicalFilePath();
        names.sort();
        return names;
    }

    // grep's answer over the tree: files holding value, links not followed, devices and pipes skipped.
    QStringList GrepFiles(const QString& value) const
    {
        QProcess grep;
        grep.start(QStringLiteral("grep"),
                   {QStringLiteral("-rlF"), QStringLiteral("--devices=skip"), QStringLiteral("--"), value, fRoot});
        EXPECT_TRUE(grep.waitForFinished(60000));
        QStringList names;
        for (const QString& line : QString::fromUtf8(grep.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            names << QFileInfo(line).canonicalFilePath();
        names.sort();
        return names;
    }

    QString fRoot;
    Rint64 fNow = 0;
};
