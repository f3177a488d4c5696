#pragma once

#include "RToolBarInfo.h"

#include <memory>
#include <vector>

class RConfig;

// The configuration's toolbar layouts, in the order the options dialog lists them: on a first start one per
// built-in toolbar, and layouts older files lack are appended when such a file is read. Stored as the
// configuration's ToolBars record list once Register has run.
//
// Main thread only.
class RToolBarList
{
public:
    static constexpr int kBuiltInCount = 15;
    // Indexes into RConfig::kBuiltInToolBars of the toolbars later versions added.
    static constexpr int kDebug = 13;
    static constexpr int kRun = 5;
    static constexpr int kFont = 7;
    static constexpr int kEndian = 8;
    static constexpr int kPause = 12;
    static constexpr int kNavigation = 14;

    void ClearToolBars() { fLayouts.clear(); }
    int GetCount() const { return int(fLayouts.size()); }
    RToolBarInfo* Get(int index) const { return fLayouts[size_t(index)].get(); }
    void Add(std::unique_ptr<RToolBarInfo> layout) { fLayouts.push_back(std::move(layout)); }
    void Insert(int index, std::unique_ptr<RToolBarInfo> layout);
    // Removes and frees the layout at the index.
    void Delete(int index);
    // The layout at the index goes to the end; the following ones move up by one.
    void MoveToEnd(int index);
    // Replaces every layout by copies of the source's.
    void CopyToolBars(const RToolBarList& source);
    // The first layout of exactly that name, or null.
    RToolBarInfo* FindToolBar(const QString& name) const;

    // A layout named with the built-in toolbar's title and bound to that toolbar when the window has it.
    void AddBuiltinToolBar(int index);
    void CreateDefaultToolBars();
    // Upgrades of files that predate a toolbar; each appends without looking for a layout of the name.
    void CreateNew100DefaultToolBars();
    void CreateNew110DefaultToolBars();
    void CreateNew170DefaultToolBars();

    // Makes this list the configuration's toolbar records and answers its toolbar hooks.
    void Register(RConfig& config);

private:
    std::vector<std::unique_ptr<RToolBarInfo>> fLayouts;
};

// The layouts of the program's configuration.
RToolBarList& R_ToolBarLayouts();
