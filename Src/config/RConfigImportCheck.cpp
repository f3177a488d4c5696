// The check a settings file passes before it may replace the configuration: a file the next start would call
// corrupt must be refused while the user still has the old settings.

#include "RConfig.h"
#include "RConfigStream.h"
#include "RSettingsStream.h"

#include <memory>

namespace {

constexpr int kTagBytes = 8; // four letters and the version

bool EndsWithEndTag(const QByteArray& data)
{
    if (data.size() < 2 * kTagBytes)
        return false;
    std::unique_ptr<FILE, int (*)(FILE*)> tail(
        fmemopen(const_cast<char*>(data.constData() + data.size() - kTagBytes), kTagBytes, "rb"), &std::fclose);
    int version = 0;
    return tail && R_ReadTag("%CFE", tail.get(), &version) && version == RConfig::kEndVersion;
}

} // namespace

QString RConfig::CheckImportData(const QByteArray& data)
{
    if (data.isEmpty())
        return QStringLiteral("The file is empty.");
    std::unique_ptr<FILE, int (*)(FILE*)> file(fmemopen(const_cast<char*>(data.constData()), size_t(data.size()), "rb"),
                                               &std::fclose);
    if (!file)
        return QStringLiteral("The file could not be read.");
    int version = 0;
    if (data.size() < kTagBytes || !R_ReadTag("%CFG", file.get(), &version))
        return QStringLiteral("The file is not a Zyq Editor configuration file.");
    if (version < kOldestVersion)
        return QStringLiteral("The file is from an old version of Zyq Editor and could not be loaded.");
    if (version > kVersion)
        return QStringLiteral("The file is from a newer version of Zyq Editor.");
    // A cut file (a copy that stopped, a tag with nothing after it) lacks the end tag the writer puts last.
    if (!EndsWithEndTag(data))
        return QStringLiteral("The file is incomplete: its end is missing.");
    // The configuration's own part of the file is read into a scratch copy; the blocks of the windows that follow
    // are read only at the next start.
    RConfig scratch;
    RConfigStream io(file.get(), true, version);
    scratch.Header(io);
    scratch.Histories(io);
    if (io.Failed() || !io.Check() || io.BytesLeft() < kTagBytes)
        return QStringLiteral("The file is corrupt.");
    return QString();
}
