#include "RMainToolBarHost.h"

#include "FormZyqEd.h"
#include "RMainGlobals.h"
#include "RToolBar.h"

RMainToolBarHost::RMainToolBarHost(TFormZyqEd* window) : fWindow(window)
{
    R_SetToolBarHost(this);
}

RMainToolBarHost::~RMainToolBarHost()
{
    if (R_GetToolBarHost() == this)
        R_SetToolBarHost(nullptr);
}

QWidget* RMainToolBarHost::ToolBarWindow()
{
    return fWindow;
}

QToolBar* RMainToolBarHost::FindBuiltInToolBar(const QString& title)
{
    for (int i = 0; gToolBarList && i < gToolBarList->GetCount(); ++i) {
        auto* bar = static_cast<RToolBar*>(gToolBarList->Get(i));
        if (bar && bar->windowTitle() == title)
            return bar;
    }
    return nullptr;
}

QAction* RMainToolBarHost::NewFileAction()
{
    return fWindow->ActionFileNew;
}

QToolButton* RMainToolBarHost::CreateToolbarButton(const QString& name, int connectSpecial)
{
    return fWindow->CreateToolbarButton(name, connectSpecial);
}

void RMainToolBarHost::AddUserToolBar(QToolBar* toolBar)
{
    fWindow->addToolBar(Qt::TopToolBarArea, toolBar);
}
