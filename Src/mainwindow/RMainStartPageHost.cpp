#include "RMainStartPageHost.h"

#include "FormZyqEd.h"
#include "RCompileWindowLink.h"
#include "RMainGlobals.h"
#include "RTabWidgetStack.h"

#include <QAction>
#include <QRect>
#include <QStackedWidget>

void RMainStartPageHost::ShowFile(const QString& name)
{
    fWindow->MainDocumentOpen()->ShowFile(name);
}

void RMainStartPageHost::UpdateRecentFiles()
{
    RMainDocumentOpen::UpdateRecentFiles();
}

void RMainStartPageHost::ClearRecentFiles()
{
    fWindow->MainDocumentOpen()->ClearRecentFiles();
}

void RMainStartPageHost::ShowOptions(int page)
{
    fWindow->ShowOptions(page, QString(), QString(), 0);
}

void RMainStartPageHost::ShowRepositoryDialog(int page, const RChangeRecord* record, int fromWelcome)
{
    fWindow->RepositoryCommands()->ShowDialog(page, record, fromWelcome);
}

void RMainStartPageHost::ShowTutorial(int which)
{
    fWindow->StartPageCommands()->ShowTutorial(which);
}

QWidget* RMainStartPageHost::GetMainWindow()
{
    return fWindow;
}

QWidget* RMainStartPageHost::DialogParent()
{
    return fWindow->BridgeLink()->GetDialogParent();
}

QRect RMainStartPageHost::FrameGeometry()
{
    return fWindow->window()->geometry();
}

void RMainStartPageHost::TriggerTutorial(int which)
{
    QAction* const entries[] = {fWindow->ActionHelpTutorial, fWindow->ActionHelpTutorialWriting,
                                fWindow->ActionHelpTutorialRepository};
    if (which >= 0 && which < 3)
        entries[which]->trigger();
}

void RMainStartPageHost::ReturnFocus()
{
    fWindow->RestoreFocus(1);
}

void RMainStartPageHost::ShowTitle()
{
    fWindow->ShowTitle();
}

QWidget* RMainStartPageHost::PageParent()
{
    return fWindow;
}

bool RMainStartPageHost::TabsInTitleBar()
{
    return fWindow->MainTabGroups()->AreTabsInTitleBar();
}

REditPage* RMainStartPageHost::FindTab(const QString& caption)
{
    return fWindow->MainTabGroups()->FindEditPage(caption);
}

bool RMainStartPageHost::IsCurrentTab(REditPage* tab)
{
    return tab == gEditPage;
}

void RMainStartPageHost::CloseTab(REditPage* tab)
{
    fWindow->MainSaveClose()->CloseFile(tab, true, true, true);
}

void RMainStartPageHost::SelectTab(REditPage* tab)
{
    fWindow->SelectFile(tab, 0);
}

void RMainStartPageHost::InsertTab(REditPage* page, bool select, int stackIndex, int groupIndex)
{
    RTabWidgetStack* stack =
        stackIndex > 0 ? fWindow->MainTabGroups()->GetFloatingTabWidgetStack(stackIndex - 1) : nullptr;
    fWindow->InsertEditWindow(stack ? stack : fWindow->fTabWidgetStack, page, select, groupIndex, 0);
}

void RMainStartPageHost::CoverDocuments(QWidget* page)
{
    QStackedWidget* area = fWindow->fCentralStack;
    if (!area)
        return;
    // The documents are the area's first page, the start page its second.
    if (page && area->count() < 2)
        area->addWidget(page);
    area->setCurrentIndex(page ? 1 : 0);
}

bool RMainStartPageHost::AreDocumentsCovered()
{
    return fWindow->fCentralStack && fWindow->fCentralStack->currentIndex() == 1;
}
