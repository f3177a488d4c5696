#include "RPermissionItemDelegate.h"

QStringList RPermissionItemDelegate::Items() const
{
    return {QStringLiteral("Ask"), QStringLiteral("Allow"), QStringLiteral("Deny")};
}
