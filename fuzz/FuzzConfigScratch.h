#pragma once

#include "RAppGlobals.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

// What the configuration's fuzz targets share: the abort that describes a broken contract, and the scratch folder
// their configurations read and write in, away from the real home, with messages suppressed.

[[noreturn]] inline void FuzzContractBroken(const char* reader, const char* what)
{
    std::fprintf(stderr, "%s contract broken: %s\n", reader, what);
    std::abort();
}

// The folders the configuration touches (documents, recovery) lie under one temporary folder; this is its "cfg"
// folder, with a trailing slash.
inline const QString& FuzzConfigScratchRoot()
{
    static QTemporaryDir root;
    static const bool prepared = [] {
        if (!root.isValid())
            FuzzContractBroken("fuzz target", "cannot create a scratch folder");
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            qputenv(name, QFile::encodeName(root.path()));
        gSuppressErrors = true;
        return true;
    }();
    static const QString path = prepared ? root.path() + QStringLiteral("/cfg/") : QString();
    return path;
}

// The whole file; aborts when there is none.
inline QByteArray FuzzLoadFile(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        FuzzContractBroken("fuzz target", "a write left no file");
    return file.readAll();
}
