#include "RCharSet.h"
#include "RCharSetList.h"
#include "RConfig.h"
#include "RConverter.h"
#include "RConverterList.h"
#include "RHotkey.h"
#include "RInterface.h"
#include "RNewFileOptions.h"
#include "RScript.h"
#include "RTemplate.h"
#include "RTemplatePermissions.h"
#include "RUtilPath.h"

namespace {

template <typename T> T* At(const RList& list, int i)
{
    return static_cast<T*>(list.Get(i));
}

template <typename T, typename Fits> T* First(const RList& list, Fits fits)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        if (fits(*At<T>(list, i)))
            return At<T>(list, i);
    }
    return nullptr;
}

// Frees the target's records and fills it with copies; copy gives an owning raw pointer.
template <typename T, typename CopyFn> void CopyList(RList& target, const RList& source, CopyFn copy)
{
    if (&target == &source)
        return;
    for (int i = 0; i < target.GetCount(); ++i)
        delete At<T>(target, i);
    target.Clear();
    target.SetCount(source.GetCount());
    for (int i = 0; i < source.GetCount(); ++i)
        target.Set(i, copy(*At<T>(source, i)));
}

// Category, then name, both without case; after records that compare equal.
template <typename T, typename Keys> int InsertInOrder(RList& list, T* record, Keys keys)
{
    const auto [category, name] = keys(*record);
    int i = 0;
    for (; i < list.GetCount(); ++i) {
        const auto [otherCategory, otherName] = keys(*At<T>(list, i));
        const int byCategory = QString::compare(category, otherCategory, Qt::CaseInsensitive);
        if (byCategory < 0 || (byCategory == 0 && QString::compare(name, otherName, Qt::CaseInsensitive) < 0))
            break;
    }
    list.Insert(i, record);
    return i;
}

template <typename T, typename NameOf> QString EnsureUnique(const RList& list, const QString& name, NameOf nameOf)
{
    const auto taken = [&](const QString& candidate) {
        return First<T>(list, [&](const T& r) { return nameOf(r) == candidate; }) != nullptr;
    };
    if (!taken(name))
        return name;
    for (int n = 2;; ++n) {
        const QString candidate = name + QStringLiteral(" (%1)").arg(n);
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace

RInterface* RConfig::FindInterface(const RList& list, int id)
{
    return First<RInterface>(list, [id](const RInterface& r) { return r.fID == id; });
}

RInterface* RConfig::FindInterface(int id) const
{
    return FindInterface(fInterfaces, id);
}

RInterface* RConfig::FindInterface(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    if (RInterface* exact = First<RInterface>(fInterfaces, [&](const RInterface& r) { return r.fName == name; }))
        return exact;
    return First<RInterface>(fInterfaces, [&](const RInterface& r) { return R_RemoveAmpersand(r.fName) == name; });
}

RScript* RConfig::FindScript(const RList& list, const QString& name)
{
    return First<RScript>(list, [&](const RScript& r) { return r.name == name; });
}

RScript* RConfig::FindScriptByRepositoryID(int id) const
{
    return First<RScript>(fScripts, [id](const RScript& r) { return r.repositoryId == id; });
}

RTemplate* RConfig::FindTemplate(const RList& list, const QString& name)
{
    return First<RTemplate>(list, [&](const RTemplate& r) { return r.fName == name; });
}

RTemplate* RConfig::FindTemplateByRepositoryID(int id) const
{
    return First<RTemplate>(fTemplates, [id](const RTemplate& r) { return r.fRepositoryID == id; });
}

RTemplatePermissions* RConfig::FindTemplatePermission(const QString& fileName) const
{
    return First<RTemplatePermissions>(fTemplatePermissions,
                                       [&](const RTemplatePermissions& r) { return r.fFilename == fileName; });
}

RConverter* RConfig::FindConverter(const QString& name) const
{
    return First<RConverter>(gConverterList->GetList(), [&](const RConverter& r) { return r.fName == name; });
}

RCharSet* RConfig::FindCharSet(const QString& name) const
{
    return First<RCharSet>(gCharSetList->GetList(), [&](const RCharSet& r) { return r.fName == name; });
}

RCharSet* RConfig::FindCharSetByID(int id) const
{
    return gCharSetList->FindCharSetByID(id);
}

int RConfig::FindCharSetIndexByID(const RList& list, int id)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        if (At<RCharSet>(list, i)->fID == id)
            return i;
    }
    return -1;
}

RCharSet* RConfig::FindCharSetFromText(const QString& text, int* endian) const
{
    return gCharSetList->FindCharSetFromText(text, endian);
}

RNewFileOptions* RConfig::FindNewFileOption(const QString& name) const
{
    return First<RNewFileOptions>(fNewFileOptions, [&](const RNewFileOptions& r) { return r.fName == name; });
}

RHotkey* RConfig::FindHotkey(const RList& list, const QString& name, int group)
{
    return First<RHotkey>(list, [&](const RHotkey& r) { return r.name == name && r.type == group; });
}

