#include "RConfig.h"
#include "RFile.h"
#include "RStandardPaths.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilNumber.h"
#include "RUtilPath.h"
#include "RUtilText.h"

#include <QFile>
#include <sys/stat.h>

namespace {

void StoreFolder(QString& setting, const QString& dir, const QString& standard)
{
    setting = dir == standard ? QString() : dir;
}

QString WithSlash(QString dir)
{
    R_EnsureSlash(dir, true);
    return dir;
}

QString Expanded(const QString& dir, int expand)
{
    QString result = dir;
    if (expand && R_ExpandEnv(dir, &result) != 0)
        return QString();
    return result;
}

bool SameFile(const QString& a, const QString& b)
{
    struct stat first;
    struct stat second;
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

constexpr int kStartupActions[5] = {4, 0, 3, 1, 2}; // by combo index

} // namespace

void RConfig::SetTemplateDir(const QString& dir)
{
    StoreFolder(templateDir, dir, RStandardPaths::GetDefaultTemplateDir());
}

void RConfig::SetSyntaxDir(const QString& dir)
{
    StoreFolder(syntaxDir, dir, RStandardPaths::GetDefaultSyntaxDir());
}

void RConfig::SetSyntaxDLLDir(const QString& dir)
{
    StoreFolder(syntaxDLLDir, dir, RStandardPaths::GetDefaultSyntaxDLLDir());
}

QString RConfig::GetLastSyntaxDir() const
{
    return fLastSyntaxDir.isEmpty() ? GetSyntaxDir(1) : fLastSyntaxDir;
}

int RConfig::GetSyntaxUniqueID()
{
    // A fresh counter starts at a random place, so that definitions made on two machines rarely share an id.
    fNextSyntaxID = fNextSyntaxID == kFirstSyntaxID ? kFirstSyntaxID + R_Random(10000) : fNextSyntaxID + 1;
    return fNextSyntaxID;
}

void RConfig::SetScriptDir(const QString& dir)
{
    StoreFolder(scriptDir, dir, RStandardPaths::GetDefaultScriptDir());
}

void RConfig::SetTemplateReposDir(const QString& dir)
{
    StoreFolder(templateReposDir, dir, RStandardPaths::GetDefaultTemplateReposDir());
}

void RConfig::SetScriptReposDir(const QString& dir)
{
    StoreFolder(scriptReposDir, dir, RStandardPaths::GetDefaultScriptReposDir());
}

void RConfig::CreateDefaultTemplateDir(const QString& dir)
{
    // Text still holding a path variable names no real folder: making it would create "($...)" literally.
    if (!dir.contains(QLatin1String("($")) && !R_DirectoryExists(dir))
        R_MakeDir(dir);
}

void RConfig::CreateDefaultScriptDir(const QString& dir)
{
    CreateDefaultTemplateDir(dir);
}

QString RConfig::GetLastTemplateDir() const
{
    return fLastTemplateDir.isEmpty() ? GetTemplateDir(1) : fLastTemplateDir;
}

QString RConfig::GetLastScriptDir() const
{
    return fLastScriptDir.isEmpty() ? GetScriptDir(1) : fLastScriptDir;
}

QString RConfig::GetLastProjectDir() const
{
    if (!fLastProjectDir.isEmpty())
        return fLastProjectDir;
    const QString dir = WithSlash(RStandardPaths::GetDefaultProjectDir());
    if (!R_DirectoryExists(dir))
        R_ForceDirectories(dir);
    return dir;
}

QString RConfig::GetLastProjectAddDir() const
{
    return fLastProjectAddDir.isEmpty() ? RStandardPaths::GetDocumentsDir(true, true) : fLastProjectAddDir;
}

QString RConfig::GetRecoveryDir(int expand) const
{
    return Expanded(fRecoveryDir, expand);
}

QString RConfig::GetTempDirectory(int expand) const
{
    return Expanded(fTempDir, expand);
}

QString RConfig::GetLastDir(int kind, const QString& currentDir) const
{
    const int mode = fLastDirKinds[kind];
    QString dir;
    if ((mode == 2 || mode == 3) && !currentDir.isEmpty() && R_DirectoryExists(currentDir)) {
        dir = currentDir;
    } else if (mode == 1 || mode == 3) {
        if (kind <= 3)
            dir = fLastDirs[kind];
        else if (kind <= 5)
            dir = GetLastTemplateDir();
        else if (kind <= 7)
            dir = GetLastScriptDir();
        else
            dir = GetLastProjectDir();
        if (dir.isEmpty())
            dir = fLastDir;
    } else {
        dir = fLastDir;
    }
    return WithSlash(dir);
}

void RConfig::SetLastDir(int kind, const QString& dir)
{
    if (!R_DirectoryExists(dir))
        return;
    const QString folder = WithSlash(dir);
    if (kind >= 0 && kind <= 3)
        fLastDirs[kind] = folder;
    else if (kind == 4 || kind == 5)
        fLastTemplateDir = folder;
    else if (kind == 6 || kind == 7)
        fLastScriptDir = folder;
    else if (kind == 8 || kind == 9)
        fLastProjectDir = folder;
    if (kind >= 0 && kind <= 9 && (fLastDirKinds[kind] == 0 || fLastDirKinds[kind] == 2))
        fLastDir = folder;
}

void RConfig::SetDefaultDateFormat(const QString& format)
{
    dateFormat = format == QLatin1String("MM/dd/yyyy") ? QString() : format;
}

void RConfig::SetDefaultTimeFormat(const QString& format)
{
    timeFormat = format == QLatin1String("hh:mm:ss") ? QString() : format;
}

QString RConfig::GetDefaultDateMask() const
{
    const QString format = GetDefaultDateFormat();
    if (format == QLatin1String("MM/dd/yyyy"))
        return QStringLiteral("99/99/9999");
    if (format == QLatin1String("yyyy-MM-dd"))
        return QStringLiteral("9999-99-99");
    return QString();
}

QString RConfig::GetDefaultTimeMask() const
{
    const QString format = GetDefaultTimeFormat();
    if (format == QLatin1String("hh:mm:ss"))
        return QStringLiteral("99:99:99");
    if (format == QLatin1String("hh:mm:ss ap"))
        return QStringLiteral("99:99:99 AA");
    return QString();
}

QString RConfig::GetDefaultDateTimeMask() const
{
    const QString date = GetDefaultDateMask();
    const QString time = GetDefaultTimeMask();
    return date.isEmpty() || time.isEmpty() ? QString() : date + QLatin1Char(' ') + time;
}

void RConfig::GetShowWhitespaceCharacters(int* characters, int fill) const
{
    int defaults[10];
    GetDefaultWhitespaceCharacters(defaults);
    for (int i = 0; i < 10; ++i)
        characters[i] = fill && fWhitespaceChars[i] == 0 ? defaults[i] : fWhitespaceChars[i];
}

void RConfig::SetShowWhitespaceCharacters(const int* characters)
{
    for (int i = 0; i < 10; ++i)
        fWhitespaceChars[i] = characters[i];
}

int RConfig::StartupActionToIndex(int action)
{
    for (int i = 0; i < 5; ++i) {
        if (kStartupActions[i] == action)
            return i;
    }
    return -1;
}

int RConfig::IndexToStartupAction(int index)
{
    return index >= 0 && index < 5 ? kStartupActions[index] : 0;
}

int RConfig::GetDefaultImportByte() const
{
    return int(R_StringToInt(fImportByte, 1));
}

int RConfig::FindRecentFile(const QString& fileName) const
{
    for (int i = 0; i < fRecentFiles.GetCount(); ++i) {
        if (fRecentFiles.Get(i) == fileName)
            return i;
    }
    return -1;
}

QString RConfig::GetNews()
{
    return UpdateNews(RStandardPaths::GetProgDir(true) + QStringLiteral("zyqeditor.news"));
}

QString RConfig::UpdateNews(const QString& newsFile)
{
    QFile file(newsFile);
    if (!file.open(QIODevice::ReadOnly))
        return fNews;
    constexpr qint64 kLine = 1022;
    const auto revision = [](const QString& text) {
        bool ok = false;
        const int value = R_ParseNewsValue(text, "revision").toInt(&ok);
        return ok ? value : 0;
    };
    const QString first = QString::fromUtf8(file.readLine(kLine + 1));
    if (revision(first) > revision(fNews)) {
        QString text = first;
        while (!file.atEnd())
            text += QString::fromUtf8(file.readLine(kLine + 1));
        fNews = text;
    }
    return fNews;
}

QString RConfig::GetTempFile(const QString& fileName, Rint64 size) const
{
    QString dir = R_GetPathName(fileName, true);
    if (dir.isEmpty() || R_GetBaseName(fileName).isEmpty())
        return QString();
    if (!HasRoom(dir, size)) {
        dir = PrepareTempFolder();
        if (dir.isEmpty() || !HasRoom(dir, size))
            return QString();
    }
    return DrawTempName(dir);
}

QString RConfig::GetBackupFile(const RFile* file) const
{
    if (!fBackup)
        return QString();
    const Rint64 size = file->GetSize();
    if (fBackupSizeLimit > 0 && size >= Rint64(fBackupSizeLimit) * 1024 * 1024)
        return QString();
    const QString& name = file->GetName();
    if (file->IsNew() || size == 0 || name.isEmpty() || !R_FileExists(name))
        return QString();

    QString dir = fBackupDir.isEmpty() ? R_GetPathName(name, true) : fBackupDir;
    R_EnsureSlash(dir, true);
    QString base = fBackupNaming == 2 ? R_GetBaseNameNoExt(name) : R_GetBaseName(name);
    if (fBackupNaming == 1 || fBackupNaming == 2) {
        if (!fBackupExtension.startsWith(QLatin1Char('.')))
            base += QLatin1Char('.');
        base += fBackupExtension;
    }
    const QString backup = dir + base;
    // Another spelling of the file's own folder (a link, "/./") must not pass for a separate copy: the save
    // keeps the original when the backup name is its own.
    if (backup != name && SameFile(backup, name))
        return name;
    return backup;
}
