#include "RSettings.h"

#include "RApplication.h"
#include "RStandardPaths.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilPath.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <sys/stat.h>

namespace {
RSettings gDefaultSettings;
}

RSettings* gSettings = &gDefaultSettings;

int RSettings::RetrieveTemplatePermissions(const QString& fileName) const
{
    int word = globalPermissions | templatePermissions.value(fileName, 0);
    for (int group : kPermissionGroups) {
        if (word & (group << 2))
            word = (word & ~group) | (group << 1);
    }
    return word;
}

void RSettings::UpdateTemplatePermissions(const QString& fileName, int permissions)
{
    if (permissions == RetrieveTemplatePermissions(fileName))
        return;
    int own = permissions;
    for (int group : kPermissionGroups) {
        if (own & (group << 2)) {
            globalPermissions |= group << 2;
            own &= ~((group << 2) | (group << 1));
        }
    }
    if (own != 0)
        templatePermissions.insert(fileName, own);
}

RTemplate* RSettings::FindTemplateByFilename(const QString& fileName, int expanded, int repositoryOnly) const
{
    return nullptr;
}

QString RSettings::GetDefaultDateFormat() const
{
    return dateFormat.isEmpty() ? QStringLiteral("MM/dd/yyyy") : dateFormat;
}

QString RSettings::GetDefaultTimeFormat() const
{
    return timeFormat.isEmpty() ? QStringLiteral("hh:mm:ss") : timeFormat;
}

QString RSettings::GetDefaultDateTimeFormat() const
{
    return GetDefaultDateFormat() + QLatin1Char(' ') + GetDefaultTimeFormat();
}

namespace {

// alwaysCreate: the template and script folders are made even when the stored text is asked for.
QString FolderSetting(const QString& stored, QString (*standard)(), int expand, bool alwaysCreate)
{
    QString dir = stored.isEmpty() ? standard() : stored;
    if (expand && R_ExpandEnv(dir, &dir) != 0)
        return QString();
    R_EnsureSlash(dir, true);
    // Text still holding a path variable names no real folder yet.
    if ((expand || alwaysCreate) && !dir.contains(QLatin1String("($")) && !R_DirectoryExists(dir))
        R_ForceDirectories(dir);
    return dir;
}

} // namespace

QString RSettings::GetTemplateDir(int expand) const
{
    return FolderSetting(templateDir, &RStandardPaths::GetDefaultTemplateDir, expand, true);
}

QString RSettings::GetScriptDir(int expand) const
{
    return FolderSetting(scriptDir, &RStandardPaths::GetDefaultScriptDir, expand, true);
}

QString RSettings::GetTemplateReposDir(int expand) const
{
    return FolderSetting(templateReposDir, &RStandardPaths::GetDefaultTemplateReposDir, expand, false);
}

QString RSettings::GetScriptReposDir(int expand) const
{
    return FolderSetting(scriptReposDir, &RStandardPaths::GetDefaultScriptReposDir, expand, false);
}

QString RSettings::GetSyntaxDir(int expand) const
{
    return FolderSetting(syntaxDir, &RStandardPaths::GetDefaultSyntaxDir, expand, false);
}

QString RSettings::GetSyntaxDLLDir(int expand) const
{
    return FolderSetting(syntaxDLLDir, &RStandardPaths::GetDefaultSyntaxDLLDir, expand, false);
}

QString RSettings::GetSwapDirectory(int expand) const
{
    QString dir = swapDir.isEmpty() ? RStandardPaths::GetDefaultTempDir(0, 0) : swapDir;
    if (expand && R_ExpandEnv(dir, &dir) != 0)
        return QString();
    R_EnsureSlash(dir, false);
    return dir;
}

QString RSettings::GetTempDirectory() const
{
    QString dir = RStandardPaths::GetDefaultTempDir(1, 0);
    if (R_ExpandEnv(dir, &dir) != 0)
        return QString();
    return dir;
}

QString RSettings::GetTempFile(Rint64 size) const
{
    QString dir = RStandardPaths::GetDefaultTempDir(0, 0);
    if (R_ExpandEnv(dir, &dir) != 0)
        return QString();
    // The default folder lies in /tmp, which every user shares; in portable mode it lies under the installation.
    if (RApplication::IsPortable() ? !R_ForceDirectories(dir) : RStandardPaths::PreparePrivateDir(dir) != 0)
        return QString();
    if (size > 0 && R_DiskFree(dir) < Ruint64(size))
        return QString();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name =
            dir + QStringLiteral("/zyq%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        struct stat info;
        if (::lstat(QFile::encodeName(name).constData(), &info) != 0 && errno == ENOENT)
            return name;
    }
    return QString();
}

QFont RSettings::GetBaseHexFont(int old) const
{
    return QFont(old ? QStringLiteral("Courier New") : QStringLiteral("Droid Sans Mono"), 10);
}

void RSettings::GetDefaultWhitespaceCharacters(int* characters)
{
    static const int kDefaults[10] = {0x002E, 0x2192, 0x2936, 0x00B6, 0x2199, 0x21D9, 0x2926, 0x2926, 0x2926, 0x2798};
    for (int i = 0; i < 10; ++i)
        characters[i] = kDefaults[i];
}

void RSettings::GetShowWhitespaceCharacters(int* characters, int fill) const
{
    int defaults[10];
    GetDefaultWhitespaceCharacters(defaults);
    for (int i = 0; i < 10; ++i)
        characters[i] = fill && showWhitespaceCharacters[i] == 0 ? defaults[i] : showWhitespaceCharacters[i];
}
