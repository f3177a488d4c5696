#pragma once

#include <QString>

// What the main window reads of the current project and asks of it until the project subsystem implements it.
// Main thread only.
class RProjectLink
{
public:
    virtual ~RProjectLink() = default;

    // The project file's full name.
    virtual QString GetFilename() const = 0;
    virtual bool IsModified() const = 0;
    // The save question before the project goes: 0 not modified or discarded, 1 saved, -1 cancelled or the save
    // failed.
    virtual int AskToSave() = 0;
    // The project file was written by someone: 1 reloaded, 0 the user declined, -1 no change seen.
    virtual int CheckForChange() = 0;
    // Stores the window layout in the project's own workspace file; -1 when the project has none.
    virtual int SaveWorkspace(int showErrors) = 0;
    // Whether a folder of the project mirrors a directory on disk (Refresh then has work to do).
    virtual bool HasLiveFolder() const = 0;
    // Marks every live folder of the project for a new scan of its directory.
    virtual void RefreshFolders() = 0;
};
