#include "RConfig.h"
#include "RExternal.h"

namespace {

RExternal* ExternalAt(const RList& list, int i)
{
    return static_cast<RExternal*>(list.Get(i));
}

} // namespace

void RConfig::RegisterExternalHandlers()
{
    RConfigListHandler externals;
    externals.clear = [this] { ClearExternals(fExternals); };
    externals.count = [this] { return fExternals.GetCount(); };
    externals.read = [this](FILE* f, int) {
        auto* external = new RExternal;
        fExternals.Add(external);
        return external->Read(f);
    };
    externals.write = [this](FILE* f, int index, int) { return ExternalAt(fExternals, index)->Write(f); };
    // Five strings and three integers.
    externals.minRecordBytes = 32;
    fLists[size_t(RConfigList::Externals)] = externals;

    fHooks[size_t(RConfigHook::CreateDefaultExternals)] = [this](int) { CreateDefaultExternals(fExternals); };
}

RExternal* RConfig::FindExternalProgram(const QString& name) const
{
    for (int i = 0; i < fExternals.GetCount(); ++i) {
        if (ExternalAt(fExternals, i)->fName == name)
            return ExternalAt(fExternals, i);
    }
    return nullptr;
}

void RConfig::CopyExternalPrograms(RList& target, const RList& source)
{
    if (&target == &source)
        return;
    ClearExternals(target);
    target.SetCount(source.GetCount());
    for (int i = 0; i < source.GetCount(); ++i)
        target.Set(i, ExternalAt(source, i)->Copy());
}

void RConfig::ClearExternals(RList& list)
{
    for (int i = 0; i < list.GetCount(); ++i)
        delete ExternalAt(list, i);
    list.Clear();
}

void RConfig::CreateDefaultExternals(RList& list)
{
    ClearExternals(list);
    auto* vi = new RExternal;
    vi->fName = QStringLiteral("Edit with vi");
    vi->fProgram = QStringLiteral("xterm");
    vi->fArguments = QStringLiteral("-e vi %f");
    list.Add(vi);
}
