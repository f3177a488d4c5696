#include "RFileFactory.h"

#include "RFileProcess.h"
#include "RFileStore.h"
#include "RFileUnix.h"
#include "RFileUnixDrive.h"
#include "RProcess.h"

RFile* RFileFactory::NewFile(int type, int sourceKind)
{
    if (sourceKind == RFile::kDiskFile && (type == RFile::kUndoStore || type == RFile::kEditStore))
        return new RFileStore(type);
    if (sourceKind == RFile::kDiskFile)
        return new RFileUnix(type);
    if (sourceKind == RFile::kLogicalDrive || sourceKind == RFile::kPhysicalDrive)
        return new RFileUnixDrive(type);
    // A process document only where the platform can read process memory.
    if (sourceKind == RFile::kProcess) {
        RProcessSource* source = RProcess::GetSource();
        if (source && source->CanReadMemory())
            return new RFileProcess(type);
    }
    return nullptr;
}

int RFileFactory::DetermineFileSource(const QString& name, QString* bareName)
{
    if (bareName)
        bareName->clear();
    const int colon = name.indexOf(QLatin1Char(':'));
    if (colon < 7)
        return RFile::kDiskFile;
    static const QString drive = QStringLiteral("Drive ");
    static const QString physical = QStringLiteral("Physical Drive ");
    static const QString process = QStringLiteral("Process: ");
    if (name.startsWith(drive)) {
        if (bareName)
            *bareName = name.mid(drive.size(), colon - drive.size());
        return RFile::kLogicalDrive;
    }
    if (name.startsWith(physical)) {
        if (bareName)
            *bareName = name.mid(physical.size(), colon - physical.size());
        return RFile::kPhysicalDrive;
    }
    if (name.startsWith(process)) {
        const int open = name.lastIndexOf(QLatin1Char('('));
        const int close = name.lastIndexOf(QLatin1Char(')'));
        if (bareName && open >= 0 && close > open)
            *bareName = name.mid(open + 1, close - open - 1);
        return RFile::kProcess;
    }
    return RFile::kDiskFile;
}
