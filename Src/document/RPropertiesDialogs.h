#pragma once

class QWidget;
class RFile;

// What Edit > Properties asks of the properties dialogs: one modal dialog per source kind (disk file, logical
// drive, physical drive, process), each made on first use as a child of the main frame window. The dialogs' own
// code registers an implementation with the Edit commands; without one the command is disabled. Main thread only.
class RPropertiesDialogs
{
public:
    virtual ~RPropertiesDialogs() = default;

    // Fills the dialog of the file's source kind from the file and runs it modally over parent: 1 when it was
    // accepted (the file dialog may have changed the permissions on disk), else 0.
    virtual int ShowProperties(RFile* file, QWidget* parent) = 0;
};
