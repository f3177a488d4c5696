#include "RMainRepositoryHost.h"

#include "FormZyqEd.h"
#include "FormZyqEdWindow.h"
#include "RMainGlobals.h"

#include <QDateTime>
#include <QTimer>

QWidget* RMainRepositoryHost::DialogParent()
{
    return FormZyqEdWindow ? static_cast<QWidget*>(FormZyqEdWindow) : static_cast<QWidget*>(fWindow);
}

void RMainRepositoryHost::SaveFocus()
{
    fWindow->SaveFocus();
}

void RMainRepositoryHost::ReturnFocus(int again)
{
    fWindow->RestoreFocus(again);
}

void RMainRepositoryHost::ShowWelcomePageLater()
{
    TFormZyqEd* window = fWindow;
    QTimer::singleShot(5, window, [window] { window->StartPageCommands()->WelcomeLastPage(); });
}

void RMainRepositoryHost::OpenFile(const QString& fileName, bool readOnly)
{
    fWindow->MainDocumentOpen()->OpenFile(true, fileName, nullptr, readOnly, 0, !readOnly, !readOnly);
}

QDateTime RMainRepositoryHost::Now()
{
    return RUpdateCommands::Now();
}

void RMainRepositoryHost::TemplatesInstalled()
{
    fWindow->UpdateMenuTemplates(1);
    fWindow->UpdateMenuScripts(1);
}

void RMainRepositoryHost::LoadTemplate(TFormEdit* window, RTemplate* record)
{
    fWindow->TemplateCommands()->LoadTemplate(window, record, 0, 0);
}
