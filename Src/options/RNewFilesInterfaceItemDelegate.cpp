#include "RNewFilesInterfaceItemDelegate.h"

#include "FormOptionsNewFiles.h"
#include "RInterface.h"
#include "RUtilPath.h"

QStringList RNewFilesInterfaceItemDelegate::Items() const
{
    QStringList items;
    if (const RList* list = fDialog->GetInterfaces())
        for (int i = 0; i < list->GetCount(); ++i)
            items << R_RemoveAmpersand(static_cast<const RInterface*>(list->Get(i))->fName);
    return items;
}
