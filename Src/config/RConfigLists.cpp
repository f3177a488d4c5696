// The built-in lists that belong to no other part of the configuration, and the operations that empty a list.

#include "RCharSet.h"
#include "RCharSetDefaults.h"
#include "RConfig.h"
#include "RHighlight.h"
#include "RHotkey.h"
#include "RNewFileOptions.h"
#include "RScript.h"
#include "RTemplate.h"
#include "RTemplatePermissions.h"

#include <QKeySequence>

RConfig::BuiltinInstaller RConfig::fInstallBuiltinFile;

namespace {

template <typename T> void FreeAll(RList& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
        delete static_cast<T*>(list.Get(i));
    list.Clear();
}

// The File menu's group of the hotkey records.
constexpr int kFileGroup = 9;

} // namespace

RHighlight* RConfig::FindNewestHighlight() const
{
    RHighlight* newest = nullptr;
    for (int i = 0; i < fHighlights.GetCount(); ++i) {
        auto* rule = static_cast<RHighlight*>(fHighlights.Get(i));
        if (!newest || rule->fID > newest->fID)
            newest = rule;
    }
    return newest;
}

void RConfig::ClearHotkeys(RList& list)
{
    for (int i = 0; i < list.GetCount(); ++i) {
        if (auto* hotkey = static_cast<RHotkey*>(list.Get(i)))
            hotkey->deleted = 1;
    }
}

void RConfig::ClearNewFileOptions(RList& list)
{
    FreeAll<RNewFileOptions>(list);
}

void RConfig::ClearTemplates(RList& list)
{
    FreeAll<RTemplate>(list);
}

void RConfig::ClearScripts(RList& list)
{
    FreeAll<RScript>(list);
}

void RConfig::ClearTemplatePermissions(RList& list)
{
    FreeAll<RTemplatePermissions>(list);
}

void RConfig::ClearCharSets(RList& list)
{
    FreeAll<RCharSet>(list);
}

void RConfig::CopyNewFileOptions(RList& target, const RList& source)
{
    if (&target == &source)
        return;
    ClearNewFileOptions(target);
    target.SetCount(source.GetCount());
    for (int i = 0; i < source.GetCount(); ++i)
        target.Set(i, static_cast<const RNewFileOptions*>(source.Get(i))->Copy());
}

void RConfig::CreateDefaultCharSets(RList& list)
{
    ClearCharSets(list);
    R_CreateDefaultCharSets(&list);
}

void RConfig::CreateDefaultTemplatePermissions(RList& list)
{
    ClearTemplatePermissions(list);
}

void RConfig::CreateDefaultHotkeys(RList& list)
{
    ClearHotkeys(list);
    const struct
    {
        const char* name;
        QKeySequence key;
    } defaults[] = {{"New &Text File", QKeySequence(Qt::CTRL | Qt::Key_N)},
                    {"New &Hex File", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)}};
    for (const auto& d : defaults) {
        const QString name = QLatin1String(d.name);
        RHotkey* hotkey = FindHotkey(list, name, kFileGroup);
        if (!hotkey) {
            hotkey = new RHotkey;
            list.Add(hotkey);
        }
        hotkey->deleted = 0;
        hotkey->name = name;
        hotkey->type = kFileGroup;
        hotkey->keys = d.key.toString(QKeySequence::NativeText);
        hotkey->defaultKeys = hotkey->keys;
    }
}

void RConfig::CreateDefaultNewFileOptions(RList& list)
{
    ClearNewFileOptions(list);
    const struct
    {
        const char* name;
        int profile;
        int syntax;
    } defaults[] = {{"New &Text File", 0, 0},  {"New &Hex File", 1, 0},   {"New &Unicode File", 3, 0},
                    {"New UTF-&8 File", 7, 0}, {"New &C/C++ File", 6, 1}, {"New HT&ML File", 11, 3},
                    {"New PHP File", 6, 4},    {"New &XML File", 11, 5}};
    for (const auto& d : defaults)
        list.Add(new RNewFileOptions(QLatin1String(d.name), d.profile, d.syntax));
}

namespace {

struct BuiltinFile
{
    const char* name;
    int update;
};

void InstallBuiltins(RList& list, int type, std::initializer_list<BuiltinFile> files, QStringList* changes)
{
    for (const BuiltinFile& file : files)
        RConfig::fInstallBuiltinFile(type, QLatin1String(file.name), &list, changes, file.update);
}

} // namespace

void RConfig::CreateDefaultTemplates(RList& list, int clear, int collect)
{
    if (!fInstallBuiltinFile)
        return;
    if (clear)
        ClearTemplates(list);
    InstallBuiltins(list, 0,
                    {{"BMP.bt", 1},
                     {"WAV.bt", 1},
                     {"ZIP.bt", 1},
                     {"Zyq.bt", 1},
                     {"CPP.bt", 0},
                     {"PHP.bt", 0},
                     {"XML.bt", 0},
                     {"HTML.bt", 0}},
                    collect ? &fUpdatedBuiltinFiles : nullptr);
}

void RConfig::InstallPendingBuiltins()
{
    const int pending = fPendingBuiltins;
    fPendingBuiltins = 0;
    // A fresh list is filled anew; an older one keeps its entries and collects what was added.
    if (pending & kFreshTemplates)
        CreateDefaultTemplates(fTemplates, 1, 0);
    else if (pending & kAddTemplates)
        CreateDefaultTemplates(fTemplates, 0, 1);
    if (pending & kFreshScripts)
        CreateDefaultScripts(fScripts, 1, 0);
    else if (pending & kAddScripts)
        CreateDefaultScripts(fScripts, 0, 1);
}

void RConfig::CreateDefaultScripts(RList& list, int clear, int collect)
{
    if (!fInstallBuiltinFile)
        return;
    if (clear)
        ClearScripts(list);
    InstallBuiltins(
        list, 1,
        {{"Randomize.zsc", 0}, {"IsASCII.zsc", 0}, {"MultiplePaste.zsc", 0}, {"SplitFile.zsc", 0}, {"JoinFile.zsc", 0}},
        collect ? &fUpdatedBuiltinFiles : nullptr);
}
