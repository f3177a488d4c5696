// The project trees of the workspace and output panels, and the file-list dialog's choice.

#include "FormOutputProject.h"
#include "FormWorkspace.h"
#include "FormZyqEd.h"
#include "RMainGlobals.h"
#include "RProject.h"

void TFormZyqEd::UpdateProject()
{
    if (FormWorkspace)
        FormWorkspace->UpdateProject(gProject);
    if (FormOutputProject)
        FormOutputProject->UpdateProject(gProject);
}

void TFormZyqEd::UpdateProjectNode(RProjectRecord* record)
{
    if (FormWorkspace)
        FormWorkspace->UpdateProjectNode(record);
    if (FormOutputProject)
        FormOutputProject->UpdateProjectNode(record);
}

void TFormZyqEd::On_FormFileListSelect(const QString& name)
{
    SelectFile(name);
}
