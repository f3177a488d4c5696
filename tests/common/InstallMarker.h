#pragma once

#include "RApplication.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace testinstall {

// The program's configuration folder under a data home (XDG_DATA_HOME) it is started with.
inline QString ConfigDir(const QString& dataHome)
{
    return dataHome + QStringLiteral("/Glimtrax/Zyq Editor");
}

// Records the running version as installed, so that a program started with this data home goes straight to its
// main window instead of the installation dialog.
inline bool WriteInstallMarker(const QString& dataHome)
{
    const QString dir = ConfigDir(dataHome);
    if (!QDir().mkpath(dir))
        return false;
    QFile marker(dir + QStringLiteral("/ZyqEditor.installed"));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray line = QByteArray(RApplication::kVersion) + '\n';
    return marker.write(line) == line.size();
}

} // namespace testinstall
