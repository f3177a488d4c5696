#include "RMainWindowMenuHost.h"

#include "FormEdit.h"
#include "FormZyqEd.h"

TFormEdit* RMainWindowMenuHost::FirstInOrder()
{
    return fWindow->GetEditOrder();
}

void RMainWindowMenuHost::SelectDocument(TFormEdit* document)
{
    fWindow->SelectFile(static_cast<REditPage*>(document), 0);
}
