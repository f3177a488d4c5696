#pragma once

#include "RHook.h"

#include <QString>
#include <QStringList>

// Versions of a file kept by an online repository, as the compare dialog offers them. No provider exists yet:
// without one, "Repository:" entries are neither offered nor located. Main thread only.
class RCompareVersions
{
public:
    virtual ~RCompareVersions() = default;
    // "Repository: name (vN)" for an entry index, empty when the repository holds no such entry.
    virtual QString GetRepositoryFilename(int index) = 0;
    // The names of every version of the entry's file, newest first.
    virtual QStringList GetVersionNames(int index) = 0;
    // The local path of a version named as above, fetched when needed; empty when that failed.
    virtual QString FetchVersion(const QString& name) = 0;
};

inline void R_SetCompareVersions(RCompareVersions* versions)
{
    RHook<RCompareVersions>::instance = versions;
}
inline RCompareVersions* R_GetCompareVersions()
{
    return RHook<RCompareVersions>::instance;
}
