#include "RCompile.h"
#include "RSettings.h"
#include "RUtilPath.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Regular files only: a device or FIFO would block or never end, a folder cannot be read as text.
QString RegularFile(const QString& candidate)
{
    const QString path = QDir::cleanPath(candidate);
    return QFileInfo(path).isFile() ? path : QString();
}

// Blank- or tab-separated folder names; a name holding blanks is written in double quotes.
QStringList SplitFolderList(const QString& text)
{
    QStringList folders;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
        if (i >= n)
            break;
        QString folder;
        if (text[i] == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = close < 0 ? n : close;
            folder = text.mid(i + 1, stop - i - 1);
            i = stop + 1;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != QLatin1Char(' ') && text[i] != QLatin1Char('\t'))
                ++i;
            folder = text.mid(start, i - start);
        }
        if (!folder.isEmpty())
            folders << folder;
    }
    return folders;
}

} // namespace

int RCompile::CalculateBaseLineNumber(int line, QString* name) const
{
    if (line < 1 || line > GetNumLines())
        return line;
    const RLineMapEntry& entry = lineMap[size_t(line - 1)];
    if (entry.fileIndex == 0 || entry.fileIndex >= int(includeFiles.size()))
        *name = fileName;
    else
        *name = includeFiles[size_t(entry.fileIndex)].fileName;
    return entry.line;
}

QString RCompile::LocateIncludeFile(const QString& name, int forLink) const
{
    if (name.isEmpty())
        return QString();
    QString found;
    if (!forLink || QDir::isAbsolutePath(name)) {
        found = RegularFile(R_ExpandFileName(name));
        if (!found.isEmpty())
            return found;
    }

    const QString ownFolder = R_GetPathName(fileName, true);
    if (!ownFolder.isEmpty() && QFileInfo(ownFolder).isDir()) {
        found = RegularFile(ownFolder + name);
        if (!found.isEmpty())
            return found;
    }

    const QString settingFolders[] = {gSettings->GetTemplateDir(1), gSettings->GetScriptDir(1),
                                      gSettings->GetTemplateReposDir(1), gSettings->GetScriptReposDir(1)};
    for (const QString& folder : settingFolders) {
        if (folder.isEmpty())
            continue;
        found = RegularFile(folder + name);
        if (!found.isEmpty())
            return found;
    }

    for (QString folder : SplitFolderList(gSettings->includeDirs)) {
        R_EnsureSlash(folder, true);
        found = RegularFile(folder + name);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

void RCompile::CloseIncludeFiles()
{
    // The copies are already gone; deleting by a remembered name could hit a newer file of the same name.
    for (RIncludeFile& file : includeFiles)
        file.tempFileName.clear();
}

RLinkFile* RCompile::LocateLinkFile(int line)
{
    for (RLinkFile& file : linkedFiles) {
        if (file.startLine <= line && (file.endLine == 0 || file.endLine >= line))
            return &file;
    }
    return nullptr;
}

RLinkFile* RCompile::LocateLinkFile(const QString& path)
{
    for (RLinkFile& file : linkedFiles) {
        if (file.path == path)
            return &file;
    }
    return nullptr;
}
