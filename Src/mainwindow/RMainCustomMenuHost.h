#pragma once

#include "RCustomMenuHost.h"

class TFormZyqEd;

// The main window as the user menus see it: its actions, its editor menu and the list-item actions it makes.
class RMainCustomMenuHost : public RCustomMenuHost
{
public:
    explicit RMainCustomMenuHost(TFormZyqEd* window) : fWindow(window) {}

    QWidget* GetCustomMenuWindow() override;
    QMenu* GetEditorPopupMenu() override;
    QAction* CreateCustomMenuAction(const QString& name) override;

private:
    TFormZyqEd* fWindow;
};
