#include "RSyntaxStyleLink.h"

#include <atomic>

namespace {
// Installed once at start-up (tests install their own); atomics so that a reader never sees half a set.
std::atomic<int (*)()> gCount{nullptr};
std::atomic<RTextColor (*)(int)> gColors{nullptr};
std::atomic<int (*)(const QString&)> gFind{nullptr};
std::atomic<int (*)(const QString&, const RTextColor&, const RTextColor&)> gAdd{nullptr};
} // namespace

void R_SetSyntaxStyleHooks(const RSyntaxStyleHooks& hooks)
{
    gCount.store(hooks.count);
    gColors.store(hooks.colors);
    gFind.store(hooks.find);
    gAdd.store(hooks.add);
}

int R_GetSyntaxStyleCount()
{
    auto count = gCount.load();
    return count ? count() : 0;
}

RTextColor R_GetSyntaxStyleColor(int index)
{
    auto colors = gColors.load();
    if (!colors || index < 0 || index >= R_GetSyntaxStyleCount())
        return RTextColor(gColorNone, gColorNone);
    return colors(index);
}

int R_FindSyntaxStyle(const QString& name)
{
    auto find = gFind.load();
    return find ? find(name) : -1;
}

int R_AddSyntaxStyle(const QString& name, const RTextColor& light, const RTextColor& dark)
{
    auto add = gAdd.load();
    return add ? add(name, light, dark) : -1;
}
