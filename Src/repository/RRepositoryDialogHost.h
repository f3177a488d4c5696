#pragma once

#include <QString>

class RChangeRecord;

// What the repository dialog needs of the main window, which registers itself (TFormRepository::SetHost): opening
// a file, the compare dialog, the template and script menus and the update checks; open documents it reaches
// through the repository's frame (RRepository::GetFrame). Main thread only.
class RRepositoryDialogHost
{
public:
    virtual ~RRepositoryDialogHost() = default;
    // Opens a file of the repository; one lying in the repository's temporary folder opens read-only.
    virtual void ShowRepositoryFile(const QString& filename) = 0;
    // Creates the compare dialog (FormCompare) when it does not exist yet.
    virtual void AllocateCompareDialog() = 0;
    // Rebuilds the Templates or Scripts menu.
    virtual void UpdateMenuTemplates(int rebuild) = 0;
    virtual void UpdateMenuScripts(int rebuild) = 0;
    // The update check (forced: at once and synchronously): 0 or the failure code of the update.
    virtual int CheckForRepositoryUpdate(int force) = 0;
    // The number of records newer than the last seen one; moves the last seen id on.
    virtual int CheckForRepositoryNewRecords() = 0;
    // Shows the dialog on a page (0 templates, 1 scripts) at a record (none: the page as it was).
    virtual void ShowRepositoryDialog(int page, const RChangeRecord* record) = 0;
};
