#pragma once

class RDriveCommandsHost;

// File > Open Drive: the drive dialog, then the chosen drive opens as a document, or the program restarts elevated
// to show the dialog again. The window's command slot forwards here (tools/catalogue/commands.tsv). Main thread only.
class RDriveCommands
{
public:
    explicit RDriveCommands(RDriveCommandsHost& host) : fHost(host) {}

    void OpenDrive();

private:
    RDriveCommandsHost& fHost;
};
