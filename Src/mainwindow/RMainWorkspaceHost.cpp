#include "RMainWorkspaceHost.h"

#include "FormEdit.h"
#include "FormFileList.h"
#include "FormOutput.h"
#include "FormZyqEd.h"
#include "RFile.h"
#include "RFloatingDockWidget.h"
#include "RMainGlobals.h"
#include "RSyntax.h"
#include "RSyntaxList.h"
#include "RSyntaxMenuList.h"
#include "RTabWidgetStack.h"
#include "RWorkspace.h"

RProject* RMainWorkspaceHost::Project()
{
    return gProject;
}

RTabWidgetStack* RMainWorkspaceHost::Stack(int index)
{
    return index == 0 ? fWindow->fTabWidgetStack : fWindow->MainTabGroups()->GetFloatingTabWidgetStack(index - 1);
}

int RMainWorkspaceHost::FloatingCount()
{
    return fWindow->MainTabGroups()->GetNumFloatingDockWidgets();
}

void RMainWorkspaceHost::AddFloating(int count)
{
    while (fWindow->MainTabGroups()->GetNumFloatingDockWidgets() < count)
        fWindow->MainTabGroups()->AddFloatingDockWidget(-1, -1, -1, -1);
}

REditPage* RMainWorkspaceHost::CurrentPage()
{
    return gEditPage;
}

void RMainWorkspaceHost::TidyStacks()
{
    const int floating = fWindow->MainTabGroups()->GetNumFloatingDockWidgets();
    for (int i = 0; i < floating; ++i)
        fWindow->MainTabGroups()->GetFloatingDockWidget(i)->UpdateTitle();
    for (int i = floating - 1; i >= 0; --i) {
        if (RTabWidgetStack* stack = fWindow->MainTabGroups()->GetFloatingTabWidgetStack(i))
            fWindow->MainTabGroups()->DeleteTabWidgetsIfEmpty(stack);
    }
    fWindow->MainTabGroups()->DeleteTabWidgetsIfEmpty(fWindow->fTabWidgetStack);
    if (RFloatingDockWidget* first = fWindow->MainTabGroups()->GetFloatingDockWidget(0))
        fWindow->MainTabGroups()->HideFloatingTabWidgetIfEmpty(first);
}

RFile* RMainWorkspaceHost::DocumentFile(const QString& fileName)
{
    return fWindow->FindFilePtr(fileName, RFile::kDocument);
}

TFormEdit* RMainWorkspaceHost::FindDocument(const QString& fileName)
{
    return fWindow->FindEditPtrFromFilename(fileName, 0);
}

void RMainWorkspaceHost::CloseAll(int ask)
{
    fWindow->MainSaveClose()->CloseAll(ask);
}

void RMainWorkspaceHost::CloseStartPage()
{
    if (REditPage* startPage = fWindow->MainTabGroups()->FindEditPage(QLatin1String(kStartPage)))
        fWindow->MainSaveClose()->CloseFile(startPage, true, true, true);
}

int RMainWorkspaceHost::OpenEntry(const RWorkspaceFileEntry& entry, bool select, RList* recovery, TFormEdit** edit)
{
    return fWindow->MainDocumentOpen()->OpenFile(select, entry.fileName, recovery, entry.readOnly != 0, 0, true, true,
                                                 nullptr, entry.stack, entry.group, 1, 0, 0, -1, edit, 0, 0, 1);
}

void RMainWorkspaceHost::ShowRecoveryDialog(RList* recovery)
{
    fWindow->MainDocumentOpen()->ShowRecoveryDialog(recovery);
}

void RMainWorkspaceHost::ShowUnopened(const QStringList& fileNames)
{
    TFormFileList* dialog = fWindow->AllocateFileListDialog();
    dialog->Setup(100, fileNames, QString());
    dialog->exec();
}

int RMainWorkspaceHost::SyntaxId(const QString& name)
{
    if (name == QLatin1String("Plain"))
        return 0;
    const RSyntax* syntax = R_SyntaxList().FindSyntaxForEntry(name);
    return syntax ? syntax->fID : -1;
}

void RMainWorkspaceHost::SyntaxChanged()
{
    fWindow->SyntaxMenuList()->Update(1);
    fWindow->UpdateStatusBarSyntax();
}

int RMainWorkspaceHost::SetOutputQuiet(int quiet)
{
    if (!FormOutput)
        return 0;
    const int before = FormOutput->GetQuiet();
    FormOutput->SetQuiet(quiet);
    return before;
}

void RMainWorkspaceHost::UpdateFileMenu()
{
    fWindow->UpdateMenuFile(0);
}

void RMainWorkspaceHost::WriteConfig()
{
    fWindow->WriteConfig(1);
}
