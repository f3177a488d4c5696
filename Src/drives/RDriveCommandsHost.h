#pragma once

class QString;
class QWidget;

// What the Open Drive command needs of the window that runs it, which lives in a higher layer and hands itself over
// when it makes the command. Main thread only.
class RDriveCommandsHost
{
public:
    virtual ~RDriveCommandsHost() = default;
    virtual QWidget* DialogParent() = 0;
    virtual void SaveFocus() = 0;
    virtual void RestoreFocus() = 0;
    // Opens the drive as a document: 0 or more when it opened, negative when it did not.
    virtual int OpenDrive(const QString& name, bool readOnly) = 0;
    // Ends the program so that it starts again with administrator rights in the drive dialog; false when the user
    // keeps it running (a save question cancelled).
    virtual bool RestartElevated() = 0;
};
