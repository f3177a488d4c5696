#include "FormBreakpoints.h"
#include "FormEdit.h"
#include "FormInspector.h"
#include "FormVariables.h"
#include "FormZyqEd.h"
#include "RNavigationCommands.h"
#include "RRecoveryManager.h"
#include "RTemplateView.h"
#include "RUtilText.h"

#include <QApplication>

// What the documents ask of the frame (the status-bar fields forward to RStatusBar in FormZyqEdStatus.cpp, the on-disk
// checks are RChangeDetection's). Synchronised scrolling is in FormZyqEdGeometry.cpp. Calls into panels
// and recovery do nothing while those parts of the frame do not exist.

void TFormZyqEd::PushNavigationHistory(TFormEdit* document, Rint64 position, int reason)
{
    NavigationCommands()->Push(document, position, reason);
}

void TFormZyqEd::UpdateNavigation(TFormEdit* document, int type, Rint64 position, Rint64 count)
{
    NavigationCommands()->Update(document, type, position, count);
}

void TFormZyqEd::RemoveNavigationHistory(TFormEdit* document)
{
    NavigationCommands()->Remove(document);
}

int TFormZyqEd::GetSynchronizing(int kind)
{
    return kind == 0 ? fSynchronize : fSynchronizeTemplate;
}

void TFormZyqEd::UpdateAllTemplateResults(int rebuild, QWidget* source)
{
    // All document grids share one set of settings; each document passes it on only when it shows results.
    for (TFormEdit* document : gEditList)
        document->UpdateTemplateResults(rebuild, source);
}

int TFormZyqEd::GetInsertMode()
{
    // The modes are kept apart for hex and text views; the asking view is the current one.
    return EditCommands()->InsertMode(gEdit && gEdit->IsTextMode() ? 0 : 1);
}

void TFormZyqEd::SelectFile(TFormEdit* document)
{
    if (document && gEditList.contains(document))
        SelectFile(document, 0);
}

void TFormZyqEd::UpdateInspector(TFormEdit* document, int endian)
{
    if (FormInspector)
        FormInspector->UpdateAutoInspector(document, endian);
}

void TFormZyqEd::ShowWindowTitle(TFormEdit*, const QString&)
{
    emit onShowTitle();
}

void TFormZyqEd::TriggerAutoRecovery(RFile* file)
{
    // Only the program's own manager writes in the background; a test's stand-in does not.
    if (fRecoveryOwner && fRecoveryManager == fRecoveryOwner.get())
        fRecoveryOwner->TriggerAutoRecovery(file);
}

void TFormZyqEd::RefreshBreakpoints()
{
    if (FormBreakpoints)
        FormBreakpoints->Refresh();
}

void TFormZyqEd::RefreshVariables()
{
    if (FormVariables)
        FormVariables->RefreshIfVisible();
}

int TFormZyqEd::GetTemplateResultsChecked()
{
    return ActionViewTemplate->isChecked() ? 1 : 0;
}

void TFormZyqEd::ApplyAllInterfaces()
{
    // A copy: applying a profile may run events that open or close documents.
    for (TFormEdit* document : std::as_const(gEditList))
        document->CheckSplitterPositions();
    fViewCommands->ApplyProfileToDocuments(nullptr, 1);
}
