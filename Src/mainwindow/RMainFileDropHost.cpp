#include "RMainFileDropHost.h"

#include "FormZyqEd.h"
#include "RImportExportCommands.h"

int RMainFileDropHost::OpenProject(const QString& name)
{
    return fWindow->ProjectOpen(name);
}

bool RMainFileDropHost::ImportOnDrop(const QString& name)
{
    const int type = RImportExportCommands::DropImportType(name);
    if (type == 0)
        return false;
    fWindow->ImportFile(name, type, 1, nullptr);
    return true;
}

void RMainFileDropHost::OpenDropped(const QString& name, RFloatingDockWidget* floating)
{
    // A floating window takes the file into its first group; the main window places it as usual.
    int stackIndex = -1;
    int groupIndex = -1;
    for (int i = 0; floating && i < fWindow->MainTabGroups()->GetNumFloatingDockWidgets(); ++i) {
        if (fWindow->MainTabGroups()->GetFloatingDockWidget(i) == floating) {
            stackIndex = i + 1;
            groupIndex = 0;
            break;
        }
    }
    fWindow->MainDocumentOpen()->OpenFile(true, name, nullptr, false, 0, true, true, nullptr, stackIndex, groupIndex,
                                          -1, -1, 1, -1, nullptr, 0, 1);
}

void RMainFileDropHost::BringToFront()
{
    fWindow->BringToFront();
}
