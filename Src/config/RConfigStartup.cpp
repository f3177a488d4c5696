#include "RConfigStartup.h"

#include "RConfig.h"
#include "RMessages.h"
#include "RStandardPaths.h"
#include "RUtilFile.h"

namespace {

const char* const kVersionDigits = "170";

void AddNames(QStringList& names, const QString& dir, const QString& stem, const QString& extension)
{
    names << dir + stem + QStringLiteral("%1") + extension << dir + stem + extension;
}

} // namespace

void CreateConfig()
{
    if (gConfig)
        return;
    gConfig = new RConfig;
    const QString dir = RStandardPaths::GetConfigDir(true);
    const QString digits = QLatin1String(kVersionDigits);
    gConfig->fConfigFilename = dir + QStringLiteral("ZyqEditor") + digits + QStringLiteral(".cfg");
    gConfig->fBookmarkFilename = dir + QStringLiteral("Bookmark") + digits + QStringLiteral(".zbk");
    gConfig->fAltVersionNewest = 160;
    gConfig->fAltVersionOldest = 50;
    AddNames(gConfig->fAltConfigFilenames, dir, QStringLiteral("ZyqEditor"), QStringLiteral(".cfg"));
    AddNames(gConfig->fAltBookmarkFilenames, dir, QStringLiteral("Bookmark"), QStringLiteral(".zbk"));
    const QString altDir = RStandardPaths::GetAltConfigDir(true);
    if (!altDir.isEmpty()) {
        AddNames(gConfig->fAltConfigFilenames, altDir, QStringLiteral("ZyqEditor"), QStringLiteral(".cfg"));
        AddNames(gConfig->fAltBookmarkFilenames, altDir, QStringLiteral("Bookmark"), QStringLiteral(".zbk"));
    }
    gConfig->MakeSettings();
}

bool ReadConfig(bool& cancelled)
{
    if (gConfig->DidLastReadFail()) {
        const int role = R_MessageBox(
            QMessageBox::Question,
            QStringLiteral("Zyq Editor may have crashed trying to start up and this may indicate a corrupted "
                           "configuration file. Would you like to reset the configuration file, or continue and try to "
                           "load the current configuration file?"),
            QStringLiteral("&Reset"), QMessageBox::AcceptRole, QStringLiteral("&Continue"), QMessageBox::RejectRole);
        if (role == QMessageBox::AcceptRole) {
            ResetConfigurationFile();
            return false;
        }
    }
    return gConfig->Read(cancelled);
}

void ResetConfigurationFile()
{
    gConfig->CreateDefaults();
    const QString name = gConfig->fConfigFilename;
    if (R_FileExists(name)) {
        QString aside = name + QStringLiteral(".old");
        if (R_FileExists(aside))
            aside = R_GetUniqueLocalFilename(name + QStringLiteral(".%1.old"), 1);
        if (!aside.isEmpty())
            R_RenameFile(name, aside);
    }
    gConfig->fAltConfigFilenames.clear();
    gConfig->DeleteLockFile();
}
