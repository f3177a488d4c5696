#include "RNewFilesSyntaxItemDelegate.h"

#include "FormOptionsNewFiles.h"
#include "RSyntax.h"
#include "RTemplate.h"
#include "RUtilPath.h"

QStringList RNewFilesSyntaxItemDelegate::Items() const
{
    QStringList items{QString()};
    if (const RList* list = fDialog->GetSyntaxes())
        for (int i = 0; i < list->GetCount(); ++i)
            items << R_RemoveAmpersand(static_cast<const RSyntax*>(list->Get(i))->fName);
    if (const RList* list = fDialog->GetTemplates())
        for (int i = 0; i < list->GetCount(); ++i)
            items << static_cast<const RTemplate*>(list->Get(i))->fName + QStringLiteral(" (Template)");
    return items;
}