void RConfig::CopyInterfaces(RList& target, const RList& source)
{
    CopyList<RInterface>(target, source, [](const RInterface& r) { return r.Copy(); });
}

void RConfig::CopyScripts(RList& target, const RList& source)
{
    CopyList<RScript>(target, source, [](const RScript& r) { return r.Copy().release(); });
}

void RConfig::CopyTemplates(RList& target, const RList& source)
{
    CopyList<RTemplate>(target, source, [](const RTemplate& r) { return r.Copy(); });
}

void RConfig::CopyTemplatePermissions(RList& target, const RList& source)
{
    CopyList<RTemplatePermissions>(target, source, [](const RTemplatePermissions& r) { return r.Copy(); });
}

void RConfig::CopyConverters(RList& target, const RList& source)
{
    CopyList<RConverter>(target, source, [](const RConverter& r) { return r.Copy(); });
}

void RConfig::CopyCharSets(RList& target, const RList& source)
{
    CopyList<RCharSet>(target, source, [](const RCharSet& r) { return r.Copy(); });
}

void RConfig::CopyHotkeys(RList& target, const RList& source)
{
    CopyList<RHotkey>(target, source, [](const RHotkey& r) { return r.Copy(); });
}

void RConfig::RemoveScript(int index)
{
    delete At<RScript>(fScripts, index);
    fScripts.Delete(index);
}

void RConfig::RemoveTemplate(int index)
{
    delete At<RTemplate>(fTemplates, index);
    fTemplates.Delete(index);
}

int RConfig::RemoveScript(RScript* script)
{
    const int index = fScripts.Find(script);
    if (index < 0)
        return 0;
    RemoveScript(index);
    return 1;
}

int RConfig::RemoveTemplate(RTemplate* templ)
{
    const int index = fTemplates.Find(templ);
    if (index < 0)
        return 0;
    RemoveTemplate(index);
    return 1;
}

void RConfig::RemoveDeletedHotkeys()
{
    for (int i = fHotkeys.GetCount() - 1; i >= 0; --i) {
        if (At<RHotkey>(fHotkeys, i)->deleted) {
            delete At<RHotkey>(fHotkeys, i);
            fHotkeys.Delete(i);
        }
    }
}

int RConfig::AddTemplateInOrder(RList& list, RTemplate* templ)
{
    return InsertInOrder(list, templ, [](const RTemplate& r) { return std::pair(r.fCategory, r.fName); });
}

int RConfig::AddScriptInOrder(RList& list, RScript* script)
{
    return InsertInOrder(list, script, [](const RScript& r) { return std::pair(r.category, r.name); });
}

QString RConfig::GetUniqueInterface(const QString& name) const
{
    QString candidate = name;
    for (int n = 1; First<RInterface>(fInterfaces, [&](const RInterface& r) { return r.fName == candidate; }); ++n)
        candidate = name + QString::number(n);
    return candidate;
}

QString RConfig::EnsureUniqueScript(const RList& list, const QString& name)
{
    return EnsureUnique<RScript>(list, name, [](const RScript& r) { return r.name; });
}

QString RConfig::EnsureUniqueTemplate(const RList& list, const QString& name)
{
    return EnsureUnique<RTemplate>(list, name, [](const RTemplate& r) { return r.fName; });
}

void RConfig::MoveCharSetToRecentTop(RCharSet* set)
{
    gCharSetList->MoveCharSetToRecentTop(set);
}

QStringList RConfig::GetRecentCharSetList(int removeAmpersands, int count, int includeKeepOnTop) const
{
    QStringList names;
    int lastRank = 0;
    for (int taken = 0; taken < count; ++taken) {
        const RCharSet* next = nullptr;
        for (int i = 0; i < gCharSetList->GetCount(); ++i) {
            const RCharSet* set = gCharSetList->Get(i);
            if (set->fRecent <= lastRank || (set->fKeepOnTop && !includeKeepOnTop))
                continue;
            if (!next || set->fRecent < next->fRecent)
                next = set;
        }
        if (!next)
            break;
        names << (removeAmpersands ? R_RemoveAmpersand(next->fName) : next->fName);
        lastRank = next->fRecent;
    }
    return names;
}

QStringList RConfig::GetCharSetList(int removeAmpersands, int keepOnTopFirst, int recentCount, const QString& separator,
                                    int withEndian) const
{
    QStringList names;
    if (keepOnTopFirst)
        for (int i = 0; i < gCharSetList->GetCount(); ++i)
            if (gCharSetList->Get(i)->fKeepOnTop)
                gCharSetList->Get(i)->AddToList(names, removeAmpersands, withEndian);
    if (recentCount > 0)
        names << GetRecentCharSetList(removeAmpersands, recentCount, 0);
    if (!separator.isEmpty())
        names << separator;
    for (int i = 0; i < gCharSetList->GetCount(); ++i)
        gCharSetList->Get(i)->AddToList(names, removeAmpersands, withEndian);
    return names;
}
