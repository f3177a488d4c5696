// The Inspector, Variables and Functions panels in their docks, their options records and their refreshes.

#include "FormEdit.h"
#include "FormFunctions.h"
#include "FormInspector.h"
#include "FormVariables.h"
#include "FormZyqEd.h"
#include "RConfig.h"

#include <QDockWidget>

void TFormZyqEd::CreateResultsPanels()
{
    FormInspector = new TFormInspector(DockInspector);
    DockInspector->setWidget(FormInspector);
    FormVariables = new TFormVariables(DockVariables);
    DockVariables->setWidget(FormVariables);
    FormFunctions = new TFormFunctions(DockFunctions);
    DockFunctions->setWidget(FormFunctions);
    gConfig->RegisterBlock(
        RConfigBlock::FormInspector,
        {[](FILE* file, int version) { return TFormInspector::ReadOptions(file, version, FormInspector); },
         [](FILE* file, int version) { return TFormInspector::WriteOptions(file, version, FormInspector); }});
    gConfig->RegisterBlock(
        RConfigBlock::FormVariables,
        {[](FILE* file, int version) { return TFormVariables::ReadOptions(file, version, FormVariables); },
         [](FILE* file, int version) { return TFormVariables::WriteOptions(file, version, FormVariables); }});
}

void TFormZyqEd::RefreshResultsPanels()
{
    if (FormInspector)
        FormInspector->RefreshIfVisible();
    if (FormVariables)
        FormVariables->RefreshIfVisible();
}
