#include "RScript.h"

#include "RSettingsStream.h"
#include "RStandardPaths.h"

namespace {

// The fields each version's record has beyond the ones before.
bool HasRunOptions(int version)
{
    return version > 4;
}

bool HasRepositoryFields(int version)
{
    return version > 63;
}

bool HasIdBytesRequired(int version)
{
    return version > 71;
}

} // namespace

int RScript::Read(FILE* f, int version)
{
    bool ok = R_ReadString(&name, f) && R_ReadInt(&visible, f) && R_ReadString(&fileName, f) &&
              R_ReadInt(&runOnLoad, f) && R_ReadInt(&showEditorOnLoad, f);
    if (ok && HasRunOptions(version))
        ok = R_ReadString(&mask, f) && R_ReadInt(&runOnStartup, f) && R_ReadInt(&runOnShutdown, f);
    if (ok && HasRepositoryFields(version))
        ok = R_ReadInt(&repositoryId, f) && R_ReadString(&category, f) && R_ReadString(&idBytes, f);
    if (ok && HasIdBytesRequired(version))
        ok = R_ReadInt(&idBytesRequired, f);
    return ok ? 0 : -1;
}

int RScript::Write(FILE* f, int version) const
{
    R_WriteString(name, f);
    R_WriteInt(visible, f);
    R_WriteString(fileName, f);
    R_WriteInt(runOnLoad, f);
    R_WriteInt(showEditorOnLoad, f);
    if (HasRunOptions(version)) {
        R_WriteString(mask, f);
        R_WriteInt(runOnStartup, f);
        R_WriteInt(runOnShutdown, f);
    }
    if (HasRepositoryFields(version)) {
        R_WriteInt(repositoryId, f);
        R_WriteString(category, f);
        R_WriteString(idBytes, f);
    }
    if (HasIdBytesRequired(version))
        R_WriteInt(idBytesRequired, f);
    return 0;
}

std::unique_ptr<RScript> RScript::Copy() const
{
    auto copy = std::make_unique<RScript>();
    copy->name = name;
    copy->visible = visible;
    copy->fileName = fileName;
    copy->runOnLoad = runOnLoad;
    copy->showEditorOnLoad = showEditorOnLoad;
    copy->mask = mask;
    copy->runOnStartup = runOnStartup;
    copy->runOnShutdown = runOnShutdown;
    copy->repositoryId = repositoryId;
    copy->category = category;
    copy->idBytes = idBytes;
    copy->idBytesRequired = idBytesRequired;
    return copy;
}

QString RScript::GetFullFilename() const
{
    QString full;
    return R_ExpandEnv(fileName, &full) == 0 ? full : QString();
}
