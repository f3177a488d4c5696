#pragma once

#include <QString>
#include <vector>

// One entry of a project as find in files walks it: a file, a folder of the project (its children follow), or a
// folder on disk searched with its own masks and sub-folder flag.
struct RProjectRecord
{
    enum Kind : int
    {
        kFile = 0,
        kFolder = 1,
        kDirectory = 2
    };
    int kind = kFile;
    QString path;
    QString masks = QStringLiteral("*");
    int subdirectories = 1;
    std::vector<RProjectRecord> children;
};
