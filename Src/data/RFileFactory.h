#pragma once

#include <QString>

class RFile;

// The one place where file objects are made.
class RFileFactory
{
public:
    RFileFactory() = delete;

    // An RFileUnix for source kind 0, an RFileUnixDrive for kinds 1 and 2, an RFileProcess for kind 3 when the
    // installed process source reads memory; else null.
    static RFile* NewFile(int type, int sourceKind);
    // 0 disk file, 1 logical drive ("Drive <name>:"), 2 physical drive ("Physical Drive <n>:"), 3 process
    // ("Process: <name> (<pid>)"); the bare drive name or pid goes to bareName when given.
    static int DetermineFileSource(const QString& name, QString* bareName = nullptr);
};
