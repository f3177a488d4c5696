// The command line's "-import:" and "-project:", and the import type a file name tells.

#include "FormEdit.h"
#include "FormZyqEd.h"
#include "RImport.h"
#include "RImportNames.h"
#include "RMessages.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilMask.h"
#include "RUtilPath.h"

int TFormZyqEd::MatchImportType(const QString& fileName)
{
    const QString baseName = R_GetBaseName(fileName);
    for (int type = 3; type <= 7; ++type) {
        const QString entry = QLatin1String(gImportNames[type]);
        const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
        const qsizetype close = entry.indexOf(QLatin1Char(')'), open);
        if (open < 0 || close < 0)
            continue;
        // The filter's masks stand apart by blanks, the mask matcher's by ';'.
        const QString masks = entry.mid(open + 1, close - open - 1).replace(QLatin1Char(' '), QLatin1Char(';'));
        if (R_MatchMaskMultiple(masks, baseName, true, 1))
            return type;
    }
    return RImport::AutodetectType(fileName);
}

int TFormZyqEd::ImportFromCommandLine(const QString& value)
{
    Rint64 start = 0;
    Rint64 size = 0;
    const QString path = ParseFilePath(value, 0, start, size);
    const bool place = start > 0 || size > 0;
    if (!R_IsFilter(path)) {
        if (ImportFile(path, MatchImportType(path), 1, nullptr) < 0)
            return -1;
        if (place)
            ApplyCommandLinePosition(start, size);
        return 0;
    }
    const QStringList found = R_ScanDirectory(path, 0);
    if (found.isEmpty()) {
        R_ShowError(QStringLiteral("No import filenames matched the filter '") + path + QStringLiteral("'."));
        return -1;
    }
    const QString folder = R_GetPathName(path, true);
    for (const QString& name : found) {
        const QString file = folder + name;
        if (ImportFile(file, MatchImportType(file), 1, nullptr) >= 0 && place)
            ApplyCommandLinePosition(start, size);
    }
    return 0;
}

int TFormZyqEd::ProjectFromCommandLine(const QString& value)
{
    // A project has no position: a suffix is parsed off and dropped.
    Rint64 start = 0;
    Rint64 size = 0;
    return ProjectOpen(ParseFilePath(value, 0, start, size));
}
