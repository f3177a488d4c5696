#include "RMainCustomMenuHost.h"

#include "FormZyqEd.h"
#include "REditorMenus.h"

QWidget* RMainCustomMenuHost::GetCustomMenuWindow()
{
    return fWindow;
}

QMenu* RMainCustomMenuHost::GetEditorPopupMenu()
{
    return fWindow->EditorMenus()->EditorMenu();
}

QAction* RMainCustomMenuHost::CreateCustomMenuAction(const QString& name)
{
    return fWindow->CreateCustomMenuAction(name);
}
