#include "RConfig.h"
#include "RInterface.h"
#include "RScript.h"
#include "RTemplate.h"
#include "RUtilMask.h"
#include "RUtilPath.h"

namespace {

bool Matches(const QString& masks, const QString& name)
{
    return !masks.isEmpty() && R_MatchMaskMultiple(masks, name, true, 1);
}

template <typename T> T* At(const RList& list, int i)
{
    return static_cast<T*>(list.Get(i));
}

// The whole name first (usually a full path), then its base name.
template <typename Fits> auto TwoPasses(const QString& fileName, Fits fits)
{
    if (auto* found = fits(fileName))
        return found;
    return fits(R_GetBaseName(fileName));
}

template <typename T, typename Stored, typename Full>
T* ByFilename(const RList& list, const QString& fileName, int byFullName, int repositoryOnly, Stored stored, Full full,
              int (*repositoryID)(const T&))
{
    for (int i = 0; i < list.GetCount(); ++i) {
        const T& entry = *At<T>(list, i);
        if (repositoryOnly && repositoryID(entry) <= 0)
            continue;
        const bool fits = byFullName ? full(entry) == fileName
                                     : stored(entry) == fileName || R_GetBaseName(stored(entry)) == fileName;
        if (fits)
            return At<T>(list, i);
    }
    return nullptr;
}

} // namespace

RTemplate* RConfig::MatchTemplate(const QString& fileName, const unsigned char* bytes, int count) const
{
    return TwoPasses(fileName, [&](const QString& name) -> RTemplate* {
        for (int i = 0; i < fTemplates.GetCount(); ++i) {
            RTemplate* entry = At<RTemplate>(fTemplates, i);
            if (!Matches(entry->fFileMask, name))
                continue;
            // A template whose bytes do not fit is passed over, so a later one with the same mask can win.
            if (entry->fIDBytes.isEmpty() || !bytes || !entry->fCheckIDBytes ||
                R_MatchIDBytes(entry->fIDBytes, bytes, count))
                return entry;
        }
        return nullptr;
    });
}

RScript* RConfig::MatchScript(const QString& fileName) const
{
    return TwoPasses(fileName, [&](const QString& name) -> RScript* {
        for (int i = 0; i < fScripts.GetCount(); ++i) {
            if (Matches(At<RScript>(fScripts, i)->mask, name))
                return At<RScript>(fScripts, i);
        }
        return nullptr;
    });
}

RInterface* RConfig::MatchInterface(const QString& fileName, int noDefault)
{
    if (fInterfaces.IsEmpty()) {
        CreateDefaultInterfaces(fInterfaces);
        return At<RInterface>(fInterfaces, 0);
    }
    // From the end: profiles the user added later win over built-in ones with overlapping masks.
    RInterface* found = TwoPasses(fileName, [&](const QString& name) -> RInterface* {
        for (int i = fInterfaces.GetCount() - 1; i >= 0; --i) {
            if (Matches(At<RInterface>(fInterfaces, i)->fFileMask, name))
                return At<RInterface>(fInterfaces, i);
        }
        return nullptr;
    });
    if (found || noDefault)
        return found;
    return At<RInterface>(fInterfaces, 0);
}

RTemplate* RConfig::FindTemplateByFilename(const RList& list, const QString& fileName, int byFullName,
                                           int repositoryOnly)
{
    return ByFilename<RTemplate>(
        list, fileName, byFullName, repositoryOnly, [](const RTemplate& t) { return t.fFilename; },
        [](const RTemplate& t) { return t.GetFullFilename(); }, [](const RTemplate& t) { return t.fRepositoryID; });
}

RTemplate* RConfig::FindTemplateByFilename(const QString& fileName, int byFullName, int repositoryOnly) const
{
    return FindTemplateByFilename(fTemplates, fileName, byFullName, repositoryOnly);
}

RScript* RConfig::FindScriptByFilename(const RList& list, const QString& fileName, int byFullName, int repositoryOnly)
{
    return ByFilename<RScript>(
        list, fileName, byFullName, repositoryOnly, [](const RScript& s) { return s.fileName; },
        [](const RScript& s) { return s.GetFullFilename(); }, [](const RScript& s) { return s.repositoryId; });
}

RScript* RConfig::FindScriptByFilename(const QString& fileName, int byFullName, int repositoryOnly) const
{
    return FindScriptByFilename(fScripts, fileName, byFullName, repositoryOnly);
}
