#include "RStandardPaths.h"

#include "RApplication.h"
#include "RAssert.h"
#include "RMessages.h"
#include "RSettings.h"
#include "RUtilCore.h"
#include "RUtilFile.h"
#include "RUtilPath.h"
#include "RUtilProcess.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Written by the command line on the main thread and by the language's working-directory function on the
// interpreter thread.
QMutex gCurrentDirMutex;
QString gCurrentDir;

const QString kBaseDirVariable = QStringLiteral("($BASEDIR)");

QString WorkingDirectory()
{
    std::vector<char> buffer(512);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return QString();
        buffer.resize(buffer.size() * 2);
    }
    return QString::fromUtf8(buffer.data());
}

QString WithSlash(QString path, bool withSlash)
{
    R_EnsureSlash(path, withSlash);
    return path;
}

// Normal mode: under the documents folder; portable mode: beside the program folder, unexpanded.
QString DefaultUserDir(const QString& name)
{
    if (RApplication::IsPortable())
        return kBaseDirVariable + QLatin1Char('/') + name + QLatin1Char('/');
    return RStandardPaths::GetDocumentsDir(true, true) + name + QLatin1Char('/');
}

struct FolderVariable
{
    QLatin1String name;
    QString (RSettings::*getter)(int) const;
    bool clean;
};

const FolderVariable kFolderVariables[] = {
    {QLatin1String("TEMPLATEDIR"), &RSettings::GetTemplateDir, false},
    {QLatin1String("SCRIPTDIR"), &RSettings::GetScriptDir, false},
    {QLatin1String("TEMPLATE_REPOS_DIR"), &RSettings::GetTemplateReposDir, false},
    {QLatin1String("SCRIPT_REPOS_DIR"), &RSettings::GetScriptReposDir, false},
    {QLatin1String("SYNTAX_DLL_DIR"), &RSettings::GetSyntaxDLLDir, true},
    {QLatin1String("SYNTAX_DIR"), &RSettings::GetSyntaxDir, true},
};

// The folder getters expand their own settings through R_ExpandEnv, so a setting that names itself (directly or
// through another setting) would recurse without end. The bits mark the folder variables being resolved on this
// thread; the count lets an outer level see that an inner one already warned.
thread_local unsigned tFoldersInProgress = 0;
thread_local int tWarningsShown = 0;

void WarnUnresolved(const QString& name)
{
    ++tWarningsShown;
    R_ShowStatusWarning(QStringLiteral("Could not locate environment variable '") + name + QStringLiteral("'."));
}

bool ResolveFolderVariable(int index, QString* value)
{
    const FolderVariable& variable = kFolderVariables[index];
    const unsigned bit = 1u << index;
    if (tFoldersInProgress & bit) {
        WarnUnresolved(variable.name);
        return false;
    }
    const int warningsBefore = tWarningsShown;
    tFoldersInProgress |= bit;
    QString dir = (gSettings->*variable.getter)(1);
    tFoldersInProgress &= ~bit;
    if (dir.isEmpty()) {
        if (tWarningsShown == warningsBefore)
            WarnUnresolved(variable.name);
        return false;
    }
    if (variable.clean)
        dir = QDir::cleanPath(dir);
    R_EnsureSlash(dir, false);
    *value = dir;
    return true;
}

bool ResolveVariable(const QString& name, QString* value)
{
    if (name == QLatin1String("PROGDIR")) {
        *value = RStandardPaths::GetProgDir(false);
        return true;
    }
    if (name == QLatin1String("BASEDIR")) {
        *value = WithSlash(RStandardPaths::GetBaseDir(), false);
        return true;
    }
    for (int i = 0; i < int(std::size(kFolderVariables)); ++i) {
        if (name == kFolderVariables[i].name)
            return ResolveFolderVariable(i, value);
    }
    *value = R_GetEnv(name);
    if (value->isEmpty()) {
        WarnUnresolved(name);
        return false;
    }
    return true;
}

} // namespace

QString RStandardPaths::GetProgDir(bool withSlash)
{
    return R_GetPathName(RApplication::GetApplicationFilePath(), withSlash);
}

QString RStandardPaths::GetBaseDir()
{
    return R_GetPathName(GetProgDir(false), true);
}

QString RStandardPaths::GetCurrentDir(bool withSlash)
{
    QString dir;
    {
        QMutexLocker lock(&gCurrentDirMutex);
        dir = gCurrentDir;
    }
    if (dir.isEmpty())
        dir = WorkingDirectory();
    return WithSlash(dir, withSlash);
}

void RStandardPaths::SetCurrentDir(const QString& dir)
{
    QMutexLocker lock(&gCurrentDirMutex);
    gCurrentDir = dir;
}

QString RStandardPaths::GetDataDir(bool withSlash)
{
    return WithSlash(GetProgDir(true) + QStringLiteral("Data"), withSlash);
}

QString RStandardPaths::GetDefaultSyntaxDLLDir()
{
    return QStringLiteral("($PROGDIR)/Data/tree-sitter/");
}

QString RStandardPaths::GetDocumentsDir(bool withSlash, bool withMaker)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!dir.isEmpty()) {
        if (withMaker)
            dir += QStringLiteral("/Glimtrax");
        if (withSlash)
            dir += QLatin1Char('/');
        if (R_DirectoryExists(dir) || R_MakeDir(dir))
            return dir;
    }
    return GetProgDir(withSlash);
}

