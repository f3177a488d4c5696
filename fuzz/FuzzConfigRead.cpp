#include "FuzzConfigRead.h"

#include "FuzzConfigScratch.h"
#include "RAppGlobals.h"
#include "RCharSetList.h"
#include "RConfig.h"
#include "RConverterList.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

[[noreturn]] void Fail(const char* what)
{
    FuzzContractBroken("configuration reader", what);
}

const QString& ScratchRoot()
{
    return FuzzConfigScratchRoot();
}

std::unique_ptr<RConfig> MakeConfig()
{
    auto config = std::make_unique<RConfig>();
    config->fConfigFilename = ScratchRoot() + QStringLiteral("ZyqEditor170.cfg");
    return config;
}

void Store(const QString& name, const char* data, qsizetype size)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data, size) != size)
        Fail("cannot write the scratch file");
}

QByteArray Load(const QString& name)
{
    return FuzzLoadFile(name);
}

bool ReadConfig(RConfig& config)
{
    bool cancelled = false;
    gExitCode = 0;
    const bool read = config.Read(cancelled);
    if (cancelled)
        Fail("a question was asked");
    if (QFile::exists(config.fConfigFilename + QStringLiteral(".lock")))
        Fail("the lock file survived the read");
    return read;
}

} // namespace

int FuzzConfigRead(const uint8_t* data, size_t size)
{
    const QString& root = ScratchRoot();
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    auto config = MakeConfig();
    config->MakeSettings();
    Store(config->fConfigFilename, reinterpret_cast<const char*>(data), qsizetype(size));

    if (!ReadConfig(*config)) {
        if (gExitCode != -100)
            Fail("a refused file showed no message");
        if (gCharSetList->GetCount() != 30 || gConverterList->GetCount() != 4 || config->fScripts.GetCount() != 0 ||
            config->fHotkeys.GetCount() != 2 || config->fNewFileOptions.GetCount() != 8 ||
            config->fTemplatePermissions.GetCount() != 0 || config->fRecentFiles.GetCount() != 0)
            Fail("a refused file left more than the defaults");
        return 0;
    }

    const Rint64 recordBytes = Rint64(config->fScripts.GetCount()) * 12 + Rint64(config->fHotkeys.GetCount()) * 16 +
                               Rint64(config->fNewFileOptions.GetCount()) * 12 +
                               Rint64(config->fTemplatePermissions.GetCount()) * 8 +
                               Rint64(gCharSetList->GetCount()) * 28 + Rint64(gConverterList->GetCount()) * 12;
    // Files before the character-set list and the converters' records gain the built-in ones.
    if (recordBytes > Rint64(size) + 30 * 28 + 4 * 12)
        Fail("more records than the file could hold");

    for (const RHistoryList* history :
         {&config->fRecentFiles, &config->fRecentProjects, &config->fFindHistory, &config->fReplaceHistory,
          &config->fGotoHistory, &config->fSelectStartHistory, &config->fSelectSizeHistory,
          &config->fFindInFilesDirHistory, &config->fFindInFilesTypeHistory, &config->fSortHistories[0],
          &config->fSortHistories[1], &config->fSortHistories[2]}) {
        if (history->GetMaxSize() <= 0 || history->GetCount() > history->GetMaxSize())
            Fail("a history list without a limit, or holding more than it");
    }

    config->Write();
    if (gExitCode != 0)
        Fail("an accepted file cannot be written");
    const QByteArray first = Load(config->fConfigFilename);
    auto second = MakeConfig();
    second->MakeSettings();
    if (!ReadConfig(*second))
        Fail("a written file cannot be read back");
    second->Write();
    if (Load(second->fConfigFilename) != first)
        Fail("a file read back writes different bytes");
    return 0;
}
