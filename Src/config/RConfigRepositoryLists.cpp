#include "RConfig.h"

int RConfig::FindRepositoryIgnore(const QString& name) const
{
    return int(fRepositoryIgnore.indexOf(name));
}

int RConfig::FindRepositoryWatch(const QString& name) const
{
    return int(fRepositoryWatch.indexOf(name));
}

int RConfig::FindRepositoryConflict(const QString& name) const
{
    return int(fRepositoryConflicts.indexOf(name));
}

int RConfig::AddRepositoryConflict(const QString& name)
{
    if (!fRepositoryConflicts.contains(name))
        fRepositoryConflicts.append(name);
    return 0;
}

int RConfig::RemoveRepositoryConflict(const QString& name)
{
    fRepositoryConflicts.removeOne(name);
    return 0;
}
