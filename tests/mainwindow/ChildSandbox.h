#pragma once

// The program run as a child with home, configuration, data, cache and temporary folders of its own, a work folder
// it starts in, and no display: what it prints, how it ends, and what it leaves behind.

#include "BuildPaths.h"
#include "EarlierRun.h"
#include "InstallMarker.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

struct ChildRun
{
    bool finished = false;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QString out;
    QString err;

    QStringList OutLines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

class ChildSandbox
{
public:
    // Generous: the sanitizer build of the program starts slowly on a loaded machine.
    static constexpr int kDeadlineMs = 120000;

    ChildSandbox()
    {
        for (const char* folder : {"home", "config", "data", "cache", "tmp", "work"})
            QDir().mkpath(fDir.filePath(QLatin1String(folder)));
        // Installed already: the child starts without the installation dialog.
        testinstall::WriteInstallMarker(Folder("data"));
    }

    QString Root() const { return fDir.path(); }
    QString Folder(const char* name) const { return fDir.filePath(QLatin1String(name)); }
    QString Work(const QString& name) const { return fDir.filePath(QStringLiteral("work/") + name); }

    QString Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Work(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
        return file.fileName();
    }

    // Every file below the sandbox with its bytes; folders do not count.
    QMap<QString, QByteArray> Files() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(Root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            files.insert(path.mid(Root().size()), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
        }
        return files;
    }

    // Lets another user into every folder of the sandbox.
    void OpenToEveryone() const
    {
        QDirIterator it(Root(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QFile::setPermissions(Root(), QFileDevice::Permissions(0x7777));
        while (it.hasNext())
            QFile::setPermissions(it.next(), QFileDevice::Permissions(0x7777));
    }

    // Runs the program in the work folder on the given platform (none: no display at all). With asNobody it runs as
    // uid and gid 65534, which only a root test process can do.
    ChildRun Run(QStringList arguments, const QString& platform = QString(), bool asNobody = false) const
    {
        QString program = buildpaths::Program();
        if (asNobody) {
            // Otherwise the child dies in the loader with a bare "Permission denied" that names no folder.
            for (const QString& target : {program, QStringLiteral("/usr/lib")}) {
                const QString locked = ClosedToOthers(target);
                EXPECT_TRUE(locked.isEmpty()) << "another user cannot pass through " << locked.toStdString();
            }
            arguments = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                    QStringLiteral("--clear-groups"), QStringLiteral("--"), program} +
                        arguments;
            program = QStringLiteral("setpriv");
        }
        QProcess process;
        Prepare(process, platform);
        process.start(program, arguments);
        return Finish(process);
    }

    // The first of the folders above path that other users cannot pass through, with its mode; empty if none.
    static QString ClosedToOthers(const QString& path)
    {
        QString folder = QFileInfo(path).absolutePath();
        QStringList chain{folder};
        while (folder != QLatin1String("/")) {
            folder = QFileInfo(folder).absolutePath();
            chain.prepend(folder);
        }
        for (const QString& each : chain) {
            struct stat info = {};
            if (::stat(QFile::encodeName(each).constData(), &info) != 0 || !(info.st_mode & S_IXOTH))
                return each + QStringLiteral(" (mode ") + QString::number(info.st_mode & 07777, 8) + u')';
        }
        return QString();
    }

    // Runs a bash command line in the work folder, with the program's path in $ZYQ.
    ChildRun RunShell(const QString& command) const
    {
        QProcess process;
        Prepare(process, QString());
        process.start(QStringLiteral("bash"), {QStringLiteral("-c"), command});
        return Finish(process);
    }

    // The child's sandboxed environment and work folder, for a caller that drives the process itself.
    void Prepare(QProcess& process, const QString& platform) const
    {
        QProcessEnvironment env = Environment(platform);
        env.insert(QStringLiteral("ZYQ"), buildpaths::Program());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(Work(QString()));
    }

    static ChildRun Finish(QProcess& process)
    {
        ChildRun run;
        run.finished = process.waitForFinished(kDeadlineMs);
        if (!run.finished) {
            process.kill();
            process.waitForFinished();
        }
        run.exitStatus = process.exitStatus();
        run.exitCode = process.exitCode();
        run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

    // The environment of a run: the sandbox's folders, the platform given (none: no display at all). A run with a
    // window is a later start, after the earlier run that the first such run brings (see EarlierRun.h), unless
    // the sandbox asked for a true first start.
    QProcessEnvironment Environment(const QString& platform = QString()) const
    {
        if (!platform.isEmpty() && !fFirstStart && !fEarlierRunDone) {
            fEarlierRunDone = true;
            const std::string failure = earlierrun::Write(Environment());
            EXPECT_TRUE(failure.empty()) << failure;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_STATE_HOME"})
            env.remove(QLatin1String(name));
        if (!platform.isEmpty())
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("HOME"), Folder("home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Folder("config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), Folder("data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), Folder("cache"));
        env.insert(QStringLiteral("TMPDIR"), Folder("tmp"));
        return env;
    }

    // Set before the first run with a window by a test of the first start itself.
    bool fFirstStart = false;

private:
    QTemporaryDir fDir;
    mutable bool fEarlierRunDone = false;
};
