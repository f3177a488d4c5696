#include "RThemeColorNames.h"

#include <atomic>

namespace {
std::atomic<QString (*)(int)> gThemeColorNameHook{nullptr};

QString DefaultColorName(int index)
{
    switch (index) {
    case kThemeColorWarningBack:
        return QStringLiteral("#ffff99");
    case kThemeColorErrorText:
        return QStringLiteral("#ffffff");
    case kThemeColorErrorBack:
        return QStringLiteral("#cc0000");
    default: // ordinary and warning text
        return QStringLiteral("#000000");
    }
}
} // namespace

QString R_GetThemeColorName(int index)
{
    if (QString(*hook)(int) = gThemeColorNameHook.load()) {
        QString name = hook(index);
        if (!name.isEmpty())
            return name;
    }
    return DefaultColorName(index);
}

void R_SetThemeColorNameHook(QString (*hook)(int index))
{
    gThemeColorNameHook.store(hook);
}
