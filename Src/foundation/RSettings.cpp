#include "RSettings.h"

#include "RApplication.h"
#include "RStandardPaths.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilPath.h"
#include "ZyqAddresses.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <sys/stat.h>

namespace {
RSettings gDefaultSettings;
}

RSettings* gSettings = &gDefaultSettings;

int RSettings::EffectivePermissions(int global, int own)
{
    int word = global | own;
    for (int group : kPermissionGroups) {
        if (word & (group << 2))
            word = (word & ~group) | (group << 1);
    }
    return word;
}

int RSettings::SplitDenyAll(int& word)
{
    int global = 0;
    for (int group : kPermissionGroups) {
        if (word & (group << 2)) {
            global |= group << 2;
            word &= ~((group << 2) | (group << 1));
        }
    }
    return global;
}

int RSettings::RetrieveTemplatePermissions(const QString& fileName) const
{
    return EffectivePermissions(globalPermissions, templatePermissions.value(fileName, 0));
}

void RSettings::UpdateTemplatePermissions(const QString& fileName, int permissions)
{
    if (permissions == RetrieveTemplatePermissions(fileName))
        return;
    int own = permissions;
    globalPermissions |= SplitDenyAll(own);
    if (own != 0)
        templatePermissions.insert(fileName, own);
}

RTemplate* RSettings::FindTemplateByFilename(const QString&, int, int) const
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

QString RSettings::PrepareTempFolder() const
{
    QString dir = GetTempDirectory(1);
    const QString standard = RStandardPaths::GetDefaultTempDir(1, 0);
    QString expandedStandard;
    if (R_ExpandEnv(standard, &expandedStandard) != 0)
        return QString();
    QString bare = dir;
    R_EnsureSlash(bare, true);
    if (dir.isEmpty() || bare == expandedStandard) {
        // The default folder lies in /tmp, which every user shares; in portable mode it lies under the
        // installation, where owners may not exist.
        dir = expandedStandard;
        if (RApplication::IsPortable() ? !R_ForceDirectories(dir) : RStandardPaths::PreparePrivateDir(dir) != 0)
            return QString();
    } else if (!R_DirectoryExists(dir)) {
        // A folder that cannot be made still gets its name; creating the file fails at the caller.
        R_ForceDirectories(dir);
    }
    R_EnsureSlash(dir, true);
    return dir;
}

bool RSettings::HasRoom(const QString& dir, Rint64 size) const
{
    if (size <= 0)
        return true;
    const Ruint64 free = diskFree ? diskFree(dir) : R_DiskFree(dir);
    return free == ~Ruint64(0) || free >= Ruint64(size);
}

QString RSettings::DrawTempName(const QString& dir) const
{
    const auto exists = [](const QString& name) {
        struct stat info;
        return !(::lstat(QFile::encodeName(name).constData(), &info) != 0 && errno == ENOENT);
    };
    const auto nameOf = [&dir](quint32 number) { return dir + QStringLiteral("zyq%1.tmp").arg(number); };
    constexpr int kNames = 10000;
    for (int draw = 0; draw < kNames; ++draw) {
        const quint32 number = (tempRandom ? tempRandom() : QRandomGenerator::global()->generate()) % kNames;
        if (!exists(nameOf(number)))
            return nameOf(number);
    }
    // Many names are taken: go through them in order rather than draw for ever.
    for (quint32 number = 0; number < kNames; ++number) {
        if (!exists(nameOf(number)))
            return nameOf(number);
    }
    return QString();
}

QString RSettings::GetTempFile(Rint64 size) const
{
    const QString dir = PrepareTempFolder();
    if (dir.isEmpty() || !HasRoom(dir, size))
        return QString();
    return DrawTempName(dir);
}

QString RSettings::GetLastDir(int, const QString& currentDir) const
{
    QString dir = !currentDir.isEmpty() && R_DirectoryExists(currentDir) ? currentDir
                                                                         : RStandardPaths::GetDocumentsDir(true, false);
    R_EnsureSlash(dir, true);
    return dir;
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

namespace {

// The setting, else the environment's value, else the built default; with a trailing "/".
QString Address(const QString& setting, const char* variable, const char* built)
{
    QString address = setting;
    if (address.isEmpty())
        address = qEnvironmentVariable(variable);
    if (address.isEmpty())
        address = QString::fromUtf8(built);
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return address;
}

} // namespace

QString RSettings::GetRepositoryAddress() const
{
    return Address(repositoryAddress, "ZYQ_REPOSITORY_URL", kZyqRepositoryUrl);
}

QString RSettings::GetUpdateAddress() const
{
    return Address(updateAddress, "ZYQ_UPDATE_URL", kZyqUpdateUrl);
}

QString RSettings::GetWebAddress() const
{
    return Address(webAddress, "ZYQ_WEB_URL", kZyqWebUrl);
}

QStringList RSettings::GetRedirectHosts() const
{
    if (!redirectHosts.isEmpty())
        return redirectHosts;
    QStringList hosts;
    for (const QString& host : qEnvironmentVariable("ZYQ_REDIRECT_HOSTS").split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!host.trimmed().isEmpty())
            hosts << host.trimmed();
    return hosts;
}

QString RSettings::GetBuiltRepositoryAddress()
{
    return QString::fromUtf8(kZyqRepositoryUrl);
}

QString RSettings::GetBuiltUpdateAddress()
{
    return QString::fromUtf8(kZyqUpdateUrl);
}

QString RSettings::GetBuiltWebAddress()
{
    return QString::fromUtf8(kZyqWebUrl);
}
