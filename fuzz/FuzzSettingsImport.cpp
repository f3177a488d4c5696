#include "FuzzSettingsImport.h"

#include "FuzzConfigScratch.h"
#include "RConfig.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <memory>

namespace {

[[noreturn]] void Fail(const char* what)
{
    FuzzContractBroken("settings import check", what);
}

void CheckReason(const QString& reason)
{
    if (reason.isEmpty())
        return;
    if (reason.size() < 8 || !reason.at(0).isUpper() || !reason.endsWith(QLatin1Char('.')))
        Fail("a refusal whose reason is not a sentence");
}

// What the configuration's own reader makes of the input, written back; empty when the reader refuses it.
QByteArray ReadAndWriteBack(const QByteArray& input)
{
    const QString& root = FuzzConfigScratchRoot();
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    auto config = std::make_unique<RConfig>();
    config->fConfigFilename = root + QStringLiteral("ZyqEditor170.cfg");
    config->MakeSettings();
    {
        QFile file(config->fConfigFilename);
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
            Fail("cannot write the scratch file");
    }
    bool cancelled = false;
    if (!config->Read(cancelled))
        return QByteArray();
    config->Write();
    return FuzzLoadFile(config->fConfigFilename);
}

} // namespace

int FuzzSettingsImport(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString reason = RConfig::CheckImportData(input);
    CheckReason(reason);
    if (reason.isEmpty()) {
        // Every cut: the short files a stopped copy or a server closing early leaves.
        for (qsizetype cut = 0; cut < input.size(); ++cut) {
            const QString shorter = RConfig::CheckImportData(input.left(cut));
            if (shorter.isEmpty())
                Fail("a file cut short was accepted");
            CheckReason(shorter);
        }
    }
    const QByteArray written = ReadAndWriteBack(input);
    if (!written.isEmpty() && !RConfig::CheckImportData(written).isEmpty())
        Fail("a file the configuration wrote was refused");
    return 0;
}
