#include "RToolBarList.h"

#include "RConfig.h"
#include "RConfigSections.h"

#include <algorithm>

void RToolBarList::Delete(int index)
{
    if (index >= 0 && index < GetCount())
        fLayouts.erase(fLayouts.begin() + index);
}

void RToolBarList::Insert(int index, std::unique_ptr<RToolBarInfo> layout)
{
    fLayouts.insert(fLayouts.begin() + std::clamp(index, 0, GetCount()), std::move(layout));
}

void RToolBarList::MoveToEnd(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    std::unique_ptr<RToolBarInfo> layout = std::move(fLayouts[size_t(index)]);
    fLayouts.erase(fLayouts.begin() + index);
    fLayouts.push_back(std::move(layout));
}

void RToolBarList::CopyToolBars(const RToolBarList& source)
{
    if (&source == this)
        return;
    fLayouts.clear();
    for (const auto& layout : source.fLayouts)
        fLayouts.push_back(layout->Copy());
}

RToolBarInfo* RToolBarList::FindToolBar(const QString& name) const
{
    for (const auto& layout : fLayouts) {
        if (layout->name == name)
            return layout.get();
    }
    return nullptr;
}

void RToolBarList::AddBuiltinToolBar(int index)
{
    if (index < 0 || index >= kBuiltInCount)
        return;
    auto layout = std::make_unique<RToolBarInfo>();
    layout->name = QLatin1String(RConfig::kBuiltInToolBars[index]);
    layout->FindToolBar();
    Add(std::move(layout));
}

void RToolBarList::CreateDefaultToolBars()
{
    ClearToolBars();
    for (int i = 0; i < kBuiltInCount; ++i)
        AddBuiltinToolBar(i);
}

void RToolBarList::CreateNew100DefaultToolBars()
{
    AddBuiltinToolBar(kDebug);
}

void RToolBarList::CreateNew110DefaultToolBars()
{
    for (int index : {kRun, kFont, kEndian, kPause})
        AddBuiltinToolBar(index);
}

void RToolBarList::CreateNew170DefaultToolBars()
{
    AddBuiltinToolBar(kNavigation);
}

void RToolBarList::Register(RConfig& config)
{
    RConfigListHandler handler;
    handler.clear = [this] { ClearToolBars(); };
    handler.count = [this] { return GetCount(); };
    handler.read = [this](FILE* file, int version) {
        auto layout = std::make_unique<RToolBarInfo>();
        if (layout->Read(file, version) < 0)
            return -1;
        Add(std::move(layout));
        return 0;
    };
    handler.write = [this](FILE* file, int index, int) { return Get(index)->Write(file); };
    handler.minRecordBytes = RToolBarInfo::kMinRecordBytes;
    config.RegisterList(RConfigList::ToolBars, handler);
    config.RegisterHook(RConfigHook::CreateDefaultToolBars, [this](int) { CreateDefaultToolBars(); });
    config.RegisterHook(RConfigHook::CreateNew100DefaultToolBars, [this](int) { CreateNew100DefaultToolBars(); });
    config.RegisterHook(RConfigHook::CreateNew110DefaultToolBars, [this](int) { CreateNew110DefaultToolBars(); });
    config.RegisterHook(RConfigHook::CreateNew170DefaultToolBars, [this](int) { CreateNew170DefaultToolBars(); });
}

RToolBarList& R_ToolBarLayouts()
{
    static RToolBarList layouts;
    return layouts;
}
