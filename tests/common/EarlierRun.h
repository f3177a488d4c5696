#pragma once

// A sandbox's folders as the program's first start leaves them (its configuration, the built-in templates and
// scripts it installed), written by the program's own code before the tests start the program there: that start is
// a later start, which shows no welcome wizard. A test of the first start itself leaves its sandbox without one.

#include "BuildPaths.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <string>

namespace earlierrun {

// Runs the earlier start with the folders of env (HOME, XDG_*, TMPDIR) on the X display given, where the window
// takes the place and layout that the program's own first start gives it there, or else offscreen on a screen of
// the size the real-window tests' servers have; nothing happens when a configuration is there already. The tool's
// output when it failed, else an empty text.
inline std::string Write(const QProcessEnvironment& folders, const QString& display = QString())
{
    QProcessEnvironment env = folders;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    if (display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") +
                                                          QString::fromUtf8(buildpaths::MainWindowTests()) +
                                                          QStringLiteral("/realwindow/earlier-run-screen.json"));
    } else {
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("strict_string_checks=0"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(QString::fromUtf8(buildpaths::EarlierRun()), {QString::fromUtf8(buildpaths::Program())});
    // Generous: the sanitizer build starts slowly on a loaded machine.
    const bool ended = run.waitForFinished(240000);
    if (!ended) {
        run.kill();
        run.waitForFinished();
    }
    if (ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0)
        return std::string();
    return "the earlier run " + std::string(ended ? "failed" : "did not end") + ": " +
           run.readAllStandardOutput().toStdString() + run.readAllStandardError().toStdString();
}

} // namespace earlierrun
