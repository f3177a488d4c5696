#pragma once

// The viewer program run in a real X window: it saves its window as a PNG and lists where each row's address lies
// (four numbers, then the address text as drawn, with its trailing blank).

#include "BuildPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <vector>

namespace viewerrun {

struct RowPlace
{
    int x = 0, y = 0, width = 0, height = 0;
    QString text;
    QRect Rect() const { return QRect(x, y, width, height); }
};

// Where a grab is saved: ZYQ_GRAB_DIR when set, so that it stays to look at, else the test's own folder.
inline QString GrabPath(const QTemporaryDir& dir, const QString& name)
{
    QString grabDir = qEnvironmentVariable("ZYQ_GRAB_DIR");
    if (grabDir.isEmpty())
        grabDir = dir.path();
    EXPECT_TRUE(QDir().mkpath(grabDir));
    const QString png = grabDir + QLatin1Char('/') + name;
    QFile::remove(png);
    return png;
}

// Runs the viewer with these arguments to its successful end.
inline void RunViewer(const QStringList& arguments)
{
    QProcess viewer;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LSAN_OPTIONS"),
               QStringLiteral("suppressions=") + QString::fromUtf8(buildpaths::ViewerLeakSuppressions()));
    viewer.setProcessEnvironment(env);
    viewer.setProcessChannelMode(QProcess::ForwardedChannels);
    viewer.start(QString::fromUtf8(buildpaths::Viewer()), arguments);
    ASSERT_TRUE(viewer.waitForFinished(120000));
    ASSERT_EQ(viewer.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(viewer.exitCode(), 0);
}

// The rows the viewer listed, top first.
inline std::vector<RowPlace> ReadRows(const QString& name)
{
    std::vector<RowPlace> places;
    QFile list(name);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return places;
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const QStringList fields = line.split(QLatin1Char(' '));
        if (fields.size() < 5)
            continue;
        places.push_back({fields[0].toInt(), fields[1].toInt(), fields[2].toInt(), fields[3].toInt(),
                          line.section(QLatin1Char(' '), 4)});
    }
    return places;
}

} // namespace viewerrun