QString RStandardPaths::GetTutorialDir()
{
    if (RApplication::IsPortable())
        return GetBaseDir() + QStringLiteral("Tutorial/");
    return GetDocumentsDir(true, true) + QStringLiteral("Tutorial/");
}

QString RStandardPaths::GetConfigDir(bool withSlash)
{
    if (RApplication::IsPortable())
        return WithSlash(GetProgDir(true) + QStringLiteral("Config"), withSlash);
    const QString dir = FixupPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation), withSlash);
    if (!R_DirectoryExists(dir) && !R_ForceDirectories(dir))
        return GetProgDir(withSlash);
    return dir;
}

QString RStandardPaths::GetAltConfigDir(bool withSlash)
{
    if (RApplication::IsPortable())
        return QString();
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (location.isEmpty())
        return QString();
    return location + QStringLiteral("/Zyq Editor") + (withSlash ? QStringLiteral("/") : QString());
}

QString RStandardPaths::GetDefaultProjectDir()
{
    return DefaultUserDir(QStringLiteral("Zyq Projects"));
}

QString RStandardPaths::GetDefaultTemplateDir()
{
    return DefaultUserDir(QStringLiteral("Zyq Templates"));
}

QString RStandardPaths::GetDefaultTemplateReposDir()
{
    return GetDefaultTemplateDir() + QStringLiteral("Repository/");
}

QString RStandardPaths::GetDefaultScriptDir()
{
    return DefaultUserDir(QStringLiteral("Zyq Scripts"));
}

QString RStandardPaths::GetDefaultScriptReposDir()
{
    return GetDefaultScriptDir() + QStringLiteral("Repository/");
}

QString RStandardPaths::GetDefaultSyntaxDir()
{
    return DefaultUserDir(QStringLiteral("Zyq Syntax"));
}

QString RStandardPaths::GetDefaultTempDir(int withSlash, int plain)
{
    if (RApplication::IsPortable())
        return WithSlash(kBaseDirVariable + QStringLiteral("/AppData/Temp"), withSlash);
    if (plain)
        return WithSlash(QStringLiteral("/tmp"), withSlash);
    // /tmp is shared by every user: a fixed name there could be taken over by another one.
    return QStringLiteral("/tmp/ZyqEditor-%1").arg(geteuid()) + (withSlash ? QStringLiteral("/") : QString());
}

QString RStandardPaths::GetDefaultRecoveryDir(int withSlash, int underTemp)
{
    if (underTemp) {
        return GetDefaultTempDir(1, 0) + QStringLiteral("Recovery") + (withSlash ? QStringLiteral("/") : QString());
    }
    if (RApplication::IsPortable())
        return WithSlash(kBaseDirVariable + QStringLiteral("/AppData/Recovery"), withSlash);
    const QString dir = FixupPath(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation), 1) +
                        QStringLiteral("Recovery");
    if (!R_DirectoryExists(dir) && !R_ForceDirectories(dir))
        return GetProgDir(withSlash);
    return WithSlash(dir, withSlash);
}

QString RStandardPaths::FixupPath(const QString& location, int withSlash)
{
    if (location.isEmpty())
        return GetProgDir(withSlash);
    QString path = location;
    if (!path.contains(QLatin1String("Glimtrax"))) {
        R_EnsureSlash(path, true);
        path += QStringLiteral("Glimtrax/Zyq Editor");
    }
    return WithSlash(path, withSlash);
}

int RStandardPaths::PreparePrivateDir(const QString& dir)
{
    const QString path = WithSlash(dir, false);
    if (path.isEmpty())
        return -1;
    const QByteArray native = QFile::encodeName(path);
    bool created = mkdir(native.constData(), 0700) == 0;
    if (!created && errno == ENOENT) {
        const QString parent = R_GetPathName(path, false);
        if (!parent.isEmpty() && R_MakeDir(parent))
            created = mkdir(native.constData(), 0700) == 0;
    }
    if (!created && errno != EEXIST)
        return -1;

    // Checked on the opened folder rather than on the name, so a link swapped in meanwhile cannot pass.
    const int fd = open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    int result = -1;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()) {
        if (created)
            result = fchmod(fd, 0700) == 0 ? 0 : -1; // the umask may have taken some of our own bits
        else
            result = (info.st_mode & 077) == 0 ? 0 : -1;
    }
    close(fd);
    return result;
}

int R_ExpandEnv(const QString& path, QString* output)
{
    R_ASSERT(output);
    const qsizetype count = path.size();
    QString result;
    result.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const QChar c = path.at(i);
        if (c.isNull())
            break;
        if (c != QLatin1Char('(') || i + 1 >= count || path.at(i + 1) != QLatin1Char('$')) {
            result += c;
            continue;
        }
        qsizetype end = i + 2;
        while (end < count && path.at(end) != QLatin1Char(')') && !path.at(end).isNull())
            ++end;
        QString value;
        if (!ResolveVariable(path.mid(i + 2, end - i - 2), &value)) {
            output->clear();
            return -1;
        }
        // Values are not scanned again: the folder getters have expanded their own settings.
        result += value;
        if (end >= count || path.at(end) != QLatin1Char(')'))
            break;
        i = end;
    }
    *output = result;
    return 0;
}
