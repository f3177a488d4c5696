#pragma once

#include "RToolBarHost.h"

class TFormZyqEd;

// The main window as toolbar layouts reach it; registered by the window for its lifetime. Main thread only.
class RMainToolBarHost : public RToolBarHost
{
public:
    explicit RMainToolBarHost(TFormZyqEd* window);
    ~RMainToolBarHost() override;

    QWidget* ToolBarWindow() override;
    QToolBar* FindBuiltInToolBar(const QString& title) override;
    QAction* NewFileAction() override;
    QToolButton* CreateToolbarButton(const QString& name, int connectSpecial) override;
    void AddUserToolBar(QToolBar* toolBar) override;

private:
    TFormZyqEd* fWindow;
};
