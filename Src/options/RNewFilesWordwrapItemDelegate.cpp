#include "RNewFilesWordwrapItemDelegate.h"

QStringList RNewFilesWordwrapItemDelegate::Items() const
{
    return {QString(), QStringLiteral("Enabled")};
}
