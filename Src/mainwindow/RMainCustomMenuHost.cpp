#include "RMainCustomMenuHost.h"

#include "FormZyqEd.h"

QWidget* RMainCustomMenuHost::GetCustomMenuWindow()
{
    return fWindow;
}

QMenu* RMainCustomMenuHost::GetEditorPopupMenu()
{
    return fWindow->GetEditorPopupMenu();
}

QAction* RMainCustomMenuHost::CreateCustomMenuAction(const QString& name)
{
    return fWindow->CreateCustomMenuAction(name);
}
