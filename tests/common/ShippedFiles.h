#pragma once

// The templates and scripts the program ships, read from the catalogue of the source tree: a name's newest
// version is the last record that names it.

#include "BuildPaths.h"

#include <QFile>
#include <QString>
#include <QStringList>

namespace shipped {

// The path of the newest shipped version of the named file ("BMP.bt"), or an empty string when none is listed.
inline QString NewestPath(const QString& name)
{
    const QString folder = QString::fromUtf8(buildpaths::ShippedRepository());
    QFile records(folder + QStringLiteral("/records.txt"));
    if (!records.open(QIODevice::ReadOnly))
        return QString();
    QString version;
    for (const QByteArray& raw : records.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(raw).split(QLatin1Char('|'));
        if (fields.size() == 11 && !fields[0].startsWith(QLatin1Char('#')) && fields[2] == name)
            version = fields[3];
    }
    if (version.isEmpty())
        return QString();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return folder + QLatin1Char('/') + name.left(dot) + QStringLiteral(".v") + version + name.mid(dot);
}

// The file names of one kind ("template", "script") the catalogue lists, each once, in the order first listed.
inline QStringList Names(const QString& kind)
{
    QFile records(QString::fromUtf8(buildpaths::ShippedRepository()) + QStringLiteral("/records.txt"));
    QStringList names;
    if (!records.open(QIODevice::ReadOnly))
        return names;
    for (const QByteArray& raw : records.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(raw).split(QLatin1Char('|'));
        if (fields.size() == 11 && !fields[0].startsWith(QLatin1Char('#')) && fields[1] == kind &&
            !names.contains(fields[2]))
            names << fields[2];
    }
    return names;
}

inline QByteArray NewestSource(const QString& name)
{
    QFile file(NewestPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace shipped
