#include "RNewFilesNameItemDelegate.h"

#include "RUtilPath.h"

QString RNewFilesNameItemDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    Q_UNUSED(locale);
    return R_RemoveAmpersand(value.toString());
}
