#pragma once

// The viewer program run in a real X window: it saves its window as a PNG and lists where each row's address lies
// (four numbers, then the address text as drawn, with its trailing blank).

#include "BuildPaths.h"
#include "RealWindow.h"

#include <QFile>
#include <QRect>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>
#include <vector>

namespace viewerrun {

using RealWindow::GrabPath;

struct RowPlace
{
    int x = 0, y = 0, width = 0, height = 0;
    QString text;
    QRect Rect() const { return QRect(x, y, width, height); }
};

// Runs the viewer with these arguments to its successful end.
inline void RunViewer(const QStringList& arguments)
{
    const QString failure = RealWindow::RunOnX(QString::fromUtf8(buildpaths::Viewer()), arguments,
                                               QString::fromUtf8(buildpaths::ViewerLeakSuppressions()));
    ASSERT_TRUE(failure.isEmpty()) << qPrintable(failure);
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
